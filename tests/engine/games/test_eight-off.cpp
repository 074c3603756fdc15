// Eight Off: foundations 0-3, free cells 4-11, tableau 12-19.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <tuple>

#include "fc_solve_oracle.h"
#include "game_fixture.h"
#include "hint_follow.h"
#include "hint_play.h"
#include "lookahead_moves.h"
#include "hints_to_end.h"
#include "honest_end.h"

namespace {

using game_test::clear_table;
using game_test::can_drop;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

TEST(EightOff, DealsSixToEachPileAndFourIntoTheCells) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("eight-off", seed);
        ASSERT_EQ(game.table.slots.size(), 20u);
        EXPECT_EQ(game_test::total_cards(game.table), 52u);
        size_t home = 0, in_cells = 0, empty_cells = 0;
        for (size_t f = 0; f < 4; ++f) home += game.table.slots[f].cards.size();
        for (size_t c = 4; c < 12; ++c) {
            const size_t n = game.table.slots[c].cards.size();
            EXPECT_LE(n, c < 8 ? 1u : 0u) << "cell " << c;
            in_cells += n;
            empty_cells += n == 0;
        }
        size_t in_piles = 0;
        for (size_t p = 12; p < 20; ++p) {
            const Slot& pile = game.table.slots[p];
            EXPECT_LE(pile.cards.size(), 6u);
            EXPECT_EQ(pile.expansion, SlotExpansion::Expanded);
            for (const Card& c : pile.cards) EXPECT_TRUE(c.face_up);
            in_piles += pile.cards.size();
        }
        EXPECT_EQ(home + in_cells + in_piles, 52u);
        EXPECT_GE(in_cells + home, 4u);
        EXPECT_EQ(game.table.message,
                  "Free cells: " + std::to_string(empty_cells));
        EXPECT_FALSE(game.dealable);
    }
}

