// Pileon: fifteen piles of at most four, cards of one rank moving together
// onto their rank or into an empty pile, sets of four, the end and hints.
// Slots: piles 0-14, three rows of five.
#include <gtest/gtest.h>

#include <set>

#include "game_fixture.h"
#include "games/hint_play.h"
#include "games/hint_walk.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

// Tests a game of gathering equal ranks into piles of four, from the deal through legal moves to
// the win, the loss and the hints. Most tests empty the table with clear and name the piles they
// need, since set_piles leaves the other slots alone. The laid-out cards may repeat or be too few
// for a full deck, because the rules under test look at ranks, pile sizes and empty piles. A drop
// updates score and state, so an end is reached by playing one last move onto a prepared table.
void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(Pileon, DealsThirteenPilesOfFourAndTwoEmpty) {
    Game game = open("pileon", 15);
    ASSERT_EQ(game.table.slots.size(), 15u);
    // Suit and rank pairs; a repeated card would leave the set short of 52.
    std::set<std::pair<int, int>> seen;
    for (size_t k = 0; k < 15; ++k) {
        const Slot& pile = game.table.slots[k];
        // Columns stand two units apart and rows one. Pile 7, for example, is at x 4, y 1.
        EXPECT_EQ(pile.x, 2.0 * (k % 5)) << k;
        EXPECT_EQ(pile.y, double(k / 5)) << k;
        EXPECT_EQ(pile.expansion, SlotExpansion::ExpandedRight);
        ASSERT_EQ(pile.cards.size(), k < 13 ? 4u : 0u);
        for (const Card& c : pile.cards) {
            EXPECT_TRUE(c.face_up);
            seen.insert({c.suit, c.rank});
        }
    }
    EXPECT_EQ(seen.size(), 52u);
    EXPECT_EQ(game.table.width, 10);
    EXPECT_EQ(game.table.height, 3);
    EXPECT_EQ(game.table.score, "0");
    EXPECT_EQ(game.table.message, "0 of 13 sets");
    EXPECT_FALSE(game.dealable);
}

