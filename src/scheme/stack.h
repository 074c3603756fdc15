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

namespace detail {
inline thread_local bool known = false;           // this thread's stack was looked up
inline thread_local const char* limit = nullptr;  // low end of the running stack; null: unknown
void init_thread();
}  // namespace detail

// Bytes left on the current stack (thread stack or segment), or absent when
// that cannot be told.
inline std::optional<size_t> remaining() {
    if (!detail::known) detail::init_thread();
    if (!detail::limit) return std::nullopt;
    auto here = static_cast<const char*>(__builtin_frame_address(0));
    return here > detail::limit ? static_cast<size_t>(here - detail::limit) : 0;
}

// True when at least the red zone remains.
inline bool has_room() {
    auto left = remaining();
    return left && *left >= kRedZone;
}

// Runs `fn(ctx)` to completion on a newly allocated stack segment of at least
// `size` bytes (with a guard page below it). An exception thrown by `fn` is
// rethrown here.
void run_on_new_stack(size_t size, void (*fn)(void*), void* ctx);

// Unmaps half of the kept segments that the deepest descent since the last
// trim did not use: recursions as deep as the last one reuse the segments it
// left, while a deep recursion followed by shallow work gives its memory back
// over a few trims. The interpreter trims after each call from outside.
void trim_spares();
// Segments kept for reuse by this thread, and mapped by it so far.
size_t spares_kept();
size_t segments_mapped();

// Runs `f` directly when enough stack remains, else on a new segment.
template <class F>
auto maybe_grow(F&& f) -> decltype(f()) {
    if (has_room()) return f();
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
