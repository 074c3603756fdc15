#include "scheme/stack.h"

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#define SCHEME_ASAN 1
#endif
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define SCHEME_VALGRIND 1
#endif

namespace scheme::stack {

namespace {

size_t page_size() {
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// A mapped stack segment: one guard page at the low end, then the stack.
struct Segment {
    char* base = nullptr;  // start of the mapping (the guard page)
    size_t length = 0;     // whole mapping
    unsigned valgrind_id = 0;

    char* low() const { return base + page_size(); }
    size_t usable() const { return length - page_size(); }
};

void release(Segment& s) {
    if (!s.base) return;
#ifdef SCHEME_VALGRIND
    VALGRIND_STACK_DEREGISTER(s.valgrind_id);
#endif
    munmap(s.base, s.length);
    s = Segment{};
}

// The segments a thread keeps for reuse, unmapped when the thread ends (or
// by trim_spares). A deep recursion runs through many segments one after
// another; keeping them spares every later descent as deep the mapping,
// unmapping and page faults of each of them.
struct Spares {
    std::vector<Segment> kept;
    size_t in_use = 0;  // segments the thread is running on now
    size_t peak = 0;    // most in use at once since the last trim
    size_t mapped = 0;  // segments ever mapped
    ~Spares() {
        for (Segment& s : kept) release(s);
    }
};

// Never more than this many kept, whatever the depth.
constexpr size_t kMaxKept = 64;

Spares& spares() {
    thread_local Spares s;
    return s;
}

__attribute__((noinline)) Segment acquire(size_t size) {
    Spares& sp = spares();
    size_t page = page_size();
    size_t usable = (size + page - 1) / page * page;
    sp.kept.reserve(kMaxKept);  // so that giving back never allocates
    Segment s;
    if (!sp.kept.empty() && sp.kept.back().usable() >= usable) {
        s = sp.kept.back();
        sp.kept.pop_back();
#ifdef SCHEME_ASAN
        // Frames left poisoned by the segment's previous run.
        ASAN_UNPOISON_MEMORY_REGION(s.low(), s.usable());
#endif
    } else {
        s.length = usable + page;
        void* p = mmap(nullptr, s.length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        s.base = static_cast<char*>(p);
        ++sp.mapped;
        mprotect(s.base, page, PROT_NONE);
#ifdef SCHEME_VALGRIND
        s.valgrind_id = VALGRIND_STACK_REGISTER(s.low(), s.base + s.length);
#endif
    }
    sp.peak = std::max(sp.peak, ++sp.in_use);
    return s;
}

__attribute__((noinline)) void give_back(Segment s) {
    Spares& sp = spares();
    --sp.in_use;
    if (sp.kept.size() < kMaxKept)
        sp.kept.push_back(s);
    else
        release(s);
}

}  // namespace

void trim_spares() {
    Spares& sp = spares();
    // Halving what the descents since the last trim did not use, so that
    // shallow calls between deep ones give the memory back only gradually.
    const size_t keep = std::max(sp.peak - sp.in_use, sp.kept.size() / 2);
    while (sp.kept.size() > keep) {
        release(sp.kept.back());
        sp.kept.pop_back();
    }
    sp.peak = sp.in_use;
}

size_t spares_kept() { return spares().kept.size(); }
size_t segments_mapped() { return spares().mapped; }

namespace {

// What the segment's entry function needs; passed through a pointer split into
// two ints, as makecontext only passes ints.
struct Switch {
    void (*fn)(void*);
    void* ctx;
    ucontext_t caller;
    ucontext_t callee;
    std::exception_ptr failure;
#ifdef SCHEME_ASAN
    const void* caller_bottom = nullptr;
    size_t caller_size = 0;
#endif
};

void entry(unsigned hi, unsigned lo) {
    auto* sw = reinterpret_cast<Switch*>((static_cast<uintptr_t>(hi) << 32) | lo);
#ifdef SCHEME_ASAN
    __sanitizer_finish_switch_fiber(nullptr, &sw->caller_bottom, &sw->caller_size);
#endif
    try {
        sw->fn(sw->ctx);
    } catch (...) {
        sw->failure = std::current_exception();
    }
#ifdef SCHEME_ASAN
    // This fiber ends: no fake stack to keep.
    __sanitizer_start_switch_fiber(nullptr, sw->caller_bottom, sw->caller_size);
#endif
    swapcontext(&sw->callee, &sw->caller);
}

}  // namespace

void detail::init_thread() {
    detail::known = true;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
    void* addr = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attr, &addr, &size) == 0 && addr) {
        // Stay clear of the guard area at the low end of the thread's stack.
        size_t guard = 0;
        pthread_attr_getguardsize(&attr, &guard);
        detail::limit = static_cast<char*>(addr) + guard;
    }
    pthread_attr_destroy(&attr);
}

void run_on_new_stack(size_t size, void (*fn)(void*), void* ctx) {
    if (!detail::known) detail::init_thread();
    Segment seg = acquire(size);
    Switch sw;
    sw.fn = fn;
    sw.ctx = ctx;
    getcontext(&sw.callee);
    sw.callee.uc_stack.ss_sp = seg.low();
    sw.callee.uc_stack.ss_size = seg.usable();
    sw.callee.uc_link = nullptr;
    auto bits = reinterpret_cast<uintptr_t>(&sw);
    makecontext(&sw.callee, reinterpret_cast<void (*)()>(&entry), 2, static_cast<unsigned>(bits >> 32),
                static_cast<unsigned>(bits & 0xffffffffu));

    const char* saved_limit = detail::limit;
    detail::limit = seg.low();
#ifdef SCHEME_ASAN
    void* fake_stack = nullptr;
    __sanitizer_start_switch_fiber(&fake_stack, seg.low(), seg.usable());
#endif
    swapcontext(&sw.caller, &sw.callee);
#ifdef SCHEME_ASAN
    __sanitizer_finish_switch_fiber(fake_stack, nullptr, nullptr);
#endif
    detail::limit = saved_limit;
    give_back(seg);
    if (sw.failure) std::rethrow_exception(sw.failure);
}

}  // namespace scheme::stack
