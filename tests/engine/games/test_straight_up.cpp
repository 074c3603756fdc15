// Straight Up: stock 0, waste 1, foundations 2-5, reserve 6, tableau 7-10.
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

TEST(StraightUp, TheDeal) {
    Game game = open("straight-up", 4);
    const Table& t = game.table;
    ASSERT_EQ(t.slots.size(), 11u);
    EXPECT_EQ(game_test::slot_sizes(t), (std::vector<size_t>{35, 0, 0, 0, 0, 0, 13, 1, 1, 1, 1}));
    const std::vector<Card>& reserve = t.slots[kReserve].cards;
    EXPECT_TRUE(reserve.back().face_up);
    EXPECT_FALSE(reserve.front().face_up);
    for (size_t p = 0; p < 4; ++p) EXPECT_TRUE(t.slots[kTableau + p].cards[0].face_up);
    EXPECT_EQ(t.slots[kWaste].expansion, SlotExpansion::Normal);
    EXPECT_EQ(t.score, "0");
    EXPECT_EQ(t.message, "Reserve: 13  Stock: 35  Redeals left: 2");
}

TEST(StraightUp, WhereCardsMayGo) {
    Game game = open("straight-up", 4);
    clear(game);
    set_piles(game, {{kStock, "#2C"},
                     {kWaste, "KH"},
                     {kFoundation, "AC 2C"},
                     {kReserve, "#3C AD"},
                     {kTableau, "8C 7H 6S"},
                     {kTableau + 1, "7D"},
                     {kTableau + 2, "AS"},
                     {kTableau + 3, "3C"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"ace from the reserve to an empty foundation", kReserve, 1, kFoundation + 1, true},
        {"three of clubs on the two", kTableau + 3, 1, kFoundation, true},
        {"seven on an empty foundation", kTableau + 1, 1, kFoundation + 1, false},
        {"no king on an ace", kWaste, 1, kTableau + 2, false},
        {"black six on the red seven", kTableau, 1, kTableau + 1, true},
        {"the run of two", kTableau, 2, kTableau + 3, false},
        {"reserve card onto the tableau", kReserve, 1, kTableau + 3, false},
        {"onto the reserve", kTableau + 2, 1, kReserve, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    // An emptied pile takes the reserve's ace at once; the next card turns up.
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kTableau + 2, 1, kFoundation + 1));
    EXPECT_EQ(game.table.slots[kTableau + 2].cards, cards("AD"));
    EXPECT_EQ(game.table.slots[kReserve].cards, cards("3C"));
    EXPECT_EQ(game.table.score, "3");
    game_test::expect_undo_redo_exact(game, before);
}

TEST(StraightUp, ThreePassesOrDrawThree) {
    Game game = open("straight-up", 10);
    int deals = 0;
    while (game.dealable && deals < 500) {
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 3 * 35 + 2);
    EXPECT_EQ(game.table.message, "Reserve: 13  Stock: 0  Redeals left: 0");
    EXPECT_FALSE(game.click(kStock));

    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].text, "Draw one");
    EXPECT_EQ(options[1].text, "Draw three");
    EXPECT_EQ(options[1].group, 0u);
    game.set_option(1, true);
    ASSERT_EQ(game.deal_with_seed(10), std::nullopt);
    EXPECT_EQ(game.table.slots[kWaste].expansion, SlotExpansion::PartiallyExpandedRight);
    for (deals = 0; deals < 60; ++deals) {
        ASSERT_TRUE(game.dealable) << deals;
        game.deal();
    }
    EXPECT_EQ(game.table.message.find("Redeals"), std::string::npos);
}

