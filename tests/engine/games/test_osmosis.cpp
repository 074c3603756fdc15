// Osmosis: reserves 0-3, foundations 4-7 (top to bottom), stock 8, waste 9.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_fixture.h"
#include "games/hint_play.h"

namespace {

using namespace game_test;

constexpr size_t kStock = 8, kWaste = 9;

TEST(Osmosis, DealsFourClosedReservesABaseCardAndTheStock) {
    Game game = open("osmosis", 4);
    ASSERT_EQ(game.table.slots.size(), 10u);
    for (size_t r = 0; r < 4; ++r) {
        const auto& pile = game.table.slots[r].cards;
        ASSERT_EQ(pile.size(), 4u);
        for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(pile[i].face_up);
        EXPECT_TRUE(pile[3].face_up);
    }
    ASSERT_EQ(game.table.slots[4].cards.size(), 1u);
    EXPECT_TRUE(game.table.slots[4].cards[0].face_up);
    EXPECT_EQ(game.table.slots[4].expansion, SlotExpansion::ExpandedRight);
    for (size_t f = 5; f < 8; ++f) EXPECT_TRUE(game.table.slots[f].cards.empty());
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 35u);
    EXPECT_TRUE(game.table.slots[kWaste].cards.empty());
    EXPECT_EQ(game.table.score, "1");
    EXPECT_EQ(game.table.score, "1");
    EXPECT_EQ(game.table.message, "Stock left: 35");
    EXPECT_TRUE(game.dealable);
}

TEST(Osmosis, WhereCardsMayGo) {
    Game game = open("osmosis", 4);
    clear_table(game);
    // Base five of hearts; the spades started below it; the third foundation empty.
    set_piles(game, {{4, "5H 9H KH"}, {5, "5S 9S"}, {kStock, "#2C"}});
    struct Case {
        const char* what;
        const char* top;  // the card on a reserve pile
        size_t to;
        bool allowed;
    } cases[] = {
        {"any heart onto the top foundation", "2H", 4, true},
        {"another suit onto the top foundation", "2S", 4, false},
        {"a spade whose rank is above", "KS", 5, true},
        {"a spade whose rank is not above", "7S", 5, false},
        {"a club of the base rank starts the third", "5C", 6, true},
        {"a card of another rank cannot start it", "6C", 6, false},
        {"the fourth waits for the third", "5C", 7, false},
        {"an unused suit of the base rank starts it too", "5D", 6, true},
        {"the base suit cannot start another", "5H", 6, false},
        {"no card goes onto the stock", "2H", kStock, false},
        {"no card goes onto another reserve", "2H", 1, false},
    };
    for (const Case& c : cases) {
        set_piles(game, {{0, std::string("#3D ") + c.top}});
        EXPECT_EQ(can_drop(game, 0, 1, c.to), c.allowed) << c.what;
    }
    // Only the single top card lifts; foundation cards stay.
    set_piles(game, {{0, "3D 4D"}, {1, "#3C 4C"}});
    EXPECT_FALSE(game.drag_valid(0, 0));
    EXPECT_FALSE(game.drag_valid(1, 0));
    EXPECT_FALSE(game.drag_valid(4, 2));
    EXPECT_FALSE(game.drag_valid(kStock, 0));
}

TEST(Osmosis, AReserveCardGoesHomeAndTheNextOneTurnsUp) {
    Game game = open("osmosis", 4);
    clear_table(game);
    set_piles(game, {{4, "5H"}, {0, "#2C #3C 8H"}, {kStock, "#2D"}});
    const Table before = game.table;
    game.start_playing();
    game.double_click(0);
    EXPECT_EQ(game.table.slots[4].cards, cards("5H 8H"));
    EXPECT_EQ(game.table.slots[0].cards, cards("#2C 3C"));
    EXPECT_EQ(game.table.score, "2");
    expect_undo_redo_exact(game, before);
    game.double_click(0);  // the three of clubs has no home
    EXPECT_EQ(game.table.slots[0].cards.size(), 2u);
}

