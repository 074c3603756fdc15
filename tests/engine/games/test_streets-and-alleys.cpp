// Streets And Alleys: foundations 0-3 in a column; tableau 4-11, row by row,
// left wing pile then right wing pile.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "game_fixture.h"
#include "hints_to_end.h"
#include "hint_play.h"
#include "lookahead_moves.h"

namespace {

using game_test::clear_table;
using game_test::can_drop;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

TEST(StreetsAndAlleys, TwoWingsOfFourPilesAroundTheFoundations) {
    Game game = open("streets-and-alleys", 6);
    ASSERT_EQ(game.table.slots.size(), 12u);
    EXPECT_EQ(game_test::total_cards(game.table), 52u);
    size_t home = 0;
    for (size_t f = 0; f < 4; ++f) {
        EXPECT_EQ(game.table.slots[f].x, 4.0);
        EXPECT_EQ(game.table.slots[f].y, static_cast<double>(f));
        home += game.table.slots[f].cards.size();
    }
    for (size_t i = 0; i < 8; ++i) {
        const Slot& pile = game.table.slots[4 + i];
        EXPECT_EQ(pile.x, i % 2 == 0 ? 0.0 : 5.0);
        EXPECT_EQ(pile.y, static_cast<double>(i / 2));
        EXPECT_EQ(pile.expansion, SlotExpansion::ExpandedRight);
        // The left wing fans tighter so that long piles stay clear of the foundations.
        if (i % 2 == 0) EXPECT_EQ(pile.x_expansion, 0.15);
        else EXPECT_EQ(pile.x_expansion, std::nullopt);
        const size_t dealt = i < 4 ? 7u : 6u;  // the top two rows of each wing get seven
        EXPECT_LE(pile.cards.size(), dealt);
        EXPECT_GE(pile.cards.size() + home, dealt);
        for (const Card& c : pile.cards) EXPECT_TRUE(c.face_up);
    }
    EXPECT_EQ(game.table.message, "Empty piles: 0");
    EXPECT_TRUE(game.rules.options(game.table).empty());
}

TEST(StreetsAndAlleys, MovesAndRuns) {
    Game game = open("streets-and-alleys", 1);
    clear_table(game);
    // One empty pile (11).
    set_piles(game, {{0, "AC"}, {4, "KS 9H 8C 7D"}, {5, "10S"}, {6, "2C"}, {7, "AD"}, {8, "QH"},
                     {9, "8S"}, {10, "JD"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"two of clubs home", 6, 1, 0, true},
        {"ace of diamonds to an empty foundation", 7, 1, 1, true},
        {"a run of two with one empty pile", 4, 2, 9, false},  // the eight does not fit an eight
        {"a run of three needs two empty piles", 4, 3, 5, false},
        {"one card regardless of suit", 4, 1, 9, true},
        {"a lone card into the empty pile", 10, 1, 11, true},
        {"a run of two into the empty pile, no spare", 4, 2, 11, false},
        {"jack onto queen", 10, 1, 8, true},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
    set_piles(game, {{9, "9S"}});
    EXPECT_TRUE(can_drop(game, 4, 2, 9));  // eight and seven onto the nine: one spare pile
}

// Any card one rank lower may still need a card as a place to go, whatever
// its color: a card goes home by itself only when every lower card is home.
TEST(StreetsAndAlleys, CardsGoHomeWhenEveryLowerCardIsHome) {
    Game game = open("streets-and-alleys", 2);
    clear_table(game);
    set_piles(game, {{0, "AC 2C"}, {1, "AD"}, {2, "AH"}, {3, "AS 2S"}, {4, "4C 3H 2H 9S"}, {5, "10S"},
                     {6, "3C"}, {7, "2D KS"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 4, 1, 5));
    // Every ace is home, so the two of hearts goes; the three of hearts waits
    // for the two of diamonds, which the three of clubs could still take.
    EXPECT_EQ(game.table.slots[2].cards, cards("AH 2H"));
    EXPECT_EQ(game.table.slots[4].cards, cards("4C 3H"));
    EXPECT_EQ(game.table.slots[6].cards, cards("3C"));
    EXPECT_EQ(game.table.message, "Empty piles: 4");
    ASSERT_TRUE(drop(game, 7, 1, 8));  // the two of diamonds goes home, then both threes
    EXPECT_EQ(game.table.slots[1].cards, cards("AD 2D"));
    EXPECT_EQ(game.table.slots[2].cards, cards("AH 2H 3H"));
    EXPECT_EQ(game.table.slots[0].cards, cards("AC 2C 3C"));
}

TEST(StreetsAndAlleys, WinAndLoss) {
    Game game = open("streets-and-alleys", 3);
    clear_table(game);
    const std::string ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    const char suits[] = {'C', 'D', 'H', 'S'};
    for (size_t s = 0; s < 4; ++s) {
        std::string pile;
        for (size_t r = 0; r < (s == 3 ? 12u : 13u); ++r) pile += ranks[r] + suits[s] + " ";
        game.table.slots[s].cards = cards(pile);
    }
    set_piles(game, {{11, "KS"}});
    game.start_playing();
    game.double_click(11);
    EXPECT_EQ(game.state, GameState::Won);

    // The two of clubs can still come home through the empty pile; the king
    // of spades put there leaves no move at all.
    Game stuck = open("streets-and-alleys", 3);
    clear_table(stuck);
    set_piles(stuck, {{0, "AC"}, {1, "AD"}, {2, "AH"}, {3, "AS"}, {4, "2C 9D"}, {5, "9C KS"}, {6, "3H"},
                      {7, "3S"}, {8, "6H"}, {9, "6D"}, {10, "JC"}});
    stuck.start_playing();
    stuck.test_end_of_game();
    EXPECT_EQ(stuck.state, GameState::Playing);
    EXPECT_EQ(stuck.rules.hint(stuck.table), "Move the nine of diamonds onto an empty pile.");
    ASSERT_TRUE(drop(stuck, 5, 1, 11));
    EXPECT_EQ(stuck.state, GameState::Lost);
}

// A move by where it goes: the slot, or any empty foundation (-1) or any
// empty pile (-2), since those are all alike.
using lookahead::MoveKey;

long target_class(Game& game, size_t to) {
    if (!game.table.slots[to].cards.empty()) return static_cast<long>(to);
    return to < 4 ? -1 : -2;
}

// The moves the look-ahead tries; each must be a drag the board takes.
std::set<MoveKey> search_moves(Game& game) { return lookahead::script_moves(game, "castle-moves", target_class); }

// Every drag the board takes that changes the position; a whole pile put
// into another empty pile changes nothing.
std::set<MoveKey> accepted_drags(Game& game) {
    std::set<MoveKey> out;
    for (size_t from = 4; from < 12; ++from) {
        const size_t size = game.table.slots[from].cards.size();
        for (size_t n = 1; n <= size; ++n)
            for (size_t to = 0; to < 12; ++to) {
                if (to == from || !can_drop(game, from, n, to)) continue;
                if (n == size && target_class(game, to) == -2) continue;
                out.insert({from, n, target_class(game, to)});
            }
    }
    return out;
}

// The look-ahead finds its moves by the rank they need, and moves a run as
// one move when the empty piles allow: it must find exactly the drags the
// board takes, or it would miss a line home (a false loss) or hint a drag
// the player cannot make.
TEST(StreetsAndAlleys, TheLookAheadTriesExactlyTheDragsTheBoardTakes) {
    for (uint64_t seed : {1u, 2u}) {
        Game game = open("streets-and-alleys", seed);
        EXPECT_EQ(search_moves(game), accepted_drags(game)) << "seed " << seed;
    }
    // A run of five on a king; the jack, ten and nine may go onto the queen
    // of diamonds with two empty piles, the ten and nine onto the jack of
    // spades with one, only the nine onto the ten of hearts with none.
    struct Case {
        const char* what;
        const char* pile10;
        const char* pile11;
    };
    const Case cases[] = {
        {"two empty piles", "", ""},
        {"one empty pile", "5C", ""},
        {"no empty pile", "5C", "KD"},
    };
    Game game = open("streets-and-alleys", 3);
    for (const Case& c : cases) {
        clear_table(game);
        set_piles(game, {{0, "AC 2C"}, {1, "AH"}, {4, "KS QH JC 10D 9S"}, {5, "10H"}, {6, "3C"},
                         {7, "8C 4D 3S 2H"}, {8, "10C JS"}, {9, "AD QD"}, {10, c.pile10}, {11, c.pile11}});
        EXPECT_EQ(search_moves(game), accepted_drags(game)) << c.what;
    }
}

// Play by the hints ends in a win or a loss without ever coming back to a
// position; from most of these deals the queen of spades used to go from
// king to king for ever, and from seed 7 the look-ahead ran out of room and
// the rules of thumb then went round in a circle.
TEST(StreetsAndAlleys, PlayByTheHintsEnds) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u}) {
        Game game = open("streets-and-alleys", seed);
        const game_test::HintPlay follow = game_test::play_hints_to_end(game, 400);
        EXPECT_FALSE(follow.repeated) << "seed " << seed << ": " << follow.last_hint;
        if (!game_test::kTrimmedPlay) {
            EXPECT_TRUE(follow.ended) << "seed " << seed << ": " << follow.last_hint;
        }
    }
}

// On the seventeenth deal the look-ahead ran out of room after eleven hinted
// moves and found no climb either, and the hint said no moves were left
// while the game went on. The hints now play on to positions not yet seen
// until the game ends.
TEST(StreetsAndAlleys, HintsPlayOnWhereTheLookAheadSeesNoLine) {
    Game game = open("streets-and-alleys", 17);
    const game_test::HintPlay follow = game_test::play_hints_to_end(game, 400);
    EXPECT_FALSE(follow.repeated) << follow.last_hint;
    EXPECT_GT(follow.moves, 11) << follow.last_hint;
    if (!game_test::kTrimmedPlay) {
        EXPECT_TRUE(follow.ended) << follow.last_hint;
    }
}

// The positions the hints keep away from belong to the position: undo takes
// them back with the move, so after undoing a hinted move the same hint
// comes again.
TEST(StreetsAndAlleys, UndoForgetsThePositionsItTakesBack) {
    Game game = open("streets-and-alleys", 17);
    game.start_playing();
    for (int step = 0; step < 12; ++step) ASSERT_TRUE(game_test::play_move_hint(game, game.rules.hint(game.table)));
    const std::string hint = game.rules.hint(game.table);
    ASSERT_TRUE(game_test::play_move_hint(game, hint)) << hint;
    game.undo();
    EXPECT_EQ(game.rules.hint(game.table), hint);
}

TEST(StreetsAndAlleys, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("streets-and-alleys", seed);
        moves += game_test::play_hints(game, 80);
    }
    EXPECT_GT(moves, 15);
}

}  // namespace
