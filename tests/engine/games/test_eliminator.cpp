// Eliminator: foundations 0-5, tableau 6-9.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "hint_play.h"

namespace {

using game_test::clear_table;
using game_test::can_drop;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

TEST(Eliminator, FourPilesOfThirteenAndSixEmptyFoundations) {
    Game game = open("eliminator", 9);
    ASSERT_EQ(game.table.slots.size(), 10u);
    for (size_t f = 0; f < 6; ++f) {
        EXPECT_TRUE(game.table.slots[f].cards.empty());
        EXPECT_EQ(game.table.slots[f].x, static_cast<double>(f));
    }
    for (size_t p = 6; p < 10; ++p) {
        const Slot& pile = game.table.slots[p];
        EXPECT_EQ(pile.cards.size(), 13u);
        EXPECT_EQ(pile.x, static_cast<double>(p - 5));
        EXPECT_EQ(pile.expansion, SlotExpansion::Expanded);
        for (const Card& c : pile.cards) EXPECT_TRUE(c.face_up);
    }
    EXPECT_EQ(game.table.score, "0");
    EXPECT_EQ(game.table.message, "Empty foundations: 6");
    EXPECT_FALSE(game.dealable);
    EXPECT_TRUE(game.rules.options(game.table).empty());
}

TEST(Eliminator, OneRankUpOrDownWhateverTheSuit) {
    Game game = open("eliminator", 1);
    clear_table(game);
    set_piles(game, {{0, "7C"}, {1, "KD"}, {2, "5S 6H"}, {6, "3D 8H"}, {7, "AS"}, {8, "QC 6S"}, {9, "9D 2C"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"eight on seven", 6, 1, 0, true},
        {"six on seven", 8, 1, 0, true},
        {"ace on king", 7, 1, 1, true},
        {"two on king", 9, 1, 1, false},
        {"any card on an empty foundation", 9, 1, 4, true},
        {"six on six", 8, 1, 2, false},
        {"a card off a foundation", 0, 1, 5, false},
        {"from pile to pile", 7, 1, 9, false},
        {"two cards at once", 6, 2, 3, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    // Up, then down again on the same foundation.
    game.start_playing();
    ASSERT_TRUE(drop(game, 6, 1, 0));
    ASSERT_TRUE(drop(game, 9, 1, 5));
    EXPECT_FALSE(can_drop(game, 8, 1, 2));
    EXPECT_EQ(game.table.slots[0].cards, cards("7C 8H"));
    EXPECT_EQ(game.table.score, "6");
    EXPECT_EQ(game.table.message, "Empty foundations: 2");
    EXPECT_EQ(game.table.score, "6");
}

TEST(Eliminator, HintAndDoubleClickPreferStartedFoundations) {
    Game game = open("eliminator", 2);
    clear_table(game);
    // The four of hearts fits the five and turns up a three that will fit
    // the four; the jack only fits by starting a new foundation.
    set_piles(game, {{0, "5C"}, {1, "10S"}, {6, "KC JD"}, {7, "3S 4H"}, {8, "8D 9C"}, {9, "QS"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the four of hearts onto the five of clubs.");
    game.start_playing();
    game.double_click(8);  // the nine goes on the ten, not on an empty foundation
    EXPECT_EQ(game.table.slots[1].cards, cards("10S 9C"));
    game.double_click(6);  // the jack fits nothing started, so it starts one
    EXPECT_EQ(game.table.slots[2].cards, cards("JD"));
}

TEST(Eliminator, WinAndLoss) {
    Game game = open("eliminator", 3);
    clear_table(game);
    set_piles(game, {{0, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC"},
                     {1, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD"},
                     {2, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH"},
                     {3, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS"},
                     {6, "KS"}});
    game.start_playing();
    EXPECT_FALSE(drop(game, 6, 1, 1));  // a king does not go on a king
    ASSERT_TRUE(drop(game, 6, 1, 3));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    // The last empty foundation gets a card; then no top card is one rank
    // from any foundation.
    Game stuck = open("eliminator", 3);
    clear_table(stuck);
    set_piles(stuck, {{0, "AC"}, {1, "AD"}, {2, "AH"}, {3, "AS"}, {4, "7C"}, {6, "4D JH"}, {7, "5S"}, {8, "9D"}});
    stuck.start_playing();
    stuck.test_end_of_game();
    EXPECT_EQ(stuck.state, GameState::Playing);
    ASSERT_TRUE(drop(stuck, 6, 1, 5));
    EXPECT_EQ(stuck.state, GameState::Lost);
    EXPECT_EQ(stuck.rules.hint(stuck.table), "No moves are left. Undo some moves or start a new game.");
}

TEST(Eliminator, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("eliminator", seed);
        moves += game_test::play_hints(game, 80);
    }
    EXPECT_GT(moves, 15);
}

}  // namespace
