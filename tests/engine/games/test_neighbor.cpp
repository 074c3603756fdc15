// Neighbor: stock 0, grid cells 1-25 in reading order, discard pile 26.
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

// Tests a pairing game on a five by five grid, where touching cards that add up to 13 leave
// together and a king leaves alone. Positions are mostly built by put_grid, which surrounds the
// cards under test with harmless twos, and then played by drop or click. A removal sends the cards
// to the discard pile, closes the gaps in reading order and refills the end of the grid from the
// stock, so cell numbers must be worked out again after each move.
constexpr size_t kStock = 0, kCell = 1, kDiscard = 26;

// A grid of twos (no two of them add up to 13) with some cells changed.
void put_grid(Game& game, std::vector<std::pair<size_t, std::string_view>> cells,
              std::string_view stock = "#9H #9S") {
    set_piles(game, {{kStock, stock}, {kDiscard, ""}});
    // The twos go in first because the changed cells then overwrite some of them. Places count
    // from 0 within the grid, and kCell turns them into slot numbers.
    for (size_t i = 0; i < 25; ++i) set_piles(game, {{kCell + i, "2C"}});
    for (auto& [place, name] : cells) set_piles(game, {{kCell + place, name}});
}

TEST(Neighbor, DealsTheGridAndHasNoDealAction) {
    Game game = open("neighbor", 2);
    ASSERT_EQ(game.table.slots.size(), 27u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 27u);
    for (size_t i = 0; i < 25; ++i) {
        ASSERT_EQ(game.table.slots[kCell + i].cards.size(), 1u);
        EXPECT_TRUE(game.table.slots[kCell + i].cards[0].face_up);
    }
    EXPECT_FALSE(game.dealable);
    // The stock refills the grid by itself, so a click on it does nothing.
    EXPECT_FALSE(game.click(kStock));
    EXPECT_TRUE(game.rules.options(game.table).empty());
    EXPECT_EQ(game.table.message, "Cards in stock: 27");
}

TEST(Neighbor, TouchingCardsAddingUpToThirteenPairOff) {
    struct Case {
        size_t a;
        const char* first;
        size_t b;
        const char* second;
        bool legal;
    };
    // Cells 0 and 6 touch at a corner, 12 and 7 lie in one column. Cells 4 and 5 follow each other
    // by number, but one ends the first row and the other starts the second. An ace counts 1 and a
    // queen 12.
    const Case cases[] = {
        {0, "6H", 1, "7S", true},   {0, "AH", 6, "QS", true},   {12, "3H", 7, "10S", true},
        {0, "4H", 5, "9S", true},   {0, "6H", 2, "7S", false},  // not touching
        {4, "6H", 5, "7S", false},  // no wrap at the end of a row
        {0, "6H", 1, "8S", false},  {0, "KH", 1, "KS", false},  // kings never pair
    };
    for (const Case& c : cases) {
        // A legal drop changes the grid, so each case gets a new game.
        Game game = open("neighbor", 1);
        put_grid(game, {{c.a, c.first}, {c.b, c.second}});
        EXPECT_EQ(can_drop(game, kCell + c.a, 1, kCell + c.b), c.legal) << c.first << " " << c.second;
        EXPECT_EQ(drop(game, kCell + c.a, 1, kCell + c.b), c.legal) << c.first << " " << c.second;
        if (c.legal) {
            EXPECT_EQ(game.table.slots[kDiscard].cards.size(), 2u);
        }
    }
}

TEST(Neighbor, RemovalClosesTheGridUpAndRefills) {
    Game game = open("neighbor", 1);
    // With cells 1 and 2 gone the three of diamonds slides from 3 to 1, and places 23 and 24 fall
    // open. The last card named is the top of the stock: the eight goes to 23, the nine of spades
    // to 24, and the nine of hearts stays behind.
    put_grid(game, {{0, "AC"}, {1, "6H"}, {2, "7S"}, {3, "3D"}}, "#9H #9S #8H");
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kCell + 1, 1, kCell + 2));
    EXPECT_EQ(game.table.slots[kCell + 0].cards[0], card("AC"));
    EXPECT_EQ(game.table.slots[kCell + 1].cards[0], card("3D"));
    EXPECT_EQ(game.table.slots[kCell + 23].cards[0], card("8H"));
    EXPECT_EQ(game.table.slots[kCell + 24].cards[0], card("9S"));
    EXPECT_EQ(game.table.message, "Cards in stock: 1");
    EXPECT_EQ(game.table.score, "2");
    expect_undo_redo_exact(game, before);
}

TEST(Neighbor, AKingGoesAloneByClickOrOntoTheDiscardPile) {
    Game game = open("neighbor", 1);
    // Taking the king from 7 pulls the later cells back by one, so the king at 12 is then found at
    // 11.
    put_grid(game, {{7, "KH"}, {12, "KS"}});
    EXPECT_EQ(game.rules.hint(game.table), "Remove the king of hearts.");
    const Table before = game.table;
    ASSERT_TRUE(game.click(kCell + 7));
    EXPECT_EQ(game.table.slots[kDiscard].cards, game_test::cards("KH"));
    expect_undo_redo_exact(game, before);
    // The other king moved up a place when the grid closed up.
    EXPECT_TRUE(can_drop(game, kCell + 11, 1, kDiscard));
    EXPECT_FALSE(can_drop(game, kCell + 0, 1, kDiscard));  // a two does not go alone
}

TEST(Neighbor, WinsWhenAllCardsAreGoneAndLosesWhenStuck) {
    Game game = open("neighbor", 1);
    for (size_t i = 0; i < 25; ++i) set_piles(game, {{kCell + i, ""}});
    set_piles(game, {{kStock, ""}, {kCell + 0, "5H"}, {kCell + 1, "8C"}});
    // The filler only has to bring the count right: 50 cards and the last pair make 52.
    game.table.slots[kDiscard].cards.assign(50, card("2C"));
    ASSERT_TRUE(drop(game, kCell + 0, 1, kCell + 1));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    Game stuck = open("neighbor", 1);
    // With no stock to refill from, 23 twos remain after this pair, and two twos make 4, not 13.
    put_grid(stuck, {{23, "5H"}, {24, "8C"}}, "");
    ASSERT_TRUE(drop(stuck, kCell + 23, 1, kCell + 24));
    EXPECT_EQ(stuck.state, GameState::Lost);
}

}  // namespace
