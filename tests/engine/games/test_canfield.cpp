// Canfield: stock 0, waste 1, foundations 2-5, reserve 6, tableau 7-10.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1, kFoundation = 2, kReserve = 6, kTableau = 7;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(Canfield, TheDeal) {
    Game game = open("canfield", 4);
    const Table& t = game.table;
    ASSERT_EQ(t.slots.size(), 11u);
    EXPECT_EQ(game_test::slot_sizes(t), (std::vector<size_t>{34, 0, 1, 0, 0, 0, 13, 1, 1, 1, 1}));
    for (const Card& c : t.slots[kStock].cards) EXPECT_FALSE(c.face_up);
    const std::vector<Card>& reserve = t.slots[kReserve].cards;
    EXPECT_TRUE(reserve.back().face_up);
    for (size_t i = 0; i + 1 < reserve.size(); ++i) EXPECT_FALSE(reserve[i].face_up);
    EXPECT_TRUE(t.slots[kFoundation].cards[0].face_up);
    for (size_t p = 0; p < 4; ++p) {
        EXPECT_TRUE(t.slots[kTableau + p].cards[0].face_up);
        EXPECT_EQ(t.slots[kTableau + p].expansion, SlotExpansion::Expanded);
    }
    EXPECT_EQ(t.slots[kWaste].expansion, SlotExpansion::PartiallyExpandedRight);
    EXPECT_EQ(t.score, "1");
    EXPECT_EQ(t.message, "Foundations: 1/52  Reserve: 13  Stock: 34");
    EXPECT_TRUE(game.dealable);
}

