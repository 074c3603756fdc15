// Evaluator speed: calls, arithmetic, loops, list building and sorting.

#include <benchmark/benchmark.h>

#include "run_program.h"
#include "scheme/mod.h"

namespace {

// Doubly recursive on purpose: `(fib 25)` makes 242,785 calls to reach 75025, so call overhead and
// small-integer arithmetic dominate.
void BM_Fib25(benchmark::State& state) {
    run_program(state, "(define (fib n) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2)))))", "(fib 25)");
}
BENCHMARK(BM_Fib25)->Unit(benchmark::kMillisecond);

// Three inner calls feed each outer one; `(tak 18 12 6)` returns 7.
void BM_Tak(benchmark::State& state) {
    run_program(state,
                "(define (tak x y z) (if (not (< y x)) z"
                "  (tak (tak (- x 1) y z) (tak (- y 1) z x) (tak (- z 1) x y))))",
                "(tak 18 12 6)");
}
BENCHMARK(BM_Tak)->Unit(benchmark::kMillisecond);

// One million passes in tail position, with no setup program.
void BM_NamedLetLoop(benchmark::State& state) {
    run_program(state, "", "(let loop ((i 0)) (if (< i 1000000) (loop (+ i 1)) i))");
}
BENCHMARK(BM_NamedLetLoop)->Unit(benchmark::kMillisecond);

// Building is part of the timed expression here, and `length` reduces the sorted list to a single
// number.
void BM_BuildAndSort(benchmark::State& state) {
    run_program(state,
                "(define (build n seed)"
                "  (let loop ((i 0) (x seed) (acc '()))"
                "    (if (= i n) acc (loop (+ i 1) (modulo (+ (* x 1103515245) 12345) 2147483648) (cons x acc)))))",
                "(length (sort (build 10000 42) <))");
}
BENCHMARK(BM_BuildAndSort)->Unit(benchmark::kMillisecond);

// Times a call entering from C++ through `apply`, without parsing. With n = 10 each call defines
// `twice` anew and sums 2 * (0 + ... + 9) = 90.
void BM_TopLevelCallWithNamedLet(benchmark::State& state) {
    scheme::Interp interp;
    scheme::Result r = interp.eval_str(
        "(define (work n) (define (twice x) (* 2 x))"
        "  (let loop ((i 0) (acc 0)) (if (< i n) (loop (+ i 1) (+ acc (twice i))) acc)))");
    if (!r) {
        // SkipWithError does not leave the function, so the return is what keeps the lookup of
        // `work` below from running without its definition.
        state.SkipWithError(r.message().c_str());
        return;
    }
    scheme::Value work = *interp.global("work");
    for (auto _ : state) {
        scheme::Result v = interp.apply(work, {scheme::Value::integer(10)});
        benchmark::DoNotOptimize(v.value());
    }
}
BENCHMARK(BM_TopLevelCallWithNamedLet);

}  // namespace
