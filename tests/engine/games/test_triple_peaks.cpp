// Triple Peaks: stock 0, waste 1; the peaks: tips 2-4, then rows of 6
// (5-10), 9 (11-19) and 10 (20-29) cards.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

// Pins down the rules of Triple Peaks by playing small, hand-built positions. Apart from the deal
// test, each test opens a seeded game and has position() replace the dealt cards, so the seed does
// not affect the outcome. Moves then go through drop(), click() or deal(), and the checks read the
// table's score and message, the game state or the hint. Slot arithmetic carries the geometry: the
// card at kRow3 + i lies under kRow4 + i and kRow4 + i + 1.
constexpr size_t kStock = 0, kWaste = 1, kTip = 2, kRow2 = 5, kRow3 = 11, kRow4 = 20;

// Empties the peaks before placing the given cells, so a slot left out of the list counts as
// already played and covers nothing. That also lets one game take two positions in turn. Piles are
// written bottom card first: the stock "#3S #4D" deals the four of diamonds next.
void position(Game& game, std::string_view waste, std::vector<std::pair<size_t, std::string_view>> cells,
              std::string_view stock = "#2C #3C") {
    for (size_t s = kTip; s < 30; ++s) game.table.slots[s].cards.clear();
    set_piles(game, {{kStock, stock}, {kWaste, waste}});
    set_piles(game, cells);
}

TEST(TriplePeaks, DealsThreePeaksWithTheBottomRowFaceUp) {
    Game game = open("triple-peaks", 9);
    ASSERT_EQ(game.table.slots.size(), 30u);
    // 23 in the stock, 1 on the waste and 28 in the peaks make up the 52 cards.
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 23u);
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 1u);
    const double tips[] = {1.5, 4.5, 7.5};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(game.table.slots[kTip + i].x, tips[i]);
        EXPECT_DOUBLE_EQ(game.table.slots[kTip + i].y, 0.0);
    }
    // The left card of the second peak's pair, half a card width left of its tip at 4.5.
    EXPECT_DOUBLE_EQ(game.table.slots[kRow2 + 2].x, 4.0);
    EXPECT_DOUBLE_EQ(game.table.slots[kRow3].x, 0.5);
    EXPECT_DOUBLE_EQ(game.table.slots[kRow4 + 9].x, 9.0);
    EXPECT_DOUBLE_EQ(game.table.slots[kRow4].y, 1.5);
    for (size_t s = kTip; s < 30; ++s) {
        ASSERT_EQ(game.table.slots[s].cards.size(), 1u);
        EXPECT_EQ(game.table.slots[s].cards[0].face_up, s >= kRow4) << s;
    }
    EXPECT_EQ(game.table.message, "Run: 0   Cards in stock: 23");
    EXPECT_EQ(game.table.score, "0");
}

TEST(TriplePeaks, FreeCardsPlayOneRankApartWithKingAndAceJoined) {
    struct Case {
        const char* waste;
        size_t slot;
        const char* card;
        std::vector<size_t> covers;
        bool legal;
    };
    const Case cases[] = {
        {"5H", kRow4, "4C", {}, true},
        {"5H", kRow4, "6C", {}, true},
        {"5H", kRow4, "7C", {}, false},
        {"KH", kRow4, "AC", {}, true},
        {"AH", kRow4, "KC", {}, true},
        {"5H", kRow3, "4C", {}, true},                  // both cards below it gone
        {"5H", kRow3, "4C", {kRow4 + 1}, false},        // one left
        {"5H", kRow3 + 1, "4C", {kRow4}, true},         // not one of its covers
        {"5H", kTip + 1, "4C", {kRow2 + 2}, false},     // tip x 4.5 lies under 4 and 5
        {"5H", kTip + 1, "4C", {kRow2 + 1}, true},      // x 2 belongs to the first peak
    };
    for (const Case& c : cases) {
        Game game = open("triple-peaks", 1);
        std::vector<std::pair<size_t, std::string_view>> cells{{c.slot, c.card}};
        // The nine is only there to cover: a slot matters to these cases by being filled, whatever
        // its rank.
        for (size_t s : c.covers) cells.push_back({s, "9D"});
        position(game, c.waste, cells);
        EXPECT_EQ(can_drop(game, c.slot, 1, kWaste), c.legal) << c.card << " slot " << c.slot;
        // Taken after can_drop() and before drop(), as the state that undo has to bring back.
        const Table before = game.table;
        EXPECT_EQ(drop(game, c.slot, 1, kWaste), c.legal) << c.card << " slot " << c.slot;
        if (c.legal) expect_undo_redo_exact(game, before);
    }
}

