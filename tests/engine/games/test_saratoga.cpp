// Saratoga: stock 0, waste 1, foundations 2-5, tableau 6-12; Klondike dealt
// face up, three cards a deal, unlimited passes.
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

TEST(Saratoga, DealsEveryTableauCardFaceUp) {
    Game game = open("saratoga", 2);
    ASSERT_EQ(game.table.slots.size(), 13u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 24u);
    for (size_t pile = 0; pile < 7; ++pile) {
        const std::vector<Card>& cards = game.table.slots[kTableau + pile].cards;
        ASSERT_EQ(cards.size(), pile + 1);
        for (const Card& c : cards) EXPECT_TRUE(c.face_up);
    }
    EXPECT_EQ(game.table.slots[kWaste].expansion, SlotExpansion::PartiallyExpandedRight);
    EXPECT_EQ(game.table.slots[kWaste].visible, 3u);
    EXPECT_EQ(game.table.message, "Stock left: 24");
}

TEST(Saratoga, ThreeCardsADealUnlimitedPassesOrOneByTheOption) {
    Game game = open("saratoga", 2);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 8; ++i) ASSERT_TRUE(game.click(kStock));
        EXPECT_EQ(game.table.slots[kWaste].cards.size(), 24u);
        EXPECT_TRUE(game.dealable);
        ASSERT_TRUE(game.click(kStock));
        EXPECT_EQ(game.table.slots[kStock].cards.size(), 24u);
    }
    auto options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Deal one");
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(2), std::nullopt);
    game.deal();
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 1u);
    EXPECT_EQ(game.table.slots[kWaste].expansion, SlotExpansion::Normal);
}

