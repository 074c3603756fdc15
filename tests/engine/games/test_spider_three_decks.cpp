// Spider Three Decks: three decks, thirteen piles of six, twelve runs.
// Slots: stock 0, foundations 1-12, tableau 13-25.
#include <gtest/gtest.h>

#include <map>

#include "game_fixture.h"

namespace {

using game_test::drop;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kFirstHome = 1, kFirstPile = 13, kPiles = 13;

std::string run_of(char suit, int from = 13, int to = 1) {
    static const char* const names[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    std::string out;
    for (int r = from; r >= to; --r) out += std::string(names[r]) + suit + " ";
    return out;
}

std::map<int, int> per_suit(const Table& table) {
    std::map<int, int> out;
    for (const Slot& slot : table.slots)
        for (const Card& c : slot.cards) ++out[c.suit];
    return out;
}

TEST(SpiderThreeDecks, DealsThirteenPilesOfSix) {
    Game game = open("spider-three-decks", 3);
    ASSERT_EQ(game.table.slots.size(), 26u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 78u);
    for (size_t f = 0; f < 12; ++f) EXPECT_EQ(game.table.slots[kFirstHome + f].x, 1.0 + f);
    for (size_t i = 0; i < kPiles; ++i) {
        const std::vector<Card>& pile = game.table.slots[kFirstPile + i].cards;
        ASSERT_EQ(pile.size(), 6u);
        for (size_t k = 0; k < 5; ++k) EXPECT_FALSE(pile[k].face_up);
        EXPECT_TRUE(pile[5].face_up);
    }
    std::map<std::pair<int, int>, int> seen;
    for (const Slot& slot : game.table.slots)
        for (const Card& c : slot.cards) ++seen[{c.suit, c.rank}];
    EXPECT_EQ(seen.size(), 52u);
    for (const auto& [card, n] : seen) EXPECT_EQ(n, 3);
    EXPECT_EQ(game.table.score, "500");
    EXPECT_EQ(game.table.message, "Runs completed: 0/12   Deals left: 6");
    EXPECT_EQ(game.table.width, 13);
}

TEST(SpiderThreeDecks, SixDealsOfThirteen) {
    Game game = open("spider-three-decks", 3);
    int deals = 0;
    while (game.dealable && deals < 10) {
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 6);
    for (size_t i = 0; i < kPiles; ++i) EXPECT_EQ(game.table.slots[kFirstPile + i].cards.size(), 12u);
    EXPECT_EQ(game.table.score, "494");
    EXPECT_EQ(game.table.message, "Runs completed: 0/12   Deals left: 0");
}

TEST(SpiderThreeDecks, TwelveRunsWin) {
    Game game = open("spider-three-decks", 3);
    for (Slot& slot : game.table.slots) slot.cards.clear();
    const char suits[] = "CDHSCDHSCDH";
    for (size_t f = 0; f < 11; ++f) set_piles(game, {{kFirstHome + f, run_of(suits[f])}});
    set_piles(game, {{kFirstPile + 4, run_of('S', 13, 2)}, {kFirstPile + 9, "AS"}});
    ASSERT_TRUE(drop(game, kFirstPile + 9, 1, kFirstPile + 4));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.slots[12].cards.size(), 13u);
    EXPECT_EQ(game.table.message, "Runs completed: 12/12   Deals left: 0");
}

TEST(SpiderThreeDecks, FewerSuitsFillThreeDecksWithCopies) {
    Game game = open("spider-three-decks", 3);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(3), std::nullopt);
    EXPECT_EQ(per_suit(game.table), (std::map<int, int>{{3, 156}}));
    game.set_option(1, true);
    ASSERT_EQ(game.deal_with_seed(3), std::nullopt);
    EXPECT_EQ(per_suit(game.table), (std::map<int, int>{{2, 78}, {3, 78}}));
}

}  // namespace