TEST(TriplePeaks, WrapOptionOff) {
    Game game = open("triple-peaks", 1);
    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Wrap King-Ace");
    EXPECT_TRUE(options[0].value);
    game.set_option(0, false);
    // The new deal fills the peaks again, so position() has to come after it.
    ASSERT_EQ(game.deal_with_seed(1), std::nullopt);
    // The queen is the control: the king still takes her, so the ace is refused for the missing
    // wrap alone.
    position(game, "KH", {{kRow4, "AC"}, {kRow4 + 3, "QC"}});
    EXPECT_FALSE(can_drop(game, kRow4, 1, kWaste));
    EXPECT_TRUE(can_drop(game, kRow4 + 3, 1, kWaste));
}

TEST(TriplePeaks, RunsScoreUpwardsAndADealCostsFive) {
    Game game = open("triple-peaks", 1);
    position(game, "5H", {{kRow4, "6C"}, {kRow4 + 1, "7C"}, {kRow4 + 2, "8C"}, {kRow4 + 5, "KD"}}, "#3S #4D");
    ASSERT_TRUE(game.click(kRow4));
    ASSERT_TRUE(game.click(kRow4 + 1));
    EXPECT_EQ(game.table.score, "3");  // 1 + 2
    EXPECT_EQ(game.table.message, "Run: 2   Cards in stock: 2");
    const Table before = game.table;
    game.deal();  // the four of diamonds: the run starts again
    // 3 - 5 = -2: the score may fall below zero.
    EXPECT_EQ(game.table.score, "-2");
    EXPECT_EQ(game.table.message, "Run: 0   Cards in stock: 1");
    expect_undo_redo_exact(game, before);
    EXPECT_FALSE(game.click(kRow4 + 2));  // an eight on a four
}

TEST(TriplePeaks, TipsPayFifteenAndTheLastThirtyAndTheStockPaysAtTheWin) {
    Game game = open("triple-peaks", 1);
    position(game, "5H", {{kTip, "6C"}, {kTip + 1, "7C"}, {kTip + 2, "8C"}}, "#3S #4D");
    ASSERT_TRUE(game.click(kTip));
    EXPECT_EQ(game.table.score, "16");  // 1 + 15
    ASSERT_TRUE(game.click(kTip + 1));
    EXPECT_EQ(game.table.score, "33");  // + 2 + 15
    ASSERT_TRUE(game.click(kTip + 2));
    EXPECT_EQ(game.state, GameState::Won);
    // The last tip pays 30 in place of 15, and each of the two stock cards left adds 5: 33 + 3 +
    // 30 + 10 = 76.
    EXPECT_EQ(game.table.score, "76");  // + 3 + 30 + 2 x 5
    // Cards are left in the stock, but after the win the hint offers no Deal.
    EXPECT_EQ(game.rules.hint(game.table), "Every card is played: the game is over.");
    // One undo takes back the whole 43 points, the win's stock bonus included.
    game.undo();
    EXPECT_EQ(game.table.score, "33");
}

TEST(TriplePeaks, StuckWithAnEmptyStockLoses) {
    Game game = open("triple-peaks", 1);
    // The jack dealt from the stock is two ranks from the nine, and no card is left to deal. The
    // deal itself must notice the loss, as nothing else is called before the check.
    position(game, "5H", {{kRow4, "9C"}}, "#JS");
    game.deal();
    EXPECT_EQ(game.state, GameState::Lost);
}

TEST(TriplePeaks, HintPrefersTheLongerChainThenHiddenCards) {
    Game game = open("triple-peaks", 1);
    // The four of clubs frees a face-down card; the four of diamonds frees
    // the open three over it, and the four of clubs can follow that three.
    position(game, "5H", {{kRow4 + 1, "4C"}, {kRow3, "#9S"}, {kRow4 + 5, "4D"}, {kRow3 + 5, "3H"}});
    // Four of diamonds, three of hearts, four of clubs makes a chain of three. Starting with the
    // four of clubs gives one, since the three stays covered and the nine does not follow a four.
    EXPECT_EQ(game.rules.hint(game.table), "Move the four of diamonds onto the five of hearts.");
    // Equal chains: the one that turns up a hidden card.
    position(game, "5H", {{kRow4 + 1, "4C"}, {kRow3, "#9S"}, {kRow4 + 5, "4D"}});
    // Without the three both chains are one card long, and only the four of clubs uncovers the
    // nine of spades.
    EXPECT_EQ(game.rules.hint(game.table), "Move the four of clubs onto the five of hearts.");
}

}  // namespace
