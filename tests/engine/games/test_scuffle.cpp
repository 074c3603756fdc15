// Scuffle: stock 0, hand 1, foundations 2-5, corner piles 6-9 (top-left,
// top-right, bottom-left, bottom-right).
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using namespace game_test;

// These tests open a seeded game of Scuffle, usually replace the deal with a small hand-made
// position, and then check moves, stock clicks, hints and the end of the game. A click on the
// stock turns a card into the hand, and from there it goes to a foundation or a corner pile. Once
// stock and hand are empty, a single redeal turns the corners back into the stock. Piles are
// written bottom card first, so the last card named is the one in play.
constexpr size_t kStock = 0, kHand = 1, kFound = 2, kCorner = 6;

TEST(Scuffle, AcesStartTheFoundations) {
    Game game = open("scuffle", 8);
    ASSERT_EQ(game.table.slots.size(), 10u);
    // The four aces leave the pack for the foundations before play, so 52 - 4 = 48 cards stay in
    // the stock.
    EXPECT_EQ(slot_sizes(game.table), (std::vector<size_t>{48, 0, 1, 1, 1, 1, 0, 0, 0, 0}));
    for (size_t f = kFound; f < kFound + 4; ++f) EXPECT_EQ(game.table.slots[f].cards[0].rank, 1);
    for (const Card& c : game.table.slots[kStock].cards) EXPECT_NE(c.rank, 1);
    EXPECT_EQ(game.table.slots[kCorner + 3].x, 5.0);
    EXPECT_EQ(game.table.slots[kCorner + 3].y, 3.0);
    EXPECT_EQ(game.table.score, "4");
    EXPECT_EQ(game.table.message, "Cards in stock: 48   Redeals left: 1");
    EXPECT_EQ(game.table.score, "4");
}

TEST(Scuffle, FoundationsBuildByColour) {
    struct Case {
        const char* card;
        size_t to;
        bool allowed;
    };
    // Foundations: hearts ace and two of diamonds; clubs ace; ace of diamonds; ace of spades.
    const Case cases[] = {
        {"3H", kFound, true},    {"3D", kFound, true},     {"3C", kFound, false},     {"4H", kFound, false},
        {"2S", kFound + 1, true}, {"2D", kFound + 1, false}, {"2H", kFound + 2, true}, {"KS", kCorner, true},
        {"9D", kCorner + 1, true}, {"9D", kStock, false},
    };
    for (const Case& c : cases) {
        // A successful drop changes the table, so each case starts from a fresh game.
        Game game = open("scuffle", 1);
        clear_table(game);
        // The two of diamonds on the ace of hearts makes a red pile whose next card is either red
        // three: a black three fails on colour, the four of hearts on rank. The five of clubs
        // shows that a corner takes a card whatever its rank, here a king.
        set_piles(game, {{kStock, "#9C"}, {kFound, "AH 2D"}, {kFound + 1, "AC"}, {kFound + 2, "AD"},
                         {kFound + 3, "AS"}, {kCorner, "5C"}, {kHand, c.card}});
        EXPECT_EQ(can_drop(game, kHand, 1, c.to), c.allowed) << c.card << " to " << c.to;
        EXPECT_EQ(drop(game, kHand, 1, c.to), c.allowed) << c.card << " to " << c.to;
    }
    Game game = open("scuffle", 1);
    clear_table(game);
    set_piles(game, {{kFound, "AS"}, {kCorner, "3C 2C"}, {kCorner + 1, "5H"}});
    EXPECT_FALSE(can_drop(game, kCorner, 1, kCorner + 1));  // never from corner to corner
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kCorner, 1, kFound));
    expect_undo_redo_exact(game, before);
}

