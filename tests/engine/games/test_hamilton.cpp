// Hamilton: stock 0, waste 1, foundations 2-5, tableau 6-12; Klondike's
// layout with the tableau built down in suit.
#include <gtest/gtest.h>

#include "game.h"
#include "game_fixture.h"
#include "hint_play.h"
#include "klondike_family.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1, kFoundation = 2, kTableau = 6;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(Hamilton, DealsTheKlondikeTriangle) {
    Game game = open("hamilton", 8);
    ASSERT_EQ(game.table.slots.size(), 13u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 24u);
    for (size_t pile = 0; pile < 7; ++pile) {
        const std::vector<Card>& cards = game.table.slots[kTableau + pile].cards;
        ASSERT_EQ(cards.size(), pile + 1);
        for (size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i].face_up, i == pile) << pile << " " << i;
    }
    EXPECT_EQ(game.table.message, "Cards in stock: 24");
    EXPECT_EQ(game.table.score, "0");
}

TEST(Hamilton, BuildsDownInSuit) {
    Game game = open("hamilton", 8);
    clear(game);
    set_piles(game, {{kStock, "#2C"},
                     {kWaste, "6H"},
                     {kFoundation, "AS 2S 3S 4S 5S"},
                     {kTableau, "#9C 7H"},
                     {kTableau + 1, "7S"},
                     {kTableau + 2, "KD QD JD"},
                     {kTableau + 3, "QC JH"},
                     {kTableau + 4, "6S"},
                     {kTableau + 5, "KH QS"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    } cases[] = {
        {"six of hearts onto the seven of hearts", kWaste, 1, kTableau, true},
        {"six of hearts onto the seven of spades", kWaste, 1, kTableau + 1, false},
        {"six of spades onto the seven of spades", kTableau + 4, 1, kTableau + 1, true},
        {"suited run of three into an empty pile", kTableau + 2, 3, kTableau + 6, true},
        {"suited queen and jack into an empty pile", kTableau + 2, 2, kTableau + 6, false},
        {"mixed run moves as one", kTableau + 3, 2, kTableau + 6, false},
        {"mixed run's king into an empty pile", kTableau + 5, 2, kTableau + 6, false},
        {"five of spades back from its foundation", kFoundation, 1, kTableau + 4, true},
        {"jack of diamonds onto the queen of spades", kTableau + 2, 1, kTableau + 5, false},
        {"a card onto the stock", kWaste, 1, kStock, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    // Taking the seven of hearts away turns up the card below it.
    set_piles(game, {{kTableau + 6, "8H"}});
    ASSERT_TRUE(drop(game, kTableau, 1, kTableau + 6));
    EXPECT_EQ(game.table.slots[kTableau].cards, game_test::cards("9C"));
    EXPECT_EQ(game.table.score, "5");
}

TEST(Hamilton, TheStockTurnsOverAgainAndAgain) {
    Game game = open("hamilton", 8);
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < 24; ++i) ASSERT_TRUE(game.click(kStock));
        EXPECT_EQ(game.table.message, "Cards in stock: 0");
        EXPECT_TRUE(game.dealable);
        ASSERT_TRUE(game.click(kStock));
        EXPECT_EQ(game.table.slots[kStock].cards.size(), 24u);
    }
    auto options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Deal three");
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(8), std::nullopt);
    game.deal();
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 3u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 21u);
}

TEST(Hamilton, WinAndHint) {
    Game game = open("hamilton", 8);
    clear(game);
    set_piles(game, {{kStock, "#2C"}, {kTableau, "#9C 7H"}, {kTableau + 1, "8D"}, {kTableau + 2, "8H"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the seven of hearts onto the eight of hearts.");

    clear(game);
    for (uint8_t suit = 0; suit < 4; ++suit)
        for (uint8_t rank = 1; rank <= 13; ++rank)
            if (!(suit == 0 && rank == 13)) game.table.slots[kFoundation + suit].cards.push_back(Card{true, suit, rank});
    set_piles(game, {{kTableau + 3, "KC"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, kTableau + 3, 1, kFoundation));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
}

// When nothing can go home any more, the game ends Lost even with cards in
// the stock, and then Deal is off and the hint no longer asks for a deal.
TEST(Hamilton, LostWithCardsInTheStockTurnsDealOff) {
    klondike_family::expect_lost_with_deal_off("hamilton", "#10D #QS");
}

// Following the hints, through the stock and its turning over: every hint
// names a legal move or the Deal action, and a hint without either comes
// only when the game has ended.
TEST(Hamilton, HintsNameLegalMoves) {
    const int steps = 150;  // fewer in the checked build: see play_hints
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("hamilton", seed);
        moves += game_test::play_hints(game, steps, {"Deal a new card from the stock.", "Turn the waste back over into the stock."});
    }
    EXPECT_GT(moves, 20);
}

}  // namespace
