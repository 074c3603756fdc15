// Escalator: stock 0, waste 1, pyramid slots 2-29, row by row from the top
// (row r, place i is slot 2 + r(r+1)/2 + i).
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1;

size_t at(size_t row, size_t i) { return 2 + row * (row + 1) / 2 + i; }

// An empty pyramid but for the given slots, a waste and a short stock.
void position(Game& game, std::string_view waste, std::vector<std::pair<size_t, std::string_view>> cells,
              std::string_view stock = "#2C #3C") {
    for (size_t s = at(0, 0); s <= at(6, 6); ++s) game.table.slots[s].cards.clear();
    set_piles(game, {{kStock, stock}, {kWaste, waste}});
    set_piles(game, cells);
}

TEST(Escalator, DealsAFaceUpPyramidOfTwentyEight) {
    Game game = open("escalator", 6);
    ASSERT_EQ(game.table.slots.size(), 30u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 23u);
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 1u);
    for (size_t row = 0; row < 7; ++row)
        for (size_t i = 0; i <= row; ++i) {
            const Slot& slot = game.table.slots[at(row, i)];
            ASSERT_EQ(slot.cards.size(), 1u);
            EXPECT_TRUE(slot.cards[0].face_up);
            EXPECT_DOUBLE_EQ(slot.x, 3.0 - row / 2.0 + static_cast<double>(i));
            EXPECT_DOUBLE_EQ(slot.y, 1.0 + row / 2.0);
        }
    EXPECT_EQ(game.table.message, "Cards in stock: 23");
    EXPECT_TRUE(game.rules.options(game.table).empty());
}

TEST(Escalator, OnlyUncoveredCardsPlayAndKingAndAceJoin) {
    struct Case {
        const char* waste;
        const char* card;
        size_t row, i;
        std::vector<size_t> covering;  // slots left in place below it
        bool legal;
    };
    const Case cases[] = {
        {"5H", "6S", 6, 3, {}, true},
        {"5H", "4S", 5, 2, {}, true},                      // both cards below gone
        {"5H", "4S", 5, 2, {at(6, 2)}, false},             // one still covers it
        {"5H", "4S", 5, 2, {at(6, 3)}, false},
        {"5H", "4S", 5, 2, {at(6, 1), at(6, 4)}, true},    // neighbours do not cover
        {"KH", "AS", 6, 0, {}, true},
        {"AH", "KS", 6, 0, {}, true},
        {"5H", "7S", 6, 0, {}, false},
        {"5H", "5S", 6, 0, {}, false},
    };
    for (const Case& c : cases) {
        Game game = open("escalator", 1);
        std::vector<std::pair<size_t, std::string_view>> cells{{at(c.row, c.i), c.card}};
        for (size_t s : c.covering) cells.push_back({s, "9D"});
        position(game, c.waste, cells);
        EXPECT_EQ(can_drop(game, at(c.row, c.i), 1, kWaste), c.legal) << c.card << " row " << c.row;
        const Table before = game.table;
        EXPECT_EQ(drop(game, at(c.row, c.i), 1, kWaste), c.legal) << c.card << " row " << c.row;
        if (c.legal) expect_undo_redo_exact(game, before);
    }
}

TEST(Escalator, ClickPlaysAndTheStockDealsOnce) {
    Game game = open("escalator", 1);
    position(game, "5H", {{at(6, 0), "6C"}, {at(6, 1), "KD"}}, "#9S");
    EXPECT_FALSE(game.click(at(6, 1)));
    ASSERT_TRUE(game.click(at(6, 0)));
    EXPECT_EQ(game.table.score, "27");  // 28 dealt, one pyramid card left
    ASSERT_TRUE(game.dealable);
    game.deal();
    EXPECT_FALSE(game.dealable);
    EXPECT_EQ(game.state, GameState::Lost);  // the nine takes neither the king nor anything
}

TEST(Escalator, ClearingThePyramidWins) {
    Game game = open("escalator", 1);
    position(game, "QH", {{at(0, 0), "KC"}}, "#5S #6S");
    ASSERT_TRUE(drop(game, at(0, 0), 1, kWaste));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "28");
    // Cards are left in the stock, but after the win the hint offers no Deal.
    EXPECT_EQ(game.rules.hint(game.table), "Every card is played: the game is over.");
}

TEST(Escalator, HintFollowsTheLongestChain) {
    Game game = open("escalator", 1);
    // The four leads nowhere; the six frees the seven above it (the other card
    // under the seven is gone).
    position(game, "5H", {{at(6, 0), "4C"}, {at(6, 2), "6D"}, {at(5, 2), "7S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the six of diamonds onto the five of hearts.");
    position(game, "5H", {{at(6, 0), "9C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card from the stock.");
}

}  // namespace