TEST(Canfield, WhereCardsMayGo) {
    Game game = open("canfield", 4);
    clear(game);
    // Base rank five: the five of clubs started the first foundation and the
    // hearts foundation has reached the king.
    set_piles(game, {{kStock, "#2C"},
                     {kWaste, "9S 4D"},
                     {kFoundation, "5C"},
                     {kFoundation + 1, "5H 6H 7H 8H 9H 10H JH QH KH"},
                     {kReserve, "#3C 5D"},
                     {kTableau, "8C 7H 6S"},
                     {kTableau + 1, "7D"},
                     {kTableau + 2, "AC"},
                     {kTableau + 3, "6C 5S"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"base-rank card starts a foundation", kReserve, 1, kFoundation + 2, true},
        {"base-rank card on a started foundation", kReserve, 1, kFoundation, false},
        {"other rank on an empty foundation", kWaste, 1, kFoundation + 2, false},
        {"ace follows king in suit", kTableau + 2, 1, kFoundation + 1, false},
        {"black six on red seven", kTableau, 1, kTableau + 1, true},
        {"run of three whole on nothing that fits", kTableau, 3, kTableau + 1, false},
        {"run of two onto a red eight", kTableau, 2, kTableau + 3, false},
        {"king wraps onto an ace of the other colour", kTableau + 1, 1, kTableau + 2, false},
        {"waste top on a black five", kWaste, 1, kTableau + 3, true},
        {"two waste cards", kWaste, 2, kTableau + 3, false},
        {"broken run", kTableau + 3, 2, kTableau + 1, false},
        {"reserve top on a black six", kReserve, 1, kTableau, true},
        {"onto the reserve", kTableau + 3, 1, kReserve, false},
        {"onto the waste", kTableau + 3, 1, kWaste, false},
        {"off a foundation", kFoundation + 1, 1, kTableau + 2, false},
        {"off the stock", kStock, 1, kTableau + 3, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    // A king goes on an ace of the other colour.
    set_piles(game, {{kTableau + 1, "KD"}});
    EXPECT_TRUE(can_drop(game, kTableau + 1, 1, kTableau + 2));
    set_piles(game, {{kTableau + 1, "KS"}});
    EXPECT_FALSE(can_drop(game, kTableau + 1, 1, kTableau + 2));
    // After the king the hearts go on with the ace.
    set_piles(game, {{kTableau + 2, "AH"}});
    EXPECT_TRUE(can_drop(game, kTableau + 2, 1, kFoundation + 1));
}

TEST(Canfield, TheReserveFillsEmptyPilesAndThenThePlayerDoes) {
    Game game = open("canfield", 4);
    clear(game);
    set_piles(game, {{kStock, "#2C"},
                     {kFoundation, "5C"},
                     {kReserve, "#3H #9D JC"},
                     {kTableau, "8C 7H 6S"},
                     {kTableau + 1, "9H"},
                     {kTableau + 2, "QD"},
                     {kTableau + 3, "KS"}});
    const Table before = game.table;
    // The whole run goes on the nine: the jack of the reserve takes its place
    // and the nine of diamonds turns up.
    ASSERT_TRUE(drop(game, kTableau, 3, kTableau + 1));
    EXPECT_EQ(game.table.slots[kTableau].cards, cards("JC"));
    EXPECT_EQ(game.table.slots[kReserve].cards, cards("#3H 9D"));
    EXPECT_EQ(game.table.message, "Foundations: 1/52  Reserve: 2  Stock: 1");
    game_test::expect_undo_redo_exact(game, before);

    // With the reserve gone an empty pile stays empty and takes any card.
    clear(game);
    set_piles(game, {{kStock, "#2C"}, {kWaste, "4D"}, {kFoundation, "5C"}, {kTableau, "6S"}, {kTableau + 1, "QH"}});
    EXPECT_TRUE(can_drop(game, kWaste, 1, kTableau + 2));
    ASSERT_TRUE(drop(game, kTableau, 1, kTableau + 2));
    EXPECT_TRUE(game.table.slots[kTableau].cards.empty());
    EXPECT_TRUE(can_drop(game, kTableau + 1, 1, kTableau));
}

TEST(Canfield, DealingThreeOrOneWithEndlessRedeals) {
    Game game = open("canfield", 9);
    const std::vector<Card> stock = game.table.slots[kStock].cards;
    ASSERT_TRUE(game.click(kStock));
    // Three cards off the top, the third one dealt on top of the waste.
    ASSERT_EQ(game.table.slots[kWaste].cards.size(), 3u);
    EXPECT_EQ(game.table.slots[kWaste].cards.back().rank, stock[stock.size() - 3].rank);
    EXPECT_EQ(game.table.slots[kWaste].cards.back().suit, stock[stock.size() - 3].suit);
    EXPECT_TRUE(game.table.slots[kWaste].cards.back().face_up);
    for (int i = 0; i < 11; ++i) game.deal();  // 34 cards: twelve deals, the last of one card
    EXPECT_TRUE(game.table.slots[kStock].cards.empty());
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 34u);
    // The waste turns back in its order, again and again.
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_TRUE(game.dealable);
        game.deal();
        EXPECT_EQ(game.table.slots[kStock].cards, stock);
        for (int i = 0; i < 12; ++i) game.deal();
    }
    EXPECT_FALSE(game.click(kReserve));

    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].text, "Deal one");
    EXPECT_EQ(options[1].text, "Whole-pile moves only");
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(9), std::nullopt);
    EXPECT_EQ(game.table.slots[kWaste].expansion, SlotExpansion::Normal);
    game.deal();
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 1u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 33u);
}

TEST(Canfield, WholePileMovesOnly) {
    Game game = open("canfield", 4);
    game.set_option(1, true);
    ASSERT_EQ(game.deal_with_seed(4), std::nullopt);
    clear(game);
    set_piles(game, {{kStock, "#2C"},
                     {kFoundation, "7D"},
                     {kReserve, "#3H 9D"},
                     {kTableau, "JD 10C 9H"},
                     {kTableau + 1, "10S"},
                     {kTableau + 2, "QC"},
                     {kTableau + 3, "8D"}});
    EXPECT_FALSE(can_drop(game, kTableau, 1, kTableau + 1));  // part of a pile
    EXPECT_TRUE(can_drop(game, kTableau, 3, kTableau + 2));   // the whole pile
    EXPECT_FALSE(can_drop(game, kTableau + 3, 1, kFoundation + 1));
    EXPECT_TRUE(can_drop(game, kReserve, 1, kTableau + 1));   // the reserve is no pile of the tableau
    set_piles(game, {{kTableau + 3, "7H"}});
    EXPECT_TRUE(can_drop(game, kTableau + 3, 1, kFoundation + 1));
}

