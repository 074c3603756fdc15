// Quatorze: stock 0, grid cells 1-25 in reading order, discard pile 26.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kCell = 1, kDiscard = 26;

// A grid of twos (two twos make 4, never 14) with some cells changed.
void put_grid(Game& game, std::vector<std::pair<size_t, std::string_view>> cells,
              std::string_view stock = "#9H #9S") {
    set_piles(game, {{kStock, stock}, {kDiscard, ""}});
    for (size_t i = 0; i < 25; ++i) set_piles(game, {{kCell + i, "2C"}});
    for (auto& [place, name] : cells) set_piles(game, {{kCell + place, name}});
}

TEST(Quatorze, DealsTheGridFull) {
    Game game = open("quatorze", 2);
    ASSERT_EQ(game.table.slots.size(), 27u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 27u);
    for (size_t i = 0; i < 25; ++i) ASSERT_EQ(game.table.slots[kCell + i].cards.size(), 1u);
    EXPECT_FALSE(game.dealable);
    EXPECT_TRUE(game.rules.options(game.table).empty());
}

TEST(Quatorze, PairsOfFourteenInOneRowOrColumnAtAnyDistance) {
    struct Case {
        size_t a;
        const char* first;
        size_t b;
        const char* second;
        bool legal;
    };
    const Case cases[] = {
        {0, "KH", 4, "AS", true},    // the ends of a row
        {2, "QH", 22, "2S", true},   // the ends of a column
        {6, "7H", 7, "7S", true},    // two sevens
        {10, "4H", 13, "10S", true}, {3, "9D", 18, "5C", true},
        {0, "KH", 6, "AS", false},   // touching corner to corner, but no line
        {4, "KH", 5, "AS", false},   // next in reading order, another row
        {0, "KH", 1, "2S", false},   // 15
        {0, "6H", 1, "7S", false},   // 13
    };
    for (const Case& c : cases) {
        Game game = open("quatorze", 1);
        put_grid(game, {{c.a, c.first}, {c.b, c.second}});
        EXPECT_EQ(can_drop(game, kCell + c.a, 1, kCell + c.b), c.legal) << c.first << " " << c.second;
        EXPECT_EQ(drop(game, kCell + c.a, 1, kCell + c.b), c.legal) << c.first << " " << c.second;
    }
}

TEST(Quatorze, GapsRefillAtOnceThenDealClosesThemUp) {
    Game game = open("quatorze", 1);
    put_grid(game, {{3, "KH"}, {13, "AS"}, {20, "QD"}, {21, "2D"}}, "#8H #9S");
    Table before = game.table;
    ASSERT_TRUE(drop(game, kCell + 13, 1, kCell + 3));
    EXPECT_EQ(game.table.slots[kCell + 3].cards[0], card("9S"));  // the first gap gets the top card
    EXPECT_EQ(game.table.slots[kCell + 13].cards[0], card("8H"));
    EXPECT_TRUE(game.table.slots[kCell + 3].cards[0].face_up);
    EXPECT_FALSE(game.dealable);
    expect_undo_redo_exact(game, before);

    EXPECT_FALSE(game.click(kCell + 20));  // picks the queen
    ASSERT_TRUE(game.click(kCell + 21));   // the stock is out: the gaps stay
    EXPECT_TRUE(game.table.slots[kCell + 20].cards.empty());
    EXPECT_TRUE(game.dealable);
    before = game.table;
    game.deal();
    EXPECT_EQ(game.table.slots[kCell + 20].cards[0], card("2C"));  // the cards after the gaps moved up
    EXPECT_TRUE(game.table.slots[kCell + 23].cards.empty());
    EXPECT_TRUE(game.table.slots[kCell + 24].cards.empty());
    EXPECT_FALSE(game.dealable);
    expect_undo_redo_exact(game, before);
}

TEST(Quatorze, WinsWhenEmptyAndLosesWhenPackedAndStuck) {
    Game game = open("quatorze", 1);
    for (size_t i = 0; i < 25; ++i) set_piles(game, {{kCell + i, ""}});
    set_piles(game, {{kStock, ""}, {kCell + 0, "7H"}, {kCell + 20, "7C"}});
    game.table.slots[kDiscard].cards.assign(50, card("2C"));
    ASSERT_TRUE(drop(game, kCell + 0, 1, kCell + 20));
    EXPECT_EQ(game.state, GameState::Won);

    Game stuck = open("quatorze", 1);
    put_grid(stuck, {{23, "5H"}, {24, "9C"}}, "");
    ASSERT_TRUE(drop(stuck, kCell + 23, 1, kCell + 24));
    EXPECT_EQ(stuck.state, GameState::Lost);
}

TEST(Quatorze, HintPrefersAPairThatLeavesAnother) {
    Game game = open("quatorze", 1);
    // The king of hearts may take the ace of spades (same row) or the ace of
    // diamonds (same column); the ace of spades could also go with the king
    // of diamonds below it. Taking the ace of spades with the king of hearts
    // leaves nothing; taking the ace of diamonds leaves a pair.
    put_grid(game, {{0, "KH"}, {2, "AS"}, {10, "AD"}, {22, "KD"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the king of hearts onto the ace of diamonds.");
    put_grid(game, {{10, "AD"}, {22, "KD"}}, "");
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

}  // namespace
