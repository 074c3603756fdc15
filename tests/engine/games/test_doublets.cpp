// Doublets: stock 0, waste 1, reserve cells 2-8, foundation 9.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using namespace game_test;

constexpr size_t kStock = 0, kWaste = 1, kCell = 2, kFound = 9;

TEST(Doublets, OpeningDealKeepsKingsOut) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        Game game = open("doublets", seed);
        ASSERT_EQ(game.table.slots.size(), 10u);
        EXPECT_EQ(slot_sizes(game.table), (std::vector<size_t>{44, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
        for (size_t s = kCell; s <= kFound; ++s) {
            EXPECT_NE(game.table.slots[s].cards[0].rank, 13) << "seed " << seed << " slot " << s;
            EXPECT_TRUE(game.table.slots[s].cards[0].face_up);
        }
        EXPECT_EQ(game.table.score, "1");
    }
    Game game = open("doublets", 1);
    EXPECT_EQ(game.table.slots[kFound].x, 4.0);
    EXPECT_EQ(game.table.slots[kFound].y, 2.0);
    EXPECT_EQ(game.table.slots[kCell + 4].x, 5.0);  // the centre (4, 1) stays empty
    EXPECT_EQ(game.table.slots[kCell + 4].y, 1.0);
}

// Kings met in the opening deal go under the stock, so the first card turned
// is not one of them. Seed 2 meets a king in its opening deal. Over many
// deals only a king that lay last in the shuffled deck can come up first
// (about one deal in eleven), never the set-aside ones (once half the deals).
TEST(Doublets, KingsSetAsideGoUnderTheStock) {
    Game game = open("doublets", 2);
    const std::vector<Card>& stock = game.table.slots[kStock].cards;  // bottom first
    EXPECT_EQ(stock.front().rank, 13);
    EXPECT_NE(stock.back().rank, 13);
    game.start_playing();
    game.deal();
    EXPECT_NE(game.table.slots[kWaste].cards.back().rank, 13);

    int king_on_top = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        Game g = open("doublets", seed);
        king_on_top += g.table.slots[kStock].cards.back().rank == 13;
    }
    EXPECT_LT(king_on_top, 40);
}

TEST(Doublets, TheFoundationDoubles) {
    // From each rank, the rank that follows it, and one that does not.
    const char* next[][3] = {{"AC", "2H", "3H"}, {"2C", "4H", "3H"}, {"4C", "8H", "5H"}, {"8C", "3H", "9H"},
                             {"3C", "6H", "4H"}, {"6C", "QH", "7H"}, {"QC", "JH", "KH"}, {"JC", "9H", "QH"},
                             {"9C", "5H", "10H"}, {"5C", "10H", "6H"}, {"10C", "7H", "JH"}, {"7C", "AH", "8H"}};
    for (const auto& step : next) {
        for (int ok = 1; ok >= 0; --ok) {
            Game game = open("doublets", 1);
            set_piles(game, {{kFound, step[0]}, {kCell + 3, ok ? step[1] : step[2]}});
            EXPECT_EQ(can_drop(game, kCell + 3, 1, kFound), ok == 1) << step[0] << " <- " << step[ok ? 1 : 2];
            EXPECT_EQ(drop(game, kCell + 3, 1, kFound), ok == 1) << step[0] << " <- " << step[ok ? 1 : 2];
        }
    }
    // The waste card plays too; nothing goes onto a reserve cell.
    Game game = open("doublets", 1);
    clear_table(game);
    set_piles(game, {{kStock, "#9C"}, {kWaste, "8D"}, {kFound, "4S"}, {kCell, "5H"}, {kCell + 1, "KH"}});
    EXPECT_FALSE(can_drop(game, kWaste, 1, kCell + 2));
    EXPECT_FALSE(can_drop(game, kCell + 1, 1, kFound));
    EXPECT_FALSE(game.drag_valid(kCell + 1, 0));  // a king never leaves its cell
    EXPECT_TRUE(game.drag_valid(kCell, 0));
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kWaste, 1, kFound));
    expect_undo_redo_exact(game, before);
}

TEST(Doublets, EmptiedCellsRefillFromTheWasteThenTheStock) {
    Game game = open("doublets", 1);
    clear_table(game);
    set_piles(game, {{kStock, "#9C #JD"}, {kWaste, "4D 7S"}, {kFound, "AC"}, {kCell, "2H"}, {kCell + 1, "4H"},
                     {kCell + 2, "KS"}, {kCell + 3, "QS"}, {kCell + 4, "5C"}, {kCell + 5, "6C"}, {kCell + 6, "9D"}});
    ASSERT_TRUE(drop(game, kCell, 1, kFound));
    EXPECT_EQ(game.table.slots[kCell].cards, cards("7S"));
    ASSERT_TRUE(drop(game, kCell + 1, 1, kFound));
    EXPECT_EQ(game.table.slots[kCell + 1].cards, cards("4D"));
    EXPECT_TRUE(game.table.slots[kWaste].cards.empty());
    game.double_click(kCell + 1);  // an eight is needed, not a four: nothing moves
    EXPECT_EQ(game.table.slots[kCell + 1].cards, cards("4D"));
    set_piles(game, {{kCell + 6, "8D"}});
    game.double_click(kCell + 6);
    EXPECT_EQ(game.table.slots[kCell + 6].cards, cards("JD"));  // from the stock, face up
    EXPECT_EQ(game.table.message, "Foundation: 4/48  Pass: 1/3  Next needed: 3");
}

TEST(Doublets, ThreePassesThenLost) {
    Game game = open("doublets", 1);
    auto blocked = [&] {
        clear_table(game);
        set_piles(game, {{kStock, "#9C #10D"}, {kFound, "AC"}, {kCell, "KH"}, {kCell + 1, "KD"}, {kCell + 2, "KS"},
                         {kCell + 3, "KC"}, {kCell + 4, "5C"}, {kCell + 5, "6C"}, {kCell + 6, "9D"}});
    };
    blocked();
    game.start_playing();
    int deals = 0;
    while (game.dealable && deals < 50) {
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 2 + 1 + 2 + 1 + 2);  // three passes of two cards, two turns of the waste
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.table.message, "Foundation: 1/48  Pass: 3/3  Next needed: 2");

    // With unlimited redeals the waste keeps turning over.
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(1), std::nullopt);
    blocked();
    game.dealable = true;  // as the engine finds after the next move
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(game.dealable) << i;
        game.deal();
    }
    EXPECT_EQ(game.table.message, "Foundation: 1/48  Pass: 5  Next needed: 2");
}

TEST(Doublets, WinAndHints) {
    Game game = open("doublets", 1);
    clear_table(game);
    std::string built;
    for (int i = 0; i < 47; ++i) built += "AC ";
    built += "AD";  // the top decides what comes next: a two
    set_piles(game, {{kFound, built}, {kCell, "KH"}, {kCell + 1, "2S"}, {kWaste, "3D"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of spades onto the ace of diamonds.");
    set_piles(game, {{kCell + 1, "KS"}, {kWaste, "2D"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of diamonds onto the ace of diamonds.");
    set_piles(game, {{kFound, built.substr(0, built.size() - 3)}, {kCell + 2, "2D"}});
    game.start_playing();
    game.double_click(kCell + 2);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "48");
    EXPECT_EQ(game.table.message, "Foundation: 48/48  Pass: 1/3");
}

}  // namespace
