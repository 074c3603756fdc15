// The moves and hints that cost most along the hints of the games whose end
// test and hint search ahead (deal 1, and the deals of the Chessboard family
// where they cost most): the line of actions the hints took (recorded with
// hint_sweep --record) is replayed once, then the last
// action, or the hint after it, is timed again and again. Times are this
// thread's CPU time, so other work on the machine does not count.
//
// A move here is what the board does for one drag, click or Deal: the
// script's answer, the end test, and the autoplay it leaves with the end test
// after each step. Before each timed move the hint is asked on the position,
// and before each timed hint the move that led there is made with its end
// test, as when a player follows the hints: anything a script keeps from its
// last search is then as it would be in play.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "drag.h"
#include "game.h"

namespace {

// One action of a recorded line: 'd' drags the top `count` cards of `from`
// onto `to`, 'c' clicks `from`, '2' double-clicks it, 'n' deals.
struct Act {
    char kind;
    size_t from, count, to;
};

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Makes the action as the board does, then the autoplay it leaves.
void act(Game& game, const Act& a) {
    switch (a.kind) {
        case 'd': {
            const size_t size = game.table.slots.at(a.from).cards.size();
            if (a.count == 0 || a.count > size || !game.drag_valid(a.from, size - a.count)) break;
            game.start_playing();
            bench::drag(game, a.from, a.count, a.to);
            break;
        }
        case 'c': game.click(a.from); break;
        case '2': game.double_click(a.from); break;
        case 'n': game.deal(); break;
    }
    for (int limit = 200; game.has_delayed_call() && limit > 0; --limit) game.run_delayed_call();
}

struct HardPosition {
    const char* id;
    uint64_t seed;
    std::vector<Act> line;  // the hinted actions from the deal
};

// Deals and plays the first `count` actions of the line.
Game reach(const HardPosition& p, size_t count) {
    Game game = Game::open(p.id, p.seed).take();
    for (int limit = 200; game.has_delayed_call() && limit > 0; --limit) game.run_delayed_call();
    game.start_playing();
    for (size_t i = 0; i < count && i < p.line.size(); ++i) act(game, p.line[i]);
    return game;
}

// A line that ends the game before its timed step times nothing worth having.
bool in_play(benchmark::State& state, const Game& game) {
    if (game.state == GameState::Playing) return true;
    state.SkipWithError("the game ended before the timed step");
    return false;
}

// Action number `step` of the line (from 0), with its end test and autoplay.
// Each round deals and replays the line untimed, so that nothing a script
// keeps from its last search answers for an earlier round.
void BM_HardMove(benchmark::State& state, const HardPosition* p, size_t step) {
    for (auto _ : state) {
        Game game = reach(*p, step);
        if (!in_play(state, game)) return;
        benchmark::DoNotOptimize(game.rules.hint(game.table));
        const double start = thread_seconds();
        act(game, p->line.at(step));
        state.SetIterationTime(thread_seconds() - start);
    }
}

// The hint after the first `step` actions of the line.
void BM_HardHint(benchmark::State& state, const HardPosition* p, size_t step) {
    for (auto _ : state) {
        Game game = reach(*p, step);
        if (!in_play(state, game)) return;
        const double start = thread_seconds();
        benchmark::DoNotOptimize(game.rules.hint(game.table));
        state.SetIterationTime(thread_seconds() - start);
    }
}

// The lines the hints of deal 1 took before the searches were made cheaper
// (hint_sweep --record), and the steps along them that cost most: a move, or
// the hint before the move of that number.
const HardPosition kGypsy{"gypsy", 1, {
    {'d', 13, 1, 1}, {'d', 11, 1, 10}, {'d', 10, 2, 11}, {'d', 12, 1, 9}, {'d', 14, 1, 12}, {'d', 14, 1, 13},
    {'d', 13, 2, 14}, {'d', 14, 3, 13}, {'d', 9, 2, 14}, {'n', 0, 0, 0}, {'d', 11, 1, 2}, {'d', 13, 1, 12},
    {'n', 0, 0, 0}, {'d', 11, 1, 15}, {'n', 0, 0, 0}, {'d', 10, 1, 3}, {'n', 0, 0, 0}, {'d', 12, 1, 1},
    {'d', 16, 1, 12}, {'d', 13, 1, 16}, {'n', 0, 0, 0}, {'d', 13, 1, 4}, {'n', 0, 0, 0}, {'d', 13, 1, 2},
    {'d', 13, 1, 9}, {'d', 13, 1, 1}, {'d', 12, 1, 9}, {'d', 11, 1, 12}, {'d', 11, 1, 10}, {'d', 11, 1, 13},
    {'d', 11, 4, 13}, {'d', 10, 2, 11}, {'n', 0, 0, 0}, {'d', 9, 1, 4}, {'d', 16, 1, 3}, {'d', 9, 3, 10},
    {'d', 12, 1, 13}, {'d', 10, 4, 12}, {'n', 0, 0, 0}, {'d', 14, 1, 4}, {'d', 10, 1, 16}, {'d', 11, 1, 12},
    {'d', 11, 1, 9}, {'n', 0, 0, 0}, {'d', 10, 1, 5}, {'d', 11, 1, 6}, {'d', 12, 1, 7}, {'d', 15, 1, 3},
    {'d', 11, 3, 13}, {'d', 10, 1, 11}, {'d', 10, 1, 1}, {'d', 10, 1, 13}, {'d', 10, 1, 4}, {'d', 12, 2, 16},
    {'d', 16, 3, 10}, {'n', 0, 0, 0}, {'d', 13, 1, 8}, {'d', 10, 1, 11}, {'d', 11, 2, 10}, {'d', 12, 1, 9},
    {'d', 13, 5, 9}, {'d', 14, 1, 10},
}};
BENCHMARK_CAPTURE(BM_HardMove, gypsy_61, &kGypsy, 61)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HardHint, gypsy_55, &kGypsy, 55)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

