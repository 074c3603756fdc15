// Jamestown: stock 0, piles 1-5, discard pile 6, reserve cells 7 and 8.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "honest_end.h"

namespace {

using namespace game_test;

// Checks a patience game in which two cards adding up to thirteen are removed together and kings,
// worth thirteen, go alone. The stock deals one card to each of five piles per turn until two are
// left, which go to the reserve cells. A pile's top card may also move into an empty pile, and
// this affects both the hints and the end of the game: play is lost only when no such move can
// open anything. Positions are set up by hand, then played with drop, click and double_click.
constexpr size_t kStock = 0, kPile = 1, kDiscard = 6, kReserve = 7;

TEST(Jamestown, DealAndTheStock) {
    Game game = open("jamestown", 4);
    ASSERT_EQ(game.table.slots.size(), 9u);
    // One card on each of the five piles leaves 52 - 5 = 47 in the stock.
    EXPECT_EQ(slot_sizes(game.table), (std::vector<size_t>{47, 1, 1, 1, 1, 1, 0, 0, 0}));
    for (size_t p = kPile; p < kPile + 5; ++p) EXPECT_TRUE(game.table.slots[p].cards.back().face_up);
    for (const Card& c : game.table.slots[kStock].cards) EXPECT_FALSE(c.face_up);
    EXPECT_EQ(game.table.message, "Cards in stock: 47");
    EXPECT_TRUE(game.dealable);

    // Nine deals of five, then the last two cards go into the reserve.
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(game.dealable);
        game.deal();
    }
    // Nine deals use 9 * 5 = 45 of the 47 cards, too few remaining for another full row.
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 2u);
    // The cards on the table may offer a pair or another move that is hinted first, so the wording
    // is compared only when the hint begins with "Deal".
    if (game.rules.hint(game.table).rfind("Deal", 0) == 0) {
        EXPECT_EQ(game.rules.hint(game.table), "Deal the last two cards into the reserve.");
    }
    ASSERT_TRUE(game.click(kStock));
    EXPECT_EQ(game.table.slots[kReserve].cards.size(), 1u);
    EXPECT_EQ(game.table.slots[kReserve + 1].cards.size(), 1u);
    EXPECT_TRUE(game.table.slots[kReserve].cards.back().face_up);
    EXPECT_FALSE(game.dealable);
    EXPECT_FALSE(game.click(kStock));
    // One card from the start and nine from the deals make ten; the last two cards did not go onto
    // the piles.
    for (size_t p = kPile; p < kPile + 5; ++p) EXPECT_EQ(game.table.slots[p].cards.size(), 10u);
}

TEST(Jamestown, KingsAloneAndPairsOfThirteen) {
    struct Case {
        const char* what;
        size_t from, to;
        bool allowed;
    };
    const Case cases[] = {
        {"a king onto the discard pile", 1, kDiscard, true},
        {"a queen onto the discard pile", 2, kDiscard, false},
        {"queen and ace", 2, 3, true},
        {"ace and queen", 3, 2, true},
        {"six and seven, the seven in the reserve", 4, kReserve, true},
        {"reserve card onto a pile top", kReserve, 4, true},
        {"six and ace", 4, 3, false},
        {"king and a pile", 1, 2, false},
        {"a top card into an empty pile", 4, 5, true},
        {"a reserve card into an empty pile", kReserve, 5, false},
        {"onto an empty reserve cell", 4, kReserve + 1, false},
        {"onto the stock", 4, kStock, false},
    };
    for (const Case& c : cases) {
        Game game = open("jamestown", 1);
        clear_table(game);
        // Jack, queen and king count 11, 12 and 13, so queen and ace (12 + 1) and six and seven (6
        // + 7) go, while six and ace make only 7. Pile 5 and the second reserve cell stay empty
        // for the cases that aim at them.
        set_piles(game, {{kStock, "#5C"}, {1, "KS"}, {2, "3D QH"}, {3, "AC"}, {4, "9H 6S"}, {kReserve, "7D"}});
        EXPECT_EQ(can_drop(game, c.from, 1, c.to), c.allowed) << c.what;
        const Table before = game.table;
        EXPECT_EQ(drop(game, c.from, 1, c.to), c.allowed) << c.what;
        if (c.allowed) expect_undo_redo_exact(game, before);
    }

    // A click discards a king, nothing else.
    Game game = open("jamestown", 1);
    clear_table(game);
    set_piles(game, {{kStock, "#5C"}, {1, "KS"}, {2, "QH"}, {kReserve, "KD"}});
    EXPECT_FALSE(game.click(2));
    ASSERT_TRUE(game.click(1));
    game.double_click(kReserve);
    // The king from the pile went first and the one from the reserve second, and the discard pile
    // keeps that order.
    EXPECT_EQ(game.table.slots[kDiscard].cards, cards("KS KD"));
    EXPECT_EQ(game.table.score, "2");
}

