#pragma once
// Searching any game through the engine, for the tests that hold for every
// game: the legal actions of a position (every drag the board allows, every
// click and double-click that changes something, Deal), a key that tells
// positions apart, a measure of progress, a bounded breadth-first search for
// more progress, and the action a hint text names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game_fixture.h"

namespace game_test {

// One thing a player can do: drag the top `count` cards of `from` onto `to`,
// click or double-click `from`, or Deal.
struct Action {
    enum class Kind : uint8_t { Drag, Click, DoubleClick, Deal };
    Kind kind = Kind::Drag;
    size_t from = 0;
    size_t count = 0;
    size_t to = 0;

    bool operator==(const Action&) const = default;
};

// "drag 2 from 5 (the ten of spades) to 7 (the jack of hearts)", read
// against the table the action starts from.
inline std::string describe(const Action& a, const Table& table) {
    auto top_name = [&](size_t slot) {
        const auto& cards = table.slots.at(slot).cards;
        return cards.empty() ? std::string("empty") : card_name(cards.back());
    };
    switch (a.kind) {
        case Action::Kind::Deal: return "deal";
        case Action::Kind::Click: return "click " + std::to_string(a.from) + " (" + top_name(a.from) + ")";
        case Action::Kind::DoubleClick:
            return "double-click " + std::to_string(a.from) + " (" + top_name(a.from) + ")";
        case Action::Kind::Drag: break;
    }
    const auto& cards = table.slots.at(a.from).cards;
    std::string lowest = a.count <= cards.size() ? card_name(cards[cards.size() - a.count]) : "?";
    return "drag " + std::to_string(a.count) + " from " + std::to_string(a.from) + " (" + lowest + ") to " +
           std::to_string(a.to) + " (" + top_name(a.to) + ")";
}

inline std::string describe(const std::vector<Action>& path, const Table& start) {
    (void)start;
    std::string out;
    for (const Action& a : path) {
        if (!out.empty()) out += "; ";
        switch (a.kind) {
            case Action::Kind::Deal: out += "deal"; break;
            case Action::Kind::Click: out += "click " + std::to_string(a.from); break;
            case Action::Kind::DoubleClick: out += "double-click " + std::to_string(a.from); break;
            case Action::Kind::Drag:
                out += std::to_string(a.count) + "x " + std::to_string(a.from) + "->" + std::to_string(a.to);
                break;
        }
    }
    return out;
}

// The table as text: one line per slot, bottom card first, '#' before a face-
// down card. For failure messages.
inline std::string show(const Table& table) {
    static const char* const ranks[] = {"Jk", "A", "2", "3", "4", "5", "6", "7",
                                        "8",  "9", "10", "J", "Q", "K", "A"};
    static const char suits[] = {'C', 'D', 'H', 'S'};
    std::string out;
    for (size_t i = 0; i < table.slots.size(); ++i) {
        out += "  " + std::to_string(i) + ":";
        for (const Card& c : table.slots[i].cards) {
            out += ' ';
            if (!c.face_up) out += '#';
            out += ranks[std::min<size_t>(c.rank, 14)];
            if (c.rank != 0) out += suits[c.suit & 3];
        }
        out += '\n';
    }
    return out;
}

// The position and the script's state, to come back to.
inline Snapshot capture(Game& game) { return Snapshot{game.table, game.rules.save_state(game.table)}; }

// The saved variables (def-save-var) that belong to the position as the
// player sees it: what changes which moves are legal or what can still
// happen, shown on the table or in the status line.
inline const std::set<std::string>& position_variables() {
    static const std::set<std::string> names = {
        "base-rank",         // Agnes: the foundations' base, from the deal
        "phase",             // Camelot: filling the grid or clearing it
        "current",           // Clock: the pile whose face-up card is to be played
        "looping",           // First Law: the stock order has come round, Deal is off
        "rows-dealt",        // Labyrinth: the rows laid out so far
        "resort-used",       // Labyrinth: the one last-resort move is spent
        "call",              // Treize: the rank called last
        "pass-hits",         // Treize: hits turned up in this pass
        "hit-waiting",       // Treize: the waste's top card may go to the discard pile
    };
    return names;
}

// The saved variables that are the script's own record of the game so far
// (positions visited, the best reached, moves made for the score) or a
// count the rules never limit: two positions that differ only in them look
// the same to the player and allow the same moves, and a history that grows
// with every move would make every position new.
inline const std::set<std::string>& history_variables() {
    static const std::set<std::string> names = {
        "visited",      // FreeCell, Streets and Alleys, Maze: positions the game has been in
        "trail",        // Bakers Dozen: the same
        "seen-orders",  // First Law: stock orders gathered so far (what counts is looping)
        "best-home",    // Easthaven, Gypsy: the most cards home so far, for the hint
        "best-progress", "best-sets", "best-score",  // the same in Diamond Mine, Pileon, Valentine
        "returned-card",  // Klondike: the card last taken off a foundation, for the hint
        "spider-moves",   // Spider: moves made, for the score
        "run",            // Triple Peaks: cards played since the last deal, for the score
        "pass",           // Treize: passes through the stock, never limited
        // Treize: passes in a row without a hit. It ends the game once such
        // passes have brought every card back to the call it met before; as
        // part of the position it would make a deal that goes on round after
        // that look new with every pass.
        "missed-passes",
        "redeals",        // Valentine: redeals made, never limited
    };
    return names;
}

// The names of the script's saved variables, in the order it saves them.
inline std::vector<std::string> saved_variables(Game& game) {
    std::vector<std::string> out;
    std::optional<scheme::Value> list = game.rules.interp->global("variable-list");
    std::optional<std::vector<scheme::Value>> items = list ? list->to_vec() : std::nullopt;
    if (items)
        for (const scheme::Value& v : *items) out.push_back(v.display());
    return out;
}

// Tells positions apart by what the player sees: each slot's cards with
// their faces, the pass counter (FLIP-COUNTER: a redeal count changes what
// can still happen) and the position variables above. The score, the status
// message and the script's records of the past are left out, so a position
// the game comes back to has the key it had before. Without the pass
// counter, the key finds a deal whose passes come round: in a game that
// never limits its passes the counter alone would make each one new.
struct PositionKey {
    std::vector<size_t> variables;  // indices into the saved variables
    bool passes = true;             // the pass counter is part of the key

