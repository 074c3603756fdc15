// FreeCell: cells 0-3, foundations 4-7, tableau 8-15. The end test and the
// hint look ahead for the next card that can go home.
#include <gtest/gtest.h>

#include "fc_solve_oracle.h"
#include "game_fixture.h"
#include "game_search.h"
#include "hint_follow.h"
#include "honest_end.h"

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

// The two of spades lies under the six of clubs; the cells are full and no
// pile is empty, so no card can simply be put aside. Four moves still bring
// it home: the three of diamonds onto the four of clubs, the seven of hearts
// from its cell onto the eight of spades it uncovers, the six of clubs onto
// the seven; then the two goes home by itself. The game goes on, and the
// hints take that line.
void lay_out_four_move_line(Game& game) {
    clear_table(game);
    set_piles(game, {{0, "7H"}, {1, "KD"}, {2, "KC"}, {3, "KS"}, {4, "AC"}, {5, "AD"}, {6, "AH"}, {7, "AS"},
                     {8, "2S 6C"}, {9, "8S 3D"}, {10, "4C"}, {11, "10H"}, {12, "10D"}, {13, "9H"},
                     {14, "QH"}, {15, "QD"}});
}

TEST(FreeCell, ALineHomeTooDeepForTheQuickCheckKeepsTheGameGoing) {
    Game game = open("freecell", 1);
    lay_out_four_move_line(game);
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Move the three of diamonds onto the four of clubs.");
}

// The hint keeps the rest of the line it named, played out on the table. The
// cells are alike, so the seven of hearts may lie in any of them when its
// move comes: moved to another cell between two hints, the table is off the
// kept line, and the hint looks again from there; the line it then finds
// may build the eight of spades on the nine of hearts first, and the two of
// spades goes home all the same.
TEST(FreeCell, WithTheCellsShuffledTheHintsStillBringTheCardHome) {
    Game game = open("freecell", 1);
    lay_out_four_move_line(game);
    game.start_playing();
    ASSERT_TRUE(game_test::play_move_hint(game, game.rules.hint(game.table)));
    std::swap(game.table.slots[0].cards, game.table.slots[2].cards);
    for (int step = 0; step < 3 && game.table.slots[7].cards.size() < 2; ++step) {
        const std::string hint = game.rules.hint(game.table);
        ASSERT_TRUE(game_test::play_move_hint(game, hint)) << hint;
    }
    EXPECT_EQ(game.table.slots[7].cards, game_test::cards("AS 2S"));
}

// A hint cut short part-way by the step budget leaves the table and the
// library as they were: the next drag works on the table (once it worked on
// the search's copy, and a card vanished), and no procedure of the library
// is bound to anything else.
TEST(FreeCell, AHintCutShortLeavesTheTableAndTheLibraryAsTheyWere) {
    Game game = open("freecell", 1);
    game.start_playing();
    const char* const names[] = {"get-cards", "set-cards!", "get-slot", "table-position", "search-progress"};
    auto bindings = [&] {
        std::string out;
        for (const char* name : names) out += game.rules.interp->global(name)->repr() + " ";
        return out + (game.rules.host().search ? "lent" : "");
    };
    const std::string before = bindings();
    game.rules.interp->step_budget = 20000;
    EXPECT_EQ(game.rules.hint(game.table), rules::kNoHint);
    game.rules.interp->step_budget = scheme::kStepBudget;
    EXPECT_EQ(bindings(), before);
    ASSERT_TRUE(drop(game, 8, 1, 1));
    EXPECT_EQ(game_test::total_cards(game.table), 52u);
    EXPECT_EQ(game.table.slots[1].cards.size(), 1u);
}

// The property tests read "an empty tableau pile" as a drag into an empty
// tableau pile, not into the empty free cell beside the card's own: seed 1
// once seemed to come back to a position when the six of hearts went from
// one cell to another instead.
TEST(FreeCell, AHintToAnEmptyTableauPileIsReadAsOne) {
    Game game = open("freecell", 1);
    lay_out_four_move_line(game);
    set_piles(game, {{1, ""}, {15, ""}});
    const game_test::HintAction h = game_test::read_hint("Move the seven of hearts onto an empty tableau pile.");
    const std::vector<game_test::Action> actions = game_test::hint_actions(game, h);
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions.front(), (game_test::Action{game_test::Action::Kind::Drag, 0, 1, 15}));
}

