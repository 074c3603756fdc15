#pragma once
// The interpreter's built-in procedures.
//
// builtins.cpp holds the one table of names and argument counts; the
// procedures themselves live in builtins_<area>.cpp, one file per area
// (numbers, strings, lists, searching, control, vectors).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "scheme/value.h"

namespace scheme {
struct Interp;

// Binds every built-in procedure as a global of `interp`.
void install_builtins(Interp& interp);

namespace builtins {

// One registration: the name is what arity messages and the printed form show.
struct Entry {
    std::string_view name;
    BuiltinFn func;
    uint32_t min_args;
    std::optional<uint32_t> max_args;  // absent: no upper limit
};

// Every registration in the order install_builtins makes them.
std::vector<Entry> registrations();

// The largest list or vector that make-list, iota, make-vector and list-head
// will build: larger counts are an error rather than an exhausted memory.
inline constexpr int64_t kMaxCount = int64_t(1) << 24;

// --- argument rules shared by every built-in procedure

// "{}: expected {}, got {}" with the value in write form.
Error expected(std::string_view name, std::string_view what, const Value& got);
// The real value of a number ("expected number" otherwise).
Expected<double> number_arg(std::string_view name, const Value& v);
// An Int, or a finite integral Real converted with saturation ("expected
// integer" otherwise).
Expected<int64_t> integer_arg(std::string_view name, const Value& v);
// A double converted to int64 with saturation (finite input).
int64_t saturate(double d);
// Number of UTF-8 characters (scalar values) in `s`.
size_t utf8_length(std::string_view s);

// --- numbers
Result add(Interp&, Args&);
Result mul(Interp&, Args&);
Result sub(Interp&, Args&);
Result div(Interp&, Args&);
Result num_eq(Interp&, Args&);
Result num_lt(Interp&, Args&);
Result num_gt(Interp&, Args&);
Result num_le(Interp&, Args&);
Result num_ge(Interp&, Args&);
Result quotient(Interp&, Args&);
Result remainder(Interp&, Args&);
Result modulo(Interp&, Args&);
Result min(Interp&, Args&);
Result max(Interp&, Args&);
Result abs(Interp&, Args&);
Result expt(Interp&, Args&);
Result logand(Interp&, Args&);
Result round(Interp&, Args&);
Result floor(Interp&, Args&);
Result ceiling(Interp&, Args&);
Result truncate(Interp&, Args&);
Result inexact_to_exact(Interp&, Args&);
Result exact_to_inexact(Interp&, Args&);
Result zero_p(Interp&, Args&);
Result positive_p(Interp&, Args&);
Result negative_p(Interp&, Args&);
Result even_p(Interp&, Args&);
Result odd_p(Interp&, Args&);
Result number_p(Interp&, Args&);
Result integer_p(Interp&, Args&);
Result one_plus(Interp&, Args&);
Result one_minus(Interp&, Args&);
Result number_to_string(Interp&, Args&);
Result string_to_number(Interp&, Args&);
Result number_to_locale_string(Interp&, Args&);

// --- strings, symbols, equality, type predicates
Result not_(Interp&, Args&);
Result eq_p(Interp&, Args&);
Result equal_p(Interp&, Args&);
Result boolean_p(Interp&, Args&);
Result string_p(Interp&, Args&);
Result symbol_p(Interp&, Args&);
Result procedure_p(Interp&, Args&);
Result string_append(Interp&, Args&);
Result string_eq(Interp&, Args&);
Result string_lt(Interp&, Args&);
Result string_length(Interp&, Args&);
Result substring(Interp&, Args&);
Result symbol_to_string(Interp&, Args&);
Result string_to_symbol(Interp&, Args&);
Result identity(Interp&, Args&);
Result unspecified(Interp&, Args&);

// --- pairs and lists
Result cons(Interp&, Args&);
Result car(Interp&, Args&);
Result cdr(Interp&, Args&);
Result set_car(Interp&, Args&);
Result set_cdr(Interp&, Args&);
Result list(Interp&, Args&);
Result null_p(Interp&, Args&);
Result pair_p(Interp&, Args&);
Result list_p(Interp&, Args&);
Result length(Interp&, Args&);
Result append(Interp&, Args&);
Result reverse(Interp&, Args&);
Result list_tail(Interp&, Args&);
Result list_head(Interp&, Args&);
Result list_ref(Interp&, Args&);
Result list_set(Interp&, Args&);
Result last_pair(Interp&, Args&);
Result last(Interp&, Args&);
Result drop_right(Interp&, Args&);
Result take_right(Interp&, Args&);
Result make_list(Interp&, Args&);
Result list_copy(Interp&, Args&);
Result copy_tree_fn(Interp&, Args&);
Result iota(Interp&, Args&);
// The c[ad]r compositions, in registration order.
std::vector<Entry> cxr_entries();
// The walk behind every composition: `path` is the letters between c and r.
Result cxr(std::string_view path, const Value& arg);
// Joins the values as append does: fresh pairs for all but the last, which
// becomes the tail.
Result append_values(const Value* first, const Value* last);

// --- searching, mapping, sorting
Result find(Interp&, Args&);
Result member(Interp&, Args&);
Result memv(Interp&, Args&);
Result assoc(Interp&, Args&);
Result assv(Interp&, Args&);
Result delete_(Interp&, Args&);
Result map(Interp&, Args&);
Result for_each(Interp&, Args&);
Result append_map(Interp&, Args&);
Result or_map(Interp&, Args&);
Result and_map(Interp&, Args&);
Result filter(Interp&, Args&);
Result sort(Interp&, Args&);
// Stable merge sort of `items` by the script procedure `less`; after an error
// `items` holds no useful contents.
std::optional<Error> merge_sort(Interp& interp, std::vector<Value>& items, const Value& less);

// --- control, output, errors
Result apply(Interp&, Args&);
Result values(Interp&, Args&);
Result call_with_values(Interp&, Args&);
Result eval(Interp&, Args&);
Result primitive_load(Interp&, Args&);
Result error_(Interp&, Args&);
Result display(Interp&, Args&);
Result newline(Interp&, Args&);
Result format(Interp&, Args&);

// --- vectors and hash tables
Result vector(Interp&, Args&);
Result make_vector(Interp&, Args&);
Result vector_p(Interp&, Args&);
Result vector_ref(Interp&, Args&);
Result vector_set(Interp&, Args&);
Result vector_length(Interp&, Args&);
Result vector_fill(Interp&, Args&);
Result list_to_vector(Interp&, Args&);
Result vector_to_list(Interp&, Args&);
Result make_hash_table(Interp&, Args&);
Result hash_ref(Interp&, Args&);
Result hash_set(Interp&, Args&);
// The key text of a hash-table key: its write form.
std::string hash_key(const Value& key);

}  // namespace builtins
}  // namespace scheme
