// Fortunes: stock 0, piles 1-4, discard pile 5.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using namespace game_test;

// Checks the rules of Fortunes by building small tables and then dragging, clicking and dealing on
// them. Tests open a seeded game, overwrite chosen slots with set_piles, make a move and read back
// the slots, score, message, state or hint. A slot that set_piles doesn't name keeps its cards, so
// what an earlier step left behind can matter to a later one.
constexpr size_t kStock = 0, kDiscard = 5;

TEST(Fortunes, DealsOneCardToEachPile) {
    Game game = open("fortunes", 3);
    ASSERT_EQ(game.table.slots.size(), 6u);
    // Four of the 52 cards are dealt out, so the stock keeps 48.
    EXPECT_EQ(slot_sizes(game.table), (std::vector<size_t>{48, 1, 1, 1, 1, 0}));
    for (const Card& c : game.table.slots[kStock].cards) EXPECT_FALSE(c.face_up);
    for (size_t p = 1; p <= 4; ++p) {
        EXPECT_TRUE(game.table.slots[p].cards.back().face_up);
        EXPECT_EQ(game.table.slots[p].expansion, SlotExpansion::Expanded);
    }
    EXPECT_EQ(game.table.message, "Cards in stock: 48");
    EXPECT_EQ(game.table.score, "0");
    EXPECT_TRUE(game.dealable);
}

TEST(Fortunes, WhereCardsMayGo) {
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"lower heart gives way to a higher heart", 1, 1, kDiscard, true},
        {"king of hearts under the ace of hearts", 2, 1, kDiscard, true},
        {"an ace never gives way", 4, 1, kDiscard, false},
        {"a club with no higher club showing", 3, 1, kDiscard, false},
        {"two cards to the discard pile", 1, 2, kDiscard, false},
        {"a group onto a card", 3, 2, 1, false},
        {"onto a non-empty pile", 3, 1, 1, false},
        {"onto the stock", 1, 1, kStock, false},
        {"off the discard pile", kDiscard, 1, 1, false},
    };
    // A fresh game for each case, because an allowed drop changes the table. can_drop and drop
    // must give the same answer.
    for (const Case& c : cases) {
        Game game = open("fortunes", 1);
        set_piles(game, {{kStock, "#2C #3C"}, {1, "9S 5H"}, {2, "KH"}, {3, "QD 4C"}, {4, "AH"}, {kDiscard, "2H"}});
        EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
        EXPECT_EQ(drop(game, c.from, c.n, c.to), c.allowed) << c.what;
    }

    // Any card with the cards on it goes into an empty pile, not onto a card.
    Game game = open("fortunes", 1);
    set_piles(game, {{1, "2S 7D JC 3H"}, {2, ""}, {3, "KD"}, {4, "AC"}});
    // The three cards share neither suit nor order. The king of diamonds refuses them here, and
    // the empty pile takes the same three below.
    EXPECT_FALSE(can_drop(game, 1, 3, 3));
    const Table before = game.table;
    ASSERT_TRUE(drop(game, 1, 3, 2));
    EXPECT_EQ(game.table.slots[1].cards, cards("2S"));
    EXPECT_EQ(game.table.slots[2].cards, cards("7D JC 3H"));
    expect_undo_redo_exact(game, before);
}

TEST(Fortunes, ClickDiscardsAndDealsFromTheStock) {
    Game game = open("fortunes", 1);
    // The stock isn't named, so it keeps its 48 cards for the deals further down.
    set_piles(game, {{1, "5H"}, {2, "9H"}, {3, "4C"}, {4, "2D"}});
    EXPECT_FALSE(game.click(2));  // the nine is the highest heart
    // The four is the only club showing, so nothing outranks it.
    EXPECT_FALSE(game.click(3));
    const Table before = game.table;
    ASSERT_TRUE(game.click(1));
    EXPECT_TRUE(game.table.slots[1].cards.empty());
    EXPECT_EQ(game.table.slots[kDiscard].cards, cards("5H"));
    EXPECT_EQ(game.table.score, "1");
    expect_undo_redo_exact(game, before);

    // Twelve deals of four cards empty the stock; then Deal is off.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(game.dealable) << i;
        // Even turns click the stock and odd ones call deal(), so both ways of dealing share the
        // count of twelve.
        if (i % 2) game.deal();
        else ASSERT_TRUE(game.click(kStock));
    }
    EXPECT_FALSE(game.dealable);
    EXPECT_FALSE(game.click(kStock));
    EXPECT_EQ(game.table.message, "Cards in stock: 0");
    EXPECT_EQ(slot_sizes(game.table)[1], 12u);  // the emptied pile got a card at every deal
    // 48 dealt cards plus the four laid out by hand. Only the number is checked, since the
    // hand-made piles may repeat cards of the stock.
    EXPECT_EQ(total_cards(game.table), 52u);
}

