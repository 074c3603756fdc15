// The stack-growth layer: remaining stack, running on fresh segments, deep
// recursion through many segments, and exceptions crossing a segment.

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "scheme/stack.h"

namespace scheme {
namespace {

TEST(Stack, RemainingIsKnownOnTheMainThreadAndOnASegment) {
    auto here = stack::remaining();
    ASSERT_TRUE(here.has_value());
    EXPECT_GT(*here, stack::kRedZone);
    size_t on_segment = 0;
    stack::run_on_new_stack(1 << 20, [](void* out) { *static_cast<size_t*>(out) = *stack::remaining(); },
                            &on_segment);
    // At least the size asked for (a cached larger segment may be reused).
    EXPECT_GT(on_segment, 900u * 1024);
    // Back on the thread's own stack.
    EXPECT_GT(*stack::remaining(), stack::kRedZone);
}

// Recurses `n` levels with a sizeable frame, growing the stack as needed.
size_t recurse(size_t n) {
    return stack::maybe_grow([&]() -> size_t {
        volatile char frame[512];
        frame[0] = static_cast<char>(n);
        if (n == 0) return frame[0];
        return recurse(n - 1) + 1 + static_cast<size_t>(frame[0]) * 0;
    });
}

TEST(Stack, DeepRecursionRunsAcrossManySegments) {
    // Far more than a default 8 MiB thread stack holds.
    EXPECT_EQ(recurse(200000), 200000u);
    EXPECT_EQ(recurse(200000), 200000u);  // again, reusing the cached segment
}

// Runs `levels` nested calls, each on a segment of its own.
void descend(int levels) {
    if (levels == 0) return;
    stack::run_on_new_stack(1 << 16, [](void* n) { descend(*static_cast<int*>(n) - 1); }, &levels);
}

TEST(Stack, ADescentAsDeepAsTheLastReusesItsSegments) {
    while (stack::spares_kept() > 0) stack::trim_spares();
    descend(6);
    stack::trim_spares();
    EXPECT_EQ(stack::spares_kept(), 6u);
    // Again as deep, and less deep: no segment is mapped anew.
    const size_t mapped = stack::segments_mapped();
    descend(6);
    descend(3);
    EXPECT_EQ(stack::segments_mapped(), mapped);
    // The deepest descent since the last trim sets what is kept.
    stack::trim_spares();
    EXPECT_EQ(stack::spares_kept(), 6u);
    // Less deep descents give back half of what they leave unused each time.
    descend(2);
    stack::trim_spares();
    EXPECT_EQ(stack::spares_kept(), 3u);
    stack::trim_spares();
    EXPECT_EQ(stack::spares_kept(), 1u);
    stack::trim_spares();
    EXPECT_EQ(stack::spares_kept(), 0u);
}

TEST(Stack, ExceptionsCrossASegmentBoundary) {
    EXPECT_THROW(stack::run_on_new_stack(
                     1 << 16, [](void*) { throw std::runtime_error("from the segment"); }, nullptr),
                 std::runtime_error);
    EXPECT_EQ(recurse(10), 10u);
}

TEST(Stack, WorksOnOtherThreads) {
    size_t result = 0;
    std::thread t([&] { result = recurse(100000); });
    t.join();
    EXPECT_EQ(result, 100000u);
}

}  // namespace
}  // namespace scheme
