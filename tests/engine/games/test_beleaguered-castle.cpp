// Beleaguered Castle: foundations 0-3, tableau 4-11.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "hints_to_end.h"
#include "hint_play.h"

namespace {

using game_test::clear_table;
using game_test::can_drop;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

size_t home_cards(const Game& game) {
    size_t n = 0;
    for (size_t f = 0; f < 4; ++f) n += game.table.slots[f].cards.size();
    return n;
}

TEST(BeleagueredCastle, AcesStartHomeAndTheRestMakeEightPilesOfSix) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        Game game = open("beleaguered-castle", seed);
        ASSERT_EQ(game.table.slots.size(), 12u);
        EXPECT_EQ(game_test::total_cards(game.table), 52u);
        for (uint8_t suit = 0; suit < 4; ++suit) {
            const std::vector<Card>& f = game.table.slots[suit].cards;
            ASSERT_FALSE(f.empty());
            EXPECT_EQ(f.front(), (Card{true, suit, 1}));
        }
        const size_t home = home_cards(game);
        for (size_t p = 4; p < 12; ++p) {
            EXPECT_LE(game.table.slots[p].cards.size(), 6u);
            EXPECT_GE(game.table.slots[p].cards.size() + home - 4, 6u);
            for (const Card& c : game.table.slots[p].cards) EXPECT_TRUE(c.face_up && c.rank > 1);
        }
        EXPECT_EQ(game.table.score, std::to_string(home));
        EXPECT_EQ(game.table.message, "Foundations: " + std::to_string(home) + "/52");
        EXPECT_FALSE(game.dealable);
    }
}

TEST(BeleagueredCastle, OneCardAtATimeRegardlessOfSuit) {
    Game game = open("beleaguered-castle", 1);
    clear_table(game);
    set_piles(game, {{0, "AC"}, {1, "AD 2D"}, {2, "AH"}, {3, "AS"}, {4, "9C 8H"}, {5, "9S"},
                     {6, "KD 3D"}, {7, "10H 9D 8C"}, {8, "4S 2C"}, {9, "QS"}, {10, "JH"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"eight of hearts onto the nine of spades", 4, 1, 5, true},
        {"eight of clubs onto a nine of the same color", 7, 1, 5, true},
        {"jack onto queen", 10, 1, 9, true},
        {"queen onto jack", 9, 1, 10, false},
        {"two cards at once", 7, 2, 4, false},
        {"any card into an empty pile", 6, 1, 11, true},
        {"three of diamonds home", 6, 1, 1, true},
        {"two of clubs home", 8, 1, 0, true},
        {"two of clubs onto the wrong foundation", 8, 1, 2, false},
        {"a card off a foundation", 1, 1, 11, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
}

TEST(BeleagueredCastle, RunsOptionMovesRunsThroughEmptyPiles) {
    Game game = open("beleaguered-castle", 2);
    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].text, "Move runs using empty piles");
    EXPECT_EQ(options[1].text, "Streets and Alleys");
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(2), std::nullopt);
    clear_table(game);
    // Two empty piles (10 and 11): runs of four onto a card, of two into an
    // empty pile.
    set_piles(game, {{0, "AC"}, {1, "AD"}, {2, "AH"}, {3, "AS"}, {4, "KS 10H 9D 8C 7H 6S"}, {5, "10C"},
                     {6, "8S"}, {7, "QD"}, {8, "QD"}, {9, "JC"}});
    EXPECT_TRUE(can_drop(game, 4, 4, 5));
    EXPECT_FALSE(can_drop(game, 4, 5, 9));
    EXPECT_FALSE(can_drop(game, 4, 6, 9));  // the king does not belong to the run
    EXPECT_TRUE(can_drop(game, 4, 2, 10));
    EXPECT_FALSE(can_drop(game, 4, 3, 10));
    set_piles(game, {{10, "QD"}});
    EXPECT_FALSE(can_drop(game, 4, 4, 5));
    EXPECT_TRUE(can_drop(game, 4, 2, 6));
    game.start_playing();
    ASSERT_TRUE(drop(game, 4, 2, 6));
    EXPECT_EQ(game.table.slots[6].cards, cards("8S 7H 6S"));
    EXPECT_EQ(game.table.slots[4].cards, cards("KS 10H 9D 8C"));
}

TEST(BeleagueredCastle, StreetsAndAlleysOptionDealsTheAcesToo) {
    Game game = open("beleaguered-castle", 3);
    game.set_option(1, true);
    ASSERT_EQ(game.deal_with_seed(3), std::nullopt);
    size_t home = home_cards(game);  // aces on top went home by themselves
    EXPECT_LE(home, 4u);
    for (size_t p = 4; p < 12; ++p) {
        const size_t dealt = p < 8 ? 7u : 6u;
        EXPECT_LE(game.table.slots[p].cards.size(), dealt);
        EXPECT_GE(game.table.slots[p].cards.size() + home, dealt);
    }
    EXPECT_EQ(game_test::total_cards(game.table), 52u);
    clear_table(game);
    set_piles(game, {{4, "AH"}, {5, "2H"}});
    EXPECT_TRUE(can_drop(game, 4, 1, 2));
    EXPECT_FALSE(can_drop(game, 5, 1, 2));
}

