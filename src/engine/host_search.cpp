// The loops of the library's searches (search.scm's breadth-search and
// guided-search). Of the interpreter steps a searched position cost in the
// script, most went to the loop itself: copying the position vector, keying
// it, a hash table keyed by the key's printed form, the queue and the line
// of moves consed for every position. Here those are C++; the game's own
// moves, play and measure (and the hint's avoid) are still called back, in
// the order the script called them, so every search answers as before.
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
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


// The search behind the end tests of games played with single cards moved
// between free cells and piles that build down by one rank (FreeCell and its
// relatives, the castle games): does any line of moves bring a card home?
// Its moves are few and alike, so here they are the host's own, and a
// position is a few bytes: the script's move generator and its copies of the
// position, most of the cost of a search run back in the script, are gone,
// and the search can see every position a dead deal reaches.
namespace {

enum class Builds { Alternate, Suit, Rank };

constexpr size_t kMostCells = 8, kMostPiles = 10, kFoundations = 4, kPileRoom = 40;

// A card as a byte: suit * 16 + rank (rank 1..13); 0 for none.
constexpr uint8_t card_rank(uint8_t c) { return c & 15; }
constexpr uint8_t card_suit(uint8_t c) { return c >> 4; }
constexpr bool card_red(uint8_t c) { return card_suit(c) == 1 || card_suit(c) == 2; }

// What the search is given: the slots and the rules of moving.
struct CellRules {
    std::vector<int64_t> cells, piles, foundations;  // slot ids
    Builds builds = Builds::Alternate;
    bool kings_only = false;  // only a king fills an empty pile
    bool take_back = false;   // a foundation's top card may come back into play
};

// Positions are told apart by a 128-bit key: two positions that differ
// share one with odds far below one in 10^20 over the largest search.
struct Key128 {
    uint64_t a, b;
    bool operator==(const Key128&) const = default;
};

uint64_t mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The keys seen, in a table open by address; its memory counts against the
// running call's bound until the search ends.
struct SeenKeys {
    std::vector<Key128> slots = std::vector<Key128>(1u << 12, Key128{0, 0});
    size_t used = 0, counted = 0;

    SeenKeys() { count(slots.size() * sizeof(Key128)); }
    SeenKeys(const SeenKeys&) = delete;
    SeenKeys& operator=(const SeenKeys&) = delete;
    ~SeenKeys() { scheme::detail::meter.bytes -= counted; }

    void count(size_t bytes) {
        scheme::detail::need_room(bytes);
        scheme::detail::meter.bytes += bytes;
        counted += bytes;
    }
    // Adds key; false when it was there already.
    bool insert(const Key128& key) {
        if (2 * (used + 1) > slots.size()) grow();
        size_t mask = slots.size() - 1;
        for (size_t i = key.a & mask;; i = (i + 1) & mask) {
            if (slots[i] == key) return false;
            if (slots[i].a == 0) {
                slots[i] = key;
                ++used;
                return true;
            }
        }
    }
    void grow() {
        count(slots.size() * sizeof(Key128));
        std::vector<Key128> old(slots.size() * 2, Key128{0, 0});
        old.swap(slots);
        size_t mask = slots.size() - 1;
        for (const Key128& key : old) {
            if (key.a == 0) continue;
            size_t i = key.a & mask;
            while (slots[i].a != 0) i = (i + 1) & mask;
            slots[i] = key;
        }
        counted -= old.size() * sizeof(Key128);
        scheme::detail::meter.bytes -= old.size() * sizeof(Key128);
    }
};

// Random numbers for each card at each place, fixed: a pile's hash is the
// sum of its cards' numbers by their height, so a move changes it by two
// numbers, and the key follows each move at once.
struct Zobrist {
    std::array<std::array<uint64_t, 64>, kPileRoom> pile_a, pile_b;
    std::array<uint64_t, 64> cell_a, cell_b, home_a, home_b;
    Zobrist() {
        uint64_t x = 0x243f6a8885a308d3ULL;
        auto next = [&] { return mix(x += 0x9e3779b97f4a7c15ULL); };
        for (auto& row : pile_a) for (auto& v : row) v = next();
        for (auto& row : pile_b) for (auto& v : row) v = next();
        for (auto* t : {&cell_a, &cell_b, &home_a, &home_b}) for (auto& v : *t) v = next();
    }
};
const Zobrist& zobrist() {
    static const Zobrist z;
    return z;
}
uint64_t mix_b(uint64_t x) { return mix(x ^ 0x6a09e667f3bcc909ULL) + 0x3c6ef372fe94f82bULL * (x != 0); }

struct Board {
    std::array<uint8_t, kMostCells> cell{};
    std::array<std::array<uint8_t, kPileRoom>, kMostPiles> pile{};  // bottom first
    std::array<uint8_t, kMostPiles> len{};
    std::array<uint8_t, kFoundations> home_rank{}, home_suit{};  // rank 0: empty
    std::array<uint64_t, kMostPiles> hash_a{}, hash_b{};  // each pile's, by its cards' heights
    uint64_t key_a = 0, key_b = 0;  // the piles' hashes mixed and added, the cells' and foundations' numbers

