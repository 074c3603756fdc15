// The verdict and the legal moves are facts of the position: a position
// reached with a card moved somewhere and back on the way is the same
// position, and must end the same way and allow the same moves as when it is
// reached straight. For every game, a random line of play is played twice:
// plainly, and with such back-and-forth pairs inserted at some of its
// positions, as a player parks a card in a cell and takes it back; the two
// games are compared at every position both reach, and at the end.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "back_and_forth.h"
#include "game_fixture.h"
#include "game_search.h"

namespace {

using game_test::Action;
using game_test::Step;
using game_test::comes_back;
using game_test::reverse;
using game_test::same_position;

#ifdef VORNELLE_SANITIZE
// The checked build looks for memory faults on the paths of the check: one
// deal, a few steps, one pair.
constexpr uint64_t kSeeds = 1;
constexpr int kSteps = 3;
constexpr int kPairs = 1;
#else
constexpr uint64_t kSeeds = 3;
constexpr int kSteps = 40;
constexpr int kPairs = 4;
#endif
// A line also stops once the two games have tried this many candidate
// actions to list their legal moves: the games with some fifty piles to
// drag between (Accordion, Gaps, Maze) try thousands per position.
#ifdef VORNELLE_SANITIZE
constexpr size_t kCandidateBudget = 2000;
#else
constexpr size_t kCandidateBudget = 30000;
#endif
// How many of a position's drags are tried for one that comes back exactly.
constexpr int kPairTries = 12;

const char* state_name(GameState s) {
    switch (s) {
        case GameState::NotStarted: return "NotStarted";
        case GameState::Playing: return "Playing";
        case GameState::Won: return "Won";
        case GameState::Lost: return "Lost";
    }
    return "?";
}

// Cards on the foundations, or the score where a game has none: random play
// leans to it so that lines get near their end.
long progress_of(const std::vector<size_t>& foundations, const Table& table) {
    if (foundations.empty()) {
        try {
            return std::stol(table.score);
        } catch (...) {
            return 0;
        }
    }
    long n = 0;
    for (size_t s : foundations) n += static_cast<long>(table.slots.at(s).cards.size());
    return n;
}

struct Lines {
    std::string id;
    uint64_t seed;
    std::vector<std::string> plain, twisty;  // each move described on the table it started from