TEST(Scuffle, OneRedealGathersTheCornersInOrder) {
    Game game = open("scuffle", 1);
    clear_table(game);
    set_piles(game, {{kFound, "AC"}, {kFound + 1, "AD"}, {kFound + 2, "AH"}, {kFound + 3, "AS"},
                     {kCorner, "9C 5H"}, {kCorner + 1, "KD"}, {kCorner + 3, "7S 8S 10D"}});
    EXPECT_TRUE(game.dealable);
    // Stock and hand are both empty, so this click spends the redeal instead of turning a card.
    ASSERT_TRUE(game.click(kStock));
    // The first card put on the top-left pile comes up first.
    EXPECT_EQ(game.table.slots[kStock].cards, cards("#10D #8S #7S #KD #5H #9C"));
    for (size_t c = kCorner; c < kCorner + 4; ++c) EXPECT_TRUE(game.table.slots[c].cards.empty());
    EXPECT_EQ(game.table.score, "4");
    EXPECT_EQ(game.table.message, "Cards in stock: 6   Redeals left: 0");
    ASSERT_TRUE(game.click(kStock));
    EXPECT_EQ(game.table.slots[kHand].cards, cards("9C"));
    // Five cards are still in the stock, but the nine of clubs fills the hand and must be played
    // before another can be turned.
    EXPECT_FALSE(game.click(kStock));

    // With the redeal used, an empty stock and hand and no fitting top: lost.
    Game lost = open("scuffle", 1);
    clear_table(lost);
    set_piles(lost, {{kFound, "AC"}, {kFound + 1, "AD"}, {kFound + 2, "AH"}, {kFound + 3, "AS"},
                     {kCorner, "9C 5H"}, {kStock, "#3D"}});
    lost.start_playing();
    ASSERT_TRUE(lost.click(kStock));
    ASSERT_TRUE(drop(lost, kHand, 1, kCorner + 2));
    EXPECT_EQ(lost.state, GameState::Playing);  // the redeal is still there
    ASSERT_TRUE(lost.click(kStock));
    EXPECT_EQ(lost.table.slots[kStock].cards, cards("#3D #5H #9C"));
    // All three cards go onto one corner, and none is a two that an ace could take. The last drop
    // empties stock and hand with no redeal left, which ends the game.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(lost.click(kStock));
        ASSERT_TRUE(drop(lost, kHand, 1, kCorner + 1));
    }
    EXPECT_EQ(lost.state, GameState::Lost);
}

TEST(Scuffle, WinAndHints) {
    Game game = open("scuffle", 1);
    clear_table(game);
    // The black foundations swap suits at every rank, so the king of spades fits on the queen of
    // clubs and makes 39 + 12 + 1 = 52 cards home.
    set_piles(game, {{kFound, "AC 2S 3C 4S 5C 6S 7C 8S 9C 10S JC QS KC"},
                     {kFound + 1, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD"},
                     {kFound + 2, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH"},
                     {kFound + 3, "AS 2C 3S 4C 5S 6C 7S 8C 9S 10C JS QC"}, {kCorner + 2, "KS"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the king of spades onto the queen of clubs.");
    game.start_playing();
    game.double_click(kCorner + 2);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    Game hints = open("scuffle", 1);
    clear_table(hints);
    set_piles(hints, {{kStock, "#9C"}, {kFound, "AC"}, {kFound + 1, "AD"}, {kFound + 2, "AH"}, {kFound + 3, "AS"},
                      {kHand, "6H"}, {kCorner, "QC"}, {kCorner + 1, "8D"}, {kCorner + 2, "5S"}, {kCorner + 3, "7C 9H"}});
    // Of the corner tops queen, eight, five and nine, the eight is the lowest that still ranks
    // above the six.
    EXPECT_EQ(hints.rules.hint(hints.table), "Move the six of hearts onto the eight of diamonds.");
    // Only the piles named here change; the other corners keep their cards for the hints below.
    set_piles(hints, {{kHand, "KH"}, {kCorner + 2, ""}});
    EXPECT_EQ(hints.rules.hint(hints.table), "Move the king of hearts onto an empty corner pile.");
    set_piles(hints, {{kCorner + 2, "5S"}});
    // With no corner empty and no top as high as a king, the hint takes the highest top, the
    // queen.
    EXPECT_EQ(hints.rules.hint(hints.table), "Move the king of hearts onto the queen of clubs.");
    set_piles(hints, {{kHand, ""}});
    EXPECT_EQ(hints.rules.hint(hints.table), "Turn a card from the stock.");
}

}  // namespace
