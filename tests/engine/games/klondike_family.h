#pragma once
// Positions and checks shared by the tests of the games built on Klondike's
// script: the same layout is laid out on each game's own piles.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game.h"
#include "game_fixture.h"
#include "hint_play.h"
#include "hints_to_end.h"

namespace klondike_family {

using Piles = std::vector<std::pair<size_t, std::string_view>>;

// When nothing can go home any more, the game ends Lost even with cards in
// the stock, and then Deal is off and the hint says the game is over. The
// stock varies by game; the other piles are Klondike's.
inline void expect_lost_with_deal_off(const char* id, std::string_view stock) {
    Game game = game_test::open(id, 4);
    game_test::clear_table(game);
    game_test::set_piles(game, {{0, stock},
                                {1, "KH"},
                                {2, "AH"},
                                {6, "#5C 9C"},
                                {7, "#6C 9S"},
                                {8, "#7C 3C"},
                                {9, "#8C 3S"},
                                {10, "#9D 9H"},
                                {11, "#10C 5H"},
                                {12, "#JD 5D"}});
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost) << id;
    EXPECT_FALSE(game.dealable) << id;
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.") << id;
}

// The end test asked on the table as laid out, Deal spent: the game ends
// Lost, or stays in play, as `state` says; Deal is off either way, and the
// hint says the game is over exactly when it is lost.
inline void expect_end_judged(Game& game, GameState state, const char* what) {
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, state) << what;
    EXPECT_FALSE(game.dealable) << what;
    const bool over = game.rules.hint(game.table) == "No moves are left. Undo some moves or start a new game.";
    EXPECT_EQ(over, state == GameState::Lost) << what;
}

// The piles of a game's layout: the foundations in the order clubs,
// diamonds, hearts, spades below, then at least seven tableau piles.
struct Layout {
    std::vector<size_t> foundations;
    std::vector<size_t> tableau;
};

// An end-game where sending the three of clubs home leaves no single move
// worth making, but the six of diamonds can come back from its foundation
// onto the seven of clubs, the five of clubs can then leave the four it
// lies on, and after that every card goes home.
enum class Line {
    FaceDown,     // the five lies on a face-down four and turns it up
    FaceUp,       // every card face up: the five lies on a four it does not fit
    BuriedSeven,  // as FaceDown, but the seven of clubs lies face down: no line
};

struct ReturnLine {
    const char* foundations[4];
    const char* tableau[7];
    size_t three_pile;  // the tableau pile the three of clubs goes home from
};

inline const ReturnLine& return_line(Line line) {
    static const ReturnLine face_down{
        {"AC 2C", "AD 2D 3D 4D 5D 6D", "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH", "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS"},
        {"KC QD JC", "#10D 9C 8D 7C", "#4C 5C", "KD QC JD", "#10C 9D 8C 7D 6C 3C", "#QH KS", "#QS KH"},
        4};
    static const ReturnLine buried{
        {"AC 2C", "AD 2D 3D 4D 5D 6D", "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH", "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS"},
        {"KC QD JC", "#7C #10D 9C 8D", "#4C 5C", "KD QC JD", "#10C 9D 8C 7D 6C 3C", "#QH KS", "#QS KH"},
        4};
    // Face up, a run that lies on a card it fits may move on without gain,
    // so the high hearts and spades lie across one another.
    static const ReturnLine face_up{
        {"AC 2C", "AD 2D 3D 4D 5D 6D", "AH 2H 3H 4H 5H 6H 7H 8H", "AS 2S 3S 4S 5S 6S 7S 8S"},
        {"KC QD JC 10D 9C 8D 7C", "9S QH KS", "4C 5C", "KD QC JD 10C 9D 8C 7D 6C 3C", "9H QS KH", "10H JH",
         "10S JS"},
        3};
    switch (line) {
        case Line::FaceUp: return face_up;
        case Line::BuriedSeven: return buried;
        case Line::FaceDown: break;
    }
    return face_down;
}

