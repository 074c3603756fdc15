// King Albert: reserve 0-6, foundations 7-10, tableau 11-19.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "hint_follow.h"
#include "hint_play.h"
#include "honest_end.h"

namespace {

using game_test::clear_table;
using game_test::can_drop;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

TEST(KingAlbert, PilesOfOneToNineAndSevenInTheReserve) {
    Game game = open("king-albert", 4);
    ASSERT_EQ(game.table.slots.size(), 20u);
    for (size_t r = 0; r < 7; ++r) {
        ASSERT_EQ(game.table.slots[r].cards.size(), 1u);
        EXPECT_TRUE(game.table.slots[r].cards[0].face_up);
        EXPECT_EQ(game.table.slots[r].y, 0.0);
    }
    for (size_t f = 7; f < 11; ++f) {
        EXPECT_TRUE(game.table.slots[f].cards.empty());  // nothing goes home by itself
        EXPECT_EQ(game.table.slots[f].x, 9.0);
        EXPECT_EQ(game.table.slots[f].y, static_cast<double>(f - 7));
    }
    for (size_t i = 0; i < 9; ++i) {
        const Slot& pile = game.table.slots[11 + i];
        EXPECT_EQ(pile.cards.size(), i + 1);
        EXPECT_EQ(pile.expansion, SlotExpansion::Expanded);
        for (const Card& c : pile.cards) EXPECT_TRUE(c.face_up);
    }
    EXPECT_EQ(game.table.score, "0");
    EXPECT_EQ(game.table.message, "");
    EXPECT_TRUE(game.rules.options(game.table).empty());
}

TEST(KingAlbert, MoveRules) {
    Game game = open("king-albert", 1);
    clear_table(game);
    set_piles(game, {{0, "9C"}, {1, "AH"}, {7, "AS"}, {11, "10H"}, {12, "KD 10S"}, {13, "2S"}, {14, "9D"},
                     {15, "QC JH 8S"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"reserve nine of clubs on the ten of hearts", 0, 1, 11, true},
        {"reserve nine of clubs on the ten of spades", 0, 1, 12, false},
        {"nine of diamonds on the ten of spades", 14, 1, 12, true},
        {"reserve ace home", 1, 1, 8, true},
        {"two of spades home", 13, 1, 7, true},
        {"any card into an empty pile", 15, 1, 16, true},
        {"a reserve card into an empty pile", 0, 1, 16, true},
        {"a card into the reserve", 14, 1, 2, false},
        {"two cards at once", 15, 2, 14, false},
        {"a card off a foundation", 7, 1, 14, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    // The hint names the lowest card that can go home first.
    EXPECT_EQ(game.rules.hint(game.table), "Move the ace of hearts onto an empty foundation.");
    game.start_playing();
    ASSERT_TRUE(drop(game, 1, 1, 8));
    EXPECT_TRUE(game.table.slots[1].cards.empty());
    EXPECT_FALSE(can_drop(game, 14, 1, 1));  // an emptied reserve cell stays empty
    EXPECT_EQ(game.table.score, "2");
    EXPECT_EQ(game.table.message, "");
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of spades onto the ace of spades.");
}

TEST(KingAlbert, HintPlaysAReserveCardOnlyWhenItOpensAWay) {
    Game game = open("king-albert", 2);
    clear_table(game);
    // The nine of clubs on the ten of hearts would take the eight of
    // diamonds, which covers the ace of spades; the five of spades would only
    // cover the six of hearts.
    set_piles(game, {{0, "5S"}, {1, "9C"}, {11, "10H"}, {12, "AS 8D"}, {13, "KC 6H"}, {14, "KH"}, {15, "KD"},
                     {16, "5H"}, {17, "5D"}, {18, "2H"}, {19, "2C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of clubs onto the ten of hearts.");
    // Without the ace under the eight no ace is left anywhere: nothing can
    // ever go home, and though cards can still move the game is over.
    set_piles(game, {{12, "4S 8D"}});
    EXPECT_TRUE(can_drop(game, 0, 1, 13));
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
}

TEST(KingAlbert, WinAndLoss) {
    Game game = open("king-albert", 3);
    clear_table(game);
    const std::string ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    const char suits[] = {'C', 'D', 'H', 'S'};
    for (size_t s = 0; s < 4; ++s) {
        std::string pile;
        for (size_t r = 0; r < (s == 3 ? 12u : 13u); ++r) pile += ranks[r] + suits[s] + " ";
        game.table.slots[7 + s].cards = cards(pile);
    }
    set_piles(game, {{4, "KS"}});
    game.start_playing();
    game.double_click(4);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    // Every pile taken, nothing fits: the last move ends the game.
    Game stuck = open("king-albert", 3);
    clear_table(stuck);
    set_piles(stuck, {{0, "3D"}, {1, "QC"}, {11, "3C 9D"}, {12, "4D 10C"}, {13, "QH"}, {14, "6S"}, {15, "3H"},
                      {16, "6H"}, {17, "3S"}, {18, "QS"}, {19, "8H"}});
    stuck.start_playing();
    // One move is left, but no card can ever go home: the game is over now.
    EXPECT_TRUE(can_drop(stuck, 11, 1, 12));
    stuck.test_end_of_game();
    EXPECT_EQ(stuck.state, GameState::Lost);
    EXPECT_EQ(stuck.rules.hint(stuck.table), "No moves are left. Undo some moves or start a new game.");
}

// Half of the deals once ended in a card sent back and forth by the hints.
TEST(KingAlbert, FollowingTheHintsNeverComesBackToAPosition) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Game game = open("king-albert", seed);
        game_test::expect_hints_end_the_game(game, 200);
    }
}

TEST(KingAlbert, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("king-albert", seed);
        moves += game_test::play_hints(game, 80);
    }
    EXPECT_GT(moves, 15);
}

// Deal 16 once came back to a position after seven hints: a step that
// raised the finer order (the queen of spades onto a king), then the first
// step of the shortest line home, taking it back into the empty pile.
TEST(KingAlbert, FollowingTheHintsKeepsToTheShortestLineHome) {
    game_test::expect_honest_end("king-albert", 16, 200);
}

}  // namespace
