// Easthaven: stock 0, foundations 1-4, tableau 5-11; no waste, the Deal
// action gives every pile a card.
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

constexpr size_t kStock = 0, kFoundation = 1, kTableau = 5;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(Easthaven, SevenPilesOfThreeAndADealForEveryPile) {
    Game game = open("easthaven", 3);
    ASSERT_EQ(game.table.slots.size(), 12u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 31u);
    for (size_t pile = 0; pile < 7; ++pile) {
        const std::vector<Card>& cards = game.table.slots[kTableau + pile].cards;
        ASSERT_EQ(cards.size(), 3u);
        EXPECT_FALSE(cards[0].face_up);
        EXPECT_FALSE(cards[1].face_up);
        EXPECT_TRUE(cards[2].face_up);
    }
    EXPECT_EQ(game.table.message, "Cards in stock: 31");

    game.table.slots[kTableau + 6].cards.clear();  // an empty pile gets its card too
    for (int deal = 0; deal < 4; ++deal) {
        ASSERT_TRUE(game.click(kStock));
        for (size_t pile = 0; pile < 6; ++pile)
            EXPECT_EQ(game.table.slots[kTableau + pile].cards.size(), 4u + deal);
        EXPECT_EQ(game.table.slots[kTableau + 6].cards.size(), 1u + deal);
        EXPECT_TRUE(game.table.slots[kTableau].cards.back().face_up);
    }
    ASSERT_TRUE(game.dealable);
    game.deal();  // the last three cards go to the three leftmost piles
    EXPECT_EQ(game.table.slots[kTableau + 2].cards.size(), 8u);
    EXPECT_EQ(game.table.slots[kTableau + 3].cards.size(), 7u);
    EXPECT_FALSE(game.dealable);
    EXPECT_FALSE(game.click(kStock));
    EXPECT_EQ(game.table.message, "Cards in stock: 0");
}

TEST(Easthaven, WhereCardsMayGoWithAndWithoutTheKingsOption) {
    Game game = open("easthaven", 3);
    clear(game);
    set_piles(game, {{kStock, "#2C"},
                     {kFoundation, "AS 2S 3S"},
                     {kTableau, "#4D 9H 8C 7D"},
                     {kTableau + 1, "10S"},
                     {kTableau + 2, "4H"},
                     {kTableau + 3, "KC QD"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool kings_only;
        bool allowed;
    } cases[] = {
        {"a run onto a fitting ten", kTableau, 3, kTableau + 1, false, true},
        {"part of a run into an empty pile", kTableau, 2, kTableau + 4, false, true},
        {"the same with kings only", kTableau, 2, kTableau + 4, true, false},
        {"a king run with kings only", kTableau + 3, 2, kTableau + 4, true, true},
        {"the face-down card too", kTableau, 4, kTableau + 4, false, false},
        {"three of spades back onto the red four", kFoundation, 1, kTableau + 2, false, true},
        {"seven of diamonds onto the black ten", kTableau, 1, kTableau + 1, false, false},
    };
    for (const Case& c : cases) {
        game.set_option(0, c.kings_only);
        EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
    }
    game.set_option(0, false);
    game.start_playing();
    ASSERT_TRUE(drop(game, kTableau, 3, kTableau + 1));
    EXPECT_EQ(game.table.slots[kTableau].cards, game_test::cards("4D"));
}

TEST(Easthaven, HintsThenWinOrLoss) {
    Game game = open("easthaven", 3);
    clear(game);
    set_piles(game, {{kStock, "#2C"}, {kTableau, "#4D 9H"}, {kTableau + 1, "10S"}, {kTableau + 2, "10C 9D"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of hearts onto the ten of spades.");
    set_piles(game, {{kTableau, "9H"}, {kTableau + 1, "#3S 10S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of hearts onto the ten of spades.");  // empties a pile
    set_piles(game, {{kTableau + 1, "#3S JS"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the jack of spades onto an empty tableau pile.");
    set_piles(game, {{kTableau + 1, "JS"}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card onto every pile.");

    clear(game);
    set_piles(game, {{kFoundation, "AH"},
                     {kTableau, "2H"},
                     {kTableau + 1, "KS"},
                     {kTableau + 2, "KC"},
                     {kTableau + 3, "9D"},
                     {kTableau + 4, "7S"},
                     {kTableau + 5, "4S"},
                     {kTableau + 6, "JD"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, kTableau, 1, kFoundation));
    // One pile is empty but moving a lone king into it helps nothing.
    EXPECT_EQ(game.state, GameState::Lost);
    game.undo();
    set_piles(game, {{kStock, "#QH"}});
    ASSERT_TRUE(drop(game, kTableau, 1, kFoundation));
    EXPECT_EQ(game.state, GameState::Playing);

    Game won = open("easthaven", 3);
    clear(won);
    for (uint8_t suit = 0; suit < 4; ++suit)
        for (uint8_t rank = 1; rank <= 13; ++rank)
            if (!(suit == 0 && rank == 13)) won.table.slots[kFoundation + suit].cards.push_back(Card{true, suit, rank});
    set_piles(won, {{kTableau + 3, "KC"}});
    won.start_playing();
    won.double_click(kTableau + 3);
    EXPECT_EQ(won.state, GameState::Won);
    EXPECT_EQ(won.table.score, "52");
}

// Taking a card back from a foundation can keep the game going here too.
TEST(Easthaven, TakingACardBackFromAFoundationCanKeepTheGameGoing) {
    klondike_family::check_return_line("easthaven", {{1, 2, 3, 4}, {5, 6, 7, 8, 9, 10, 11}},
                                       klondike_family::Line::FaceDown, "Move the six of diamonds onto the seven of clubs.");
}

// Following the hints: every hint names a legal move, and a hint without a
// move comes only when the game has ended.
TEST(Easthaven, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("easthaven", seed);
        moves += game_test::play_hints(game, 150, "Deal a new card onto every pile.");
    }
    EXPECT_GT(moves, 20);
}

}  // namespace
