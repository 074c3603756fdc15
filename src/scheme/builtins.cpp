// The table of built-in procedures and the argument rules they share.

#include "scheme/builtins.h"

#include <cmath>
#include <iterator>

#include "scheme/mod.h"

namespace scheme {
namespace builtins {
namespace {

// Maps script names to C++ procedures and gives those procedures common ways to check and convert
// their arguments. install_builtins walks the list that registrations builds from the table and
// passes each name, function and pair of argument counts to the interpreter. The counts matter
// beyond error messages: procedures such as car and list-set! index their arguments without
// looking at how many there are, so a minimum must cover every argument read unconditionally.
// Several names may share one function, which then reports errors under its own fixed name:
// primitive-load-path complains as "load".
constexpr std::optional<uint32_t> kAny = std::nullopt;

// Name, implementation, fewest and most arguments. The c[ad]r compositions
// are registered right after "cdr" (see registrations()).
const Entry kTable[] = {
    {"+", add, 0, kAny},
    {"*", mul, 0, kAny},
    {"-", sub, 1, kAny},
    {"/", div, 1, kAny},
    {"=", num_eq, 1, kAny},
    {"<", num_lt, 1, kAny},
    {">", num_gt, 1, kAny},
    {"<=", num_le, 1, kAny},
    {">=", num_ge, 1, kAny},
    {"quotient", quotient, 2, 2},
    {"remainder", remainder, 2, 2},
    {"modulo", modulo, 2, 2},
    {"min", min, 1, kAny},
    {"max", max, 1, kAny},
    {"abs", abs, 1, 1},
    {"expt", expt, 2, 2},
    {"integer-expt", expt, 2, 2},
    {"logand", logand, 0, kAny},
    {"round", round, 1, 1},
    {"floor", floor, 1, 1},
    {"ceiling", ceiling, 1, 1},
    {"truncate", truncate, 1, 1},
    {"inexact->exact", inexact_to_exact, 1, 1},
    {"exact->inexact", exact_to_inexact, 1, 1},
    {"zero?", zero_p, 1, 1},
    {"positive?", positive_p, 1, 1},
    {"negative?", negative_p, 1, 1},
    {"even?", even_p, 1, 1},
    {"odd?", odd_p, 1, 1},
    {"number?", number_p, 1, 1},
    {"integer?", integer_p, 1, 1},
    {"1+", one_plus, 1, 1},
    {"1-", one_minus, 1, 1},
    {"number->string", number_to_string, 1, 2},
    {"string->number", string_to_number, 1, 2},
    {"number->locale-string", number_to_locale_string, 1, 2},
    {"not", not_, 1, 1},
    {"eq?", eq_p, 2, 2},
    {"eqv?", eq_p, 2, 2},
    {"equal?", equal_p, 2, 2},
    {"null?", null_p, 1, 1},
    {"nil?", null_p, 1, 1},
    {"pair?", pair_p, 1, 1},
    {"list?", list_p, 1, 1},
    {"boolean?", boolean_p, 1, 1},
    {"string?", string_p, 1, 1},
    {"symbol?", symbol_p, 1, 1},
    {"vector?", vector_p, 1, 1},
    {"procedure?", procedure_p, 1, 1},
    {"cons", cons, 2, 2},
    {"car", car, 1, 1},
    {"cdr", cdr, 1, 1},
    {"set-car!", set_car, 2, 2},
    {"set-cdr!", set_cdr, 2, 2},
    {"list", list, 0, kAny},
    {"length", length, 1, 1},
    {"append", append, 0, kAny},
    {"append!", append, 0, kAny},
    {"reverse", reverse, 1, 1},
    {"reverse!", reverse, 1, 1},
    {"list-tail", list_tail, 2, 2},
    {"list-head", list_head, 2, 2},
    {"take", list_head, 2, 2},
    {"drop", list_tail, 2, 2},
    {"list-ref", list_ref, 2, 2},
    {"list-set!", list_set, 3, 3},
    {"last-pair", last_pair, 1, 1},
    {"last", last, 1, 1},
    {"drop-right", drop_right, 2, 2},
    {"take-right", take_right, 2, 2},
    {"make-list", make_list, 1, 2},
    {"find", find, 2, 2},
    {"member", member, 2, 2},
    {"memv", memv, 2, 2},
    {"memq", memv, 2, 2},
    {"assoc", assoc, 2, 2},
    {"assv", assv, 2, 2},
    {"assq", assv, 2, 2},
    {"delete", delete_, 2, 2},
    {"delete!", delete_, 2, 2},
    {"list-copy", list_copy, 1, 1},
    {"copy-tree", copy_tree_fn, 1, 1},
    {"iota", iota, 1, 3},
    {"map", map, 2, kAny},
    {"for-each", for_each, 2, kAny},
    {"append-map", append_map, 2, kAny},
    {"or-map", or_map, 2, kAny},
    {"any", or_map, 2, kAny},
    {"and-map", and_map, 2, kAny},
    {"every", and_map, 2, kAny},
    {"filter", filter, 2, 2},
    {"apply", apply, 2, kAny},
    {"sort", sort, 2, 2},
    {"sort!", sort, 2, 2},
    {"stable-sort", sort, 2, 2},
    {"vector", vector, 0, kAny},
    {"make-vector", make_vector, 1, 2},
    {"vector-ref", vector_ref, 2, 2},
    {"vector-set!", vector_set, 3, 3},
    {"vector-length", vector_length, 1, 1},
    {"vector-fill!", vector_fill, 2, 2},
    {"list->vector", list_to_vector, 1, 1},
    {"vector->list", vector_to_list, 1, 1},
    {"string-append", string_append, 0, kAny},
    {"string=?", string_eq, 1, kAny},
    {"string<?", string_lt, 2, 2},
    {"string-length", string_length, 1, 1},
    {"substring", substring, 2, 3},
    {"symbol->string", symbol_to_string, 1, 1},
    {"string->symbol", string_to_symbol, 1, 1},
    {"format", format, 2, kAny},
    {"display", display, 1, 2},
    {"write", display, 1, 2},
    {"newline", newline, 0, 1},
    {"gettext", identity, 1, 2},
    {"error", error_, 0, kAny},
    {"values", values, 0, kAny},
    {"call-with-values", call_with_values, 2, 2},
    {"eval", eval, 1, 2},
    {"primitive-load-path", primitive_load, 1, 2},
    {"load", primitive_load, 1, 1},
    {"current-module", unspecified, 0, 0},
    {"fluid-set!", unspecified, 2, 2},
    {"make-hash-table", make_hash_table, 0, 1},
    {"hash-ref", hash_ref, 2, 3},
    {"hash-set!", hash_set, 3, 3},
};

}  // namespace

// Builds a new vector on each call. The entries hold views of string literals, so their names stay
// valid after the vector is gone.
std::vector<Entry> registrations() {
    std::vector<Entry> out;
    const std::vector<Entry> cxrs = cxr_entries();
    // This is the exact final size because "cdr" stands in the table once, so the compositions are
    // inserted once and nothing is reallocated.
    out.reserve(std::size(kTable) + cxrs.size());
    for (const Entry& e : kTable) {
        out.push_back(e);
        if (e.name == "cdr") out.insert(out.end(), cxrs.begin(), cxrs.end());
    }
    return out;
}

// The name comes from the caller, not from the table: apply given 5 as its last argument yields
// "apply: expected list, got 5". The Error converts to the caller's own return type, so it can be
// returned directly.
Error expected(std::string_view name, std::string_view what, const Value& got) {
    return scheme::error("{}: expected {}, got {}", name, what, got);
}

Expected<double> number_arg(std::string_view name, const Value& v) {
    // Integers beyond 2^53 may be rounded here: 9007199254740993 becomes 9007199254740992. Code
    // that needs exact integers must read as_int itself.
    if (v.is_int()) return static_cast<double>(v.as_int());
    if (v.is_real()) return v.as_real();
    return expected(name, "number", v);
}

// Both bounds are powers of two that a double holds exactly. INT64_MAX is not: it would round up
// to 2^63, hence the test against 2^63 with >=. The lower bound -2^63 is a valid int64, so only
// smaller values are clamped. NaN would pass both tests and reach a cast with no defined result,
// so callers must exclude it first.
int64_t saturate(double d) {
    if (d >= 9223372036854775808.0) return INT64_MAX;
    if (d < -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(d);
}

// Accepts 3.0 as 3 and rejects 2.5, infinities and NaN. A huge real such as 1e300 is accepted but
// arrives as INT64_MAX, so a caller that needs the true value must check the original argument
// too, as iota does with its `exact` flags.
Expected<int64_t> integer_arg(std::string_view name, const Value& v) {
    if (v.is_int()) return v.as_int();
    if (v.is_real()) {
        double d = v.as_real();
        if (std::isfinite(d) && d - std::trunc(d) == 0.0) return saturate(d);
    }
    return expected(name, "integer", v);
}

// Counts the bytes that are not continuation bytes (10xxxxxx): "é" is C3 A9 and counts once.
// Nothing is validated, so a stray continuation byte adds nothing to the count.
size_t utf8_length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace builtins

void install_builtins(Interp& interp) {
    // The temporary vector lives until the loop ends, so the reference to each entry stays valid
    // throughout.
    for (const builtins::Entry& e : builtins::registrations())
        interp.register_builtin(e.name, e.func, e.min_args, e.max_args);
    // The shared script library hands this to fluid-set!, which ignores it.
    interp.set_global(Sym::intern("%default-port-encoding"), Value::unspecified());
}

}  // namespace scheme