    std::string text() const {
        auto join = [](const std::vector<std::string>& moves) {
            std::string out;
            for (size_t i = 0; i < moves.size(); ++i) out += "\n    " + std::to_string(i) + ": " + moves[i];
            return out;
        };
        return id + " seed " + std::to_string(seed) + "\n  plain line:" + join(plain) +
               "\n  line with moves there and back (marked +):" + join(twisty);
    }
};

// The legal steps of the position, counting the candidate actions tried.
std::vector<Step> listed(Game& game, size_t& tried) {
    tried += game_test::candidate_actions(game).size();
    return game_test::legal_steps(game);
}

std::set<std::string> action_set(const std::vector<Action>& actions, const Table& table) {
    std::set<std::string> out;
    for (const Action& a : actions) out.insert(game_test::describe(a, table));
    return out;
}

// Compares the two games, which stand on the same position: a failure names
// what differs. False when they differ.
bool same_verdict(Game& plain, Game& twisty, const Lines& lines, const std::vector<Action>& plain_actions,
                  const char* where, size_t& tried) {
    const std::string key = game_test::search_key(plain);
    if (key != game_test::search_key(twisty)) {
        ADD_FAILURE() << where << ": the two lines reach different positions: " << lines.text() << "\n  plain:\n"
                      << game_test::show(plain.table) << "  with moves there and back:\n"
                      << game_test::show(twisty.table);
        return false;
    }
    const std::set<std::string> a = action_set(plain_actions, plain.table);
    std::vector<Action> twisty_actions;
    for (const Step& s : listed(twisty, tried)) twisty_actions.push_back(s.action);
    const std::set<std::string> b = action_set(twisty_actions, twisty.table);
    std::string differ;
    if (plain.state != twisty.state)
        differ += std::string("\n  state: ") + state_name(plain.state) + " plainly, " + state_name(twisty.state) +
                  " with moves there and back";
    for (const std::string& s : a)
        if (!b.count(s)) differ += "\n  legal only plainly: " + s;
    for (const std::string& s : b)
        if (!a.count(s)) differ += "\n  legal only with moves there and back: " + s;
    if (differ.empty()) return true;
    ADD_FAILURE() << where << ", the same position gets another verdict or other moves with moves there and back:"
                  << differ << "\n"
                  << lines.text() << "\n  position:\n"
                  << game_test::show(plain.table);
    return false;
}

bool ended(const Game& game) { return game.state == GameState::Won || game.state == GameState::Lost; }

// Inserts one pair of moves there and back into `twisty`'s line, where one of
// its drags comes back exactly. False when the pair, made in play, does not
// come back (a failure).
bool insert_pair(Game& twisty, std::vector<Step>& steps, std::mt19937& rng, Lines& lines) {
    std::shuffle(steps.begin(), steps.end(), rng);
    int tries = 0;
    for (const Step& step : steps) {
        if (step.action.kind != Action::Kind::Drag) continue;
        if (++tries > kPairTries) break;
        if (!comes_back(twisty, step)) continue;
        const Snapshot before = game_test::capture(twisty);
        const std::string there = game_test::describe(step.action, twisty.table);
        game_test::apply(twisty, step.action);
        if (twisty.state != GameState::Playing) {
            // Parking the card ends the game, rightly or not: no way back
            // by play. Undo it, as a player would.
            lines.twisty.push_back("+ " + there + " (" + state_name(twisty.state) + ", undone)");
            twisty.undo();
            continue;
        }
        const Action back = reverse(step.action);
        lines.twisty.push_back("+ " + there);
        lines.twisty.push_back("+ " + game_test::describe(back, twisty.table));
        game_test::apply(twisty, back);
        if (same_position(twisty, game_test::capture(twisty), before)) return true;
        ADD_FAILURE() << "a move there and back that comes back on a copy of the position does not in play: "
                      << lines.text() << "\n  before:\n"
                      << game_test::show(before.table) << "  after:\n"
                      << game_test::show(twisty.table);
        return false;
    }
    return true;
}

// Plays one seed's random line plainly and with pairs inserted, comparing at
// every position.
void play_twice(const std::string& id, uint64_t seed, scheme::Loader loader = rules::source) {
    auto opened = Game::open(id, seed, loader);
    auto opened_twice = Game::open(id, seed, loader);
    ASSERT_TRUE(opened && opened_twice) << id;
    Game plain = opened.take();
    Game twisty = opened_twice.take();
    for (Game* g : {&plain, &twisty}) {
        game_test::run_delayed(*g);
        g->start_playing();
    }
    std::vector<size_t> foundations;
    const std::vector<std::string> types = game_test::pile_types(plain);
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == "foundation") foundations.push_back(i);
    std::mt19937 rng(static_cast<uint32_t>(seed * 104729 + 7));
    Lines lines{id, seed, {}, {}};
    int pairs = 0;
    size_t tried = 0;
    for (int step = 0; step <= kSteps; ++step) {
        std::vector<Step> steps = listed(plain, tried);
        std::vector<Action> actions;
        for (const Step& s : steps) actions.push_back(s.action);
        if (!same_verdict(plain, twisty, lines, actions, ("after " + std::to_string(step) + " moves").c_str(), tried))
            return;
        if (ended(plain) || steps.empty() || step == kSteps || tried > kCandidateBudget) return;
        // Now and then a card there and back, then the same position again.
        if (pairs < kPairs && rng() % 3 == 0) {
            std::vector<Step> twisty_steps = listed(twisty, tried);
            const size_t before = lines.twisty.size();
            if (!insert_pair(twisty, twisty_steps, rng, lines)) return;
            if (lines.twisty.size() > before) {
                ++pairs;
                const std::string where = "after " + std::to_string(step) + " moves and a move there and back";
                if (!same_verdict(plain, twisty, lines, actions, where.c_str(), tried)) return;
            }
        }
        // Half the time a move that makes progress, when one does.
        const long now = progress_of(foundations, plain.table);
        std::vector<const Step*> gains;
        for (const Step& s : steps)
            if (s.state == GameState::Won || progress_of(foundations, s.after.table) > now) gains.push_back(&s);
        const bool lean = !gains.empty() && rng() % 2 == 0;
        const Step& pick = lean ? *gains[rng() % gains.size()] : steps[rng() % steps.size()];
        const Action a = pick.action;
        const std::string move = game_test::describe(a, plain.table);
        lines.plain.push_back(move);
        lines.twisty.push_back(move);
        // A redeal shuffles with the game's random numbers, which the
        // moves tried on the way have used more often in one game than in
        // the other: the same numbers for both.
        twisty.rules.host().rng = plain.rules.host().rng;
        game_test::apply(plain, a);
        game_test::apply(twisty, a);
    }
}

#ifndef VORNELLE_SANITIZE
// A FreeCell whose end test counts its own calls, one per move, and ends the
// game after the twelfth: a verdict that reads how many moves were made.
// The moves there and back make the count differ at the same position.
TEST(GameHistoryCheck, FindsAnEndTestThatCountsMoves) {
    auto loader = [](std::string_view name) {
        std::optional<std::string> text = rules::source(name);
        if (text && name.find("freecell") != std::string_view::npos)
            *text += "(define end-tests 0) (define plain-game-over game-over)"
                     "(define (game-over)"
                     "  (set! end-tests (+ end-tests 1))"
                     "  (and (<= end-tests 12) (plain-game-over)))"
                     "(set-lambda! 'game-over game-over)";
        return text;
    };
    EXPECT_NONFATAL_FAILURE(play_twice("freecell", 1, loader), "another verdict");
}
#endif

class GameHistory : public testing::TestWithParam<std::string> {};

TEST_P(GameHistory, MovesThereAndBackChangeNeitherVerdictNorLegalMoves) {
    for (uint64_t seed = 1; seed <= kSeeds; ++seed) play_twice(GetParam(), seed);
}

std::string test_name(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param) name += (c == '-') ? '_' : c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, GameHistory, testing::ValuesIn(rules::game_files()), test_name);

}  // namespace
