// The costliest moves and hints of the Chessboard family along the hints of
// the deals where they cost most (hint_sweep --record): Chessboard deal 6,
// Fortress and Bear River deal 9. Each round deals and replays the line
// untimed, then times one drop (with its autoplay and end test) or the hint
// after it, in this thread's CPU time. Before a timed drop the hint is asked,
// as when a player follows the hints, so what the script keeps from its
// last look ahead is as it would be in play.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "game.h"

namespace {

// A drag of the top card of `from` onto `to`: these games move one card.
struct Drag {
    size_t from, to;
};

struct FamilyLine {
    const char* id;
    uint64_t seed;
    std::vector<Drag> line;
};

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Drops the top card of `from` onto `to` as the board does.
void drop_top(Game& game, const Drag& d) {
    std::vector<Card>& cards = game.table.slots.at(d.from).cards;
    if (cards.empty() || !game.drag_valid(d.from, cards.size() - 1)) return;
    game.start_playing();
    Table before = game.table;
    std::vector<Card> lifted(cards.end() - 1, cards.end());
    cards.pop_back();
    game.record_move_from(std::move(before));
    if (game.rules.button_released(game.table, d.from, lifted, d.to)) {
        game.end_move();
    } else {
        game.table.slots[d.from].cards.push_back(lifted.front());
        game.discard_move();
    }
    game.test_end_of_game();
}

Game replay(const FamilyLine& p, size_t count) {
    Game game = Game::open(p.id, p.seed).take();
    for (size_t i = 0; i < count && i < p.line.size(); ++i) drop_top(game, p.line[i]);
    return game;
}

void BM_FamilyMove(benchmark::State& state, const FamilyLine* p, size_t step) {
    for (auto _ : state) {
        Game game = replay(*p, step);
        if (game.state != GameState::Playing) return state.SkipWithError("the game ended before the timed step");
        benchmark::DoNotOptimize(game.rules.hint(game.table));
        const double start = thread_seconds();
        drop_top(game, p->line.at(step));
        state.SetIterationTime(thread_seconds() - start);
    }
}

void BM_FamilyHint(benchmark::State& state, const FamilyLine* p, size_t step) {
    for (auto _ : state) {
        Game game = replay(*p, step);
        if (game.state != GameState::Playing) return state.SkipWithError("the game ended before the timed step");
        const double start = thread_seconds();
        benchmark::DoNotOptimize(game.rules.hint(game.table));
        state.SetIterationTime(thread_seconds() - start);
    }
}

const FamilyLine kChessboard{"chessboard", 6, {{5, 0}, {7, 1}, {4, 2}, {10, 13}}};
BENCHMARK_CAPTURE(BM_FamilyMove, chessboard_2, &kChessboard, 2)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FamilyHint, chessboard_3, &kChessboard, 3)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

const FamilyLine kFortress{"fortress", 9, {{4, 13}, {4, 5}, {4, 12}, {4, 7}, {13, 4}}};
BENCHMARK_CAPTURE(BM_FamilyMove, fortress_3, &kFortress, 3)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FamilyHint, fortress_4, &kFortress, 4)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

const FamilyLine kBearRiver{"bear-river", 9, {{5, 1}, {18, 2}, {13, 9}, {20, 6}, {20, 3}, {17, 18}}};
BENCHMARK_CAPTURE(BM_FamilyMove, bear_river_4, &kBearRiver, 4)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FamilyHint, bear_river_5, &kBearRiver, 5)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
