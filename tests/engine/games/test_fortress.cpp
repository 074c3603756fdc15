// Fortress: foundations 0-3, tableau 4-13.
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

TEST(Fortress, TenPilesAndAcesGoUpByThemselves) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        Game game = open("fortress", seed);
        ASSERT_EQ(game.table.slots.size(), 14u);
        EXPECT_EQ(game_test::total_cards(game.table), 52u);
        size_t home = 0;
        for (size_t f = 0; f < 4; ++f) home += game.table.slots[f].cards.size();
        size_t empty = 0;
        for (size_t i = 0; i < 10; ++i) {
            const Slot& pile = game.table.slots[4 + i];
            const size_t dealt = (i == 0 || i == 5) ? 6u : 5u;
            EXPECT_LE(pile.cards.size(), dealt);
            EXPECT_GE(pile.cards.size() + home, dealt);
            for (const Card& c : pile.cards) EXPECT_TRUE(c.face_up);
            // No free ace is left on top of a pile.
            if (!pile.cards.empty()) {
                EXPECT_NE(pile.cards.back().rank, 1);
            }
            empty += pile.cards.empty();
        }
        EXPECT_EQ(game.table.message, "Empty piles: " + std::to_string(empty));
        EXPECT_TRUE(game.rules.options(game.table).empty());
    }
}

TEST(Fortress, MovesInSuitWithoutWrapping) {
    Game game = open("fortress", 1);
    clear_table(game);
    set_piles(game, {{0, "AS"}, {4, "KH"}, {5, "5C 2H"}, {6, "9S"}, {7, "10S 8S"}, {8, "QH"}, {9, "3H"},
                     {10, "QD 2S"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"queen on king of its suit", 8, 1, 4, true},
        {"king on queen of its suit", 4, 1, 8, true},
        {"two on three of its suit", 5, 1, 9, true},
        {"eight on nine of its suit", 7, 1, 6, true},
        {"two of spades home", 10, 1, 0, true},
        {"two of hearts on an empty foundation", 5, 1, 1, false},
        {"queen of diamonds on king of hearts", 10, 1, 4, false},
        {"any card into an empty pile", 6, 1, 12, true},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
    set_piles(game, {{5, "AH"}});
    EXPECT_FALSE(can_drop(game, 5, 1, 4));  // no ace on a king
    EXPECT_FALSE(can_drop(game, 4, 1, 5));  // no king on an ace
}

TEST(Fortress, CardsThatFitGoHomeByThemselves) {
    Game game = open("fortress", 2);
    clear_table(game);
    set_piles(game, {{0, "AC"}, {4, "3C 5H 2C"}, {5, "6H"}, {6, "4H"}, {7, "KS"}, {8, "JS"}, {9, "9D"},
                     {10, "QS 7D"}, {11, "AH JD"}, {12, "8D"}, {13, "10D"}});
    game.start_playing();
    EXPECT_FALSE(drop(game, 4, 1, 7));  // a two of clubs is no neighbor of a king of spades
    game.double_click(4);
    EXPECT_EQ(game.table.slots[0].cards, cards("AC 2C"));
    ASSERT_TRUE(drop(game, 4, 1, 5));  // the five of hearts onto the six: the three goes home
    EXPECT_EQ(game.table.slots[0].cards, cards("AC 2C 3C"));
    EXPECT_TRUE(game.table.slots[4].cards.empty());
    EXPECT_EQ(game.table.score, "3");
    EXPECT_EQ(game.table.message, "Empty piles: 1");
    // The hint takes the shortest way to the next card home: the jack off
    // the ace of hearts.
    EXPECT_EQ(game.rules.hint(game.table), "Move the jack of diamonds onto the ten of diamonds.");
}

TEST(Fortress, WinAndLoss) {
    Game game = open("fortress", 3);
    clear_table(game);
    const std::string ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    const char suits[] = {'C', 'D', 'H', 'S'};
    for (size_t s = 0; s < 4; ++s) {
        std::string pile;
        for (size_t r = 0; r < (s == 0 ? 12u : 13u); ++r) pile += ranks[r] + suits[s] + " ";
        game.table.slots[s].cards = cards(pile);
    }
    set_piles(game, {{13, "KC"}});
    game.start_playing();
    game.double_click(13);
    EXPECT_EQ(game.state, GameState::Won);

    Game stuck = open("fortress", 3);
    clear_table(stuck);
    set_piles(stuck, {{0, "AC"}, {4, "3C 9D"}, {5, "4D 10D"}, {6, "QH"}, {7, "6S"}, {8, "3H"}, {9, "6H"},
                      {10, "3S"}, {11, "QS"}, {12, "JC"}, {13, "9C"}});
    stuck.start_playing();
    ASSERT_TRUE(drop(stuck, 4, 1, 5));
    EXPECT_EQ(stuck.state, GameState::Lost);
}

TEST(Fortress, HintsNameLegalMoves) {
    int moves = 0;
    // Fortress deals are often lost within a few moves: play more of them.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        Game game = open("fortress", seed);
        moves += game_test::play_hints(game, 80);
    }
    EXPECT_GT(moves, 15);
}

// Play by the hints ends in a win or a loss without ever coming back to a
// position.
TEST(Fortress, PlayByTheHintsEnds) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        Game game = open("fortress", seed);
        const game_test::HintPlay follow = game_test::play_hints_to_end(game, 400);
        EXPECT_FALSE(follow.repeated) << "seed " << seed << ": " << follow.last_hint;
        if (!game_test::kTrimmedPlay) {
            EXPECT_TRUE(follow.ended) << "seed " << seed << ": " << follow.last_hint;
        }
    }
}

}  // namespace
