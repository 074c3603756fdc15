// Numbers: 64-bit integers that continue in doubles when they overflow, and
// IEEE doubles. Only an exact integer division by zero is an error.

#include <cmath>
#include <cstdint>
#include <string>

#include "scheme/builtins.h"
#include "scheme/mod.h"
#include "scheme/reader.h"

namespace scheme::builtins {
namespace {

// 2^63: the magnitude of the most negative integer, which has no positive Int.
constexpr double kTwo63 = 9223372036854775808.0;

// Both exact_op and real_op switch on this. An enumerator added here needs a case in each, or it
// drops to their trailing returns: a false that reads as overflow, and a plain 0.
enum class Op { Add, Mul, Sub };

// a op b on Ints; false on overflow.
bool exact_op(Op op, int64_t a, int64_t b, int64_t& out) {
    // On overflow the builtins still store the wrapped result in out, so the caller must pass a
    // temporary and not an operand it needs again.
    switch (op) {
        case Op::Add: return !__builtin_add_overflow(a, b, &out);
        case Op::Mul: return !__builtin_mul_overflow(a, b, &out);
        case Op::Sub: return !__builtin_sub_overflow(a, b, &out);
    }
    return false;
}

// The inexact counterpart of exact_op. It reports no failure: a result too large for a double
// becomes an infinity, as IEEE arithmetic has it.
double real_op(Op op, double a, double b) {
    switch (op) {
        case Op::Add: return a + b;
        case Op::Mul: return a * b;
        case Op::Sub: return a - b;
    }
    return 0;
}

// The running value of a fold: exact while every step has fitted in 64 bits.
struct Running {
    // Selects which of i and d holds the value; the other one is stale or unset. Once make_real
    // clears it, nothing sets it again, so a fold that has gone inexact stays inexact.
    bool exact = true;
    int64_t i = 0;
    double d = 0;

