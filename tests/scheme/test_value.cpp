// Values: symbols, list helpers, the printer, equivalences, copying, and
// freeing of long, deep and circular structures.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scheme/reader.h"
#include "scheme/value.h"

namespace scheme {
namespace {

// Reads the first datum of a text that is expected to be valid. EXPECT does not leave the
// function, so a failed read is reported with its text and the caller goes on with an empty list.
Value read1(std::string_view text) {
    Reader r(text, "test");
    Result v = r.read();
    EXPECT_TRUE(v.ok()) << text;
    return v.ok() ? v.take() : Value();
}

Value ints(std::initializer_list<int64_t> xs) {
    std::vector<Value> v;
    for (int64_t x : xs) v.push_back(Value::integer(x));
    return Value::list(std::move(v));
}

TEST(Symbols, InterningGivesOneIndexPerNameInOrderOfFirstUse) {
    // The symbol table is shared by the whole process, so the test counts from its present size
    // and not from zero. The names must be ones that nothing else interns, or the new indexes
    // would not be n and n + 1.
    size_t n = symbol_count();
    Sym a = Sym::intern("symbols-test-first");
    Sym b = Sym::intern("symbols-test-second");
    EXPECT_EQ(a.id(), n);
    EXPECT_EQ(b.id(), n + 1);
    EXPECT_EQ(Sym::intern("symbols-test-first"), a);
    EXPECT_EQ(symbol_count(), n + 2);
    EXPECT_EQ(b.name(), "symbols-test-second");
    // Kept after the count check because it interns a third name; done earlier, it would make the
    // count n + 3.
    EXPECT_NE(Sym::intern("Symbols-test-first"), a);  // case-sensitive
}

TEST(Printer, Reals) {
    // Whole reals keep a ".0" below 1e15 and lose it from there on: 999999999999999.0 has it, 1e15
    // does not. No exponent is ever expected, so 5e-324 is written out with 323 zeros after the
    // point and then the 5. Zero keeps its sign, NaN does not.
    struct {
        double value;
        std::string text;
    } cases[] = {
        {3.0, "3.0"},
        {-7.0, "-7.0"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e14, "100000000000000.0"},
        {999999999999999.0, "999999999999999.0"},
        {1e15, "1000000000000000"},
        {-1e15, "-1000000000000000"},
        {1e-7, "0.0000001"},
        {1.5e20, "150000000000000000000"},
        {9223372036854775808.0, "9223372036854776000"},
        {1e23, "100000000000000000000000"},
        {123.456, "123.456"},
        {-0.5, "-0.5"},
        {-0.0, "-0.0"},
        {0.0, "0.0"},
        {5e-324, "0." + std::string(323, '0') + "5"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Value::real(c.value).display(), c.text) << c.text;
        EXPECT_EQ(Value::real(c.value).repr(), c.text) << c.text;
    }
}

TEST(Printer, AtomsAndContainers) {
    auto l = Sym::intern("quote");
    // The write form escapes the quote, the backslash and the line feed but leaves the tab and the
    // carriage return as they are. An unspecified value prints as nothing, so a vector of three of
    // them shows only the two blanks between them, "#(  )", and a pair ending in one shows "(1 .
    // )".
    struct {
        Value value;
        const char* write;
        const char* display;
    } cases[] = {
        {Value(), "()", "()"},
        {Value::boolean(true), "#t", "#t"},
        {Value::boolean(false), "#f", "#f"},
        {Value::integer(std::numeric_limits<int64_t>::min()), "-9223372036854775808", "-9223372036854775808"},
        {Value::integer(42), "42", "42"},
        {Value::string("a\"b\\c\nd\te\r"), "\"a\\\"b\\\\c\\nd\te\r\"", "a\"b\\c\nd\te\r"},
        {Value::string(""), "\"\"", ""},
        {Value::symbol("Hello world"), "Hello world", "Hello world"},
        {Value::list({Value::symbol(l), Value::symbol("x")}), "(quote x)", "(quote x)"},
        {Value::cons(Value::integer(1), Value::cons(Value::integer(2), Value::integer(3))), "(1 2 . 3)",
         "(1 2 . 3)"},
        {Value::cons(Value::integer(1), Value::unspecified()), "(1 . )", "(1 . )"},
        {Value::list({Value::string("s"), Value::vector({Value::string("t")})}), "(\"s\" #(\"t\"))", "(s #(t))"},
        {Value::vector(), "#()", "#()"},
        {Value::vector({Value::unspecified(), Value::unspecified(), Value::unspecified()}), "#(  )", "#(  )"},
        {Value::values({}), "", ""},
        {Value::values({Value::integer(1), Value::integer(2)}), "1 2", "1 2"},
        {Value::values({Value::string("a"), ints({1})}), "\"a\" (1)", "a (1)"},
        {Value::hash_table(), "#<hash-table>", "#<hash-table>"},
        {Value::unspecified(), "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.repr(), c.write);
        EXPECT_EQ(c.value.display(), c.display);
    }
}

TEST(Printer, Procedures) {
    auto fn = Ref<Lambda>::make();
    fn->body = Ref<ValueArray>::make(std::vector<Value>{});
    EXPECT_EQ(Value::lambda(fn).repr(), "#<procedure >");
    // The name is set on the record that fn still refers to, and a new value made from it prints
    // the name. Before that the blank after "procedure" is there with nothing following it.
    fn->name = Sym::intern("my-proc");
    EXPECT_EQ(Value::lambda(fn).repr(), "#<procedure my-proc>");
    // The function body is never run here; the printer needs only the name.
    auto b = Ref<Builtin>::make("take", [](Interp&, Args&) -> Result { return Value(); }, 2, 2);
    EXPECT_EQ(Value::builtin(b).repr(), "#<primitive take>");
}

TEST(Printer, CircularStructuresEnd) {
    Value l = ints({1, 2, 3});
    // The third pair now leads back to the first, so following the cdr fields never reaches an
    // end.
    l.as_pair()->cdr.as_pair()->cdr.as_pair()->cdr = l;  // (1 2 3 1 2 3 ...)
    std::string text = l.repr();
    EXPECT_EQ(text.substr(0, 7), "(1 2 3 ");
    EXPECT_NE(text.find("..."), std::string::npos);
    // The printer may go round more than once before it stops, so the test sets a bound on the
    // length and does not fix the exact text.
    EXPECT_LT(text.size(), 100u);

    Value p = Value::cons(Value::integer(1), Value());
    p.as_pair()->car = p;  // its own car
    EXPECT_EQ(p.repr(), "(...)");

    Value v = Value::vector({Value::integer(1)});
    v.as_vector()->items.push_back(v);
    // The vector is its own second item. The 1 is printed, and the inner reference to the vector
    // becomes "...".
    EXPECT_EQ(v.repr(), "#(1 ...)");

    // Both car and cdr point back: ends, and every part is finite.
    Value q = Value::cons(Value(), Value());
    q.as_pair()->car = q;
    q.as_pair()->cdr = q;
    EXPECT_LT(q.repr().size(), 100u);

    // Unlink so the test leaves nothing behind.
    l.as_pair()->cdr.as_pair()->cdr.as_pair()->cdr = Value();
    p.as_pair()->car = Value();
    v.as_vector()->items.clear();
    // The assignment runs from right to left: the cdr is cleared first, then the car. The variable
    // q itself keeps the pair alive meanwhile.
    q.as_pair()->car = q.as_pair()->cdr = Value();
}

TEST(Printer, HugelySharedStructureIsCapped) {
    // 2^60 leaves when printed as a tree: the printer stops at its cap.
    Value x = ints({1});
    // Each round makes a list whose two elements are the same x, adding two pairs but doubling the
    // printed leaves. After 60 rounds there are about 120 pairs in memory and 2^60 leaves on
    // paper, so detecting cycles alone would not keep the output small.
    for (int i = 0; i < 60; ++i) x = Value::list({x, x});
    std::string text = x.repr();
    // The bound is 5 MiB, or 5242880 characters.
    EXPECT_LT(text.size(), 5u << 20);
    EXPECT_EQ(text.substr(text.size() - 3), "...");
}

TEST(Printer, DeepAndLongStructures) {
    Value deep;
    // Each round puts the former value in the car of a new pair, so the depth grows by one and the
    // length stays at one.
    for (int i = 0; i < 1000000; ++i) deep = Value::cons(deep, Value());
    std::string text = deep.repr();
    // A million opening and a million closing parentheses, plus the two characters of the
    // innermost "()".
    EXPECT_EQ(text.size(), 2000000u + 2u);
    Value longl;
    for (int i = 0; i < 1000000; ++i) longl = Value::cons(Value::integer(0), longl);
    // A million digits, 999999 blanks between them and the two outer parentheses make 2000001.
    EXPECT_EQ(longl.repr().size(), 2000001u);
}

TEST(Lists, ToVecIterAndIsList) {
    Value dotted = read1("(1 2 . 3)");
    EXPECT_FALSE(dotted.to_vec().has_value());
    EXPECT_FALSE(dotted.is_list());
    ListIter it = dotted.iter();
    EXPECT_EQ(it.next()->as_int(), 1);
    EXPECT_EQ(it.next()->as_int(), 2);
    // The iterator stops at the first value that is no pair, so the dotted 3 is not handed out as
    // an element. It stays available through rest(), which is how a caller can tell a dotted list
    // from a proper one.
    EXPECT_FALSE(it.next().has_value());
    EXPECT_EQ(it.rest().as_int(), 3);

    EXPECT_EQ(Value().to_vec()->size(), 0u);
    EXPECT_TRUE(Value().is_list());
    // An unspecified value is not the empty list: it has no vector form, while the empty list
    // gives a vector of size 0.
    EXPECT_FALSE(Value::unspecified().to_vec().has_value());
    EXPECT_FALSE(Value::integer(5).is_list());
    EXPECT_FALSE(Value::integer(5).iter().next().has_value());
    EXPECT_EQ(ints({4, 5, 6}).to_vec()->size(), 3u);
    EXPECT_EQ(Value::list(std::vector<Value>{}).repr(), "()");

    EXPECT_EQ(ints({1}).car()->as_int(), 1);
    EXPECT_TRUE(ints({1}).cdr()->is_nil());
    EXPECT_FALSE(Value().car().has_value());
    EXPECT_FALSE(Value::integer(1).cdr().has_value());
}

TEST(Lists, CircularChainsEndEveryWalk) {
    // Several lengths are tried, odd and even and down to a single pair that points to itself, so
    // that the check for a circle does not depend on one cycle length.
    for (int len : {1, 2, 3, 7, 100}) {
        std::vector<Value> items(static_cast<size_t>(len), Value::integer(0));
        Value l = Value::list(items);
        Value last = l;
        while (last.as_pair()->cdr.is_pair()) last = Value(last.as_pair()->cdr);
        // last is the final pair of the list, and linking it to the head closes the circle through
        // all len pairs.
        last.as_pair()->cdr = l;
        EXPECT_FALSE(l.is_list());
        EXPECT_FALSE(l.to_vec().has_value());
        ListIter it = l.iter();
        size_t n = 0;
        while (it.next()) ++n;
        // next() gives no value both at a true end and on a circle; this flag tells the two apart.
        EXPECT_TRUE(it.circular());
        EXPECT_GE(n, static_cast<size_t>(len));
        // Every pair must be visited at least once, and the walk must end after a few rounds: for
        // one pair at most 8 steps, for 100 pairs at most 404.
        EXPECT_LE(n, static_cast<size_t>(4 * len + 4));
        // Opens the circle again, since pairs that refer to each other would not be freed when the
        // variables go out of scope.
        last.as_pair()->cdr = Value();
    }
}

TEST(Equivalence, EqvAndEqual) {
    Value abc1 = Value::string("abc"), abc2 = Value::string("abc");
    Value e1 = Value::string(""), e2 = Value::string("");
    Value vals = Value::values({Value::integer(1), Value::integer(2)});
    Value l = ints({1, 2});
    // For strings eqv asks for the same object, except that two empty strings count as the same,
    // while equal compares the text. NaN matches NaN, but 0.0 and -0.0 differ under both, and so
    // do the integer 2 and the real 2.0. Multiple values match nothing, not even themselves.
    // Separate hash tables are not equal even when both are empty.
    struct {
        Value a, b;
        bool eqv, equal;
    } cases[] = {
        {abc1, abc2, false, true},
        {abc1, abc1, true, true},
        {e1, e2, true, true},
        {vals, vals, false, false},
        {Value::real(0.0), Value::real(-0.0), false, false},
        {Value::real(NAN), Value::real(NAN), true, true},
        {Value::integer(2), Value::real(2.0), false, false},
        {Value::integer(2), Value::integer(2), true, true},
        {Value(), Value(), true, true},
        {Value::unspecified(), Value::unspecified(), true, true},
        {Value::boolean(false), Value(), false, false},
        {Value::symbol("a"), Value::symbol("a"), true, true},
        {Value::symbol("a"), Value::string("a"), false, false},
        {l, l, true, true},
        {l, ints({1, 2}), false, true},
        {ints({1, 2}), ints({1, 2, 3}), false, false},
        {read1("(1 (2 #(3 \"x\")) . 4)"), read1("(1 (2 #(3 \"x\")) . 4)"), false, true},
        {read1("#(1 2)"), read1("#(1 2 3)"), false, false},
        {read1("#(1 2)"), read1("(1 2)"), false, false},
        {Value::hash_table(), Value::hash_table(), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(value::eqv(c.a, c.b), c.eqv) << c.a.repr() << " " << c.b.repr();
        EXPECT_EQ(value::equal(c.a, c.b), c.equal) << c.a.repr() << " " << c.b.repr();
    }
}

TEST(Equivalence, EqualEndsOnCircularAndLongStructures) {
    auto circle = [](int n) {
        Value l = ints({1, 2});
        // Makes the endless list (1 2 1 2 ...) from two pairs.
        l.as_pair()->cdr.as_pair()->cdr = l;
        (void)n;
        return l;
    };
    Value a = circle(0), b = circle(0);
    // The circles share no pair, so comparing addresses cannot settle it. The comparison has to
    // notice that it is back at a couple of pairs it is already comparing.
    EXPECT_TRUE(value::equal(a, b));
    Value c = ints({1, 3});
    c.as_pair()->cdr.as_pair()->cdr = c;
    // The first elements agree and the second ones are 2 and 3, so a difference inside a circle is
    // still found.
    EXPECT_FALSE(value::equal(a, c));
    // The loop goes over pointers so that it works on the variables themselves. Cutting each
    // circle lets its pairs be freed.
    for (Value* v : {&a, &b, &c}) v->as_pair()->cdr.as_pair()->cdr = Value();

    Value x, y;
    for (int i = 0; i < 1000000; ++i) {
        // The depth is in the car and each level carries its own number in the cdr, so the
        // comparison must go down all million levels and cannot simply follow a long cdr chain.
        x = Value::cons(x, Value::integer(i));
        y = Value::cons(y, Value::integer(i));
    }
    EXPECT_TRUE(value::equal(x, y));
}

TEST(CopyTree, MakesFreshPairsAndVectorsAndSharesAtoms) {
    Value s = Value::string("shared");
    Value src = Value::list({Value::integer(1), Value::vector({s, ints({2})}), s});
    Value copy = value::copy_tree(src);
    EXPECT_TRUE(value::equal(src, copy));
    // Comparing the objects' addresses shows what equal cannot: whether a part was copied or
    // shared. The outer pair must be new.
    EXPECT_NE(copy.obj(), src.obj());
    EXPECT_EQ(copy.repr(), "(1 #(\"shared\" (2)) \"shared\")");
    EXPECT_NE(copy.as_pair()->cdr.as_pair()->car.obj(), src.as_pair()->cdr.as_pair()->car.obj());
    // The string is the very object that the source holds, so a change made to it in place would
    // show in both trees.
    EXPECT_EQ(copy.as_pair()->cdr.as_pair()->cdr.as_pair()->car.obj(), s.obj());
    EXPECT_EQ(value::copy_tree(Value::integer(5)).as_int(), 5);
}

TEST(CopyTree, SharedPartsAreCopiedSeparatelyAndCyclesStayCycles) {
    Value part = ints({1});
    // The source holds the same list twice, and the copy gets two separate lists. Sharing is
    // therefore not kept, unlike a cycle.
    Value copy = value::copy_tree(Value::list({part, part}));
    Value first = copy.as_pair()->car, second = copy.as_pair()->cdr.as_pair()->car;
    EXPECT_NE(first.obj(), second.obj());
    EXPECT_NE(first.obj(), part.obj());

    Value l = ints({1, 2});
    l.as_pair()->cdr.as_pair()->cdr = l;
    Value c = value::copy_tree(l);
    EXPECT_NE(c.obj(), l.obj());
    // The copied circle must close on its own first pair. If it led back into the source, equal
    // would still hold, but the copy would depend on the original.
    EXPECT_EQ(c.as_pair()->cdr.as_pair()->cdr.obj(), c.obj());
    EXPECT_TRUE(value::equal(c, l));
    l.as_pair()->cdr.as_pair()->cdr = Value();
    c.as_pair()->cdr.as_pair()->cdr = Value();

    Value deep;
    for (int i = 0; i < 1000000; ++i) deep = Value::cons(deep, Value::integer(i));
    EXPECT_TRUE(value::equal(value::copy_tree(deep), deep));
}

TEST(Release, LongAndDeepStructuresAreFreedWithoutRecursion) {
    // Objects made elsewhere may still be alive, so the checks compare with this count and not
    // with zero.
    size_t before = live_objects();
    {
        Value longl;
        for (int i = 0; i < 1000000; ++i) longl = Value::cons(Value::integer(i), longl);
        Value deep;
        for (int i = 0; i < 1000000; ++i) deep = Value::cons(deep, Value());
        Value vecs = Value::vector();
        // Nesting through vectors is a third case beside the car and the cdr, since a vector holds
        // its items in another way.
        for (int i = 0; i < 1000000; ++i) vecs = Value::vector({vecs});
        // Each loop makes a million pairs or vectors. The check is for at least that many, so
        // other objects made on the way do not matter.
        EXPECT_GE(live_objects(), before + 3000000);
    }
    // The count is back as soon as the block ends, with no call to the collector: structures
    // without cycles are freed when their last reference goes.
    EXPECT_EQ(live_objects(), before);
}

TEST(Release, CyclesAreReclaimedByTheCollector) {
    size_t before = live_objects();
    {
        Value l = ints({1, 2, 3});
        l.as_pair()->cdr.as_pair()->cdr.as_pair()->cdr = l;
        Value v = Value::vector({l});
        v.as_vector()->items.push_back(v);
        Value h = Value::hash_table();
        // The table holds itself as a value under a key, so the collector has to look into tables
        // as well as pairs and vectors.
        h.as_hash_table()->map["self"] = h;
    }
    // The variables are gone, yet the objects remain because they still refer to each other. This
    // shows that the collector, and not the end of the block, brings the count down.
    EXPECT_GT(live_objects(), before);
    collect_cycles();
    EXPECT_EQ(live_objects(), before);
}

TEST(Errors, DebugFormNamesTheRecord) {
    // The debug form writes the message as a quoted string, so the quotes inside it are escaped.
    EXPECT_EQ(Error{"bad \"x\""}.debug(), "Error { message: \"bad \\\"x\\\"\" }");
    // Plain text goes into the message as it is, while a Value goes in its write form: the string
    // s appears with its quotes.
    EXPECT_EQ(error("{}: expected {}, got {}", "car", "pair", Value::string("s")).message,
              "car: expected pair, got \"s\"");
    EXPECT_EQ(error("{} {} {}", Sym::intern("sym"), 42, -1.5).message, "sym 42 -1.5");
}

}  // namespace
}  // namespace scheme
