#pragma once
// Plays a game by its own hints, for the tests of single game scripts: every
// "Move X onto Y." hint must name a move the script accepts, the deck stays
// whole and each move undoes exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace game_test {

// The script's name for a slot ("the third tableau pile"), which hints add
// after a card whose twin also shows.
inline std::string pile_name(Game& game, size_t slot) {
    std::optional<scheme::Value> name =
        game.rules.call_named(game.table, "pile-name", {scheme::Value::integer(static_cast<int64_t>(slot))});
    return name && name->is_str() ? name->as_str() : std::string();
}

// Does a hint's text for a card in `slot` name `c`: its name alone, or its
// name, `joint` and the slot's name?
inline bool names_card(Game& game, const std::string& text, const Card& c, size_t slot, const char* joint) {
    const std::string name = card_name(c);
    if (text == name) return true;
    return text.size() > name.size() && text.rfind(name + joint, 0) == 0 &&
           text == name + joint + pile_name(game, slot);
}

// Carries out a "Move X onto Y." hint: X is a face-up card anywhere, Y a top
// card or, for "an empty ...", an empty slot. False when no legal drop fits.
inline bool play_move_hint(Game& game, const std::string& hint) {
    const std::string prefix = "Move ", middle = " onto ";
    if (hint.rfind(prefix, 0) != 0 || hint.back() != '.') return false;
    const size_t at = hint.find(middle);
    if (at == std::string::npos) return false;
    const std::string what = hint.substr(prefix.size(), at - prefix.size());
    const std::string where = hint.substr(at + middle.size(), hint.size() - 1 - at - middle.size());
    const size_t slots = game.table.slots.size();
    // "an empty free cell" goes first to an empty slot the script names a free
    // cell, so that the drop lands where the hint meant when several kinds of
    // empty slot would take the card; then to any empty slot.
    const std::string kind = where.rfind("an empty ", 0) == 0 ? where.substr(9) : std::string();
    auto of_kind = [&](size_t to) {
        const std::string name = pile_name(game, to);
        return name.size() >= kind.size() && name.compare(name.size() - kind.size(), kind.size(), kind) == 0;
    };
    for (const bool strict : {true, false})
        for (size_t from = 0; from < slots; ++from) {
            const std::vector<Card>& cards = game.table.slots[from].cards;
            for (size_t i = 0; i < cards.size(); ++i) {
                if (!cards[i].face_up || !names_card(game, what, cards[i], from, " from ")) continue;
                const size_t n = cards.size() - i;
                for (size_t to = 0; to < slots; ++to) {
                    const std::vector<Card>& target = game.table.slots[to].cards;
                    const bool named = target.empty() ? !kind.empty() && (!strict || of_kind(to))
                                                      : names_card(game, where, target.back(), to, " on ");
                    if (to == from || !named || !can_drop(game, from, n, to)) continue;
                    return drop(game, from, n, to);
                }
            }
        }
    return false;
}

// Follows the hints for at most `steps` steps; `deal_hints` are the hint
// texts that ask for the Deal action (turning the waste over, say), if the
// game has one. Returns the number of moves made. Stops when the game ends or
// the hint is anything else.
inline int play_hints(Game& game, int steps, const std::vector<std::string>& deal_hints) {
#ifdef VORNELLE_SANITIZE
    steps = std::min(steps, 25);  // the checked build is many times slower
#endif
    const size_t cards = total_cards(game.table);
    int moves = 0;
    game.start_playing();
    for (int step = 0; step < steps && game.state == GameState::Playing; ++step) {
        const Table before = game.table;
        const std::string hint = game.rules.hint(game.table);
        if (std::find(deal_hints.begin(), deal_hints.end(), hint) != deal_hints.end()) {
            EXPECT_TRUE(game.dealable) << hint;
            if (!game.dealable) break;
            game.deal();
        } else if (hint.rfind("Move ", 0) == 0) {
            EXPECT_TRUE(play_move_hint(game, hint)) << "step " << step << ": " << hint;
            if (game.table == before) break;
        } else {
            // No move named: the game must agree that it has ended.
            game.test_end_of_game();
            EXPECT_NE(game.state, GameState::Playing) << "step " << step << ": " << hint;
            break;
        }
        ++moves;
        EXPECT_EQ(total_cards(game.table), cards);
        expect_undo_redo_exact(game, before);
    }
    return moves;
}

inline int play_hints(Game& game, int steps, const char* deal_hint = nullptr) {
    return play_hints(game, steps, deal_hint ? std::vector<std::string>{deal_hint} : std::vector<std::string>{});
}

// Carries out a "Move X onto Y." hint: drags the top card named X onto a slot
// whose top card is Y, or onto an empty slot when Y names one. False when the
// hint names no drop the game accepts.
inline bool play_top_card_hint(Game& game, const std::string& hint) {
    const std::string prefix = "Move ", middle = " onto ";
    size_t at = hint.find(middle);
    if (hint.rfind(prefix, 0) != 0 || at == std::string::npos || hint.back() != '.') return false;
    const std::string what = hint.substr(prefix.size(), at - prefix.size());
    const std::string where = hint.substr(at + middle.size(), hint.size() - 1 - at - middle.size());
    const bool to_empty = where.rfind("an empty ", 0) == 0 || where.rfind("a hole ", 0) == 0;
    for (size_t from = 0; from < game.table.slots.size(); ++from) {
        const auto& pile = game.table.slots[from].cards;
        if (pile.empty() || !pile.back().face_up || !names_card(game, what, pile.back(), from, " from ")) continue;
        for (size_t to = 0; to < game.table.slots.size(); ++to) {
            const auto& target = game.table.slots[to].cards;
            bool named = to_empty ? target.empty() : !target.empty() && names_card(game, where, target.back(), to, " on ");
            if (to != from && named && can_drop(game, from, 1, to)) return drop(game, from, 1, to);
        }
    }
    return false;
}

// Plays a deal by its hints: every "Move" hint must be a legal drop, and the
// deck stays whole. Returns how many cards were moved.
inline int play_by_top_card_hints(Game& game, const std::vector<std::string>& deal_hints) {
    const size_t cards = total_cards(game.table);
    int moves = 0;
    for (int step = 0; step < 400 && game.state != GameState::Won && game.state != GameState::Lost; ++step) {
        const std::string hint = game.rules.hint(game.table);
        if (hint.rfind("Move ", 0) == 0) {
            if (!play_top_card_hint(game, hint)) {
                ADD_FAILURE() << "the hint names no legal move: " << hint;
                break;
            }
            ++moves;
        } else if (std::find(deal_hints.begin(), deal_hints.end(), hint) != deal_hints.end()) {
            EXPECT_TRUE(game.dealable) << hint;
            if (!game.dealable) break;
            game.deal();
        } else {
            break;
        }
        EXPECT_EQ(total_cards(game.table), cards);
    }
    return moves;
}

}  // namespace game_test
