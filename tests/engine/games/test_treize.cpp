// Treize: stock 0, waste 1, discard pile 2.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::cards;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1, kDiscard = 2;

TEST(Treize, TheWholeDeckStartsInTheStock) {
    Game game = open("treize", 3);
    ASSERT_EQ(game.table.slots.size(), 3u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 52u);
    for (const Card& c : game.table.slots[kStock].cards) EXPECT_FALSE(c.face_up);
    EXPECT_EQ(game.table.slots[kDiscard].x, 3.0);
    EXPECT_TRUE(game.dealable);
    EXPECT_EQ(game.table.message, "Called: none   Pass: 1   Cards left: 52");
    EXPECT_EQ(game.rules.hint(game.table), "Deal the next card and call the next rank.");
}

TEST(Treize, EachDealCallsTheNextRankAndHitsGoAway) {
    Game game = open("treize", 1);
    set_piles(game, {{kStock, "#9S #5C #2D #AH"}, {kWaste, ""}, {kDiscard, ""}});
    game.deal();  // ace called, ace turned: a hit
    EXPECT_EQ(game.table.slots[kDiscard].cards, cards("AH"));
    EXPECT_TRUE(game.table.slots[kWaste].cards.empty());
    const Table before = game.table;
    game.deal();  // two: a hit
    expect_undo_redo_exact(game, before);
    game.deal();  // three called, a five turned
    EXPECT_EQ(game.table.slots[kWaste].cards, cards("5C"));
    EXPECT_EQ(game.table.score, "2");
    EXPECT_EQ(game.table.message, "Called: 3   Pass: 1   Cards left: 2");
    EXPECT_FALSE(game.click(kWaste));  // no hit waits there
}

TEST(Treize, TheWasteTurnsOverAndTheCallsGoOn) {
    Game game = open("treize", 1);
    set_piles(game, {{kStock, "#5C #4D #2D"}, {kWaste, ""}, {kDiscard, ""}});
    game.deal();  // ace: the two misses
    game.deal();  // two: the four misses
    game.deal();  // three: the five misses
    EXPECT_TRUE(game.table.slots[kStock].cards.empty());
    EXPECT_TRUE(game.dealable);
    EXPECT_EQ(game.rules.hint(game.table), "Turn the waste over to start the next pass.");
    ASSERT_TRUE(game.click(kStock));
    EXPECT_EQ(game.table.slots[kStock].cards, cards("#5C #4D #2D"));  // in the order first dealt
    EXPECT_EQ(game.table.message, "Called: 3   Pass: 2   Cards left: 3");
    game.deal();  // four: the two misses
    game.deal();  // five: the four misses
    game.deal();  // six: the five misses
    EXPECT_EQ(game.table.slots[kDiscard].cards.size(), 0u);
    EXPECT_EQ(game.state, GameState::Lost);  // two passes in a row without a hit
}

TEST(Treize, APassWithAHitKeepsTheGameGoing) {
    Game game = open("treize", 1);
    set_piles(game, {{kStock, "#KC #7D"}, {kWaste, ""}, {kDiscard, ""}});
    game.deal();  // ace: seven misses
    game.deal();  // two: king misses
    game.deal();  // turn over, pass 2
    game.deal();  // three: seven misses
    game.deal();  // four: king misses
    EXPECT_EQ(game.state, GameState::Lost);

    Game lucky = open("treize", 1);
    set_piles(lucky, {{kStock, "#KC #2D #7D"}, {kWaste, ""}, {kDiscard, ""}});
    lucky.deal();  // ace: seven misses
    lucky.deal();  // two: hit
    lucky.deal();  // three: king misses
    lucky.deal();  // turn over
    for (int i = 0; i < 2; ++i) lucky.deal();  // four, five: both miss
    EXPECT_EQ(lucky.state, GameState::Playing);  // only one pass without a hit
}

TEST(Treize, TheLastHitWins) {
    Game game = open("treize", 1);
    set_piles(game, {{kStock, "#AC"}, {kWaste, ""}});
    game.table.slots[kDiscard].cards.assign(51, card("2C"));
    game.deal();
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
    EXPECT_FALSE(game.dealable);
}

TEST(Treize, ManualHitsWaitForThePlayer) {
    Game game = open("treize", 1);
    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Manual hits");
    EXPECT_FALSE(options[0].value);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(1), std::nullopt);
    set_piles(game, {{kStock, "#9S #2H #AH"}, {kWaste, ""}, {kDiscard, ""}});
    game.deal();  // ace: a hit, left on the waste
    EXPECT_EQ(game.table.slots[kWaste].cards, cards("AH"));
    EXPECT_EQ(game.rules.hint(game.table), "Move the ace of hearts onto the discard pile.");
    EXPECT_TRUE(can_drop(game, kWaste, 1, kDiscard));
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kWaste, 1, kDiscard));
    EXPECT_EQ(game.table.slots[kDiscard].cards, cards("AH"));
    expect_undo_redo_exact(game, before);
    game.deal();  // two: a hit, but the player deals on
    game.deal();
    EXPECT_FALSE(can_drop(game, kWaste, 1, kDiscard));  // the nine is no hit
    EXPECT_EQ(game.table.slots[kWaste].cards, cards("2H 9S"));  // the two was missed
}

}  // namespace
