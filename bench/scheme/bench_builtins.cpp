// Built-in procedures on 10,000-element lists: building, mapping, sorting.

#include <benchmark/benchmark.h>

#include "run_program.h"
#include "scheme/mod.h"

namespace {

// 10,000 pseudo-random integers, made once per benchmark.
constexpr const char* kData =
    "(define (build n seed)"
    "  (let loop ((i 0) (x seed) (acc '()))"
    "    (if (= i n) acc (loop (+ i 1) (modulo (+ (* x 1103515245) 12345) 2147483648) (cons x acc)))))"
    "(define data (build 10000 42))"
    "(define data-vector (list->vector data))"
    "(define (by-rank a b) (< a b))";

// Runs `expr` with `kData` as its setup program. The item count is set only when `run_program`
// reports success, and it assumes 10,000 elements per iteration, so an `expr` of another size
// would give a wrong rate.
void time_expr(benchmark::State& state, const char* expr) {
    if (run_program(state, kData, expr)) state.SetItemsProcessed(state.iterations() * 10000);
}

void BM_BuildListIota(benchmark::State& state) { time_expr(state, "(iota 10000)"); }
BENCHMARK(BM_BuildListIota)->Unit(benchmark::kMicrosecond);

// Each element costs an interpreted pass with one generator step: from seed 7 the next value is (7
// * 1103515245 + 12345) mod 2147483648 = 1282168116. The products stay below 2^63.
void BM_BuildListConsLoop(benchmark::State& state) { time_expr(state, "(build 10000 7)"); }
BENCHMARK(BM_BuildListConsLoop)->Unit(benchmark::kMicrosecond);

void BM_MapLambda(benchmark::State& state) { time_expr(state, "(map (lambda (x) (+ x 1)) data)"); }
BENCHMARK(BM_MapLambda)->Unit(benchmark::kMicrosecond);

void BM_SortListBuiltinLess(benchmark::State& state) { time_expr(state, "(sort data <)"); }
BENCHMARK(BM_SortListBuiltinLess)->Unit(benchmark::kMicrosecond);

// `by-rank` gives the same order as `<` on the same data, so the gap to the run with `<` is the
// cost of calling a Scheme procedure per comparison.
void BM_SortListLambdaLess(benchmark::State& state) { time_expr(state, "(sort data by-rank)"); }
BENCHMARK(BM_SortListLambdaLess)->Unit(benchmark::kMicrosecond);

void BM_SortVector(benchmark::State& state) { time_expr(state, "(sort data-vector <)"); }
BENCHMARK(BM_SortVector)->Unit(benchmark::kMicrosecond);

}  // namespace
