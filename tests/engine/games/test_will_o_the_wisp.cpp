// Will O The Wisp: one-deck Spider from seven piles of three cards.
// Slots: stock 0, foundations 1-4, tableau 5-11.
#include <gtest/gtest.h>

#include <map>

#include "game_fixture.h"

namespace {

using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

// Checks the rules from a fixed seed: the shape of the deal, how the stock runs out, and how
// finished runs leave the tableau until the last one wins. The first two tests work on dealt
// cards, while the last writes its own piles so that a single ace completes a run.
constexpr size_t kStock = 0, kFirstHome = 1, kFirstPile = 5, kPiles = 7;

// Builds a descending run as text for set_piles. The empty name at index 0 lets a rank index the
// array directly, and the trailing space lets runs be joined: run_of('S', 13, 2) gives twelve
// spades, king to two, waiting for the ace.
std::string run_of(char suit, int from = 13, int to = 1) {
    static const char* const names[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    std::string out;
    for (int r = from; r >= to; --r) out += std::string(names[r]) + suit + " ";
    return out;
}

TEST(WillOTheWisp, DealsSevenPilesOfThree) {
    Game game = open("will-o-the-wisp", 6);
    ASSERT_EQ(game.table.slots.size(), 12u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 31u);
    std::map<std::pair<int, int>, int> seen;
    for (const Slot& slot : game.table.slots)
        for (const Card& c : slot.cards) ++seen[{c.suit, c.rank}];
    EXPECT_EQ(seen.size(), 52u);
    for (size_t i = 0; i < kPiles; ++i) {
        const std::vector<Card>& pile = game.table.slots[kFirstPile + i].cards;
        ASSERT_EQ(pile.size(), 3u);
        EXPECT_FALSE(pile[0].face_up);
        EXPECT_FALSE(pile[1].face_up);
        EXPECT_TRUE(pile[2].face_up);
    }
    EXPECT_EQ(game.table.score, "0");
    EXPECT_EQ(game.table.message, "Runs completed: 0/4   Deals left: 5");
}

TEST(WillOTheWisp, FourDealsOfSevenAndALastOfThree) {
    Game game = open("will-o-the-wisp", 6);
    const Table start = game.table;
    const char* const left[] = {"Deals left: 4", "Deals left: 3", "Deals left: 2", "Deals left: 1", "Deals left: 0"};
    int deals = 0;
    while (game.dealable && deals < 10) {
        ASSERT_TRUE(game.click(kStock));
        EXPECT_NE(game.table.message.find(left[deals]), std::string::npos) << game.table.message;
        ++deals;
    }
    EXPECT_EQ(deals, 5);
    // Four deals of seven use 28 of the 31 stock cards, so the fifth reaches only the first three
    // piles: 3 + 5 = 8 cards there, 3 + 4 = 7 on the others.
    for (size_t i = 0; i < kPiles; ++i)
        EXPECT_EQ(game.table.slots[kFirstPile + i].cards.size(), i < 3 ? 8u : 7u) << "pile " << i;
    EXPECT_FALSE(game.click(kStock));

    Game blocked = open("will-o-the-wisp", 6);
    blocked.table.slots[kFirstPile + 6].cards.clear();
    // The pile was emptied directly, not by a move, so the end test is run by hand to bring
    // dealable up to date. One gap blocks dealing although the stock still holds 31 cards.
    blocked.test_end_of_game();
    EXPECT_FALSE(blocked.dealable);
    EXPECT_EQ(blocked.rules.hint(blocked.table).rfind("Move ", 0), 0u);  // fill the gap first
}

TEST(WillOTheWisp, AFinishedRunScoresItsCardsAndTheLastOneWins) {
    Game game = open("will-o-the-wisp", 6);
    for (Slot& slot : game.table.slots) slot.cards.clear();
    set_piles(game, {{1, run_of('C')}, {2, run_of('D')}, {6, "#4H " + run_of('S', 13, 2)}, {7, "AS"},
                     {8, run_of('H', 13, 2)}, {9, "AH"}});
    const Table before = game.table;
    // The ace completes the spades, so all thirteen leave slot 6 and the four under them turns up.
    // Three runs of 13 make 39.
    ASSERT_TRUE(drop(game, 7, 1, 6));
    EXPECT_EQ(game.table.score, "39");
    EXPECT_EQ(game.table.slots[6].cards, game_test::cards("4H"));
    EXPECT_EQ(game.state, GameState::Playing);
    expect_undo_redo_exact(game, before);
    // Drop the four of hearts out of the way to finish the hearts.
    game.table.slots[6].cards.clear();
    ASSERT_TRUE(drop(game, 9, 1, 8));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
}

}  // namespace
