// Elevator: stock 0, waste 1, pyramid slots 2-29, row by row from the top
// (row r, place i is slot 2 + r(r+1)/2 + i).
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_test::card;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1;

size_t at(size_t row, size_t i) { return 2 + row * (row + 1) / 2 + i; }

void position(Game& game, std::string_view waste, std::vector<std::pair<size_t, std::string_view>> cells,
              std::string_view stock = "#2C #3C") {
    for (size_t s = at(0, 0); s <= at(6, 6); ++s) game.table.slots[s].cards.clear();
    set_piles(game, {{kStock, stock}, {kWaste, waste}});
    set_piles(game, cells);
}

TEST(Elevator, DealsTheBottomRowFaceUpAndTheRestFaceDown) {
    Game game = open("elevator", 8);
    ASSERT_EQ(game.table.slots.size(), 30u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 23u);
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 1u);
    for (size_t row = 0; row < 7; ++row)
        for (size_t i = 0; i <= row; ++i) {
            const Slot& slot = game.table.slots[at(row, i)];
            ASSERT_EQ(slot.cards.size(), 1u);
            EXPECT_EQ(slot.cards[0].face_up, row == 6) << row << " " << i;
        }
    EXPECT_EQ(game.table.message, "Cards in stock: 23");
    // A face-down card cannot be picked up.
    EXPECT_FALSE(game.drag_valid(at(5, 0), 0));
}

TEST(Elevator, AFreedCardTurnsFaceUp) {
    Game game = open("elevator", 1);
    position(game, "5H", {{at(6, 0), "4C"}, {at(6, 1), "3D"}, {at(6, 2), "JD"}, {at(5, 0), "#9S"}, {at(5, 1), "#KS"}});
    const Table before = game.table;
    ASSERT_TRUE(drop(game, at(6, 0), 1, kWaste));
    EXPECT_FALSE(game.table.slots[at(5, 0)].cards[0].face_up);  // the three still covers it
    ASSERT_TRUE(drop(game, at(6, 1), 1, kWaste));
    EXPECT_EQ(game.table.slots[at(5, 0)].cards[0], card("9S"));
    EXPECT_FALSE(game.table.slots[at(5, 1)].cards[0].face_up);  // the jack covers it
    game.undo();
    game.undo();
    EXPECT_EQ(game.table, before);
}

TEST(Elevator, WrapsKingAndAceAndWinsWhenThePyramidIsGone) {
    Game game = open("elevator", 1);
    position(game, "KH", {{at(0, 0), "AC"}});
    const Table before = game.table;
    ASSERT_TRUE(drop(game, at(0, 0), 1, kWaste));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "28");
    expect_undo_redo_exact(game, before);
}

TEST(Elevator, StuckWithAnEmptyStockLoses) {
    Game game = open("elevator", 1);
    position(game, "5H", {{at(6, 0), "9C"}}, "#JS");
    game.deal();
    EXPECT_EQ(game.state, GameState::Lost);
}

TEST(Elevator, HintPrefersACardThatFreesAFaceDownCard) {
    Game game = open("elevator", 1);
    // Both fours fit. The four of diamonds starts the longer chain (it frees
    // the open three above it, and the four of clubs follows the three), but
    // only the four of clubs lets a face-down card turn up.
    position(game, "5H", {{at(6, 1), "4C"}, {at(5, 0), "#9S"}, {at(6, 4), "4D"}, {at(5, 4), "3H"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the four of clubs onto the five of hearts.");
}

}  // namespace