const HardPosition kJumbo{"jumbo", 1, {
    {'d', 14, 1, 2}, {'d', 16, 1, 3}, {'d', 10, 1, 16}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0},
    {'d', 1, 1, 4}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'d', 1, 1, 14}, {'n', 0, 0, 0}, {'n', 0, 0, 0},
    {'d', 1, 1, 10}, {'n', 0, 0, 0}, {'d', 1, 1, 11}, {'d', 13, 1, 11}, {'d', 13, 1, 12}, {'d', 17, 1, 13},
    {'d', 17, 1, 13}, {'n', 0, 0, 0}, {'d', 1, 1, 11}, {'d', 16, 2, 11}, {'n', 0, 0, 0}, {'n', 0, 0, 0},
    {'d', 1, 1, 10}, {'d', 14, 2, 10}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0},
    {'n', 0, 0, 0}, {'d', 1, 1, 16}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'d', 1, 1, 5}, {'d', 16, 1, 5},
    {'d', 17, 1, 5}, {'d', 18, 1, 17}, {'d', 17, 2, 18}, {'d', 17, 1, 10}, {'d', 13, 3, 10}, {'n', 0, 0, 0},
    {'d', 1, 1, 10}, {'n', 0, 0, 0}, {'d', 1, 1, 12}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0},
    {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'d', 1, 1, 14}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0},
    {'d', 1, 1, 2}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'d', 1, 1, 5}, {'d', 12, 1, 5},
    {'n', 0, 0, 0}, {'d', 1, 1, 10}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0},
    {'d', 1, 1, 15}, {'n', 0, 0, 0}, {'d', 1, 1, 6}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0},
    {'n', 0, 0, 0}, {'d', 1, 1, 17}, {'n', 0, 0, 0}, {'d', 1, 1, 12}, {'n', 0, 0, 0}, {'d', 1, 1, 15},
    {'d', 17, 2, 15}, {'n', 0, 0, 0}, {'d', 1, 1, 11}, {'n', 0, 0, 0}, {'d', 1, 1, 3}, {'d', 1, 1, 3},
    {'d', 10, 1, 3}, {'d', 11, 1, 3}, {'d', 10, 1, 13}, {'d', 10, 1, 3}, {'d', 15, 1, 3}, {'d', 1, 1, 10},
    {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'d', 1, 1, 14}, {'n', 0, 0, 0}, {'d', 1, 1, 6},
    {'n', 0, 0, 0}, {'d', 1, 1, 17}, {'n', 0, 0, 0}, {'d', 1, 1, 12}, {'n', 0, 0, 0}, {'d', 1, 1, 15},
    {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'d', 1, 1, 4}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'d', 1, 1, 16},
    {'n', 0, 0, 0}, {'d', 1, 1, 10}, {'n', 0, 0, 0}, {'d', 1, 1, 11}, {'n', 0, 0, 0}, {'d', 1, 1, 18},
    {'d', 17, 2, 18}, {'d', 12, 4, 17}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'d', 1, 1, 18}, {'n', 0, 0, 0},
    {'d', 1, 1, 11}, {'d', 16, 2, 11}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'d', 1, 1, 17},
    {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'d', 1, 1, 2}, {'n', 0, 0, 0}, {'d', 1, 1, 12}, {'d', 15, 5, 12},
    {'d', 15, 1, 10}, {'d', 15, 1, 4}, {'d', 10, 1, 4}, {'d', 15, 1, 16}, {'d', 15, 1, 14}, {'d', 11, 2, 16},
    {'d', 11, 1, 2}, {'d', 13, 1, 2}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'d', 1, 1, 5},
    {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'d', 1, 1, 11}, {'n', 0, 0, 0},
    {'d', 1, 1, 14}, {'d', 17, 6, 14}, {'d', 12, 7, 17}, {'d', 12, 1, 3}, {'d', 14, 11, 12}, {'n', 0, 0, 0},
    {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'d', 1, 1, 10}, {'n', 0, 0, 0},
    {'d', 1, 1, 12}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'d', 1, 1, 11},
    {'d', 5, 1, 17}, {'d', 16, 4, 17},
}};
BENCHMARK_CAPTURE(BM_HardMove, jumbo_169, &kJumbo, 169)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

