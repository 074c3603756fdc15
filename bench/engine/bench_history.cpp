// Long games: what a move and a hint cost, and how much memory the game
// holds, after hundreds or thousands of moves. Neither may grow with the
// length of the game: the positions a game has been in come from its undo
// history, not from lists the script keeps with every saved state.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <ctime>
#include <cstdint>
#include <random>
#include <vector>

#include "drag.h"
#include "game.h"

namespace {

// The games that look back over the positions they have been in, each with
// the script procedure that lists its legal moves (from count to) on the
// table; every move listed is a legal drag.
struct LongGame {
    const char* id;
    const char* moves;
};
const LongGame kFreeCell{"freecell", "freecell-moves"};
const LongGame kBakersDozen{"bakers-dozen", "bakers-moves"};
const LongGame kStreets{"streets-and-alleys", "castle-moves"};
const LongGame kMaze{"maze", "search-moves"};

// Heap bytes in use now.
double heap_mb() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

using bench::drag;

// One random legal move, with its end test unless `quick`; where the game has
// ended or no move is listed, the last move is taken back instead, so that
// play goes on.
void random_move(Game& game, const LongGame& g, std::mt19937& random, bool quick = false) {
    if (game.state == GameState::Playing || game.state == GameState::NotStarted) {
        std::optional<scheme::Value> listed = game.rules.call_named(game.table, g.moves);
        std::optional<std::vector<scheme::Value>> moves = listed ? listed->to_vec() : std::nullopt;
        if (moves && !moves->empty()) {
            std::vector<scheme::Value> m =
                *(*moves)[std::uniform_int_distribution<size_t>(0, moves->size() - 1)(random)].to_vec();
            if (drag(game, static_cast<size_t>(m[0].as_int()), static_cast<size_t>(m[1].as_int()),
                     static_cast<size_t>(m[2].as_int()), !quick))
                return;
        }
    }
    game.undo();
}

// The game after `moves` random moves from seed 1, played without their end
// tests (which cost the most and keep nothing), and the most heap in use on
// the way (read every 50 moves).
Game played(const LongGame& g, int64_t moves, double* peak_mb = nullptr) {
    Game game = Game::open(g.id, 1).take();
    game.start_playing();
    std::mt19937 random(7);
    double peak = heap_mb();
    for (int64_t i = 0; i < moves; ++i) {
        random_move(game, g, random, true);
        if (i % 50 == 0) peak = std::max(peak, heap_mb());
    }
    if (peak_mb) *peak_mb = std::max(peak, heap_mb());
    return game;
}

// The game after `moves` random moves, then put in the position reached
// after 100: every length of history is timed in the same positions.
Game at_common_position(const LongGame& g, int64_t moves) {
    Game game = played(g, moves);
    game.table = played(g, 100).table;
    game.test_end_of_game();
    return game;
}

// The CPU time of this thread, in seconds: the machine's other work does not
// count, as it would in wall time. The times below are this.
double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One more random move with its end test, after `range(0)` moves, in the
// position reached after 100; each round takes it back again untimed, so the
// history keeps its length.
void BM_MoveAfter(benchmark::State& state, const LongGame* g) {
    Game game = at_common_position(*g, state.range(0));
    std::mt19937 random(11);
    for (auto _ : state) {
        double start = thread_seconds();
        random_move(game, *g, random);
        state.SetIterationTime(thread_seconds() - start);
        game.undo();
    }
}

// A hint after `range(0)` moves, each round in a position one random move
// further than the one reached after 100 (taken back afterwards), so no
// answer kept from the round before serves.
void BM_HintAfter(benchmark::State& state, const LongGame* g) {
    Game game = at_common_position(*g, state.range(0));
    std::mt19937 random(13);
    for (auto _ : state) {
        random_move(game, *g, random);
        double start = thread_seconds();
        benchmark::DoNotOptimize(game.rules.hint(game.table));
        state.SetIterationTime(thread_seconds() - start);
        game.undo();
    }
}

// The most heap in use while `range(0)` random moves are played (the process
// already holds what earlier benchmarks left, read as "start_mb").
void BM_MemoryAfter(benchmark::State& state, const LongGame* g) {
    for (auto _ : state) {
        double start = heap_mb();
        double peak = 0;
        Game game = played(*g, state.range(0), &peak);
        state.counters["start_mb"] = start;
        state.counters["peak_mb"] = peak;
        state.counters["end_mb"] = heap_mb();
    }
}

void lengths(benchmark::internal::Benchmark* b) { b->Arg(100)->Arg(1000)->Arg(5000); }

#define HISTORY_BENCHMARKS(name, game)                                                                    \
    BENCHMARK_CAPTURE(BM_MoveAfter, name, &game)->Apply(lengths)->UseManualTime()->Iterations(300)       \
        ->Unit(benchmark::kMillisecond);                                                                  \
    BENCHMARK_CAPTURE(BM_HintAfter, name, &game)->Apply(lengths)->UseManualTime()->Iterations(300)       \
        ->Unit(benchmark::kMillisecond);                                                                  \
    BENCHMARK_CAPTURE(BM_MemoryAfter, name, &game)->Arg(2000)->Arg(10000)->Iterations(1)                 \
        ->Unit(benchmark::kSecond)

HISTORY_BENCHMARKS(freecell, kFreeCell);
HISTORY_BENCHMARKS(bakers_dozen, kBakersDozen);
HISTORY_BENCHMARKS(streets_and_alleys, kStreets);
HISTORY_BENCHMARKS(maze, kMaze);

}  // namespace
