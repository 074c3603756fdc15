// Golf: stock 0, waste 1, tableau piles 2-8.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::cards;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1, kPile = 2;

// A position with empty piles except those given, and a stock of `stock`.
void position(Game& game, std::string_view waste, std::vector<std::string_view> piles,
              std::string_view stock = "#2C #3C") {
    set_piles(game, {{kStock, stock}, {kWaste, waste}});
    for (size_t i = 0; i < 7; ++i) set_piles(game, {{kPile + i, i < piles.size() ? piles[i] : ""}});
}

TEST(Golf, DealsSevenPilesOfFiveAndOneCardToTheWaste) {
    Game game = open("golf", 3);
    ASSERT_EQ(game.table.slots.size(), 9u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 16u);
    for (const Card& c : game.table.slots[kStock].cards) EXPECT_FALSE(c.face_up);
    ASSERT_EQ(game.table.slots[kWaste].cards.size(), 1u);
    EXPECT_TRUE(game.table.slots[kWaste].cards[0].face_up);
    for (size_t i = 0; i < 7; ++i) {
        const Slot& pile = game.table.slots[kPile + i];
        EXPECT_EQ(pile.expansion, SlotExpansion::Expanded);
        ASSERT_EQ(pile.cards.size(), 5u);
        for (const Card& c : pile.cards) EXPECT_TRUE(c.face_up);
    }
    EXPECT_EQ(game.table.message, "Cards in stock: 16");
    EXPECT_EQ(game.table.score, "0");
    EXPECT_TRUE(game.dealable);
}

TEST(Golf, OnlyTopCardsOneRankApartGoOnTheWaste) {
    struct Case {
        const char* waste;
        const char* pile;
        size_t count;
        size_t to;
        bool legal;
    };
    const Case cases[] = {
        {"5H", "9S 4C", 1, kWaste, true},   // one lower
        {"5H", "9S 6D", 1, kWaste, true},   // one higher, suit ignored
        {"5H", "9S 5S", 1, kWaste, false},  // same rank
        {"5H", "9S 7C", 1, kWaste, false},  // two apart
        {"5H", "4C 9S", 2, kWaste, false},  // two cards at once
        {"KH", "9S QC", 1, kWaste, true},   // a queen on a king
        {"KH", "9S AC", 1, kWaste, false},  // no wrap by default
        {"AH", "9S KC", 1, kWaste, false},
        {"AH", "9S 2C", 1, kWaste, true},
        {"5H", "9S 4C", 1, kPile + 1, false},  // never onto another pile
        {"5H", "9S 4C", 1, kStock, false},
    };
    for (const Case& c : cases) {
        Game game = open("golf", 1);
        position(game, c.waste, {c.pile, "8D"});
        EXPECT_EQ(can_drop(game, kPile, c.count, c.to), c.legal) << c.waste << " <- " << c.pile;
        const Table before = game.table;
        EXPECT_EQ(drop(game, kPile, c.count, c.to), c.legal) << c.waste << " <- " << c.pile;
        if (c.legal) {
            EXPECT_EQ(game.table.slots[kWaste].cards.size(), 2u);
            EXPECT_EQ(game.table.slots[kPile].cards, cards("9S"));
            expect_undo_redo_exact(game, before);
        } else {
            EXPECT_EQ(game.table, before);
        }
    }
}

TEST(Golf, WrapOptionJoinsKingAndAce) {
    Game game = open("golf", 1);
    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Wrap King and Ace");
    EXPECT_FALSE(options[0].value);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(1), std::nullopt);
    position(game, "KH", {"AC", "KD"});
    EXPECT_TRUE(can_drop(game, kPile, 1, kWaste));
    ASSERT_TRUE(drop(game, kPile, 1, kWaste));
    EXPECT_TRUE(can_drop(game, kPile + 1, 1, kWaste));  // and back from the ace to a king
}

TEST(Golf, ClickingPlaysAFittingCardAndTheStockDeals) {
    Game game = open("golf", 1);
    position(game, "5H", {"4C", "JD"});
    EXPECT_FALSE(game.click(kPile + 1));  // the jack does not fit
    Table before = game.table;
    ASSERT_TRUE(game.click(kPile));
    EXPECT_EQ(game.table.slots[kWaste].cards, cards("5H 4C"));
    expect_undo_redo_exact(game, before);

    before = game.table;
    ASSERT_TRUE(game.click(kStock));
    EXPECT_EQ(game.table.slots[kWaste].cards.back(), game_test::card("3C"));
    EXPECT_EQ(game.table.message, "Cards in stock: 1");
    expect_undo_redo_exact(game, before);
    game.deal();
    EXPECT_TRUE(game.table.slots[kStock].cards.empty());
    EXPECT_FALSE(game.dealable);
    EXPECT_FALSE(game.click(kStock));  // one pass only
}

TEST(Golf, ClearingThePilesWinsWhateverTheStockHolds) {
    Game game = open("golf", 1);
    position(game, "5H", {"4C"}, "#9C #9D #9H");
    ASSERT_TRUE(drop(game, kPile, 1, kWaste));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "35");
    // Cards are left in the stock, but after the win the hint offers no Deal.
    EXPECT_EQ(game.rules.hint(game.table), "Every card is played: the game is over.");
}

// Once the tableau is cleared the game is won, whatever the stock still
// holds: the script itself no longer offers Deal, and a click on the stock
// deals nothing (Triple Peaks, Escalator, Elevator and Thieves offered Deal
// after their wins on seeds 201-215).
TEST(Golf, AWinLeavesTheStockWhereItIsInEveryGameOfTheFamily) {
    for (const char* id : {"golf", "thieves", "escalator", "elevator", "triple-peaks"}) {
        SCOPED_TRACE(id);
        Game game = open(id, 1);
        const size_t last = game.table.slots.size() - 1;  // the last pile, or a card of the bottom row
        for (size_t s = kPile; s < last; ++s) game.table.slots[s].cards.clear();
        set_piles(game, {{kStock, "#9C #9D"}, {kWaste, "5H"}, {last, "4C"}});
        game.test_end_of_game();
        ASSERT_TRUE(game.dealable);
        ASSERT_TRUE(drop(game, last, 1, kWaste));
        ASSERT_EQ(game.state, GameState::Won);
        const std::optional<scheme::Value> dealable = game.rules.call(game.table, Callback::Dealable);
        ASSERT_TRUE(dealable && dealable->is_bool());
        EXPECT_FALSE(dealable->as_bool());
        EXPECT_FALSE(game.click(kStock));
        EXPECT_EQ(game.table.slots[kStock].cards.size(), 2u);
        EXPECT_EQ(game.table.slots[kWaste].cards.size(), 2u);
    }
}

TEST(Golf, NoFittingCardWithAnEmptyStockLoses) {
    Game game = open("golf", 1);
    position(game, "5H", {"9C", "JD"}, "#KS");
    game.deal();  // the king comes up: nothing fits it
    EXPECT_EQ(game.state, GameState::Lost);
}

TEST(Golf, HintPicksTheCardThatStartsTheLongestChain) {
    Game game = open("golf", 1);
    // The four leaves nothing; the six lets the seven under it follow, then
    // the eight of the third pile.
    position(game, "5H", {"4C", "QS 7S 6D", "8C"});
    EXPECT_EQ(game.rules.hint(game.table), "Move the six of diamonds onto the five of hearts.");
    position(game, "5H", {"9C"});
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card from the stock.");
}

}  // namespace