TEST(Jamestown, HintsInTheirOrder) {
    Game game = open("jamestown", 1);
    clear_table(game);
    // The nine goes with either four. Taking the four of diamonds uncovers a jack that pairs with
    // the two of spades (11 + 2), so that four is preferred although it lies on a later pile.
    set_piles(game, {{kStock, "#5C #6C #7C"}, {1, "2C 9S"}, {2, "4H"}, {3, "JD 4D"}, {4, "KC 8H"}, {5, "2S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of spades onto the four of diamonds.");
    set_piles(game, {{3, "4D"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of spades onto the four of hearts.");
    // The ten finds no three, so no pair is left and the king is the best move.
    set_piles(game, {{1, "2C 10S"}, {5, "KH"}});
    EXPECT_EQ(game.rules.hint(game.table), "Discard the king of hearts.");
    set_piles(game, {{5, ""}});
    // No pair; moving the eight into the empty pile opens the king.
    EXPECT_EQ(game.rules.hint(game.table), "Move the eight of hearts onto an empty pile.");
    // The eight now covers nothing. Moving the ten would uncover a two, but no jack is showing, so
    // the stock is next.
    set_piles(game, {{4, "8H"}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal a card onto each pile.");
}

TEST(Jamestown, WinAndLoss) {
    Game game = open("jamestown", 1);
    clear_table(game);
    std::string gone;
    for (int i = 0; i < 50; ++i) gone += "2C ";  // stand-ins for the cards already removed
    // Fifty discards and the last pair, 8 + 5 = 13, make up the 52 cards.
    set_piles(game, {{kDiscard, gone}, {kReserve + 1, "5D"}, {3, "8S"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 3, 1, kReserve + 1));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    // Stock out, no pair left, but an empty pile would open one: play goes
    // on until nothing is left to open.
    Game lost = open("jamestown", 1);
    clear_table(lost);
    set_piles(lost, {{kDiscard, gone.substr(0, 3 * 44)}, {1, "5C 9D"}, {2, "JC"}, {3, "6C"}, {4, "8S 7H"},
                     {5, "QH"}, {kReserve, "10D"}});
    lost.start_playing();
    ASSERT_TRUE(drop(lost, 4, 1, 3));
    EXPECT_EQ(lost.state, GameState::Playing);
    // The seven and six have gone, leaving pile 3 empty and the eight of spades uncovered. Moving
    // the nine there frees the five of clubs, and 5 + 8 = 13.
    EXPECT_EQ(lost.rules.hint(lost.table), "Move the nine of diamonds onto an empty pile.");
    ASSERT_TRUE(drop(lost, 1, 1, 3));
    EXPECT_EQ(lost.state, GameState::Playing);
    // This leaves a jack, nine, queen and ten, with no pair among them. None covers another card,
    // so the empty piles cannot help and the game ends.
    ASSERT_TRUE(drop(lost, 1, 1, 4));
    EXPECT_EQ(lost.state, GameState::Lost);
    EXPECT_EQ(lost.rules.hint(lost.table), "No moves are left. Undo some moves or start a new game.");
}

// Deals 6 and 12 once ended Lost where two or three cards moved into empty
// piles uncovered a pair; deal 6 is won that way.
TEST(Jamestown, FollowingTheHintsNoLossWhileEmptyPilesDigOutAPair) {
    for (uint64_t seed : {6u, 12u}) game_test::expect_honest_end("jamestown", seed, 200);
}

}  // namespace
