// Plays deals of every game (or of the games named) by their own hints, the
// way the property tests follow them, and prints per game what the player
// would feel: deals won, the worst and mean CPU time of a hint and of a move
// (the drop or click with the autoplay it leaves and the end test), and every
// hint that says nothing can be done while the game is still in play.
// Msteps is the most interpreter steps one call into the script took (in
// millions, with its deal): how much of the step budget the game needs.
//
//   hint_sweep [--seeds FIRST-LAST] [--steps N] [--detail] [--record] [--check-lost CAP] [game ...]
//
// Times are this thread's CPU time, so other programs running on the machine
// do not count against the game. --detail also prints, per deal, where the
// worst hint and move were (the step, counted in hinted actions from the deal),
// to find the positions worth a benchmark of their own. --record prints each
// deal's actions, as a list for bench_hard_positions.cpp to replay.
// --check-lost searches every deal that ended Lost, up to CAP positions, for
// a line that still brings a card to a foundation, and prints it: a loss
// declared too soon.
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unordered_set>
#include <vector>

#include "game.h"
#include "game_fixture.h"
#include "game_search.h"
#include "rules.h"

namespace {

using game_test::Action;
using game_test::HintAction;

double thread_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Worst and mean of a series of timings, with where the worst one was.
struct Timing {
    double worst = 0, total = 0;
    long count = 0;
    uint64_t worst_seed = 0;
    int worst_step = -1;

    void add(double ms, uint64_t seed, int step) {
        total += ms;
        ++count;
        if (ms > worst) {
            worst = ms;
            worst_seed = seed;
            worst_step = step;
        }
    }
    void add(const Timing& other) {
        total += other.total;
        count += other.count;
        if (other.worst > worst) {
            worst = other.worst;
            worst_seed = other.worst_seed;
            worst_step = other.worst_step;
        }
    }
    double mean() const { return count ? total / static_cast<double>(count) : 0; }
};

// How one deal went.
struct Deal {
    uint64_t seed = 0;
    int steps = 0;
    GameState end = GameState::Playing;
    Timing hint, move;
    std::string stop;  // why the walk stopped while the game was in play, if it did
    uint64_t most_steps = 0;  // the most interpreter steps one callback took
    bool over_in_play = false;  // a hint said nothing can be done while in play
    bool early_loss = false;    // ended Lost, yet --check-lost found a card that can go home
    std::vector<Action> actions;  // the hinted actions, in order
};

// Where a deal ended Lost: a line of play that still puts a card on a
// foundation, described, or "" when the search finds none within cap.
std::string line_after_loss(Game& game, size_t cap) {
    game_test::Progress progress;
    progress.bind(game);
    if (progress.slots.empty()) return "";
    const GameState state = game.state;
    game.state = GameState::Playing;
    const game_test::SearchResult found = game_test::search_progress(game, progress, cap);
    game.state = state;
    return found.answer == game_test::Answer::Yes ? game_test::describe(found.path, game.table) : "";
}

Deal play_deal(const std::string& id, uint64_t seed, int max_steps, size_t check_lost) {
    Deal deal;
    deal.seed = seed;
    Game game = game_test::open(id, seed);
    game_test::run_delayed(game);
    std::unordered_set<std::string> seen;
    for (int step = 0; step < max_steps; ++step) {
        if (game.state == GameState::Won || game.state == GameState::Lost) break;
        if (!seen.insert(game_test::search_key(game)).second) {
            deal.stop = "came back to a position at step " + std::to_string(step);
            break;
        }
        double start = thread_ms();
        const std::string hint = game.rules.hint(game.table);
        deal.hint.add(thread_ms() - start, seed, step);
        const HintAction h = game_test::read_hint(hint);
        if (h.kind == HintAction::Kind::Over) {
            deal.over_in_play = true;
            deal.stop = "step " + std::to_string(step) + ": \"" + hint + "\"\n" + game_test::show(game.table);
            break;
        }
        if (h.kind == HintAction::Kind::Unknown) {
            deal.stop = "step " + std::to_string(step) + ": hint not followed: \"" + hint + "\"";
            break;
        }
        const std::vector<Action> actions = game_test::hint_actions(game, h);
        if (actions.empty()) {
            deal.stop = "step " + std::to_string(step) + ": names no accepted move: \"" + hint + "\"";
            break;
        }
        deal.actions.push_back(actions.front());
        start = thread_ms();
        game_test::apply(game, actions.front());
        deal.move.add(thread_ms() - start, seed, step);
        deal.steps = step + 1;
    }
    deal.end = game.state;
    deal.most_steps = game.rules.interp->most_steps_taken();
    if (deal.end == GameState::Playing && deal.stop.empty()) deal.stop = "step cap";
    if (deal.end == GameState::Lost && check_lost > 0) {
        const std::string line = line_after_loss(game, check_lost);
        deal.early_loss = !line.empty();
        if (deal.early_loss) deal.stop = "Lost, yet a card still goes home by: " + line + "\n" + game_test::show(game.table);
    }
    return deal;
}

const char* state_name(GameState s) {
    switch (s) {
        case GameState::Won: return "Won";
        case GameState::Lost: return "Lost";
        default: return "Playing";
    }
}

// "{'d', 3, 1, 9}, {'c', 0, 0, 0}": drag, click, double-click ('2') or deal.
std::string action_list(const std::vector<Action>& actions) {
    std::string out;
    for (size_t i = 0; i < actions.size(); ++i) {
        const Action& a = actions[i];
        const char kind = a.kind == Action::Kind::Drag    ? 'd'
                          : a.kind == Action::Kind::Click ? 'c'
                          : a.kind == Action::Kind::Deal  ? 'n'
                                                          : '2';
        out += (i % 6 == 0 ? "\n    " : " ") + std::string("{'") + kind + "', " + std::to_string(a.from) + ", " +
               std::to_string(a.count) + ", " + std::to_string(a.to) + "},";
    }
    return out;
}

int usage() {
    std::fprintf(stderr, "usage: hint_sweep [--seeds FIRST-LAST] [--steps N] [--detail] [--record] [--check-lost CAP] [game ...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    uint64_t first = 1, last = 20;
    int max_steps = 1500;
    bool detail = false, record = false;
    size_t check_lost = 0;
    std::vector<std::string> games;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--detail") {
            detail = true;
        } else if (arg == "--record") {
            record = true;
        } else if (arg == "--seeds" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%lu-%lu", &first, &last) != 2 || first == 0 || last < first ||
                last - first > 10000)
                return usage();
        } else if (arg == "--check-lost" && i + 1 < argc) {
            check_lost = static_cast<size_t>(std::atol(argv[++i]));
            if (check_lost == 0 || check_lost > 1000000) return usage();
        } else if (arg == "--steps" && i + 1 < argc) {
            max_steps = std::atoi(argv[++i]);
            if (max_steps <= 0 || max_steps > 100000) return usage();
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else {
            games.push_back(arg);
        }
    }
    if (games.empty()) games = rules::game_files();

