#pragma once
// Checks that a game's look-ahead tries exactly the drags the board takes:
// the script's move list, read back as (from, count, target class) keys.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "game_fixture.h"

namespace lookahead {

// A move by where it goes: the slot, or a negative class for empty slots
// that are all alike (any empty cell, any empty pile).
using MoveKey = std::tuple<size_t, size_t, long>;
using TargetClass = long (*)(Game&, size_t);

// The moves the script's look-ahead procedure lists; each must be a drag
// the board takes.
inline std::set<MoveKey> script_moves(Game& game, const char* procedure, TargetClass target_class) {
    std::set<MoveKey> out;
    std::optional<scheme::Value> moves = game.rules.call_named(game.table, procedure);
    EXPECT_TRUE(moves.has_value());
    if (!moves) return out;
    for (const scheme::Value& m : moves->to_vec().value_or(std::vector<scheme::Value>{})) {
        const std::vector<scheme::Value> parts = m.to_vec().value_or(std::vector<scheme::Value>{});
        if (parts.size() != 3) {
            ADD_FAILURE() << "not a move: " << m.repr();
            continue;
        }
        const size_t from = static_cast<size_t>(parts[0].as_int()), n = static_cast<size_t>(parts[1].as_int()),
                     to = static_cast<size_t>(parts[2].as_int());
        EXPECT_TRUE(game_test::can_drop(game, from, n, to)) << "the look-ahead tries " << m.repr() << ", which the drag refuses";
        out.insert({from, n, target_class(game, to)});
    }
    return out;
}

}  // namespace lookahead