    explicit PositionKey(Game& game, bool with_passes = true) : passes(with_passes) {
        const std::vector<std::string> names = saved_variables(game);
        for (size_t i = 0; i < names.size(); ++i)
            if (position_variables().count(names[i])) variables.push_back(i);
    }

    std::string operator()(const Snapshot& s) const {
        std::string key;
        for (const Slot& slot : s.table.slots) {
            for (const Card& c : slot.cards)
                key += {static_cast<char>(c.rank), static_cast<char>(c.suit), static_cast<char>(c.face_up)};
            key += '|';
        }
        std::optional<std::vector<scheme::Value>> state = s.state.to_vec();
        if (!state || state->size() < 4) return key;
        if (passes) key += (*state)[1].repr();
        std::optional<std::vector<scheme::Value>> values = (*state)[3].to_vec();
        for (size_t i : variables)
            if (values && i < values->size()) key += ' ' + (*values)[i].repr();
        return key;
    }
};

inline std::string search_key(Game& game) { return PositionKey(game)(capture(game)); }

// The pass counter (FLIP-COUNTER) of a captured position, as text.
inline std::string pass_counter(const Snapshot& s) {
    std::optional<std::vector<scheme::Value>> state = s.state.to_vec();
    return state && state->size() >= 2 ? (*state)[1].repr() : std::string();
}

// Refreshes the Deal flag for the position on the table without the script's
// end test: Game runs that test only while the game is not over.
inline void refresh_dealable(Game& game) {
    const GameState state = game.state;
    game.state = GameState::Lost;
    game.test_end_of_game();
    game.state = state;
}

// Puts a captured position back on the table, with the Deal flag it had
// (asking the script again may cost a search in games whose Deal depends on
// the end test).
inline void put_back(Game& game, const Snapshot& s, bool dealable) {
    game.cancel_delayed_call();
    game.pending.reset();
    game.table = s.table;
    game.rules.restore_state(game.table, s.state);
    game.dealable = dealable;
}

// Puts a captured position back as the current one, in play, with Deal
// enabled or not as the script says for it.
inline void put_back(Game& game, const Snapshot& s) {
    put_back(game, s, false);
    game.state = GameState::Playing;
    refresh_dealable(game);
}

// Makes the action through the calls the board makes, then the autoplay it
// leaves. True when a move was recorded (undo takes it back as one).
inline bool apply(Game& game, const Action& a) {
    const size_t before = game.undo_stack.size();
    switch (a.kind) {
        case Action::Kind::Drag: drop(game, a.from, a.count, a.to); break;
        case Action::Kind::Click: game.click(a.from); break;
        case Action::Kind::DoubleClick: game.double_click(a.from); break;
        case Action::Kind::Deal:
            if (!game.dealable) return false;
            game.deal();
            break;
    }
    run_delayed(game);
    return game.undo_stack.size() > before;
}

// Tries an action from the position `root` (the one on the table) with the
// script's callbacks alone, as the board would call them, but without the
// history and the script's end test (which may search far ahead; the position
// an action leads to does not depend on it). True when the script took the
// action: the table then holds the position after it and its autoplay (the
// Deal flag is not asked again). False leaves `root` on the table.
inline bool try_action(Game& game, const Action& a, const Snapshot& root) {
    game.cancel_delayed_call();
    bool moved = false;
    auto truthy = [](const std::optional<scheme::Value>& v) { return v && v->truthy(); };
    const scheme::Args slot{scheme::Value::integer(static_cast<int64_t>(a.from))};
    switch (a.kind) {
        case Action::Kind::Drag: {
            const std::vector<Card>& cards = game.table.slots.at(a.from).cards;
            if (a.count == 0 || a.count > cards.size()) return false;
            Table after = game.table;
            std::vector<Card>& pile = after.slots[a.from].cards;
            const std::vector<Card> lifted(pile.end() - static_cast<std::ptrdiff_t>(a.count), pile.end());
            pile.resize(pile.size() - a.count);
            moved = game.rules.button_released(after, a.from, lifted, a.to);
            if (moved) game.table = std::move(after);
            break;
        }
        case Action::Kind::Click: moved = truthy(game.rules.call(game.table, Callback::ButtonClicked, slot)); break;
        case Action::Kind::DoubleClick:
            moved = truthy(game.rules.call(game.table, Callback::ButtonDoubleClicked, slot));
            break;
        case Action::Kind::Deal:
            if (!game.dealable) return false;
            game.rules.call_named(game.table, "do-deal-next-cards");
            moved = true;
            break;
    }
    if (!moved) {
        // A refusal should change nothing; put the position back if it did.
        if (game.table != root.table) put_back(game, root, game.dealable);
        game.cancel_delayed_call();
        return false;
    }
    // The autoplay the move left, as the board's timer runs it.
    for (int limit = 200; game.has_delayed_call() && limit > 0; --limit) {
        const scheme::Value call = *game.rules.host().delayed;
        game.cancel_delayed_call();
        game.rules.run(game.table, call);
    }
    return true;
}

// Does the script call the position on the table a win?
inline bool winning(Game& game) {
    std::optional<scheme::Value> won = game.rules.call(game.table, Callback::WinningGame);
    return won && won->truthy();
}

// One legal action and what it leads to.
struct Step {
    Action action;
    Snapshot after;
    std::string key;
    GameState state = GameState::Playing;  // Won when the script calls the position won
};

// Every action worth trying on the position: each drag the board lets start
// (from any face-up card or the top card) onto every other pile; clicks and
// double-clicks on every pile; Deal when it is on.
inline std::vector<Action> candidate_actions(Game& game) {
    std::vector<Action> out;
    const size_t slots = game.table.slots.size();
    for (size_t from = 0; from < slots; ++from) {
        const size_t size = game.table.slots[from].cards.size();
        for (size_t index = 0; index < size; ++index) {
            if (index + 1 < size && !game.table.slots[from].cards[index].face_up) continue;
            if (!game.drag_valid(from, index)) continue;
            for (size_t to = 0; to < slots; ++to) {
                if (to != from) out.push_back(Action{Action::Kind::Drag, from, size - index, to});
            }
        }
    }
    for (size_t slot = 0; slot < slots; ++slot) {
        out.push_back(Action{Action::Kind::Click, slot, 0, 0});
        out.push_back(Action{Action::Kind::DoubleClick, slot, 0, 0});
    }
    if (game.dealable) out.push_back(Action{Action::Kind::Deal, 0, 0, 0});
    return out;
}

// Tries the candidates in their order and hands each action that changes the
// position to `take(step)`, until take returns false; the game is left as it
// was found. A drag's target is asked with droppable first when the game has
// it, as the board does.
template <class Take>
void for_each_step(Game& game, const std::vector<Action>& candidates, Take take) {
    const Snapshot root = capture(game);
    const PositionKey position_key(game);
    const std::string key = position_key(root);
    const GameState state = game.state;
    const bool dealable = game.dealable;
    const bool ask = game.rules.host().features & kFeatureDroppable;
    for (const Action& a : candidates) {
        if (ask && a.kind == Action::Kind::Drag && !can_drop(game, a.from, a.count, a.to)) continue;
        if (!try_action(game, a, root)) continue;
        Step step{a, capture(game), {}, winning(game) ? GameState::Won : GameState::Playing};
        step.key = position_key(step.after);
        put_back(game, root, dealable);
        game.state = state;
        if (step.key != key && !take(std::move(step))) break;
    }
}

// Every action that changes the position, with the positions they lead to;
// the game is left as it was found.
inline std::vector<Step> legal_steps(Game& game) {
    std::vector<Step> out;
    for_each_step(game, candidate_actions(game), [&](Step&& step) {
        out.push_back(std::move(step));
        return true;
    });
    return out;
}

inline std::vector<Action> legal_actions(Game& game) {
    std::vector<Action> out;
    for (Step& s : legal_steps(game)) out.push_back(s.action);
    return out;
}

// The role symbols the script gave its piles (see pile-types in api.scm).
inline std::vector<std::string> pile_types(Game& game) {
    std::vector<std::string> out;
    std::optional<scheme::Value> types = game.rules.call_named(game.table, "pile-types");
    if (!types) return out;
    std::optional<std::vector<scheme::Value>> items = types->to_vec();
    if (!items) return out;
    for (const scheme::Value& v : *items) out.push_back(v.display());
    return out;
}

// How far a game has got toward its goal, as a number that grows.
struct Progress {
    enum class Kind : uint8_t {
        CardsOn,   // cards on the piles of `roles` (the foundations)
        CardsOff,  // cards taken off the piles of `roles` (a removal game)
        Score,     // the score shown
    };
    Kind kind = Kind::CardsOn;
    std::vector<std::string> roles{"foundation"};
    std::vector<size_t> slots;  // filled by bind()

