// Monte Carlo: stock 0, grid cells 1-25 in reading order, discard pile 26.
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

const char* const kRankNames[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

// A full grid in which no two cards of a rank touch: place i holds rank
// i mod 13 + 1, clubs for the first thirteen places, diamonds after.
std::vector<std::string> no_pair_grid() {
    std::vector<std::string> grid;
    for (int i = 0; i < 25; ++i) grid.push_back(std::string(kRankNames[i % 13]) + (i < 13 ? "C" : "D"));
    return grid;
}

void put_grid(Game& game, const std::vector<std::string>& grid, std::string_view stock = "#9H #9S") {
    set_piles(game, {{kStock, stock}, {kDiscard, ""}});
    for (size_t i = 0; i < 25; ++i) set_piles(game, {{kCell + i, grid[i]}});
}

TEST(MonteCarlo, DealsTwentyFiveCardsIntoTheGrid) {
    Game game = open("monte-carlo", 4);
    ASSERT_EQ(game.table.slots.size(), 27u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 27u);
    for (const Card& c : game.table.slots[kStock].cards) EXPECT_FALSE(c.face_up);
    for (size_t i = 0; i < 25; ++i) {
        ASSERT_EQ(game.table.slots[kCell + i].cards.size(), 1u);
        EXPECT_TRUE(game.table.slots[kCell + i].cards[0].face_up);
        EXPECT_EQ(game.table.slots[kCell + i].x, 1.0 + static_cast<double>(i % 5));
        EXPECT_EQ(game.table.slots[kCell + i].y, static_cast<double>(i / 5));
    }
    EXPECT_TRUE(game.table.slots[kDiscard].cards.empty());
    EXPECT_FALSE(game.dealable);  // no gap yet
    EXPECT_EQ(game.table.message, "Cards in stock: 27");
}

TEST(MonteCarlo, TouchingCardsOfOneRankPairOff) {
    struct Case {
        size_t a, b;        // places in the grid
        const char* other;  // the card put at place b (place a holds the five of hearts)
        bool legal;
    };
    const Case cases[] = {
        {0, 1, "5S", true},    // side by side
        {0, 5, "5S", true},    // one above the other
        {6, 0, "5C", true},    // corner to corner
        {6, 12, "5C", true},
        {0, 2, "5S", false},   // two apart
        {4, 5, "5S", false},   // the end of a row does not touch the next row
        {0, 1, "6S", false},   // another rank
        {0, 0, "5H", false},   // itself
    };
    for (const Case& c : cases) {
        Game game = open("monte-carlo", 1);
        std::vector<std::string> grid = no_pair_grid();
        grid[c.a] = "5H";
        if (c.b != c.a) grid[c.b] = c.other;
        put_grid(game, grid);
        EXPECT_EQ(can_drop(game, kCell + c.a, 1, kCell + c.b), c.legal) << c.a << " " << c.b;
        const Table before = game.table;
        EXPECT_EQ(drop(game, kCell + c.a, 1, kCell + c.b), c.legal) << c.a << " " << c.b;
        if (c.legal) {
            EXPECT_TRUE(game.table.slots[kCell + c.a].cards.empty());
            EXPECT_TRUE(game.table.slots[kCell + c.b].cards.empty());
            EXPECT_EQ(game.table.slots[kDiscard].cards.size(), 2u);
            EXPECT_EQ(game.table.score, "2");
            expect_undo_redo_exact(game, before);
        } else {
            EXPECT_EQ(game.table, before);
        }
    }
    Game game = open("monte-carlo", 1);
    put_grid(game, no_pair_grid());
    EXPECT_FALSE(can_drop(game, kCell, 1, kDiscard));  // nothing goes away alone
}

TEST(MonteCarlo, ClickingBothCardsRemovesThePair) {
    Game game = open("monte-carlo", 1);
    std::vector<std::string> grid = no_pair_grid();
    grid[7] = "5H";
    grid[13] = "5S";
    put_grid(game, grid);
    EXPECT_FALSE(game.click(kCell + 7));  // picks the card, changes nothing
    EXPECT_TRUE(game.undo_stack.empty());
    const Table before = game.table;
    ASSERT_TRUE(game.click(kCell + 13));
    EXPECT_TRUE(game.table.slots[kCell + 7].cards.empty());
    EXPECT_TRUE(game.table.slots[kCell + 13].cards.empty());
    expect_undo_redo_exact(game, before);
    // A click on a card that is no partner picks that card instead.
    EXPECT_FALSE(game.click(kCell + 0));
    EXPECT_FALSE(game.click(kCell + 1));
    EXPECT_EQ(game.table.slots[kDiscard].cards.size(), 2u);
}

TEST(MonteCarlo, DealClosesTheGapsAndFillsFromTheStock) {
    Game game = open("monte-carlo", 1);
    std::vector<std::string> grid = no_pair_grid();
    grid[1] = "5H";
    grid[2] = "5S";
    put_grid(game, grid, "#9H #9S #8H");  // the eight of hearts comes first
    ASSERT_TRUE(drop(game, kCell + 1, 1, kCell + 2));
    EXPECT_TRUE(game.dealable);
    const Table before = game.table;
    game.deal();
    EXPECT_EQ(game.table.slots[kCell + 0].cards[0], card("AC"));
    EXPECT_EQ(game.table.slots[kCell + 1].cards[0], card("4C"));  // slid up from place 3
    EXPECT_EQ(game.table.slots[kCell + 22].cards[0], card("QD"));
    EXPECT_EQ(game.table.slots[kCell + 23].cards[0], card("8H"));
    EXPECT_EQ(game.table.slots[kCell + 24].cards[0], card("9S"));
    EXPECT_TRUE(game.table.slots[kCell + 24].cards[0].face_up);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 1u);
    EXPECT_EQ(game.table.message, "Cards in stock: 1");
    EXPECT_FALSE(game.dealable);  // packed and full again
    expect_undo_redo_exact(game, before);
}

