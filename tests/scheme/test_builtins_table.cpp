// The registered vocabulary: every built-in name is bound to a procedure that
// prints under that name and refuses one argument too few and one too many.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "scheme/builtins.h"
#include "scheme/mod.h"
#include "support.h"

namespace scheme {
namespace {

// Pins the built-in procedures of the Scheme interpreter against a hand-written table of names and
// argument counts. One test calls through the table on a single interpreter, checking how a name
// is bound, how it prints and where its argument limits lie. Another compares the table with the
// registration list position by position, and a third counts the built-ins bound in a fresh
// interpreter, so an extra one is caught as well as a missing one. The last two cover which name
// an alias shows in errors and that a redefinition stays inside its own interpreter. Adding a
// built-in therefore means updating the table, at the matching position, and both literal counts.
struct Arity {
    const char* name;
    // Both limits are inclusive: 2 and 3 for substring accept two or three arguments and refuse
    // one or four.
    uint32_t min;
    std::optional<uint32_t> max;  // absent: no upper limit
};

constexpr std::optional<uint32_t> kMany = std::nullopt;

// Written out independently of the implementation's table, in registration
// order, so a wrong count or a missing name there shows up here.
const Arity kVocabulary[] = {
    {"+", 0, kMany}, {"*", 0, kMany}, {"-", 1, kMany}, {"/", 1, kMany}, {"=", 1, kMany}, {"<", 1, kMany},
    {">", 1, kMany}, {"<=", 1, kMany}, {">=", 1, kMany}, {"quotient", 2, 2}, {"remainder", 2, 2},
    {"modulo", 2, 2}, {"min", 1, kMany}, {"max", 1, kMany}, {"abs", 1, 1}, {"expt", 2, 2},
    {"integer-expt", 2, 2}, {"logand", 0, kMany}, {"round", 1, 1}, {"floor", 1, 1}, {"ceiling", 1, 1},
    {"truncate", 1, 1}, {"inexact->exact", 1, 1}, {"exact->inexact", 1, 1}, {"zero?", 1, 1},
    {"positive?", 1, 1}, {"negative?", 1, 1}, {"even?", 1, 1}, {"odd?", 1, 1}, {"number?", 1, 1},
    {"integer?", 1, 1}, {"1+", 1, 1}, {"1-", 1, 1}, {"number->string", 1, 2}, {"string->number", 1, 2},
    {"number->locale-string", 1, 2}, {"not", 1, 1}, {"eq?", 2, 2}, {"eqv?", 2, 2}, {"equal?", 2, 2},
    {"null?", 1, 1}, {"nil?", 1, 1}, {"pair?", 1, 1}, {"list?", 1, 1}, {"boolean?", 1, 1}, {"string?", 1, 1},
    {"symbol?", 1, 1}, {"vector?", 1, 1}, {"procedure?", 1, 1}, {"cons", 2, 2}, {"car", 1, 1}, {"cdr", 1, 1},
    {"caar", 1, 1}, {"cadr", 1, 1}, {"cdar", 1, 1}, {"cddr", 1, 1}, {"caaar", 1, 1}, {"caadr", 1, 1},
    {"cadar", 1, 1}, {"caddr", 1, 1}, {"cdaar", 1, 1}, {"cdadr", 1, 1}, {"cddar", 1, 1}, {"cdddr", 1, 1},
    {"caaaar", 1, 1}, {"caaadr", 1, 1}, {"caadar", 1, 1}, {"caaddr", 1, 1}, {"cadaar", 1, 1},
    {"cadadr", 1, 1}, {"caddar", 1, 1}, {"cadddr", 1, 1}, {"cdaaar", 1, 1}, {"cdaadr", 1, 1},
    {"cdadar", 1, 1}, {"cdaddr", 1, 1}, {"cddaar", 1, 1}, {"cddadr", 1, 1}, {"cdddar", 1, 1},
    {"cddddr", 1, 1}, {"caddddr", 1, 1}, {"set-car!", 2, 2}, {"set-cdr!", 2, 2}, {"list", 0, kMany},
    {"length", 1, 1}, {"append", 0, kMany}, {"append!", 0, kMany}, {"reverse", 1, 1}, {"reverse!", 1, 1},
    {"list-tail", 2, 2}, {"list-head", 2, 2}, {"take", 2, 2}, {"drop", 2, 2}, {"list-ref", 2, 2},
    {"list-set!", 3, 3}, {"last-pair", 1, 1}, {"last", 1, 1}, {"drop-right", 2, 2}, {"take-right", 2, 2},
    {"make-list", 1, 2}, {"find", 2, 2}, {"member", 2, 2}, {"memv", 2, 2}, {"memq", 2, 2}, {"assoc", 2, 2},
    {"assv", 2, 2}, {"assq", 2, 2}, {"delete", 2, 2}, {"delete!", 2, 2}, {"list-copy", 1, 1},
    {"copy-tree", 1, 1}, {"iota", 1, 3}, {"map", 2, kMany}, {"for-each", 2, kMany}, {"append-map", 2, kMany},
    {"or-map", 2, kMany}, {"any", 2, kMany}, {"and-map", 2, kMany}, {"every", 2, kMany}, {"filter", 2, 2},
    {"apply", 2, kMany}, {"sort", 2, 2}, {"sort!", 2, 2}, {"stable-sort", 2, 2}, {"vector", 0, kMany},
    {"make-vector", 1, 2}, {"vector-ref", 2, 2}, {"vector-set!", 3, 3}, {"vector-length", 1, 1},
    {"vector-fill!", 2, 2}, {"list->vector", 1, 1}, {"vector->list", 1, 1}, {"string-append", 0, kMany},
    {"string=?", 1, kMany}, {"string<?", 2, 2}, {"string-length", 1, 1}, {"substring", 2, 3},
    {"symbol->string", 1, 1}, {"string->symbol", 1, 1}, {"format", 2, kMany}, {"display", 1, 2},
    {"write", 1, 2}, {"newline", 0, 1}, {"gettext", 1, 2}, {"error", 0, kMany}, {"values", 0, kMany},
    {"call-with-values", 2, 2}, {"eval", 1, 2}, {"primitive-load-path", 1, 2}, {"load", 1, 1},
    {"current-module", 0, 0}, {"fluid-set!", 2, 2}, {"make-hash-table", 0, 1}, {"hash-ref", 2, 3},
    {"hash-set!", 3, 3},
};

// Calls the procedure bound to `name` with `count` arguments (all #f, which
// every procedure here rejects or ignores without side effects) and returns
// the error message, or "" when the call succeeded.
std::string call_with(Interp& interp, const char* name, uint32_t count) {
    // The name must already be bound, because the lookup below is dereferenced unchecked; the
    // calling test asserts that first.
    Args args;
    for (uint32_t i = 0; i < count; ++i) args.push_back(Value::boolean(false));
    Result r = interp.apply(*interp.global(name), std::move(args));
    // An empty string can't equal an arity message, so a successful call passes the "not an arity
    // error" checks just as a type error does.
    return r ? std::string() : r.message();
}

TEST(BuiltinTable, EveryNameIsAPrimitiveWithItsArity) {
    ASSERT_EQ(std::size(kVocabulary), 155u);
    Interp interp;
    for (const Arity& a : kVocabulary) {
        SCOPED_TRACE(a.name);
        std::optional<Value> v = interp.global(a.name);
        // This has to stop the test rather than merely record a failure, since the lines below and
        // call_with dereference the binding.
        ASSERT_TRUE(v.has_value()) << "unbound";
        EXPECT_TRUE(v->is_builtin());
        // Goes through source text, so the name must also read back as one symbol that evaluates
        // to the procedure.
        EXPECT_EQ(test::run(interp, std::string("(procedure? ") + a.name + ")"), "#t");
        EXPECT_EQ(v->repr(), std::string("#<primitive ") + a.name + ">");

        const std::string arity_error = std::string("Wrong number of arguments to ") + a.name;
        // With a minimum of 0 there is no smaller count to try, and the unsigned subtraction would
        // wrap to 4294967295 arguments.
        if (a.min > 0) {
            EXPECT_EQ(call_with(interp, a.name, a.min - 1), arity_error);
        }
        // One past the limit where there is one, so substring gets 4. Without a limit it is four
        // more than the minimum, so map gets 6 and must still accept them.
        uint32_t above = a.max ? *a.max + 1 : a.min + 4;
        if (a.max) {
            EXPECT_EQ(call_with(interp, a.name, above), arity_error);
            // The arguments may well be of the wrong type, so this only demands that any error is
            // not about their number.
            EXPECT_NE(call_with(interp, a.name, *a.max), arity_error);
        } else {
            EXPECT_NE(call_with(interp, a.name, above), arity_error);
        }
        EXPECT_NE(call_with(interp, a.name, a.min), arity_error);
    }
}

TEST(BuiltinTable, RegistrationsFollowTheVocabularyInOrder) {
    std::vector<builtins::Entry> entries = builtins::registrations();
    // Equal sizes are required before the loop, which indexes both sequences with the same i.
    ASSERT_EQ(entries.size(), std::size(kVocabulary));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(kVocabulary[i].name);
        EXPECT_EQ(entries[i].name, kVocabulary[i].name);
        EXPECT_EQ(entries[i].min_args, kVocabulary[i].min);
        // An absent limit equals only another absent one, so an unlimited procedure must be
        // registered without a maximum, not with a very large one.
        EXPECT_EQ(entries[i].max_args, kVocabulary[i].max);
    }
}

TEST(BuiltinTable, AFreshInterpreterBindsExactlyTheseProceduresAndOneVariable) {
    Interp interp;
    size_t builtins = 0;
    // Slots can be empty, so they are tested before being asked what they hold.
    for (const auto& slot : interp.globals)
        if (slot && slot->is_builtin()) ++builtins;
    EXPECT_EQ(builtins, 155u);
    std::optional<Value> encoding = interp.global("%default-port-encoding");
    ASSERT_TRUE(encoding.has_value());
    // The variable is bound, but to the unspecified value, which is different from having no
    // binding.
    EXPECT_TRUE(encoding->is_unspecified());
    // The table goes as deep as caddddr, yet this sibling is deliberately expected to be unbound.
    EXPECT_FALSE(interp.global("cdddddr").has_value());
}

TEST(BuiltinTable, AliasesPrintTheirOwnNameButReportTheirImplementationsName) {
    Interp interp;
    EXPECT_EQ(test::run(interp, "take"), "#<primitive take>");
    // The argument count is reported under the name that was called, while errors raised inside
    // the body, as in the next three checks, carry the shared implementation's name: list-head for
    // take, or-map for any, expt for integer-expt.
    EXPECT_EQ(test::run(interp, "(take '(1))"), "ERROR: Wrong number of arguments to take");
    EXPECT_EQ(test::run(interp, "(take '(1) 2)"), "ERROR: list-head: index out of range");
    EXPECT_EQ(test::run(interp, "(any even? 5)"), "ERROR: or-map: expected list, got 5");
    EXPECT_EQ(test::run(interp, "(integer-expt 'a 2)"), "ERROR: expt: expected number, got a");
    EXPECT_EQ(test::run(interp, "(cdddddr '(1 2 3 4 5 6))"), "ERROR: Unbound variable: cdddddr");
}

TEST(BuiltinTable, RebindingABuiltinLastsForThatInterpreterOnly) {
    {
        // The inner scope destroys this interpreter before the next one is created. Here car has
        // become cdr, so the result is the tail (2); a binding that leaked would make the fresh
        // interpreter answer (2) instead of 1.
        Interp interp;
        EXPECT_EQ(test::run(interp, "(define car cdr) (car '(1 2))"), "(2)");
    }
    Interp fresh;
    EXPECT_EQ(test::run(fresh, "(car '(1 2))"), "1");
}

}  // namespace
}  // namespace scheme