    void bind(Game& game) {
        slots.clear();
        const std::vector<std::string> types = pile_types(game);
        for (size_t i = 0; i < types.size(); ++i)
            if (std::find(roles.begin(), roles.end(), types[i]) != roles.end()) slots.push_back(i);
    }

    long measure(const Table& table) const {
        if (kind == Kind::Score) {
            try {
                return std::stol(table.score);
            } catch (...) {
                return 0;
            }
        }
        long n = 0;
        for (size_t s : slots)
            if (s < table.slots.size()) n += static_cast<long>(table.slots[s].cards.size());
        return kind == Kind::CardsOn ? n : -n;
    }
};

enum class Answer : uint8_t { Yes, No, Unknown };

inline const char* answer_name(Answer a) {
    return a == Answer::Yes ? "yes" : a == Answer::No ? "no (exhausted)" : "unknown (cap)";
}

struct SearchResult {
    Answer answer = Answer::Unknown;
    std::vector<Action> path;  // to the first position that does better
    size_t nodes = 0;          // positions expanded
    // With answer No: some line of play comes back to a position, so the game
    // could go on for ever without getting anywhere. Without one, every line
    // runs out of moves after a few steps.
    bool circular = false;
    // The position itself allows no action at all.
    bool stuck = false;
    // Asked of a whole search (see search): every position play can reach
    // was seen, none of them is won, and from each of them play can come
    // back to the start. Whatever is done can be undone by play, so nothing
    // that happens lasts, however the progress measure rises on the way.
    bool nothing_lasts = false;
};

// Whether the graph of positions (edges[i]: the positions reachable from i in
// one action) has a cycle: a topological order exists only without one.
inline bool has_cycle(const std::vector<std::vector<int>>& edges) {
    std::vector<int> incoming(edges.size(), 0);
    for (const std::vector<int>& out : edges)
        for (int to : out) ++incoming[static_cast<size_t>(to)];
    std::vector<int> ready;
    for (size_t i = 0; i < edges.size(); ++i)
        if (incoming[i] == 0) ready.push_back(static_cast<int>(i));
    size_t ordered = 0;
    while (!ready.empty()) {
        const int at = ready.back();
        ready.pop_back();
        ++ordered;
        for (int to : edges[static_cast<size_t>(at)])
            if (--incoming[static_cast<size_t>(to)] == 0) ready.push_back(to);
    }
    return ordered < edges.size();
}

// Whether every position of the graph (edges as for has_cycle, each position
// reached from position 0) can come back to position 0: the graph is one
// strongly connected piece holding the start.
inline bool all_come_back(const std::vector<std::vector<int>>& edges) {
    std::vector<std::vector<int>> into(edges.size());
    for (size_t from = 0; from < edges.size(); ++from)
        for (int to : edges[from]) into[static_cast<size_t>(to)].push_back(static_cast<int>(from));
    std::vector<bool> back(edges.size(), false);
    std::vector<int> todo{0};
    back[0] = true;
    size_t count = 1;
    while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        for (int from : into[static_cast<size_t>(at)])
            if (!back[static_cast<size_t>(from)]) {
                back[static_cast<size_t>(from)] = true;
                ++count;
                todo.push_back(from);
            }
    }
    return count == edges.size();
}

