// Bear River: foundations 0-3; tableau 4-21 in rows of six, the holes are 9,
// 15 and 21.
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

TEST(BearRiver, EighteenPilesAndOneCardSetsTheBase) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("bear-river", seed);
        ASSERT_EQ(game.table.slots.size(), 22u);
        EXPECT_EQ(game_test::total_cards(game.table), 52u);
        const std::vector<Card>& first = game.table.slots[0].cards;
        ASSERT_FALSE(first.empty());
        const int base = first.front().rank;
        size_t home = 0;
        for (size_t f = 0; f < 4; ++f) {
            home += game.table.slots[f].cards.size();
            EXPECT_EQ(game.table.slots[f].y, 0.0);
        }
        for (size_t i = 0; i < 18; ++i) {
            const Slot& pile = game.table.slots[4 + i];
            EXPECT_EQ(pile.x, static_cast<double>(i % 6));
            EXPECT_EQ(pile.y, static_cast<double>(1 + i / 6));
            EXPECT_EQ(pile.expansion, SlotExpansion::ExpandedRight);
            const size_t dealt = i % 6 == 5 ? 2u : 3u;
            EXPECT_LE(pile.cards.size(), dealt);
            EXPECT_GE(pile.cards.size() + home - 1, dealt);
            for (const Card& c : pile.cards) EXPECT_TRUE(c.face_up);
        }
        // Nothing that fits the started foundation is left on a pile top.
        for (size_t p = 4; p < 22; ++p) {
            const std::vector<Card>& pile = game.table.slots[p].cards;
            if (pile.empty()) continue;
            const Card top = first.back();
            EXPECT_FALSE(pile.back().suit == top.suit && pile.back().rank == top.rank % 13 + 1) << p;
        }
        EXPECT_GE(home, 1u);
        EXPECT_EQ(game.table.message, "Foundations: " + std::to_string(home) + "/52");
        EXPECT_EQ(game.table.score, std::to_string(home));
        EXPECT_NE(base, 0);
    }
}

TEST(BearRiver, PilesHoldThreeCardsAndOnlyHolesRefill) {
    Game game = open("bear-river", 1);
    clear_table(game);
    // Base rank: eight.
    set_piles(game, {{0, "8C"}, {4, "5H 6H"}, {5, "9D 7H"}, {6, "2S QS AS"}, {7, "KS"}, {8, "3D 4D 5D"},
                     {10, "6D"}, {11, "8H"}, {12, "4C"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"seven on six of its suit", 5, 1, 4, true},
        {"ace on king round the corner", 6, 1, 7, true},
        {"six of diamonds onto a full pile", 10, 1, 8, false},
        {"any card into an empty hole", 12, 1, 9, true},
        {"no card into an empty pile that is not a hole", 12, 1, 13, false},
        {"an eight starts a foundation", 11, 1, 1, true},
        {"a four does not", 12, 1, 1, false},
        {"the five of diamonds onto the six", 8, 1, 10, true},
        {"different suits", 12, 1, 8, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
}

TEST(BearRiver, CardsGoUpRoundTheCornerByThemselves) {
    Game game = open("bear-river", 2);
    clear_table(game);
    set_piles(game, {{0, "JS QS"}, {4, "2S AS KS"}, {5, "4H 5H"}, {6, "JD"}, {7, "2D"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 5, 1, 4) == false);  // no room: three cards already
    ASSERT_TRUE(drop(game, 4, 1, 7) == false);  // a king of spades is no neighbor of a two of diamonds
    game.double_click(4);                       // the king goes home, then the ace and two follow
    EXPECT_EQ(game.table.slots[0].cards, cards("JS QS KS AS 2S"));
    EXPECT_TRUE(game.table.slots[4].cards.empty());
    EXPECT_EQ(game.table.slots[6].cards, cards("JD"));  // a base card waits for the player
    EXPECT_EQ(game.table.message, "Foundations: 5/52");
}

// The hint takes the shortest way to the next card home, through the holes
// when it must; a deal where no card can come home any more is over.
TEST(BearRiver, HintTakesTheShortestWayHome) {
    Game game = open("bear-river", 4);
    clear_table(game);
    // Base eight; the nine of clubs is next, under the four of spades. The
    // five of diamonds must leave the only hole first.
    set_piles(game, {{0, "8C"}, {4, "2S 6D"}, {5, "KC 7H"}, {6, "QS JH"}, {7, "9C 4S"}, {9, "5D"}, {10, "3C"},
                     {15, "KH"}, {21, "QH"}});
    game.start_playing();
    EXPECT_EQ(game.rules.hint(game.table), "Move the five of diamonds onto the six of diamonds.");
    ASSERT_TRUE(drop(game, 9, 1, 4));
    EXPECT_EQ(game.rules.hint(game.table), "Move the four of spades onto an empty hole.");
    ASSERT_TRUE(drop(game, 7, 1, 9));
    EXPECT_EQ(game.table.slots[0].cards, cards("8C 9C"));  // it went home by itself
    // Nothing left on the table can follow the nine of clubs or start a
    // foundation: the game is over, though cards can still move about.
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

TEST(BearRiver, WinAndLoss) {
    Game game = open("bear-river", 3);
    clear_table(game);
    const std::string ranks[] = {"3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2"};
    const char suits[] = {'C', 'D', 'H', 'S'};
    for (size_t s = 0; s < 4; ++s) {
        std::string pile;
        for (size_t r = 0; r < (s == 1 ? 12u : 13u); ++r) pile += ranks[r] + suits[s] + " ";
        game.table.slots[s].cards = cards(pile);
    }
    set_piles(game, {{20, "2D"}});
    game.start_playing();
    game.double_click(20);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    Game stuck = open("bear-river", 3);
    clear_table(stuck);
    // Base seven. The queen of diamonds into the only empty hole frees the
    // eight of clubs; the jack of hearts put there instead leaves no way home.
    set_piles(stuck, {{0, "7C"}, {4, "3C 9D"}, {5, "8C QD"}, {10, "6S"}, {11, "3H"}, {15, "6H"}, {16, "3S"},
                      {17, "QS JH"}, {21, "9C"}});
    stuck.start_playing();
    stuck.test_end_of_game();
    EXPECT_EQ(stuck.state, GameState::Playing);
    ASSERT_TRUE(drop(stuck, 17, 1, 9));
    EXPECT_EQ(stuck.state, GameState::Lost);
}

TEST(BearRiver, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("bear-river", seed);
        moves += game_test::play_hints(game, 80);
    }
    EXPECT_GT(moves, 15);
}

// Play by the hints ends in a win or a loss without ever coming back to a
// position; from the sixth deal one card used to go back and forth for ever.
TEST(BearRiver, PlayByTheHintsEnds) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Game game = open("bear-river", seed);
        const game_test::HintPlay follow = game_test::play_hints_to_end(game, 400);
        EXPECT_FALSE(follow.repeated) << "seed " << seed << ": " << follow.last_hint;
        if (!game_test::kTrimmedPlay) {
            EXPECT_TRUE(follow.ended) << "seed " << seed << ": " << follow.last_hint;
        }
    }
}

}  // namespace
