// Yield: stock 0, piles 1-4, discard pile 5; the Fortunes rules with only
// top cards moving into empty piles.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using namespace game_test;

constexpr size_t kStock = 0, kDiscard = 5;

TEST(Yield, DealsOneCardToEachPile) {
    Game game = open("yield", 2);
    ASSERT_EQ(game.table.slots.size(), 6u);
    EXPECT_EQ(slot_sizes(game.table), (std::vector<size_t>{48, 1, 1, 1, 1, 0}));
    for (size_t p = 1; p <= 4; ++p) {
        EXPECT_TRUE(game.table.slots[p].cards.back().face_up);
        EXPECT_EQ(game.table.slots[p].x, static_cast<double>(p));
    }
    EXPECT_EQ(game.table.slots[kDiscard].x, 6.0);
    EXPECT_EQ(game.table.message, "Cards in stock: 48");
}

TEST(Yield, OnlyTopCardsMove) {
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"the top card into an empty pile", 1, 1, 2, true},
        {"two cards into an empty pile", 1, 2, 2, false},
        {"the top card onto a card", 1, 1, 3, false},
        {"a lower spade yields to a higher one", 3, 1, kDiscard, true},
        {"the higher spade stays", 4, 1, kDiscard, false},
        {"the ace stays", 1, 1, kDiscard, false},
    };
    for (const Case& c : cases) {
        Game game = open("yield", 1);
        set_piles(game, {{1, "3D 9C AH"}, {2, ""}, {3, "7S"}, {4, "4H JS"}});
        EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
        EXPECT_EQ(drop(game, c.from, c.n, c.to), c.allowed) << c.what;
    }
}

TEST(Yield, HintPrefersADiscardThatOpensAnother) {
    Game game = open("yield", 1);
    // Both the five and the six of clubs give way to the king of clubs; only
    // the six uncovers a card (the four of hearts) that can go next.
    set_piles(game, {{1, "8D 5C"}, {2, "4H 6C"}, {3, "KC"}, {4, "10H"}});
    EXPECT_EQ(game.rules.hint(game.table), "Discard the six of clubs.");
    set_piles(game, {{1, "8D 5D"}, {2, "3C AS"}, {3, ""}, {4, "10H"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the ace of spades onto an empty pile.");
    set_piles(game, {{1, "2H 5S"}, {2, "3C 9D"}, {3, ""}, {4, "10H"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the five of spades onto an empty pile.");
}

TEST(Yield, WinAndLoss) {
    Game game = open("yield", 1);
    std::string gone;
    for (const char* s : {"C", "D", "S"})
        for (int r = 2; r <= 13; ++r) gone += std::to_string(r) + s + " ";
    for (int r = 2; r <= 12; ++r) gone += std::to_string(r) + "H ";
    set_piles(game, {{kStock, ""}, {1, "AC AH"}, {2, "AD"}, {3, "AS"}, {4, "KH"}, {kDiscard, gone}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 4, 1, kDiscard));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "48");

    // A pile of two and an empty pile still leave a move when it uncovers a
    // card that can go; once every pile holds one card nothing can.
    Game lost = open("yield", 1);
    set_piles(lost, {{kStock, ""}, {1, "9S 3D"}, {2, "4S"}, {3, "5S"}, {4, "KH"}, {kDiscard, ""}});
    lost.start_playing();
    ASSERT_TRUE(lost.click(2));
    EXPECT_EQ(lost.state, GameState::Playing);
    ASSERT_TRUE(drop(lost, 1, 1, 2));
    EXPECT_EQ(lost.state, GameState::Playing);
    ASSERT_TRUE(lost.click(3));
    EXPECT_EQ(lost.state, GameState::Lost);
}

// With the stock out, moving cards into empty piles only counts when it can
// bring two cards of a suit on show; otherwise the cards would just go round
// between the empty piles. Yield shows a buried card only by moving every
// card above it, one empty pile each; Fortunes moves the whole group at once.
TEST(Yield, LostWhenNoMoveIntoAnEmptyPileCanBringADiscard) {
    struct Case {
        const char* what;
        const char* game;
        const char* pile3;
        const char* pile4;
        GameState after;
    };
    const Case cases[] = {
        {"the three of spades lies two cards under the ace", "yield", "JC KC 2C 10D 6D 3S AH AS", "KH 9D QH AD",
         GameState::Lost},
        {"the three of spades lies right under the ace", "yield", "JC KC 2C 10D 6D AH 3S AS", "KH 9D QH AD",
         GameState::Playing},
        {"a group move bares the three of spades at once", "fortunes", "JC KC 2C 10D 6D 3S AH AS", "KH 9D QH AD",
         GameState::Playing},
        {"every pair of a suit needs two cards bared", "fortunes", "2H 3H AS", "4H 5H AD", GameState::Lost},
        {"every pair of a suit needs two cards bared", "yield", "2H 3H AS", "4H 5H AD", GameState::Lost},
    };
    for (const Case& c : cases) {
        Game game = open(c.game, 1);
        set_piles(game, {{kStock, ""}, {1, "9C"}, {2, "AC"}, {3, c.pile3}, {4, c.pile4}, {kDiscard, ""}});
        game.start_playing();
        ASSERT_TRUE(drop(game, 1, 1, kDiscard)) << c.game << ": " << c.what;
        EXPECT_EQ(game.state, c.after) << c.game << ": " << c.what;
    }
}

}  // namespace