    void pile_hash(size_t p, uint64_t add_a, uint64_t add_b, bool plus) {
        key_a -= mix(hash_a[p]);
        key_b -= mix_b(hash_b[p]);
        hash_a[p] = plus ? hash_a[p] + add_a : hash_a[p] - add_a;
        hash_b[p] = plus ? hash_b[p] + add_b : hash_b[p] - add_b;
        key_a += mix(hash_a[p]);
        key_b += mix_b(hash_b[p]);
    }
};

struct CellSearch {
    const CellRules& rules;
    size_t cells, piles;

    bool builds_on(uint8_t card, uint8_t onto) const {
        if (card_rank(onto) != card_rank(card) + 1) return false;
        switch (rules.builds) {
            case Builds::Alternate: return card_red(card) != card_red(onto);
            case Builds::Suit: return card_suit(card) == card_suit(onto);
            case Builds::Rank: return true;
        }
        return false;
    }
    // The foundation (by place) that takes card, or -1.
    int home_for(const Board& b, uint8_t card) const {
        int empty = -1;
        for (size_t f = 0; f < kFoundations; ++f) {
            if (b.home_rank[f] == 0) {
                if (empty < 0) empty = static_cast<int>(f);
            } else if (b.home_suit[f] == card_suit(card)) {
                return b.home_rank[f] + 1 == card_rank(card) ? static_cast<int>(f) : -1;
            }
        }
        return card_rank(card) == 1 ? empty : -1;
    }
    int home_count(const Board& b) const {
        int n = 0;
        for (uint8_t r : b.home_rank) n += r;
        return n;
    }
    // Places are numbered cells, then piles, then foundations.
    int64_t slot_of(size_t place) const {
        if (place < cells) return rules.cells[place];
        if (place < cells + piles) return rules.piles[place - cells];
        return rules.foundations[place - cells - piles];
    }
    uint8_t top(const Board& b, size_t place) const {
        if (place < cells) return b.cell[place];
        if (place < cells + piles) {
            size_t p = place - cells;
            return b.len[p] ? b.pile[p][b.len[p] - 1] : 0;
        }
        size_t f = place - cells - piles;
        return b.home_rank[f] ? static_cast<uint8_t>(b.home_suit[f] * 16 + b.home_rank[f]) : 0;
    }
    void take(Board& b, size_t place) const {
        const Zobrist& z = zobrist();
        if (place < cells) {
            b.key_a -= z.cell_a[b.cell[place]];
            b.key_b -= z.cell_b[b.cell[place]];
            b.cell[place] = 0;
        } else if (place < cells + piles) {
            size_t p = place - cells;
            uint8_t card = b.pile[p][--b.len[p]];
            b.pile_hash(p, z.pile_a[b.len[p]][card], z.pile_b[b.len[p]][card], false);
        } else {
            size_t f = place - cells - piles;
            uint8_t card = static_cast<uint8_t>(b.home_suit[f] * 16 + b.home_rank[f]);
            b.key_a -= z.home_a[card] - z.home_a[card - 1];
            b.key_b -= z.home_b[card] - z.home_b[card - 1];
            --b.home_rank[f];
        }
    }
    void put(Board& b, size_t place, uint8_t card) const {
        const Zobrist& z = zobrist();
        if (place < cells) {
            b.cell[place] = card;
            b.key_a += z.cell_a[card];
            b.key_b += z.cell_b[card];
        } else if (place < cells + piles) {
            size_t p = place - cells;
            b.pile_hash(p, z.pile_a[b.len[p]][card], z.pile_b[b.len[p]][card], true);
            b.pile[p][b.len[p]++] = card;
        } else {
            size_t f = place - cells - piles;
            uint8_t before = static_cast<uint8_t>(card - 1);  // rank 0 of the suit: none
            b.home_rank[f] = card_rank(card);
            b.home_suit[f] = card_suit(card);
            b.key_a += z.home_a[card] - z.home_a[before];
            b.key_b += z.home_b[card] - z.home_b[before];
        }
    }
    // A fresh board of the same cards, its hashes worked out anew.
    Board rehashed(const Board& from) const {
        Board b;
        b.home_rank = from.home_rank;
        b.home_suit = from.home_suit;
        const Zobrist& z = zobrist();
        for (size_t f = 0; f < kFoundations; ++f) {
            if (!b.home_rank[f]) continue;
            uint8_t top = static_cast<uint8_t>(b.home_suit[f] * 16 + b.home_rank[f]);
            uint8_t none = static_cast<uint8_t>(b.home_suit[f] * 16);
            b.key_a += z.home_a[top] - z.home_a[none];
            b.key_b += z.home_b[top] - z.home_b[none];
        }
        for (size_t c = 0; c < cells; ++c)
            if (from.cell[c]) put(b, c, from.cell[c]);
        for (size_t p = 0; p < piles; ++p)
            for (size_t i = 0; i < from.len[p]; ++i) put(b, cells + p, from.pile[p][i]);
        return b;
    }
    // The position as bytes, slot by slot, appended to the queue's store.
    void encode(const Board& b, std::vector<uint8_t>& out) const {
        out.insert(out.end(), b.cell.begin(), b.cell.begin() + static_cast<long>(cells));
        for (size_t p = 0; p < piles; ++p) {
            out.push_back(b.len[p]);
            out.insert(out.end(), b.pile[p].begin(), b.pile[p].begin() + b.len[p]);
        }
        if (rules.take_back) {
            out.insert(out.end(), b.home_rank.begin(), b.home_rank.end());
            out.insert(out.end(), b.home_suit.begin(), b.home_suit.end());
        }
        // The hashes too: working them out anew costs more than keeping them.
        size_t at = out.size();
        out.resize(at + (2 * piles + 2) * sizeof(uint64_t));
        std::memcpy(out.data() + at, b.hash_a.data(), piles * sizeof(uint64_t));
        at += piles * sizeof(uint64_t);
        std::memcpy(out.data() + at, b.hash_b.data(), piles * sizeof(uint64_t));
        at += piles * sizeof(uint64_t);
        std::memcpy(out.data() + at, &b.key_a, sizeof(uint64_t));
        std::memcpy(out.data() + at + sizeof(uint64_t), &b.key_b, sizeof(uint64_t));
    }
    // The position encoded at `at`, with the foundations of `start` unless
    // cards may come back from them.
    void decode(const uint8_t* at, const Board& start, Board& b) const {
        for (size_t c = 0; c < cells; ++c) b.cell[c] = *at++;
        for (size_t p = 0; p < piles; ++p) {
            b.len[p] = *at++;
            std::copy(at, at + b.len[p], b.pile[p].begin());
            at += b.len[p];
        }
        if (rules.take_back) {
            std::copy(at, at + kFoundations, b.home_rank.begin());
            std::copy(at + kFoundations, at + 2 * kFoundations, b.home_suit.begin());
            at += 2 * kFoundations;
        } else {
            b.home_rank = start.home_rank;
            b.home_suit = start.home_suit;
        }
        std::memcpy(b.hash_a.data(), at, piles * sizeof(uint64_t));
        at += piles * sizeof(uint64_t);
        std::memcpy(b.hash_b.data(), at, piles * sizeof(uint64_t));
        at += piles * sizeof(uint64_t);
        std::memcpy(&b.key_a, at, sizeof(uint64_t));
        std::memcpy(&b.key_b, at + sizeof(uint64_t), sizeof(uint64_t));
    }
    // The key of a position, 128 bits, kept by the board as it moves: the
    // cells are all alike and so are the piles, so neither's order tells
    // positions apart (each slot adds its number, or its hash mixed); nor
    // does which foundation holds which suit.
    Key128 key(const Board& b) const { return Key128{b.key_a | 1, b.key_b}; }

