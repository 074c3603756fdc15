#pragma once
// Plays a game by its own hints, for the tests of the game scripts: the move
// each hint names is asked of the script (with two decks the names in a hint
// can fit several cards), made by a drag, and the stock is dealt when no move
// is hinted. Records whether a position came round a second time.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game_fixture.h"

namespace game_test {

// The move the script's hint procedure `proc` chooses, as (from count to).
inline std::optional<std::array<size_t, 3>> hinted_move(Game& game, const char* proc) {
    std::optional<scheme::Value> move = game.rules.call_named(game.table, proc);
    if (!move) return std::nullopt;
    std::optional<std::vector<scheme::Value>> parts = move->to_vec();
    if (!parts || parts->size() != 3) return std::nullopt;
    std::array<size_t, 3> out{};
    for (size_t i = 0; i < 3; ++i) out[i] = static_cast<size_t>((*parts)[i].as_int());
    return out;
}

struct HintWalk {
    int moves = 0;
    int deals = 0;
    bool repeated = false;  // a position came round again
};

inline std::string position_key(const Table& table) {
    std::string key;
    for (const Slot& slot : table.slots) {
        for (const Card& c : slot.cards)
            key += {static_cast<char>(c.rank), static_cast<char>(c.suit), static_cast<char>(c.face_up)};
        key += '|';
    }
    return key;
}

// Follows the hints until the game ends, nothing is hinted and nothing can be
// dealt, or max_steps. Every hinted move must be accepted by the drop.
inline HintWalk walk_hints(Game& game, const char* proc, int max_steps = 600) {
    HintWalk walk;
    std::set<std::string> seen;
    for (int step = 0; step < max_steps; ++step) {
        if (game.state == GameState::Won || game.state == GameState::Lost) break;
        if (!seen.insert(position_key(game.table)).second) {
            walk.repeated = true;
            break;
        }
        std::optional<std::array<size_t, 3>> move = hinted_move(game, proc);
        if (move) {
            EXPECT_TRUE(drop(game, (*move)[0], (*move)[1], (*move)[2]))
                << "step " << step << ": " << game.rules.hint(game.table);
            ++walk.moves;
        } else if (game.dealable) {
            game.deal();
            ++walk.deals;
        } else {
            break;
        }
    }
    return walk;
}

// Walks the hints of a few deals of `game_id` from the deal: no position
// comes round twice, more than `min_moves` moves are hinted, and the walk
// ends the game, or stops where the hint sees nothing useful in a deal that
// no proof here shows dead (it plays on). The checked build, many times
// slower, walks part of one.
inline void expect_hint_walks_end(std::string_view game_id, const char* proc, int min_moves) {
#ifdef VORNELLE_SANITIZE
    const uint64_t seeds[] = {1};
    const int steps = 30;
#else
    const uint64_t seeds[] = {1, 2, 3};
    const int steps = 600;
#endif
    for (uint64_t seed : seeds) {
        Game game = open(game_id, seed);
        const HintWalk walk = walk_hints(game, proc, steps);
        EXPECT_FALSE(walk.repeated) << game_id << " seed " << seed;
        EXPECT_GT(walk.moves, min_moves) << game_id << " seed " << seed;
#ifndef VORNELLE_SANITIZE
        if (game.state == GameState::Playing) {
            EXPECT_EQ(game.rules.hint(game.table), "Nothing useful is in sight, but the game can still go on: try a move of your own.") << game_id << " seed " << seed;
        }
#endif
    }
}

}  // namespace game_test
