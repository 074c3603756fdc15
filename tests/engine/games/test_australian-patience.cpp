// Australian Patience: stock 0, waste 1, foundations 2-5, tableau 6-12; seven
// piles of four face up, built down in suit, any face-up card moving with
// the cards on it.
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

TEST(AustralianPatience, SevenPilesOfFourFaceUp) {
    Game game = open("australian-patience", 7);
    ASSERT_EQ(game.table.slots.size(), 13u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 24u);
    for (size_t pile = 0; pile < 7; ++pile) {
        const std::vector<Card>& cards = game.table.slots[kTableau + pile].cards;
        ASSERT_EQ(cards.size(), 4u);
        for (const Card& c : cards) EXPECT_TRUE(c.face_up);
    }
    EXPECT_EQ(game.table.message, "Foundations: 0/52  Stock: 24");
}

TEST(AustralianPatience, GroupsMoveByTheirLowestCard) {
    Game game = open("australian-patience", 7);
    clear(game);
    set_piles(game, {{kStock, "#2C"},
                     {kWaste, "6H"},
                     {kFoundation, "AD 2D"},
                     {kTableau, "9C 3D 8S QH"},
                     {kTableau + 1, "9S"},
                     {kTableau + 2, "7H"},
                     {kTableau + 3, "5C KD 2S"},
                     {kTableau + 4, "10C"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    } cases[] = {
        {"eight of spades with the queen on it onto the nine of spades", kTableau, 2, kTableau + 1, true},
        {"three of diamonds with two cards on it home", kTableau, 3, kFoundation, false},
        {"nine of clubs and everything on it onto the ten of clubs", kTableau, 4, kTableau + 4, true},
        {"eight of spades onto the nine of clubs", kTableau, 2, kTableau + 4, false},
        {"six of hearts onto the seven of hearts", kWaste, 1, kTableau + 2, true},
        {"king of diamonds with the two on it into an empty pile", kTableau + 3, 2, kTableau + 5, true},
        {"five of clubs group into an empty pile", kTableau + 3, 3, kTableau + 5, false},
        {"two of diamonds back from the foundation", kFoundation, 1, kTableau + 5, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    // The hint digs out the three of diamonds from under the higher cards.
    EXPECT_EQ(game.rules.hint(game.table), "Move the eight of spades onto the nine of spades.");
    game.start_playing();
    ASSERT_TRUE(drop(game, kTableau, 2, kTableau + 1));
    EXPECT_EQ(game.rules.hint(game.table), "Move the three of diamonds onto the two of diamonds.");
    game.double_click(kTableau);
    EXPECT_EQ(game.table.score, "3");
}

TEST(AustralianPatience, OnePassUnlessTheOptionAllowsMore) {
    Game game = open("australian-patience", 7);
    for (int i = 0; i < 24; ++i) ASSERT_TRUE(game.click(kStock));
    EXPECT_FALSE(game.dealable);
    auto options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Unlimited redeals");
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(7), std::nullopt);
    for (int i = 0; i < 24; ++i) ASSERT_TRUE(game.click(kStock));
    EXPECT_TRUE(game.dealable);
    ASSERT_TRUE(game.click(kStock));
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 24u);
}

TEST(AustralianPatience, WonOrLost) {
    Game game = open("australian-patience", 7);
    clear(game);
    // Every group sits on the card it was built on or on a pile's bottom.
    set_piles(game, {{kWaste, "QH 2C"},
                     {kFoundation, "AC"},
                     {kTableau, "KS QS"},
                     {kTableau + 1, "4D"},
                     {kTableau + 2, "7C"},
                     {kTableau + 3, "9H"},
                     {kTableau + 4, "JD"},
                     {kTableau + 5, "3S"},
                     {kTableau + 6, "5H"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, kWaste, 1, kFoundation));
    EXPECT_EQ(game.state, GameState::Lost);

    Game won = open("australian-patience", 7);
    clear(won);
    for (uint8_t suit = 0; suit < 4; ++suit)
        for (uint8_t rank = 1; rank <= 13; ++rank)
            if (!(suit == 2 && rank == 13)) won.table.slots[kFoundation + suit].cards.push_back(Card{true, suit, rank});
    set_piles(won, {{kTableau, "KH"}});
    won.start_playing();
    ASSERT_TRUE(drop(won, kTableau, 1, kFoundation + 2));
    EXPECT_EQ(won.state, GameState::Won);
}

// Following the hints: every hint names a legal move, and a hint without a
// move comes only when the game has ended.
TEST(AustralianPatience, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("australian-patience", seed);
        moves += game_test::play_hints(game, 150, "Deal a new card from the stock. Cards left on the waste may get buried.");
    }
    EXPECT_GT(moves, 20);
}

// The game ends once no line of moves, dealing included, can bring another
// card home, even with cards in the stock; Deal is then off and the hint
// says so. Random legal play of seed 1 once left this position going.
TEST(AustralianPatience, EndsWhenNoCardCanGoHomeThoughTheStockHasCards) {
    Game game = open("australian-patience", 1);
    for (Slot& slot : game.table.slots) slot.cards.clear();
    set_piles(game, {{1, "7S 9H 2S 3H 8C 2H 4C AC 3S 3D 9D QD QH QS 6H KS 5C"},
                     {2, "AD"}, {3, "AS"}, {5, "AH"},
                     {6, "7D 6D 5D KD"}, {7, "8D 5S JD 10D 8S"}, {8, "9S JC 10C 9C 4D 8H 7H"},
                     {9, "3C 2D JH 5H 4H 2C"}, {10, "KH 10H"}, {11, "6S KC"}, {12, "10S JS"}});
    struct Case {
        const char* stock;
        GameState state;
    } cases[] = {
        {"#QC #4S #6C #7C", GameState::Lost},
        {"#QC #2S #6C #7C", GameState::Playing},  // the two of spades comes up
    };
    for (const Case& c : cases) {
        set_piles(game, {{0, c.stock}});
        game.state = GameState::Playing;
        game.test_end_of_game();
        EXPECT_EQ(game.state, c.state) << c.stock;
        EXPECT_EQ(game.dealable, c.state == GameState::Playing) << c.stock;
        if (c.state == GameState::Lost) {
            EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.")
                << c.stock;
        }
    }
}

}  // namespace
