#pragma once
// The common loop of the interpreter benchmarks.
#include <benchmark/benchmark.h>

#include "scheme/mod.h"

// Evaluates `setup` in a fresh interpreter, then times evaluating `expr`.
// False, with the benchmark marked skipped, when either fails.
inline bool run_program(benchmark::State& state, const char* setup, const char* expr) {
    scheme::Interp interp;
    scheme::Result r = interp.eval_str(setup);
    if (!r) {
        state.SkipWithError(r.message().c_str());
        return false;
    }
    for (auto _ : state) {
        scheme::Result v = interp.eval_str(expr);
        if (!v) {
            state.SkipWithError(v.message().c_str());
            return false;
        }
        benchmark::DoNotOptimize(v.value());
    }
    return true;
}