    // How near the position is to a card home: the fewest cards above a
    // card the foundations take next, at most 63.
    size_t nearness(const Board& b) const {
        std::array<uint8_t, 4> need{1, 1, 1, 1};
        for (size_t f = 0; f < kFoundations; ++f)
            if (b.home_rank[f]) need[b.home_suit[f]] = static_cast<uint8_t>(b.home_rank[f] + 1);
        size_t best = 63;
        for (size_t p = 0; p < piles && best > 0; ++p) {
            size_t above = 0;
            for (size_t i = b.len[p]; i-- > 0 && above < best; ++above) {
                uint8_t c = b.pile[p][i];
                if (need[card_suit(c)] == card_rank(c)) {
                    best = above;
                    break;
                }
            }
        }
        return best;
    }

    // A move that sends a card home from a cell or a pile, as (from . to)
    // places, raising the cards home above `start`; {-1, -1} when none.
    std::pair<int, int> home_move(const Board& b, int start) const {
        if (home_count(b) + 1 <= start) return {-1, -1};
        for (size_t place = 0; place < cells + piles; ++place) {
            uint8_t card = top(b, place);
            if (!card) continue;
            int f = home_for(b, card);
            if (f >= 0) return {static_cast<int>(place), static_cast<int>(cells + piles) + f};
        }
        return {-1, -1};
    }
    // Every single-card move other than home, one empty cell and one empty
    // pile standing for all: runs are made of such moves, so these reach
    // every position the drags reach.
    template <typename Visit>
    void each_move(const Board& b, Visit&& visit) const {
        int empty_cell = -1, empty_pile = -1;
        for (size_t c = 0; c < cells && empty_cell < 0; ++c)
            if (!b.cell[c]) empty_cell = static_cast<int>(c);
        for (size_t p = 0; p < piles && empty_pile < 0; ++p)
            if (!b.len[p]) empty_pile = static_cast<int>(cells + p);
        size_t sources = cells + piles + (rules.take_back ? kFoundations : 0);
        for (size_t from = 0; from < sources; ++from) {
            uint8_t card = top(b, from);
            if (!card) continue;
            bool in_cell = from < cells;
            bool alone = from >= cells && from < cells + piles && b.len[from - cells] == 1;
            if (!in_cell && empty_cell >= 0) visit(from, static_cast<size_t>(empty_cell));
            for (size_t p = 0; p < piles; ++p) {
                size_t to = cells + p;
                if (to != from && b.len[p] && builds_on(card, b.pile[p][b.len[p] - 1])) visit(from, to);
            }
            if (empty_pile >= 0 && !alone && (!rules.kings_only || card_rank(card) == 13))
                visit(from, static_cast<size_t>(empty_pile));
        }
    }
};

// The slot ids of a script list.
Expected<std::vector<int64_t>> slot_list(const Value& list, size_t most, const char* what) {
    auto items = list.to_vec();
    if (!items) return scheme::error("search-single-cards: the {} are no list: {}", what, list);
    std::vector<int64_t> ids;
    for (const Value& v : *items) {
        if (!v.is_int()) return scheme::error("search-single-cards: not a slot: {}", v);
        ids.push_back(v.as_int());
    }
    if (ids.size() > most) return scheme::error("search-single-cards: too many {}: {}", what, list);
    return ids;
}

// The byte of a script card, or 0 when it is none this search knows.
uint8_t card_byte(const Value& card) {
    auto items = card.to_vec();
    if (!items || items->size() < 2 || !(*items)[0].is_int() || !(*items)[1].is_int()) return 0;
    int64_t rank = (*items)[0].as_int(), suit = (*items)[1].as_int();
    if (rank < 1 || rank > 13 || suit < 0 || suit > 3) return 0;
    if (items->size() > 2 && (*items)[2].is_false()) return 0;  // face down
    return static_cast<uint8_t>(suit * 16 + rank);
}

}  // namespace

