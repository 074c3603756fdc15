// The hints and end tests of games that search ahead for progress: each must
// stay well under the time a click may take.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "drag.h"
#include "game.h"

namespace {

// The hint on the first deal, and on the deal with its whole stock dealt
// out, where the searches find the least and look the furthest.
void BM_SearchHint(benchmark::State& state, const char* id, bool stock_out) {
    Game game = Game::open(id, 1).take();
    game.start_playing();
    for (int deals = 0; stock_out && game.dealable && deals < 200; ++deals) game.deal();
    for (auto _ : state) benchmark::DoNotOptimize(game.rules.hint(game.table));
}
BENCHMARK_CAPTURE(BM_SearchHint, gypsy, "gypsy", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchHint, gypsy_stock_out, "gypsy", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchHint, giant_stock_out, "giant", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchHint, westhaven_stock_out, "westhaven", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchHint, union_square_stock_out, "union-square", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchHint, diamond_mine, "diamond-mine", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchHint, pileon, "pileon", false)->Unit(benchmark::kMillisecond);

using bench::drag;

struct Drag {
    size_t from, count, to;
};

// The first hinted moves of FreeCell's third deal and of Bakers Game's
// seventh: after them the next card home lies deep, and the hint and the end
// test look furthest there.
const std::vector<Drag> kFreeCellThree = {
    {8, 1, 0},   {12, 1, 14}, {12, 1, 1},  {13, 1, 10}, {13, 1, 14}, {13, 1, 4},  {13, 1, 2},
    {13, 1, 8},  {11, 1, 3},  {11, 1, 5},  {11, 1, 10}, {11, 1, 10}, {11, 1, 4},  {1, 1, 14},
    {2, 1, 14},  {15, 1, 14}, {11, 1, 15}, {10, 4, 11}, {9, 1, 1},   {9, 1, 8},   {9, 1, 11},
    {9, 1, 14},  {12, 1, 11}, {12, 1, 10}, {11, 7, 9},  {0, 1, 11}};
const std::vector<Drag> kBakersGameSeven = {{11, 1, 12}, {11, 1, 0}, {11, 1, 1}, {13, 1, 2},
                                            {11, 1, 6},  {10, 1, 1}, {10, 1, 3}, {2, 1, 13},
                                            {10, 2, 9},  {10, 1, 13}, {15, 1, 12}, {10, 1, 2}};

// The hint, or the hinted move with its end test, in that position. Each round
// deals again and replays the moves untimed, so nothing the script keeps
// from an earlier round answers for it.
void BM_HardStretch(benchmark::State& state, const char* id, uint64_t seed, const std::vector<Drag>* moves,
                    bool move) {
    for (auto _ : state) {
        state.PauseTiming();
        Game game = Game::open(id, seed).take();
        game.start_playing();
        for (const Drag& d : *moves) drag(game, d.from, d.count, d.to);
        std::optional<std::vector<scheme::Value>> hinted;
        if (move) {
            std::optional<scheme::Value> m = game.rules.call_named(game.table, "freecell-hint-move");
            hinted = m ? m->to_vec() : std::nullopt;
            if (!hinted || hinted->size() != 3) state.SkipWithError("no hinted move");
        }
        state.ResumeTiming();
        if (!move) {
            benchmark::DoNotOptimize(game.rules.hint(game.table));
        } else if (hinted && hinted->size() == 3) {
            drag(game, static_cast<size_t>((*hinted)[0].as_int()), static_cast<size_t>((*hinted)[1].as_int()),
                 static_cast<size_t>((*hinted)[2].as_int()));
        }
    }
}
BENCHMARK_CAPTURE(BM_HardStretch, freecell_hint, "freecell", 3, &kFreeCellThree, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HardStretch, freecell_move, "freecell", 3, &kFreeCellThree, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HardStretch, bakers_game_hint, "bakers-game", 7, &kBakersGameSeven, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HardStretch, bakers_game_move, "bakers-game", 7, &kBakersGameSeven, true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
