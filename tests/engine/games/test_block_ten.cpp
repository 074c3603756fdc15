// Block Ten: stock 0, grid cells 1-9 (three by three), discard pile 10.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

// Checks the Block Ten rules by dealing a game or laying out a position, making a drop and
// comparing piles, score, message and game state. Most tests overwrite the dealt piles through
// put_grid, so the seed matters little to them. Slot numbers are built from these constants, a
// cell being kCell plus its index from 0 to 8.
constexpr size_t kStock = 0, kCell = 1, kDiscard = 10;

// Tens everywhere (they never pair) but in the given cells.
void put_grid(Game& game, std::vector<std::pair<size_t, std::string_view>> cells,
              std::string_view stock = "#10H #10S") {
    set_piles(game, {{kStock, stock}, {kDiscard, ""}});
    // The tens go in first so that the loop below can overwrite just the cells a test names; an
    // empty name leaves that cell empty.
    for (size_t i = 0; i < 9; ++i) set_piles(game, {{kCell + i, "10C"}});
    for (auto& [i, name] : cells) set_piles(game, {{kCell + i, name}});
}

TEST(BlockTen, DealsNineCellsAndFortyThreeInTheStock) {
    Game game = open("block-ten", 2);
    ASSERT_EQ(game.table.slots.size(), 11u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 43u);
    for (size_t i = 0; i < 9; ++i) {
        const Slot& cell = game.table.slots[kCell + i];
        ASSERT_EQ(cell.cards.size(), 1u);
        EXPECT_TRUE(cell.cards[0].face_up);
        // Cells run row by row: index 5 gives x 3 and y 1.
        EXPECT_EQ(cell.x, 1.0 + static_cast<double>(i % 3));
        EXPECT_EQ(cell.y, static_cast<double>(i / 3));
    }
    EXPECT_EQ(game.table.slots[kDiscard].x, 4.0);
    EXPECT_FALSE(game.dealable);
    // The goal is 48 because the four tens can never be removed.
    EXPECT_EQ(game.table.message, "Removed: 0/48  Stock: 43");
}

TEST(BlockTen, PairsMakeTenOrMatchFaceCards) {
    struct Case {
        const char* a;
        const char* b;
        bool legal;
    };
    const Case cases[] = {
        {"AH", "9S", true},  {"3H", "7C", true},  {"5H", "5D", true},  {"JH", "JS", true},
        {"QH", "QS", true},  {"KH", "KC", true},  {"10H", "10S", false}, {"JH", "QS", false},
        {"4H", "5S", false}, {"KH", "3S", false}, {"AH", "AS", false},
    };
    for (const Case& c : cases) {
        Game game = open("block-ten", 1);
        put_grid(game, {{0, c.a}, {8, c.b}});
        // Asked before the drop, since a legal drop changes the piles.
        EXPECT_EQ(can_drop(game, kCell + 0, 1, kCell + 8), c.legal) << c.a << " " << c.b;
        EXPECT_EQ(drop(game, kCell + 0, 1, kCell + 8), c.legal) << c.a << " " << c.b;
    }
}

TEST(BlockTen, RemovedCardsLieFaceDownAndTheCellsRefill) {
    Game game = open("block-ten", 1);
    put_grid(game, {{2, "6D"}, {4, "4S"}}, "#2C #8H");
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kCell + 4, 1, kCell + 2));
    // The last card listed is the top of the stock, and the lower-numbered cell refills first, so
    // cell 2 gets the eight and cell 4 the two.
    EXPECT_EQ(game.table.slots[kCell + 2].cards, game_test::cards("8H"));
    EXPECT_EQ(game.table.slots[kCell + 4].cards, game_test::cards("2C"));
    EXPECT_EQ(game.table.slots[kDiscard].cards, game_test::cards("#4S #6D"));
    EXPECT_EQ(game.table.score, "2");
    EXPECT_EQ(game.table.message, "Removed: 2/48  Stock: 0");
    expect_undo_redo_exact(game, before);
}

TEST(BlockTen, WinsWithOnlyTheTensLeftAndLosesWhenBlocked) {
    Game game = open("block-ten", 1);
    put_grid(game, {{0, "KD"}, {5, "KS"}, {6, ""}, {7, ""}}, "");
    // With 46 cards already discarded, the pair of kings makes 48 and wins, though five tens
    // remain in the grid.
    game.table.slots[kDiscard].cards.assign(46, card("#2C"));
    ASSERT_TRUE(drop(game, kCell + 0, 1, kCell + 5));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "48");

    Game blocked = open("block-ten", 1);
    put_grid(blocked, {{0, "KD"}, {5, "KS"}}, "#JS #10D");
    ASSERT_TRUE(drop(blocked, kCell + 0, 1, kCell + 5));  // a ten and a lone jack come in
    EXPECT_EQ(blocked.state, GameState::Lost);
    EXPECT_EQ(blocked.rules.hint(blocked.table),
              "No pair is left: the game is blocked. Undo some moves or start a new game.");
}

}  // namespace
