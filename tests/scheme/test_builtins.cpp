// Built-in procedures, by area: each case is a text evaluated in a fresh
// interpreter and the write form of its last value, or "ERROR: " and the
// message.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include <unistd.h>

#include "scheme/mod.h"
#include "support.h"

namespace scheme {
namespace {

// Both members point at string literals, which live as long as the program. Text joined at run
// time needs an owning string instead.
struct Case {
    const char* text;
    const char* expect;
};

// Scripts that load tests can reach.
std::optional<std::string> test_scripts(std::string_view name) {
    // The transparent comparator std::less<> lets find take the string_view directly, without
    // building a std::string. Of the three scripts, one loads whole, one fails in its second form
    // with a definition on each side of the failure, and one has a list that is still open when
    // the text ends.
    static const std::map<std::string, std::string, std::less<>> scripts = {
        {"lib.scm", "(define lib-x 42) (define (lib-double n) (* 2 n))"},
        {"bad.scm", "(define bad-first 1)\n(car '())\n(define bad-never 2)"},
        {"unreadable.scm", "(define x 1)\n(oops"},
    };
    auto found = scripts.find(name);
    // An unknown name yields nullopt, which load reports as "cannot find nowhere.scm".
    if (found == scripts.end()) return std::nullopt;
    return found->second;
}

// A new interpreter for each case keeps definitions such as l or h from leaking into the next one.
// EXPECT_EQ rather than ASSERT_EQ lets the remaining cases run after a mismatch, and the streamed
// text tells which case failed.
void run_cases(const Case* first, const Case* last) {
    for (const Case* c = first; c != last; ++c) {
        Interp interp(test_scripts);
        EXPECT_EQ(test::run(interp, c->text), c->expect) << "for " << c->text;
    }
}

// Taking the array by reference lets the compiler deduce N, so a case can be added to a table
// without updating a count.
template <size_t N>
void run_cases(const Case (&cases)[N]) {
    run_cases(cases, cases + N);
}

// The running result is an integer until a real operand or an overflow turns it into a double.
// 9223372036854775807 + 1 is 2^63, which no longer fits in 64 signed bits and prints as
// 9223372036854776000. Adding -1 to that double changes nothing, because 2^63 - 1 rounds back to
// 2^63.
TEST(BuiltinNumbers, AdditionAndMultiplication) {
    const Case cases[] = {
        {"(+)", "0"},
        {"(*)", "1"},
        {"(+ 1 2.0)", "3.0"},
        {"(+ 9223372036854775807 1)", "9223372036854776000"},
        {"(+ 9223372036854775807 1 -1)", "9223372036854776000"},  // stays real once real
        {"(* 4611686018427387904 2)", "9223372036854776000"},
        {"(* 2 3 0.5)", "3.0"},
        {"(+ 1 'a 2)", "ERROR: +: expected number, got a"},
        {"(* 2 \"x\")", "ERROR: *: expected number, got \"x\""},
        {"(+ 1 (/ 1. 0))", "inf"},
    };
    run_cases(cases);
}

// One argument is negated rather than subtracted from zero: 0.0 - 0.0 would be 0.0, but the
// expected result is -0.0. The smallest integer, -2^63, has no positive counterpart in 64 bits, so
// its negation becomes a real. 1- and 1+ report their errors under the names - and +.
TEST(BuiltinNumbers, Subtraction) {
    const Case cases[] = {
        {"(- 5)", "-5"},
        {"(- 0.0)", "-0.0"},
        {"(- 10 1 2)", "7"},
        {"(- -9223372036854775808)", "9223372036854776000"},
        {"(- -9223372036854775808 1)", "-9223372036854776000"},
        {"(- 'a)", "ERROR: -: expected number, got a"},
        {"(- 'a 'b)", "ERROR: -: expected number, got a"},  // the first is reported first
        {"(- 1 'b)", "ERROR: -: expected number, got b"},
        {"(1- 0.5)", "-0.5"},
        {"(1- 'a)", "ERROR: -: expected number, got a"},
        {"(1+ \"a\")", "ERROR: +: expected number, got \"a\""},
        {"(1+ 9223372036854775807)", "9223372036854776000"},
    };
    run_cases(cases);
}

// Two integers give an integer when the division is exact, 6/3 being 2, and a real otherwise, 7/2
// being 3.5. A zero divisor is an error while both operands are integers; once either is real,
// floating-point rules give inf, -inf or NaN. One argument means its reciprocal, so (/ 0) is 1/0
// and fails.
TEST(BuiltinNumbers, Division) {
    // The smallest integer divided by -1 is 2^63, which does not fit and overflows in C++ integer
    // division, so the result has to come out as a real. Types are checked before the zero test:
    // (/ 'a 0) complains about a.
    const Case cases[] = {
        {"(/ 6 3)", "2"},
        {"(/ 7 2)", "3.5"},
        {"(/ 2)", "0.5"},
        {"(/ 1)", "1"},
        {"(/ 1 0)", "ERROR: Numerical overflow: division by zero"},
        {"(/ 0)", "ERROR: Numerical overflow: division by zero"},
        {"(/ 1.5 0)", "inf"},
        {"(/ 1 0.0)", "inf"},
        {"(/ -1 0.0)", "-inf"},
        {"(/ 0 0.0)", "NaN"},
        {"(/ 1 2 0)", "inf"},  // the running result is real by then
        {"(/ -9223372036854775808 -1)", "9223372036854776000"},
        {"(/ 8 -1)", "-8"},
        {"(/ 'a 0)", "ERROR: /: expected number, got a"},
        {"(/ 1 'b)", "ERROR: /: expected number, got b"},
    };
    run_cases(cases);
}

// A pair is checked for type when the comparison reaches it. (< 2 1 'x) is settled by 2 and 1,
// while (< 1 2 'x) goes on to compare 2 with x and fails. A lone argument forms no pair, which is
// why (< 'x) is #t.
TEST(BuiltinNumbers, ComparisonsStopAtTheFirstFailingPair) {
    // NaN makes each comparison here false, its equality with another NaN included.
    // 9007199254740993 is 2^53 + 1, which has no exact double and rounds to 2^53, so it equals its
    // neighbour.
    const Case cases[] = {
        {"(< 1 2 3)", "#t"},
        {"(< 1 3 2)", "#f"},
        {"(< 2 1 'x)", "#f"},
        {"(< 1 2 'x)", "ERROR: <: expected number, got x"},
        {"(= 1 1.0)", "#t"},
        {"(< 'x)", "#t"},
        {"(>= 3 3 2)", "#t"},
        {"(<= 1 1 0)", "#f"},
        {"(> 3 2 1)", "#t"},
        {"(= 'a 1)", "ERROR: =: expected number, got a"},
        {"(= (/ 0 0.0) (/ 0 0.0))", "#f"},
        {"(< (/ 0 0.0) 1)", "#f"},
        {"(>= (/ 0 0.0) 1)", "#f"},
        {"(= 9007199254740993 9007199254740992)", "#t"},  // compared as doubles
    };
    run_cases(cases);
}

// quotient truncates toward zero, so -7 by 2 gives -3 and remainder -1, with the sign of the
// dividend. modulo takes the sign of the divisor: -1 + 2 is 1, and for 7 by -2 it is 1 - 2, or -1.
// When the remainder is already zero, as in (modulo 6 3), no divisor is added.
TEST(BuiltinNumbers, IntegerDivision) {
    // Whole reals count as integers, and those beyond the 64-bit range are clamped to its ends, as
    // 1e300 shows. The smallest integer with -1 needs its own handling, since C++ leaves both /
    // and % undefined for that pair.
    const Case cases[] = {
        {"(quotient -7 2)", "-3"},
        {"(remainder -7 2)", "-1"},
        {"(modulo -7 2)", "1"},
        {"(modulo 7 -2)", "-1"},
        {"(modulo 6 3)", "0"},
        {"(quotient 7.0 2)", "3"},
        {"(quotient 7.5 2)", "ERROR: quotient: expected integer, got 7.5"},
        {"(quotient 'a 'b)", "ERROR: quotient: expected integer, got a"},
        {"(remainder 1 (/ 1. 0))", "ERROR: remainder: expected integer, got inf"},
        {"(modulo 5 0)", "ERROR: modulo: division by zero"},
        {"(quotient 5 0)", "ERROR: quotient: division by zero"},
        {"(remainder 5 0.0)", "ERROR: remainder: division by zero"},
        {"(remainder -9223372036854775808 -1)", "0"},
        {"(modulo -9223372036854775808 -1)", "0"},
        {"(quotient -9223372036854775808 -1)", "9223372036854776000"},
        {"(modulo 9223372036854775806 9223372036854775807)", "9223372036854775806"},
        {"(modulo -9223372036854775808 9223372036854775807)", "9223372036854775806"},
        {"(quotient 1e300 1)", "9223372036854775807"},
        {"(quotient -1e300 1)", "-9223372036854775808"},
    };
    // The large modulo cases watch the sign correction. -2^63 by 2^63 - 1 leaves remainder -1, and
    // adding the divisor gives 9223372036854775806. For 9223372036854775806 the remainder already
    // has the right sign, and adding the divisor there would overflow.
    run_cases(cases);
}

// One real operand makes the whole result real, even if an integer wins: (max 3 2.0) is 3.0. A
// lone argument is still checked for type. NaN does not stick, so (max 1 NaN 3) is 3.0.
TEST(BuiltinNumbers, MinMaxAbs) {
    // abs has two edges. -0.0 must lose its sign, which a plain "negate if below zero" would miss
    // because -0.0 is not below zero. The smallest integer has no positive 64-bit form and becomes
    // a real.
    const Case cases[] = {
        {"(max 1 2.0)", "2.0"},
        {"(max 3 2.0)", "3.0"},
        {"(min 1 2)", "1"},
        {"(min 1 1.0)", "1.0"},
        {"(min 2.0)", "2.0"},
        {"(max \"a\")", "ERROR: max: expected number, got \"a\""},
        {"(min 'a)", "ERROR: min: expected number, got a"},
        {"(max 1 \"a\")", "ERROR: max: expected number, got \"a\""},
        {"(max 'a 1)", "ERROR: max: expected number, got a"},
        {"(max 1 (/ 0 0.0) 3)", "3.0"},
        {"(abs -5)", "5"},
        {"(abs -0.0)", "0.0"},
        {"(abs -9223372036854775808)", "9223372036854776000"},
        {"(abs 'x)", "ERROR: abs: expected number, got x"},
    };
    run_cases(cases);
}

// An integer base with a non-negative exponent stays an integer while the result fits, and goes on
// as a real afterwards: 3^39 fits, 3^40 does not. A negative exponent gives a real, 2^-1 being
// 0.5. Errors from integer-expt carry the name expt.
TEST(BuiltinNumbers, Powers) {
    // The exponent 4294967296 is 2^32; cut to 32 bits it would be 0 and the answer 1 instead of
    // inf. (logand) gives -1, all bits set, which is the neutral value for a bitwise and. 12 and
    // 10 are 1100 and 1010 in binary, sharing 1000, or 8.
    const Case cases[] = {
        {"(expt 2 10)", "1024"},
        {"(expt 2 64)", "18446744073709552000"},
        {"(expt 2 -1)", "0.5"},
        {"(expt 2.0 3)", "8.0"},
        {"(expt 0 0)", "1"},
        {"(expt 2 4294967296)", "inf"},
        // The base is not squared after the last bit of the exponent, so these fit.
        {"(expt -2 63)", "-9223372036854775808"},
        {"(expt 3 39)", "4052555153018976267"},
        {"(expt 3 40)", "12157665459056929000"},
        {"(expt 0 -1)", "inf"},
        {"(integer-expt 'a 2)", "ERROR: expt: expected number, got a"},
        {"(expt 2 'b)", "ERROR: expt: expected number, got b"},
        {"(logand)", "-1"},
        {"(logand 12 10)", "8"},
        {"(logand 12.0 10)", "8"},
        {"(logand 1.5)", "ERROR: logand: expected integer, got 1.5"},
    };
    // 39 is 32 + 4 + 2 + 1, so 3^32 is the highest square needed. Squaring once more would give
    // 3^64, an overflow that would push a fitting result into reals.
    run_cases(cases);
}

// Halves go to the even neighbour, 2.5 to 2.0 and 3.5 to 4.0, and a result of zero keeps the sign
// of its argument. Rounding a real gives a real, while an integer comes back unchanged.
TEST(BuiltinNumbers, RoundingAndExactness) {
    // inexact->exact converts a real with a whole value and hands back what it cannot convert, 2.5
    // and even the symbol a. exact->inexact is stricter and rejects a non-number. 1e300 is whole
    // but too big, so it is clamped to the largest integer.
    const Case cases[] = {
        {"(round 2.5)", "2.0"},
        {"(round 3.5)", "4.0"},
        {"(round -2.5)", "-2.0"},
        {"(round 2.6)", "3.0"},
        {"(round 0.5)", "0.0"},
        {"(round -0.5)", "-0.0"},
        {"(round -0.4)", "-0.0"},
        {"(round 7)", "7"},
        {"(floor -2.5)", "-3.0"},
        {"(truncate -2.5)", "-2.0"},
        {"(ceiling 2.1)", "3.0"},
        {"(round 'a)", "ERROR: round: expected number, got a"},
        {"(floor \"x\")", "ERROR: floor: expected number, got \"x\""},
        {"(inexact->exact 3.0)", "3"},
        {"(inexact->exact 2.5)", "2.5"},
        {"(inexact->exact 'a)", "a"},
        {"(inexact->exact 1e300)", "9223372036854775807"},
        {"(exact->inexact 3)", "3.0"},
        {"(exact->inexact 'a)", "ERROR: exact->inexact: expected number, got a"},
    };
    run_cases(cases);
}

// integer? judges the value and not the representation, so 2.0 passes, and a string is simply #f.
// even?, odd? and the sign tests differ: an operand of the wrong kind is an error. NaN is neither
// zero nor positive, and -0.0 counts as zero.
TEST(BuiltinNumbers, Predicates) {
    const Case cases[] = {
        {"(integer? 2.0)", "#t"},
        {"(integer? 2.5)", "#f"},
        {"(integer? \"2\")", "#f"},
        {"(integer? (/ 1 0.0))", "#f"},
        {"(even? 4.0)", "#t"},
        {"(odd? -3)", "#t"},
        {"(even? 1.5)", "ERROR: even?: expected integer, got 1.5"},
        {"(zero? -0.0)", "#t"},
        {"(zero? (/ 0 0.0))", "#f"},
        {"(positive? (/ 0 0.0))", "#f"},
        {"(negative? -1)", "#t"},
        {"(positive? 'a)", "ERROR: positive?: expected number, got a"},
        {"(number? 1.5)", "#t"},
        {"(number? \"1\")", "#f"},
    };
    run_cases(cases);
}

// The radix argument is accepted but has no effect in either direction: 255 with 16 stays "255",
// and "ff" with 16 is no number. Text that does not parse gives #f, whereas an argument that is
// not a string is an error.
TEST(BuiltinNumbers, TextConversions) {
    const Case cases[] = {
        {"(number->string 255 16)", "\"255\""},
        {"(number->string 2.0)", "\"2.0\""},
        {"(number->string 'a)", "ERROR: number->string: expected number, got a"},
        {"(string->number \" 42 \")", "42"},
        {"(string->number \"\\t7\\n\")", "7"},
        {"(string->number \"\xC2\xA0" "1.5\xE3\x80\x80\")", "1.5"},  // no-break and ideographic spaces
        {"(string->number \"\xE2\x80\xA8" "8\xC2\x85\")", "8"},  // line separator, next line
        {"(string->number \"\xC2\xA9" "8\")", "#f"},                 // a copyright sign is no space
        {"(string->number \"abc\")", "#f"},
        {"(string->number \"\")", "#f"},
        {"(string->number \"1/2\")", "0.5"},
        {"(string->number \"ff\" 16)", "#f"},
        {"(string->number 42)", "ERROR: string->number: expected string, got 42"},
        {"(number->locale-string 1234567)", "\"1234567\""},
        {"(number->locale-string \"x\")", "\"x\""},
        {"(number->locale-string 2.5 'ignored)", "\"2.5\""},
    };
    run_cases(cases);
}

// Lengths and positions count characters, while comparison works on bytes. The letter é is the two
// bytes C3 A9 but has length 1, so (substring "héllo" 2) starts at the first l. A start equal to
// the length is allowed and gives the empty string; a start beyond the end position is out of
// range.
TEST(BuiltinStrings, StringsCountCharactersAndCompareBytes) {
    // Argument types are checked before ranges, so (substring "abc" 9 'b) complains about b, not
    // about 9. string=? stops at the first difference and leaves later arguments unchecked, but
    // unlike the numeric comparisons it does check a lone argument.
    const Case cases[] = {
        {"(string-append)", "\"\""},
        {"(string-append \"ab\" \"cd\")", "\"abcd\""},
        {"(string-append \"a\" 1)", "ERROR: string-append: expected string, got 1"},
        {"(string-length \"\xC3\xA9\")", "1"},
        {"(string-length \"\")", "0"},
        {"(string-length 'a)", "ERROR: string-length: expected string, got a"},
        {"(substring \"hello\" 1 3)", "\"el\""},
        {"(substring \"hello\" 5)", "\"\""},
        {"(substring \"hello\" 2 2)", "\"\""},
        {"(substring \"hello\" 6)", "ERROR: substring: index out of range"},
        {"(substring \"hello\" 3 2)", "ERROR: substring: index out of range"},
        {"(substring \"hello\" -1)", "ERROR: substring: index out of range"},
        {"(substring \"hello\" 0 6)", "ERROR: substring: index out of range"},
        {"(substring \"hello\" 1.0 3.0)", "\"el\""},
        {"(substring \"hello\" 1.5)", "ERROR: substring: expected integer, got 1.5"},
        {"(substring \"h\xC3\xA9llo\" 1 2)", "\"\xC3\xA9\""},
        {"(substring \"h\xC3\xA9llo\" 2)", "\"llo\""},
        {"(substring 5 'a)", "ERROR: substring: expected string, got 5"},
        {"(substring \"abc\" 9 'b)", "ERROR: substring: expected integer, got b"},
        {"(string=? \"a\")", "#t"},
        {"(string=? 1)", "ERROR: string=?: expected string, got 1"},
        {"(string=? \"a\" \"b\" 1)", "#f"},
        {"(string=? \"a\" \"a\" 1)", "ERROR: string=?: expected string, got 1"},
        {"(string=? \"a\" (string-append \"a\") \"a\")", "#t"},
        {"(string<? \"abc\" \"abd\")", "#t"},
        {"(string<? \"ab\" \"abc\")", "#t"},
        {"(string<? \"abc\" \"ab\")", "#f"},
        {"(string<? \"abc\" \"abc\")", "#f"},
        {"(string<? \"B\" \"a\")", "#t"},
        {"(string<? \"\xC3\xA9\" \"z\")", "#f"},  // bytes compare unsigned
        {"(string<? 'a \"b\")", "ERROR: string<?: expected string, got a"},
        {"(string<? \"a\" 'b)", "ERROR: string<?: expected string, got b"},
    };
    // Byte order puts "B", 42 in hex, before "a", 61 in hex, and a prefix before the longer
    // string. The first byte of é, C3, would be negative as a signed char and sort before z, hence
    // the need for an unsigned comparison.
    run_cases(cases);
}

// Strings built by separate string-append calls are equal? but not eq?, while symbols of the same
// name are eq? however they were made. Numbers need the same kind as well as the same value: 2 and
// 2.0 are neither eq? nor equal?, although = accepts them. As a condition, the empty list and 0
// both count as true.
TEST(BuiltinStrings, SymbolsEqualityAndPredicates) {
    // gettext hands back the very object it was given, shown by the eq? case, and does not insist
    // on a string. A surplus argument is ignored by gettext but is an error for current-module.
    const Case cases[] = {
        {"(symbol->string (string->symbol \"\"))", "\"\""},
        {"(string->symbol \"a b\")", "a b"},
        {"(eq? (string->symbol \"x\") 'x)", "#t"},
        {"(symbol->string \"x\")", "ERROR: symbol->string: expected symbol, got \"x\""},
        {"(string->symbol 1)", "ERROR: string->symbol: expected string, got 1"},
        {"(not '())", "#f"},
        {"(not #f)", "#t"},
        {"(not 0)", "#f"},
        {"(eq? 2 2)", "#t"},
        {"(eq? 2 2.0)", "#f"},
        {"(eqv? 0.0 -0.0)", "#f"},
        {"(eq? (string-append \"a\") (string-append \"a\"))", "#f"},
        {"(equal? (string-append \"a\") (string-append \"a\"))", "#t"},
        {"(eq? (string-append) (string-append))", "#t"},
        {"(equal? 2 2.0)", "#f"},
        {"(equal? (list 1 (vector 2 \"x\")) (list 1 (vector 2 \"x\")))", "#t"},
        {"(procedure? car)", "#t"},
        {"(procedure? (lambda () 1))", "#t"},
        {"(define (f) 1) (procedure? f)", "#t"},
        {"(procedure? 'car)", "#f"},
        {"(list (boolean? #f) (boolean? '()) (string? \"s\") (string? 's) (symbol? 's) (symbol? \"s\"))",
         "(#t #f #t #f #t #f)"},
        {"(gettext \"Deal\" \"domain\")", "\"Deal\""},
        {"(define s \"Deal\") (eq? s (gettext s))", "#t"},
        {"(gettext 5)", "5"},
        {"(current-module)", ""},
        {"(current-module 1)", "ERROR: Wrong number of arguments to current-module"},
        {"(fluid-set! %default-port-encoding \"UTF-8\")", ""},
        {"(fluid-set! %default-port-encoding \"UTF-8\") %default-port-encoding", ""},
    };
    run_cases(cases);
}

// The letters of a c...r name apply from right to left. For (cdaddr '(1 2 (3 4))), two cdrs leave
// ((3 4)), the car is (3 4) and the last cdr is (4). With (1 2 3) the same path ends in a cdr of
// 3, and the message still names cdaddr and the original argument.
TEST(BuiltinLists, PairsAndTheCxrFamily) {
    // The p and q cases show that a definition shares the pair instead of copying it: a change
    // made through p is visible through q. list? asks for a proper list, so (1 . 2) fails although
    // it is a pair.
    const Case cases[] = {
        {"(car '())", "ERROR: car: wrong type argument ()"},
        {"(cdr 5)", "ERROR: cdr: wrong type argument 5"},
        {"(cadr '(1))", "ERROR: cadr: wrong type argument (1)"},  // the argument, not the ()
        {"(cdaddr '(1 2 3))", "ERROR: cdaddr: wrong type argument (1 2 3)"},
        {"(caddddr '(1 2 3 4 5))", "5"},
        {"(cdaddr '(1 2 (3 4)))", "(4)"},
        {"(caar '((a) b))", "a"},
        {"(cdar '((a . b)))", "b"},
        {"(cddddr '(1 2 3 4 5))", "(5)"},
        {"(caadar '((1 (2))))", "2"},
        {"(set-car! 5 1)", "ERROR: set-car!: expected pair, got 5"},
        {"(set-cdr! '() 1)", "ERROR: set-cdr!: expected pair, got ()"},
        {"(define p (list 1 2)) (define q p) (set-car! p 9) q", "(9 2)"},
        {"(define p (list 1 2)) (set-cdr! p 3) p", "(1 . 3)"},
        {"(list? '(1 . 2))", "#f"},
        {"(list? '())", "#t"},
        {"(list (null? '()) (nil? '()) (null? 0) (pair? '()) (pair? '(1)))", "(#t #t #f #f #t)"},
        {"(cons 1 2)", "(1 . 2)"},
        {"(list)", "()"},
    };
    run_cases(cases);
}

// append copies all its arguments but the last, which becomes the tail itself: changing x after
// the call changes r to (1 7). That last argument need not be a list, so (append '(1) 2) is (1 .
// 2) and (append 5) is 5.
TEST(BuiltinLists, AppendReverseLengthCopies) {
    // Despite the exclamation mark, append! and reverse! leave their arguments alone, so a script
    // has to use the returned list. Their errors carry the plain names append and reverse.
    // list-copy makes new pairs, equal? to the old ones but not eq?.
    const Case cases[] = {
        {"(append)", "()"},
        {"(append '() '())", "()"},
        {"(append '(1) 2)", "(1 . 2)"},
        {"(append 5)", "5"},
        {"(append '(1 2) '(3) '() '(4 5))", "(1 2 3 4 5)"},
        {"(define x (list 2)) (define r (append '(1) x)) (set-car! x 7) r", "(1 7)"},
        {"(append 1 2 '())", "ERROR: append: expected list, got 2"},  // the rightmost bad one
        {"(append '(1 . 2) '(3))", "ERROR: append: expected list, got (1 . 2)"},
        {"(define a (list 1)) (append! a (list 2)) a", "(1)"},
        {"(append! 1 '())", "ERROR: append: expected list, got 1"},
        {"(length '(1 2 . 3))", "ERROR: length: expected list, got (1 2 . 3)"},
        {"(length '())", "0"},
        {"(length '(1 2 3))", "3"},
        {"(define l (list 1 2 3)) (reverse! l) l", "(1 2 3)"},
        {"(reverse! (list 1 2 3))", "(3 2 1)"},
        {"(reverse 5)", "ERROR: reverse: expected list, got 5"},
        {"(reverse! 5)", "ERROR: reverse: expected list, got 5"},
        {"(define l (list 1 2)) (define c (list-copy l)) (list (equal? l c) (eq? l c))", "(#t #f)"},
        {"(list-copy 5)", "ERROR: list-copy: expected list, got 5"},
        {"(define t (list (list 1) (vector (list 2)))) (define c (copy-tree t))"
         " (list (equal? t c) (eq? (car t) (car c)) (eq? (car (vector-ref (cadr t) 0)) (car (vector-ref (cadr c) 0))))",
         "(#t #f #t)"},
        {"(copy-tree 5)", "5"},
    };
    run_cases(cases);
}

// Limits differ between these procedures. A negative index is an error for list-ref, list-set! and
// list-head, but list-tail takes it as no steps and returns the whole list. take and drop report
// errors as list-head and list-tail. drop-right with a count beyond the length gives (), while a
// negative count is an error.
TEST(BuiltinLists, IndexedWalks) {
    // With a zero count list-head and list-tail do not look at the list, so even 5 is accepted. An
    // element must sit in a pair: list-ref on (a b . c) finds b at 1 but refuses c at 2, while
    // list-tail may return such a tail. list-set! at exactly the length lands on () and asks for a
    // pair; one step further is out of range.
    const Case cases[] = {
        {"(list-ref '(a b c) 1.0)", "b"},
        {"(list-ref '(a b) 2)", "ERROR: list-ref: index 2 out of range"},
        {"(list-ref '(a b) -1)", "ERROR: list-ref: index -1 out of range"},
        {"(list-ref 5 0)", "ERROR: list-ref: index 0 out of range"},
        {"(list-ref '(a) 0.5)", "ERROR: list-ref: expected integer, got 0.5"},
        {"(list-ref '(a b . c) 1)", "b"},
        {"(list-ref '(a b . c) 2)", "ERROR: list-ref: index 2 out of range"},
        {"(define l (list 1 2)) (list-set! l 0 'x) l", "(x 2)"},
        // A negative index names no element.
        {"(define l (list 1 2)) (list-set! l -3 'x)", "ERROR: list-set!: index out of range"},
        {"(define l (list 1 2)) (list-set! l -1 'x)", "ERROR: list-set!: index out of range"},
        {"(define l (list 1 2)) (list-set! l 1 'y) l", "(1 y)"},
        {"(list-set! (list 1 2) 2 'x)", "ERROR: list-set!: expected pair, got ()"},
        {"(list-set! (list 1 2) 3 'x)", "ERROR: list-set!: index out of range"},
        {"(list-set! 5 0 1)", "ERROR: list-set!: expected pair, got 5"},
        {"(list-set! (list 1) 'k 1)", "ERROR: list-set!: expected integer, got k"},
        {"(list-head '(1 2 3) 2)", "(1 2)"},
        {"(list-head 5 0)", "()"},
        {"(list-head '(1 2) 3)", "ERROR: list-head: index out of range"},
        {"(take '(1 2) -1)", "ERROR: list-head: index out of range"},
        {"(list-head '(1 2 . 3) 2)", "(1 2)"},
        {"(take '(1 2) 'x)", "ERROR: list-head: expected integer, got x"},
        {"(define l (list 1 2 3)) (eq? (list-tail l 2) (cddr l))", "#t"},
        {"(list-tail '(1 2) -5)", "(1 2)"},
        {"(list-tail '(1 2 . 3) 2)", "3"},
        {"(drop '(1) 2)", "ERROR: list-tail: index out of range"},
        {"(drop 5 0)", "5"},
        {"(drop '(1 2) 1.5)", "ERROR: list-tail: expected integer, got 1.5"},
        {"(list-tail '(1 2) 1e300)", "ERROR: list-tail: index out of range"},
        {"(drop-right '(1 2 3) 1)", "(1 2)"},
        {"(drop-right '(1 2) 5)", "()"},
        {"(drop-right '(1 2) -1)", "ERROR: drop-right: index out of range"},
        {"(take-right '(1 2 3) 2)", "(2 3)"},
        {"(define l (list 1 2 3)) (eq? (take-right l 2) (cdr l))", "#f"},
        {"(take-right '(1 2) -1)", "ERROR: take-right: index out of range"},
        {"(drop-right 5 'a)", "ERROR: drop-right: expected list, got 5"},
        {"(take-right '(1) 'a)", "ERROR: take-right: expected integer, got a"},
        {"(last '())", "ERROR: last: empty list"},
        {"(last '(1 2 . 3))", "ERROR: last: expected list, got (1 2 . 3)"},
        {"(last '(1 2 3))", "3"},
        {"(last-pair '())", "()"},
        {"(last-pair 7)", "7"},
        {"(last-pair '(1 2 . 3))", "(2 . 3)"},
        {"(define l (list 1 2)) (eq? (last-pair l) (cdr l))", "#t"},
    };
    // The eq? cases settle what is shared. list-tail and last-pair return part of the original
    // list, so changing the result changes the list, whereas take-right builds new pairs. last
    // needs a proper, non-empty list; last-pair passes () and 7 straight through.
    run_cases(cases);
}

// An unspecified value prints as nothing, so a list of two shows just the space between them. The
// fill value is stored and not copied, which makes both elements of m the same list. Negative
// counts give the empty list, and whole reals are turned into integers, so (iota 2 1.0) is (1 2).
TEST(BuiltinLists, MakeListAndIota) {
    // 2^62 + 2^62 is 2^63, one too many for an integer, hence 9223372036854776000. A start of
    // 1e308 is kept as a real rather than clamped, and doubling it passes the largest double and
    // gives inf. In the last case 5 + 2^62 must be added in integers, because doubles near 2^62
    // are 1024 apart and would lose the 5.
    const Case cases[] = {
        {"(make-list 2)", "( )"},  // two unspecified values
        {"(make-list 0 'x)", "()"},
        {"(make-list -1 'x)", "()"},
        {"(make-list 2.0 'x)", "(x x)"},
        {"(define m (make-list 2 (list 1))) (eq? (car m) (cadr m))", "#t"},
        {"(make-list 'a)", "ERROR: make-list: expected integer, got a"},
        {"(iota 3)", "(0 1 2)"},
        {"(iota 3 1)", "(1 2 3)"},
        {"(iota 3 0 -2)", "(0 -2 -4)"},
        {"(iota 0)", "()"},
        {"(iota -2)", "()"},
        {"(iota 2.0 1.0)", "(1 2)"},
        {"(iota 1.5)", "ERROR: iota: expected integer, got 1.5"},
        {"(iota 'a 'b)", "ERROR: iota: expected integer, got a"},
        {"(iota 2 0 'x)", "ERROR: iota: expected integer, got x"},
        // Elements that do not fit in an integer go on in reals, never wrap.
        {"(iota 2 9223372036854775807)", "(9223372036854775807 9223372036854776000)"},
        {"(iota 3 0 4611686018427387904)", "(0 4611686018427387904 9223372036854776000)"},
        {"(iota 3 4611686018427387904 4611686018427387904)",
         "(4611686018427387904 9223372036854776000 13835058055282164000)"},
        {"(list-tail (iota 3 1e308 1e308) 1)", "(inf inf)"},
        {"(= (car (iota 1 1e308)) 1e308)", "#t"},
        {"(iota 2 5 4611686018427387904)", "(5 4611686018427387909)"},
    };
    run_cases(cases);
}

// The count is converted first and checked afterwards, so 1e300 appears in the message as the
// clamped 9223372036854775807. The refusal has to come before memory is requested. For the index
// cases the ordinary range check is enough, since a finite list or vector ends long before the
// index.
TEST(BuiltinLists, HugeCountsAreErrorsNotCrashes) {
    const Case cases[] = {
        {"(make-list 1e300)", "ERROR: make-list: count 9223372036854775807 too large"},
        {"(make-list 100000000000 'x)", "ERROR: make-list: count 100000000000 too large"},
        {"(iota 1e18)", "ERROR: iota: count 1000000000000000000 too large"},
        {"(make-vector 1e300)", "ERROR: make-vector: count 9223372036854775807 too large"},
        {"(make-vector 4611686018427387904 0)", "ERROR: make-vector: count 4611686018427387904 too large"},
        {"(list-head '(1 2 3) 1e300)", "ERROR: list-head: index out of range"},
        {"(list-ref '(1 2 3) 1e300)", "ERROR: list-ref: index 9223372036854775807 out of range"},
        {"(vector-ref (vector 1) 1e300)", "ERROR: vector-ref: index 9223372036854775807 out of range"},
    };
    run_cases(cases);
}

TEST(BuiltinSearch, MembershipAndAssociation) {
    // string-append makes two strings with the same text but separate identity, which is what
    // tells the procedures using eq? or eqv? from those using equal?.
    const char* strings = "(define s (string-append \"ab\")) (define t (string-append \"ab\")) ";
    // The pairs own their text because some of it is joined to the setup at run time; a const
    // char* into such a temporary would dangle. memv and memq return the tail of the list itself,
    // starting at the match.
    const std::pair<std::string, std::string> cases[] = {
        {"(define l (list 1 2 3)) (eq? (memv 2 l) (cdr l))", "#t"},
        {"(memv 4 '(1 2 3))", "#f"},
        {"(memv 3 '(1 2 . 3))", "#f"},
        {"(memv 1 5)", "#f"},
        {"(memq 1.0 '(1))", "#f"},
        {"(memq 'c '(a b c d))", "(c d)"},
        {std::string(strings) + "(list (memq s (list t)) (member s (list t)))", "(#f (\"ab\"))"},
        {"(member (list 1) '(0 (1) 2))", "((1) 2)"},
        {"(assv 2 '(1 (2 . b)))", "(2 . b)"},
        {std::string(strings) + "(list (assoc s (list (cons t 1))) (assv s (list (cons t 1))))",
         "((\"ab\" . 1) #f)"},
        {"(assq 'x 5)", "#f"},
        {"(assq 'b '((a 1) (b 2)))", "(b 2)"},
        {"(assoc (list 1) '(((1) . one)))", "((1) . one)"},
        {"(assv 1 '((0 . a) . 5))", "#f"},
        {"(delete 1 '(1 2 1))", "(2)"},
        {std::string(strings) + "(delete s (list t 2))", "(2)"},
        {"(delete 1.0 '(1))", "(1)"},
        {"(define l (list 1 2)) (delete! 1 l) l", "(1 2)"},
        {"(delete! 1 5)", "ERROR: delete: expected list, got 5"},
    };
    // The searches treat anything that is not a pair as the end, so an improper tail or the number
    // 5 gives #f. assv steps over elements that are not pairs, finding (2 . b) after the 1. delete
    // insists on a proper list, compares by equal? and, even as delete!, leaves the original
    // alone.
    for (const auto& [text, expect] : cases) {
        Interp interp;
        EXPECT_EQ(test::run(interp, text), expect) << "for " << text;
    }
}

// map stops with the shortest list: 1 + 10 and 2 + 20, with 3 left over. The procedure is looked
// at when it is first called, so (map 5 '()) succeeds. filter keeps an element for any result but
// #f, and 0 is such a result. any and every report errors as or-map and and-map.
TEST(BuiltinSearch, PredicatesAndMapping) {
    // The seen lists show where the walk stops, newest element first. or-map returns the first
    // true result, 4, without visiting 6; and-map ends at 3 with #f, without visiting 4.
    // append-map joins results by the rules of append, so a lone 5 may be the last result but not
    // an earlier one.
    const Case cases[] = {
        {"(find even? '(1 4 6))", "4"},
        {"(find even? '(1 3))", "#f"},
        {"(find even? 5)", "ERROR: find: expected list, got 5"},
        {"(filter odd? '(1 2 3))", "(1 3)"},
        {"(filter (lambda (x) 0) '(1 2))", "(1 2)"},
        {"(filter odd? '(1 . 2))", "ERROR: filter: expected list, got (1 . 2)"},
        {"(filter car '(1))", "ERROR: car: wrong type argument 1"},
        {"(map + '(1 2 3) '(10 20))", "(11 22)"},
        {"(map car '())", "()"},
        {"(map 5 '())", "()"},
        {"(map 5 '(1))", "ERROR: Wrong type to apply: 5"},
        {"(map car 5)", "ERROR: map: expected list, got 5"},
        {"(map + '(1) '(3 . 4))", "ERROR: map: expected list, got (3 . 4)"},
        {"(map (lambda (x y) x) '(1))", "ERROR: Wrong number of arguments to #<lambda>: expected 2, got 1"},
        {"(define acc '()) (for-each (lambda (x) (set! acc (cons x acc))) '(1 2)) acc", "(2 1)"},
        {"(for-each car '())", ""},
        {"(for-each + 5)", "ERROR: for-each: expected list, got 5"},
        {"(append-map (lambda (x) (list x x)) '(1 2))", "(1 1 2 2)"},
        {"(append-map (lambda (x) x) '(5))", "5"},
        {"(append-map (lambda (x) x) '(5 (1)))", "ERROR: append: expected list, got 5"},
        {"(append-map list '())", "()"},
        {"(append-map list 5)", "ERROR: append-map: expected list, got 5"},
        {"(define seen '())"
         " (list (or-map (lambda (x) (set! seen (cons x seen)) (and (even? x) x)) '(1 4 6)) seen)",
         "(4 (4 1))"},
        {"(any even? '())", "#f"},
        {"(any (lambda (x y) (> x y)) '(1 5) '(2 3))", "#t"},
        {"(any even? 5)", "ERROR: or-map: expected list, got 5"},
        {"(and-map (lambda (x) x) '(1 2))", "2"},
        {"(every even? '())", "#t"},
        {"(define seen '())"
         " (list (and-map (lambda (x) (set! seen (cons x seen)) (even? x)) '(2 3 4)) seen)",
         "(#f (3 2))"},
        {"(every odd? 5)", "ERROR: and-map: expected list, got 5"},
        // The elements are copied before the first call: cutting the list does not shorten the walk.
        {"(define l (list 1 2 3)) (map (lambda (x) (set-cdr! l '()) x) l)", "(1 2 3)"},
    };
    run_cases(cases);
}

// The result is a new list or vector, and even sort! leaves its argument as it was. With fewer
// than two elements there is nothing to compare, so the symbol x in place of a procedure goes
// unnoticed. With two elements the same kind of mistake is an error.
TEST(BuiltinSort, ResultsAndArgumentsLeftAlone) {
    // Elements that compare equal keep their order under <, (1 . a) staying before (1 . c),
    // because the right element goes first just when the predicate holds. With <= it does hold for
    // equal keys, and the pair is swapped.
    const Case cases[] = {
        {"(sort '(3 1 2) <)", "(1 2 3)"},
        {"(define v (vector 3 1 2)) (list (sort v <) v)", "(#(1 2 3) #(3 1 2))"},
        {"(define l (list 3 1 2)) (sort! l <) l", "(3 1 2)"},
        {"(sort '(1) 'x)", "(1)"},
        {"(sort '() 'x)", "()"},
        {"(sort (vector) 'x)", "#()"},
        {"(sort 5 <)", "ERROR: sort: expected list, got 5"},
        {"(stable-sort 5 <)", "ERROR: sort: expected list, got 5"},
        {"(sort '(1 2) 5)", "ERROR: Wrong type to apply: 5"},
        {"(sort (vector 1 'a) <)", "ERROR: <: expected number, got a"},
        {"(sort '((1 . a) (0 . b) (1 . c)) (lambda (x y) (< (car x) (car y))))", "((0 . b) (1 . a) (1 . c))"},
        // A predicate that holds for equal elements moves the right one first.
        {"(sort '((1 . a) (1 . b)) (lambda (x y) (<= (car x) (car y))))", "((1 . b) (1 . a))"},
        {"(sort (list \"b\" \"a\" \"c\") string<?)", "(\"a\" \"b\" \"c\")"},
    };
    run_cases(cases);
}

// For (4 3 2 1) the halves are sorted by asking (3 4) and (1 2). Merging (3 4) with (1 2) then
// asks (1 3) and (2 3), after which the right side is used up and the rest is taken without a
// call. Five elements split into two and three, so (5 4) is sorted before (3 2 1). Scripts can
// observe this order, so a library sort could not simply be put in its place.
TEST(BuiltinSort, CallsTheProcedureInMergeOrder) {
    // Left half first (the first floor(n/2)), then the right, then the
    // merge, asking (p right left).
    const Case cases[] = {
        {"(define calls '()) (sort '(a b) (lambda (x y) (set! calls (cons (list x y) calls)) #f))"
         " (reverse calls)",
         "((b a))"},
        {"(define calls '()) (sort '(4 3 2 1) (lambda (x y) (set! calls (cons (list x y) calls)) (< x y)))"
         " (reverse calls)",
         "((3 4) (1 2) (1 3) (2 3))"},
        {"(define calls '()) (sort '(5 4 3 2 1) (lambda (x y) (set! calls (cons (list x y) calls)) (< x y)))"
         " (reverse calls)",
         "((4 5) (1 2) (1 3) (2 3) (1 4) (2 4) (3 4))"},
    };
    run_cases(cases);
}

// One interpreter is kept for all three steps, since the last one checks the list defined in the
// first.
TEST(BuiltinSort, AnErrorInThePredicateEndsTheSortAndLeavesTheList) {
    Interp interp;
    test::run(interp, "(define l (list 3 1 2))");
    // The split is (3) and (1 2), so the first question is (p 2 1). Its first argument is 2, and
    // the error is raised before anything has been merged.
    EXPECT_EQ(test::run(interp, "(sort l (lambda (a b) (if (= a 2) (error \"bad\" a) (< a b))))"),
              "ERROR: bad 2");
    EXPECT_EQ(test::run(interp, "l"), "(3 1 2)");
}

// apply spreads its last argument, which must be a proper list: 1 2 (3 4) reaches + as four
// numbers. (values 1) is the same as plain 1, and call-with-values treats an ordinary result as a
// single value, so 5 becomes (5).
TEST(BuiltinControl, ApplyValuesEval) {
    // eval works in the global scope: a let variable around the call is invisible, which gives the
    // unbound error, and with a global x of 5 the inner 1 is passed over. Its second argument
    // makes no difference. A definition made through eval remains for the forms after it.
    const Case cases[] = {
        {"(apply + 1 2 '(3 4))", "10"},
        {"(apply + '())", "0"},
        {"(apply + 1 2)", "ERROR: apply: expected list, got 2"},
        {"(apply list 1 '(2 . 3))", "ERROR: apply: expected list, got (2 . 3)"},
        {"(apply 5 '())", "ERROR: Wrong type to apply: 5"},
        {"(apply car '((1 2) 3))", "ERROR: Wrong number of arguments to car"},
        {"(+ (values 1) 1)", "2"},
        {"(values 1 2)", "1 2"},
        {"(values)", ""},
        {"(call-with-values (lambda () (values 1 2)) +)", "3"},
        {"(call-with-values (lambda () 5) list)", "(5)"},
        {"(call-with-values (lambda () (values)) list)", "()"},
        {"(call-with-values 5 list)", "ERROR: Wrong type to apply: 5"},
        {"(eval '(+ 1 2))", "3"},
        {"(eval '(+ 1 2) 'anything)", "3"},
        {"(let ((x 1)) (eval 'x))", "ERROR: Unbound variable: x"},
        {"(define x 5) (let ((x 1)) (eval 'x (current-module)))", "5"},
        {"(eval '(define y 7)) y", "7"},
    };
    run_cases(cases);
}

// An error inside a loaded script gets the script name in front, and a reading error also the
// line, here 2, where the unclosed list begins. The prefix survives when the load runs inside
// eval. primitive-load-path accepts an extra argument that load refuses, yet it reports type
// errors as load.
TEST(BuiltinControl, LoadAndError) {
    // error joins its arguments with spaces, using the display form, so the string inside (1 "c")
    // loses its quotes. With no arguments the message is empty.
    const Case cases[] = {
        {"(load 5)", "ERROR: load: expected string, got 5"},
        {"(primitive-load-path 5)", "ERROR: load: expected string, got 5"},
        {"(load \"nowhere.scm\")", "ERROR: cannot find nowhere.scm"},
        {"(load \"lib.scm\" 1)", "ERROR: Wrong number of arguments to load"},
        {"(primitive-load-path \"lib.scm\" 'ignored) (lib-double lib-x)", "84"},
        {"(load \"lib.scm\")", ""},
        {"(load \"bad.scm\")", "ERROR: bad.scm: car: wrong type argument ()"},
        {"(define r (eval '(load \"bad.scm\"))) r", "ERROR: bad.scm: car: wrong type argument ()"},
        {"(load \"unreadable.scm\")", "ERROR: unreadable.scm:2: unterminated list"},
        {"(error \"Invalid move:\" 'x 3)", "ERROR: Invalid move: x 3"},
        {"(error)", "ERROR: "},
        {"(error \"a\" \"b\" (list 1 \"c\"))", "ERROR: a b (1 c)"},
    };
    run_cases(cases);
}

// The definition before the failing form stays and the one after it is not reached, so a failed
// load is not undone. This needs one interpreter across the three checks, which the case tables do
// not offer.
TEST(BuiltinControl, LoadKeepsDefinitionsMadeBeforeTheFailingForm) {
    Interp interp(test_scripts);
    EXPECT_EQ(test::run(interp, "(load \"bad.scm\")"), "ERROR: bad.scm: car: wrong type argument ()");
    EXPECT_EQ(test::run(interp, "bad-first"), "1");
    EXPECT_EQ(test::run(interp, "bad-never"), "ERROR: Unbound variable: bad-never");
}

// ~a uses the display form and ~s the write form; ~d accepts anything and acts like ~a, as "z"
// shows. Upper and lower case are alike. The resulting string is itself printed in write form, so
// quotes that ~s produced appear escaped.
TEST(BuiltinControl, FormatDirectives) {
    // Too few arguments are an error, while surplus ones are ignored. A tilde that ends the text
    // is reported as if a space followed it. For an unknown directive the message must hold the
    // whole character: the two bytes of é may not be split.
    const Case cases[] = {
        {"(format #f \"<~a|~s|~d>\" \"x\" \"y\" 3)", "\"<x|\\\"y\\\"|3>\""},
        {"(format #f \"~A~S~D\" 'x \"y\" \"z\")", "\"x\\\"y\\\"z\""},
        {"(format #f \"100~~\")", "\"100~\""},
        {"(format #f \"~a\" 1 2 3)", "\"1\""},
        {"(format #f \"a~%b\")", "\"a\\nb\""},
        {"(format #f \"~x\")", "ERROR: format: unsupported directive ~x"},
        {"(format #f \"abc~\")", "ERROR: format: unsupported directive ~ "},
        {"(format #f \"~\xC3\xA9\")", "ERROR: format: unsupported directive ~\xC3\xA9"},
        {"(format #f \"\xC3\xA9~a\" 1)", "\"\xC3\xA9" "1\""},
        {"(format #f \"~a\")", "ERROR: format: too few arguments"},
        {"(format #f \"~a ~a\" 1)", "ERROR: format: too few arguments"},
        {"(format #f 5)", "ERROR: format: expected string, got 5"},
        {"(format #f \"~a\" (list 1 \"s\" 2.0))", "\"(1 s 2.0)\""},
        {"(format #f \"~s\" (list 1 \"s\"))", "\"(1 \\\"s\\\")\""},
    };
    run_cases(cases);
}

// Runs `text` with standard error captured; returns what was written.
std::string stderr_of(Interp& interp, const std::string& text, std::string* result = nullptr) {
    // GoogleTest allows one capture of standard error at a time, so it has to be ended before
    // another call begins. The text is evaluated between the two calls, and its value goes out
    // through result because the return value is the written text.
    testing::internal::CaptureStderr();
    std::string value = test::run(interp, text);
    std::string written = testing::internal::GetCapturedStderr();
    if (result) *result = value;
    return written;
}

// The variable belongs to the whole process, so each test puts back what it found. GoogleTest
// makes a new fixture object for each test, which also gives each one its own interpreter.
class OutputSwitch : public testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("VORNELLE_SCHEME_DEBUG");
        // The text is copied because a later setenv or unsetenv may invalidate the pointer that
        // getenv returned.
        if (old) saved_ = old;
        had_ = old != nullptr;
    }
    void TearDown() override {
        // had_ is kept apart from saved_ because a variable that is set but empty differs from one
        // that is absent: the empty value switches output on.
        if (had_) {
            setenv("VORNELLE_SCHEME_DEBUG", saved_.c_str(), 1);
        } else {
            unsetenv("VORNELLE_SCHEME_DEBUG");
        }
    }
    Interp interp;

private:
    std::string saved_;
    bool had_ = false;
};

