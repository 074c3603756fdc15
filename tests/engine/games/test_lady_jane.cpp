// Lady Jane: stock 0, waste 1, foundations 2-9, tableau 10-19.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "honest_end.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1, kFoundation = 2, kTableau = 10;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(LadyJane, TheDeal) {
    Game game = open("lady-jane", 2);
    const Table& t = game.table;
    ASSERT_EQ(t.slots.size(), 20u);
    EXPECT_EQ(t.slots[kStock].cards.size(), 49u);
    for (const Card& c : t.slots[kStock].cards) EXPECT_FALSE(c.face_up);
    for (size_t p = 0; p < 10; ++p) {
        ASSERT_EQ(t.slots[kTableau + p].cards.size(), p + 1);
        for (const Card& c : t.slots[kTableau + p].cards) EXPECT_TRUE(c.face_up);
    }
    EXPECT_EQ(t.slots[kWaste].expansion, SlotExpansion::PartiallyExpandedRight);
    EXPECT_EQ(t.score, "0");
    EXPECT_EQ(t.message, "Stock: 49  Redeals left: 1");
    EXPECT_TRUE(game.dealable);
}

TEST(LadyJane, WhereCardsMayGo) {
    Game game = open("lady-jane", 2);
    clear(game);
    set_piles(game, {{kStock, "#KC"},
                     {kWaste, "5D 8S"},
                     {kFoundation, "AS"},
                     {kTableau, "KD 9H 8H 7H"},
                     {kTableau + 1, "9C"},
                     {kTableau + 2, "10S 9D 8C"},
                     {kTableau + 3, "2S"},
                     {kTableau + 4, "AD"},
                     {kTableau + 5, "10C"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"seven of hearts on the eight of clubs", kTableau, 1, kTableau + 2, true},
        {"run of hearts onto a ten of another suit", kTableau, 3, kTableau + 5, true},
        {"a group of mixed suits", kTableau + 2, 2, kTableau + 1, false},
        {"eight of clubs onto the nine of clubs", kTableau + 2, 1, kTableau + 1, true},
        {"waste eight onto the nine of clubs", kWaste, 1, kTableau + 1, true},
        {"waste eight onto the ten", kWaste, 1, kTableau + 5, false},
        {"two of spades home", kTableau + 3, 1, kFoundation, true},
        {"ace to an empty foundation", kTableau + 4, 1, kFoundation + 1, true},
        {"run to a foundation", kTableau, 2, kFoundation + 1, false},
        {"group into an empty pile", kTableau, 3, kTableau + 6, true},
        {"broken group into an empty pile", kTableau, 4, kTableau + 6, false},
        {"onto the waste", kTableau + 3, 1, kWaste, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
}

TEST(LadyJane, ThreeAtATimeAndOneRedeal) {
    Game game = open("lady-jane", 6);
    const std::vector<Card> stock = game.table.slots[kStock].cards;
    ASSERT_TRUE(game.click(kStock));
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 3u);
    EXPECT_EQ(game.table.slots[kWaste].cards.back().rank, stock[stock.size() - 3].rank);
    int deals = 1;
    while (game.dealable && deals < 100) {
        game.deal();
        ++deals;
    }
    // Seventeen deals a pass (the last of one card), one turn of the waste.
    EXPECT_EQ(deals, 17 + 1 + 17);
    EXPECT_EQ(game.table.score, "0");
    EXPECT_EQ(game.table.message, "Stock: 0  Redeals left: 0");
    EXPECT_FALSE(game.click(kStock));

    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Deal one");
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(6), std::nullopt);
    EXPECT_EQ(game.table.slots[kWaste].expansion, SlotExpansion::Normal);
    deals = 0;
    while (game.dealable && deals < 200) {
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 49 + 1 + 49);
}

TEST(LadyJane, HintsAndTheWin) {
    Game game = open("lady-jane", 2);
    clear(game);
    set_piles(game, {{kStock, "#KC"},
                     {kWaste, "QD"},
                     {kFoundation, "AS"},
                     {kTableau, "5C 7H"},
                     {kTableau + 1, "8C"},
                     {kTableau + 2, "8H"},
                     {kTableau + 3, "2S"}});
    for (size_t p = 4; p < 10; ++p) game.table.slots[kTableau + p].cards = cards("KS");
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of spades onto the ace of spades.");
    set_piles(game, {{kTableau + 3, "4D"}});
    // Onto the eight of its own suit rather than the first eight found.
    EXPECT_EQ(game.rules.hint(game.table), "Move the seven of hearts onto the eight of hearts.");
    set_piles(game, {{kTableau + 2, "JC"}});
    // The waste card comes before a move that only uncovers a card.
    EXPECT_EQ(game.rules.hint(game.table), "Move the queen of diamonds onto the king of spades on the fifth tableau pile.");
    set_piles(game, {{kWaste, "5S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the seven of hearts onto the eight of clubs.");
    set_piles(game, {{kTableau, "7H"}, {kTableau + 1, "KH"}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal the next three cards from the stock.");

    clear(game);
    const char* suits = "CDHS";
    for (size_t f = 0; f < 8; ++f)
        for (int rank = 1; rank <= 13; ++rank)
            if (!(f == 0 && rank == 13))
                game.table.slots[kFoundation + f].cards.push_back(card(std::to_string(rank) + suits[f % 4]));
    set_piles(game, {{kWaste, "KC"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, kWaste, 1, kFoundation));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "104");
}

// Deals 16 and 24 once ended Lost where runs shifted off the cards they
// lay on dug down to a card for home; now the hints follow such a line to
// the end and both deals are won. Deal 19 ended Lost where the waste's top
// card covered one for home and a pile could be cleared for it: the search
// for a line home looks first where a pile is nearly clear.
TEST(LadyJane, FollowingTheHintsNoLossWhileRunsShiftToACardForHome) {
    for (uint64_t seed : {16u, 24u, 19u}) game_test::expect_honest_end("lady-jane", seed, 500);
}

// A position with the stock out and its one redeal spent, piles beyond
// those given holding a lone king each: kings go only into an empty pile,
// so they offer nothing until one is cleared.
Game out_of_stock(const std::vector<std::pair<size_t, std::string_view>>& piles) {
    Game game = open("lady-jane", 18);
    clear(game);
    for (size_t p = 0; p < 10; ++p) game.table.slots[kTableau + p].cards = cards("KS");
    set_piles(game, piles);
    EXPECT_TRUE(game.rules.interp->eval_str("(set! FLIP-COUNTER 1)"));
    game.start_playing();
    game.test_end_of_game();
    return game;
}

// Random deal 18 played out to here: the card each foundation wants lies
// under a king with no pile to go to, under a run no card takes, or deep in
// the waste. Runs of a suit move at any length onto any card one rank up, so
// the positions the piles can shift through are more than the look-ahead
// sees; the deal is over all the same.
TEST(LadyJane, ADeadDealEndsWhereItsRunsCouldShiftForLong) {
    Game game = out_of_stock(
        {{kWaste, "QS 5H KC 8C 6D 7D 8D QC AH 9D 2D 3C 4S 2H 6D QC KD 4H JS 8S 3D 10C 2S 10D 2C 6S 3H 8S "
                  "9C 10S QD JC 8C QD JH 5H 5D 4S 5S 4C KH"},
         {kFoundation, "AC 2C"}, {kFoundation + 1, "AC"}, {kFoundation + 6, "AS 2S 3S"},
         {kFoundation + 7, "AH 2H"}, {kTableau, "6H 5S 4D"}, {kTableau + 1, "7D"},
         {kTableau + 2, "3S AD 7H 6C 5D 4D 3D"}, {kTableau + 3, "10H 8D 7S 6S 5C"},
         {kTableau + 4, "5C JS 6H 10H"}, {kTableau + 5, "KS 7H 7C AS KD KH"},
         {kTableau + 6, "3H 7S 8H QS 10D 9C"}, {kTableau + 7, "JC 4H 6C 7C"},
         {kTableau + 8, "JD JD 4C QH AD 9S 3C KS QH"}, {kTableau + 9, "10S 9H 9H JH 8H 9S 2D KC 10C 9D"}});
    EXPECT_EQ(game.state, GameState::Lost) << game_test::show(game.table);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

// With the stock out, the game goes on exactly while some line still brings
// the two of spades home.
TEST(LadyJane, TheEndComesOnlyWhenNoLineLeadsHome) {
    const struct {
        const char* what;
        std::vector<std::pair<size_t, std::string_view>> piles;
        bool over;
    } cases[] = {
        {"a run of hearts moves as one onto the six", {{kTableau, "2S 5H 4H"}, {kTableau + 1, "6C"}}, false},
        {"a seven goes onto an eight and its pile takes the king",
         {{kTableau, "2S KH"}, {kTableau + 1, "7D"}, {kTableau + 2, "8C"}}, false},
        {"a card two piles down comes up once the card above it moves on",
         {{kTableau, "2S 9H"}, {kTableau + 1, "10C 5D"}, {kTableau + 2, "6S"}}, false},
        {"the waste's card takes nothing", {{kWaste, "5C"}, {kTableau, "2S 4H"}}, true},
        {"mixed suits do not move as one", {{kTableau, "2S 5H 4D"}, {kTableau + 1, "6C"}}, true},
        {"the waste's seven has no eight to go to", {{kWaste, "2S 7D"}, {kTableau, "9C"}}, true},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<size_t, std::string_view>> piles = c.piles;
        piles.emplace_back(kFoundation, "AS");
        Game game = out_of_stock(piles);
        EXPECT_EQ(game.state == GameState::Lost, c.over) << c.what << "\n" << game_test::show(game.table);
    }
}

// Deal 202 ended Lost by its hints while five moves still sent a card home:
// where the look-ahead ran out of room, the end test asked whether some
// single move looked useful, and none did. A search that runs out of room
// proves nothing: the game plays on.
TEST(LadyJane, HintPlayLosesNoDealWithALineHomeLeft) { game_test::expect_honest_end("lady-jane", 202, 600, 3000); }

}  // namespace