TEST(Saratoga, WhereCardsMayGo) {
    Game game = open("saratoga", 2);
    clear(game);
    set_piles(game, {{kStock, "#2C"},
                     {kWaste, "3D 5D"},
                     {kFoundation, "AS 2S 3S 4S 5S"},
                     {kTableau, "9H 6C"},
                     {kTableau + 1, "KH QS JD"},
                     {kTableau + 2, "QC JH 10S"},
                     {kTableau + 3, "6D"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    } cases[] = {
        {"red five on a black six", kWaste, 1, kTableau, true},
        {"red five on a red six", kWaste, 1, kTableau + 3, false},
        {"king run into an empty pile", kTableau + 1, 3, kTableau + 4, true},
        {"queen run into an empty pile", kTableau + 2, 3, kTableau + 4, false},
        {"jack and ten onto the black queen", kTableau + 2, 2, kTableau + 1, false},
        {"out-of-sequence pair", kTableau, 2, kTableau + 1, false},
        {"five of spades back onto the red six", kFoundation, 1, kTableau + 3, true},
        {"six of clubs home early", kTableau, 1, kFoundation + 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
}

TEST(Saratoga, HintThenWinOrLoss) {
    Game game = open("saratoga", 2);
    clear(game);
    set_piles(game, {{kFoundation, "AH 2H 3H 4H"},
                     {kTableau, "5H 8C"},
                     {kTableau + 1, "9D"},
                     {kTableau + 2, "KS"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the eight of clubs onto the nine of diamonds.");

    // Nothing can move once the eight lies on a five it does not fit, and
    // there is no stock to turn: the game is lost.
    set_piles(game, {{kTableau, "5H 9C"}, {kTableau + 1, ""}, {kWaste, "8H"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, kWaste, 1, kTableau));
    EXPECT_EQ(game.state, GameState::Lost);

    Game won = open("saratoga", 2);
    clear(won);
    for (uint8_t suit = 0; suit < 4; ++suit)
        for (uint8_t rank = 1; rank <= 13; ++rank)
            if (!(suit == 1 && rank == 13)) won.table.slots[kFoundation + suit].cards.push_back(Card{true, suit, rank});
    set_piles(won, {{kTableau + 5, "KD"}});
    won.start_playing();
    won.double_click(kTableau + 5);
    EXPECT_EQ(won.state, GameState::Won);
    EXPECT_EQ(won.table.score, "52");
}

// Dealing three, a card of the stock that never comes to the top of the
// waste cannot keep the game going; one that does can.
TEST(Saratoga, DealingThreeOnlyCardsThatComeUpCount) {
    struct Case {
        const char* stock;  // bottom first
        GameState after;
    } cases[] = {
        {"#10S #3D #3C #QH", GameState::Lost},     // the queen is dealt first, under two others
        {"#10S #QH #3D #3C", GameState::Playing},  // the queen is the third card: it comes up
        {"#QH", GameState::Playing},
    };
    for (const Case& c : cases) {
        Game game = open("saratoga", 2);
        clear(game);
        set_piles(game, {{kStock, c.stock},
                         {kWaste, "8H"},
                         {kFoundation, "AH 2H 3H 4H"},
                         {kTableau, "5H 9C"},
                         {kTableau + 2, "KS"}});
        game.start_playing();
        ASSERT_TRUE(drop(game, kWaste, 1, kTableau));
        EXPECT_EQ(game.state, c.after) << c.stock;
    }
}

// Every card face up: the five of clubs lies on a four it was not built
// on, and taking the six of diamonds back from its foundation lets it go.
TEST(Saratoga, TakingACardBackFromAFoundationCanKeepTheGameGoing) {
    klondike_family::check_return_line("saratoga", {{2, 3, 4, 5}, {6, 7, 8, 9, 10, 11, 12}},
                                       klondike_family::Line::FaceUp, "Move the six of diamonds onto the seven of clubs.");
}

// A random play of deal 58 took the two of diamonds back from its
// foundation onto the three of spades, with nothing of the stock fitting
// anywhere. Sending the two straight home leads back to where the game has
// been, yet it is a card home, so the game plays on and the hint sends it;
// there the three of diamonds follows it. With the three buried instead,
// the two going home is the last progress left: the game ends there.
TEST(Saratoga, ACardTakenBackCanAlwaysGoHomeAgain) {
    struct Case {
        const char* what;
        const char* pile_with_aces;  // tableau pile 3
        const char* pile_with_four;  // tableau pile 7
        GameState after_home;
    } cases[] = {
        {"three of diamonds on top", "6S AS 5H 4S 3D", "QD 9C 6H 4D 10H KD", GameState::Playing},
        {"three of diamonds buried", "6S AS 5H 4S", "QD 9C 6H 4D 3D 10H KD", GameState::Lost},
    };
    for (const Case& c : cases) {
        Game game = open("saratoga", 58);
        clear(game);
        set_piles(game, {{kStock, "#JS #8D #8H #JH #9S #9D #3H #5D #4C #QH #10D #QS #6C #7C #10S #KC #6D #7S #8S"},
                         {kFoundation + 1, "AH"},
                         {kFoundation + 2, "AD"},
                         {kFoundation + 3, "AC 2C"},
                         {kTableau, "9H"},
                         {kTableau + 1, "3S 2D"},
                         {kTableau + 2, c.pile_with_aces},
                         {kTableau + 3, "7H 10C 2S 7D"},
                         {kTableau + 4, "KH JD 3C JC 5C"},
                         {kTableau + 5, "8C QC KS 2H 4H 5S"},
                         {kTableau + 6, c.pile_with_four}});
        game.start_playing();
        game.test_end_of_game();
        ASSERT_EQ(game.state, GameState::Playing) << c.what;
        game.double_click(kTableau + 1);
        ASSERT_EQ(game.table.slots[kFoundation + 2].cards.size(), 2u) << c.what;
        EXPECT_EQ(game.state, c.after_home) << c.what;
        if (c.after_home != GameState::Playing) continue;

        // Back onto the three of spades, and home again: the position it
        // goes back to has been seen, and it is still the way on.
        ASSERT_TRUE(drop(game, kFoundation + 2, 1, kTableau + 1)) << c.what;
        EXPECT_EQ(game.state, GameState::Playing) << c.what;
        EXPECT_EQ(game.rules.hint(game.table), "Move the two of diamonds onto the ace of diamonds.") << c.what;
        game.double_click(kTableau + 1);
        EXPECT_EQ(game.state, GameState::Playing) << c.what;
        EXPECT_EQ(game.rules.hint(game.table), "Move the three of diamonds onto the two of diamonds.") << c.what;
    }
}

// Following the hints, through the stock and its turning over: every hint
// names a legal move or the Deal action, and a hint without either comes
// only when the game has ended.
TEST(Saratoga, HintsNameLegalMoves) {
    const int steps = 150;  // fewer in the checked build: see play_hints
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("saratoga", seed);
        moves += game_test::play_hints(game, steps, {"Deal the next three cards from the stock.", "Turn the waste back over into the stock."});
    }
    EXPECT_GT(moves, 20);
}

// Deal 16 by the hints, dealing three, used to deal round and round.
TEST(Saratoga, HintsNeverDealRoundAndRound) { klondike_family::expect_hints_end_without_repeat("saratoga", 16); }

}  // namespace