TEST(Canfield, DoubleClickSendsHomeAndTheLastCardWins) {
    Game game = open("canfield", 4);
    clear(game);
    // Base rank three: every suit from three round to two, the two of spades
    // still on the waste.
    const char* suits = "CDHS";
    for (size_t s = 0; s < 4; ++s) {
        std::vector<Card>& pile = game.table.slots[kFoundation + s].cards;
        for (int k = 0; k < 13; ++k) {
            int rank = (2 + k) % 13 + 1;
            if (s == 3 && rank == 2) continue;
            pile.push_back(card(std::to_string(rank) + suits[s]));
        }
    }
    set_piles(game, {{kWaste, "2S"}});
    game.start_playing();
    EXPECT_FALSE(game.click(kWaste));
    game.double_click(kWaste);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
    game.undo();
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 1u);
}

TEST(Canfield, LostWhenNoPassBringsAPlay) {
    Game game = open("canfield", 4);
    auto position = [&](std::string_view second_pile, std::string_view stock = "#9C #AD #9H") {
        clear(game);
        // Base rank ace. Nothing on the tableau or the reserve moves; the
        // queen of clubs would fit on a red king but is never on top of the
        // waste when the stock is dealt three at a time, nor is the ace.
        set_piles(game, {{kStock, stock},
                         {kWaste, "QS QC QD"},
                         {kFoundation, "AC"},
                         {kReserve, "#3H 5D"},
                         {kTableau, "KH"},
                         {kTableau + 1, second_pile},
                         {kTableau + 2, "2H"},
                         {kTableau + 3, "3D"}});
        game.start_playing();
        game.test_end_of_game();
    };
    position("KD");
    EXPECT_EQ(game.state, GameState::Lost);
    // Dealing on could change nothing: Deal is off and the hint says so.
    EXPECT_FALSE(game.dealable);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
    EXPECT_FALSE(game.click(kStock));
    game.undo();
    position("KS");  // the queen of diamonds on top of the waste fits, and the queen
    EXPECT_EQ(game.state, GameState::Playing);  // of clubs after it: the ace comes up
    // Without the ace the queens still fit, but no line of deals and moves
    // brings a card home: the deal is dead (it stayed in play with Deal on).
    position("KS", "#9C #9D #9H");
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_FALSE(game.dealable);

    game.set_option(0, true);  // dealing one, the queen of clubs comes up
    ASSERT_EQ(game.deal_with_seed(4), std::nullopt);
    position("KD");
    EXPECT_EQ(game.state, GameState::Playing);
}

TEST(Canfield, HintsFollowTheirOrder) {
    Game game = open("canfield", 4);
    clear(game);
    set_piles(game, {{kStock, "#6C"},
                     {kWaste, "6C"},
                     {kFoundation, "5C"},
                     {kReserve, "#3H 5D"},
                     {kTableau, "7H"},
                     {kTableau + 1, "6D"},
                     {kTableau + 2, "JS"},
                     {kTableau + 3, "KC"}});
    struct Step {
        size_t slot;
        const char* cards;
        const char* hint;
    };
    const Step steps[] = {
        {kReserve, "#3H 5D", "Move the five of diamonds onto an empty foundation."},
        {kReserve, "#3H 10D", "Move the six of clubs onto the five of clubs."},
        {kWaste, "6S", "Move the ten of diamonds onto the jack of spades."},
        {kReserve, "#3H 10C", "Move the six of spades onto the seven of hearts."},
        {kTableau + 3, "7C", "Move the six of diamonds onto the seven of clubs."},
        {kTableau + 1, "4H", "Move the six of spades onto the seven of hearts."},
        {kWaste, "9D", "Deal the next three cards from the stock."},  // the six of clubs comes up
        {kStock, "", "No moves are left. Undo some moves or start a new game."},
        // The six comes to the top of the waste in the next pass.
        {kWaste, "9D 8D 6C 9S", "Turn the waste back over into the stock."},
    };
    for (const Step& step : steps) {
        set_piles(game, {{step.slot, step.cards}});
        EXPECT_EQ(game.rules.hint(game.table), step.hint);
    }
}

}  // namespace