    // Reads the value as a double in either state, without changing the state. Above 2^53 in
    // magnitude an Int may be rounded here.
    double real() const { return exact ? static_cast<double>(i) : d; }
    Value value() const { return exact ? Value::integer(i) : Value::real(d); }
    void make_real(double x) {
        exact = false;
        d = x;
    }
};

// Combines the running value with one more argument.
std::optional<Error> step(Running& acc, Op op, std::string_view name, const Value& arg) {
    if (acc.exact && arg.is_int()) {
        int64_t r;
        // The result goes to r first because acc.i must survive an overflow: the fallback below
        // repeats the same operation on the old operands in doubles. INT64_MAX + 1 thus becomes
        // 9223372036854775808.0.
        if (exact_op(op, acc.i, arg.as_int(), r)) {
            acc.i = r;
            return std::nullopt;
        }
        acc.make_real(real_op(op, static_cast<double>(acc.i), static_cast<double>(arg.as_int())));
        return std::nullopt;
    }
    // Reached when either side is inexact or the argument is no number. The type check comes
    // before acc is touched, so an error leaves the running value as it was.
    auto x = number_arg(name, arg);
    if (!x) return x.error();
    acc.make_real(real_op(op, acc.real(), x.value()));
    return std::nullopt;
}

// The start value must be the identity of op, since it is also the answer for no arguments: (+) is
// 0 and (*) is 1. The first error ends the fold, and later arguments are not looked at.
Result fold(Op op, std::string_view name, int64_t start, const Args& args) {
    Running acc;
    acc.i = start;
    for (const Value& a : args)
        if (auto e = step(acc, op, name, a)) return *e;
    return acc.value();
}

// Starts a running value from a first argument that was not examined yet.
std::optional<Error> start_from(Running& acc, std::string_view name, const Value& first) {
    // The first argument is taken over as it is instead of being combined with an identity. An Int
    // keeps the fold exact and a Real makes it inexact from the outset.
    if (first.is_int()) {
        acc.i = first.as_int();
        return std::nullopt;
    }
    if (first.is_real()) {
        acc.make_real(first.as_real());
        return std::nullopt;
    }
    return expected(name, "number", first);
}

// The exact quotient of a / b, b != 0, when it exists and fits.
std::optional<int64_t> exact_quotient(int64_t a, int64_t b) {
    // This test has to precede the % below, which traps for the same operands as the division. The
    // quotient of INT64_MIN would be 2^63, one more than fits, so the caller is told to use
    // doubles.
    if (b == -1) {  // INT64_MIN / -1 traps on the hardware
        if (a == INT64_MIN) return std::nullopt;
        return -a;
    }
    // A remainder means that no exact quotient exists: 6 / 3 gives 2, while 7 / 2 gives nullopt
    // and divide makes 3.5 of it.
    if (a % b != 0) return std::nullopt;
    return a / b;
}

// Divides the running value in place, for one divisor at a time from left to right. Dividing 6 by
// 4 and then by 2 goes through 1.5, which is inexact, to 0.75.
std::optional<Error> divide(Running& acc, const Value& divisor) {
    if (acc.exact && divisor.is_int()) {
        int64_t a = acc.i, b = divisor.as_int();
        // Only an exact value over an Int zero ends here. Once the running value is a Real, even
        // an Int zero takes the path below and gives an infinity or NaN.
        if (b == 0) return Error{"Numerical overflow: division by zero"};
        if (auto q = exact_quotient(a, b)) {
            acc.i = *q;
        } else {
            acc.make_real(static_cast<double>(a) / static_cast<double>(b));
        }
        return std::nullopt;
    }
    auto x = number_arg("/", divisor);
    if (!x) return x.error();
    acc.make_real(acc.real() / x.value());
    return std::nullopt;
}

// A comparison is chosen here and carried out by two switches in compare, so a new enumerator
// needs a case in both.
enum class Cmp { Eq, Lt, Gt, Le, Ge };

Result compare(Cmp cmp, std::string_view name, const Args& args) {
    // Two Ints need no type check and no loop, so the usual two-argument call is answered at once.
    if (args.size() == 2 && args[0].is_int() && args[1].is_int()) {
        // Compared as doubles, like every other pair of numbers.
        double x = static_cast<double>(args[0].as_int()), y = static_cast<double>(args[1].as_int());
        switch (cmp) {
            case Cmp::Eq: return Value::boolean(x == y);
            case Cmp::Lt: return Value::boolean(x < y);
            case Cmp::Gt: return Value::boolean(x > y);
            case Cmp::Le: return Value::boolean(x <= y);
            case Cmp::Ge: return Value::boolean(x >= y);
        }
    }
    // Tests neighbouring pairs, so (< 1 2 3) checks 1 < 2 and then 2 < 3. The bound is written k +
    // 1 < size because size - 1 would wrap around for an empty list; with fewer than two arguments
    // nothing is compared and the answer is true.
    for (size_t k = 0; k + 1 < args.size(); ++k) {
        const Value& left = args[k];
        const Value& right = args[k + 1];
        if (!left.is_number()) return expected(name, "number", left);
        if (!right.is_number()) return expected(name, "number", right);
        double x = left.as_number(), y = right.as_number();
        bool holds = false;
        switch (cmp) {
            case Cmp::Eq: holds = x == y; break;
            case Cmp::Lt: holds = x < y; break;
            case Cmp::Gt: holds = x > y; break;
            case Cmp::Le: holds = x <= y; break;
            case Cmp::Ge: holds = x >= y; break;
        }
        // The first pair that fails settles the answer, so arguments after it are not
        // type-checked. A NaN in a pair fails all five comparisons, equality with itself included.
        if (!holds) return Value::boolean(false);
    }
    return Value::boolean(true);
}

// Takes dividend and divisor by the integer rule and refuses a zero divisor.
Expected<std::pair<int64_t, int64_t>> division_args(std::string_view name, const Args& args) {
    auto a = integer_arg(name, args[0]);
    if (!a) return a.error();
    auto b = integer_arg(name, args[1]);
    if (!b) return b.error();
    // Callers may divide by b without another zero test, but they still have to handle b == -1,
    // where INT64_MIN overflows.
    if (b.value() == 0) return scheme::error("{}: division by zero", name);
    return std::pair{a.value(), b.value()};
}

// Needs at least one argument, as args[0] is read at once. All arguments are examined before the
// answer is given, so a non-number anywhere is an error.
Result min_max(bool want_max, std::string_view name, const Args& args) {
    if (!args[0].is_number()) return expected(name, "number", args[0]);
    // The index is kept rather than the double, so that an all-Int call can hand back the original
    // argument with no rounding.
    size_t best = 0;
    bool inexact = args[0].is_real();
    for (size_t k = 1; k < args.size(); ++k) {
        auto x = number_arg(name, args[k]);
        if (!x) return x.error();
        auto b = number_arg(name, args[best]);
        if (!b) return b.error();
        // The comparison is strict, so among equal values the earliest one stays.
        if (want_max ? x.value() > b.value() : x.value() < b.value()) best = k;
        if (args[k].is_real()) inexact = true;
    }
    // One Real among the arguments makes the result a Real even when an Int wins: (max 3 1.5) is
    // 3.0.
    if (inexact) return Value::real(args[best].as_number());
    return args[best];
}

// Rounding of a Real; an Int is already whole.
template <class F>
Result rounding(std::string_view name, const Value& v, F f) {
    // An Int is returned without passing through a double, which would lose digits above 2^53. A
    // Real stays a Real: the floor of 2.5 is 2.0, not the Int 2.
    if (v.is_int()) return v;
    if (v.is_real()) return Value::real(f(v.as_real()));
    return expected(name, "number", v);
}

double round_half_even(double x) {
    // std::round sends halves away from zero, so exact halves are handled apart. Halving first
    // leaves a fraction of a quarter or three quarters, which is no tie: 2.5 goes to 1.25, 1 and
    // then 2, while 3.5 goes to 1.75, 2 and then 4.
    if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
    return std::round(x);
}

// Applies f to the argument as a double and turns the answer into a boolean. A non-number is an
// error under the name given, not a false.
template <class F>
Result real_predicate(std::string_view name, const Value& v, F f) {
    auto x = number_arg(name, v);
    if (!x) return x.error();
    return Value::boolean(f(x.value()));
}

// The characters with the Unicode White_Space property.
bool is_unicode_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Decodes the UTF-8 character starting at s[i]; its length goes to `len`. A
// malformed sequence decodes as one byte of U+FFFD, which is no space.
char32_t decode_at(std::string_view s, size_t i, size_t& len) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Stays 1 on all the failure returns below, so a caller that advances by len still makes
    // progress past a bad byte.
    len = 1;
    if (c < 0x80) return c;
    // The lead byte announces the length. A continuation byte, or a byte that can lead no
    // sequence, gives 0; the check after it also catches a sequence cut off by the end of s.
    size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0xFFFD;
    // The mask keeps the payload bits of the lead byte: 5, 4 or 3 of them for a length of 2, 3 or
    // 4. For E3 80 80 the value starts at 3, and two shifts by 6 make it 0x3000.
    char32_t cp = c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (b & 0x3F);
    }
    len = n;
    return cp;
}