TEST(MonteCarlo, AutomaticConsolidationOption) {
    Game game = open("monte-carlo", 1);
    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Automatic consolidation");
    EXPECT_FALSE(options[0].value);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(1), std::nullopt);
    std::vector<std::string> grid = no_pair_grid();
    grid[1] = "5H";
    grid[2] = "5S";
    put_grid(game, grid, "#9H #9S #8H");
    ASSERT_TRUE(drop(game, kCell + 1, 1, kCell + 2));
    EXPECT_EQ(game.table.slots[kCell + 1].cards[0], card("4C"));
    EXPECT_EQ(game.table.slots[kCell + 24].cards[0], card("9S"));
    EXPECT_FALSE(game.dealable);
}

TEST(MonteCarlo, LastPairWinsAndAStuckGridLoses) {
    Game game = open("monte-carlo", 1);
    std::vector<std::string> grid(25, "");
    grid[0] = "KH";
    grid[6] = "KS";
    put_grid(game, grid, "");
    game.table.slots[kDiscard].cards.assign(50, card("2C"));
    ASSERT_TRUE(drop(game, kCell + 6, 1, kCell + 0));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    Game stuck = open("monte-carlo", 1);
    grid = no_pair_grid();
    grid[23] = "5H";
    grid[24] = "5S";
    put_grid(stuck, grid, "");
    ASSERT_TRUE(drop(stuck, kCell + 23, 1, kCell + 24));  // the gaps are at the end already
    EXPECT_FALSE(stuck.dealable);
    EXPECT_EQ(stuck.state, GameState::Lost);
}

TEST(MonteCarlo, HintPrefersThePairThatBringsAnotherPairTogether) {
    Game game = open("monte-carlo", 1);
    std::vector<std::string> grid = no_pair_grid();
    // Taking the fours at places 1 and 2 brings the jacks at places 0 and 3
    // together once the gaps close; the queens of places 20 and 21 bring
    // nothing.
    grid[0] = "JH";
    grid[1] = "4H";
    grid[2] = "4S";
    grid[3] = "JS";
    grid[20] = "QH";
    grid[21] = "QS";
    put_grid(game, grid);
    EXPECT_EQ(game.rules.hint(game.table), "Move the four of hearts onto the four of spades.");
    put_grid(game, no_pair_grid());
    game.table.slots[kCell + 12].cards.clear();
    EXPECT_EQ(game.rules.hint(game.table), "Deal to close up the gaps and fill them from the stock.");
}

}  // namespace
