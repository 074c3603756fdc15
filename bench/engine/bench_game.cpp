// Loading a game and dealing, and the script calls of a move.
#include <benchmark/benchmark.h>

#include "game.h"

namespace {

// A fresh interpreter, the library and the game script, then the first deal.
void BM_LoadAndDeal(benchmark::State& state, const char* id) {
    uint64_t seed = 1;
    for (auto _ : state) {
        auto game = Game::open(id, seed++);
        if (!game) state.SkipWithError(game.error().message.c_str());
        benchmark::DoNotOptimize(game);
    }
}
BENCHMARK_CAPTURE(BM_LoadAndDeal, klondike, "klondike")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAndDeal, freecell, "freecell")->Unit(benchmark::kMillisecond);

// A new deal in a loaded game (New Game and Restart).
void BM_Deal(benchmark::State& state, const char* id) {
    Game game = Game::open(id, 1).take();
    uint64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(game.deal_with_seed(seed++));
}
BENCHMARK_CAPTURE(BM_Deal, klondike, "klondike")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Deal, freecell, "freecell")->Unit(benchmark::kMicrosecond);

// What a move costs besides the script's own answer: the snapshot with the
// saved state, the end test, and an undo and redo.
void BM_ClickUndoRedo(benchmark::State& state) {
    Game game = Game::open("klondike", 1).take();
    game.start_playing();
    for (auto _ : state) {
        game.click(0);
        game.undo();
        game.redo();
        game.undo();
    }
}
BENCHMARK(BM_ClickUndoRedo)->Unit(benchmark::kMicrosecond);

// While cards are dragged the board asks the script about the slots under
// them at every pointer motion: here the top card of the last pile is asked
// about every slot of the table.
void BM_DroppableSweep(benchmark::State& state, const char* id) {
    Game game = Game::open(id, 1).take();
    size_t from = game.table.slots.size() - 1;
    std::vector<Card> cards{game.table.slots[from].cards.back()};
    for (auto _ : state)
        for (size_t to = 0; to < game.table.slots.size(); ++to)
            benchmark::DoNotOptimize(game.rules.droppable(game.table, from, cards, to));
}
BENCHMARK_CAPTURE(BM_DroppableSweep, klondike, "klondike")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DroppableSweep, freecell, "freecell")->Unit(benchmark::kMicrosecond);

void BM_Hint(benchmark::State& state, const char* id) {
    Game game = Game::open(id, 1).take();
    for (auto _ : state) benchmark::DoNotOptimize(game.rules.hint(game.table));
}
BENCHMARK_CAPTURE(BM_Hint, klondike, "klondike")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Hint, freecell, "freecell")->Unit(benchmark::kMicrosecond);

}  // namespace