// Returns a view into the same bytes, so the text behind s must outlive the result. A string of
// nothing but spaces gives an empty view.
std::string_view trim_unicode_space(std::string_view s) {
    size_t len = 0;
    while (!s.empty() && is_unicode_space(decode_at(s, 0, len))) s.remove_prefix(len);
    // UTF-8 cannot be decoded backwards, so this steps back over continuation bytes, to at most
    // four bytes from the end, and decodes forwards from there.
    while (!s.empty()) {
        size_t start = s.size() - 1;
        while (start > 0 && s.size() - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        // The decoded character must end exactly at the end of s. For a space followed by a stray
        // 0x80 the decoder finds the space with length 1, and without the second test the stray
        // byte would be cut off in its place.
        if (!is_unicode_space(decode_at(s, start, len)) || start + len != s.size()) break;
        s.remove_suffix(len);
    }
    return s;
}

}  // namespace

// Two Ints whose result fits: the common case of every loop counter.
namespace {
// The count is tested first, so neither element is read unless both exist.
bool two_ints(const Args& args) { return args.size() == 2 && args[0].is_int() && args[1].is_int(); }
}  // namespace

// Tries the two-Int case first. On overflow r is discarded and fold starts again from the
// untouched arguments, reaching the double result through step.
Result add(Interp&, Args& args) {
    int64_t r;
    if (two_ints(args) && !__builtin_add_overflow(args[0].as_int(), args[1].as_int(), &r)) return Value::integer(r);
    return fold(Op::Add, "+", 0, args);
}

Result mul(Interp&, Args& args) { return fold(Op::Mul, "*", 1, args); }

// Needs at least one argument. One is negated; with more, the first is the start value and the
// rest are subtracted from it in order.
Result sub(Interp&, Args& args) {
    int64_t r;
    if (two_ints(args) && !__builtin_sub_overflow(args[0].as_int(), args[1].as_int(), &r)) return Value::integer(r);
    if (args.size() == 1) {
        const Value& v = args[0];
        if (v.is_int()) {
            // The negation of INT64_MIN does not fit in an Int, so the answer is given as the
            // double 2^63.
            if (v.as_int() == INT64_MIN) return Value::real(kTwo63);
            return Value::integer(-v.as_int());
        }
        // Negated directly and not subtracted from 0, since 0 - 0.0 is 0.0 while the negation of
        // 0.0 is -0.0.
        if (v.is_real()) return Value::real(-v.as_real());
        return expected("-", "number", v);
    }
    Running acc;
    if (auto e = start_from(acc, "-", args[0])) return *e;
    for (size_t k = 1; k < args.size(); ++k)
        if (auto e = step(acc, Op::Sub, "-", args[k])) return *e;
    return acc.value();
}