TEST(Pileon, CardsOfOneRankMoveOntoTheirRankUpToFour) {
    Game game = open("pileon", 15);
    clear(game);
    // Pile 1 has three cards, so it has room for one nine but not for two. Pile 3 is full, which
    // stops cards from going onto it but not its queen from leaving. Piles 13 and 14 stay empty.
    set_piles(game, {{0, "5C 9D 9H"}, {1, "2C 3S 9S"}, {2, "9C"}, {3, "KD KS 4H QH"}, {4, "QC QS"}, {5, "QD 6H"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"two nines onto a pile of three", 0, 2, 1, false},
        {"one of the two nines onto a pile of three", 0, 1, 1, true},
        {"two nines onto a lone nine", 0, 2, 2, true},
        {"a group of mixed ranks", 0, 3, 2, false},
        {"two nines into an empty pile", 0, 2, 13, true},
        {"a queen onto a full pile", 4, 1, 3, false},
        {"a queen off a full pile onto two queens", 3, 1, 4, true},
        {"a six onto a nine", 5, 1, 2, false},
        {"cards of two ranks", 3, 2, 14, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    const Table before = game.table;
    ASSERT_TRUE(drop(game, 0, 2, 2));
    EXPECT_EQ(game.table.slots[2].cards, game_test::cards("9C 9D 9H"));
    expect_undo_redo_exact(game, before);
    // The undo and redo check ends with the three nines still on pile 2, so the nine of spades
    // completes them.
    ASSERT_TRUE(drop(game, 1, 1, 2));  // four nines: a set
    EXPECT_EQ(game.table.score, "1");
    EXPECT_EQ(game.table.message, "1 of 13 sets");
}

TEST(Pileon, ThirteenSetsWin) {
    Game game = open("pileon", 15);
    clear(game);
    // The aces are left out, as they are split over piles 0 and 1 for the winning move.
    const char* const ranks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    for (size_t k = 0; k < 12; ++k) {
        std::string r = ranks[k];
        // Ranks 0 to 11 of the list fill piles 2 to 13 with finished sets, 12 of the 13 needed.
        set_piles(game, {{k + 2, r + "C " + r + "D " + r + "H " + r + "S"}});
    }
    set_piles(game, {{0, "AC AD AH"}, {1, "AS"}});
    ASSERT_TRUE(drop(game, 1, 1, 0));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "13");
}

TEST(Pileon, LostWhenNothingCanMove) {
    Game game = open("pileon", 15);
    clear(game);
    for (size_t k = 0; k < 13; ++k) set_piles(game, {{k, "KC QC JC 10C"}});
    // Once the nines are together pile 14 is full and pile 13 shows a five. The other piles are
    // full with a ten on top, so there is neither a five to join nor an empty place.
    set_piles(game, {{13, "4S 5S 9S"}, {14, "2D 3D 9H"}});
    ASSERT_TRUE(drop(game, 13, 1, 14));
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");

    // A whole pile that can only go into an empty pile does not keep the game going.
    Game shuttle = open("pileon", 15);
    clear(shuttle);
    // These piles mix four ranks, so lifting the ten into an empty pile uncovers a jack. That
    // keeps the game open after the drop, with piles 12 and 14 both empty.
    for (size_t k = 0; k < 12; ++k) set_piles(shuttle, {{k, "KC QC JC 10C"}});
    set_piles(shuttle, {{12, "9S"}, {13, "2D 3D 9H"}});
    ASSERT_TRUE(drop(shuttle, 12, 1, 13));
    EXPECT_TRUE(shuttle.table.slots[12].cards.empty());
    EXPECT_EQ(shuttle.state, GameState::Playing);  // the full pile can still split into the empty ones
    Game lone = open("pileon", 15);
    clear(lone);
    // Unlike the mixed piles, finished sets gain nothing by being split. After the drop the five
    // could still be moved to empty pile 14, but that changes nothing, so the game counts as lost.
    for (size_t k = 0; k < 12; ++k) set_piles(lone, {{k, "KC KD KH KS"}});
    set_piles(lone, {{12, "5S"}, {13, "7D 7S"}, {14, "7H"}});
    ASSERT_TRUE(drop(lone, 14, 1, 13));
    EXPECT_EQ(lone.state, GameState::Lost);
}

TEST(Pileon, HintsPreferSetsThenMovesThatFreeACard) {
    Game game = open("pileon", 15);
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, std::string_view>> piles;
        const char* hint;
    };
    // In the first case the five of hearts is the fourth of its rank. In the second no set can be
    // finished, but moving the eight of hearts uncovers the three of clubs, which can then join
    // the three of diamonds.
    const Case cases[] = {
        {"complete a set", {{0, "2C 5H"}, {1, "5C 5D 5S"}, {2, "KC KD KH KS"}},
         "Move the five of hearts onto the five of spades."},
        {"free a card that can move on",
         {{0, "3C 8H"}, {1, "8C"}, {2, "3D"}, {3, "KC KD KH KS"}, {4, "KC KD KH KS"}, {5, "KC KD KH KS"},
          {6, "KC KD KH KS"}, {7, "KC KD KH KS"}, {8, "KC KD KH KS"}, {9, "KC KD KH KS"},
          {10, "KC KD KH KS"}, {11, "KC KD KH KS"}, {12, "KC KD KH KS"}, {13, "KC KD KH KS"},
          {14, "KC KD KH KS"}},
         "Move the eight of hearts onto the eight of clubs."},
    };
    for (const Case& c : cases) {
        // One game serves both cases, and the second fills all fifteen piles, so the table is
        // emptied before each.
        clear(game);
        set_piles(game, c.piles);
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.what;
    }
}

TEST(Pileon, FollowingTheHintsNeverGoesInCircles) {
    game_test::expect_hint_walks_end("pileon", "pileon-hint-move", 5);
}

// Seed 24: after the first hint is followed, the hints still name moves,
// and playing on by them never stops with moves that matter still open.
TEST(Pileon, HintsGoOnAfterTheFirstOneOfSeed24) {
    Game game = open("pileon", 24);
    game.start_playing();
    // One hint is followed, and the count above 0 shows that a move really was made before the
    // state is looked at.
    ASSERT_GT(game_test::play_hints(game, 1), 0);
    EXPECT_EQ(game.state, GameState::Playing);
    // A result of 0 means that the hint begins with Move, so it names a move instead of saying
    // that none is left.
    EXPECT_EQ(game.rules.hint(game.table).rfind("Move ", 0), 0u) << game.rules.hint(game.table);
#ifndef VORNELLE_SANITIZE
    // the checked build plays only a part of the game
    game_test::play_hints(game, 200);
    // Still playing after up to 200 more hints would mean that they had stopped early or were
    // going round in circles.
    EXPECT_NE(game.state, GameState::Playing) << game.rules.hint(game.table);
#endif
}

}  // namespace
