// Searching, mapping and sorting lists. Everything that calls script code
// first copies the elements out, so a procedure that changes the list with
// set-car! or set-cdr! cannot change which elements are visited.

#include <string>
#include <vector>

#include "scheme/builtins.h"
#include "scheme/mod.h"

namespace scheme::builtins {
namespace {

using Equality = bool (*)(const Value&, const Value&);

Expected<std::vector<Value>> list_arg(std::string_view name, const Value& v) {
    if (auto items = v.to_vec()) return std::move(*items);
    return expected(name, "list", v);
}

// The first sublist whose car matches `key`; #f when none does.
Value mem_generic(const Value& key, const Value& list, Equality same) {
    ListIter it(list);
    while (true) {
        Value here = it.rest();
        detail::work(1);
        auto item = it.next();
        if (!item) return Value::boolean(false);
        if (same(key, *item)) return here;
    }
}

// The first element that is a pair whose car matches `key`; #f when none does.
Value ass_generic(const Value& key, const Value& list, Equality same) {
    ListIter it(list);
    while (auto item = it.next()) {
        detail::work(1);
        if (item->is_pair() && same(key, item->as_pair()->car)) return *item;
    }
    return Value::boolean(false);
}

// Row i holds element i of every list, in argument order; as many rows as the
// shortest list has elements. Every list is checked before any call is made.
// A row is put together only when it is taken, so a long list costs no more
// than its own copy. Taking a row and calling with it costs about four
// evaluator steps, so it counts three besides the call's own: a loop that
// maps over long lists then ends about as soon as one that only evaluates.
struct Rows {
    std::vector<std::vector<Value>> lists;
    size_t count = SIZE_MAX;
    Args take(size_t i) {
        detail::work(3);
        Args row;
        row.reserve(lists.size());
        for (auto& l : lists) row.push_back(std::move(l[i]));
        return row;
    }
};

Expected<Rows> zip_lists(const Args& args, std::string_view name) {
    Rows rows;
    rows.lists.reserve(args.size() - 1);
    for (size_t k = 1; k < args.size(); ++k) {
        auto items = list_arg(name, args[k]);
        if (!items) return items.error();
        rows.count = std::min(rows.count, items.value().size());
        rows.lists.push_back(items.take());
    }
    return rows;
}

// Sorts items[lo, hi) with `scratch` as merge space: the left half
// (the first floor(n/2)) first, then the right, then the merge, which asks
// (less right left) and takes the right element only when that is true.
std::optional<Error> sort_range(Interp& interp, std::vector<Value>& items, size_t lo, size_t hi,
                                const Value& less, std::vector<Value>& scratch) {
    const size_t n = hi - lo;
    if (n < 2) return std::nullopt;
    const size_t mid = lo + n / 2;
    if (auto e = sort_range(interp, items, lo, mid, less, scratch)) return e;
    if (auto e = sort_range(interp, items, mid, hi, less, scratch)) return e;
    scratch.clear();
    size_t l = lo, r = mid;
    while (l < mid && r < hi) {
        detail::work(3);  // the merge step, besides the call
        Result right_first = interp.apply(less, {items[r], items[l]});
        if (!right_first) return right_first.error();
        // Moving out is safe: on an error `items` is dropped by the caller.
        if (right_first.value().truthy()) {
            scratch.push_back(std::move(items[r++]));
        } else {
            scratch.push_back(std::move(items[l++]));
        }
    }
    while (l < mid) scratch.push_back(std::move(items[l++]));
    while (r < hi) scratch.push_back(std::move(items[r++]));
    for (size_t i = 0; i < n; ++i) items[lo + i] = std::move(scratch[i]);
    return std::nullopt;
}

}  // namespace

Result memv(Interp&, Args& args) { return mem_generic(args[0], args[1], value::eqv); }
Result member(Interp&, Args& args) { return mem_generic(args[0], args[1], value::equal); }
Result assv(Interp&, Args& args) { return ass_generic(args[0], args[1], value::eqv); }
Result assoc(Interp&, Args& args) { return ass_generic(args[0], args[1], value::equal); }

Result find(Interp& interp, Args& args) {
    auto items = list_arg("find", args[1]);
    if (!items) return items.error();
    for (Value& item : items.value()) {
        Result r = interp.apply(args[0], {item});
        if (!r) return r;
        if (r.value().truthy()) return std::move(item);
    }
    return Value::boolean(false);
}

Result filter(Interp& interp, Args& args) {
    auto items = list_arg("filter", args[1]);
    if (!items) return items.error();
    std::vector<Value> kept;
    for (Value& item : items.value()) {
        Result r = interp.apply(args[0], {item});
        if (!r) return r;
        if (r.value().truthy()) kept.push_back(std::move(item));
    }
    return Value::list(std::move(kept));
}

Result delete_(Interp&, Args& args) {
    auto items = list_arg("delete", args[1]);
    if (!items) return items.error();
    std::vector<Value> kept;
    for (Value& item : items.value())
        if (!value::equal(args[0], item)) kept.push_back(std::move(item));
    return Value::list(std::move(kept));
}

// Applies args[0] to each row of the list arguments, collecting the results;
// the first error ends the walk.
Expected<std::vector<Value>> map_rows(Interp& interp, Args& args, std::string_view name) {
    auto rows = zip_lists(args, name);
    if (!rows) return rows.error();
    std::vector<Value> results;
    results.reserve(rows.value().count);
    for (size_t i = 0; i < rows.value().count; ++i) {
        Result r = interp.apply(args[0], rows.value().take(i));
        if (!r) return r.error();
        results.push_back(r.take());
    }
    return results;
}

Result map(Interp& interp, Args& args) {
    auto results = map_rows(interp, args, "map");
    if (!results) return results.error();
    return Value::list(std::move(results.value()));
}

Result for_each(Interp& interp, Args& args) {
    auto rows = zip_lists(args, "for-each");
    if (!rows) return rows.error();
    for (size_t i = 0; i < rows.value().count; ++i) {
        Result r = interp.apply(args[0], rows.value().take(i));
        if (!r) return r;
    }
    return Value::unspecified();
}

Result append_map(Interp& interp, Args& args) {
    auto results = map_rows(interp, args, "append-map");
    if (!results) return results.error();
    std::vector<Value>& values = results.value();
    return append_values(values.data(), values.data() + values.size());
}

Result or_map(Interp& interp, Args& args) {
    auto rows = zip_lists(args, "or-map");
    if (!rows) return rows.error();
    for (size_t i = 0; i < rows.value().count; ++i) {
        Result r = interp.apply(args[0], rows.value().take(i));
        if (!r || r.value().truthy()) return r;
    }
    return Value::boolean(false);
}

Result and_map(Interp& interp, Args& args) {
    auto rows = zip_lists(args, "and-map");
    if (!rows) return rows.error();
    Value last = Value::boolean(true);
    for (size_t i = 0; i < rows.value().count; ++i) {
        Result r = interp.apply(args[0], rows.value().take(i));
        if (!r || r.value().is_false()) return r;
        last = r.take();
    }
    return last;
}

std::optional<Error> merge_sort(Interp& interp, std::vector<Value>& items, const Value& less) {
    std::vector<Value> scratch;
    scratch.reserve(items.size());
    return sort_range(interp, items, 0, items.size(), less, scratch);
}

Result sort(Interp& interp, Args& args) {
    const bool is_vector = args[0].is_vector();
    std::vector<Value> items;
    if (is_vector) {
        detail::work_for_bytes(args[0].as_vector()->items.size() * sizeof(Value));
        items = args[0].as_vector()->items;
    } else {
        auto list = list_arg("sort", args[0]);
        if (!list) return list.error();
        items = list.take();
    }
    if (auto e = merge_sort(interp, items, args[1])) return *e;
    return is_vector ? Value::vector(std::move(items)) : Value::list(std::move(items));
}

}  // namespace scheme::builtins