const HardPosition kSpiderThreeDecks{"spider-three-decks", 1, {
    {'d', 14, 1, 16}, {'d', 21, 1, 20}, {'d', 22, 1, 16}, {'d', 23, 1, 22}, {'d', 14, 1, 22}, {'d', 14, 1, 16},
    {'d', 16, 4, 13}, {'n', 0, 0, 0}, {'d', 18, 2, 20}, {'d', 13, 1, 17}, {'d', 14, 1, 16}, {'d', 20, 3, 21},
    {'d', 22, 1, 14}, {'d', 25, 1, 18}, {'d', 18, 1, 24}, {'d', 25, 1, 14}, {'d', 25, 1, 21}, {'d', 25, 1, 15},
    {'d', 25, 1, 15}, {'d', 15, 3, 25}, {'d', 25, 4, 24}, {'d', 15, 1, 25}, {'d', 19, 1, 24}, {'n', 0, 0, 0},
    {'d', 15, 1, 22}, {'d', 20, 1, 25}, {'d', 25, 2, 15}, {'d', 25, 1, 17}, {'d', 15, 3, 16}, {'d', 14, 1, 22},
    {'d', 19, 1, 23}, {'n', 0, 0, 0}, {'d', 14, 1, 13}, {'d', 14, 1, 24}, {'d', 19, 1, 16}, {'d', 14, 2, 13},
    {'d', 14, 1, 25}, {'d', 14, 1, 23}, {'d', 19, 1, 14}, {'d', 19, 1, 24}, {'d', 18, 1, 25}, {'d', 18, 1, 13},
    {'d', 20, 1, 24}, {'d', 21, 1, 18}, {'n', 0, 0, 0}, {'d', 18, 1, 15}, {'d', 13, 1, 22}, {'d', 19, 1, 15},
    {'d', 24, 1, 14}, {'n', 0, 0, 0}, {'d', 23, 1, 24}, {'d', 24, 2, 20}, {'d', 25, 1, 17}, {'d', 17, 2, 16},
    {'d', 21, 1, 17}, {'d', 13, 1, 21}, {'d', 18, 1, 13}, {'d', 22, 1, 14}, {'d', 25, 1, 13}, {'n', 0, 0, 0},
    {'d', 13, 1, 14}, {'d', 20, 1, 13}, {'d', 23, 1, 17}, {'d', 18, 1, 14}, {'d', 15, 1, 16}, {'d', 15, 1, 13},
    {'d', 19, 1, 15}, {'d', 19, 1, 25}, {'d', 21, 1, 18}, {'d', 25, 2, 16},
}};
BENCHMARK_CAPTURE(BM_HardMove, spider_three_decks_68, &kSpiderThreeDecks, 68)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// After move 69 the hint once said no moves were left while the game went on;
// now the end test of that move decides.
BENCHMARK_CAPTURE(BM_HardMove, spider_three_decks_69, &kSpiderThreeDecks, 69)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