TEST(BeleagueredCastle, CardsGoHomeWhenEveryLowerCardIsHome) {
    Game game = open("beleaguered-castle", 4);
    clear_table(game);
    set_piles(game, {{0, "AC 2C"}, {1, "AD 2D"}, {2, "AH"}, {3, "AS 2S"}, {4, "3C 3D 2H 9S"}, {5, "10S"},
                     {6, "4D"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 4, 1, 5));
    // The two of hearts goes home, then every two is home, so the threes go.
    // The four of diamonds waits: the other threes are not all home.
    EXPECT_EQ(game.table.slots[2].cards, cards("AH 2H"));
    EXPECT_EQ(game.table.slots[1].cards, cards("AD 2D 3D"));
    EXPECT_EQ(game.table.slots[0].cards, cards("AC 2C 3C"));
    EXPECT_EQ(game.table.slots[6].cards, cards("4D"));
    EXPECT_EQ(game.table.score, "10");
    EXPECT_EQ(game.table.message, "Foundations: 10/52");
}

TEST(BeleagueredCastle, WinAndLoss) {
    Game game = open("beleaguered-castle", 5);
    clear_table(game);
    const std::string ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    const char suits[] = {'C', 'D', 'H', 'S'};
    for (size_t s = 0; s < 4; ++s) {
        std::string pile;
        for (size_t r = 0; r < (s == 1 ? 12u : 13u); ++r) pile += ranks[r] + suits[s] + " ";
        game.table.slots[s].cards = cards(pile);
    }
    set_piles(game, {{7, "KD"}});
    game.start_playing();
    EXPECT_FALSE(drop(game, 7, 1, 2));
    ASSERT_TRUE(drop(game, 7, 1, 1));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    // The two of clubs can still come home through the empty pile; the king
    // of spades put there leaves no move at all.
    Game stuck = open("beleaguered-castle", 5);
    clear_table(stuck);
    set_piles(stuck, {{0, "AC"}, {1, "AD"}, {2, "AH"}, {3, "AS"}, {4, "2C 9D"}, {5, "9C KS"}, {6, "3H"},
                      {7, "3S"}, {8, "6H"}, {9, "6D"}, {10, "JC"}});
    stuck.start_playing();
    stuck.test_end_of_game();
    EXPECT_EQ(stuck.state, GameState::Playing);
    EXPECT_EQ(stuck.rules.hint(stuck.table), "Move the nine of diamonds onto an empty pile.");
    ASSERT_TRUE(drop(stuck, 5, 1, 11));
    EXPECT_EQ(stuck.state, GameState::Lost);
    EXPECT_EQ(stuck.rules.hint(stuck.table), "No moves are left. Undo some moves or start a new game.");
}

// A game goes on while some line of moves can still bring a card home, and
// ends when cards can only go back and forth.
TEST(BeleagueredCastle, EndsWhenNoCardCanComeHome) {
    const char* const no_moves = "No moves are left. Undo some moves or start a new game.";
    struct Case {
        const char* what;
        const char* piles[8];
        bool playing;
        const char* hint;
    };
    const Case cases[] = {
        {"no two on the table: the nine only goes from ten to ten",
         {"KS 9D", "10C", "10H", "6S", "4H", "4S", "KD", "KC"}, false, no_moves},
        {"the two of clubs comes free after two moves",
         {"2C 5D 9D", "10C", "10H", "6S", "4H", "4S", "KD", "KC"}, true,
         "Move the nine of diamonds onto the ten of clubs."},
        {"the two of clubs lies under a king that has nowhere to go",
         {"2C KS", "10C", "10H", "KH 9D", "4H", "4S", "KD", "KC"}, false, no_moves},
        // No pile can be emptied here, so only the cards that come to the
        // top along the way give the eight of hearts its nine.
        {"the nine the eight needs comes up once the seven over it moves",
         {"2C 8H", "KC 9S 7D", "KH 8C", "KS", "KD", "QH 10C", "QS 10H", "QC 10D"}, true,
         "Move the seven of diamonds onto the eight of clubs."},
        {"the king over the two goes to the pile the nine leaves empty",
         {"2C KS", "9D", "QH 10C", "KH", "KD", "KC", "QS 10H", "QC 10D"}, true,
         "Move the nine of diamonds onto the ten of clubs."},
    };
    for (const Case& c : cases) {
        Game game = open("beleaguered-castle", 6);
        clear_table(game);
        set_piles(game, {{0, "AC"}, {1, "AD"}, {2, "AH"}, {3, "AS"}});
        for (size_t i = 0; i < 8; ++i) set_piles(game, {{4 + i, c.piles[i]}});
        game.start_playing();
        game.test_end_of_game();
        EXPECT_EQ(game.state == GameState::Playing, c.playing) << c.what;
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.what;
    }
}

// Play by the hints ends in a win or a loss without ever coming back to a
// position; from the fourth deal it used to move one card back and forth,
// and deals 23 and 32, where no card home is in sight for many moves, went
// round or wandered without end. Deal 23 comes after 190 hinted moves to a
// table no line of play wins (fc-solve finds none), whose positions are more
// than the end test's search can see and which no proof here settles: the
// game goes on there, and the hint says it sees nothing useful.
TEST(BeleagueredCastle, PlayByTheHintsEnds) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 23u, 32u}) {
        Game game = open("beleaguered-castle", seed);
        const game_test::HintPlay follow = game_test::play_hints_to_end(game, 400);
        EXPECT_FALSE(follow.repeated) << "seed " << seed << ": " << follow.last_hint;
        if (!game_test::kTrimmedPlay) {
            EXPECT_EQ(follow.ended, seed != 23) << "seed " << seed << ": " << follow.last_hint;
            EXPECT_EQ(follow.stuck, seed == 23) << "seed " << seed << ": " << follow.last_hint;
        }
    }
}

TEST(BeleagueredCastle, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("beleaguered-castle", seed);
        moves += game_test::play_hints(game, 80);
    }
    EXPECT_GT(moves, 15);
}

}  // namespace
