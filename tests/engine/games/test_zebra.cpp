// Zebra: stock 0, waste 1, foundations 2-9, tableau 10-17.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

// Tests a two-deck game in which foundations and tableau both build in alternating colours and an
// emptied pile is refilled at once from the waste, or from the stock when the waste is out. Most
// tests open a seeded deal, keep its aces on the foundations and lay out a small table by hand, so
// that one rule decides the result. They then ask whether a drop is allowed, make a move, read the
// hint or run the end test.
constexpr size_t kStock = 0, kWaste = 1, kFoundation = 2, kTableau = 10;

// Empties the stock, waste and tableau but keeps slots 2-9, so each hand-made table still has the
// eight dealt aces to build on.
void clear_play_area(Game& game) {
    for (size_t s = 0; s < game.table.slots.size(); ++s)
        if (s < kFoundation || s >= kTableau) game.table.slots[s].cards.clear();
}

TEST(Zebra, TheDealPutsTheAcesHome) {
    Game game = open("zebra", 5);
    const Table& t = game.table;
    ASSERT_EQ(t.slots.size(), 18u);
    // Two decks hold 104 cards: 88 here, eight aces on the foundations and one card on each of the
    // eight piles.
    EXPECT_EQ(t.slots[kStock].cards.size(), 88u);
    // The suits repeat after four foundations, so slots 2 and 6 both start with the ace of clubs.
    // Later tests count on this order when they name a foundation by its offset.
    for (size_t f = 0; f < 8; ++f)
        EXPECT_EQ(t.slots[kFoundation + f].cards, (std::vector<Card>{Card{true, uint8_t(f % 4), 1}}));
    for (size_t p = 0; p < 8; ++p) {
        ASSERT_EQ(t.slots[kTableau + p].cards.size(), 1u);
        EXPECT_TRUE(t.slots[kTableau + p].cards[0].face_up);
        EXPECT_NE(t.slots[kTableau + p].cards[0].rank, 1);
    }
    for (const Card& c : t.slots[kStock].cards) EXPECT_NE(c.rank, 1);
    EXPECT_EQ(t.score, "8");
    EXPECT_EQ(t.message, "Stock: 88  Redeals left: 1");
}