// Seed 1 once sent the eight of clubs between a free cell and the nine of
// hearts for ever after seven hinted moves.
TEST(FreeCell, FollowingTheHintsNeverComesBackToAPosition) {
    Game game = open("freecell", 1);
    game_test::expect_hints_end_the_game(game, 200);
}

// Undo takes back what the game remembers of the positions it has been in:
// after a hinted move that sends no card home is undone, the hint names that
// move again.
TEST(FreeCell, AfterUndoTheHintMayNameTheUndoneMoveAgain) {
    Game game = open("freecell", 1);
    game.start_playing();
    auto home = [&game] {
        size_t n = 0;
        for (size_t f = 4; f < 8; ++f) n += game.table.slots[f].cards.size();
        return n;
    };
    for (int step = 0; step < 10; ++step) {
        const std::string hint = game.rules.hint(game.table);
        const size_t before = home();
        ASSERT_TRUE(game_test::play_move_hint(game, hint)) << hint;
        if (home() != before) continue;
        game.undo();
        EXPECT_EQ(game.rules.hint(game.table), hint);
        return;
    }
    FAIL() << "every hinted move sent a card home";
}

// Seed 19 once wandered for 328 hinted moves, none of them leading back,
// until every move did and the hint said that no moves were left while a
// card could still go home. The hint now names the line home the end test
// found and keeps to it until the card is home. The moves are replayed as
// drags, which costs no hint.
TEST(FreeCell, WhenEveryMoveLeadsBackTheHintKeepsToTheEndTestsLineHome) {
#ifdef VORNELLE_SANITIZE
    GTEST_SKIP() << "replaying some three hundred moves with their end tests";
#endif
    struct Drag {
        size_t from, count, to;
    };
    const Drag moves[] = {
        {9, 1, 8}, {9, 1, 12}, {11, 1, 0}, {11, 1, 1}, {11, 1, 4}, {8, 2, 12}, {8, 1, 11}, {0, 1, 8},
        {8, 2, 9}, {8, 1, 10}, {8, 1, 12}, {8, 1, 0}, {11, 2, 14}, {14, 3, 10}, {12, 6, 14}, {9, 3, 12},
        {9, 1, 15}, {9, 1, 10}, {9, 1, 2}, {13, 1, 3}, {11, 1, 13}, {0, 1, 8}, {12, 2, 11}, {8, 1, 0},
        {1, 1, 8}, {11, 2, 12}, {14, 3, 8}, {12, 2, 11}, {14, 4, 11}, {8, 3, 11}, {8, 1, 1}, {0, 1, 8},
        {14, 1, 0}, {2, 1, 14}, {8, 1, 2}, {0, 1, 8}, {10, 1, 14}, {8, 1, 0}, {10, 4, 13}, {0, 1, 8},
        {14, 1, 13}, {8, 1, 0}, {1, 1, 8}, {13, 1, 14}, {13, 4, 10}, {14, 1, 10}, {11, 3, 8}, {10, 1, 14},
        {10, 4, 13}, {14, 1, 13}, {0, 1, 9}, {8, 3, 11}, {10, 1, 0}, {10, 1, 1}, {10, 1, 13}, {10, 1, 8},
        {10, 1, 4}, {8, 1, 4}, {13, 1, 5}, {10, 1, 9}, {14, 1, 10}, {14, 1, 4}, {14, 1, 9}, {0, 1, 14},
        {8, 1, 0}, {13, 1, 10}, {0, 1, 8}, {14, 1, 0}, {2, 1, 14}, {1, 1, 14}, {8, 1, 1}, {10, 1, 13},
        {10, 1, 2}, {12, 2, 8}, {12, 1, 5}, {12, 1, 14}, {13, 1, 10}, {13, 1, 5}, {2, 1, 13}, {10, 1, 13},
        {12, 1, 2}, {1, 1, 10}, {11, 3, 10}, {11, 1, 5}, {11, 1, 4}, {2, 1, 4}, {9, 1, 12}, {9, 1, 4},
        {9, 1, 1}, {12, 1, 2}, {0, 1, 9}, {11, 4, 8}, {9, 1, 0}, {14, 1, 15}, {0, 1, 9}, {8, 4, 11}, {9, 1, 0},
        {1, 1, 9}, {15, 1, 14}, {11, 4, 8}, {14, 1, 15}, {8, 2, 9}, {8, 2, 11}, {15, 1, 14}, {11, 2, 8},
        {0, 1, 12}, {8, 2, 11}, {9, 2, 11}, {14, 1, 15}, {11, 2, 9}, {11, 2, 8}, {9, 2, 8}, {15, 1, 14},
        {8, 1, 0}, {2, 1, 8}, {9, 1, 1}, {12, 1, 2}, {0, 1, 9}, {8, 4, 11}, {9, 1, 0}, {14, 1, 15}, {0, 1, 9},
        {11, 4, 8}, {9, 1, 0}, {1, 1, 9}, {15, 1, 14}, {8, 4, 11}, {14, 1, 15}, {11, 2, 9}, {11, 2, 8},
        {15, 1, 14}, {8, 2, 11}, {0, 1, 12}, {9, 2, 11}, {14, 1, 15}, {11, 2, 9}, {11, 2, 8}, {15, 1, 14},
        {9, 2, 8}, {14, 1, 15}, {8, 1, 0}, {9, 1, 1}, {15, 1, 14}, {0, 1, 9}, {12, 1, 8}, {14, 1, 15},
        {8, 4, 11}, {1, 1, 12}, {11, 2, 12}, {15, 1, 14}, {11, 2, 8}, {12, 2, 8}, {14, 1, 15}, {8, 2, 12},
        {8, 1, 0}, {9, 1, 1}, {8, 1, 11}, {15, 1, 14}, {11, 1, 8}, {0, 1, 9}, {8, 1, 11}, {12, 2, 9},
        {12, 1, 11}, {9, 2, 11}, {9, 1, 0}, {11, 4, 8}, {0, 1, 9}, {14, 1, 15}, {8, 4, 11}, {9, 1, 0},
        {11, 4, 8}, {1, 1, 9}, {15, 1, 14}, {8, 4, 11}, {14, 1, 15}, {0, 1, 12}, {15, 1, 14}, {11, 2, 12},
        {11, 2, 8}, {9, 1, 0}, {14, 1, 15}, {8, 2, 11}, {0, 1, 9}, {11, 2, 8}, {12, 2, 8}, {15, 1, 14},
        {8, 1, 0}, {9, 1, 8}, {12, 1, 1}, {0, 1, 9}, {8, 4, 11}, {9, 1, 0}, {14, 1, 15}, {0, 1, 9}, {11, 4, 8},
        {9, 1, 0}, {1, 1, 9}, {8, 4, 11}, {15, 1, 14}, {11, 2, 9}, {11, 2, 8}, {14, 1, 15}, {8, 2, 11},
        {0, 1, 12}, {15, 1, 14}, {9, 2, 11}, {14, 1, 15}, {8, 1, 0}, {8, 1, 1}, {0, 1, 8}, {9, 1, 0},
        {15, 1, 14}, {0, 1, 9}, {8, 1, 0}, {11, 2, 9}, {0, 1, 8}, {12, 1, 0}, {9, 2, 11}, {14, 1, 15},
        {11, 2, 9}, {0, 1, 12}, {8, 1, 0}, {1, 1, 8}, {12, 1, 1}, {9, 2, 11}, {15, 1, 14}, {11, 2, 9},
        {0, 1, 12}, {9, 2, 11}, {9, 1, 0}, {14, 1, 15}, {0, 1, 9}, {11, 2, 9}, {11, 2, 12}, {8, 1, 0},
        {9, 2, 12}, {0, 1, 8}, {9, 1, 0}, {11, 1, 8}, {0, 1, 9}, {11, 1, 0}, {12, 2, 9}, {0, 1, 11},
        {12, 2, 8}, {12, 1, 11}, {9, 2, 8}, {9, 1, 0}, {8, 4, 11}, {0, 1, 9}, {15, 1, 14}, {9, 1, 0},
        {11, 4, 8}, {0, 1, 9}, {8, 2, 9}, {8, 2, 11}, {14, 1, 15}, {1, 1, 12}, {15, 1, 14}, {9, 2, 11},
        {9, 1, 0}, {11, 4, 8}, {14, 1, 15}, {8, 4, 11}, {0, 1, 9}, {8, 1, 0}, {8, 1, 1}, {0, 1, 8}, {9, 1, 0},
        {15, 1, 14}, {0, 1, 9}, {8, 1, 0}, {11, 2, 9}, {0, 1, 8}, {12, 1, 0}, {9, 2, 11}, {14, 1, 15},
        {11, 2, 9}, {0, 1, 12}, {8, 1, 0}, {1, 1, 8}, {12, 1, 1}, {9, 2, 11}, {15, 1, 14}, {11, 2, 9},
        {0, 1, 12}, {9, 2, 11}, {9, 1, 0}, {14, 1, 15}, {0, 1, 9}, {11, 2, 9}, {11, 2, 12}, {8, 1, 0},
        {9, 2, 12}, {0, 1, 8}, {9, 1, 0}, {11, 1, 8}, {0, 1, 9}, {11, 1, 0}, {12, 2, 9}, {0, 1, 11},
        {12, 2, 8}, {11, 1, 0}, {9, 2, 8}, {0, 1, 11}, {9, 1, 0}, {15, 1, 14}, {0, 1, 9}, {11, 1, 0},
        {8, 2, 9}, {0, 1, 11}, {12, 1, 0}, {9, 2, 8}, {14, 1, 15}, {8, 2, 9}, {1, 1, 12}, {0, 1, 11},
        {15, 1, 14}, {9, 2, 8}, {14, 1, 15}, {8, 1, 0}, {9, 1, 1}, {15, 1, 14}, {0, 1, 9}, {12, 1, 0},
        {14, 1, 15}, {0, 1, 12}, {8, 1, 0}, {15, 1, 14}};
    Game game = open("freecell", 19);
    game.start_playing();
    for (const Drag& d : moves) ASSERT_TRUE(drop(game, d.from, d.count, d.to)) << d.from << " " << d.to;
    ASSERT_EQ(game.state, GameState::Playing);
    auto home = [&game] {
        size_t n = 0;
        for (size_t f = 4; f < 8; ++f) n += game.table.slots[f].cards.size();
        return n;
    };
    const size_t before = home();
    for (int step = 0; step < 30 && home() == before && game.state == GameState::Playing; ++step) {
        const std::string hint = game.rules.hint(game.table);
        ASSERT_TRUE(game_test::play_move_hint(game, hint)) << "step " << step << ": " << hint;
    }
    EXPECT_GT(home(), before);
}

