// The library's searches on a game whose own moves cost next to nothing: what
// the search itself costs per position (copy, key, seen set, queue, line),
// in time and in interpreter steps (the counter steps/position).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "host.h"
#include "rules.h"

namespace {

// Eight piles of six cards; any top card moves onto any other pile. No move
// gains, so every search sees all the positions its cap allows.
constexpr std::string_view kGame = R"(
(define piles '(1 2 3 4 5 6 7 8))
(define all-moves
  (append-map (lambda (from) (map (lambda (to) (list from to)) (delete from piles))) piles))
(define (bench-moves) (filter (lambda (move) (pair? (get-cards (car move)))) all-moves))
(define (bench-play! move)
  (let ((cards (get-cards (car move))))
    (set-cards! (car move) (cdr cards))
    (set-cards! (cadr move) (cons (car cards) (get-cards (cadr move))))))
(define bench-search
  (searcher 'slots (cons 0 piles) 'moves bench-moves 'play bench-play! 'measure (lambda () 0)))
(for-each (lambda (pile)
            (set-cards! pile (map (lambda (r) (list r (modulo pile 4) #t)) (iota 6 (+ 1 pile)))))
          piles)
)";

constexpr int64_t kCap = 2000;

void BM_SearchPerPosition(benchmark::State& state, const char* call) {
    scheme::Interp interp(rules::source, std::make_unique<Host>());
    host::install(interp);
    for (std::string_view library : rules::kLibraryScripts) (void)interp.load_file(library);
    for (int id = 0; id <= 8; ++id) (void)interp.eval_str("(add-slot '(" + std::to_string(id) + " () (normal (0 0))))");
    scheme::Result loaded = interp.eval_str(kGame);
    if (!loaded) state.SkipWithError(loaded.message().c_str());
    const std::string text = std::string(call) + " 'cap " + std::to_string(kCap) + ")";
    uint64_t steps = 0;
    for (auto _ : state) {
        scheme::Result r = interp.eval_str(text);
        if (!r || r.value().repr() != "unknown") state.SkipWithError("the search did not stop at its cap");
        steps += interp.steps_taken();
    }
    state.counters["steps/position"] =
        static_cast<double>(steps) / static_cast<double>(state.iterations() * kCap);
    state.SetItemsProcessed(state.iterations() * kCap);
}
BENCHMARK_CAPTURE(BM_SearchPerPosition, breadth_first, "(search-progress bench-search")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchPerPosition, guided, "(search-progress-guided bench-search 'estimate (lambda () 0)")
    ->Unit(benchmark::kMillisecond);

}  // namespace