// The variable is removed first, since the tests may be started from a shell that has it set. The
// port argument of display is accepted here too.
TEST_F(OutputSwitch, DisplayWriteNewlineAreSilentWithoutTheVariable) {
    unsetenv("VORNELLE_SCHEME_DEBUG");
    std::string result;
    EXPECT_EQ(stderr_of(interp, "(display \"a\") (write \"b\") (newline) (display 1 'port)", &result), "");
    EXPECT_EQ(result, "");
}

TEST_F(OutputSwitch, TheEmptyValueSwitchesOutputOnAndIsReadAtEveryCall) {
    setenv("VORNELLE_SCHEME_DEBUG", "", 1);
    std::string result;
    // The value under test is a"b: one layer of escaping belongs to C++, the other to the Scheme
    // reader.
    EXPECT_EQ(stderr_of(interp, "(display \"a\\\"b\")", &result), "a\"b");
    EXPECT_EQ(result, "");
    EXPECT_EQ(stderr_of(interp, "(write \"x\")"), "x");  // display form, no quotes
    EXPECT_EQ(stderr_of(interp, "(display (list 1 \"b\"))"), "(1 b)");
    EXPECT_EQ(stderr_of(interp, "(newline)"), "\n");
    // The same interpreter falls silent again once the variable is gone, so the setting cannot
    // have been remembered from construction or from the first call.
    unsetenv("VORNELLE_SCHEME_DEBUG");
    EXPECT_EQ(stderr_of(interp, "(display \"a\") (newline)"), "");
}

