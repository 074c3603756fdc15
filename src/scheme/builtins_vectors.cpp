// Vectors and hash tables. A hash table is keyed by the write form of the
// key, so two keys are the same exactly when they print the same.

#include <string>

#include "scheme/builtins.h"
#include "scheme/mod.h"

namespace scheme::builtins {
namespace {

// Reads the index (before the vector is looked at) and checks the vector.
Expected<int64_t> vector_index(std::string_view name, const Args& args) {
    auto k = integer_arg(name, args[1]);
    if (!k) return k.error();
    if (!args[0].is_vector()) return expected(name, "vector", args[0]);
    return k.value();
}

bool in_range(int64_t index, const Vector& v) { return static_cast<uint64_t>(index) < v.items.size(); }

}  // namespace

std::string hash_key(const Value& key) {
    std::string text;
    value::write_value(text, key, true);
    // The text is hashed, and compared with the key found under it.
    detail::work_for_text(text.size());
    return text;
}

Result vector(Interp&, Args& args) { return Value::vector(std::move(args).to_vector()); }

Result make_vector(Interp&, Args& args) {
    auto k = integer_arg("make-vector", args[0]);
    if (!k) return k.error();
    if (k.value() > kMaxCount) return scheme::error("make-vector: count {} too large", k.value());
    // A negative count gives an empty vector, as make-list gives ().
    size_t count = k.value() > 0 ? static_cast<size_t>(k.value()) : 0;
    Value fill = args.size() > 1 ? args[1] : Value::unspecified();
    detail::need_room(count * sizeof(Value));  // before the elements are made
    return Value::vector(std::vector<Value>(count, fill));
}

Result vector_p(Interp&, Args& args) { return Value::boolean(args[0].is_vector()); }

Result vector_ref(Interp&, Args& args) {
    auto k = vector_index("vector-ref", args);
    if (!k) return k.error();
    const Vector& v = *args[0].as_vector();
    if (!in_range(k.value(), v)) return scheme::error("vector-ref: index {} out of range", k.value());
    return v.items[static_cast<size_t>(k.value())];
}

Result vector_set(Interp&, Args& args) {
    auto k = vector_index("vector-set!", args);
    if (!k) return k.error();
    Vector& v = *args[0].as_vector();
    if (!in_range(k.value(), v))
        return scheme::error("vector-set!: index {} out of range", static_cast<uint64_t>(k.value()));
    // Move the old element out first: releasing it may free objects.
    Value old = std::exchange(v.items[static_cast<size_t>(k.value())], std::move(args[2]));
    return Value::unspecified();
}

Result vector_length(Interp&, Args& args) {
    if (!args[0].is_vector()) return expected("vector-length", "vector", args[0]);
    return Value::integer(static_cast<int64_t>(args[0].as_vector()->items.size()));
}

Result vector_fill(Interp&, Args& args) {
    if (!args[0].is_vector()) return expected("vector-fill!", "vector", args[0]);
    // Swap the old elements out before releasing them.
    const size_t count = args[0].as_vector()->items.size();
    detail::need_room(count * sizeof(Value));
    detail::work_for_bytes(count * sizeof(Value));
    std::vector<Value> old(count, args[1]);
    old.swap(args[0].as_vector()->items);
    return Value::unspecified();
}

Result list_to_vector(Interp&, Args& args) {
    auto items = args[0].to_vec();
    if (!items) return expected("list->vector", "list", args[0]);
    return Value::vector(std::move(*items));
}

Result vector_to_list(Interp&, Args& args) {
    if (!args[0].is_vector()) return expected("vector->list", "vector", args[0]);
    const std::vector<Value>& items = args[0].as_vector()->items;
    return Value::list(items.data(), items.data() + items.size());
}

// The size hint is accepted and ignored.
Result make_hash_table(Interp&, Args&) { return Value::hash_table(); }

Result hash_ref(Interp&, Args& args) {
    std::string key = hash_key(args[1]);
    if (!args[0].is_hash_table()) return scheme::error("expected hash table, got {}", args[0]);
    const auto& map = args[0].as_hash_table()->map;
    auto found = map.find(key);
    if (found != map.end()) return found->second;
    return args.size() > 2 ? args[2] : Value::boolean(false);
}

Result hash_set(Interp&, Args& args) {
    if (!args[0].is_hash_table()) return scheme::error("expected hash table, got {}", args[0]);
    std::string key = hash_key(args[1]);
    Value& slot = args[0].as_hash_table()->slot(std::move(key));
    Value old = std::exchange(slot, std::move(args[2]));
    return Value::unspecified();
}

}  // namespace scheme::builtins
