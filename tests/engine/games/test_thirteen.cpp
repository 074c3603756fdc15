// Thirteen: stock 0, spaces 1-10 (two rows of five), discard pile 11.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

// Checks the Thirteen rules: two cards whose ranks add up to thirteen leave together, a king
// leaves alone, and the stock refills the spaces. Positions are filled with twos so that only the
// cards a test names can matter. A pair can be made by a drop or by two clicks, and the score is
// the number of cards discarded.
constexpr size_t kStock = 0, kSpace = 1, kDiscard = 11;

// Twos everywhere (never 13 together) but in the given spaces.
void put_spaces(Game& game, std::vector<std::pair<size_t, std::string_view>> spaces,
                std::string_view stock = "#9H #9S") {
    // The stock's default cards are there to refill emptied spaces.
    set_piles(game, {{kStock, stock}, {kDiscard, ""}});
    for (size_t i = 0; i < 10; ++i) set_piles(game, {{kSpace + i, "2C"}});
    // Must come after the twos, which would otherwise overwrite the named cards.
    for (auto& [i, name] : spaces) set_piles(game, {{kSpace + i, name}});
}

TEST(Thirteen, DealsTenSpacesInTwoRows) {
    Game game = open("thirteen", 3);
    ASSERT_EQ(game.table.slots.size(), 12u);
    // The ten spaces take 10 of the 52 cards.
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 42u);
    for (size_t i = 0; i < 10; ++i) {
        const Slot& space = game.table.slots[kSpace + i];
        ASSERT_EQ(space.cards.size(), 1u);
        EXPECT_TRUE(space.cards[0].face_up);
        // Space 7, for example, is in column 7 % 5 = 2, so x is 3, and in row 7 / 5 = 1.
        EXPECT_EQ(space.x, 1.0 + static_cast<double>(i % 5));
        EXPECT_EQ(space.y, static_cast<double>(i / 5));
    }
    EXPECT_EQ(game.table.slots[kDiscard].x, 7.0);
    EXPECT_FALSE(game.dealable);
    EXPECT_EQ(game.table.message, "Cards in stock: 42");
}

TEST(Thirteen, AnyTwoCardsMakingThirteenGoAndKingsGoAlone) {
    struct Case {
        size_t a;
        const char* first;
        size_t b;  // kDiscard - kSpace for a drop on the discard pile
        const char* second;
        bool legal;
    };
    // Suits play no part. A king already counts thirteen, so two kings are no pair, and the 10 in
    // the last cases is the discard pile, where a king may go but a queen may not.
    const Case cases[] = {
        {0, "AH", 9, "QS", true},  {4, "2H", 5, "JS", true},  {1, "6H", 2, "7D", true},
        {0, "5H", 3, "8C", true},  {0, "6H", 1, "6S", false}, {0, "KH", 1, "KS", false},
        {0, "KH", 10, "", true},   {0, "QH", 10, "", false},
    };
    for (const Case& c : cases) {
        Game game = open("thirteen", 1);
        put_spaces(game, {{c.a, c.first}});
        // For 10 there is no second card to lay out, as the target is the discard pile.
        if (c.b < 10) set_piles(game, {{kSpace + c.b, c.second}});
        EXPECT_EQ(can_drop(game, kSpace + c.a, 1, kSpace + c.b), c.legal) << c.first << " " << c.second;
        EXPECT_EQ(drop(game, kSpace + c.a, 1, kSpace + c.b), c.legal) << c.first << " " << c.second;
    }
}

TEST(Thirteen, EmptiedSpacesRefillFromTheStock) {
    Game game = open("thirteen", 1);
    put_spaces(game, {{2, "4H"}, {7, "9S"}}, "#8H #3D");
    const Table before = game.table;
    // The first click only selects a card and returns false; the second completes 9 + 4 and
    // returns true.
    EXPECT_FALSE(game.click(kSpace + 7));  // picks the nine
    ASSERT_TRUE(game.click(kSpace + 2));
    // The three is the top of the stock and goes to space 2, although the nine in space 7 was
    // clicked first. The eight below it fills space 7.
    EXPECT_EQ(game.table.slots[kSpace + 2].cards[0], card("3D"));
    EXPECT_EQ(game.table.slots[kSpace + 7].cards[0], card("8H"));
    EXPECT_EQ(game.table.score, "2");
    EXPECT_EQ(game.table.message, "Cards in stock: 0");
    expect_undo_redo_exact(game, before);
    // The stock is out: a king leaves its space empty.
    set_piles(game, {{kSpace + 4, "KC"}});
    // The undo and redo above end with the move made, so the stock is still empty here.
    EXPECT_EQ(game.rules.hint(game.table), "Remove the king of clubs.");
    ASSERT_TRUE(game.click(kSpace + 4));
    EXPECT_TRUE(game.table.slots[kSpace + 4].cards.empty());
}

TEST(Thirteen, WinsWhenAllAreDiscardedAndLosesWhenStuck) {
    Game game = open("thirteen", 1);
    for (size_t i = 0; i < 10; ++i) set_piles(game, {{kSpace + i, ""}});
    set_piles(game, {{kStock, ""}, {kSpace + 3, "KD"}});
    // Only the number of cards counts: 51 here and the king make the full deck of 52.
    game.table.slots[kDiscard].cards.assign(51, card("2C"));
    ASSERT_TRUE(game.click(kSpace + 3));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    Game stuck = open("thirteen", 1);
    // The single stock card replaces the king. A five and nine twos give at most 7, and nothing is
    // left to deal.
    put_spaces(stuck, {{0, "KD"}}, "#5S");
    ASSERT_TRUE(stuck.click(kSpace + 0));  // the five comes in: nothing makes 13
    EXPECT_EQ(stuck.state, GameState::Lost);
}

}  // namespace