// Nothing can be played. Dealing one, the game goes on while passes are
// left, and ends with the last; dealing three, with no limit on passes, it
// ends at once. Either way Deal is off once it has ended.
TEST(StraightUp, EndsWhenNoPassCanBringAPlay) {
    const std::string over = "No moves are left. Undo some moves or start a new game.";
    for (bool draw_three : {false, true}) {
        Game game = open("straight-up", 4);
        game.set_option(1, draw_three);
        ASSERT_EQ(game.deal_with_seed(4), std::nullopt);
        clear(game);
        set_piles(game, {{kStock, "#9C #9S #8D"},
                         {kWaste, "8S 8C"},
                         {kReserve, "#3H 5D"},
                         {kTableau, "2H"},
                         {kTableau + 1, "3D"},
                         {kTableau + 2, "4H"},
                         {kTableau + 3, "6D"}});
        game.start_playing();
        game.test_end_of_game();
        int deals = 0;
        if (!draw_three) {
            while (game.state == GameState::Playing && deals < 40) {
                ASSERT_TRUE(game.dealable) << deals;
                EXPECT_EQ(game.rules.hint(game.table),
                          game.table.slots[kStock].cards.empty() ? "Turn the waste back over into the stock."
                                                                 : "Deal a new card from the stock.");
                game.deal();
                ++deals;
            }
        }
        // Dealing one, the passes left are not dealt first: the search has
        // seen every pass bring nothing home.
        EXPECT_EQ(deals, 0) << "draw three: " << draw_three;
        EXPECT_EQ(game.state, GameState::Lost) << "draw three: " << draw_three;
        EXPECT_FALSE(game.dealable) << "draw three: " << draw_three;
        EXPECT_EQ(game.rules.hint(game.table), over) << "draw three: " << draw_three;
    }
}

// With the last pass dealt, a card that fits on the tableau is not enough
// to go on: the game goes on only while some line of moves brings a card
// home. The ace of diamonds waits under the reserve's nine of clubs, which
// needs a red ten.
TEST(StraightUp, WithTheLastPassDealtTheGameEndsWhenNoLineBringsACardHome) {
    // The queen of spades fits on the king of hearts, but no line of deals
    // and moves brings a card home from the first: the game ends before the
    // passes are dealt (it stayed in play with Deal on through them).
    const struct {
        const char* stock;
        int deals;
        GameState state;
        const char* hint;
    } cases[] = {
        {"#QS", 0, GameState::Lost, "No moves are left. Undo some moves or start a new game."},
        {"#10D", 5, GameState::Playing, "Move the ten of diamonds onto the jack of spades."},
    };
    for (const auto& c : cases) {
        Game game = open("straight-up", 4);
        clear(game);
        set_piles(game, {{kStock, c.stock},
                         {kFoundation, "AC 2C"},
                         {kReserve, "#AD 9C"},
                         {kTableau, "KH"},
                         {kTableau + 1, "JS"},
                         {kTableau + 2, "5D"},
                         {kTableau + 3, "4H"}});
        game.start_playing();
        game.test_end_of_game();
        // The card, then the waste turned over and the card again, twice.
        for (int deal = 0; deal < c.deals; ++deal) {
            ASSERT_TRUE(game.dealable) << c.stock << ", deal " << deal;
            game.deal();
        }
        EXPECT_FALSE(game.dealable) << c.stock;
        EXPECT_EQ(game.state, c.state) << c.stock;
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.stock;
    }
}

TEST(StraightUp, HintsAndTheWin) {
    Game game = open("straight-up", 4);
    clear(game);
    // The ace of hearts in the stock keeps the game in play.
    set_piles(game, {{kStock, "#AH #2C"},
                     {kWaste, "4C"},
                     {kFoundation, "AC 2C"},
                     {kReserve, "#3C AD"},
                     {kTableau, "5H"},
                     {kTableau + 1, "3C"},
                     {kTableau + 2, "JS"},
                     {kTableau + 3, "KC"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the ace of diamonds onto an empty foundation.");
    set_piles(game, {{kReserve, "#3C 10D"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the ten of diamonds onto the jack of spades.");
    set_piles(game, {{kReserve, "#3C 10C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the three of clubs onto the two of clubs.");
    set_piles(game, {{kTableau + 1, "9C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the four of clubs onto the five of hearts.");
    set_piles(game, {{kWaste, "4H"}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card from the stock.");

    clear(game);
    const char* suits = "CDHS";
    for (size_t f = 0; f < 4; ++f)
        for (int rank = 1; rank <= (f == 2 ? 12 : 13); ++rank)
            game.table.slots[kFoundation + f].cards.push_back(card(std::to_string(rank) + suits[f]));
    set_piles(game, {{kTableau, "KH"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, kTableau, 1, kFoundation + 2));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
}

}  // namespace
