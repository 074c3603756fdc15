#pragma once
// Plays a deal by its hints to the end, for the tests that play by the hints
// never comes back to a position and always ends. The Deal action is taken
// when the hint asks for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "game_search.h"
#include "hint_play.h"
#include "hint_walk.h"

namespace game_test {

// The checked build follows fewer hints, too few to reach the end of a deal.
#ifdef VORNELLE_SANITIZE
inline constexpr bool kTrimmedPlay = true;
#else
inline constexpr bool kTrimmedPlay = false;
#endif

struct HintPlay {
    int moves = 0;
    bool repeated = false;  // a hint led back to a position seen before
    bool ended = false;     // the game ended (won or lost)
    bool stuck = false;     // the hint saw nothing useful while the game went on
    std::string last_hint;
};

// Follows the hints for at most max_steps: "Move X onto Y." is dragged, a
// hint in deal_hints runs the Deal action; "Nothing useful is in sight"
// stops the play while the game goes on; anything else must come only when
// the game has ended.
inline HintPlay play_hints_to_end(Game& game, int max_steps, const std::vector<std::string>& deal_hints = {}) {
    if (kTrimmedPlay) max_steps = std::min(max_steps, 40);
    HintPlay play;
    std::set<std::string> seen;
    game.start_playing();
    for (int step = 0; step < max_steps; ++step) {
        if (game.state != GameState::Playing) break;
        if (!seen.insert(position_key(game.table)).second) {
            play.repeated = true;
            break;
        }
        play.last_hint = game.rules.hint(game.table);
        if (std::find(deal_hints.begin(), deal_hints.end(), play.last_hint) != deal_hints.end()) {
            EXPECT_TRUE(game.dealable) << play.last_hint;
            if (!game.dealable) break;
            game.deal();
        } else if (play.last_hint.rfind("Move ", 0) == 0) {
            const bool moved = play_move_hint(game, play.last_hint);
            EXPECT_TRUE(moved) << "step " << step << ": " << play.last_hint;
            if (!moved) break;
        } else if (read_hint(play.last_hint).kind == HintAction::Kind::Nothing) {
            game.test_end_of_game();
            EXPECT_EQ(game.state, GameState::Playing) << "step " << step << ": " << play.last_hint;
            play.stuck = true;
            break;
        } else {
            game.test_end_of_game();
            EXPECT_NE(game.state, GameState::Playing) << "step " << step << ": " << play.last_hint;
            break;
        }
        ++play.moves;
    }
    play.ended = game.state == GameState::Won || game.state == GameState::Lost;
    return play;
}

}  // namespace game_test