// Lays the end-game out on the game's piles; other piles keep their cards.
inline void lay_out_return_line(Game& game, const Layout& at, Line line) {
    const ReturnLine& r = return_line(line);
    for (size_t i = 0; i < 4; ++i) game.table.slots.at(at.foundations[i]).cards = game_test::cards(r.foundations[i]);
    for (size_t i = 0; i < 7; ++i) game.table.slots.at(at.tableau[i]).cards = game_test::cards(r.tableau[i]);
}

// Follows the hints, at most `steps` of them, with the Deal action never
// asked for; the number of moves made.
inline int follow_move_hints(Game& game, int steps) {
    int moves = 0;
    for (int step = 0; step < steps && game.state == GameState::Playing; ++step) {
        const std::string hint = game.rules.hint(game.table);
        if (!game_test::play_move_hint(game, hint)) {
            ADD_FAILURE() << "step " << step << ": " << hint;
            break;
        }
        ++moves;
    }
    return moves;
}

// Sending the three of clubs home keeps the game going, the hint (`hint`)
// takes the six of diamonds back, and the hints then win. The same holds
// after the move is undone and made again, so a game that once ended Lost
// there and was undone could still be won.
inline void expect_return_line_wins(Game& game, const Layout& at, Line line, const std::string& hint) {
    const size_t from = at.tableau[return_line(line).three_pile], clubs = at.foundations[0];
    game.start_playing();
    game.test_end_of_game();
    ASSERT_EQ(game.state, GameState::Playing);
    ASSERT_TRUE(game_test::drop(game, from, 1, clubs));
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), hint);
    game.undo();
    ASSERT_TRUE(game_test::drop(game, from, 1, clubs));
    const int moves = follow_move_hints(game, 60);
    EXPECT_EQ(game.state, GameState::Won) << "after " << moves << " moves by the hints";
}

// With the seven buried no line is left: sending the three home ends the
// game Lost and the hint says so.
inline void expect_buried_seven_lost(Game& game, const Layout& at) {
    game.start_playing();
    ASSERT_TRUE(game_test::drop(game, at.tableau[return_line(Line::BuriedSeven).three_pile], 1, at.foundations[0]));
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

// Both checks on game `id`, the end-game laid out on `at` and `extra` (the
// rest of a larger deck), the whole deck on the table: the line wins, and
// with the seven buried (when `line` has face-down cards) the game is lost.
inline void check_return_line(const char* id, const Layout& at, Line line, const std::string& hint,
                              const Piles& extra = {}) {
    for (Line laid : {line, Line::BuriedSeven}) {
        if (laid == Line::BuriedSeven && line == Line::FaceUp) continue;
        Game game = game_test::open(id, 1);
        game_test::clear_table(game);
        lay_out_return_line(game, at, laid);
        game_test::set_piles(game, extra);
        ASSERT_EQ(game_test::total_cards(game.table) % 52, 0u) << id;
        if (laid == line)
            expect_return_line_wins(game, at, line, hint);
        else
            expect_buried_seven_lost(game, at);
    }
}

// Deal `seed` of game `id` played by its hints from the deal: no position
// comes round again, and the game ends or the hint says it sees nothing
// useful while the game plays on (no search here settles the deal). Where a card the stock could bring
// up fits but playing it would lead back to a position the game has been
// in, the hint used to ask for Deal again and again while the end test
// counted that card, pass after pass.
inline void expect_hints_end_without_repeat(const char* id, uint64_t seed) {
    Game game = game_test::open(id, seed);
    const game_test::HintPlay play =
        game_test::play_hints_to_end(game, 1500,
                                     {"Deal a new card from the stock.", "Deal the next three cards from the stock.",
                                      "Turn the waste back over into the stock."});
    EXPECT_FALSE(play.repeated) << id << " deal " << seed << " after " << play.moves << ": " << play.last_hint;
    if (!game_test::kTrimmedPlay) {
        EXPECT_TRUE(play.ended || play.stuck)
            << id << " deal " << seed << " after " << play.moves << ": " << play.last_hint;
    }
}

}  // namespace klondike_family
