// Giant: eight single cards, a stock of 96 dealt at any time, foundation
// cards back to the tableau only once the stock is gone.
// Slots: stock 0, foundations 1-8, tableau 9-16.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "honest_end.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kFirstHome = 1, kFirstPile = 9, kPiles = 8;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

std::string suit_up(char suit, int to = 13) {
    static const char* const names[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    std::string out;
    for (int r = 1; r <= to; ++r) out += std::string(names[r]) + suit + " ";
    return out;
}

TEST(Giant, DealsOneCardToEachPile) {
    Game game = open("giant", 10);
    ASSERT_EQ(game.table.slots.size(), 17u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 96u);
    for (size_t i = 0; i < kPiles; ++i) {
        EXPECT_EQ(game.table.slots[kFirstHome + i].x, 1.0 + i);
        const Slot& pile = game.table.slots[kFirstPile + i];
        EXPECT_EQ(pile.x, 1.0 + i);
        ASSERT_EQ(pile.cards.size(), 1u);
        EXPECT_TRUE(pile.cards[0].face_up);
    }
    EXPECT_EQ(game.table.width, 9);
    EXPECT_EQ(game.table.message, "Deals left: 12");
    EXPECT_EQ(game.table.score, "0");
}

TEST(Giant, TwelveDealsAtAnyTime) {
    Game game = open("giant", 10);
    game.table.slots[kFirstPile + 5].cards.clear();
    game.test_end_of_game();
    ASSERT_TRUE(game.dealable);
    const Table before = game.table;
    ASSERT_TRUE(game.click(kStock));
    expect_undo_redo_exact(game, before);
    EXPECT_EQ(game.table.slots[kFirstPile + 5].cards.size(), 1u);
    int deals = 1;
    while (game.dealable && deals < 20) {
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 12);
    EXPECT_EQ(game.table.slots[kFirstPile].cards.size(), 13u);
    EXPECT_EQ(game.table.message, "Deals left: 0");
}

TEST(Giant, FoundationCardsComeBackOnlyAfterTheStock) {
    for (bool stock_left : {true, false}) {
        Game game = open("giant", 10);
        clear(game);
        set_piles(game, {{1, "AH 2H 3H 4H"}, {9, "5S"}, {10, "6D 5C"}, {11, "KS"}});
        if (stock_left) set_piles(game, {{kStock, "#2C #3C #4C #5C #6C #7C #8C #9C"}});
        EXPECT_EQ(can_drop(game, 1, 1, 9), !stock_left);
        EXPECT_FALSE(can_drop(game, 1, 1, 11));
        EXPECT_TRUE(can_drop(game, 10, 2, 12));  // a run into an empty pile
        EXPECT_FALSE(can_drop(game, 10, 1, 11));
    }
}

TEST(Giant, WonWithEveryCardHome) {
    Game game = open("giant", 10);
    clear(game);
    const char suits[] = "CDHSCDHS";
    for (size_t f = 0; f < 8; ++f) set_piles(game, {{kFirstHome + f, suit_up(suits[f], f == 7 ? 12 : 13)}});
    set_piles(game, {{14, "KS"}});
    ASSERT_TRUE(drop(game, 14, 1, 8));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "104");
}

TEST(Giant, LostWhenNothingUsefulIsLeft) {
    Game game = open("giant", 10);
    clear(game);
    set_piles(game, {{1, "AD 2D"}, {9, "KS"}, {10, "QH"}, {11, "5C"}, {12, "9D"}});
    ASSERT_TRUE(drop(game, 10, 1, 9));
    EXPECT_EQ(game.state, GameState::Lost);
    // A foundation card that would take a waiting card keeps the game going.
    Game more = open("giant", 10);
    clear(more);
    set_piles(more, {{1, "AD 2D"}, {9, "KS"}, {10, "QH"}, {11, "3C"}, {12, "9D AC"}});
    ASSERT_TRUE(drop(more, 10, 1, 9));
    EXPECT_EQ(more.state, GameState::Playing);
    EXPECT_EQ(more.rules.hint(more.table), "Move the ace of clubs onto an empty foundation.");
}

// Deal 48 (like 43) once ended Lost while a line still brought a card
// home: the look for any line home went first among positions where a card
// just taken back from a foundation lay on top, wanted again, and ran out of
// room there.
TEST(Giant, FollowingTheHintsNoLossWhileALineHomeIsLeft) { game_test::expect_honest_end("giant", 48, 400, 2000); }

// Deal 28 too, though there the line needs no card taken back: the four of
// hearts into the empty pile, the five onto the six of clubs, and the four of
// diamonds goes home.
TEST(Giant, FollowingTheHintsNoLossWhereNoCardNeedsTakingBack) { game_test::expect_honest_end("giant", 28, 400, 600); }

// Deal 37 once went round: with the stock out and no line home in sight,
// the hint's last resort took back the four of spades it had just sent
// home, to a position the game had been in, and then sent it home again.
TEST(Giant, FollowingTheHintsNeverTakesBackWhatItJustSentHome) { game_test::expect_honest_end("giant", 37, 400); }

}  // namespace
