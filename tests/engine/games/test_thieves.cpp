// Thieves: stock 0, waste 1, tableau piles 2-8; two jokers (rank 0).
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

// Checks the Thieves rules: cards from the piles go onto the waste when their rank is one above or
// below its top card, and jokers fit either way. Apart from the deal, the tests lay out a small
// position first and then play by drop or deal, which update the score and the state. Clearing the
// piles wins, so a test that is not about winning keeps a spare card in them.
constexpr size_t kStock = 0, kWaste = 1, kPile = 2;

// Rank 0 is what makes a card a joker; the suit only tells the two apart.
const Card kBlackJoker{true, 0, 0}, kRedJoker{true, 2, 0};

// Sets the whole table at once: piles missing from the list are emptied, not left as dealt. The
// default stock of two cards keeps a position without a legal move from being lost at once.
void position(Game& game, std::vector<Card> waste, std::vector<std::vector<Card>> piles,
              std::string_view stock = "#2C #3C") {
    set_piles(game, {{kStock, stock}});
    game.table.slots[kWaste].cards = std::move(waste);
    for (size_t i = 0; i < 7; ++i) game.table.slots[kPile + i].cards = i < piles.size() ? piles[i] : std::vector<Card>{};
}

TEST(Thieves, DealsFiftyFourCardsWithTwoJokers) {
    Game game = open("thieves", 2);
    ASSERT_EQ(game.table.slots.size(), 9u);
    EXPECT_EQ(game_test::total_cards(game.table), 54u);
    // Of the 54 cards, 35 go to the seven piles and 1 to the waste, which leaves 18.
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 18u);
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 1u);
    size_t jokers = 0;
    for (const Slot& slot : game.table.slots)
        for (const Card& c : slot.cards) jokers += c.rank == 0;
    EXPECT_EQ(jokers, 2u);
    for (size_t i = 0; i < 7; ++i) {
        ASSERT_EQ(game.table.slots[kPile + i].cards.size(), 5u);
        for (const Card& c : game.table.slots[kPile + i].cards) EXPECT_TRUE(c.face_up);
    }
    EXPECT_EQ(game.table.slots[kStock].x, 2.0);
    EXPECT_EQ(game.table.slots[kWaste].x, 4.0);
    EXPECT_EQ(game.table.message, "Cards in stock: 18");
    EXPECT_TRUE(game.rules.options(game.table).empty());
}

TEST(Thieves, JokersAreWildBothWays) {
    using game_test::card;
    struct Case {
        Card waste, play;
        bool legal;
    };
    const Case cases[] = {
        {card("5H"), card("4C"), true},       {card("5H"), card("6S"), true},
        {card("5H"), card("7S"), false},      {card("KH"), card("AS"), false},  // no wrap
        {card("AH"), card("KS"), false},      {card("5H"), kRedJoker, true},    // a joker on anything
        {kBlackJoker, card("9D"), true},      {kBlackJoker, kRedJoker, true},   // anything on a joker
    };
    for (const Case& c : cases) {
        Game game = open("thieves", 1);
        // The ten under the played card and the eight beside it keep the piles from being cleared.
        // Otherwise the winning bonus would be added and the score would not be the card's rank
        // alone.
        position(game, {c.waste}, {{card("10C"), c.play}, {card("8D")}});
        EXPECT_EQ(can_drop(game, kPile, 1, kWaste), c.legal) << game_test::card_name(c.play);
        const Table before = game.table;
        EXPECT_EQ(drop(game, kPile, 1, kWaste), c.legal);
        if (c.legal) {
            EXPECT_EQ(game.table.score, std::to_string(c.play.rank));  // its rank, a joker nothing
            // Only a legal drop has made a move that can be undone.
            expect_undo_redo_exact(game, before);
        }
    }
}

TEST(Thieves, ClearingThePilesAddsFiftyAndFivePerStockCard) {
    using game_test::card;
    Game game = open("thieves", 1);
    position(game, {card("5H")}, {{card("6C")}}, "#9C #9D #9H");
    ASSERT_TRUE(drop(game, kPile, 1, kWaste));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "71");  // 6 + 50 + 3 x 5
    // Cards are left in the stock, but after the win the hint offers no Deal.
    EXPECT_EQ(game.rules.hint(game.table), "Every card is played: the game is over.");
}

TEST(Thieves, StuckWithAnEmptyStockLoses) {
    using game_test::card;
    Game game = open("thieves", 1);
    position(game, {card("5H")}, {{card("9C")}, {card("JD")}}, "#KS");
    // The king turns up and the stock is empty. Only a queen would fit it, as ranks do not wrap,
    // and the piles show a nine and a jack.
    game.deal();
    EXPECT_EQ(game.state, GameState::Lost);
    // A joker turned up from the stock would have saved the game.
    Game saved = open("thieves", 1);
    position(saved, {card("5H")}, {{card("9C")}, {card("QD")}});
    // Replaces the default stock with one face-down joker. The stock runs out here too, but the
    // nine and the queen can both go on a joker.
    saved.table.slots[kStock].cards = {Card{false, 0, 0}};
    saved.deal();
    EXPECT_EQ(saved.state, GameState::Playing);
    EXPECT_TRUE(can_drop(saved, kPile, 1, kWaste));
}

TEST(Thieves, HintPlaysNaturalCardsBeforeJokers) {
    using game_test::card;
    Game game = open("thieves", 1);
    // The joker lies in the first pile, so a hint that took the first legal move would name it
    // instead of the four.
    position(game, {card("5H")}, {{kRedJoker}, {card("4C")}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the four of clubs onto the five of hearts.");
    // A nine does not fit the five, so the joker is now the only move.
    position(game, {card("5H")}, {{kRedJoker}, {card("9C")}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the joker onto the five of hearts.");
}

}  // namespace