Result div(Interp&, Args& args) {
    Running acc;
    size_t first_divisor = 1;
    // A lone argument is itself the divisor of an exact 1, so (/ 4) is 0.25 and (/ 1) stays the
    // Int 1.
    if (args.size() == 1) {
        acc.i = 1;
        first_divisor = 0;
    } else if (auto e = start_from(acc, "/", args[0])) {
        return *e;
    }
    for (size_t k = first_divisor; k < args.size(); ++k)
        if (auto e = divide(acc, args[k])) return *e;
    return acc.value();
}

Result num_eq(Interp&, Args& args) { return compare(Cmp::Eq, "=", args); }
Result num_lt(Interp&, Args& args) { return compare(Cmp::Lt, "<", args); }
Result num_gt(Interp&, Args& args) { return compare(Cmp::Gt, ">", args); }
Result num_le(Interp&, Args& args) { return compare(Cmp::Le, "<=", args); }
Result num_ge(Interp&, Args& args) { return compare(Cmp::Ge, ">=", args); }

// C++ division drops the fraction, so the quotient goes towards zero: -7 by 2 is -3.
Result quotient(Interp&, Args& args) {
    auto ab = division_args("quotient", args);
    if (!ab) return ab.error();
    auto [a, b] = ab.value();
    if (b == -1 && a == INT64_MIN) return Value::real(kTwo63);  // as / does
    return Value::integer(a / b);
}

// The result takes the sign of the dividend, as % does: -7 by 2 leaves -1.
Result remainder(Interp&, Args& args) {
    auto ab = division_args("remainder", args);
    if (!ab) return ab.error();
    auto [a, b] = ab.value();
    if (b == -1) return Value::integer(0);  // INT64_MIN % -1 traps
    return Value::integer(a % b);
}

Result modulo(Interp&, Args& args) {
    auto ab = division_args("modulo", args);
    if (!ab) return ab.error();
    auto [a, b] = ab.value();
    if (b == -1) return Value::integer(0);
    int64_t r = a % b;
    // Shifts the remainder to the sign of the divisor. For -7 and 2, r is -1 and becomes 1; for 7
    // and -2, r is 1 and becomes -1. A zero remainder is left alone, or it would turn into b.
    if (r != 0 && ((r < 0) != (b < 0))) r += b;  // opposite signs: cannot overflow
    return Value::integer(r);
}

Result min(Interp&, Args& args) { return min_max(false, "min", args); }
Result max(Interp&, Args& args) { return min_max(true, "max", args); }

Result abs(Interp&, Args& args) {
    const Value& v = args[0];
    if (v.is_int()) {
        if (v.as_int() == INT64_MIN) return Value::real(kTwo63);
        return Value::integer(v.as_int() < 0 ? -v.as_int() : v.as_int());
    }
    if (v.is_real()) return Value::real(std::fabs(v.as_real()));
    return expected("abs", "number", v);
}

Result expt(Interp&, Args& args) {
    const Value& base = args[0];
    const Value& exponent = args[1];
    // A negative exponent is left to std::pow below, so (expt 2 -1) is the Real 0.5.
    if (base.is_int() && exponent.is_int() && exponent.as_int() >= 0) {
        // Squaring only while bits of the exponent remain, so the last
        // squaring cannot overflow when the result itself fits.
        int64_t result = 1, b = base.as_int();
        uint64_t e = static_cast<uint64_t>(exponent.as_int());
        bool fits = true;
        while (fits) {
            // Multiplies in the powers whose exponent bit is set. For 3 to the 5th, binary 101,
            // result becomes 3, b is squared to 9 and 81, and result ends as 243. An exponent of 0
            // leaves it at 1.
            if (e & 1) fits = !__builtin_mul_overflow(result, b, &result);
            e >>= 1;
            if (e == 0) break;
            if (fits) fits = !__builtin_mul_overflow(b, b, &b);
        }
        if (fits) return Value::integer(result);
        // Starts over from the original arguments, because result and b may hold wrapped values
        // after an overflow.
        return Value::real(std::pow(static_cast<double>(base.as_int()), static_cast<double>(exponent.as_int())));
    }
    auto x = number_arg("expt", base);
    if (!x) return x.error();
    auto y = number_arg("expt", exponent);
    if (!y) return y.error();
    return Value::real(std::pow(x.value(), y.value()));
}

