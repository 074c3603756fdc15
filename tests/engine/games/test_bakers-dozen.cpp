// Bakers Dozen: foundations 0-3, tableau 4-16.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "hint_play.h"
#include "hints_to_end.h"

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

    // The five of diamonds can free the two of clubs until the five of
    // hearts takes the only six.
    Game stuck = open("bakers-dozen", 3);
    clear_table(stuck);
    set_piles(stuck, {{0, "AC"}, {4, "2C 5D"}, {5, "6S"}, {6, "5H"}});
    stuck.start_playing();
    stuck.test_end_of_game();
    EXPECT_EQ(stuck.state, GameState::Playing);
    EXPECT_EQ(stuck.rules.hint(stuck.table), "Move the five of diamonds onto the six of spades.");
    ASSERT_TRUE(drop(stuck, 6, 1, 5));
    EXPECT_EQ(stuck.state, GameState::Lost);
    EXPECT_EQ(stuck.rules.hint(stuck.table), "No moves are left. Undo some moves or start a new game.");
}

// A game goes on while some line of moves can still bring a card home, and
// ends when cards can only go back and forth between equal places.
TEST(BakersDozen, EndsWhenNoCardCanComeHome) {
    const char* const no_moves = "No moves are left. Undo some moves or start a new game.";
    struct Case {
        const char* what;
        const char* piles[5];
        size_t variant;  // option index: 0 plain, 1 Spanish Patience
        bool playing;
        const char* hint;
    };
    const Case cases[] = {
        {"the two of diamonds only goes from one three to the other",
         {"KS 3C 2D", "9H 3D", "KD 5S", "JC 4H", "QD 8S"}, 0, false, no_moves},
        {"the two of spades comes free once the two of diamonds and the three of clubs move",
         {"KS 2S 3C 2D", "9H 3D", "KD 5S", "JC 4H", "QD 8S"}, 0, true,
         "Move the two of diamonds onto the three of diamonds."},
        {"the two of spades lies under a four with no five to go to",
         {"KS 2S 4H", "9H 3D", "KD 6S", "JC 7H", "QD 8S"}, 0, false, no_moves},
        {"with Spanish Patience the four can go to an empty pile",
         {"KS 2S 4H", "9H 3D", "KD 6S", "JC 7H", ""}, 1, true, "Move the four of hearts onto an empty pile."},
        {"without it the empty pile stays empty",
         {"KS 2S 4H", "9H 3D", "KD 6S", "JC 7H", ""}, 0, false, no_moves},
    };
    for (const Case& c : cases) {
        Game game = open("bakers-dozen", 6);
        game.set_option(c.variant, true);
        ASSERT_EQ(game.deal_with_seed(6), std::nullopt);
        clear_table(game);
        set_piles(game, {{0, "AC"}, {1, "AS"}});
        for (size_t i = 0; i < 5; ++i) set_piles(game, {{4 + i, c.piles[i]}});
        game.start_playing();
        game.test_end_of_game();
        EXPECT_EQ(game.state == GameState::Playing, c.playing) << c.what;
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.what;
    }
}

// The end test and the hint share the answer of their search while the
// position stays; the rules are part of the position. With Spanish Patience
// the four of hearts can go to the empty pile and free the two of spades;
// on the same table with the plain rules the empty pile stays empty and the
// game is over.
TEST(BakersDozen, ChangingTheRulesOnTheSameTableAsksAgain) {
    Game game = open("bakers-dozen", 6);
    game.set_option(1, true);
    clear_table(game);
    set_piles(game, {{0, "AC"}, {1, "AS"}, {4, "KS 2S 4H"}, {5, "9H 3D"}, {6, "KD 6S"}, {7, "JC 7H"}});
    game.start_playing();
    game.test_end_of_game();
    ASSERT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Move the four of hearts onto an empty pile.");
    game.set_option(0, true);
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

// Play by the hints ends in a win or a loss without ever coming back to a
// position; on the second deal it used to send the two of clubs back and
// forth between the three of clubs and the three of diamonds for ever. On
// the fifth, with five cards home, the hints shifted sevens and jacks
// between like places for hundreds of moves and then came back to a
// position they had passed.
TEST(BakersDozen, PlayByTheHintsEnds) {
#ifdef VORNELLE_SANITIZE
    const uint64_t seeds[] = {2, 5};  // the checked build is many times slower
#else
    const uint64_t seeds[] = {2, 3, 5};
#endif
    for (uint64_t seed : seeds) {
        Game game = open("bakers-dozen", seed);
        const game_test::HintPlay follow = game_test::play_hints_to_end(game, 400);
        EXPECT_FALSE(follow.repeated) << "seed " << seed << ": " << follow.last_hint;
        if (!game_test::kTrimmedPlay) {
            EXPECT_TRUE(follow.ended) << "seed " << seed << ": " << follow.last_hint;
        }
    }
}

// Cards that can only shift between like places (sevens among eights, fours
// among fives, ...) make more positions than the search may see; the game
// still ends when the next card home lies under a card that can never go
// anywhere, and goes on when that card has a place to go.
TEST(BakersDozen, EndsWhenTheNextCardHomeStaysBuriedAmongManyShifts) {
    const char* const no_moves = "No moves are left. Undo some moves or start a new game.";
    struct Case {
        const char* what;
        const char* last_pile;
        bool playing;
    };
    const Case cases[] = {
        {"no ten for the nine of hearts on the two of clubs", "3H JD", false},
        {"the ten of spades takes the nine of hearts", "3H 10S", true},
    };
    for (const Case& c : cases) {
        Game game = open("bakers-dozen", 6);
        clear_table(game);
        set_piles(game, {{0, "AC"}, {4, "KS 2C 9H"}, {5, "6C 8C"}, {6, "6D 8D"}, {7, "6H 8H"}, {8, "6S 8S"},
                         {9, "5C 7C"}, {10, "5D 7D"}, {11, "5H 7H"}, {12, "5S 7S"}, {13, "4C QC"},
                         {14, "4D QD"}, {15, "3D JC"}, {16, c.last_pile}});
        game.start_playing();
        game.test_end_of_game();
        EXPECT_EQ(game.state == GameState::Playing, c.playing) << c.what;
        if (c.playing) EXPECT_EQ(game.rules.hint(game.table), "Move the nine of hearts onto the ten of spades.");
        else EXPECT_EQ(game.rules.hint(game.table), no_moves) << c.what;
    }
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
