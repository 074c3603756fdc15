// Sir Tommy: stock 0, hand 1, foundations 2-5, waste piles 6-9.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using namespace game_test;

// kFound and kWaste are the first of four neighbouring slots, so the tests add 0 to 3 to reach the
// others: kWaste + 3 is slot 9.
constexpr size_t kStock = 0, kHand = 1, kFound = 2, kWaste = 6;

TEST(SirTommy, AllCardsStartInTheStock) {
    Game game = open("sir-tommy", 2);
    // Asserted rather than expected, since the lines below index slots up to 9.
    ASSERT_EQ(game.table.slots.size(), 10u);
    EXPECT_EQ(slot_sizes(game.table), (std::vector<size_t>{52, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    for (const Card& c : game.table.slots[kStock].cards) EXPECT_FALSE(c.face_up);
    for (size_t w = kWaste; w < kWaste + 4; ++w)
        EXPECT_EQ(game.table.slots[w].expansion, SlotExpansion::Expanded);
    EXPECT_EQ(game.table.message, "Cards in stock: 52");
    EXPECT_TRUE(game.dealable);
}

TEST(SirTommy, OneCardInTheHandAtATime) {
    Game game = open("sir-tommy", 2);
    // Copied before the click, which takes the card off the stock. Its rank later picks the
    // target, an ace going to a foundation and other cards to an empty waste pile, so the test
    // holds whichever card the deal leaves on top.
    const Card top = game.table.slots[kStock].cards.back();
    ASSERT_TRUE(game.click(kStock));
    ASSERT_EQ(game.table.slots[kHand].cards.size(), 1u);
    EXPECT_EQ(game.table.slots[kHand].cards[0], (Card{true, top.suit, top.rank}));
    EXPECT_FALSE(game.dealable);
    // The hand is still full, so the second click is refused and the count below stays at 51.
    EXPECT_FALSE(game.click(kStock));
    EXPECT_EQ(game.table.message, "Cards in stock: 51");
    // Parked on a waste pile, the card frees the hand again.
    const size_t to = top.rank == 1 ? kFound : kWaste + 2;
    // Taken after the click, so the undo check covers the drop alone.
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kHand, 1, to));
    EXPECT_TRUE(game.dealable);
    expect_undo_redo_exact(game, before);
}

TEST(SirTommy, WhereCardsMayGo) {
    struct Case {
        const char* what;
        size_t from, to;
        bool allowed;
    };
    // Each case moves one card. With the piles laid out below, the seven in the hand fits the six
    // on kFound + 1 (6 + 1 = 7) but not the three on kFound, which takes the four from the first
    // waste pile.
    const Case cases[] = {
        {"the hand card onto any waste pile", kHand, kWaste + 1, true},
        {"the hand card onto an empty waste pile", kHand, kWaste + 3, true},
        {"the hand card onto the foundation one below it", kHand, kFound + 1, true},
        {"the hand card onto a foundation two below it", kHand, kFound, false},
        {"the hand card onto an empty foundation", kHand, kFound + 3, false},
        {"an ace onto an empty foundation", kWaste + 2, kFound + 3, true},
        {"a waste top onto the foundation below it", kWaste, kFound, true},
        {"a waste top onto another waste pile", kWaste, kWaste + 3, false},
        {"a foundation card back onto a waste pile", kFound, kWaste + 3, false},
        {"onto the stock", kHand, kStock, false},
    };
    for (const Case& c : cases) {
        // An allowed drop changes the table, so each case needs a fresh game.
        Game game = open("sir-tommy", 1);
        clear_table(game);
        // Foundations: a three of clubs and a six of hearts; suits never matter.
        set_piles(game, {{kStock, "#9C"}, {kHand, "7S"}, {kFound, "AC 2D 3C"}, {kFound + 1, "AH 2H 3S 4S 5D 6H"},
                         {kWaste, "QD 4H"}, {kWaste + 1, "KC"}, {kWaste + 2, "AD"}});
        // Asked before the drop, while the card is still in place; both answers must agree.
        EXPECT_EQ(can_drop(game, c.from, 1, c.to), c.allowed) << c.what;
        EXPECT_EQ(drop(game, c.from, 1, c.to), c.allowed) << c.what;
    }
    // Only the top card of a waste pile moves.
    Game game = open("sir-tommy", 1);
    clear_table(game);
    // The two would fit on the ace but lies under the nine, so neither dragging both cards nor a
    // double click may get it there.
    set_piles(game, {{kFound, "AC"}, {kWaste, "2D 9H"}});
    EXPECT_FALSE(can_drop(game, kWaste, 2, kFound));
    game.double_click(kWaste);
    EXPECT_EQ(game.table.slots[kFound].cards.size(), 1u);
}

TEST(SirTommy, TheLastCardsGoHomeByThemselvesAndWin) {
    Game game = open("sir-tommy", 1);
    clear_table(game);
    // The piles add up to a full deck: 13 + 13 + 10 + 11 on the foundations, 4 on the waste piles
    // and 1 in the hand.
    set_piles(game, {{kFound, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC"},
                     {kFound + 1, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD"},
                     {kFound + 2, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H"},
                     {kFound + 3, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS"},
                     {kWaste, "KH QH"}, {kWaste + 1, "KS QS"}, {kHand, "JH"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, kHand, 1, kWaste + 2));  // parked, then everything plays
    // One drop sets off the whole chain: the jack of hearts leaves the waste pile for the ten, its
    // queen and king follow, and the queen and king of spades go onto their jack.
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
    EXPECT_EQ(total_cards(game.table), 52u);
}

TEST(SirTommy, LostWhenTheStockIsOutAndNothingFits) {
    Game game = open("sir-tommy", 1);
    clear_table(game);
    // The nine covers the five. Once the three is home the foundation needs a four, but the waste
    // tops are a six and a nine, and no ace is left for an empty foundation.
    set_piles(game, {{kFound, "AC 2C"}, {kWaste, "6D 3H"}, {kWaste + 1, "5S"}, {kHand, "9C"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, kHand, 1, kWaste + 1));
    // The three of hearts went home by itself; then nothing more fits.
    EXPECT_EQ(game.table.slots[kFound].cards.size(), 3u);
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.table.score, "3");
}

TEST(SirTommy, Hints) {
    Game game = open("sir-tommy", 1);
    clear_table(game);
    // A foundation move comes first: the two is hinted although the seven in the hand could go
    // onto the nine.
    set_piles(game, {{kStock, "#9C"}, {kFound, "AC"}, {kHand, "7S"}, {kWaste, "3D 2H"}, {kWaste + 1, "9H"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of hearts onto the ace of clubs.");
    // Only the piles named are replaced, so the seven stays in the hand. The five now buries the
    // two, and of the higher tops (eight, nine, king) the hint picks the closest.
    set_piles(game, {{kWaste, "3D 2H 5C"}, {kWaste + 2, "8D"}, {kWaste + 3, "KS"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the seven of spades onto the eight of diamonds.");
    // The king is the only top above a queen; the others are five, nine and eight.
    set_piles(game, {{kHand, "QS"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the queen of spades onto the king of spades.");
    // An empty string empties the pile. With no higher top left, the hint prefers the empty pile
    // to covering a lower card.
    set_piles(game, {{kWaste + 3, ""}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the queen of spades onto an empty waste pile.");
    set_piles(game, {{kHand, ""}});
    EXPECT_EQ(game.rules.hint(game.table), "Turn a card from the stock.");
}

}  // namespace
