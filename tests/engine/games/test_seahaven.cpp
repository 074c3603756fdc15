// Seahaven: free cells 0-3, foundations 4-7, tableau 8-17.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "hint_follow.h"
#include "hint_play.h"
#include "hints_to_end.h"
#include "honest_end.h"

namespace {

using game_test::clear_table;
using game_test::can_drop;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

TEST(Seahaven, DealsFiveToEachOfTenPilesAndTwoIntoTheMiddleCells) {
    Game game = open("seahaven", 8);
    ASSERT_EQ(game.table.slots.size(), 18u);
    EXPECT_EQ(game_test::total_cards(game.table), 52u);
    size_t home = 0;
    for (size_t f = 4; f < 8; ++f) home += game.table.slots[f].cards.size();
    EXPECT_TRUE(game.table.slots[0].cards.empty());
    EXPECT_TRUE(game.table.slots[3].cards.empty());
    size_t dealt = home + game.table.slots[1].cards.size() + game.table.slots[2].cards.size();
    for (size_t p = 8; p < 18; ++p) {
        const Slot& pile = game.table.slots[p];
        EXPECT_LE(pile.cards.size(), 5u);
        EXPECT_GE(pile.cards.size() + home, 5u);
        EXPECT_EQ(pile.expansion, SlotExpansion::Expanded);
        EXPECT_EQ(pile.x, static_cast<double>(p - 8));
        for (const Card& c : pile.cards) EXPECT_TRUE(c.face_up);
        dealt += pile.cards.size();
    }
    EXPECT_EQ(dealt, 52u);
    EXPECT_EQ(game.table.slots[4].x, 6.0);
    EXPECT_TRUE(game.rules.options(game.table).empty());
    EXPECT_FALSE(game.dealable);
    size_t empty_cells = 0;
    for (size_t c = 0; c < 4; ++c) empty_cells += game.table.slots[c].cards.empty();
    EXPECT_GE(empty_cells, 2u);
    EXPECT_EQ(game.table.message,
              "Free cells: " + std::to_string(empty_cells));
}

TEST(Seahaven, MoveRules) {
    Game game = open("seahaven", 1);
    clear_table(game);
    // One free cell (3); pile 17 is empty.
    set_piles(game, {{0, "KD"}, {1, "QC"}, {2, "8H"}, {4, "AS"}, {8, "9H 5C 4C"}, {9, "6C"},
                     {10, "KS QS JS"}, {11, "2S"}, {12, "9S"}, {13, "7D 6D 5D"}, {14, "9C"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"two cards in suit with one free cell", 8, 2, 9, true},
        {"three cards with one free cell", 13, 3, 12, false},
        {"two of spades home", 11, 1, 4, true},
        {"eight of hearts onto a covered nine", 2, 1, 8, false},
        {"a king from a cell into an empty pile", 0, 1, 17, true},
        {"a queen from a cell into an empty pile", 1, 1, 17, false},
        {"a king-headed run of three with one free cell", 10, 3, 17, false},
        {"a queen-headed run of two", 10, 2, 17, false},
        {"a card into the free cell", 12, 1, 3, true},
        {"a four onto a five of another suit", 8, 1, 13, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
    set_piles(game, {{10, "KS QS"}});
    EXPECT_TRUE(can_drop(game, 10, 2, 17));  // the whole pile, king first, with one free cell
    set_piles(game, {{8, "9H"}});
    EXPECT_TRUE(can_drop(game, 2, 1, 8));
}

TEST(Seahaven, AcesAndTwosGoHomeOthersWait) {
    Game game = open("seahaven", 2);
    clear_table(game);
    set_piles(game, {{4, "AH"}, {8, "3H 2H QD"}, {9, "KD"}, {10, "AC"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 8, 1, 9));
    EXPECT_EQ(game.table.slots[4].cards, game_test::cards("AH 2H"));
    EXPECT_EQ(game.table.slots[8].cards, game_test::cards("3H"));  // a three waits
    EXPECT_EQ(game.table.slots[5].cards, game_test::cards("AC"));
    EXPECT_EQ(game.table.score, "3");
    EXPECT_EQ(game.table.message, "Free cells: 4");
    game.double_click(8);  // a double click sends it home
    EXPECT_EQ(game.table.slots[4].cards, game_test::cards("AH 2H 3H"));
}

TEST(Seahaven, WinAndLoss) {
    Game game = open("seahaven", 3);
    clear_table(game);
    const std::string ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    const char suits[] = {'C', 'D', 'H', 'S'};
    for (size_t s = 0; s < 4; ++s) {
        std::string pile;
        for (size_t r = 0; r < (s == 0 ? 11u : 13u); ++r) pile += ranks[r] + suits[s] + " ";
        game.table.slots[4 + s].cards = game_test::cards(pile);
    }
    set_piles(game, {{12, "KC QC"}});
    game.start_playing();
    game.double_click(12);
    EXPECT_EQ(game.state, GameState::Playing);
    game.double_click(12);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    // Cells full, every pile taken: the last move leaves nothing to do.
    Game stuck = open("seahaven", 3);
    clear_table(stuck);
    set_piles(stuck, {{0, "KH"}, {1, "KD"}, {2, "KC"}, {3, "KS"}, {8, "JD"}, {9, "4S 10D"}, {10, "7H"},
                      {11, "3C"}, {12, "9C"}, {13, "5H"}, {14, "QC"}, {15, "3D"}, {16, "6S"}, {17, "8S"}});
    stuck.start_playing();
    // One move is left, but no card can ever go home: the game is over now.
    EXPECT_TRUE(can_drop(stuck, 9, 1, 8));
    stuck.test_end_of_game();
    EXPECT_EQ(stuck.state, GameState::Lost);
    EXPECT_EQ(stuck.rules.hint(stuck.table), "No moves are left. Undo some moves or start a new game.");
}

// One free cell and legal moves left, but the sixes lie too deep for one
// cell to reach and the empty piles take only kings that cannot get there:
// whatever is played, no card goes home again, so the game is over now.
TEST(Seahaven, APositionWhereEveryMoveLeadsToALossEnds) {
    Game game = open("seahaven", 6);
    clear_table(game);
    set_piles(game, {{0, "JC"}, {1, "JD"}, {2, "JH"}, {4, "AC 2C 3C 4C 5C"}, {5, "AD 2D 3D 4D 5D"},
                     {6, "AH 2H 3H 4H 5H"}, {7, "AS 2S 3S 4S 5S"}, {8, "6C 8C QC KD 10D 9D"},
                     {9, "6D 8D QD KH 10H 9H"}, {10, "6H 8H QH KS 10S QS JS"}, {11, "6S 7S 9S 8S"},
                     {12, "7C"}, {13, "7D"}, {14, "7H"}, {15, "10C"}, {16, "9C"}, {17, "KC"}});
    EXPECT_TRUE(can_drop(game, 16, 1, 15));  // moves are left
    EXPECT_TRUE(can_drop(game, 8, 1, 3));
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");

    // With the six of spades just under the top card, the eight into the
    // cell lets it go home: the same table is alive, and the hints send the
    // six home within three moves (the nine of clubs onto the ten first
    // keeps the cell free a move longer).
    Game alive = open("seahaven", 6);
    alive.table = game.table;
    set_piles(alive, {{11, "7S 9S 6S 8S"}});
    alive.start_playing();
    alive.test_end_of_game();
    EXPECT_EQ(alive.state, GameState::Playing);
    for (int step = 0; step < 3 && alive.table.slots[7].cards.size() == 5; ++step)
        ASSERT_TRUE(game_test::play_move_hint(alive, alive.rules.hint(alive.table)));
    EXPECT_EQ(alive.table.slots[7].cards.size(), 6u);
}

// Seeds 3 and 5 once sent a king between a free cell and an empty pile for
// ever; seed 7 moved a card into a free cell and straight back while a card
// could go home two moves later. The hints now follow a line home, or one
// that raises a finer order, to the end of the game.
TEST(Seahaven, FollowingTheHintsNeverComesBackToAPosition) {
    for (uint64_t seed : {3u, 5u, 7u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Game game = open("seahaven", seed);
        game_test::expect_hints_end_the_game(game, 120);
    }
}

// Seed 6 can be won, but after four hinted moves the hints once put the
// eight of diamonds into a cell to send the ace of clubs home, the five of
// spades after it for the ace of diamonds, and no card could go home again.
// The card that frees the jack of clubs for the run of clubs goes into the
// cell first, and the hints win the deal.
TEST(Seahaven, TheHintsKeepSeedSixAlive) {
    Game game = open("seahaven", 6);
    game.start_playing();
    for (int step = 0; step < 4; ++step)
        ASSERT_TRUE(game_test::play_move_hint(game, game.rules.hint(game.table))) << "step " << step;
    EXPECT_NE(game.rules.hint(game.table), "Move the eight of diamonds onto an empty free cell.");
    if (game_test::kTrimmedPlay) return;
    game_test::expect_hints_end_the_game(game, 150);
    EXPECT_EQ(game.state, GameState::Won);
}

// Deal 49 once said "no moves" after 47 hints while the game stayed in play:
// every move led back, and the look-ahead's cap hid whether a card could
// still go home. The deal ends now, honestly: won, or lost with no line home
// in sight.
TEST(Seahaven, HintsNeverSayNoMovesWhileTheGameGoesOn) {
    if (game_test::kTrimmedPlay) return;  // the corner came after fifty hints
    game_test::expect_honest_end("seahaven", 49, 200, 2000);
}

TEST(Seahaven, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("seahaven", seed);
        moves += game_test::play_hints(game, 80);
    }
    EXPECT_GT(moves, 15);
}

}  // namespace
