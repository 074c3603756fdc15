// The cycle collector run between calls: it walks only the containers made
// since its last run, counting references from older ones as references
// from outside, and walks everything again once the older ones have grown
// by half.

#include <gtest/gtest.h>

#include <algorithm>

#include "scheme/value.h"
#include "support.h"

namespace scheme {
namespace {

// A circular list of `n` integers 0..n-1.
Value ring(int64_t n) {
    std::vector<Value> items;
    for (int64_t i = 0; i < n; ++i) items.push_back(Value::integer(i));
    Value l = Value::list(std::move(items));
    Value last = l;
    while (last.as_pair()->cdr.is_pair()) last = Value(last.as_pair()->cdr);
    last.as_pair()->cdr = l;
    return l;
}

// A long-lived structure like a game's undo history: a list of `n` entries,
// each a vector holding a short list.
Value history(int64_t n) {
    Value out;
    for (int64_t i = 0; i < n; ++i)
        out = Value::cons(Value::vector({Value::list({Value::integer(i), Value::integer(i + 1)})}), out);
    return out;
}

// The sum of the first numbers of the history's entries.
int64_t history_sum(const Value& h) {
    int64_t sum = 0;
    for (Value rest = h; rest.is_pair(); rest = Value(rest.as_pair()->cdr))
        sum += rest.as_pair()->car.as_vector()->items[0].as_pair()->car.as_int();
    return sum;
}

TEST(RecentCollection, ReclaimsNewCyclesAndLeavesALongHistoryWhole) {
    Value old = history(20000);
    collect_cycles();  // the history outlives a collection: it is old now
    const size_t before = live_objects();
    for (int i = 0; i < 100; ++i) {
        Value r = ring(5);
        Value v = Value::vector({r});
        v.as_vector()->items.push_back(v);
        Value h = Value::hash_table();
        h.as_hash_table()->map["self"] = h;
    }
    EXPECT_EQ(live_objects(), before + 100 * (5 + 1 + 1));
    collect_recent_cycles();
    EXPECT_EQ(live_objects(), before);
    EXPECT_EQ(history_sum(old), 20000 * 19999 / 2);
}

// The references an older container holds to new ones are references from
// outside for a run over the new ones: what only old containers reach stays.
TEST(RecentCollection, KeepsNewObjectsThatOnlyOldContainersReach) {
    Value holder = Value::vector();
    Value frame_like = Value::cons(Value(), Value());
    collect_cycles();  // both are old now
    holder.as_vector()->items.push_back(ring(3));
    // A new cycle reached through a new chain from an old pair.
    Value chain = Value::cons(Value::integer(7), ring(4));
    frame_like.as_pair()->car = Value::list({chain});
    chain = Value();
    const size_t before = live_objects();
    collect_recent_cycles();
    EXPECT_EQ(live_objects(), before);
    for (int i = 0; i < 1000; ++i) Value::cons(Value::integer(-1), Value::integer(-1));  // reuse freed blocks
    const Value& r = holder.as_vector()->items[0];
    EXPECT_EQ(r.as_pair()->car.as_int(), 0);
    EXPECT_EQ(r.as_pair()->cdr.as_pair()->cdr.as_pair()->cdr.obj(), r.obj());
    const Value& c = frame_like.as_pair()->car.as_pair()->car;
    EXPECT_EQ(c.as_pair()->car.as_int(), 7);
    EXPECT_EQ(c.as_pair()->cdr.as_pair()->cdr.as_pair()->car.as_int(), 1);
    // Once the old holders let go, the cycles are garbage like any other.
    holder = Value();
    frame_like = Value();
    collect_cycles();
    // The holder and its ring, the pair and its list, chain and its ring.
    EXPECT_EQ(live_objects(), before - (1 + 3) - (1 + 1 + 1 + 4));
}

// A cycle that dies after it became old is not walked by every run, but it
// is reclaimed once the old containers have grown by half.
TEST(RecentCollection, ReclaimsCyclesThatDieOldOnceTheOldOnesHaveGrown) {
    collect_cycles();
    Value keep = ring(3);
    collect_recent_cycles();  // the ring outlives it
    keep = Value();
    const auto n = static_cast<int64_t>(live_containers());
    Value growth = history(n);  // more than half as many again
    const size_t grown = live_objects();
    collect_recent_cycles();
    collect_recent_cycles();
    EXPECT_EQ(live_objects(), grown - 3);
    EXPECT_EQ(history_sum(growth), n * (n - 1) / 2);
}

// The interpreter runs the collector between calls: with a long history held
// by a global, each call's cycles (its frames and the loop procedure of a
// named let) are still reclaimed, and the history is kept whole.
TEST(RecentCollection, CallsWithALongHistoryLeaveNoCyclesBehind) {
    Interp in;
    test::install_core_builtins(in);
    ASSERT_TRUE(in.eval_str("(define (build n acc) (if (= n 0) acc (build (- n 1) (cons (vector (list (- n 1))) acc))))"
                            "(define history (build 50000 '()))"
                            "(define (work n)"
                            "  (let loop ((i 0) (acc '()))"
                            "    (if (< i n) (loop (+ i 1) (cons i acc)) acc)))")
                    .ok());
    Value work = *in.global("work");
    in.collect();
    const size_t before = live_objects();
    size_t peak = before;
    for (int i = 0; i < 20000; ++i) {
        Result r = in.apply(work, {Value::integer(3)});
        ASSERT_TRUE(r.ok());
        peak = std::max(peak, live_objects());
    }
    EXPECT_LT(peak, before + 50000);
    in.collect();
    EXPECT_EQ(live_objects(), before);
    EXPECT_EQ(history_sum(*in.global("history")), int64_t(50000) * 49999 / 2);
}

// A named let whose loop procedure does not escape leaves nothing for the
// collector: what its frames held is freed as soon as it is done, without
// waiting for a collection.
TEST(RecentCollection, ANamedLetIsFreedWhenItIsDone) {
    Interp in;
    ASSERT_TRUE(in.eval_str("(define (work n)"
                            "  (let loop ((i 0) (acc '()))"
                            "    (if (< i n) (loop (+ i 1) (cons (vector i) acc)) (length acc))))"
                            "(define (keep n) (let loop ((i n)) (if (> i 0) (loop (- i 1)) loop)))")
                    .ok());
    Value work = *in.global("work");
    Value keep = *in.global("keep");
    in.collect();
    const size_t before = live_objects();
    for (int i = 0; i < 100; ++i) ASSERT_EQ(in.apply(work, {Value::integer(5)}).value().as_int(), 5);
    EXPECT_EQ(live_objects(), before);
    // An escaped loop procedure keeps what it needs, and lets go of it with
    // the last reference.
    Value loop = in.apply(keep, {Value::integer(3)}).take();
    EXPECT_GT(live_objects(), before);
    EXPECT_TRUE(in.apply(loop, {Value::integer(2)}).value().is_lambda());
    loop = Value();
    EXPECT_EQ(live_objects(), before);
}

}  // namespace
}  // namespace scheme
