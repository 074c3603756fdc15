// Whitehead: stock 0, waste 1, foundations 2-5, tableau 6-12, dealt face up;
// builds down in colour, only suited runs move together.
#include <gtest/gtest.h>

#include "game.h"
#include "game_fixture.h"
#include "hint_play.h"
#include "hints_to_end.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1, kFoundation = 2, kTableau = 6;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(Whitehead, DealsFaceUpAndTurnsTheStockOnce) {
    Game game = open("whitehead", 9);
    ASSERT_EQ(game.table.slots.size(), 13u);
    for (size_t pile = 0; pile < 7; ++pile) {
        const std::vector<Card>& cards = game.table.slots[kTableau + pile].cards;
        ASSERT_EQ(cards.size(), pile + 1);
        for (const Card& c : cards) EXPECT_TRUE(c.face_up);
    }
    EXPECT_EQ(game.table.message, "Cards in stock: 24");
    EXPECT_TRUE(game.rules.options(game.table).empty());
    for (int i = 0; i < 24; ++i) game.deal();
    EXPECT_FALSE(game.dealable);
    EXPECT_EQ(game.table.message, "Cards in stock: 0");
}

TEST(Whitehead, WhereCardsMayGo) {
    Game game = open("whitehead", 9);
    clear(game);
    set_piles(game, {{kStock, "#2C"},
                     {kWaste, "8D"},
                     {kFoundation, "AS 2S"},
                     {kTableau, "9H"},
                     {kTableau + 1, "9S"},
                     {kTableau + 2, "JC 10C 9C"},
                     {kTableau + 3, "QD JH"},
                     {kTableau + 4, "10H"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    } cases[] = {
        {"eight of diamonds on the nine of hearts", kWaste, 1, kTableau, true},
        {"eight of diamonds on the nine of spades", kWaste, 1, kTableau + 1, false},
        {"waste card into an empty pile", kWaste, 1, kTableau + 5, true},
        {"suited run of three into an empty pile", kTableau + 2, 3, kTableau + 5, true},
        {"suited pair into an empty pile", kTableau + 2, 2, kTableau + 5, true},
        {"red pair of two suits", kTableau + 3, 2, kTableau + 5, false},
        {"its jack alone", kTableau + 3, 1, kTableau + 5, true},
        {"nine of clubs on the ten of hearts", kTableau + 2, 1, kTableau + 4, false},
        {"two of spades back from the foundation", kFoundation, 1, kTableau + 5, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
}

TEST(Whitehead, HintPrefersSuitedBuildsAndTheLastCardWins) {
    Game game = open("whitehead", 9);
    clear(game);
    set_piles(game, {{kStock, "#AC"}, {kTableau, "5C 9D"}, {kTableau + 1, "10D"}, {kTableau + 2, "10H"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of diamonds onto the ten of diamonds.");
    set_piles(game, {{kTableau + 1, "10S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of diamonds onto the ten of hearts.");

    clear(game);
    for (uint8_t suit = 0; suit < 4; ++suit)
        for (uint8_t rank = 1; rank <= 13; ++rank)
            if (!(suit == 2 && rank == 13)) game.table.slots[kFoundation + suit].cards.push_back(Card{true, suit, rank});
    set_piles(game, {{kTableau + 6, "KH"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, kTableau + 6, 1, kFoundation + 2));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
}

TEST(Whitehead, LostWhenTheStockIsGoneAndNothingHelps) {
    Game game = open("whitehead", 9);
    clear(game);
    // The queen could go back and forth between the two kings, which helps
    // nothing; the game is over.
    set_piles(game, {{kWaste, "4C AD"},
                     {kTableau, "KH"},
                     {kTableau + 1, "KD QH"},
                     {kTableau + 2, "2S 7C"},
                     {kTableau + 3, "3S 9S"},
                     {kTableau + 4, "5H JC"},
                     {kTableau + 5, "6D 2C"},
                     {kTableau + 6, "4H 8H"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, kWaste, 1, kFoundation));
    EXPECT_EQ(game.state, GameState::Lost);
}

// Once the stock is out, the card a foundation wants may lie under a run on
// the card it was built on and a king, which the rules of thumb leave alone;
// the hint then names the first move of the end test's line home instead of
// saying no moves are left while the game goes on. Deal 43 played by the
// hints came to this position.
TEST(Whitehead, HintFollowsTheLineHomeWhereTheRulesOfThumbSeeNothing) {
    Game game = open("whitehead", 43);
    clear(game);
    set_piles(game, {{kFoundation, "AH 2H 3H 4H 5H"},
                     {kFoundation + 1, "AD 2D 3D 4D"},
                     {kFoundation + 2, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC"},
                     {kFoundation + 3, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS KS"},
                     {kTableau, "QH JH 10H 9H 8H 7H"},
                     {kTableau + 3, "6H KD 5D KH QD JD 10D 9D 8D 7D 6D"}});
    game.start_playing();
    game.test_end_of_game();
    ASSERT_EQ(game.state, GameState::Playing);
    EXPECT_NE(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
    game_test::play_hints_to_end(game, 60);
    EXPECT_EQ(game.state, GameState::Won);
}

// Following the hints: every hint names a legal move, and a hint without a
// move comes only when the game has ended.
TEST(Whitehead, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("whitehead", seed);
        moves += game_test::play_hints(game, 150, "Deal a new card from the stock.");
    }
    EXPECT_GT(moves, 20);
}

// The game ends once no line of moves, dealing included, can bring another
// card home, even with cards in the stock; Deal is then off and the hint
// says the game is over.
TEST(Whitehead, EndsWhenNoCardCanGoHomeThoughTheStockHasCards) {
    struct Case {
        const char* what;
        const char* stock;
        const char* buried;  // the first pile
        const char* other;   // the second pile
        GameState state;
    } cases[] = {
        {"no ace anywhere within reach", "#2C #7H", "AS 9D", "10S", GameState::Lost},
        {"an ace in the stock", "#AC #7H", "AS 9D", "10S", GameState::Playing},
        {"the nine can move off the ace", "#2C #7H", "AS 9D", "10H", GameState::Playing},
        {"a stock card takes the nine off the ace", "#2C #10D", "AS 9D", "10S", GameState::Playing},
    };
    for (const Case& c : cases) {
        Game game = open("whitehead", 9);
        clear(game);
        // Every pile holds a card that nothing builds on, so none empties.
        set_piles(game, {{kStock, c.stock}, {kWaste, "KC"}, {kTableau, c.buried}, {kTableau + 1, c.other},
                         {kTableau + 2, "5C"}, {kTableau + 3, "7D"}, {kTableau + 4, "JH"},
                         {kTableau + 5, "3S"}, {kTableau + 6, "KD"}});
        game.start_playing();
        game.test_end_of_game();
        EXPECT_EQ(game.state, c.state) << c.what;
        EXPECT_EQ(game.dealable, c.state == GameState::Playing) << c.what;
        if (c.state == GameState::Lost) {
            EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.")
                << c.what;
        }
    }
}

}  // namespace
