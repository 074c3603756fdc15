#pragma once
// Follows a game's hints from the position on the table, for the tests of
// games whose hints look ahead: every hint must name a move the drag accepts,
// no position may come round a second time, and a hint that names no move
// must come with the end of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game_fixture.h"
#include "hint_play.h"
#include "hint_walk.h"

namespace game_test {

struct HintRun {
    int moves = 0;
    bool repeated = false;  // a position came round again
    bool refused = false;   // a hint named a move the drag refused
    std::string last_hint;
};

inline HintRun follow_hints(Game& game, int max_steps) {
#ifdef VORNELLE_SANITIZE
    max_steps = std::min(max_steps, 20);  // the checked build is many times slower
#endif
    HintRun run;
    std::set<std::string> seen;
    game.start_playing();
    for (int step = 0; step < max_steps && game.state == GameState::Playing; ++step) {
        if (!seen.insert(position_key(game.table)).second) {
            run.repeated = true;
            break;
        }
        run.last_hint = game.rules.hint(game.table);
        if (run.last_hint.rfind("Move ", 0) != 0) {
            game.test_end_of_game();
            EXPECT_NE(game.state, GameState::Playing) << "step " << step << ": " << run.last_hint;
            break;
        }
        if (!play_move_hint(game, run.last_hint)) {
            run.refused = true;
            break;
        }
        ++run.moves;
    }
    return run;
}

// Follows the hints of a deal to its end: no position twice, every hint a
// legal move, and the game Won or Lost within max_steps.
inline void expect_hints_end_the_game(Game& game, int max_steps) {
    const HintRun run = follow_hints(game, max_steps);
    EXPECT_FALSE(run.repeated) << "after " << run.moves << " moves: " << run.last_hint;
    EXPECT_FALSE(run.refused) << "after " << run.moves << " moves: " << run.last_hint;
#ifndef VORNELLE_SANITIZE
    EXPECT_NE(game.state, GameState::Playing) << "after " << run.moves << " moves: " << run.last_hint;
#endif
}

}  // namespace game_test
