// Spiderette: Spider from one deck and seven piles dealt as in Klondike.
// Slots: stock 0, foundations 1-4, tableau 5-11.
#include <gtest/gtest.h>

#include <map>

#include "game_fixture.h"

namespace {

using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

// Checks a one-deck spider game: its opening deal, the uneven last deal from the stock, which
// groups may move, how finished runs score and win, and the options for fewer suits. Tests about
// moves open a seeded game, empty the slots and set up a small position, while the others use the
// cards as dealt. Slot numbers in those positions are often written as plain numbers, so they
// depend on the same layout as the constants here.
constexpr size_t kStock = 0, kFirstHome = 1, kFirstPile = 5, kPiles = 7;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

// The text lists cards from high to low, so a run ending at two needs only the ace to be complete.
// Bounds outside 1 to 13 would read past the name table.
std::string run_of(char suit, int from = 13, int to = 1) {
    static const char* const names[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    std::string out;
    for (int r = from; r >= to; --r) out += std::string(names[r]) + suit + " ";
    return out;
}

TEST(Spiderette, DealsSevenPilesAsInKlondike) {
    Game game = open("spiderette", 2);
    ASSERT_EQ(game.table.slots.size(), 12u);
    // The piles take 1 + 2 + ... + 7 = 28 cards, and 52 - 28 = 24.
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 24u);
    for (size_t f = 0; f < 4; ++f) {
        EXPECT_TRUE(game.table.slots[kFirstHome + f].cards.empty());
        EXPECT_EQ(game.table.slots[kFirstHome + f].x, 3.0 + f);
    }
    std::map<std::pair<int, int>, int> seen;
    for (const Slot& slot : game.table.slots)
        for (const Card& c : slot.cards) ++seen[{c.suit, c.rank}];
    EXPECT_EQ(seen.size(), 52u);
    for (size_t i = 0; i < kPiles; ++i) {
        const Slot& pile = game.table.slots[kFirstPile + i];
        ASSERT_EQ(pile.cards.size(), i + 1);
        for (size_t k = 0; k < i; ++k) EXPECT_FALSE(pile.cards[k].face_up);
        EXPECT_TRUE(pile.cards.back().face_up);
    }
    EXPECT_EQ(game.table.score, "0");
    EXPECT_EQ(game.table.message, "Runs completed: 0/4   Stock left: 24");
    EXPECT_TRUE(game.dealable);
}

TEST(Spiderette, ThreeDealsOfSevenThenThreeCards) {
    Game game = open("spiderette", 2);
    const Table start = game.table;
    int deals = 0;
    while (game.dealable && deals < 10) {
        const Table before = game.table;
        game.deal();
        // Undo and redo are tried on the first deal only. The helper has to leave that deal done:
        // were it left undone, the stock would need one more deal and the count below would be
        // five.
        if (deals == 0) expect_undo_redo_exact(game, before);
        ++deals;
    }
    // 24 cards make three full rounds of seven and a last one of three.
    EXPECT_EQ(deals, 4);
    EXPECT_TRUE(game.table.slots[kStock].cards.empty());
    // The short last round reaches only the first three piles, so those gain four cards and the
    // others three.
    for (size_t i = 0; i < kPiles; ++i)
        EXPECT_EQ(game.table.slots[kFirstPile + i].cards.size(), start.slots[kFirstPile + i].cards.size() + (i < 3 ? 4 : 3))
            << "pile " << i;
    EXPECT_EQ(game.table.score, "0");  // deals cost nothing here
    EXPECT_EQ(game.table.message, "Runs completed: 0/4   Stock left: 0");

    // No deal while a pile is empty.
    Game blocked = open("spiderette", 2);
    blocked.table.slots[kFirstPile].cards.clear();
    // The pile was emptied behind the game's back, so the end check runs before the test reads
    // whether a deal is allowed.
    blocked.test_end_of_game();
    EXPECT_FALSE(blocked.dealable);
    EXPECT_FALSE(blocked.click(kStock));
    EXPECT_EQ(blocked.table.slots[kStock].cards.size(), 24u);
}

TEST(Spiderette, MovesAndFinishedRuns) {
    Game game = open("spiderette", 2);
    clear(game);
    set_piles(game, {{kStock, "#2C #3C"},
                     {5, "#9D " + run_of('C', 13, 2)},
                     {6, "AC"},
                     {7, "9H 8S 7S"},
                     {8, "10D"}});
    struct Case {
        size_t from, n, to;
        bool allowed;
    };
    // In order: an eight does not fit on a ten; the nine would fit, but its group mixes hearts and
    // spades; a seven does not fit on a ten; an ace does not fit on a seven; two spades in
    // sequence may go to an empty pile.
    const Case cases[] = {{7, 2, 8, false}, {7, 3, 8, false}, {7, 1, 8, false}, {6, 1, 7, false}, {7, 2, 9, true}};
    for (const Case& c : cases)
        EXPECT_EQ(game_test::can_drop(game, c.from, c.n, c.to), c.allowed) << c.from << "->" << c.to;
    ASSERT_TRUE(drop(game, 7, 1, 9));  // a plain move scores nothing
    EXPECT_EQ(game.table.score, "0");
    // Taken after the plain move, so the undo check at the end covers just the drop that finishes
    // the run.
    const Table before = game.table;
    ASSERT_TRUE(drop(game, 6, 1, 5));
    EXPECT_EQ(game.table.slots[kFirstHome].cards.size(), 13u);
    // The thirteen clubs leave as one, and the nine of diamonds beneath them, dealt face down,
    // must now be face up.
    EXPECT_EQ(game.table.slots[5].cards, game_test::cards("9D"));
    EXPECT_EQ(game.table.score, "13");
    EXPECT_EQ(game.table.message, "Runs completed: 1/4   Stock left: 2");
    expect_undo_redo_exact(game, before);
}

TEST(Spiderette, TheFourthRunWins) {
    Game game = open("spiderette", 2);
    clear(game);
    // Three runs are placed without being played, yet the final score is 52, so those 39 cards
    // count as well as the 13 just finished.
    set_piles(game, {{1, run_of('C')}, {2, run_of('D')}, {3, run_of('H')}, {8, run_of('S', 13, 2)}, {9, "AS"}});
    ASSERT_TRUE(drop(game, 9, 1, 8));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
}

TEST(Spiderette, SuitOptionsMakeCopiesOfFewerSuits) {
    Game game = open("spiderette", 2);
    ASSERT_EQ(game.rules.options(game.table).size(), 3u);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(2), std::nullopt);
    std::map<int, int> per_suit;
    for (const Slot& slot : game.table.slots)
        for (const Card& c : slot.cards) ++per_suit[c.suit];
    EXPECT_EQ(per_suit, (std::map<int, int>{{3, 52}}));
    game.set_option(1, true);
    ASSERT_EQ(game.deal_with_seed(2), std::nullopt);
    // The counts are only ever added to, so the first deal's 52 cards must be dropped before
    // counting again.
    per_suit.clear();
    for (const Slot& slot : game.table.slots)
        for (const Card& c : slot.cards) ++per_suit[c.suit];
    EXPECT_EQ(per_suit, (std::map<int, int>{{2, 26}, {3, 26}}));
}

}  // namespace