TEST(EightOff, MovesInSuitAndKingsIntoEmptyPiles) {
    Game game = open("eight-off", 1);
    clear_table(game);
    // Two free cells (4 and 5); pile 19 is empty.
    set_piles(game, {{0, "AD 2D"}, {6, "JH"}, {7, "KS"}, {8, "QC"}, {9, "2H"}, {10, "9S"}, {11, "5C"},
                     {12, "KH QH"}, {13, "5S 9D 8D 7D"}, {14, "10D"}, {15, "3D"}, {16, "7C KC QC"},
                     {17, "8S"}, {18, "6C"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"jack of hearts from a cell onto its queen", 6, 1, 12, true},
        {"three of diamonds home", 15, 1, 0, true},
        {"three cards in suit with two free cells", 13, 3, 14, true},
        {"nine of spades onto the ten of diamonds", 10, 1, 14, false},
        {"a king from a cell into an empty pile", 7, 1, 19, true},
        {"a queen from a cell into an empty pile", 8, 1, 19, false},
        {"a king-headed run into an empty pile", 16, 2, 19, true},
        {"a seven into an empty pile", 13, 1, 19, false},
        {"a top card into a free cell", 17, 1, 4, true},
        {"a run into a free cell", 16, 2, 4, false},
        {"a card into a full cell", 17, 1, 6, false},
        {"a foundation card back", 0, 1, 15, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    // With one free cell, two cards at most: the empty pile does not help.
    set_piles(game, {{4, "KD"}});
    EXPECT_FALSE(can_drop(game, 13, 3, 14));
    set_piles(game, {{13, "5S 8D 7D"}, {14, "9D"}});
    EXPECT_TRUE(can_drop(game, 13, 2, 14));
}

TEST(EightOff, AnyCardOptionOpensEmptyPiles) {
    Game game = open("eight-off", 2);
    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Any card may fill an empty pile");
    EXPECT_FALSE(options[0].value);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(2), std::nullopt);
    EXPECT_TRUE(game.rules.options(game.table)[0].value);
    clear_table(game);
    // No free cell, two empty piles besides the target: four cards may move.
    for (size_t c = 4; c < 12; ++c) game.table.slots[c].cards = game_test::cards("KC");
    set_piles(game, {{12, "QH 8D 7D 6D 5D"}, {13, "9D"}, {14, "JS"}, {15, "JS"}, {16, "JS"}, {17, "JS"}});
    EXPECT_TRUE(can_drop(game, 12, 4, 13));
    EXPECT_TRUE(can_drop(game, 12, 1, 18));  // a five fills an empty pile
    EXPECT_TRUE(can_drop(game, 12, 2, 18));  // two, with one spare empty pile
    EXPECT_FALSE(can_drop(game, 12, 3, 18));
}

TEST(EightOff, CardsNoLongerNeededGoHome) {
    Game game = open("eight-off", 3);
    clear_table(game);
    set_piles(game, {{0, "AC 2C"}, {1, "AD"}, {2, "AH"}, {3, "AS 2S"}, {12, "3C 3H 2H 9S"},
                     {13, "10S"}, {14, "2D"}, {15, "4H"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 12, 1, 13));
    // The twos go home; the three of hearts may follow the black twos; the
    // three of clubs waits for the two of diamonds, then follows it. The four
    // of hearts fits but stays: the three of spades is still out.
    EXPECT_EQ(game.table.slots[2].cards, game_test::cards("AH 2H 3H"));
    EXPECT_EQ(game.table.slots[1].cards, game_test::cards("AD 2D"));
    EXPECT_EQ(game.table.slots[0].cards, game_test::cards("AC 2C 3C"));
    EXPECT_EQ(game.table.slots[15].cards, game_test::cards("4H"));
    EXPECT_EQ(game.table.score, "10");
}

TEST(EightOff, WinAndLoss) {
    Game game = open("eight-off", 4);
    clear_table(game);
    const std::string ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    const char suits[] = {'C', 'D', 'H', 'S'};
    for (size_t s = 0; s < 4; ++s) {
        std::string pile;
        for (size_t r = 0; r < (s == 2 ? 12u : 13u); ++r) pile += ranks[r] + suits[s] + " ";
        game.table.slots[s].cards = game_test::cards(pile);
    }
    set_piles(game, {{9, "KH"}});
    game.start_playing();
    game.double_click(9);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    Game stuck = open("eight-off", 4);
    clear_table(stuck);
    set_piles(stuck, {{4, "QH"}, {5, "QD"}, {6, "QC"}, {7, "QS"}, {8, "JH"}, {9, "JC"}, {10, "JS"},
                      {11, "9H"}, {12, "JD"}, {13, "4S 10D"}, {14, "7H"}, {15, "2C"}, {16, "9C"},
                      {17, "5H"}, {18, "8S"}, {19, "3D"}});
    stuck.start_playing();
    // One move is left, but no card can ever go home: the game is over now.
    EXPECT_TRUE(can_drop(stuck, 13, 1, 12));
    stuck.test_end_of_game();
    EXPECT_EQ(stuck.state, GameState::Lost);
    EXPECT_EQ(stuck.rules.hint(stuck.table), "No moves are left. Undo some moves or start a new game.");
}

// A move by where it goes: the slot, or any empty free cell (-1) or any empty
// pile (-2), since those are all alike.
using lookahead::MoveKey;

long target_class(Game& game, size_t to) {
    if (!game.table.slots[to].cards.empty()) return static_cast<long>(to);
    return to >= 4 && to < 12 ? -1 : to >= 12 ? -2 : static_cast<long>(to);
}

// The moves the look-ahead tries; each must be a drag the board takes.
std::set<MoveKey> search_moves(Game& game) { return lookahead::script_moves(game, "in-suit-moves", target_class); }

// Every drag the board accepts that changes the position, up to which empty
// cell or pile it goes to. Putting a whole pile into another empty pile
// changes nothing.
std::set<MoveKey> accepted_drags(Game& game) {
    std::set<MoveKey> out;
    for (size_t from = 4; from < 20; ++from) {
        const size_t size = game.table.slots[from].cards.size();
        for (size_t n = 1; n <= size; ++n)
            for (size_t to = 0; to < 20; ++to) {
                if (to == from || !can_drop(game, from, n, to)) continue;
                if (from >= 12 && n == size && target_class(game, to) == -2) continue;
                out.insert({from, n, target_class(game, to)});
            }
    }
    return out;
}

// The look-ahead generates its moves from the cards they need rather than by
// trying every drag, so it must still find exactly the drags the board takes:
// a move it missed would hide a line home (a false loss), a move the board
// refuses would be a hint the player cannot follow.
TEST(EightOff, TheLookAheadTriesExactlyTheDragsTheBoardTakes) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("eight-off", seed);
        game.start_playing();
        const int steps = game_test::kTrimmedPlay ? 1 : 3;  // each hint looks far ahead
        for (int step = 0; step < steps; ++step) {
            EXPECT_EQ(search_moves(game), accepted_drags(game)) << "seed " << seed << " after " << step << " hints";
            if (!game_test::play_move_hint(game, game.rules.hint(game.table))) break;
        }
    }
    // Runs, kings and empty piles, with only kings and then any card in an
    // empty pile: three free cells, two empty piles.
    Game game = open("eight-off", 4);
    for (bool any_card : {false, true}) {
        game.set_option(0, any_card);
        clear_table(game);
        set_piles(game, {{0, "AC 2C"}, {4, "KD"}, {5, "QC"}, {6, "JH"}, {7, "5S"}, {8, "9C"},
                         {12, "KH QH JH"}, {13, "5H 9D 8D 7D 6D"}, {14, "10D"}, {15, "KS QS"},
                         {16, "4C 3C"}, {17, "7C KC"}});
        set_piles(game, {{6, ""}, {12, "KH QH"}, {18, "2H JH 10H"}});
        EXPECT_EQ(search_moves(game), accepted_drags(game)) << (any_card ? "any card" : "kings only");
    }
}

// Seed 2 once sent the king of diamonds from a free cell into an empty pile
// and back for ever, after 27 hinted moves. Both deals can be won, and the
// hints win them.
TEST(EightOff, FollowingTheHintsNeverComesBackToAPosition) {
    for (uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Game game = open("eight-off", seed);
        game_test::expect_hints_end_the_game(game, 120);
        if (!game_test::kTrimmedPlay) {
            EXPECT_EQ(game.state, GameState::Won);
        }
    }
}

// Seeds 8 and 10 once said "no moves" after 29 and 35 hinted moves while a
// card could still go home: the hint now offers a move to a position the
// game has not been in whenever the game goes on, so the hints end it (seed
// 10 with a win, after 61 moves).
TEST(EightOff, TheHintSaysNoMovesOnlyWhenTheGameHasEnded) {
    for (uint64_t seed : {8u, 10u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Game game = open("eight-off", seed);
        game_test::expect_hints_end_the_game(game, 120);
    }
}

// Every cell full and one pile empty: the only way on puts the king of
// spades from a cell into the empty pile, the queen on it, and then frees
// the four of hearts in four more moves. Filling the empty pile must count
// as a gain, or a hint that cannot see the four go home says there is no
// move.
TEST(EightOff, AKingIntoAnEmptyPileOpensTheWayWhenTheCellsAreFull) {
    Game game = open("eight-off", 2);
    clear_table(game);
    set_piles(game, {{0, "AS"}, {1, "AD"}, {2, "AC 2C 3C"}, {3, "AH 2H 3H"}, {4, "QH"}, {5, "10S"}, {6, "QS"},
                     {7, "KC"}, {8, "9C"}, {9, "10C"}, {10, "KS"}, {11, "8C"},
                     {13, "3S 6C 9S QD 5C 10H 9H 8H"}, {14, "4C 7S JD 6S JC 5D 4D 3D"}, {15, "5H"}, {16, "7H QC"},
                     {17, "2D 7D 5S 9D 8D"}, {18, "KH 6H 2S 6D 7C 8S"}, {19, "10D JH 4H JS 4S KD"}});
    game.start_playing();
    game.test_end_of_game();
    ASSERT_EQ(game.state, GameState::Playing);
    auto home = [&game] {
        size_t n = 0;
        for (size_t f = 0; f < 4; ++f) n += game.table.slots[f].cards.size();
        return n;
    };
    // The checked build only asks for the first step.
    const int steps = game_test::kTrimmedPlay ? 1 : 8;
    for (int step = 0; step < steps && home() == 8; ++step)
        ASSERT_TRUE(game_test::play_move_hint(game, game.rules.hint(game.table)))
            << "step " << step << ": " << game.rules.hint(game.table);
    if (!game_test::kTrimmedPlay) {
        EXPECT_GT(home(), 8u);
    }
}

// The end test and the hint share the answer of their search while the
// position stays; the rules are part of the position. Every cell is full:
// when any card may fill an empty pile, the five of hearts goes there and
// the two of clubs home; on the same table with kings only, nothing can
// move and the game is over.
TEST(EightOff, ChangingTheRulesOnTheSameTableAsksAgain) {
    Game game = open("eight-off", 4);
    game.set_option(0, true);
    clear_table(game);
    set_piles(game, {{0, "AC"}, {4, "9D"}, {5, "9S"}, {6, "8D"}, {7, "8S"}, {8, "7D"}, {9, "7S"}, {10, "6D"},
                     {11, "6S"}, {12, "2C 5H"}, {13, "3H"}, {14, "4D"}, {15, "QH"}, {16, "JD"}, {17, "10H"},
                     {18, "KC"}});
    game.start_playing();
    game.test_end_of_game();
    ASSERT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Move the five of hearts onto an empty tableau pile.");
    game.set_option(0, false);
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

// Seeds 1 and 2 are played to the end above; these two end sooner.
TEST(EightOff, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {3u, 4u}) {
        Game game = open("eight-off", seed);
        moves += game_test::play_hints(game, 80);
    }
    EXPECT_GT(moves, 15);
}

// These deals once walked by the hints into a corner whose every move led
// back, and said "no moves" there while the game stayed in play: the
// look-ahead's cap hid whether a card could still go home (on deal 30 a
// long line did). Deal 50 got there by building onto the pile its next
// card home lay in, two moves from home. Each now ends, honestly: won, or
// lost with no line home in sight.
TEST(EightOff, HintsNeverSayNoMovesWhileALineHomeIsLeft) {
    if (game_test::kTrimmedPlay) return;  // most of these deals take sixty hints or more
    for (uint64_t seed : {30u, 40u, 41u, 49u, 50u}) game_test::expect_honest_end("eight-off", seed, 200, 2000);
}

// Deal 29 after seven moves, the last two a card from a cell onto a pile
// and back: every cell full, no card home, and one move left. The end test once read the history and ended the deal
// Lost there; fc-solve wins it from there, and its line plays to Won on our
// table.
TEST(EightOff, APositionReachedByMovesThereAndBackPlaysOnAndIsWon) {
#ifdef VORNELLE_SANITIZE
    GTEST_SKIP() << "the solver's line runs the end test after each of some hundred moves";
#endif
    Game game = open("eight-off", 29);
    game_test::run_delayed(game);
    game.start_playing();
    ASSERT_EQ(fc_oracle::play_drags(game, "d:19:5:8 d:12:5:9 d:17:5:14 d:16:5:10 d:19:4:11 d:5:0:12 d:12:5:5"), "");
    EXPECT_EQ(game.state, GameState::Playing) << game_test::show(game.table);
    ASSERT_TRUE(fc_oracle::installed()) << "tools/setup.sh installs freecell-solver-bin";
    const fc_oracle::Solution sol = fc_oracle::solve(
        fc_oracle::preset_of("eight-off"), fc_oracle::board_text(game.table, fc_oracle::Layout(game)), 200000);
    ASSERT_EQ(sol.verdict, fc_oracle::Solution::Verdict::Solved) << sol.error;
    std::vector<std::string> drags;
    EXPECT_EQ(fc_oracle::replay(game, sol.moves, drags), "");
    EXPECT_EQ(game.state, GameState::Won) << testing::PrintToString(drags) << "\n" << game_test::show(game.table);
}

}  // namespace
