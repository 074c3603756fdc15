#pragma once
// Growing the machine stack on demand: deep recursion (evaluation, reading)
// continues on a fresh stack segment instead of overflowing the thread's stack.

#include <cstddef>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace scheme::stack {

// Below this much remaining stack, recursion moves to a new segment.
inline constexpr size_t kRedZone = 128 * 1024;
inline constexpr size_t kSegmentSize = 4 * 1024 * 1024;

// Bytes left on the current stack (thread stack or segment), or absent when
// that cannot be told.
std::optional<size_t> remaining();

// Runs `fn(ctx)` to completion on a newly allocated stack segment of at least
// `size` bytes (with a guard page below it). An exception thrown by `fn` is
// rethrown here.
void run_on_new_stack(size_t size, void (*fn)(void*), void* ctx);

// Runs `f` directly when enough stack remains, else on a new segment.
template <class F>
auto maybe_grow(F&& f) -> decltype(f()) {
    auto left = remaining();
    if (left && *left >= kRedZone) return f();
    using R = decltype(f());
    if constexpr (std::is_void_v<R>) {
        run_on_new_stack(kSegmentSize, [](void* p) { (*static_cast<std::remove_reference_t<F>*>(p))(); }, &f);
    } else {
        struct Ctx {
            std::remove_reference_t<F>* f;
            std::optional<R> out;
        } ctx{&f, std::nullopt};
        run_on_new_stack(
            kSegmentSize, [](void* p) {
                auto* c = static_cast<Ctx*>(p);
                c->out.emplace((*c->f)());
            },
            &ctx);
        return std::move(*ctx.out);
    }
}

}  // namespace scheme::stack
