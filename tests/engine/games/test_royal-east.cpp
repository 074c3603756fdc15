// Royal East: stock 0, waste 1, foundations 2-5 (the corners, 2 holding the
// base card), cross piles 6-10.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_fixture.h"
#include "games/hint_play.h"

namespace {

using namespace game_test;

constexpr size_t kStock = 0, kWaste = 1;

TEST(RoyalEast, FiveCardsInTheCrossAndTheBaseCardInACorner) {
    Game game = open("royal-east", 7);
    ASSERT_EQ(game.table.slots.size(), 11u);
    for (size_t t = 6; t <= 10; ++t) {
        ASSERT_EQ(game.table.slots[t].cards.size(), 1u);
        EXPECT_TRUE(game.table.slots[t].cards[0].face_up);
    }
    ASSERT_EQ(game.table.slots[2].cards.size(), 1u);
    EXPECT_EQ(game.table.slots[2].x, 2.0);
    EXPECT_EQ(game.table.slots[2].y, 0.0);
    EXPECT_EQ(game.table.slots[8].x, 3.0);  // the center of the cross
    EXPECT_EQ(game.table.slots[8].y, 1.0);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 46u);
    const char* const labels[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    EXPECT_EQ(game.table.score, "1");
    EXPECT_EQ(game.table.message, std::string("Base: ") + labels[game.table.slots[2].cards[0].rank] +
                                      "   Stock left: 46");
    int deals = 0;
    while (game.dealable && deals < 60) {
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 46);  // one pass
}

TEST(RoyalEast, FoundationsBuildUpInSuitAndTheCrossDownRoundTheCorner) {
    Game game = open("royal-east", 7);
    clear_table(game);
    set_piles(game, {{kStock, "#2C"}, {2, "9H 10H"}, {3, "9S 10S JS QS KS"}, {kWaste, "JH"},
                     {6, "9D"}, {7, "AD"}, {8, "8C"}, {9, "KC"}, {10, "AS"}});
    struct Case {
        size_t from, to;
        bool allowed;
        const char* what;
    } cases[] = {
        {kWaste, 2, true, "next in suit onto a foundation"},
        {kWaste, 3, false, "another suit onto a foundation"},
        {10, 3, true, "the foundation turns from king to ace"},
        {6, 4, true, "a card of the base rank (nine) starts an empty foundation"},
        {8, 4, false, "a card not of the base rank onto an empty foundation"},
        {8, 6, true, "eight onto nine regardless of suit"},
        {9, 7, true, "king onto ace round the corner"},
        {7, 8, false, "ace onto eight"},
        {kWaste, 9, false, "jack onto king"},
        {2, 6, false, "off a foundation"},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, 1, c.to), c.allowed) << c.what;

    // Any card fills an empty pile.
    set_piles(game, {{8, ""}});
    EXPECT_TRUE(can_drop(game, kWaste, 1, 8));
    EXPECT_TRUE(can_drop(game, 9, 1, 8));

    // With an ace as the base nothing turns the corner.
    set_piles(game, {{2, "AH 2H"}, {3, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS KS"}, {8, "QD"}});
    EXPECT_FALSE(can_drop(game, 9, 1, 7));  // king onto ace
    set_piles(game, {{8, "2D"}});
    EXPECT_TRUE(can_drop(game, 7, 1, 8));
}

TEST(RoyalEast, DoubleClickSendsHomeAndTheLastCardWins) {
    Game game = open("royal-east", 7);
    clear_table(game);
    set_piles(game, {{2, "9H 10H JH QH KH AH 2H 3H 4H 5H 6H 7H 8H"},
                     {3, "9S 10S JS QS KS AS 2S 3S 4S 5S 6S 7S 8S"},
                     {4, "9D 10D JD QD KD AD 2D 3D 4D 5D 6D 7D 8D"},
                     {5, "9C 10C JC QC KC AC 2C 3C 4C 5C 6C 7C"},
                     {8, "8C"}});
    game.start_playing();
    const Table before = game.table;
    game.double_click(8);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
    expect_undo_redo_exact(game, before);
}

TEST(RoyalEast, AnEmptyStockWithNothingToShowLoses) {
    Game game = open("royal-east", 7);
    clear_table(game);
    set_piles(game, {{2, "9H"}, {kStock, "#3C"}, {6, "5D"}, {7, "KC"}, {8, "QC 7S"}, {9, "2D"}, {10, "JD"}});
    game.start_playing();
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card from the stock.");
    game.deal();  // the three of clubs fits nowhere, and no pile can show another card
    EXPECT_EQ(game.state, GameState::Lost);
}

// Once the stock is out, cards can shift about the cross for ever; the game
// goes on only while some line of moves brings a card home. Here the king of
// hearts can leave its pile for the ace, the five of diamonds fill the gap
// and show the jack of hearts, which needs a queen; under it waits the ten
// of spades the spades foundation wants.
TEST(RoyalEast, WithTheStockOutTheGameEndsWhenNoLineBringsACardHome) {
    const struct {
        const char* fourth_pile;
        GameState state;
        const char* hint;
    } cases[] = {
        {"2C 9H", GameState::Lost, "No moves are left. Undo some moves or start a new game."},
        {"2C QC", GameState::Playing, "Move the king of hearts onto the ace of hearts."},
    };
    for (const auto& c : cases) {
        Game game = open("royal-east", 5);
        game.start_playing();
        clear_table(game);
        set_piles(game, {{kWaste, "10S JH 5D"}, {2, "6D 7D 8D 9D"}, {3, "6C 7C 8C 9C 10C"},
                         {4, "6S 7S 8S 9S"}, {5, "6H 7H"}, {6, "KH"}, {7, "AH"}, {8, "5C 4S"},
                         {9, c.fourth_pile}, {10, "AD KS"}});
        game.test_end_of_game();
        EXPECT_EQ(game.state, c.state) << c.fourth_pile;
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.fourth_pile;
    }
}

TEST(RoyalEast, HintsGoHomeThenEmptyAPileThenPlayTheWaste) {
    Game game = open("royal-east", 7);
    clear_table(game);
    set_piles(game, {{2, "9H"}, {kStock, "#3C"}, {kWaste, "4D"}, {6, "10H"}, {7, "KC"}, {8, "QC 6S"},
                     {9, "5C"}, {10, "JD"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the ten of hearts onto the nine of hearts.");
    set_piles(game, {{6, "8C"}, {8, "7S QC"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the jack of diamonds onto the queen of clubs.");
    set_piles(game, {{10, "2S"}, {8, "QC 7S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the four of diamonds onto the five of clubs.");
}

TEST(RoyalEast, FollowingTheHintsPlaysLegalMovesToTheEnd) {
    for (uint64_t seed : {1, 2, 3}) {
        Game game = open("royal-east", seed);
        game.start_playing();
        int moves = play_by_top_card_hints(game, {"Deal a new card from the stock."});
        EXPECT_GT(moves, 0) << "seed " << seed;
        // The hints stop only when the game has ended.
        EXPECT_TRUE(game.state == GameState::Won || game.state == GameState::Lost)
            << "seed " << seed << ": " << game.rules.hint(game.table);
    }
}

}  // namespace
