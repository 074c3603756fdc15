// Pairs and lists. Walks by index also work on circular chains (the index is
// reduced by the length of the circle), so no count makes them run forever.

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "scheme/builtins.h"
#include "scheme/mod.h"

namespace scheme::builtins {
namespace {

// The shape of a cdr chain: `pairs` distinct pairs; when circular, the first
// `lead` of them come before the circle of `loop` pairs.
struct Chain {
    uint64_t pairs = 0;
    bool circular = false;
    uint64_t lead = 0, loop = 0;
};

const Value& next_of(const Value& v) { return v.as_pair()->cdr; }

// Brent's cycle detection along the cdr chain; no allocation, no script code.
Chain chain_of(const Value& start) {
    Chain c;
    if (!start.is_pair()) return c;
    const Pair* saved = start.as_pair();
    const Value* hare = &next_of(start);
    uint64_t power = 1, lam = 1, steps = 1;
    while (hare->is_pair()) {
        detail::work(1);
        if (hare->as_pair() == saved) {
            c.circular = true;
            break;
        }
        if (power == lam) {
            saved = hare->as_pair();
            power *= 2;
            lam = 0;
        }
        hare = &next_of(*hare);
        ++lam;
        ++steps;
    }
    if (!c.circular) {
        c.pairs = steps;
        return c;
    }
    c.loop = lam;
    const Value* a = &start;
    const Value* b = &start;
    for (uint64_t k = 0; k < lam; ++k) b = &next_of(*b);
    while (a->as_pair() != b->as_pair()) {
        a = &next_of(*a);
        b = &next_of(*b);
        ++c.lead;
    }
    c.pairs = c.lead + c.loop;
    return c;
}

// Whether k cdr steps can be taken from the start of the chain (each step
// must start on a pair); any number can on a circular chain.
bool can_step(const Chain& c, uint64_t k) { return c.circular || k <= c.pairs; }

// The value after k cdr steps; the steps must be possible (can_step).
Value walk(const Value& start, const Chain& c, uint64_t k) {
    if (c.circular && k > c.pairs) k = c.lead + (k - c.lead) % c.loop;
    detail::work(k);
    const Value* v = &start;
    for (uint64_t i = 0; i < k; ++i) v = &next_of(*v);
    return *v;
}

Expected<std::vector<Value>> list_arg(std::string_view name, const Value& v) {
    if (auto items = v.to_vec()) return std::move(*items);
    return expected(name, "list", v);
}

// A count for make-list and iota: at most kMaxCount elements are built.
std::optional<Error> check_count(std::string_view name, int64_t count) {
    if (count > kMaxCount) return scheme::error("{}: count {} too large", name, count);
    return std::nullopt;
}

// Each composition is a procedure of its own that passes its letter path.
constexpr std::array<std::string_view, 29> kCxrNames = {
    "caar",   "cadr",   "cdar",   "cddr",   "caaar",  "caadr",  "cadar",  "caddr",
    "cdaar",  "cdadr",  "cddar",  "cdddr",  "caaaar", "caaadr", "caadar", "caaddr",
    "cadaar", "cadadr", "caddar", "cadddr", "cdaaar", "cdaadr", "cdadar", "cdaddr",
    "cddaar", "cddadr", "cdddar", "cddddr", "caddddr",
};

template <size_t I>
Result cxr_proc(Interp&, Args& args) {
    constexpr std::string_view name = kCxrNames[I];
    return cxr(name.substr(1, name.size() - 2), args[0]);
}

template <size_t... I>
std::vector<Entry> make_cxr_entries(std::index_sequence<I...>) {
    return {Entry{kCxrNames[I], cxr_proc<I>, 1, 1}...};
}

}  // namespace

std::vector<Entry> cxr_entries() { return make_cxr_entries(std::make_index_sequence<kCxrNames.size()>()); }

Result cxr(std::string_view path, const Value& arg) {
    const Value* v = &arg;
    for (size_t i = path.size(); i-- > 0;) {
        if (!v->is_pair()) return scheme::error("c{}r: wrong type argument {}", path, arg);
        v = path[i] == 'a' ? &v->as_pair()->car : &v->as_pair()->cdr;
    }
    return *v;
}

Result cons(Interp&, Args& args) { return Value::cons(std::move(args[0]), std::move(args[1])); }

Result car(Interp&, Args& args) {
    if (!args[0].is_pair()) return scheme::error("car: wrong type argument {}", args[0]);
    return args[0].as_pair()->car;
}

Result cdr(Interp&, Args& args) {
    if (!args[0].is_pair()) return scheme::error("cdr: wrong type argument {}", args[0]);
    return args[0].as_pair()->cdr;
}

Result set_car(Interp&, Args& args) {
    if (!args[0].is_pair()) return expected("set-car!", "pair", args[0]);
    args[0].as_pair()->car = std::move(args[1]);
    return Value::unspecified();
}

Result set_cdr(Interp&, Args& args) {
    if (!args[0].is_pair()) return expected("set-cdr!", "pair", args[0]);
    args[0].as_pair()->cdr = std::move(args[1]);
    return Value::unspecified();
}

Result list(Interp&, Args& args) { return Value::list(args.begin(), args.end()); }
Result null_p(Interp&, Args& args) { return Value::boolean(args[0].is_nil()); }
Result pair_p(Interp&, Args& args) { return Value::boolean(args[0].is_pair()); }
Result list_p(Interp&, Args& args) { return Value::boolean(args[0].is_list()); }

Result length(Interp&, Args& args) {
    auto items = list_arg("length", args[0]);
    if (!items) return items.error();
    return Value::integer(static_cast<int64_t>(items.value().size()));
}

Result append_values(const Value* first, const Value* last) {
    if (first == last) return Value::nil();
    Value result = *(last - 1);
    for (const Value* a = last - 1; a-- != first;) {
        auto items = a->to_vec();
        if (!items) return expected("append", "list", *a);
        result = Value::list(items->data(), items->data() + items->size(), std::move(result));
    }
    return result;
}

Result append(Interp&, Args& args) { return append_values(args.begin(), args.end()); }

Result reverse(Interp&, Args& args) {
    auto items = list_arg("reverse", args[0]);
    if (!items) return items.error();
    Value out;
    for (Value& v : items.value()) out = Value::cons(std::move(v), std::move(out));
    return out;
}

Result list_copy(Interp&, Args& args) {
    auto items = list_arg("list-copy", args[0]);
    if (!items) return items.error();
    return Value::list(std::move(items.value()));
}

Result copy_tree_fn(Interp&, Args& args) { return value::copy_tree(args[0]); }

Result last(Interp&, Args& args) {
    auto items = list_arg("last", args[0]);
    if (!items) return items.error();
    if (items.value().empty()) return Error{"last: empty list"};
    return std::move(items.value().back());
}

Result last_pair(Interp&, Args& args) {
    const Value& v = args[0];
    if (!v.is_pair()) return v;
    // On a circular chain: the pair whose cdr closes the circle.
    Chain c = chain_of(v);
    return walk(v, c, c.pairs - 1);
}

Result list_ref(Interp&, Args& args) {
    auto k = integer_arg("list-ref", args[1]);
    if (!k) return k.error();
    const int64_t index = k.value();
    Chain c = chain_of(args[0]);
    // Element k needs k + 1 pairs; a negative index never exists.
    if (index < 0 || !(c.circular || static_cast<uint64_t>(index) < c.pairs))
        return scheme::error("list-ref: index {} out of range", index);
    return walk(args[0], c, static_cast<uint64_t>(index)).as_pair()->car;
}

Result list_set(Interp&, Args& args) {
    auto k = integer_arg("list-set!", args[1]);
    if (!k) return k.error();
    // A negative index names no element (it once quietly set the first).
    if (k.value() < 0) return Error{"list-set!: index out of range"};
    Value at = args[0];
    if (k.value() > 0) {
        Chain c = chain_of(args[0]);
        uint64_t steps = static_cast<uint64_t>(k.value());
        if (!can_step(c, steps)) return Error{"list-set!: index out of range"};
        at = walk(args[0], c, steps);
    }
    if (!at.is_pair()) return expected("list-set!", "pair", at);
    at.as_pair()->car = std::move(args[2]);
    return Value::unspecified();
}

Result list_head(Interp&, Args& args) {
    auto k = integer_arg("list-head", args[1]);
    if (!k) return k.error();
    const uint64_t count = static_cast<uint64_t>(k.value());  // negative: larger than any list
    if (count == 0) return Value::nil();
    Chain c = chain_of(args[0]);
    bool fits = c.circular ? count <= static_cast<uint64_t>(kMaxCount) : count <= c.pairs;
    if (!fits) return Error{"list-head: index out of range"};
    std::vector<Value> items;
    detail::need_room(count * sizeof(Value));  // a circular list gives any count up to kMaxCount
    items.reserve(count);
    const Value* v = &args[0];
    for (uint64_t i = 0; i < count; ++i, v = &next_of(*v)) items.push_back(v->as_pair()->car);
    return Value::list(std::move(items));
}

Result list_tail(Interp&, Args& args) {
    auto k = integer_arg("list-tail", args[1]);
    if (!k) return k.error();
    if (k.value() <= 0) return args[0];
    Chain c = chain_of(args[0]);
    uint64_t steps = static_cast<uint64_t>(k.value());
    if (!can_step(c, steps)) return Error{"list-tail: index out of range"};
    return walk(args[0], c, steps);
}

Result drop_right(Interp&, Args& args) {
    auto items = list_arg("drop-right", args[0]);
    if (!items) return items.error();
    auto k = integer_arg("drop-right", args[1]);
    if (!k) return k.error();
    if (k.value() < 0) return Error{"drop-right: index out of range"};
    std::vector<Value>& v = items.value();
    const uint64_t n = v.size(), drop = static_cast<uint64_t>(k.value());
    size_t keep = drop >= n ? 0 : static_cast<size_t>(n - drop);
    return Value::list(v.data(), v.data() + keep);
}

Result take_right(Interp&, Args& args) {
    auto items = list_arg("take-right", args[0]);
    if (!items) return items.error();
    auto k = integer_arg("take-right", args[1]);
    if (!k) return k.error();
    if (k.value() < 0) return Error{"take-right: index out of range"};
    std::vector<Value>& v = items.value();
    const uint64_t n = v.size(), take = static_cast<uint64_t>(k.value());
    size_t keep = take >= n ? v.size() : static_cast<size_t>(take);
    return Value::list(v.data() + (v.size() - keep), v.data() + v.size());
}

Result make_list(Interp&, Args& args) {
    auto k = integer_arg("make-list", args[0]);
    if (!k) return k.error();
    if (k.value() <= 0) return Value::nil();
    if (auto e = check_count("make-list", k.value())) return *e;
    Value fill = args.size() > 1 ? args[1] : Value::unspecified();
    Value out;
    for (int64_t i = 0; i < k.value(); ++i) out = Value::cons(fill, std::move(out));
    return out;
}

Result iota(Interp&, Args& args) {
    int64_t in[3] = {0, 0, 1};  // count, start, step
    double real[3] = {0, 0, 1};
    bool exact[3] = {true, true, true};  // the integer is the argument's value itself
    for (size_t i = 0; i < args.size(); ++i) {
        auto x = integer_arg("iota", args[i]);
        if (!x) return x.error();
        in[i] = x.value();
        real[i] = args[i].as_number();
        exact[i] = args[i].is_int() || std::fabs(real[i]) < 9223372036854775808.0;
    }
    const int64_t count = in[0];
    if (count <= 0) return Value::nil();
    if (auto e = check_count("iota", count)) return *e;
    // start + i * step in integers while it fits; past that the elements go
    // on in reals, as integer arithmetic does (they once wrapped round).
    const bool exact_terms = exact[1] && exact[2];
    Value out;
    for (int64_t i = count; i-- > 0;) {
        int64_t product = 0, sum = 0;
        if (exact_terms && !__builtin_mul_overflow(i, in[2], &product) &&
            !__builtin_add_overflow(in[1], product, &sum))
            out = Value::cons(Value::integer(sum), std::move(out));
        else
            out = Value::cons(Value::real(real[1] + static_cast<double>(i) * real[2]), std::move(out));
    }
    return out;
}

}  // namespace scheme::builtins
