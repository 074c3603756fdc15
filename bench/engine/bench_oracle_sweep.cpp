// Random plays of the games fc-solve knows, with cards moved there and back
// now and then, judged by fc-solve wherever our game says Lost (see
// tests/engine/fc_solve_oracle.h). Prints per game the plays, how many ended
// Lost and Won, how many of the Lost positions fc-solve solved (refuted: a
// winnable position called Lost), and those it could not settle within its
// iterations; then each refuted position: the seed, the line of play and
// whether fc-solve's line wins on our table (also on stderr as it is found).
//
//   oracle_sweep [--seeds FIRST-LAST] [--plays N] [--steps N] [--iterations N] [game ...]
//
// --plays is the number of random lines per seed (line numbers differ from
// seed to seed, so every play is its own); the default games are all six.
// The plays go in rounds, one line of every seed and game each, with the
// table so far printed after every round.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "fc_solve_oracle.h"
#include "game.h"
#include "game_fixture.h"
#include "game_search.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: oracle_sweep [--seeds FIRST-LAST] [--plays N] [--steps N] [--iterations N] [game ...]\n");
    return 2;
}

struct Tally {
    int plays = 0, lost = 0, won = 0, refuted = 0, unknown = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    uint64_t first = 1, last = 40;
    long plays = 50, iterations = 200000;
    int steps = 300;
    std::vector<std::string> games;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seeds" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%lu-%lu", &first, &last) != 2 || first == 0 || last < first ||
                last - first > 100000)
                return usage();
        } else if (arg == "--plays" && i + 1 < argc) {
            plays = std::atol(argv[++i]);
            if (plays <= 0 || plays > 100000) return usage();
        } else if (arg == "--steps" && i + 1 < argc) {
            steps = std::atoi(argv[++i]);
            if (steps <= 0 || steps > 100000) return usage();
        } else if (arg == "--iterations" && i + 1 < argc) {
            iterations = std::atol(argv[++i]);
            if (iterations <= 0 || iterations > 100000000) return usage();
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else if (!fc_oracle::preset_of(arg)) {
            std::fprintf(stderr, "fc-solve does not play %s\n", arg.c_str());
            return usage();
        } else {
            games.push_back(arg);
        }
    }
    if (!fc_oracle::installed()) {
        std::fprintf(stderr, "fc-solve is missing: tools/setup.sh installs freecell-solver-bin\n");
        return 1;
    }
    if (games.empty())
        for (const fc_oracle::Preset& p : fc_oracle::presets()) games.push_back(p.game);
    // Round by round: each round plays one line of every seed of every game,
    // and the table so far is printed after it, so a sweep cut short still
    // covers every seed and game.
    std::map<std::string, Tally> tally;
    std::string refutations;
    for (long k = 0; k < plays; ++k) {
        for (uint64_t seed = first; seed <= last; ++seed)
            for (const std::string& id : games) {
                Tally& t = tally[id];
                const uint64_t line = seed * 100003 + static_cast<uint64_t>(k);
                auto opened = Game::open(id, seed);
                if (!opened) return 1;
                Game game = opened.take();
                const fc_oracle::RandomPlay play = fc_oracle::play_random(game, line, steps);
                ++t.plays;
                t.won += game.state == GameState::Won;
                if (game.state != GameState::Lost) continue;
                ++t.lost;
                const std::string position = game_test::show(game.table);
                const fc_oracle::Solution sol = fc_oracle::solve(
                    fc_oracle::preset_of(id), fc_oracle::board_text(game.table, fc_oracle::Layout(game)), iterations);
                if (sol.verdict == fc_oracle::Solution::Verdict::Failed) {
                    std::fprintf(stderr, "%s seed %lu: %s\n", id.c_str(), seed, sol.error.c_str());
                    return 1;
                }
                t.unknown += sol.verdict == fc_oracle::Solution::Verdict::Unknown;
                if (sol.verdict != fc_oracle::Solution::Verdict::Solved) continue;
                ++t.refuted;
                const fc_oracle::Refutation r = fc_oracle::refute(game, sol);
                std::string refutation = id + " seed " + std::to_string(seed) + " line " + std::to_string(line) +
                                         ": Lost after " + std::to_string(play.moves.size()) + " moves; fc-solve's " +
                                         std::to_string(sol.moves.size()) + " moves " +
                                         (r.won ? "win" : "do not win") + " on our table" +
                                         (r.fault.empty() ? "" : " (" + r.fault + ")") + "\n  moves:";
                for (const std::string& m : play.moves) refutation += " [" + m + "]";
                refutation += "\n" + position;
                // At once, so that a sweep cut short keeps what it found.
                std::fprintf(stderr, "refuted: %s", refutation.c_str());
                refutations += refutation;
            }
        std::printf("after round %ld of %ld (seeds %lu-%lu):\n%-20s %7s %7s %7s %8s %8s\n", k + 1, plays, first, last,
                    "game", "plays", "Lost", "Won", "refuted", "unknown");
        for (const std::string& id : games) {
            const Tally& t = tally[id];
            std::printf("%-20s %7d %7d %7d %8d %8d\n", id.c_str(), t.plays, t.lost, t.won, t.refuted, t.unknown);
        }
        std::fflush(stdout);
    }
    if (!refutations.empty()) std::printf("\nRefuted positions:\n%s", refutations.c_str());
    return 0;
}
