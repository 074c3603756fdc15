// Ten Across: cells 0-1, foundations 2-5, tableau 6-15.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "hint_follow.h"
#include "hint_play.h"

namespace {

using game_test::clear_table;
using game_test::can_drop;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

// Checks a game with two cells and ten piles: the deal, group moves, the option that closes used
// cells, cards going home by themselves, and how a game ends. Most rule tests open a seeded game,
// clear the table and write a small position, then ask whether a drag is allowed or make it and
// look at what followed. Cards may already have gone home when a game opens, so the test of the
// deal works with bounds rather than exact sizes. The last two tests play from real deals by
// following the hints.
TEST(TenAcross, TenPilesOfFiveAndACardInEachCell) {
    Game game = open("ten-across", 5);
    ASSERT_EQ(game.table.slots.size(), 16u);
    EXPECT_EQ(game_test::total_cards(game.table), 52u);
    size_t home = 0;
    for (size_t f = 2; f < 6; ++f) home += game.table.slots[f].cards.size();
    size_t in_cells = 0;
    for (size_t c = 0; c < 2; ++c) {
        EXPECT_LE(game.table.slots[c].cards.size(), 1u);
        in_cells += game.table.slots[c].cards.size();
    }
    // A card missing from a cell must have gone home. This is a lower bound because the
    // foundations may also hold cards that came from the piles.
    EXPECT_GE(in_cells + home, 2u);
    for (size_t p = 6; p < 16; ++p) {
        const Slot& pile = game.table.slots[p];
        EXPECT_LE(pile.cards.size(), 5u);
        // The same reasoning for each pile: it can be short by no more than the number of cards
        // already home.
        EXPECT_GE(pile.cards.size() + home, 5u);
        for (const Card& c : pile.cards) EXPECT_TRUE(c.face_up);
    }
    EXPECT_EQ(game.table.slots[2].x, 6.0);
    EXPECT_EQ(game.table.message,
              "Free cells: " + std::to_string(2 - in_cells));
}

TEST(TenAcross, GroupsMoveWhenTheirLowestCardFitsInSuit) {
    Game game = open("ten-across", 1);
    clear_table(game);
    // Both cells are full and piles 12 to 15 are empty, so the cases can try full cells and empty
    // piles on one layout.
    set_piles(game, {{0, "KH"}, {1, "QC"}, {6, "9S 4D 7H 2C"}, {7, "10S"}, {8, "KS 3H JD"}, {9, "QH"},
                     {10, "5D"}, {11, "8S"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    // Only the deepest card of the dragged group has to fit; those on top of it may be in any
    // order. Four cards from pile 6 are led by the nine of spades, which fits the ten, while three
    // are led by the four of diamonds, which fits only the five. The seven of hearts has the right
    // rank for the eight of spades but the wrong suit. An empty pile takes a group only if a king
    // leads it.
    const Case cases[] = {
        {"nine of spades with everything on it onto the ten", 6, 4, 7, true},
        {"a middle card that fits nothing", 6, 3, 7, false},
        {"four of diamonds with two cards onto the five", 6, 3, 10, true},
        {"king of spades with its pile into an empty pile", 8, 3, 12, true},
        {"a jack alone into an empty pile", 8, 1, 12, false},
        {"a king from a cell into an empty pile", 0, 1, 12, true},
        {"a queen from a cell into an empty pile", 1, 1, 12, false},
        {"jack of diamonds onto a queen of hearts", 8, 1, 9, false},
        {"a top card into a full cell", 11, 1, 0, false},
        {"a group onto a foundation", 8, 2, 2, false},
        {"the seven of hearts with the two onto the eight of spades", 6, 2, 11, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    game.start_playing();
    ASSERT_TRUE(drop(game, 6, 4, 7));
    EXPECT_EQ(game.table.slots[7].cards, cards("10S 9S 4D 7H 2C"));
    EXPECT_TRUE(game.table.slots[6].cards.empty());
}

TEST(TenAcross, CellsAndTheReuseOption) {
    Game game = open("ten-across", 2);
    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Cells can be reused");
    EXPECT_TRUE(options[0].value);
    clear_table(game);
    set_piles(game, {{0, "6C"}, {6, "7C"}, {7, "QD JS"}, {8, "KH"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 0, 1, 6));
    EXPECT_TRUE(can_drop(game, 7, 1, 0));   // the emptied cell takes a card again
    EXPECT_FALSE(can_drop(game, 7, 2, 0));  // one card only

    game.set_option(0, false);
    // The new option value is followed by a fresh deal, so the checks below run on a game dealt
    // with reuse off.
    ASSERT_EQ(game.deal_with_seed(2), std::nullopt);
    // Cutting the message at "Free" ignores whatever text comes before it. If the word were
    // absent, substr would throw and the test would fail.
    EXPECT_EQ(game.table.message.substr(game.table.message.find("Free")), "Free cells: 0");
    clear_table(game);
    set_piles(game, {{0, "6C"}, {6, "7C"}, {7, "QD JS"}, {8, "KH"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 0, 1, 6));
    EXPECT_FALSE(can_drop(game, 7, 1, 0));  // closed for good
    // Cell 1 held no card in this hand-made position, yet it is refused too: with reuse off, an
    // empty cell is not an open one.
    EXPECT_FALSE(can_drop(game, 7, 1, 1));
}

TEST(TenAcross, CardsThatFitGoHome) {
    Game game = open("ten-across", 3);
    clear_table(game);
    set_piles(game, {{2, "AD"}, {6, "3D 2D QC"}, {7, "KC"}, {1, "4D"}});
    game.start_playing();
    // Moving the queen uncovers the two of diamonds and starts a chain: the two goes home on the
    // ace, then the three beneath it, then the four from cell 1. Four cards home give the score of
    // 4.
    ASSERT_TRUE(drop(game, 6, 1, 7));
    EXPECT_EQ(game.table.slots[2].cards, cards("AD 2D 3D 4D"));
    EXPECT_TRUE(game.table.slots[1].cards.empty());
    EXPECT_EQ(game.table.score, "4");
    EXPECT_EQ(game.table.message, "Free cells: 2");
}

TEST(TenAcross, WinAndLoss) {
    Game game = open("ten-across", 4);
    clear_table(game);
    const std::string ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    const char suits[] = {'C', 'D', 'H', 'S'};
    for (size_t s = 0; s < 4; ++s) {
        std::string pile;
        // Spades stop at the jack, so 39 + 11 = 50 cards are home and only the queen and king
        // remain.
        for (size_t r = 0; r < (s == 3 ? 11u : 13u); ++r) pile += ranks[r] + suits[s] + " ";
        game.table.slots[2 + s].cards = cards(pile);
    }
    set_piles(game, {{6, "KS QS"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 6, 1, 5));  // the queen home; the king follows by itself
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    Game stuck = open("ten-across", 4);
    clear_table(stuck);
    // Both cells full and every pile taken; one move left.
    set_piles(stuck, {{0, "QH"}, {1, "5C"}, {6, "3C 9D"}, {7, "4S 10D"}, {8, "QD"}, {9, "6S"}, {10, "3H"},
                      {11, "6H"}, {12, "3S"}, {13, "QS"}, {14, "JC"}, {15, "8H"}});
    stuck.start_playing();
    // One move is left, but no card can ever go home: the game is over now.
    EXPECT_TRUE(can_drop(stuck, 6, 1, 7));
    // The nine of diamonds can still go onto the ten, but the foundations are empty and the layout
    // has no ace to start one. A legal move alone therefore does not keep the game in play.
    stuck.test_end_of_game();
    EXPECT_EQ(stuck.state, GameState::Lost);
    EXPECT_EQ(stuck.rules.hint(stuck.table), "No moves are left. Undo some moves or start a new game.");
}

// Seed 5, played by its hints, reached a won end-game in which the hint sent
// the jack of spades into a cell and back for ever.
TEST(TenAcross, FollowingTheHintsNeverComesBackToAPosition) {
    for (uint64_t seed : {5u, 1u, 2u}) {
        // Adds the seed to failures reported inside the helper, which does not receive it as an
        // argument.
        SCOPED_TRACE(seed);
        Game game = open("ten-across", seed);
        game_test::expect_hints_end_the_game(game, 200);
    }
}

TEST(TenAcross, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("ten-across", seed);
        moves += game_test::play_hints(game, 80);
    }
    // The total over three seeds must pass 15, so the test cannot succeed by playing hardly any
    // hints.
    EXPECT_GT(moves, 15);
}

}  // namespace
