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
#include <string>
#include <string_view>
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

// Tells positions apart: the cards with their faces, and the script's saved
// variables and pass counter (a redeal count changes what can still happen).
// The score and the status message are left out.
inline std::string search_key(Game& game) {
    std::string key;
    for (const Slot& slot : game.table.slots) {
        for (const Card& c : slot.cards)
            key += {static_cast<char>(c.rank), static_cast<char>(c.suit), static_cast<char>(c.face_up)};
        key += '|';
    }
    std::optional<std::vector<scheme::Value>> state = game.rules.save_state(game.table).to_vec();
    if (state && state->size() >= 4) key += (*state)[1].repr() + (*state)[3].repr();
    return key;
}

// The position and the script's state, to come back to.
inline Snapshot capture(Game& game) { return Snapshot{game.table, game.rules.save_state(game.table)}; }

// Puts a captured position back as the current one, with Deal enabled or not
// as the script says for it. The state is Playing so that the next move is
// judged afresh.
inline void put_back(Game& game, const Snapshot& s) {
    game.restore(s);
    game.state = GameState::Playing;
    game.pending.reset();
    game.test_end_of_game();  // refreshes `dealable`; may end the game
    game.state = GameState::Playing;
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

// One legal action and what it leads to.
struct Step {
    Action action;
    Snapshot after;
    std::string key;
    GameState state = GameState::Playing;
};

// Every action that changes the position, with the positions they lead to;
// the game is left as it was found. A drag may lift from any face-up card or
// the top card; the target is asked with droppable when the game has it, else
// the drop is tried.
inline std::vector<Step> legal_steps(Game& game) {
    std::vector<Step> out;
    const std::string key = search_key(game);
    const GameState state = game.state;
    const bool dealable = game.dealable;
    const bool ask = game.rules.host().features & kFeatureDroppable;
    auto attempt = [&](const Action& a) {
        game.state = GameState::Playing;
        if (!apply(game, a)) {
            game.state = state;
            game.dealable = dealable;
            return false;
        }
        Step step{a, capture(game), search_key(game), game.state};
        game.undo();
        game.redo_stack.clear();
        game.state = state;
        game.dealable = dealable;
        if (step.key == key) return false;
        out.push_back(std::move(step));
        return true;
    };
    const size_t slots = game.table.slots.size();
    for (size_t from = 0; from < slots; ++from) {
        const size_t size = game.table.slots[from].cards.size();
        for (size_t index = 0; index < size; ++index) {
            if (index + 1 < size && !game.table.slots[from].cards[index].face_up) continue;
            if (!game.drag_valid(from, index)) continue;
            for (size_t to = 0; to < slots; ++to) {
                if (to == from) continue;
                if (ask && !can_drop(game, from, size - index, to)) continue;
                attempt(Action{Action::Kind::Drag, from, size - index, to});
            }
        }
    }
    for (size_t slot = 0; slot < slots; ++slot) {
        attempt(Action{Action::Kind::Click, slot, 0, 0});
        attempt(Action{Action::Kind::DoubleClick, slot, 0, 0});
    }
    if (dealable) attempt(Action{Action::Kind::Deal, 0, 0, 0});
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
};

// Breadth first over legal actions from the current position, positions
// deduplicated, at most `node_cap` positions expanded: can some sequence of
// actions reach a position where `better` holds? The game comes back exactly
// as it was (table, script state, histories, state, Deal flag).
template <class Better>
SearchResult search(Game& game, size_t node_cap, Better better) {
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
    std::unordered_set<std::string> seen{search_key(game)};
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
    while (!queue.empty() && result.answer != Answer::Yes) {
        if (result.nodes >= node_cap) {
            capped = true;
            break;
        }
        const int at = queue.front();
        queue.pop_front();
        put_back(game, nodes[static_cast<size_t>(at)].snap);
        ++result.nodes;
        for (Step& step : legal_steps(game)) {
            if (better(step.after.table, step.state)) {
                result.answer = Answer::Yes;
                result.path = path_to(at, step.action);
                break;
            }
            if (!seen.insert(step.key).second) continue;
            nodes.push_back(Node{std::move(step.after), at, step.action});
            queue.push_back(static_cast<int>(nodes.size() - 1));
        }
    }
    if (result.answer != Answer::Yes) result.answer = capped ? Answer::Unknown : Answer::No;

    game.restore(root);
    game.undo_stack = undo;
    game.redo_stack = redo;
    game.pending.reset();
    game.state = state;
    game.dealable = dealable;
    return result;
}

// Can legal play still raise the progress measure (or win)?
inline SearchResult search_progress(Game& game, const Progress& progress, size_t node_cap) {
    const long now = progress.measure(game.table);
    return search(game, node_cap, [&](const Table& t, GameState s) {
        return s == GameState::Won || progress.measure(t) > now;
    });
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
        Unknown,  // a text the table below does not know
    };
    Kind kind = Kind::Unknown;
    std::string what;
    std::string where;  // empty for an empty target
};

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
    std::string_view target = rest.substr(onto + 6);
    h.kind = HintAction::Kind::Move;
    if (starts_with(target, "an empty ") || starts_with(target, "a hole") || starts_with(target, "a gap") ||
        starts_with(target, "the empty "))
        return h;
    h.where = leading_card_name(target);
    if (h.where.empty()) h.kind = HintAction::Kind::Unknown;
    return h;
}

// The legal actions that carry out a hint, best first; empty when none does
// (or the hint names no action).
inline std::vector<Action> hint_actions(Game& game, const HintAction& h) {
    std::vector<Action> out;
    const size_t slots = game.table.slots.size();
    const bool ask = game.rules.host().features & kFeatureDroppable;
    auto accepted = [&](const Action& a) {
        const std::string before = search_key(game);
        const GameState state = game.state;
        const bool dealable = game.dealable;
        game.state = GameState::Playing;
        const bool moved = apply(game, a);
        const bool changed = moved && search_key(game) != before;
        if (moved) {
            game.undo();
            game.redo_stack.clear();
        }
        game.state = state;
        game.dealable = dealable;
        return changed;
    };
    switch (h.kind) {
        case HintAction::Kind::Move:
            for (size_t from = 0; from < slots; ++from) {
                const std::vector<Card> cards = game.table.slots[from].cards;  // trying moves replaces the table
                for (size_t i = 0; i < cards.size(); ++i) {
                    if (!cards[i].face_up || card_name(cards[i]) != h.what) continue;
                    const size_t n = cards.size() - i;
                    for (size_t to = 0; to < slots; ++to) {
                        const std::vector<Card> target = game.table.slots[to].cards;
                        const bool named =
                            h.where.empty() ? target.empty() : !target.empty() && card_name(target.back()) == h.where;
                        if (to == from || !named) continue;
                        if (ask && !can_drop(game, from, n, to)) continue;
                        const Action a{Action::Kind::Drag, from, n, to};
                        if (accepted(a)) out.push_back(a);
                    }
                }
            }
            break;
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
        case HintAction::Kind::Card:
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
            break;
        case HintAction::Kind::Over:
        case HintAction::Kind::Unknown: break;
    }
    return out;
}

}  // namespace game_test