Result logand(Interp&, Args& args) {
    // All bits set is the identity of &, and so the answer for no arguments. For 12 and 10 the
    // result is 8.
    int64_t acc = -1;
    for (const Value& a : args) {
        auto x = integer_arg("logand", a);
        if (!x) return x.error();
        acc &= x.value();
    }
    return Value::integer(acc);
}

Result round(Interp&, Args& args) { return rounding("round", args[0], round_half_even); }
Result floor(Interp&, Args& args) { return rounding("floor", args[0], [](double x) { return std::floor(x); }); }
Result ceiling(Interp&, Args& args) {
    return rounding("ceiling", args[0], [](double x) { return std::ceil(x); });
}
Result truncate(Interp&, Args& args) {
    return rounding("truncate", args[0], [](double x) { return std::trunc(x); });
}

// A finite Real with no fraction becomes an Int. A Real such as 2.5, an infinity or a NaN comes
// back unchanged, as does an Int.
Result inexact_to_exact(Interp&, Args& args) {
    const Value& v = args[0];
    if (v.is_real()) {
        double d = v.as_real();
        if (std::isfinite(d) && d - std::trunc(d) == 0.0) return Value::integer(saturate(d));
    }
    return v;
}

Result exact_to_inexact(Interp&, Args& args) {
    auto x = number_arg("exact->inexact", args[0]);
    if (!x) return x.error();
    return Value::real(x.value());
}

// Negative zero counts as zero here, and is neither positive nor negative below. NaN fails all
// three predicates.
Result zero_p(Interp&, Args& args) {
    return real_predicate("zero?", args[0], [](double x) { return x == 0.0; });
}
Result positive_p(Interp&, Args& args) {
    return real_predicate("positive?", args[0], [](double x) { return x > 0.0; });
}
Result negative_p(Interp&, Args& args) {
    return real_predicate("negative?", args[0], [](double x) { return x < 0.0; });
}

Result even_p(Interp&, Args& args) {
    auto x = integer_arg("even?", args[0]);
    if (!x) return x.error();
    // The low bit gives the parity of negative numbers too, whereas -3 % 2 is -1 and would fail a
    // comparison with 1.
    return Value::boolean((x.value() & 1) == 0);
}

Result odd_p(Interp&, Args& args) {
    auto x = integer_arg("odd?", args[0]);
    if (!x) return x.error();
    return Value::boolean((x.value() & 1) != 0);
}

Result number_p(Interp&, Args& args) { return Value::boolean(args[0].is_number()); }

// Asks about the value and not the representation, so 2.0 is an integer and 2.5 is not. A
// non-number gives false rather than an error.
Result integer_p(Interp&, Args& args) {
    const Value& v = args[0];
    if (v.is_int()) return Value::boolean(true);
    if (v.is_real()) {
        double d = v.as_real();
        return Value::boolean(std::isfinite(d) && d - std::trunc(d) == 0.0);
    }
    return Value::boolean(false);
}

// Goes through add with a list of its own, so the overflow rule is shared: one more than INT64_MAX
// is the double 2^63. An error names + as the procedure.
Result one_plus(Interp& interp, Args& args) {
    Args two{args[0], Value::integer(1)};
    return add(interp, two);
}

Result one_minus(Interp& interp, Args& args) {
    Args two{args[0], Value::integer(1)};
    return sub(interp, two);
}

Result number_to_string(Interp&, Args& args) {
    // The radix, when given, is ignored: the text is always decimal.
    if (!args[0].is_number()) return expected("number->string", "number", args[0]);
    return Value::string(args[0].display());
}

Result string_to_number(Interp&, Args& args) {
    if (!args[0].is_str()) return expected("string->number", "string", args[0]);
    // Every byte is decoded, scanned and parsed more than once over.
    detail::work(args[0].as_str().size() / 4);
    // Text that does not parse as a number gives #f, not an error; an argument that is no string
    // was refused above.
    if (auto n = reader::parse_number(trim_unicode_space(args[0].as_str()))) return *n;
    return Value::boolean(false);
}

Result number_to_locale_string(Interp&, Args& args) { return Value::string(args[0].display()); }

}  // namespace scheme::builtins
