// Bakers Dozen: foundations 0-3, tableau 4-16.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "hint_play.h"

namespace {

using game_test::clear_table;
using game_test::can_drop;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

TEST(BakersDozen, ThirteenPilesOfFourWithTheKingsAtTheBottom) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Game game = open("bakers-dozen", seed);
        ASSERT_EQ(game.table.slots.size(), 17u);
        EXPECT_EQ(game_test::total_cards(game.table), 52u);
        size_t home = 0;
        for (size_t f = 0; f < 4; ++f) home += game.table.slots[f].cards.size();
        for (size_t p = 4; p < 17; ++p) {
            const std::vector<Card>& pile = game.table.slots[p].cards;
            EXPECT_LE(pile.size(), 4u);
            EXPECT_GE(pile.size() + home, 4u);
            bool above_kings = false;
            for (const Card& c : pile) {
                EXPECT_TRUE(c.face_up);
                if (c.rank != 13) above_kings = true;
                else EXPECT_FALSE(above_kings) << "a king above another card, seed " << seed;
            }
        }
        EXPECT_EQ(game.table.message, "Foundations: " + std::to_string(home) + "/52");
        EXPECT_FALSE(game.dealable);
    }
}

struct Case {
    const char* what;
    size_t from, n, to;
    bool allowed;
};

void expect_cases(Game& game, const std::vector<Case>& cases, const char* variant) {
    clear_table(game);
    set_piles(game, {{0, "AC"}, {4, "KS 9H"}, {5, "10H"}, {6, "5D 8S"}, {7, "KD 2C"}, {8, "QC 3D"}});
    for (const Case& c : cases)
        EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << variant << ": " << c.what;
}

TEST(BakersDozen, BuildingAndEmptyPilesInEachVariant) {
    Game game = open("bakers-dozen", 1);
    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].text, "Bakers Dozen");
    EXPECT_EQ(options[1].text, "Spanish Patience");
    EXPECT_EQ(options[2].text, "Castles in Spain");
    for (const GameOption& o : options) EXPECT_EQ(o.group, 0u);
    EXPECT_TRUE(options[0].value);

    expect_cases(game,
                 {{"nine of hearts on ten of hearts", 4, 1, 5, true},
                  {"eight of spades on nine of hearts", 6, 1, 4, true},
                  {"two of clubs home", 7, 1, 0, true},
                  {"three onto an empty foundation", 8, 1, 1, false},
                  {"into an empty pile", 6, 1, 9, false},
                  {"two cards at once", 6, 2, 4, false},
                  {"ten onto nine", 5, 1, 4, false}},
                 "Bakers Dozen");

    game.set_option(1, true);
    ASSERT_EQ(game.deal_with_seed(1), std::nullopt);
    EXPECT_TRUE(game.rules.options(game.table)[1].value);
    EXPECT_FALSE(game.rules.options(game.table)[0].value);
    expect_cases(game,
                 {{"nine of hearts on ten of hearts", 4, 1, 5, true},
                  {"into an empty pile", 6, 1, 9, true}},
                 "Spanish Patience");

    game.set_option(2, true);
    ASSERT_EQ(game.deal_with_seed(1), std::nullopt);
    expect_cases(game,
                 {{"nine of hearts on ten of hearts", 4, 1, 5, false},
                  {"eight of spades on nine of hearts", 6, 1, 4, true},
                  {"into an empty pile", 6, 1, 9, true}},
                 "Castles in Spain");
}

TEST(BakersDozen, CardsGoHomeOnceNothingCanBeBuiltOnThem) {
    Game game = open("bakers-dozen", 2);
    clear_table(game);
    set_piles(game, {{0, "AC 2C"}, {1, "AD"}, {2, "AH 2H"}, {3, "AS 2S"}, {4, "3C 3H 2D 9S"}, {5, "10S"},
                     {6, "4H"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 4, 1, 5));
    EXPECT_EQ(game.table.slots[1].cards, cards("AD 2D"));
    EXPECT_EQ(game.table.slots[2].cards, cards("AH 2H 3H"));
    EXPECT_EQ(game.table.slots[0].cards, cards("AC 2C 3C"));
    EXPECT_EQ(game.table.slots[6].cards, cards("4H"));  // the threes of diamonds and spades are out
    EXPECT_EQ(game.table.score, "10");

    // In Castles in Spain only the other color matters: the four of hearts
    // goes home although the diamonds are far behind.
    game.set_option(2, true);
    ASSERT_EQ(game.deal_with_seed(2), std::nullopt);
    clear_table(game);
    set_piles(game, {{0, "AC 2C 3C"}, {1, "AD"}, {2, "AH 2H 3H"}, {3, "AS 2S 3S"}, {4, "4H 9S"}, {5, "10H"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 4, 1, 5));
    EXPECT_EQ(game.table.slots[2].cards, cards("AH 2H 3H 4H"));
    EXPECT_EQ(game.table.score, "11");
}

TEST(BakersDozen, WinAndLoss) {
    Game game = open("bakers-dozen", 3);
    clear_table(game);
    const std::string ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    const char suits[] = {'C', 'D', 'H', 'S'};
    for (size_t s = 0; s < 4; ++s) {
        std::string pile;
        for (size_t r = 0; r < (s == 2 ? 12u : 13u); ++r) pile += ranks[r] + suits[s] + " ";
        game.table.slots[s].cards = cards(pile);
    }
    set_piles(game, {{16, "KH"}});
    game.start_playing();
    game.double_click(16);
    EXPECT_EQ(game.state, GameState::Won);

    Game stuck = open("bakers-dozen", 3);
    clear_table(stuck);
    set_piles(stuck, {{4, "3C 9D"}, {5, "4D 10C"}, {6, "QH"}, {7, "6S"}});
    stuck.start_playing();
    stuck.test_end_of_game();
    EXPECT_EQ(stuck.state, GameState::Playing);
    ASSERT_TRUE(drop(stuck, 4, 1, 5));
    EXPECT_EQ(stuck.state, GameState::Lost);
}

TEST(BakersDozen, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("bakers-dozen", seed);
        moves += game_test::play_hints(game, 80);
    }
    EXPECT_GT(moves, 15);
}

}  // namespace
