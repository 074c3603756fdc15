// fc-solve judges the six games whose rules it plays (see fc_solve_oracle.h):
// every solution it gives for a deal plays to Won on our table, and no
// position our game calls Lost after random play (with cards moved there
// and back on the way) has a solution. The sweep over thousands of plays is
// bench/engine/bench_oracle_sweep.cpp; here each game gets a few deals and a
// few dozen plays, some seconds of work.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fc_solve_oracle.h"
#include "game_fixture.h"
#include "game_search.h"

namespace {

#ifdef VORNELLE_SANITIZE
// The checked build plays one short line per game and one deal's solution.
constexpr uint64_t kDeals = 1;
constexpr uint64_t kPlays = 1;
constexpr int kPlaySteps = 5;
#else
constexpr uint64_t kDeals = 3;
constexpr uint64_t kPlays = 12;
constexpr int kPlaySteps = 300;
#endif
// fc-solve checks a position of these games in microseconds; most deals
// solve within a few thousand.
constexpr long kIterations = 200000;

TEST(FcSolve, IsInstalled) {
    EXPECT_TRUE(fc_oracle::installed()) << "fc-solve is missing: tools/setup.sh installs freecell-solver-bin";
}

// The board text fc-solve reads: foundations by suit, cells in order, each
// tableau pile bottom first; and its solution read back move by move with
// the cards each move takes.
TEST(FcSolve, WritesTheBoardAndReadsTheMovesBack) {
    Game game = game_test::open("freecell", 1);
    game_test::clear_table(game);
    game_test::set_piles(game, {{1, "KD"}, {4, "AC 2C"}, {6, "AH"}, {8, "10S 9H"}, {9, "3C"}});
    const fc_oracle::Layout layout(game);
    EXPECT_EQ(fc_oracle::board_text(game.table, layout),
              "Foundations: H-A C-2 D-0 S-0\nFreecells: - KD - -\n: TS 9H\n: 3C\n:\n:\n:\n:\n:\n:\n");
    const std::string out =
        "Foundations: H-A C-2 D-0 S-0 \nFreecells:      KD        \n: TS 9H\n: 3C\n: \n\n====================\n\n"
        "Move a card from stack 1 to the foundations\n\n"
        "Foundations: H-A C-3 D-0 S-0 \nFreecells:      KD        \n: TS 9H\n: \n: \n\n====================\n\n"
        "Move 2 cards from stack 0 to stack 2\n\n"
        "Foundations: H-A C-3 D-0 S-0 \nFreecells:      KD        \n: \n: \n: TS 9H\n\n====================\n\n"
        "Move a card from freecell 1 to stack 0\n\nThis game is solveable.\n";
    const fc_oracle::Solution sol = fc_oracle::read_output(out, kIterations);
    ASSERT_EQ(sol.verdict, fc_oracle::Solution::Verdict::Solved) << sol.error;
    ASSERT_EQ(sol.moves.size(), 3u);
    EXPECT_EQ(sol.moves[0].cards, std::vector<std::string>{"3C"});
    EXPECT_EQ(sol.moves[0].to, fc_oracle::Move::To::Home);
    EXPECT_EQ(sol.moves[1].cards, (std::vector<std::string>{"TS", "9H"}));
    EXPECT_EQ(sol.moves[1].onto, "");
    EXPECT_EQ(sol.moves[1].pile, 2u);
    EXPECT_EQ(sol.moves[2].cards, std::vector<std::string>{"KD"});
    EXPECT_EQ(sol.moves[2].to, fc_oracle::Move::To::Pile);
    // Out of iterations is no verdict; a search that ends short of them is.
    EXPECT_EQ(fc_oracle::read_output("I could not solve this game.\nTotal number of states checked is 200000.\n",
                                     kIterations)
                  .verdict,
              fc_oracle::Solution::Verdict::Unknown);
    EXPECT_EQ(fc_oracle::read_output("I could not solve this game.\nTotal number of states checked is 1234.\n",
                                     kIterations)
                  .verdict,
              fc_oracle::Solution::Verdict::Unsolvable);
}

class FcSolveOracle : public testing::TestWithParam<std::string> {};

// A deal fc-solve solves from the start plays to Won move by move.
TEST_P(FcSolveOracle, ASolutionOfTheDealPlaysToWon) {
#ifdef VORNELLE_SANITIZE
    GTEST_SKIP() << "a solution is a hundred moves, each with its end test; the random plays take the same paths";
#endif
    ASSERT_TRUE(fc_oracle::installed());
    const std::string id = GetParam();
    int solved = 0;
    for (uint64_t seed = 1; seed <= kDeals; ++seed) {
        Game game = game_test::open(id, seed);
        game_test::run_delayed(game);
        game.start_playing();
        const std::string board = fc_oracle::board_text(game.table, fc_oracle::Layout(game));
        const fc_oracle::Solution sol = fc_oracle::solve(fc_oracle::preset_of(id), board, kIterations);
        ASSERT_NE(sol.verdict, fc_oracle::Solution::Verdict::Failed) << id << " seed " << seed << ": " << sol.error;
        if (sol.verdict != fc_oracle::Solution::Verdict::Solved) continue;
        ++solved;
        std::vector<std::string> drags;
        const std::string fault = fc_oracle::replay(game, sol.moves, drags);
        EXPECT_EQ(fault, "") << id << " seed " << seed;
        EXPECT_EQ(game.state, GameState::Won) << id << " seed " << seed << " after " << drags.size()
                                              << " drags:\n" << testing::PrintToString(drags) << "\n"
                                              << game_test::show(game.table);
    }
    // Most deals of these games are won; fc-solve solves them in a blink.
    EXPECT_GT(solved, 0) << id << ": fc-solve solved none of the first " << kDeals << " deals";
}

// Random play to the end; where our game calls the position Lost, fc-solve
// finds no solution. One it finds is played on the same position to show it.
void check_lost_plays(const std::string& id, scheme::Loader loader = rules::source, uint64_t plays = kPlays) {
    ASSERT_TRUE(fc_oracle::installed());
    int lost = 0;
    for (uint64_t line = 1; line <= plays; ++line) {
        const uint64_t seed = 1 + (line - 1) % 40;
        auto opened = Game::open(id, seed, loader);
        ASSERT_TRUE(opened) << id;
        Game game = opened.take();
        const fc_oracle::RandomPlay play = fc_oracle::play_random(game, line, kPlaySteps);
        if (game.state != GameState::Lost) continue;
        ++lost;
        const std::string position = game_test::show(game.table);
        const std::string board = fc_oracle::board_text(game.table, fc_oracle::Layout(game));
        const fc_oracle::Solution sol = fc_oracle::solve(fc_oracle::preset_of(id), board, kIterations);
        ASSERT_NE(sol.verdict, fc_oracle::Solution::Verdict::Failed) << sol.error;
        if (sol.verdict != fc_oracle::Solution::Verdict::Solved) continue;
        const fc_oracle::Refutation r = fc_oracle::refute(game, sol);
        std::string moves;
        for (size_t i = 0; i < play.moves.size(); ++i) moves += "\n    " + std::to_string(i) + ": " + play.moves[i];
        std::string line_won;
        for (const std::string& d : r.drags) line_won += "\n    " + d;
        ADD_FAILURE() << id << " seed " << seed << " (random line " << line << ") ends Lost after "
                      << play.moves.size() << " moves, yet fc-solve solves it in " << sol.moves.size()
                      << " moves; played on our table they " << (r.won ? "win" : "do not win") << r.fault
                      << "\n  moves:" << moves << "\n  position:\n"
                      << position << "  fc-solve's line on our table:" << line_won;
    }
#ifndef VORNELLE_SANITIZE
    // Random play of these games nearly always ends Lost: a check of none
    // would check nothing.
    EXPECT_GT(lost, 0) << id << ": no random play ended Lost";
#endif
}

TEST_P(FcSolveOracle, NoPositionCalledLostHasASolution) { check_lost_plays(GetParam()); }

#ifndef VORNELLE_SANITIZE
// A FreeCell whose end test gives up after its twentieth call, one per move:
// fc-solve solves such positions, and the check says so.
TEST(FcSolve, RefutesALossDeclaredTooSoon) {
    auto loader = [](std::string_view name) {
        std::optional<std::string> text = rules::source(name);
        if (text && name.find("freecell") != std::string_view::npos)
            *text += "(define end-tests 0) (define plain-game-over game-over)"
                     "(define (game-over)"
                     "  (set! end-tests (+ end-tests 1))"
                     "  (and (<= end-tests 20) (plain-game-over)))"
                     "(set-lambda! 'game-over game-over)";
        return text;
    };
    EXPECT_NONFATAL_FAILURE(check_lost_plays("freecell", loader, 1), "yet fc-solve solves it");
}
#endif

std::string test_name(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param) name += (c == '-') ? '_' : c;
    return name;
}

std::vector<std::string> oracle_games() {
    std::vector<std::string> out;
    for (const fc_oracle::Preset& p : fc_oracle::presets()) out.push_back(p.game);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Games, FcSolveOracle, testing::ValuesIn(oracle_games()), test_name);

}  // namespace