namespace host {

// (search-single-cards cells piles foundations builds kings-only take-back cap):
// breadth first over single-card moves, the line (of (from 1 to) moves, first
// move first, its last sending a card home) to the nearest position where a
// card can go home (raising the cards home); 'exhausted when no position
// reachable has one; 'unknown when cap positions were seen first. builds is
// 'alternate, 'suit or 'rank: how a card goes on a pile, one rank lower.
// Every card in play must be face up.
Result search_single_cards(Interp& interp, Args& args) {
    Host& host = host_of(interp);
    CellRules rules;
    SEARCH_TRY(cells, slot_list(args[0], kMostCells, "cells"));
    SEARCH_TRY(piles, slot_list(args[1], kMostPiles, "piles"));
    SEARCH_TRY(foundations, slot_list(args[2], kFoundations, "foundations"));
    rules.cells = std::move(cells);
    rules.piles = std::move(piles);
    rules.foundations = std::move(foundations);
    if (rules.foundations.size() != kFoundations)
        return scheme::error("search-single-cards: four foundations, not {}", args[2]);
    const std::string builds = args[3].is_symbol() ? args[3].repr() : "";
    if (builds == "alternate") rules.builds = Builds::Alternate;
    else if (builds == "suit") rules.builds = Builds::Suit;
    else if (builds == "rank") rules.builds = Builds::Rank;
    else return scheme::error("search-single-cards: builds is alternate, suit or rank: {}", args[3]);
    rules.kings_only = args[4].truthy();
    rules.take_back = args[5].truthy();
    SEARCH_TRY(cap, cap_of(args[6]));

    CellSearch search{rules, rules.cells.size(), rules.piles.size()};
    Value now = position_now(host);
    const auto& slots = now.as_vector()->items;
    auto cards_of = [&](int64_t id) -> Expected<std::vector<Value>> {
        if (id < 0 || static_cast<size_t>(id) >= slots.size()) return scheme::error("search-single-cards: no slot {}", id);
        auto list = slots[static_cast<size_t>(id)].to_vec();
        if (!list) return scheme::error("search-single-cards: slot {} holds no list", id);
        return std::move(*list);
    };
    Board start;
    for (size_t place = 0; place < search.cells + search.piles + kFoundations; ++place) {
        SEARCH_TRY(cards, cards_of(search.slot_of(place)));
        if (place < search.cells + search.piles && place >= search.cells && cards.size() >= kPileRoom)
            return Value::symbol("unknown");  // longer than the search holds
        if (place < search.cells && cards.size() > 1)
            return scheme::error("search-single-cards: a cell holds more than one card");
        if (place >= search.cells + search.piles && cards.empty()) continue;
        for (size_t i = cards.size(); i-- > 0;) {  // bottom first
            uint8_t card = card_byte(cards[i]);
            if (!card) return Value::symbol("unknown");  // a card this search cannot play
            if (place >= search.cells + search.piles) {
                if (i == 0) search.put(start, place, card);  // the top card tells the foundation
            } else {
                search.put(start, place, card);
            }
        }
    }
    start = search.rehashed(start);
    const int start_home = search.home_count(start);
    const bool breadth = args.size() > 7 && args[7].is_symbol() && args[7].repr() == "breadth";

    struct Step {
        uint8_t from, to;
        int32_t before;
    };
    std::vector<Step> steps;
    auto line = [&](int32_t at, std::pair<int, int> last) {
        Value list = Value::cons(Value::list({Value::integer(search.slot_of(static_cast<size_t>(last.first))),
                                              Value::integer(1),
                                              Value::integer(search.slot_of(static_cast<size_t>(last.second)))}),
                                 Value::nil());
        for (; at >= 0; at = steps[static_cast<size_t>(at)].before) {
            const Step& s = steps[static_cast<size_t>(at)];
            list = Value::cons(Value::list({Value::integer(search.slot_of(s.from)), Value::integer(1),
                                            Value::integer(search.slot_of(s.to))}),
                               list);
        }
        return list;
    };
    auto home = search.home_move(start, start_home);
    if (home.first >= 0) return line(-1, home);

    SeenKeys seen;
    seen.insert(search.key(start));
    std::vector<uint8_t> store;  // the queue's positions, encoded one after another
    // The positions still to look from: where each starts in store, and its
    // line. Breadth first, a queue; else by nearness, the newest first among
    // equals.
    std::deque<std::pair<size_t, int32_t>> queue;
    std::array<std::vector<std::pair<size_t, int32_t>>, 64> levels;
    size_t low = 0;
    auto push = [&](size_t at, int32_t line_at, const Board& b) {
        if (breadth) {
            queue.emplace_back(at, line_at);
        } else {
            size_t level = search.nearness(b);
            levels[level].emplace_back(at, line_at);
            low = std::min(low, level);
        }
    };
    auto pop = [&](std::pair<size_t, int32_t>& out) {
        if (breadth) {
            if (queue.empty()) return false;
            out = queue.front();
            queue.pop_front();
            return true;
        }
        while (low < levels.size() && levels[low].empty()) ++low;
        if (low == levels.size()) return false;
        out = levels[low].back();
        levels[low].pop_back();
        return true;
    };
    size_t store_counted = 0;
    struct Uncount {
        size_t& bytes;
        ~Uncount() { scheme::detail::meter.bytes -= bytes; }
    } uncount{store_counted};
    search.encode(start, store);
    push(0, -1, start);
    double count = 0;
    std::pair<size_t, int32_t> here;
    Board from;
    store.reserve(static_cast<size_t>(std::min(cap, 20000.0)) * 128);
    while (pop(here)) {
        auto [at, before] = here;
        search.decode(store.data() + at, start, from);
        std::optional<Value> answer;
        bool full = false, over = false;
        search.each_move(from, [&](size_t a, size_t b) {
            if (answer || full || over) return;
            if (b >= search.cells && b < search.cells + search.piles && from.len[b - search.cells] == kPileRoom) {
                over = true;  // a pile longer than the search holds
                return;
            }
            // The move is made on the board itself and taken back after:
            // the cards by moving the card back, the hashes as they were.
            Board& next = from;
            uint8_t card = search.top(next, a);
            const uint64_t key_a = next.key_a, key_b = next.key_b;
            const size_t pa = a >= search.cells && a < search.cells + search.piles ? a - search.cells : 0;
            const size_t pb = b >= search.cells && b < search.cells + search.piles ? b - search.cells : 0;
            const uint64_t ha[2] = {next.hash_a[pa], next.hash_a[pb]}, hb[2] = {next.hash_b[pa], next.hash_b[pb]};
            const uint8_t ra = a >= search.cells + search.piles ? next.home_rank[a - search.cells - search.piles] : 0;
            search.put(next, b, card);
            search.take(next, a);
            struct TakeBack {
                const CellSearch& search;
                Board& board;
                size_t a, b, pa, pb;
                uint8_t card, ra;
                uint64_t key_a, key_b;
                const uint64_t *ha, *hb;
                ~TakeBack() {
                    if (b < search.cells) {
                        board.cell[b] = 0;
                    } else {
                        --board.len[b - search.cells];
                    }
                    if (a < search.cells) {
                        board.cell[a] = card;
                    } else if (a < search.cells + search.piles) {
                        board.pile[pa][board.len[pa]++] = card;
                    } else {
                        board.home_rank[a - search.cells - search.piles] = ra;
                    }
                    board.hash_a[pa] = ha[0];
                    board.hash_b[pa] = hb[0];
                    board.hash_a[pb] = ha[1];
                    board.hash_b[pb] = hb[1];
                    board.key_a = key_a;
                    board.key_b = key_b;
                }
            } take_back{search, next, a, b, pa, pb, card, ra, key_a, key_b, ha, hb};
            if (!seen.insert(search.key(next))) return;
            scheme::detail::work(1);
            steps.push_back({static_cast<uint8_t>(a), static_cast<uint8_t>(b), before});
            auto line_at = static_cast<int32_t>(steps.size() - 1);
            auto gain = search.home_move(next, start_home);
            if (gain.first >= 0) {
                answer = line(line_at, gain);
                return;
            }
            count += 1;
            if (count >= cap) {
                full = true;
                return;
            }
            size_t before_size = store.size();
            search.encode(next, store);
            size_t added = store.size() - before_size + sizeof(Step) + 16;
            scheme::detail::need_room(added);
            scheme::detail::meter.bytes += added;
            store_counted += added;
            push(before_size, line_at, next);
        });
        if (answer) return *answer;
        if (full || over) return Value::symbol("unknown");
    }
    return Value::symbol("exhausted");
}

}  // namespace host

#undef SEARCH_TRY