// Breadth first over legal actions from the current position, positions
// deduplicated, at most `node_cap` positions expanded: can some sequence of
// actions reach a position where `better` holds? The game comes back exactly
// as it was (table, script state, histories, state, Deal flag). A `whole`
// search goes on past the first such position (keeping the line to it)
// through every position play can reach, to tell whether nothing lasts (see
// SearchResult); it stops early once it has met a position that cannot lead
// back (one won, or one with no action left) as well as one that does better.
template <class Better>
SearchResult search(Game& game, size_t node_cap, Better better, bool whole = false) {
    struct Node {
        Snapshot snap;
        int parent;
        Action action;
    };
    const std::vector<Snapshot> undo = game.undo_stack, redo = game.redo_stack;
    const GameState state = game.state;
    const bool dealable = game.dealable;
    const Snapshot root = capture(game);

    std::vector<Node> nodes{{root, -1, {}}};
    std::unordered_map<std::string, int> seen{{PositionKey(game)(root), 0}};
    std::vector<std::vector<int>> edges(1);
    std::deque<int> queue{0};
    SearchResult result;
    auto path_to = [&](int i, const Action& last) {
        std::vector<Action> path{last};
        for (; nodes[static_cast<size_t>(i)].parent >= 0; i = nodes[static_cast<size_t>(i)].parent)
            path.push_back(nodes[static_cast<size_t>(i)].action);
        std::reverse(path.begin(), path.end());
        return path;
    };
    bool capped = false;
    bool found = false;
    bool lasting = false;  // a whole search met a position that cannot lead back
    while (!queue.empty() && !(found && (!whole || lasting))) {
        if (result.nodes >= node_cap) {
            capped = true;
            break;
        }
        const int at = queue.front();
        queue.pop_front();
        if (at == 0) {
            put_back(game, root, dealable);
            game.state = GameState::Playing;
        } else {
            put_back(game, nodes[static_cast<size_t>(at)].snap);
        }
        ++result.nodes;
        std::vector<Step> steps = legal_steps(game);
        if (at == 0) result.stuck = steps.empty();
        lasting = lasting || (whole && at != 0 && steps.empty());
        for (Step& step : steps) {
            if (!found && better(step.after.table, step.state)) {
                found = true;
                result.path = path_to(at, step.action);
                if (!whole) break;
            }
            lasting = lasting || (whole && step.state == GameState::Won);
            const auto [known, added] = seen.emplace(step.key, static_cast<int>(nodes.size()));
            edges[static_cast<size_t>(at)].push_back(known->second);
            if (!added) continue;
            nodes.push_back(Node{std::move(step.after), at, step.action});
            edges.emplace_back();
            queue.push_back(static_cast<int>(nodes.size() - 1));
        }
    }
    result.answer = found ? Answer::Yes : capped ? Answer::Unknown : Answer::No;
    if (result.answer == Answer::No) result.circular = has_cycle(edges);
    result.nothing_lasts = whole && queue.empty() && !capped && !lasting && all_come_back(edges);

    put_back(game, root, dealable);
    game.undo_stack = undo;
    game.redo_stack = redo;
    game.state = state;
    return result;
}