const HardPosition kGiant{"giant", 1, {
    {'d', 10, 1, 12}, {'d', 14, 1, 16}, {'d', 15, 1, 12}, {'n', 0, 0, 0}, {'d', 11, 1, 1}, {'d', 13, 1, 12},
    {'d', 16, 1, 11}, {'n', 0, 0, 0}, {'d', 11, 1, 15}, {'d', 11, 2, 14}, {'n', 0, 0, 0}, {'d', 10, 1, 2},
    {'n', 0, 0, 0}, {'n', 0, 0, 0}, {'d', 13, 1, 3}, {'n', 0, 0, 0}, {'d', 13, 1, 1}, {'n', 0, 0, 0},
    {'d', 9, 1, 3}, {'d', 16, 1, 2}, {'d', 9, 1, 10}, {'d', 12, 1, 13}, {'n', 0, 0, 0}, {'d', 14, 1, 3},
    {'d', 10, 1, 16}, {'d', 11, 1, 12}, {'d', 11, 1, 9}, {'d', 10, 2, 11}, {'d', 11, 3, 12}, {'d', 11, 1, 10},
    {'d', 16, 2, 12}, {'n', 0, 0, 0}, {'d', 10, 1, 4}, {'d', 11, 1, 5}, {'d', 12, 1, 6}, {'d', 15, 1, 2},
    {'d', 10, 2, 14}, {'d', 12, 7, 16}, {'d', 12, 1, 9}, {'d', 14, 3, 13}, {'n', 0, 0, 0}, {'d', 13, 1, 7},
    {'d', 14, 1, 10}, {'d', 14, 1, 7}, {'d', 10, 2, 11}, {'d', 12, 1, 9}, {'d', 11, 3, 12}, {'d', 13, 4, 9},
    {'n', 0, 0, 0}, {'d', 14, 1, 1}, {'d', 13, 1, 1}, {'d', 15, 1, 2}, {'d', 14, 1, 16}, {'d', 14, 1, 4},
    {'d', 15, 1, 4}, {'d', 14, 1, 15}, {'n', 0, 0, 0}, {'d', 10, 1, 8}, {'d', 14, 1, 1}, {'d', 16, 1, 1},
    {'d', 9, 1, 12},
}};
BENCHMARK_CAPTURE(BM_HardMove, giant_60, &kGiant, 60)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HardHint, giant_8, &kGiant, 8)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