// The destination decides: #t and even 1 write to standard error, whereas #f returns the text as a
// string and writes nothing. The switch that governs display plays no part.
TEST_F(OutputSwitch, FormatWithADestinationWritesRegardless) {
    unsetenv("VORNELLE_SCHEME_DEBUG");
    std::string result;
    EXPECT_EQ(stderr_of(interp, "(format #t \"n=~a~%\" 3)", &result), "n=3\n");
    EXPECT_EQ(result, "");
    EXPECT_EQ(stderr_of(interp, "(format 1 \"x\")"), "x");
    // The letter a comes before the directive that fails, so the text has to be complete before
    // any of it is written.
    EXPECT_EQ(stderr_of(interp, "(format #t \"a~a\")", &result), "");  // an error writes nothing
    EXPECT_EQ(result, "ERROR: format: too few arguments");
    EXPECT_EQ(stderr_of(interp, "(format #f \"quiet\")", &result), "");
    EXPECT_EQ(result, "\"quiet\"");
}

// Diagnostic output into a pipe nobody reads must not end the program
// (the write would raise SIGPIPE).
TEST(OutputSwitchDeathTest, ABrokenStandardErrorDoesNotEndTheProgram) {
    // The block runs in a child process, so replacing descriptor 2 and leaving through _Exit do
    // not touch the test runner. Closing the read end makes a write to the pipe fail. Exit code 0
    // means the script still reached its final 7, 2 that no pipe could be made and 3 that the
    // value was wrong; death by a signal does not count as an exit with code 0.
    EXPECT_EXIT(
        {
            int fds[2];
            if (pipe(fds) != 0) std::_Exit(2);
            close(fds[0]);
            dup2(fds[1], 2);
            setenv("VORNELLE_SCHEME_DEBUG", "1", 1);
            Interp interp;
            std::string r = test::run(interp, "(display \"x\") (newline) (format #t \"y\") 7");
            std::_Exit(r == "7" ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

// The index type is checked before the vector: with a list and the index x the message is about x,
// and with the index 0 it is about the list. Whole reals serve as indices. For -1, vector-ref
// prints -1 while vector-set! prints 18446744073709551615, the same bits read as an unsigned
// 64-bit number.
TEST(BuiltinVectors, VectorProcedures) {
    // make-vector stores one fill value in all places, so changing the list through element 0
    // shows in element 1. Three unspecified elements print as the two spaces between them. A
    // negative length gives an empty vector.
    const Case cases[] = {
        {"(vector-ref (vector 'a 'b) 1)", "b"},
        {"(vector-ref (vector 'a 'b) 1.0)", "b"},
        {"(vector-ref (vector 'a 'b) 1.5)", "ERROR: vector-ref: expected integer, got 1.5"},
        {"(vector-ref (vector 'a 'b) 2)", "ERROR: vector-ref: index 2 out of range"},
        {"(vector-ref (vector 'a 'b) -1)", "ERROR: vector-ref: index -1 out of range"},
        {"(vector-set! (vector 1) -1 0)", "ERROR: vector-set!: index 18446744073709551615 out of range"},
        {"(vector-set! (vector 1) 1 0)", "ERROR: vector-set!: index 1 out of range"},
        {"(vector-ref (list 1 2) 0)", "ERROR: vector-ref: expected vector, got (1 2)"},
        {"(vector-ref (list 1 2) 'x)", "ERROR: vector-ref: expected integer, got x"},
        {"(vector-set! (list 1) 'x 0)", "ERROR: vector-set!: expected integer, got x"},
        {"(vector-set! (list 1) 0 0)", "ERROR: vector-set!: expected vector, got (1)"},
        {"(define v (vector 1 2)) (vector-set! v 0 'a) v", "#(a 2)"},
        {"(make-vector 3)", "#(  )"},
        {"(make-vector 2 0)", "#(0 0)"},
        {"(make-vector 0)", "#()"},
        {"(make-vector -1)", "#()"},
        {"(make-vector 'a)", "ERROR: make-vector: expected integer, got a"},
        {"(define v (make-vector 2 (list 1))) (set-car! (vector-ref v 0) 9) v", "#((9) (9))"},
        {"(list->vector (cons 1 2))", "ERROR: list->vector: expected list, got (1 . 2)"},
        {"(list->vector '())", "#()"},
        {"(list->vector '(1 \"a\"))", "#(1 \"a\")"},
        {"(vector->list (vector))", "()"},
        {"(vector->list (vector 1 2))", "(1 2)"},
        {"(vector->list '(1))", "ERROR: vector->list: expected vector, got (1)"},
        {"(vector-length (vector 1 2))", "2"},
        {"(vector-length \"ab\")", "ERROR: vector-length: expected vector, got \"ab\""},
        {"(define v (vector 1 2)) (vector-fill! v 'z) v", "#(z z)"},
        {"(define v (vector)) (vector-fill! v 'z) v", "#()"},
        {"(vector-fill! 5 1)", "ERROR: vector-fill!: expected vector, got 5"},
        {"(list (vector? (vector)) (vector? '(1)))", "(#t #f)"},
        {"(vector)", "#()"},
    };
    run_cases(cases);
}

// The printed text of the key decides what matches. "k" keeps its quotes and so differs from the
// symbol k, and 1 differs from 1.0, while two separate lists (1 2) print alike and find the same
// entry. A missing key gives the third argument of hash-ref, or #f without one.
TEST(BuiltinVectors, HashTablesKeyByWriteForm) {
    // In the changed-key case the entry is stored under "(1)". After set-car! the same object
    // prints as "(2)" and finds nothing, but a fresh (list 1) finds v.
    const Case cases[] = {
        {"(define h (make-hash-table)) (hash-ref h 'missing)", "#f"},
        {"(define h (make-hash-table)) (hash-ref h 'missing 0)", "0"},
        {"(define h (make-hash-table)) (hash-set! h \"k\" 1) (list (hash-ref h 'k) (hash-ref h \"k\"))", "(#f 1)"},
        {"(define h (make-hash-table)) (hash-set! h (list 1 2) 'x) (hash-ref h (list 1 2))", "x"},
        {"(define h (make-hash-table)) (hash-set! h 1 'a) (hash-ref h 1.0)", "#f"},
        {"(define h (make-hash-table)) (hash-set! h 'a 1) (hash-set! h 'a 2) (hash-ref h 'a)", "2"},
        {"(define h (make-hash-table 100)) (hash-ref h 1 'none)", "none"},
        // Same printed form, same key: every hash table, every procedure of one name.
        {"(define h (make-hash-table)) (hash-set! h (make-hash-table) 1) (hash-ref h (make-hash-table))", "1"},
        {"(define h (make-hash-table)) (hash-set! h (lambda () 1) 'anon) (hash-ref h (lambda () 2))", "anon"},
        {"(define h (make-hash-table)) (hash-set! h car 1) (hash-ref h car)", "1"},
        // The key text is taken at the call: changing the key later does not move the entry.
        {"(define h (make-hash-table)) (define k (list 1)) (hash-set! h k 'v) (set-car! k 2)"
         " (list (hash-ref h k) (hash-ref h (list 1)))",
         "(#f v)"},
        {"(define h (make-hash-table)) (hash-set! h h 'self) (hash-ref h h)", "self"},
        {"(hash-ref 5 'k)", "ERROR: expected hash table, got 5"},
        {"(hash-set! 5 'k 1)", "ERROR: expected hash table, got 5"},
        {"(hash-ref \"t\" 'k 0)", "ERROR: expected hash table, got \"t\""},
    };
    run_cases(cases);
}

// After (set-cdr! (cdr l) l), every operation ends with a value or an error.
TEST(BuiltinCircular, CircularListsNeverHang) {
    // The second pair is linked back to the first, which cuts off the 3 and leaves an endless 1 2
    // 1 2. h is defined for the case that uses l as a hash key.
    const char* setup = "(define l (list 1 2 3)) (set-cdr! (cdr l) l) (define h (make-hash-table))";
    // Procedures that need the whole list report an error, while member, memv and assoc may end
    // with #f after going round. Even indices fall on 1 and odd ones on 2, so 1000000000001 gives
    // 2. Steps that large cannot be walked one by one in useful time; they must be reduced by the
    // length of the circle.
    const Case cases[] = {
        {"(length l)", "ERROR: length: expected list, got "},
        {"(list? l)", "#f"},
        {"(reverse l)", "ERROR: reverse: expected list, got "},
        {"(map (lambda (x) x) l)", "ERROR: map: expected list, got "},
        {"(for-each display l)", "ERROR: for-each: expected list, got "},
        {"(member 5 l)", "#f"},
        {"(eq? (member 2 l) (cdr l))", "#t"},
        {"(memv 5 l)", "#f"},
        {"(assoc 5 l)", "#f"},
        {"(sort l <)", "ERROR: sort: expected list, got "},
        {"(equal? l l)", "#t"},
        {"(hash-set! h l 1)", ""},
        {"(append l '())", "ERROR: append: expected list, got "},
        {"(list-copy l)", "ERROR: list-copy: expected list, got "},
        {"(last l)", "ERROR: last: expected list, got "},
        {"(drop-right l 1)", "ERROR: drop-right: expected list, got "},
        {"(take-right l 1)", "ERROR: take-right: expected list, got "},
        {"(filter odd? l)", "ERROR: filter: expected list, got "},
        {"(find odd? l)", "ERROR: find: expected list, got "},
        {"(delete 1 l)", "ERROR: delete: expected list, got "},
        {"(apply + l)", "ERROR: apply: expected list, got "},
        {"(list->vector l)", "ERROR: list->vector: expected list, got "},
        {"(any odd? l)", "ERROR: or-map: expected list, got "},
        // Walks by index follow the circle: l is 1 2 1 2 ...
        {"(list-ref l 1000000000001)", "2"},
        {"(list-ref l -1)", "ERROR: list-ref: index -1 out of range"},
        {"(car (list-tail l 1000000000000000000))", "1"},
        {"(list-head l 5)", "(1 2 1 2 1)"},
        {"(list-head l -1)", "ERROR: list-head: index out of range"},
        {"(list-head l 1e300)", "ERROR: list-head: index out of range"},
        {"(list-set! l 1000000000000001 'x) (car (cdr l))", "x"},
        {"(eq? (last-pair l) (cdr l))", "#t"},
        {"(pair? (copy-tree l))", "#t"},
        {"(string? (format #f \"~a\" l))", "#t"},
        {"(error \"circle\" l)", "ERROR: circle "},
    };
    for (const Case& c : cases) {
        Interp interp;
        std::string got = test::run(interp, std::string(setup) + " " + c.text);
        // The message prints the circular list at a length these cases do not fix, so just the
        // beginning is compared. substr is fine with text shorter than the expected prefix, and
        // the comparison then fails as it should.
        EXPECT_EQ(got.substr(0, std::string(c.expect).size()), c.expect) << "for " << c.text;
    }
}

// A circle that starts after the head: 0 1 2 3 1 2 3 1 2 3 ...
TEST(BuiltinCircular, IndexedWalksFollowACircleAfterALead) {
    // The last pair is linked to the second, giving one leading element and a circle of three. An
    // index i from 1 up lands on (i - 1) mod 3 + 1: for 1000, 999 mod 3 is 0, so the element is 1,
    // and 1001 gives 2. Reducing by the circle length without first allowing for the lead would
    // pick the wrong element.
    const char* setup = "(define l (list 0 1 2 3)) (set-cdr! (cdddr l) (cdr l)) ";
    // 1000000 also lands on the first element of the circle, so x replaces the 1 and shows up
    // twice in the first five elements. The search for 0 starts inside the circle, where 0 does
    // not occur, and has to end with #f.
    const Case cases[] = {
        {"(list-ref l 3)", "3"},
        {"(list-ref l 4)", "1"},
        {"(list-ref l 1000)", "1"},
        {"(list-ref l 1001)", "2"},
        {"(car (list-tail l 5))", "2"},
        {"(list-head l 9)", "(0 1 2 3 1 2 3 1 2)"},
        {"(car (last-pair l))", "3"},
        {"(list-set! l 1000000 'x) (list-head l 5)", "(0 x 2 3 x)"},
        {"(memv 0 (cdr l))", "#f"},
        {"(length l)", "ERROR: length: expected list, got (0 1 2 3"},
    };
    for (const Case& c : cases) {
        Interp interp;
        std::string got = test::run(interp, std::string(setup) + c.text);
        EXPECT_EQ(got.substr(0, std::string(c.expect).size()), c.expect) << "for " << c.text;
    }
}

TEST(BuiltinCircular, DisplayAndEqualOnCyclesEnd) {
    const char* old = std::getenv("VORNELLE_SCHEME_DEBUG");
    // This test does not use the OutputSwitch fixture, so it saves and restores the variable
    // itself, again by copying the text before setenv runs.
    std::string saved = old ? old : "";
    setenv("VORNELLE_SCHEME_DEBUG", "1", 1);
    Interp interp;
    std::string result;
    // l and m are separate circles of the same shape, and v is a vector that holds itself. That
    // covers cycles through pairs, through vector elements and through two structures compared
    // side by side.
    std::string written = stderr_of(interp,
                                    "(define l (list 1 2 3)) (set-cdr! (cdr l) l)"
                                    " (define m (list 1 2 3)) (set-cdr! (cdr m) m)"
                                    " (define v (vector 1)) (vector-set! v 0 v)"
                                    " (display l) (display v) (equal? l m)",
                                    &result);
    // The second 1 shows that printing went past the point where the list returns to its start.
    // Where the output is cut off is left open.
    EXPECT_EQ(written.substr(0, 6), "(1 2 1");
    // Either answer is accepted for two equal-looking circles; what matters is that equal?
    // returns.
    EXPECT_TRUE(result == "#t" || result == "#f") << result;
    if (old) {
        setenv("VORNELLE_SCHEME_DEBUG", saved.c_str(), 1);
    } else {
        unsetenv("VORNELLE_SCHEME_DEBUG");
    }
}

// Recursion that passes through a builtin calling back into the script
// (map -> lambda -> map ...) is bounded like any other: the error, not a
// crash, and the interpreter stays usable.
TEST(BuiltinRecursion, DeepRecursionThroughMapGivesTheStackOverflowError) {
    Interp interp;
    // Each level of f runs inside a lambda called by map, so the evaluator and the builtin nest in
    // turn on the C++ stack. A depth limit that counted just direct script calls could miss this
    // path. Each level adds 1 to the result of the next, making (f n) equal to n.
    test::run(interp, "(define (f n) (if (= n 0) 0 (+ 1 (car (map (lambda (x) (f (- n 1))) '(1))))))");
    EXPECT_EQ(test::run(interp, "(f 1000000)"), "ERROR: Stack overflow (recursion too deep)");
    // A successful run of 1000 levels in the same interpreter shows that the depth count went back
    // down after the error. It also sets a floor: the limit may not be so low that ordinary
    // recursion of this depth fails.
    EXPECT_EQ(test::run(interp, "(f 1000)"), "1000");
}

}  // namespace
}  // namespace scheme
