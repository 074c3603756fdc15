// FreeCell: cells 0-3, foundations 4-7, tableau 8-15. The end test and the
// hint look ahead for the next card that can go home.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "hint_follow.h"

namespace {

using game_test::clear_table;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

// Kings in the cells, nothing can go home, and every pile's top card is stuck
// but the nine of hearts, which can only go from the ten of spades to the ten
// of clubs and back.
void lay_out_shuttle(Game& game) {
    clear_table(game);
    set_piles(game, {{0, "KH"}, {1, "KD"}, {2, "KC"}, {3, "KS"},
                     {4, "AC 2C 3C 4C 5C 6C 7C 8C"}, {5, "AD 2D 3D 4D 5D 6D 7D 8D"},
                     {6, "AH 2H 3H 4H 5H 6H 7H"}, {7, "AS 2S 3S 4S 5S 6S 7S 8S"},
                     {8, "8H 10S 9H"}, {9, "JH 10C"}, {10, "9C QH"}, {11, "9D QC"}, {12, "9S QD"},
                     {13, "JS QS"}, {14, "JD 10D"}, {15, "JC 10H"}});
}

TEST(FreeCell, ADealWhoseOnlyMovesGoBackAndForthIsLost) {
    Game game = open("freecell", 1);
    lay_out_shuttle(game);
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

// With the king of spades still on its pile and one cell free, the table is
// alive: the queen of diamonds into the cell lets the nine of spades go home.
// Putting the king into the cell instead leaves only the shuttle and ends the
// game; undo brings the game back.
TEST(FreeCell, FillingTheLastCellWithTheWrongCardEndsTheGame) {
    Game game = open("freecell", 1);
    lay_out_shuttle(game);
    set_piles(game, {{3, ""}, {13, "JS QS KS"}});
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Playing);
    ASSERT_TRUE(drop(game, 13, 1, 3));
    EXPECT_EQ(game.state, GameState::Lost);
    game.undo();
    EXPECT_EQ(game.state, GameState::Playing);

    // The hints reach the next card home in two moves.
    auto home = [&game] {
        size_t n = 0;
        for (size_t f = 4; f < 8; ++f) n += game.table.slots[f].cards.size();
        return n;
    };
    for (int step = 0; step < 2 && home() == 31; ++step)
        ASSERT_TRUE(game_test::play_move_hint(game, game.rules.hint(game.table)));
    EXPECT_GT(home(), 31u);
}

// Seed 1 once sent the eight of clubs between a free cell and the nine of
// hearts for ever after seven hinted moves.
TEST(FreeCell, FollowingTheHintsNeverComesBackToAPosition) {
    Game game = open("freecell", 1);
    game_test::expect_hints_end_the_game(game, 200);
}

}  // namespace
