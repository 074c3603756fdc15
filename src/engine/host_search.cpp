// The loops of the library's searches (search.scm's breadth-search and
// guided-search). Of the interpreter steps a searched position cost in the
// script, most went to the loop itself: copying the position vector, keying
// it, a hash table keyed by the key's printed form, the queue and the line
// of moves consed for every position. Here those are C++; the game's own
// moves, play and measure (and the hint's avoid) are still called back, in
// the order the script called them, so every search answers as before.
#include <array>
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

#include "host.h"

using scheme::Args;
using scheme::Error;
using scheme::Expected;
using scheme::Interp;
using scheme::Result;
using scheme::Value;

namespace {

Host& host_of(Interp& interp) { return *interp.host<Host>(); }

// a > b for the numbers a measure gives, as the script's > compares them.
Expected<bool> greater(const Value& a, const Value& b) {
    if (!a.is_number()) return scheme::error("search: a measure is no number: {}", a);
    if (!b.is_number()) return scheme::error("search: a measure is no number: {}", b);
    if (a.is_int() && b.is_int()) return a.as_int() > b.as_int();
    auto real = [](const Value& v) { return v.is_int() ? static_cast<double>(v.as_int()) : v.as_real(); };
    return real(a) > real(b);
}

// The number of a cap, or the error.
Expected<double> cap_of(const Value& v) {
    if (v.is_int()) return static_cast<double>(v.as_int());
    if (v.is_real()) return v.as_real();
    return scheme::error("search: the cap is no number: {}", v);
}

// The lines of moves a search has found, as a tree: each step holds its move
// and the step before it (-1: the move is played in the start position).
struct Lines {
    struct Step {
        Value move;
        int32_t before;
        int32_t length;  // moves in the line, this one included
    };
    std::vector<Step> steps;

    int32_t add(Value move, int32_t before) {
        steps.push_back({std::move(move), before, before < 0 ? 1 : length(before) + 1});
        return static_cast<int32_t>(steps.size() - 1);
    }
    // Moves in the line that ends in step `at` (-1: none).
    int32_t length(int32_t at) const { return at < 0 ? 0 : steps[static_cast<size_t>(at)].length; }
    // The script list of the line that ends in step `at`, first move first.
    Value line(int32_t at) const {
        Value list = Value::nil();
        for (; at >= 0; at = steps[static_cast<size_t>(at)].before)
            list = Value::cons(steps[static_cast<size_t>(at)].move, list);
        return list;
    }
};

// The keys of the positions a search has seen. Their memory counts against
// the running call's bound as the script's own objects do, until the search
// ends however it ends; each new key is a step.
struct Seen {
    std::unordered_set<std::string> keys;
    size_t counted = 0;

    Seen() = default;
    Seen(const Seen&) = delete;
    Seen& operator=(const Seen&) = delete;
    ~Seen() { scheme::detail::meter.bytes -= counted; }