TEST(Fortunes, WonWithOnlyTheAcesLeft) {
    Game game = open("fortunes", 1);
    std::string gone;
    // Twelve ranks in three suits make 36 cards, and the spades up to the queen add 11. With 47
    // gone, the king of spades is the 48th, which gives the final score.
    for (const char* s : {"C", "D", "H"})
        for (int r = 2; r <= 13; ++r) gone += std::to_string(r) + s + " ";
    for (int r = 2; r <= 12; ++r) gone += std::to_string(r) + "S ";
    set_piles(game, {{kStock, ""}, {1, "AC"}, {2, "AD"}, {3, "KS"}, {4, "AH AS"}, {kDiscard, gone}});
    game.start_playing();
    EXPECT_EQ(game.state, GameState::Playing);
    // The king goes because the ace of spades shows on pile 4. That leaves pile 3 empty and two
    // aces on pile 4, so a win doesn't need one ace on each pile.
    ASSERT_TRUE(game.click(3));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "48");
}

TEST(Fortunes, LostWhenNothingMovesAndTheStockIsOut) {
    Game game = open("fortunes", 1);
    set_piles(game, {{kStock, ""}, {1, "2C 3D"}, {2, "JC 4S"}, {3, "7H 5S"}, {4, "AC KH"}, {kDiscard, ""}});
    game.start_playing();
    EXPECT_FALSE(game.click(1));  // no higher diamond shows
    // A refused click must not end the game while the four of spades can still go.
    EXPECT_EQ(game.state, GameState::Playing);
    // The four of spades gives way to the five; after it nothing can move.
    ASSERT_TRUE(game.click(2));
    // The tops are now 3D, JC, 5S and KH: four different suits, no empty pile and no stock.
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

TEST(Fortunes, HintsFollowTheirOrder) {
    Game game = open("fortunes", 1);
    set_piles(game, {{kStock, "#2C"}, {1, "9S 5H"}, {2, "KH"}, {3, "QD"}, {4, "JC"}});
    EXPECT_EQ(game.rules.hint(game.table), "Discard the five of hearts.");
    set_piles(game, {{1, "9S AH 5C"}, {2, ""}, {3, "QD"}, {4, "JC"}});
    // A discard is named before the empty pile is used: the five gives way to the jack of clubs.
    EXPECT_EQ(game.rules.hint(game.table), "Discard the five of clubs.");
    set_piles(game, {{1, "9S AH 5D"}, {2, ""}, {3, "QC"}, {4, "JC 8S"}});
    // The ace is named although the five of diamonds lies on it, and ahead of the eight of spades,
    // whose move would bare a jack that the queen of clubs beats.
    EXPECT_EQ(game.rules.hint(game.table), "Move the ace of hearts onto an empty pile.");
    set_piles(game, {{1, "9S 4D"}, {2, ""}, {3, "QC"}, {4, "JC 2S"}});
    // Moving the two bares the jack of clubs, which can then give way to the queen.
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of spades onto an empty pile.");
    set_piles(game, {{1, "9S"}, {2, "4D"}, {3, "QC"}, {4, "JH"}});
    // Four suits show and no pile is empty. The stock still holds the two of clubs set at the
    // start of this test, so dealing is what remains.
    EXPECT_EQ(game.rules.hint(game.table), "Deal a card onto each pile.");
}

}  // namespace