// Seed 3 came back to a position after 27 hinted moves, when the look-ahead
// could see neither a card home nor a line up the finer order: the hint now
// never leads to a position the game has been in. The first hinted moves are
// played from their texts, which costs no search.
TEST(FreeCell, HintsDoNotLeadBackWhenTheNextCardHomeIsOutOfSight) {
#ifdef VORNELLE_SANITIZE
    GTEST_SKIP() << "a hint here sees the look-ahead's whole cap several times";
#endif
    Game game = open("freecell", 3);
    game.start_playing();
    for (const char* hint : {
        "Move the two of diamonds onto an empty free cell.",
        "Move the jack of spades onto the queen of diamonds.",
        "Move the nine of clubs onto an empty free cell.",
        "Move the ten of spades onto the jack of hearts.",
        "Move the ten of diamonds onto the jack of spades.",
        "Move the three of spades onto the two of spades.",
        "Move the eight of hearts onto an empty free cell.",
        "Move the six of spades onto the seven of diamonds.",
        "Move the ten of clubs onto an empty free cell.",
        "Move the three of clubs onto the two of clubs.",
        "Move the nine of hearts onto the ten of spades.",
        "Move the eight of spades onto the nine of hearts.",
        "Move the four of spades onto the three of spades.",
        "Move the nine of clubs onto the ten of diamonds.",
        "Move the eight of hearts onto the nine of clubs.",
        "Move the seven of clubs onto the eight of hearts.",
        "Move the queen of hearts onto the king of clubs.",
        "Move the jack of hearts onto the queen of spades.",
        "Move the four of hearts onto an empty free cell.",
        "Move the five of hearts onto the six of spades.",
        "Move the seven of hearts onto the eight of spades.",
        "Move the six of hearts onto the seven of clubs.",
        "Move the six of clubs onto the seven of hearts.",
        "Move the nine of spades onto the ten of hearts.",
        "Move the queen of spades onto the king of diamonds.",
        "Move the two of diamonds onto an empty tableau pile."})
        ASSERT_TRUE(game_test::play_move_hint(game, hint)) << hint;
    const game_test::HintRun run = game_test::follow_hints(game, 3);
    EXPECT_FALSE(run.repeated) << "after " << run.moves << " moves: " << run.last_hint;
    EXPECT_FALSE(run.refused) << "after " << run.moves << " moves: " << run.last_hint;
}

