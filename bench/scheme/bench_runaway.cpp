// Runaway scripts: how long each shape of endless loop runs, with the default
// budgets, before it ends with its error. Every one must end within two
// seconds, and within a second and a half here so that it still does on a
// slower machine; the "steps" counter shows how much of the budget it used,
// and "ns_per_step" which shapes cost the most per step (they set the budget
// and the charges of the built-ins they spend it in). "peak_rss_growth_MiB"
// shows a shape that ate memory, "stderr_MiB" one that wrote much.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "scheme/mod.h"

namespace {

struct Shape {
    const char* name;
    const char* setup;  // run once, untimed
    const char* loop;   // must end with the error
};

// A string s of 2^20 characters, for the string shapes; STRING_OF(n) one of
// n characters, n a power of two.
#define MEGA_STRING "(define s (let loop ((s \"x\") (i 0)) (if (= i 20) s (loop (string-append s s) (+ i 1)))))"
#define STRING_OF(n) \
    "(define s (let loop ((s \"x\")) (if (< (string-length s) " #n ") (loop (string-append s s)) s)))"

const Shape kShapes[] = {
    {"tail_call", "", "(let loop () (loop))"},
    {"do", "", "(do () (#f))"},
    {"while", "", "(while #t)"},
    {"self_expanding_macro", "(define-macro (m) '(m))", "(m)"},
    {"deep_recursion_each_pass", "(define (deep n) (if (= n 0) 0 (+ 1 (deep (- n 1)))))",
     "(let loop () (deep 190000) (loop))"},
    {"append_accumulator", "", "(let loop ((l '())) (loop (append l (list 1))))"},
    {"growing_macro_arguments", "(define-macro (g . args) `(g 1 ,@args))", "(g)"},
    {"consing", "", "(let loop ((l (list))) (loop (cons 1 l)))"},
    {"string_append_accumulator", "", "(let loop ((s \"\")) (loop (string-append s \"x\")))"},
    {"string_doubling", "", "(let loop ((s \"x\")) (loop (string-append s s)))"},
    {"apply_long_list", "(define l (iota 100000))", "(let loop () (apply + l) (loop))"},
    {"vector_rebuild", "", "(let loop ((v (vector))) (loop (list->vector (cons 1 (vector->list v)))))"},
    {"vector_doubling", "", "(let loop ((v (make-vector 1 0))) (loop (make-vector (* 2 (vector-length v)) v)))"},
    {"equal_long_lists", "(define a (iota 1000000)) (define b (iota 1000000))",
     "(let loop () (equal? a b) (loop))"},
    {"length_long_list", "(define a (iota 1000000))", "(let loop () (length a) (loop))"},
    {"list_ref_far", "(define a (iota 1000000))", "(let loop () (list-ref a 999999) (loop))"},
    {"member_missing", "(define a (iota 1000000))", "(let loop () (member -1 a) (loop))"},
    {"sort_builtin_less", "(define a (iota 100000))", "(let loop () (sort a <) (loop))"},
    {"map_builtin", "(define a (iota 1000000))", "(let loop () (map 1+ a) (loop))"},
    {"new_symbols", "", "(let loop ((i 0)) (string->symbol (number->string i)) (loop (+ i 1)))"},
    {"string_length_long", MEGA_STRING, "(let loop () (string-length s) (loop))"},
    {"string_compare_long", MEGA_STRING " (define t (string-append s \"\"))", "(let loop () (string=? s t) (loop))"},
    {"hash_long_key", "(define h (make-hash-table)) (define a (iota 100000))", "(let loop () (hash-ref h a) (loop))"},
    {"hash_growing", "(define h (make-hash-table))", "(let loop ((i 0)) (hash-set! h i i) (loop (+ i 1)))"},
    {"format_long_list", "(define a (iota 100000))", "(let loop () (format #f \"~a\" a) (loop))"},
    {"copy_shared_tree", "(define x (let loop ((x '(1)) (i 0)) (if (= i 60) x (loop (cons x x) (+ i 1)))))",
     "(copy-tree x)"},
    {"vector_fill_large", "(define v (make-vector 2000000 0))", "(let loop () (vector-fill! v 1) (loop))"},
    {"make_list_large", "", "(let loop () (make-list 10000000 0) (loop))"},
    // Templates, text and messages: each once ran for minutes or ate gigabytes.
    {"quasiquote_car_cycle", "(define x (list 1)) (set-car! x x)", "(eval (list 'quasiquote x))"},
    {"hash_string_key", STRING_OF(16384) " (define h (make-hash-table))", "(let loop () (hash-ref h s) (loop))"},
    {"hash_key_of_long_strings",
     STRING_OF(65536) " (define h (make-hash-table)) (define k (make-list 64 s))",
     "(let loop () (hash-ref h k) (loop))"},
    {"format_long_string_to_stderr", MEGA_STRING, "(let loop () (format #t \"~a\" s) (loop))"},
    {"format_write_long_string", MEGA_STRING, "(let loop () (format #f \"~s\" s) (loop))"},
    {"format_long_plain_text", STRING_OF(32768), "(let loop () (format #f s) (loop))"},
    {"display_long_string", MEGA_STRING, "(let loop () (display s) (loop))"},
    {"string_to_number_long",
     "(define d (let loop ((d \"1\")) (if (< (string-length d) 65536) (loop (string-append d d)) d)))",
     "(let loop () (string->number d) (loop))"},
    {"error_huge_message", STRING_OF(65536) " (define l (make-list 64 s))", "(apply error (make-list 700 l))"},
    {"format_huge_message", STRING_OF(65536) " (define l (make-list 64 s))",
     "(apply format #f (apply string-append (make-list 700 \"~a\")) (make-list 700 l))"},
};

// The process's peak resident memory so far, in MiB.
double peak_rss_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Standard error goes to a scratch file while a shape runs, so that what the
// scripts write there is counted ("stderr_MiB") and not shown.
struct StderrToScratch {
    int saved = dup(2);
    FILE* scratch = std::tmpfile();
    StderrToScratch() {
        std::fflush(stderr);
        if (scratch) dup2(fileno(scratch), 2);
    }
    double mib_written() const {
        struct stat st{};
        return scratch && fstat(fileno(scratch), &st) == 0 ? static_cast<double>(st.st_size) / (1 << 20) : 0;
    }
    ~StderrToScratch() {
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        if (scratch) std::fclose(scratch);
    }
};

void run_shape(benchmark::State& state, const Shape& shape) {
    scheme::Interp interp;
    scheme::Result r = interp.eval_str(shape.setup);
    if (!r) {
        state.SkipWithError(r.message().c_str());
        return;
    }
    const double peak_before = peak_rss_mib();
    for (auto _ : state) {
        StderrToScratch quiet;
        scheme::Result v = interp.eval_str(shape.loop);
        const std::string message = v ? "no error" : v.message();
        if (message != "Out of memory" && message.rfind("Evaluation too long", 0) != 0 &&
            message != "Stack overflow (recursion too deep)") {
            state.SkipWithError(("ended with: " + message).c_str());
            return;
        }
        state.counters["steps"] = static_cast<double>(interp.steps_taken());
        state.counters["stderr_MiB"] = quiet.mib_written();
        state.SetLabel(message);
    }
    // How far the shape raised the process's peak memory (0 when it stayed
    // below the peak of an earlier shape).
    state.counters["peak_rss_growth_MiB"] = peak_rss_mib() - peak_before;
    state.counters["ns_per_step"] = benchmark::Counter(
        static_cast<double>(interp.steps_taken()) * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}

[[maybe_unused]] const bool registered = [] {
    for (const Shape& shape : kShapes)
        benchmark::RegisterBenchmark((std::string("BM_Runaway/") + shape.name).c_str(), run_shape, shape)
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->MeasureProcessCPUTime();
    return true;
}();

}  // namespace