    bool contains(const std::string& key) const { return keys.count(key) != 0; }
    void insert(std::string key) {
        size_t bytes = key.size() + 64;
        scheme::detail::need_room(bytes);
        scheme::detail::work(1 + bytes / 64);
        if (keys.insert(std::move(key)).second) {
            scheme::detail::meter.bytes += bytes;
            counted += bytes;
        }
    }
};

// What both searches are given: the searcher's parts.
struct Parts {
    Value slots, moves, play, measure, goal, floor;  // floor #f: no floor
    double cap = 0;
};

Expected<Parts> parts_of(const Args& args, size_t cap_at) {
    auto cap = cap_of(args[cap_at]);
    if (!cap) return cap.error();
    return Parts{args[0], args[1], args[2], args[3], args[4], args[5], cap.value()};
}

// The key of a search position by the slots.
Expected<std::string> key_of(const Value& position, const Value& slots) {
    auto key = position::key_of_search(position.as_vector()->items, slots);
    if (key) scheme::detail::work(1 + key.value().size() / 64);
    return key;
}

// The moves the game offers in the lent position, as a vector.
Expected<std::vector<Value>> moves_now(Interp& interp, const Value& moves) {
    Result found = interp.apply(moves, Args{});
    if (!found) return found.error();
    auto items = found.value().to_vec();
    if (!items) return scheme::error("search: the moves are no list: {}", found.value());
    return std::move(*items);
}

// A copy of the position `from`, lent to the host, with `move` played on it
// by the game's play.
Expected<Value> play_on_copy(Interp& interp, Host& host, const Value& from, const Value& play, const Value& move) {
    Value next = Value::vector(from.as_vector()->items);
    host.search = next;
    Result played = interp.apply(play, {move});
    if (!played) return played.error();
    return next;
}

// Does the hint's avoid? (#f: none) turn the position away?
Expected<bool> turned_away(Interp& interp, const Value& avoid, const Value& position) {
    if (avoid.is_false()) return false;
    Result answer = interp.apply(avoid, {position});
    if (!answer) return answer.error();
    return answer.value().truthy();
}

// Below the floor? Never without one.
Expected<bool> below(const Value& m, const Value& floor) {
    if (floor.is_false()) return false;
    return greater(floor, m);
}

// Does the game's onward (#f: none) hold in the lent position?
Expected<bool> goes_on(Interp& interp, const Value& onward) {
    if (onward.is_false()) return true;
    Result answer = interp.apply(onward, Args{});
    if (!answer) return answer.error();
    return answer.value().truthy();
}

#define SEARCH_TRY(var, expr)                    \
    auto var##_expected_ = (expr);               \
    if (!var##_expected_) return var##_expected_.error(); \
    auto var = var##_expected_.take()

}  // namespace

namespace host {

// Breadth first, the queue in the order positions were found; see
// search-progress-line in search.scm for what it answers. Returns
// (answer . near-line), near-line #f when no line reached above near-goal.
// Given onward (args[8], #f or absent: none), a line of more than one move
// to the goal whose end onward turns down is held back while the rest of the
// positions as many moves away are looked at, until the search has seen
// onward-cap positions in all (args[9], #f or absent: the cap): the first
// line among them whose end onward takes is the answer, else the one held
// back. The first line met is only first by the order of the moves; where it
// leads nowhere further, hints that never come back may be stuck there.
Result search_breadth_first(Interp& interp, Args& args) {
    Host& host = host_of(interp);
    SEARCH_TRY(parts, parts_of(args, 6));
    Value near_goal = args[7];
    Value onward = args.size() > 8 ? args[8] : Value::boolean(false);
    double onward_cap = parts.cap;  // args[9], #f or absent: the cap
    if (args.size() > 9 && !args[9].is_false()) {
        SEARCH_TRY(most, cap_of(args[9]));
        onward_cap = most;
    }
    int32_t held = -1;  // the first line to the goal, its end turned down by onward
    Value avoid = host.avoid;
    Value start = position_now(host);
    Seen seen;
    SEARCH_TRY(start_key, key_of(start, parts.slots));
    seen.insert(std::move(start_key));
    SearchLoan loan(host, start);

    Lines lines;
    std::deque<std::pair<Value, int32_t>> queue;
    queue.emplace_back(start, -1);
    int32_t best = -1;       // the best one-move line that already gains
    int32_t near_first = -1;  // the best one-move line to above near-goal
    int32_t near_deep = -1;   // a longer line found to above near-goal
    Value best_measure = parts.goal;
    double count = 0;
    auto answer = [&](Value found) {
        int32_t near = near_first >= 0 ? near_first : near_deep;
        return Value::cons(std::move(found), near >= 0 ? lines.line(near) : Value::boolean(false));
    };
    while (true) {
        if (best >= 0) return answer(lines.line(best));  // a one-move gain: the biggest of them
        if (held >= 0 && (queue.empty() || lines.length(queue.front().second) >= lines.length(held)))
            return answer(lines.line(held));
        if (queue.empty()) return answer(Value::symbol("exhausted"));
        auto [position, before] = std::move(queue.front());
        queue.pop_front();
        host.search = position;
        SEARCH_TRY(candidates, moves_now(interp, parts.moves));
        for (Value& move : candidates) {
            SEARCH_TRY(next, play_on_copy(interp, host, position, parts.play, move));
            SEARCH_TRY(key, key_of(next, parts.slots));
            if (seen.contains(key)) continue;
            if (before < 0) {
                SEARCH_TRY(avoided, turned_away(interp, avoid, next));
                if (avoided) {
                    seen.insert(std::move(key));
                    continue;
                }
            }
            Result measured = interp.apply(parts.measure, Args{});
            if (!measured) return measured.error();
            const Value& m = measured.value();
            seen.insert(std::move(key));
            count += 1;
            int32_t line = lines.add(move, before);
            if (near_goal.truthy()) {
                SEARCH_TRY(near, greater(m, near_goal));
                if (near && near_deep < 0) {
                    if (before >= 0) {
                        near_deep = line;
                    } else {
                        near_first = line;
                        near_goal = m;
                    }
                }
            }
            SEARCH_TRY(gains, greater(m, parts.goal));
            if (gains && before >= 0) {
                SEARCH_TRY(on, goes_on(interp, onward));
                if (on) return answer(lines.line(line));
                if (held < 0) held = line;
            }
            SEARCH_TRY(better, greater(m, best_measure));
            if (better && before < 0) {
                best = line;
                best_measure = m;
                continue;
            }
            if (gains) continue;
            if (held >= 0) {
                if (count >= onward_cap) return answer(lines.line(held));
                continue;  // only the held line's own level is looked through
            }
            if (count >= parts.cap) return answer(best >= 0 ? lines.line(best) : Value::symbol("unknown"));
            SEARCH_TRY(low, below(m, parts.floor));
            if (low) continue;
            queue.emplace_back(std::move(next), line);
        }
    }
}

// Nearest by the estimate first, the newest first among equals; see
// search-progress-guided in search.scm for what it answers. Given a weight
// (args[9], #f or absent: none), a position's level is its estimate plus the
// weight times the moves that led to it: among positions the estimate calls
// alike the search then widens before it digs, instead of following one
// line down a stretch where no move looks better than another.
Result search_guided(Interp& interp, Args& args) {
    constexpr size_t kLevels = 64;  // guided-levels in search.scm
    Host& host = host_of(interp);
    SEARCH_TRY(parts, parts_of(args, 7));
    Value estimate = args[6];
    bool keep_best = args[8].truthy();
    double depth_weight = 0;
    if (args.size() > 9 && !args[9].is_false()) {
        auto weight = cap_of(args[9]);
        if (!weight || weight.value() < 0)
            return scheme::error("search: the depth weight is no number from 0 up: {}", args[9]);
        depth_weight = weight.value();
    }
    Value start = position_now(host);
    Value best_measure = Value::boolean(false);
    if (keep_best) {
        Result m = interp.apply(parts.measure, Args{});
        if (!m) return m.error();
        best_measure = m.take();
    }
    Value avoid = keep_best ? host.avoid : Value::boolean(false);
    Seen seen;
    SEARCH_TRY(start_key, key_of(start, parts.slots));
    seen.insert(std::move(start_key));
    SearchLoan loan(host, start);

    Lines lines;
    std::array<std::vector<std::pair<Value, int32_t>>, kLevels> levels;
    size_t low = 0;  // no level below it holds a position
    int32_t best_line = -1;
    double count = 0;
    auto short_of_goal = [&](const char* answer) {
        return best_line >= 0 ? lines.line(best_line) : Value::symbol(answer);
    };
    // Queues the lent position at the level the estimate gives it.
    auto push = [&](Value position, int32_t line) -> std::optional<Error> {
        Result level = interp.apply(estimate, Args{});
        if (!level) return level.error();
        if (!level.value().is_number())
            return scheme::error("search: an estimate is no number: {}", level.value());
        double e = level.value().is_int() ? static_cast<double>(level.value().as_int()) : level.value().as_real();
        e += depth_weight * lines.length(line);
        size_t at = e >= static_cast<double>(kLevels - 1) ? kLevels - 1 : e > 0 ? static_cast<size_t>(e) : 0;
        levels[at].emplace_back(std::move(position), line);
        if (at < low) low = at;
        return std::nullopt;
    };
    if (auto failed = push(start, -1)) return *failed;
    while (true) {
        while (low < kLevels && levels[low].empty()) ++low;
        if (low == kLevels) return short_of_goal("exhausted");
        auto [from, before] = std::move(levels[low].back());
        levels[low].pop_back();
        host.search = from;
        SEARCH_TRY(candidates, moves_now(interp, parts.moves));
        for (Value& move : candidates) {
            SEARCH_TRY(position, play_on_copy(interp, host, from, parts.play, move));
            count += 1;
            SEARCH_TRY(key, key_of(position, parts.slots));
            bool old = seen.contains(key);
            if (!old && before < 0) {
                SEARCH_TRY(avoided, turned_away(interp, avoid, position));
                if (avoided) {
                    seen.insert(std::move(key));
                    old = true;
                }
            }
            if (old) {
                if (count >= parts.cap) return short_of_goal("unknown");
                continue;
            }
            seen.insert(std::move(key));
            Result measured = interp.apply(parts.measure, Args{});
            if (!measured) return measured.error();
            const Value& m = measured.value();
            int32_t line = lines.add(move, before);
            if (keep_best) {
                SEARCH_TRY(better, greater(m, best_measure));
                if (better) {
                    best_measure = m;
                    best_line = line;
                }
            }
            SEARCH_TRY(gains, greater(m, parts.goal));
            if (gains) return lines.line(line);
            if (count >= parts.cap) return short_of_goal("unknown");
            SEARCH_TRY(low_measure, below(m, parts.floor));
            if (low_measure) continue;
            if (auto failed = push(std::move(position), line)) return *failed;
        }
    }
}

}  // namespace host

#undef SEARCH_TRY