// Deal 42 came, after 135 hinted moves, to this table: the three of hearts
// and the fives of clubs and spades lie under the seven of hearts, the six
// of spades and the six of clubs with the five of hearts, the cells are full
// and one pile is empty. No card can go home again, yet the cards can still
// move among the cells and piles through 38,327 more positions (counted with
// piles and cells in any order): the hints went from one to the next without
// coming back, and were still going after 1,500. Then the game ended after
// 150 moves with no card home, by a count of the moves made, so a player who
// moved a card there and back in a winnable position could lose it. The end
// test now sees every one of those positions, and the game ends at once.
TEST(FreeCell, ATableWhereNoCardCanGoHomeAgainEndsAtOnce) {
    Game game = open("freecell", 42);
    clear_table(game);
    set_piles(game, {{0, "4H"}, {1, "7C"}, {2, "10C"}, {3, "8C"}, {4, "AH 2H"},
                     {5, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD"}, {6, "AS 2S 3S 4S"}, {7, "AC 2C 3C 4C"},
                     {8, "KC QH JC 10H 9S 8H 7S 6H"}, {9, "3H 5C 5S 7H 6S 6C 5H"}, {10, "JS"},
                     {11, "KH QS JH 10S 9H 8S"}, {12, "QC"}, {13, "KS"}, {14, "9C"}});
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

// Deal 67 came, after 66 hinted moves, to full cells and a table whose every
// move led back, while the end test kept the game going on the word of a
// kept line home whose next move the hint turned down: the hint said no
// moves were left in a game still in play. That line had come by a look-ahead
// that took the table, its cells in the player's order, for another
// position than the same cards after a move into a cell and back. The hints
// now play the deal to its end without coming back to a position, and a
// loss leaves no line home.
TEST(FreeCell, HintsNeverSayNoMovesWhileTheGameGoesOn) {
#ifdef VORNELLE_SANITIZE
    GTEST_SKIP() << "some ninety hints, each searching its whole cap";
#endif
    game_test::expect_honest_end("freecell", 67, 300, 3000);
}

// Deal 35 after thirteen moves, a card put in a cell and taken back twice
// on the way: cells full, five cards home, one move left, the eight of
// spades from its cell back onto the nine of hearts. The end test once read the history and
// called every move there a return, so the deal ended Lost; fc-solve wins it
// from there, and its line plays to Won on our table.
TEST(FreeCell, APositionReachedByMovesThereAndBackPlaysOnAndIsWon) {
#ifdef VORNELLE_SANITIZE
    GTEST_SKIP() << "the solver's line runs the end test after each of some hundred moves";
#endif
    Game game = open("freecell", 35);
    game_test::run_delayed(game);
    game.start_playing();
    ASSERT_EQ(fc_oracle::play_drags(game, "d:14:5:0 d:15:5:13 d:14:4:1 d:9:5:2 d:13:6:3 d:3:0:13 d:13:6:3 "
                                          "d:3:0:13 d:12:5:3 d:11:6:10 d:8:6:5 d:1:0:9 d:9:5:1"),
              "");
    EXPECT_EQ(game.state, GameState::Playing) << game_test::show(game.table);
    ASSERT_TRUE(fc_oracle::installed()) << "tools/setup.sh installs freecell-solver-bin";
    const fc_oracle::Solution sol = fc_oracle::solve(
        fc_oracle::preset_of("freecell"), fc_oracle::board_text(game.table, fc_oracle::Layout(game)), 200000);
    ASSERT_EQ(sol.verdict, fc_oracle::Solution::Verdict::Solved) << sol.error;
    std::vector<std::string> drags;
    EXPECT_EQ(fc_oracle::replay(game, sol.moves, drags), "");
    EXPECT_EQ(game.state, GameState::Won) << testing::PrintToString(drags) << "\n" << game_test::show(game.table);
}

}  // namespace