// Can legal play still raise the progress measure (or win)? A whole search
// also tells whether nothing lasts.
inline SearchResult search_progress(Game& game, const Progress& progress, size_t node_cap, bool whole = false) {
    const long now = progress.measure(game.table);
    return search(
        game, node_cap,
        [&](const Table& t, GameState s) { return s == GameState::Won || progress.measure(t) > now; }, whole);
}

// Can legal play still win?
inline SearchResult search_win(Game& game, size_t node_cap) {
    return search(game, node_cap, [](const Table&, GameState s) { return s == GameState::Won; });
}

// What a hint text asks for.
struct HintAction {
    enum class Kind : uint8_t {
        Move,     // drag `what` onto `where` (a top card, or an empty slot)
        Deal,     // the Deal action, or a click on the stock
        Card,     // some action that takes `what` off its pile
        Over,     // the hint says nothing can be done
        Nothing,  // the hint sees nothing useful to do, in a game still in play
        Unknown,  // a text the table below does not know
    };
    // What a Move names as its target: a top card, an empty pile, or a pile
    // by a name of its own ("the center pile").
    enum class Target : uint8_t { Card, Empty, Pile };
    Kind kind = Kind::Unknown;
    std::string what;
    std::string where;  // the target's top card (Target::Card), or the card beside an empty target
    int beside = 0;     // +1: the empty target comes right after `where`; -1: right before it
    Target target = Target::Card;
    std::string from_pile;  // "the third tableau pile" after "from", when named
    std::string to_pile;    // the target pile's name after "on", or the name of a Target::Pile
    std::string empty_kind;  // "tableau pile" of "an empty tableau pile": slots named so come first
};