const HardPosition kYukon{"yukon", 1, {
    {'d', 10, 5, 5}, {'d', 9, 5, 5}, {'d', 10, 1, 5}, {'d', 4, 1, 5}, {'d', 9, 1, 4}, {'d', 9, 1, 0},
    {'d', 10, 1, 0}, {'d', 7, 5, 9}, {'d', 5, 11, 10}, {'d', 6, 4, 8}, {'d', 8, 9, 6}, {'d', 6, 5, 7},
    {'d', 9, 2, 10}, {'d', 9, 1, 1}, {'d', 7, 1, 1}, {'d', 10, 11, 5},
}};
BENCHMARK_CAPTURE(BM_HardMove, yukon_15, &kYukon, 15)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

const HardPosition kPileon{"pileon", 1, {
    {'d', 0, 1, 13}, {'d', 6, 1, 13}, {'d', 5, 1, 6}, {'d', 2, 1, 5}, {'d', 5, 3, 14}, {'d', 8, 1, 14},
}};
BENCHMARK_CAPTURE(BM_HardMove, pileon_5, &kPileon, 5)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HardHint, pileon_6, &kPileon, 6)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

const HardPosition kSpider{"spider", 1, {
    {'d', 9, 1, 13}, {'d', 14, 1, 11}, {'d', 14, 1, 9}, {'d', 14, 1, 10}, {'d', 13, 1, 14}, {'d', 14, 2, 10},
    {'d', 13, 1, 14}, {'d', 13, 1, 17}, {'d', 13, 1, 14}, {'d', 13, 1, 18}, {'d', 18, 2, 13}, {'n', 0, 0, 0},
    {'d', 16, 1, 12}, {'d', 9, 1, 17}, {'d', 9, 1, 15}, {'d', 12, 2, 15}, {'d', 13, 1, 14}, {'d', 18, 1, 10},
    {'n', 0, 0, 0}, {'d', 16, 1, 14}, {'d', 9, 1, 16}, {'d', 14, 2, 11}, {'n', 0, 0, 0}, {'d', 18, 1, 12},
    {'d', 18, 1, 9}, {'d', 9, 2, 10}, {'d', 14, 1, 10}, {'d', 17, 1, 9}, {'d', 10, 1, 17}, {'n', 0, 0, 0},
    {'d', 12, 1, 14}, {'d', 15, 1, 16}, {'d', 18, 1, 9}, {'d', 9, 1, 10}, {'d', 17, 1, 18}, {'d', 17, 2, 18},
    {'n', 0, 0, 0},
}};
BENCHMARK_CAPTURE(BM_HardMove, spider_36, &kSpider, 36)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Easthaven deal 41 by its hints: the end test after move 41 (a card home
// with the stock out) looks as far as the game ever looks before it ends the
// deal, its deepest search running out of room.
const HardPosition kEasthaven{"easthaven", 41, {
    {'n', 0, 0, 0}, {'d', 7, 1, 9}, {'d', 7, 1, 11}, {'d', 7, 1, 1}, {'d', 9, 2, 10}, {'d', 9, 1, 10},
    {'d', 9, 1, 2}, {'d', 11, 2, 6}, {'d', 6, 3, 11}, {'n', 0, 0, 0}, {'d', 5, 1, 3}, {'d', 5, 1, 6},
    {'d', 8, 1, 5}, {'d', 10, 1, 6}, {'n', 0, 0, 0}, {'d', 5, 1, 1}, {'d', 10, 1, 1}, {'d', 9, 1, 11},
    {'n', 0, 0, 0}, {'d', 6, 1, 2}, {'d', 5, 1, 6}, {'d', 5, 2, 6}, {'d', 5, 1, 10}, {'d', 8, 1, 9},
    {'d', 8, 1, 2}, {'d', 7, 1, 2}, {'d', 8, 1, 7}, {'d', 9, 2, 6}, {'d', 9, 1, 6}, {'n', 0, 0, 0},
    {'d', 5, 1, 3}, {'d', 5, 1, 7}, {'d', 6, 1, 5}, {'d', 5, 1, 8}, {'d', 6, 7, 5}, {'d', 6, 3, 11},
    {'d', 5, 7, 6}, {'d', 6, 8, 5}, {'d', 6, 1, 8}, {'d', 6, 1, 1}, {'d', 8, 1, 6}, {'d', 8, 1, 1},
}};
BENCHMARK_CAPTURE(BM_HardMove, easthaven_41, &kEasthaven, 41)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Easthaven deal 32: the end test after move 52 (the seven of diamonds home)
// finds its line home by the deep search, and the line starts by taking the
// seven back, which leads to the position before the move; the hint after it
// keeps away from that and searches again, the deep search included.
const HardPosition kEasthaven32{"easthaven", 32, {
    {'d', 9, 1, 1}, {'d', 5, 1, 11}, {'d', 6, 1, 10}, {'d', 11, 2, 6}, {'d', 6, 3, 8}, {'d', 11, 1, 10},
    {'d', 5, 1, 11}, {'d', 5, 1, 11}, {'d', 7, 1, 5}, {'d', 7, 1, 2}, {'d', 7, 1, 9}, {'d', 11, 3, 9},
    {'d', 8, 4, 7}, {'d', 8, 1, 9}, {'d', 9, 6, 11}, {'n', 0, 0, 0}, {'d', 6, 1, 3}, {'d', 10, 1, 11},
    {'n', 0, 0, 0}, {'d', 9, 1, 7}, {'d', 11, 1, 7}, {'n', 0, 0, 0}, {'d', 9, 1, 1}, {'d', 6, 1, 10},
    {'d', 9, 1, 10}, {'d', 9, 1, 10}, {'d', 5, 1, 9}, {'d', 5, 1, 8}, {'d', 5, 1, 7}, {'d', 6, 1, 5},
    {'d', 6, 1, 9}, {'d', 7, 2, 6}, {'d', 7, 3, 11}, {'d', 8, 2, 7}, {'n', 0, 0, 0}, {'d', 7, 1, 4},
    {'d', 9, 1, 1}, {'d', 8, 1, 1}, {'d', 10, 1, 2}, {'d', 10, 1, 4}, {'d', 10, 1, 2}, {'d', 9, 1, 2},
    {'d', 9, 1, 1}, {'d', 5, 1, 9}, {'d', 6, 1, 11}, {'d', 6, 1, 2}, {'d', 6, 1, 1}, {'d', 7, 3, 6},
    {'d', 8, 1, 10}, {'n', 0, 0, 0}, {'d', 5, 1, 4}, {'d', 7, 1, 2}, {'d', 6, 1, 2}, {'d', 5, 1, 8},
}};
BENCHMARK_CAPTURE(BM_HardHint, easthaven_32, &kEasthaven32, 53)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The Chessboard family moves one card at a time: Chessboard deal 6, Fortress
// and Bear River deal 9.
const HardPosition kChessboard{"chessboard", 6, {{'d', 5, 1, 0}, {'d', 7, 1, 1}, {'d', 4, 1, 2}, {'d', 10, 1, 13}}};
BENCHMARK_CAPTURE(BM_HardMove, chessboard_2, &kChessboard, 2)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HardHint, chessboard_3, &kChessboard, 3)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

const HardPosition kFortress{"fortress", 9, {{'d', 4, 1, 13}, {'d', 4, 1, 5}, {'d', 4, 1, 12}, {'d', 4, 1, 7}, {'d', 13, 1, 4}}};
BENCHMARK_CAPTURE(BM_HardMove, fortress_3, &kFortress, 3)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HardHint, fortress_4, &kFortress, 4)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

const HardPosition kBearRiver{"bear-river", 9, {{'d', 5, 1, 1}, {'d', 18, 1, 2}, {'d', 13, 1, 9}, {'d', 20, 1, 6}, {'d', 20, 1, 3}, {'d', 17, 1, 18}}};
BENCHMARK_CAPTURE(BM_HardMove, bear_river_4, &kBearRiver, 4)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HardHint, bear_river_5, &kBearRiver, 5)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
