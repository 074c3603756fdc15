// The hints and end tests of games that search ahead for progress: each must
// stay well under the time a click may take.
#include <benchmark/benchmark.h>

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

}  // namespace
