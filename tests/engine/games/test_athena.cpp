// Athena: stock 0, waste 1, foundations 2-5, tableau 6-12; four cards a pile,
// alternately face down and face up.
#include <gtest/gtest.h>

#include "game.h"
#include "game_fixture.h"
#include "hint_play.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1, kFoundation = 2, kTableau = 6;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(Athena, DealsDownUpDownUp) {
    Game game = open("athena", 5);
    ASSERT_EQ(game.table.slots.size(), 13u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 24u);
    for (size_t pile = 0; pile < 7; ++pile) {
        const std::vector<Card>& cards = game.table.slots[kTableau + pile].cards;
        ASSERT_EQ(cards.size(), 4u);
        EXPECT_FALSE(cards[0].face_up);
        EXPECT_TRUE(cards[1].face_up);
        EXPECT_FALSE(cards[2].face_up);
        EXPECT_TRUE(cards[3].face_up);
    }
    EXPECT_EQ(game.table.message, "Foundations: 0/52  Stock: 24");
}

TEST(Athena, AFaceUpCardUnderAHiddenOneWaitsItsTurn) {
    Game game = open("athena", 5);
    clear(game);
    set_piles(game, {{kStock, "#2C"},
                     {kWaste, "8D"},
                     {kFoundation, "AC"},
                     {kTableau, "#JD 5H #9S 9C"},
                     {kTableau + 1, "10H"},
                     {kTableau + 2, "6S"},
                     {kTableau + 3, "KS QD"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    } cases[] = {
        {"nine of clubs on the ten of hearts", kTableau, 1, kTableau + 1, true},
        {"five of hearts with the cards over it", kTableau, 3, kTableau + 2, false},
        {"eight of diamonds on the nine of clubs", kWaste, 1, kTableau, true},
        {"king run into an empty pile", kTableau + 3, 2, kTableau + 4, true},
        {"queen alone into an empty pile", kTableau + 3, 1, kTableau + 4, false},
        {"ace of clubs back from its foundation", kFoundation, 1, kTableau + 4, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    game.start_playing();
    ASSERT_TRUE(drop(game, kTableau, 1, kTableau + 1));
    // The hidden nine turned up; the five under it is still stuck.
    EXPECT_EQ(game.table.slots[kTableau].cards, game_test::cards("#JD 5H 9S"));
    EXPECT_FALSE(can_drop(game, kTableau, 2, kTableau + 2));
    // The hint frees it by moving the nine away.
    set_piles(game, {{kTableau + 5, "10D"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of spades onto the ten of diamonds.");
    ASSERT_TRUE(drop(game, kTableau, 1, kTableau + 5));
    EXPECT_TRUE(drop(game, kTableau, 1, kTableau + 2));
    EXPECT_EQ(game.table.slots[kTableau].cards, game_test::cards("JD"));
}

TEST(Athena, UnlimitedPassesDealingOneOrThree) {
    Game game = open("athena", 5);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 24; ++i) ASSERT_TRUE(game.click(kStock));
        ASSERT_TRUE(game.dealable);
        ASSERT_TRUE(game.click(kStock));
    }
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 24u);
    auto options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].text, "Deal one");
    EXPECT_EQ(options[1].text, "Deal three");
    EXPECT_EQ(options[1].group, options[0].group);
    game.set_option(1, true);
    ASSERT_EQ(game.deal_with_seed(5), std::nullopt);
    game.deal();
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 3u);
    EXPECT_FALSE(game.rules.options(game.table)[0].value);
}

TEST(Athena, TheLastCardHomeWins) {
    Game game = open("athena", 5);
    clear(game);
    for (uint8_t suit = 0; suit < 4; ++suit)
        for (uint8_t rank = 1; rank <= 13; ++rank)
            if (!(suit == 1 && rank == 13)) game.table.slots[kFoundation + suit].cards.push_back(Card{true, suit, rank});
    set_piles(game, {{kWaste, "KD"}});
    game.start_playing();
    game.double_click(kWaste);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.message, "Foundations: 52/52  Stock: 0");
}

// Seed 12 played by the hints came to this position: the two of hearts can
// move onto the three of spades, and the three of clubs under it then goes
// home with three more cards. The game goes on, and the hint finds it.
TEST(Athena, MovingABuiltCardThatFreesACardForAFoundationKeepsTheGameGoing) {
    Game game = open("athena", 12);
    game_test::clear_table(game);
    set_piles(game, {{0, "#6D #QS #KD #7C #9S"},
                     {1, "7D 10S 10C 8S 9C 5S"},
                     {2, "AD 2D 3D"},
                     {3, "AC 2C"},
                     {6, "#JC KC"},
                     {7, "KS QH JS"},
                     {8, "#8D 10H #JD 7H 6C 5H 4S 3H 2S"},
                     {9, "#AS 9H #AH 8H 7S 6H 5C 4D 3C 2H"},
                     {10, "#JH 6S 5D 4C"},
                     {11, "#10D 4H 3S"},
                     {12, "#8C QD #9D KH QC"}});
    game.start_playing();
    game.test_end_of_game();
    ASSERT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of hearts onto the three of spades.");
    game_test::play_hints(game, 10, std::vector<std::string>{"Deal a new card from the stock."});
    size_t home = 0;
    for (size_t f = 2; f < 6; ++f) home += game.table.slots[f].cards.size();
    EXPECT_GE(home, 9u);
}

// Following the hints, through the stock and its turning over: every hint
// names a legal move or the Deal action, and a hint without either comes
// only when the game has ended.
TEST(Athena, HintsNameLegalMoves) {
    const int steps = 150;  // fewer in the checked build: see play_hints
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("athena", seed);
        moves += game_test::play_hints(game, steps, {"Deal a new card from the stock.", "Turn the waste back over into the stock."});
    }
    EXPECT_GT(moves, 20);
}

}  // namespace