// The text up to the end of the clause: "the third free cell." -> "the third free cell".
inline std::string clause(std::string_view text) {
    return std::string(text.substr(0, std::min(text.find_first_of(".,;("), text.size())));
}

// The card name that `text` starts with ("the ten of spades ..."), or "".
inline std::string leading_card_name(std::string_view text) {
    if (text.rfind("the joker", 0) == 0) return "the joker";
    for (size_t r = 1; r <= 13; ++r)
        for (const char* suit : kSuits) {
            const std::string name = std::string("the ") + kRanks[r] + " of " + suit;
            if (text.rfind(name, 0) == 0 &&
                (text.size() == name.size() || text[name.size()] == ' ' || text[name.size()] == '.' ||
                 text[name.size()] == ','))
                return name;
        }
    return "";
}

inline bool starts_with(std::string_view text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }
inline bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Reads a hint text. The table of texts: "Move X onto Y." (anything may follow
// the card names), the texts that ask for Deal, those that name a card to play
// or remove, and those that say the game is over.
inline HintAction read_hint(std::string_view text) {
    HintAction h;
    if (starts_with(text, "Nothing useful is in sight")) {
        h.kind = HintAction::Kind::Nothing;
        return h;
    }
    static const char* const over[] = {"No moves",           "No useful moves", "game is over",
                                       "cannot be won",      "No pair is left", "No two top cards",
                                       "grid is full",       "Start a new game", "Undo some moves"};
    for (const char* part : over)
        if (contains(text, part)) {
            h.kind = HintAction::Kind::Over;
            return h;
        }
    static const char* const deal[] = {"Deal", "Turn", "Redeal", "Gather"};
    for (const char* prefix : deal)
        if (starts_with(text, prefix)) {
            h.kind = HintAction::Kind::Deal;
            return h;
        }
    static const char* const card_prefixes[] = {"Remove ", "Discard ", "Use the last-resort move: play "};
    for (const char* prefix : card_prefixes)
        if (starts_with(text, prefix)) {
            h.what = leading_card_name(text.substr(std::string_view(prefix).size()));
            h.kind = h.what.empty() ? HintAction::Kind::Unknown : HintAction::Kind::Card;
            return h;
        }
    if (!starts_with(text, "Move ")) return h;
    std::string_view rest = text.substr(5);
    h.what = leading_card_name(rest);
    if (h.what.empty()) return h;
    rest.remove_prefix(h.what.size());
    const size_t onto = rest.find(" onto ");
    if (onto == std::string_view::npos) {
        // "Move X and Y into the chamber together." and the like: X leaves its pile.
        h.kind = HintAction::Kind::Card;
        return h;
    }
    if (starts_with(rest, " from ")) h.from_pile = clause(rest.substr(6, onto - 6));
    std::string_view target = rest.substr(onto + 6);
    h.kind = HintAction::Kind::Move;
    // "the gap after the two of clubs": the empty slot next to that card.
    for (const auto& [prefix, side] : {std::pair<std::string_view, int>{"the gap after ", 1}, {"the gap before ", -1}})
        if (starts_with(target, prefix)) {
            h.target = HintAction::Target::Empty;
            h.where = leading_card_name(target.substr(prefix.size()));
            h.beside = h.where.empty() ? 0 : side;
            return h;
        }
    if (starts_with(target, "an empty ") || starts_with(target, "a hole") || starts_with(target, "a gap") ||
        starts_with(target, "the empty ")) {
        h.target = HintAction::Target::Empty;
        if (starts_with(target, "an empty ")) h.empty_kind = clause(target.substr(9));
        if (starts_with(target, "the empty ")) h.empty_kind = clause(target.substr(10));
        return h;
    }
    h.where = leading_card_name(target);
    if (h.where.empty()) {
        if (!starts_with(target, "the ")) {
            h.kind = HintAction::Kind::Unknown;
            return h;
        }
        h.target = HintAction::Target::Pile;
        h.to_pile = clause(target);
        return h;
    }
    target.remove_prefix(h.where.size());
    if (starts_with(target, " on ")) h.to_pile = clause(target.substr(4));
    return h;
}

// Each slot's name as the hints say it ("the second free cell"), from the
// library's pile-name.
inline std::vector<std::string> pile_names(Game& game) {
    std::vector<std::string> out;
    for (size_t i = 0; i < game.table.slots.size(); ++i) {
        std::optional<scheme::Value> name =
            game.rules.call_named(game.table, "pile-name", scheme::Args{scheme::Value::integer(static_cast<int64_t>(i))});
        out.push_back(name ? name->display() : std::string());
    }
    return out;
}

// The legal actions that carry out a hint, best first; empty when none does
// (or the hint names no action).
inline std::vector<Action> hint_actions(Game& game, const HintAction& h) {
    std::vector<Action> out;
    const size_t slots = game.table.slots.size();
    const bool ask = game.rules.host().features & kFeatureDroppable;
    const Snapshot root = capture(game);
    const PositionKey position_key(game);
    const std::string before = position_key(root);
    const GameState state = game.state;
    const bool dealable = game.dealable;
    auto accepted = [&](const Action& a) {
        if (!try_action(game, a, root)) return false;
        const bool changed = position_key(capture(game)) != before;
        put_back(game, root, dealable);
        game.state = state;
        return changed;
    };
    // The clicks and drags that take the card `what` off the top of its pile.
    auto takes_card_off = [&] {
        for (size_t from = 0; from < slots; ++from) {
            const std::vector<Card> cards = game.table.slots[from].cards;
            if (cards.empty() || card_name(cards.back()) != h.what) continue;
            for (const Action& a : {Action{Action::Kind::Click, from, 0, 0},
                                    Action{Action::Kind::DoubleClick, from, 0, 0}})
                if (accepted(a)) out.push_back(a);
            if (game.drag_valid(from, cards.size() - 1))
                for (size_t to = 0; to < slots; ++to) {
                    if (to == from || (ask && !can_drop(game, from, 1, to))) continue;
                    const Action a{Action::Kind::Drag, from, 1, to};
                    if (accepted(a)) out.push_back(a);
                }
        }
    };
    switch (h.kind) {
        case HintAction::Kind::Move: {
            // A pile name the hint gives narrows the piles when some pile has
            // that name; a name of the game's own (the clock's "center pile")
            // leaves every pile open.
            const std::vector<std::string> names = h.from_pile.empty() && h.to_pile.empty() && h.empty_kind.empty()
                                                       ? std::vector<std::string>(slots)
                                                       : pile_names(game);
            auto in = [&](size_t slot, const std::string& name) {
                return name.empty() || std::find(names.begin(), names.end(), name) == names.end() ||
                       names[slot] == name;
            };
            auto top_is = [&](size_t slot, const std::string& name) {
                const std::vector<Card>& c = game.table.slots[slot % slots].cards;
                return !c.empty() && card_name(c.back()) == name;
            };
            // A pile named in the game's own words may be the card's own pile
            // (the clock's card whose hour is where it lies): a click moves it.
            if (h.target == HintAction::Target::Pile &&
                std::find(names.begin(), names.end(), h.to_pile) == names.end())
                takes_card_off();
            for (size_t from = 0; from < slots; ++from) {
                if (!in(from, h.from_pile)) continue;
                const std::vector<Card> cards = game.table.slots[from].cards;  // trying moves replaces the table
                for (size_t i = 0; i < cards.size(); ++i) {
                    if (!cards[i].face_up || card_name(cards[i]) != h.what) continue;
                    if (!game.drag_valid(from, i)) continue;
                    const size_t n = cards.size() - i;
                    for (size_t to = 0; to < slots; ++to) {
                        const std::vector<Card>& target = game.table.slots[to].cards;
                        bool named = in(to, h.to_pile);
                        if (h.target == HintAction::Target::Empty)
                            named = target.empty() && (h.beside == 0 || top_is(to + slots - h.beside, h.where));
                        if (h.target == HintAction::Target::Card)
                            named = named && !target.empty() && card_name(target.back()) == h.where;
                        if (to == from || !named) continue;
                        if (ask && !can_drop(game, from, n, to)) continue;
                        const Action a{Action::Kind::Drag, from, n, to};
                        if (accepted(a)) out.push_back(a);
                    }
                }
            }
            // "an empty tableau pile" is met first by a drag into an empty
            // tableau pile, not into an empty free cell beside it.
            if (!h.empty_kind.empty())
                std::stable_partition(out.begin(), out.end(), [&](const Action& a) {
                    const std::string& name = names[a.to];
                    return name.size() > h.empty_kind.size() &&
                           name.compare(name.size() - h.empty_kind.size(), std::string::npos, h.empty_kind) == 0;
                });
            break;
        }
        case HintAction::Kind::Deal: {
            if (game.dealable) out.push_back(Action{Action::Kind::Deal, 0, 0, 0});
            const std::vector<std::string> types = pile_types(game);
            for (size_t s = 0; s < types.size() && s < slots; ++s) {
                if (types[s] != "stock" && types[s] != "waste") continue;
                const Action click{Action::Kind::Click, s, 0, 0};
                if (accepted(click)) out.push_back(click);
            }
            break;
        }
        case HintAction::Kind::Card: takes_card_off(); break;
        case HintAction::Kind::Over:
        case HintAction::Kind::Nothing:
        case HintAction::Kind::Unknown: break;
    }
    return out;
}

}  // namespace game_test