TEST(Osmosis, TheStockDealsThreeOrOneAndTurnsOverInOrder) {
    Game game = open("osmosis", 4);
    const std::vector<Card> stock = game.table.slots[kStock].cards;
    ASSERT_TRUE(game.click(kStock));
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 3u);
    EXPECT_EQ(game.table.slots[kWaste].cards.back(), (Card{true, stock[32].suit, stock[32].rank}));
    for (int i = 0; i < 11; ++i) game.deal();
    EXPECT_TRUE(game.table.slots[kStock].cards.empty());
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 35u);
    ASSERT_TRUE(game.dealable);
    game.deal();  // turn over: the same order as dealt
    EXPECT_EQ(game.table.slots[kStock].cards, stock);
    EXPECT_TRUE(game.table.slots[kWaste].cards.empty());

    game.set_option(0, true);  // Deal one
    ASSERT_EQ(game.deal_with_seed(4), std::nullopt);
    game.deal();
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 1u);
    EXPECT_EQ(game.table.slots[kWaste].expansion, SlotExpansion::Normal);
    EXPECT_EQ(game.table.score, "1");
    EXPECT_EQ(game.table.message, "Stock left: 34");
}

TEST(Osmosis, APassWithoutAPlayGoesOnWhileACardCanComeHomeAndTheLastCardHomeWins) {
    Game game = open("osmosis", 4);
    clear_table(game);
    // The nine of hearts comes up on the first deal and is left there: the
    // pass ends with nothing played, yet the next pass shows the nine again,
    // so the game is not lost.
    set_piles(game, {{4, "5H"}, {kStock, "#2C #9H #3C #4C"}});
    game.start_playing();
    game.deal();
    game.deal();
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Turn the waste back over into the stock.");
    game.deal();
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_TRUE(game.dealable);
    game.deal();
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of hearts onto the five of hearts.");
    game.double_click(kWaste);
    EXPECT_EQ(game.table.slots[4].cards, cards("5H 9H"));
    // Nothing left can ever go home now.
    EXPECT_EQ(game.state, GameState::Lost);

    // Dealt three at a time the nine of hearts never comes up: it stays under
    // the three of clubs on every pass, so nothing can be played and the deal
    // is over at once.
    Game buried = open("osmosis", 4);
    clear_table(buried);
    set_piles(buried, {{4, "5H"}, {kStock, "#2C #3C #9H #4C"}});
    buried.start_playing();
    buried.test_end_of_game();
    EXPECT_EQ(buried.state, GameState::Lost);
    EXPECT_FALSE(buried.dealable);

    Game won = open("osmosis", 4);
    clear_table(won);
    set_piles(won, {{4, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH"},
                    {5, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS KS"},
                    {6, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD"},
                    {7, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC"},
                    {2, "KC"}});
    won.start_playing();
    EXPECT_TRUE(drop(won, 2, 1, 7));
    EXPECT_EQ(won.state, GameState::Won);
    EXPECT_EQ(won.table.score, "52");
}

TEST(Osmosis, HintsStartAFoundationFirstThenPlayReservesThenDeal) {
    Game game = open("osmosis", 4);
    clear_table(game);
    set_piles(game, {{4, "5H"}, {0, "7H"}, {1, "5C"}, {kStock, "#6H"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the five of clubs onto an empty foundation.");
    set_piles(game, {{1, ""}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the seven of hearts onto the five of hearts.");
    set_piles(game, {{0, ""}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal the next three cards from the stock.");
}

TEST(Osmosis, FollowingTheHintsPlaysLegalMovesToTheEnd) {
    for (uint64_t seed : {1, 2, 3}) {
        Game game = open("osmosis", seed);
        game.start_playing();
        int moves = play_by_top_card_hints(game, {"Deal the next three cards from the stock.", "Turn the waste back over into the stock."});
        EXPECT_GT(moves, 0) << "seed " << seed;
        // The hints stop only when the game has ended.
        EXPECT_TRUE(game.state == GameState::Won || game.state == GameState::Lost)
            << "seed " << seed << ": " << game.rules.hint(game.table);
    }
}

}  // namespace
