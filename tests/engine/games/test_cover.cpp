// Cover: stock 0, piles 1-4 in a square; with "Discard pairs" a discard
// pile 5.
#include <gtest/gtest.h>

#include <set>

#include "game_fixture.h"

namespace {

using namespace game_test;

constexpr size_t kStock = 0;

// Checks the layout, 48 in the stock and 4 on the table, and that the stock cannot be dealt by a
// click.
TEST(Cover, DealsASquareOfFour) {
    Game game = open("cover", 2);
    ASSERT_EQ(game.table.slots.size(), 5u);
    EXPECT_EQ(slot_sizes(game.table), (std::vector<size_t>{48, 1, 1, 1, 1}));
    EXPECT_EQ(game.table.slots[4].x, 2.0);
    EXPECT_EQ(game.table.slots[4].y, 1.0);
    EXPECT_EQ(game.table.message, "Stock: 48");
    EXPECT_EQ(game.table.score, "0");
    EXPECT_FALSE(game.dealable);
    EXPECT_FALSE(game.click(kStock));
    // A deal that starts with four suits would be lost at once: never dealt.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Game g = open("cover", seed);
        std::set<int> suits;
        for (size_t p = 1; p <= 4; ++p) suits.insert(g.table.slots[p].cards.back().suit);
        // A set keeps one entry for each suit, so four entries would mean that no two cards match.
        // Fewer than four leaves at least one pair to cover.
        EXPECT_LT(suits.size(), 4u) << seed;
    }
}

// Runs each drop on a new table, since an allowed one uses up stock cards.
TEST(Cover, SameSuitPairsAreCovered) {
    struct Case {
        size_t from, to;
        bool allowed;
    };
    const Case cases[] = {{1, 3, true}, {3, 1, true}, {1, 2, false}, {2, 4, false}, {1, kStock, false}, {1, 1, false}};
    for (const Case& c : cases) {
        Game game = open("cover", 1);
        clear_table(game);
        // Piles 1 and 3 are the only pair of one suit, hearts. The stock is taken from the end of
        // the list: the king of clubs first, then the nine of spades.
        set_piles(game, {{kStock, "#5D #9S #KC"}, {1, "4H"}, {2, "7C"}, {3, "QH"}, {4, "2S"}});
        EXPECT_EQ(can_drop(game, c.from, 1, c.to), c.allowed) << c.from << " -> " << c.to;
        const Table before = game.table;
        // drop must agree with can_drop, so a refused move is tried as well as asked about.
        EXPECT_EQ(drop(game, c.from, 1, c.to), c.allowed) << c.from << " -> " << c.to;
        if (!c.allowed) continue;
        // The dragged card's pile is covered first, each with a face-up card.
        EXPECT_EQ(game.table.slots[c.from].cards.back(), game_test::card("KC"));
        EXPECT_EQ(game.table.slots[c.to].cards.back(), game_test::card("9S"));
        EXPECT_EQ(game.table.slots[c.from].cards.size(), 2u);
        EXPECT_EQ(game.table.slots[kStock].cards, cards("#5D"));
        EXPECT_EQ(game.table.message, "Stock: 1");
        // The score is the number of cards that have left the stock since the deal: 48 - 1 = 47.
        EXPECT_EQ(game.table.score, "47");
        expect_undo_redo_exact(game, before);
    }
}

// In the plain game an empty stock wins whatever suits show. Four different suits with cards left
// in the stock lose.
TEST(Cover, WonWhenTheStockIsUsedLostOnFourSuits) {
    Game game = open("cover", 1);
    clear_table(game);
    set_piles(game, {{kStock, "#5D #9S"}, {1, "4H"}, {2, "7C"}, {3, "QH"}, {4, "2S"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 1, 1, 3));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "48");

    Game lost = open("cover", 1);
    clear_table(lost);
    // Five cards allow two covers and leave the king of spades over, so the loss comes with the
    // stock not yet empty.
    set_piles(lost, {{kStock, "#KS #3D #6S #2H #9S"}, {1, "4H"}, {2, "7C"}, {3, "QH"}, {4, "2S"}});
    lost.start_playing();
    // The tops are now the two of hearts, seven of clubs, nine of spades and two of spades, so the
    // spades are the one pair left.
    ASSERT_TRUE(drop(lost, 3, 1, 1));  // the queen's pile gets the nine of spades, the four's the two of hearts
    EXPECT_EQ(lost.state, GameState::Playing);
    EXPECT_EQ(lost.rules.hint(lost.table), "Move the nine of spades onto the two of spades.");
    ASSERT_TRUE(drop(lost, 3, 1, 4));  // six of spades and three of diamonds: four suits
    EXPECT_EQ(lost.state, GameState::Lost);
    EXPECT_EQ(lost.table.message, "Stock: 1");
}

// With this option a pair leaves the table, and its piles are refilled while the stock lasts. The
// win then needs the four last cards paired off too.
TEST(Cover, DiscardPairsOption) {
    Game game = open("cover", 1);
    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Discard pairs");
    EXPECT_FALSE(options[0].value);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(1), std::nullopt);
    // The discard pile is a sixth slot, present once the game has been dealt again with the option
    // on.
    ASSERT_EQ(game.table.slots.size(), 6u);
    EXPECT_EQ(slot_sizes(game.table), (std::vector<size_t>{48, 1, 1, 1, 1, 0}));

    clear_table(game);
    std::string gone;
    // The 46 filler cards, 2 in the stock and 4 on the table make 52, so the count is right for a
    // win when the last pair goes.
    for (int i = 0; i < 46; ++i) gone += "2C ";
    set_piles(game, {{kStock, "#8D #JS"}, {1, "4H"}, {2, "7D"}, {3, "QH"}, {4, "2S"}, {5, gone}});
    game.start_playing();
    // The two hearts are discarded, 46 + 2 = 48, and the refill starts with the pile dragged from:
    // the jack goes to pile 1 and the eight to pile 3.
    ASSERT_TRUE(drop(game, 1, 1, 3));
    EXPECT_EQ(game.table.slots[5].cards.size(), 48u);
    EXPECT_EQ(game.table.slots[1].cards, cards("JS"));
    EXPECT_EQ(game.table.slots[3].cards, cards("8D"));
    EXPECT_EQ(game.state, GameState::Playing);  // the stock is out, four cards still to pair
    ASSERT_TRUE(drop(game, 1, 1, 4));
    EXPECT_TRUE(game.table.slots[1].cards.empty());  // nothing left to refill from
    // The jack and the two of spades went before, so the seven and eight of diamonds are the last
    // pair and bring the discard pile to 52.
    ASSERT_TRUE(drop(game, 2, 1, 3));
    EXPECT_EQ(game.state, GameState::Won);
}

}  // namespace