TEST(Zebra, WhereCardsMayGo) {
    Game game = open("zebra", 5);
    clear_play_area(game);
    set_piles(game, {{kStock, "#KC"},
                     {kWaste, "6S"},
                     {kFoundation, "AC"},
                     {kFoundation + 1, "AD 2S"},
                     {kTableau, "9H 8C 7D"},
                     {kTableau + 1, "9D"},
                     {kTableau + 2, "2H"},
                     {kTableau + 3, "2C"},
                     {kTableau + 4, "3H"},
                     {kTableau + 5, "8D"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    // These cases only ask about a drop and never make one, so they can share one table. The run
    // of two, 8C 7D, would fit on the nine of diamonds by rank and colour; it is refused only
    // because two cards move together.
    const Case cases[] = {
        {"red two on the black ace", kTableau + 2, 1, kFoundation, true},
        {"black two on the black ace", kTableau + 3, 1, kFoundation, false},
        {"red three on the black two, another suit", kTableau + 4, 1, kFoundation + 1, true},
        {"seven of diamonds on the eight of diamonds", kTableau, 1, kTableau + 5, false},
        {"six of spades from the waste on the seven of diamonds", kWaste, 1, kTableau, true},
        {"a run of two", kTableau, 2, kTableau + 1, false},
        {"off a foundation", kFoundation + 1, 1, kTableau + 4, false},
        {"onto the waste", kTableau, 1, kWaste, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    // The option lets the run go.
    game.set_option(0, true);
    EXPECT_TRUE(can_drop(game, kTableau, 2, kTableau + 1));
}

TEST(Zebra, GapsFillFromTheWasteThenTheStock) {
    Game game = open("zebra", 5);
    clear_play_area(game);
    set_piles(game, {{kStock, "#4S #5D"}, {kWaste, "QC JD"}, {kTableau, "2H"}, {kTableau + 1, "2D"}});
    // Kings in the other six piles leave no gap but the one each move opens, so the refill can be
    // seen in a single slot.
    for (size_t p = 2; p < 8; ++p) game.table.slots[kTableau + p].cards = cards("KH");
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kTableau, 1, kFoundation));
    EXPECT_EQ(game.table.slots[kTableau].cards, cards("JD"));
    // The refill belongs to the same move: one undo has to put the jack back on the waste as well
    // as the two back on its pile.
    game_test::expect_undo_redo_exact(game, before);
    game.double_click(kTableau + 1);  // the two of diamonds on the ace of spades
    EXPECT_EQ(game.table.slots[kTableau + 1].cards, cards("QC"));
    set_piles(game, {{kTableau + 2, "3C"}});
    game.double_click(kTableau + 2);  // the waste is empty: the stock's top card
    EXPECT_EQ(game.table.slots[kTableau + 2].cards, cards("5D"));
    EXPECT_EQ(game.table.message, "Stock: 1  Redeals left: 1");
}

TEST(Zebra, OneRedealThenTheEnd) {
    Game game = open("zebra", 7);
    int deals = 0;
    while (game.dealable && deals < 300) {
        game.deal();
        ++deals;
    }
    // Each deal turns one card: 88 empty the stock, one more turns the waste back over, and 88 go
    // through it again, 177 in all. The limit of 300 ends the loop even if dealable stays set.
    EXPECT_EQ(deals, 88 + 1 + 88);
    EXPECT_EQ(game.table.message, "Stock: 0  Redeals left: 0");
    EXPECT_FALSE(game.click(kStock));
}

// The end test looks ahead as the table plays: a pile emptied there is
// filled from the waste at once, so it cannot take the nine of clubs off the
// two of hearts; with the waste empty, the gap stays open and it can.
TEST(Zebra, TheEndTestFillsGapsAsPlayDoes) {
    for (const bool waste_card : {true, false}) {
        Game game = open("zebra", 5);
        while (game.dealable) game.deal();  // the redeal used up
        clear_play_area(game);
        // The eight of diamonds can move onto the nine of spades, which empties its pile. With the
        // queen on the waste, she fills that gap and the nine of clubs has nowhere to go. Without
        // her, the nine moves into the gap and the two of hearts can go home.
        set_piles(game, {{kWaste, waste_card ? "QD" : ""},
                         {kTableau, "2H 9C"},
                         {kTableau + 1, "8D"},
                         {kTableau + 2, "9S"}});
        for (size_t p = 3; p < 8; ++p) game.table.slots[kTableau + p].cards = cards("KH");
        game.test_end_of_game();
        EXPECT_EQ(game.state, waste_card ? GameState::Lost : GameState::Playing) << "waste card " << waste_card;
    }
}

TEST(Zebra, HintsTheWinAndTheLoss) {
    Game game = open("zebra", 5);
    clear_play_area(game);
    // Each set_piles below replaces just the slots it names, so the hints build on one another:
    // each change takes away the move hinted before, until dealing is all that remains. The red
    // queen cannot go on the kings of hearts, so she has no place until a black king appears.
    set_piles(game, {{kStock, "#KC"}, {kWaste, "QD"}, {kTableau, "9H 8C"}, {kTableau + 1, "2H"}});
    for (size_t p = 2; p < 8; ++p) game.table.slots[kTableau + p].cards = cards("KH");
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of hearts onto the ace of clubs on the first foundation.");
    set_piles(game, {{kTableau, "2D 8C"}, {kTableau + 1, "9D"}});  // frees the two for the clubs
    EXPECT_EQ(game.rules.hint(game.table), "Move the eight of clubs onto the nine of diamonds.");
    set_piles(game, {{kTableau + 2, "KS"}, {kTableau + 1, "10H"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the queen of diamonds onto the king of spades.");
    set_piles(game, {{kWaste, "5D"}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card from the stock.");

    // Nothing left: lost.
    set_piles(game, {{kStock, ""}, {kWaste, ""}});
    game.start_playing();
    // The redeal has not been used, but with stock and waste both empty there is nothing to turn
    // over, so it does not keep the game alive.
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);

    // All home but one king: the last move wins.
    game.undo();
    for (size_t s = 0; s < game.table.slots.size(); ++s) game.table.slots[s].cards.clear();
    // Each foundation alternates its ace's suit with a suit of the other
    // colour (clubs with diamonds, hearts with spades).
    const uint8_t partner[] = {1, 0, 3, 2};
    // Odd ranks take the ace's suit and even ranks its partner's. The fourth foundation starts
    // with spades and stops at rank 12, which is even, so its top card is the queen of hearts and
    // it waits for the king of spades. That leaves 103 cards home and one to play for the final
    // 104.
    for (size_t f = 0; f < 8; ++f)
        for (int rank = 1; rank <= (f == 3 ? 12 : 13); ++rank) {
            uint8_t suit = uint8_t(f % 4);
            game.table.slots[kFoundation + f].cards.push_back(
                Card{true, rank % 2 ? suit : partner[suit], uint8_t(rank)});
        }
    ASSERT_EQ(game.table.slots[kFoundation + 3].cards.back(), card("QH"));
    set_piles(game, {{kTableau + 4, "KD"}});
    EXPECT_FALSE(can_drop(game, kTableau + 4, 1, kFoundation + 3));  // red on red
    set_piles(game, {{kTableau + 4, "KS"}});
    game.double_click(kTableau + 4);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "104");
}

}  // namespace