    std::printf("%-22s %5s %5s %9s %9s %9s %9s  %-12s %-12s %8s  %s\n", "game", "won", "lost", "hint-max",
                "hint-mean", "move-max", "move-mean", "worst-hint", "worst-move", "Msteps", "no-moves-in-play / stops");
    std::fflush(stdout);
    for (const std::string& id : games) {
        Timing hint, move;
        int won = 0, lost = 0;
        uint64_t most_steps = 0;
        uint64_t most_steps_seed = 0;
        std::string notes, stuck, early;
        for (uint64_t seed = first; seed <= last; ++seed) {
            const Deal deal = play_deal(id, seed, max_steps, check_lost);
            hint.add(deal.hint);
            move.add(deal.move);
            if (deal.most_steps > most_steps) {
                most_steps = deal.most_steps;
                most_steps_seed = seed;
            }
            won += deal.end == GameState::Won;
            lost += deal.end == GameState::Lost;
            if (deal.over_in_play) notes += " " + std::to_string(seed);
            else if (deal.end == GameState::Playing) stuck += " " + std::to_string(seed);
            if (deal.early_loss) early += " " + std::to_string(seed);
            if (detail)
                std::printf("  %s seed %lu: %s after %d steps; hint max %.1f ms at step %d, move max %.1f ms at "
                            "step %d%s%s\n",
                            id.c_str(), static_cast<unsigned long>(seed), state_name(deal.end), deal.steps,
                            deal.hint.worst, deal.hint.worst_step, deal.move.worst, deal.move.worst_step,
                            deal.stop.empty() ? "" : "; stopped: ", deal.stop.c_str());
            if (record)
                std::printf("  %s seed %lu actions:%s\n", id.c_str(), static_cast<unsigned long>(seed),
                            action_list(deal.actions).c_str());
        }
        auto at = [](const Timing& t) {
            return t.worst_step < 0 ? std::string("-")
                                    : std::to_string(t.worst_seed) + ":" + std::to_string(t.worst_step);
        };
        std::printf("%-22s %5d %5d %9.1f %9.2f %9.1f %9.2f  %-12s %-12s %5.1f:%-2lu  %s\n", id.c_str(), won, lost,
                    hint.worst, hint.mean(), move.worst, move.mean(), at(hint).c_str(), at(move).c_str(),
                    static_cast<double>(most_steps) * 1e-6, static_cast<unsigned long>(most_steps_seed),
                    ((notes.empty() ? "" : "no-moves:" + notes) + (stuck.empty() ? "" : " in-play:" + stuck) +
                     (early.empty() ? "" : " lost-too-soon:" + early))
                        .c_str());
        std::fflush(stdout);
    }
    return 0;
}
