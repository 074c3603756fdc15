// Gold Mine: stock 0, waste 1, foundations 2-5, tableau 6-12. Every card
// starts in the stock; the stock turns three (or one) cards and is gone
// through once.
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

// The stock spent, the given waste (bottom to top), and piles where only
// the two of hearts can move (home) unless a waste card changes that.
Game spent_stock(const char* waste) {
    Game game = open("gold-mine", 4);
    clear(game);
    set_piles(game, {{kWaste, waste},
                     {kFoundation, "AH"},
                     {kTableau, "KC QD"},
                     {kTableau + 1, "KS QH JC"},
                     {kTableau + 2, "5C"},
                     {kTableau + 3, "KD QC"},
                     {kTableau + 4, "10C"},
                     {kTableau + 5, "8H"},
                     {kTableau + 6, "9S 3S 2H"}});
    game.start_playing();
    return game;
}

TEST(GoldMine, EveryCardStartsInTheStock) {
    Game game = open("gold-mine", 4);
    ASSERT_EQ(game.table.slots.size(), 13u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 52u);
    for (const Card& c : game.table.slots[kStock].cards) EXPECT_FALSE(c.face_up);
    for (size_t i = 1; i < 13; ++i) EXPECT_TRUE(game.table.slots[i].cards.empty()) << i;
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(game.table.slots[kTableau + i].expansion, SlotExpansion::Expanded);
    EXPECT_EQ(game.table.slots[kWaste].expansion, SlotExpansion::PartiallyExpandedRight);
    EXPECT_EQ(game.table.message, "Cards in stock: 52");
    EXPECT_EQ(game.table.score, "0");
    EXPECT_TRUE(game.dealable);
}

TEST(GoldMine, TheStockTurnsThreeAtATimeAndOnlyOnce) {
    Game game = open("gold-mine", 4);
    const Card first = game.table.slots[kStock].cards.back();
    ASSERT_TRUE(game.click(kStock));
    ASSERT_EQ(game.table.slots[kWaste].cards.size(), 3u);
    EXPECT_EQ(game.table.slots[kWaste].cards.front(), (Card{true, first.suit, first.rank}));
    for (const Card& c : game.table.slots[kWaste].cards) EXPECT_TRUE(c.face_up);
    EXPECT_EQ(game.table.message, "Cards in stock: 49");
    for (int i = 0; i < 17; ++i) game.deal();  // 16 more threes and the last single card
    EXPECT_TRUE(game.table.slots[kStock].cards.empty());
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 52u);
    EXPECT_FALSE(game.dealable);
    EXPECT_FALSE(game.click(kStock));  // no second pass
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 52u);
}

TEST(GoldMine, DealOneOption) {
    Game game = open("gold-mine", 4);
    auto options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Deal one card at a time");
    EXPECT_FALSE(options[0].value);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(4), std::nullopt);
    EXPECT_EQ(game.table.slots[kWaste].expansion, SlotExpansion::Normal);
    int deals = 0;
    while (game.dealable && deals < 100) {
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 52);
}

TEST(GoldMine, WhereCardsMayGo) {
    Game game = open("gold-mine", 4);
    clear(game);
    set_piles(game, {{kStock, "#9C"},
                     {kWaste, "4D 5H"},
                     {kFoundation, "AC 2C"},
                     {kTableau, "10S 9H 8C"},
                     {kTableau + 1, "6S"},
                     {kTableau + 2, "9D 8S"},
                     {kTableau + 3, "JH"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    } cases[] = {
        {"waste card onto a black six", kWaste, 1, kTableau + 1, true},
        {"waste card into an empty pile", kWaste, 1, kTableau + 4, true},
        {"two waste cards", kWaste, 2, kTableau + 4, false},
        {"run of three into an empty pile", kTableau, 3, kTableau + 4, true},
        {"run of two onto a red jack", kTableau + 2, 2, kTableau + 3, false},
        {"run of two onto the ten of spades", kTableau + 2, 2, kTableau, false},
        {"eight of spades onto the nine of hearts", kTableau + 2, 1, kTableau, false},
        {"a foundation card back to the tableau", kFoundation, 1, kTableau + 4, false},
        {"the eight of clubs onto the ace of clubs", kTableau, 1, kFoundation, false},
        {"off the stock", kStock, 1, kTableau + 4, false},
        {"onto the waste", kTableau + 1, 1, kWaste, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
    EXPECT_TRUE(drop(game, kTableau, 3, kTableau + 4));
    EXPECT_EQ(game.table.slots[kTableau + 4].cards, game_test::cards("10S 9H 8C"));
}

TEST(GoldMine, WonWhenTheLastCardGoesHomeLostWhenStuck) {
    Game game = open("gold-mine", 4);
    clear(game);
    for (uint8_t suit = 0; suit < 4; ++suit)
        for (uint8_t rank = 1; rank <= 13; ++rank)
            if (!(suit == 2 && rank == 13)) game.table.slots[kFoundation + suit].cards.push_back(Card{true, suit, rank});
    set_piles(game, {{kWaste, "KH"}});
    game.start_playing();
    game.double_click(kWaste);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    // Stock gone, the waste card fits nowhere, no pile can give anything.
    Game lost = spent_stock("2S 7D");
    ASSERT_TRUE(drop(lost, kTableau + 6, 1, kFoundation));
    EXPECT_EQ(lost.state, GameState::Lost);
    lost.undo();
    EXPECT_EQ(lost.state, GameState::Playing);
    // With a card left in the stock the game goes on.
    set_piles(lost, {{kStock, "#8D"}});
    ASSERT_TRUE(drop(lost, kTableau + 6, 1, kFoundation));
    EXPECT_EQ(lost.state, GameState::Playing);
}

// Once the stock is spent, a waste card that fits a pile keeps the game on
// only if laying it there leads somewhere: a card home, or the next waste
// card doing so in turn. Otherwise the deal is dead and must end.
TEST(GoldMine, ASpentStockEndsWhenTheWasteLeadsNowhere) {
    const struct {
        const char* waste;  // bottom to top
        GameState after;
        const char* why;
    } cases[] = {
        {"2S 7D", GameState::Lost, "the seven fits nowhere"},
        {"2S 9D", GameState::Lost, "the nine fits the ten of clubs, but then nothing moves"},
        {"3H 9D", GameState::Playing, "with the nine laid, the three of hearts goes home"},
        {"2S 4D 9D", GameState::Playing, "the nine laid, then the four, which takes the three of spades"},
    };
    for (const auto& c : cases) {
        Game game = spent_stock(c.waste);
        ASSERT_TRUE(drop(game, kTableau + 6, 1, kFoundation)) << c.why;
        EXPECT_EQ(game.state, c.after) << c.why;
    }
}

TEST(GoldMine, HintPrefersTheFoundationThenTheWaste) {
    Game game = open("gold-mine", 4);
    clear(game);
    set_piles(game, {{kStock, "#9C"}, {kWaste, "5H"}, {kTableau, "6S AD"}, {kTableau + 1, "6C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the ace of diamonds onto an empty foundation.");
    set_piles(game, {{kTableau, "6S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the five of hearts onto the six of spades.");
    set_piles(game, {{kWaste, ""}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal the next three cards from the stock.");
}

// Following the hints: every hint names a legal move, and a hint without a
// move comes only when the game has ended.
TEST(GoldMine, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("gold-mine", seed);
        moves += game_test::play_hints(game, 150, "Deal the next three cards from the stock.");
    }
    EXPECT_GT(moves, 20);
}

}  // namespace
