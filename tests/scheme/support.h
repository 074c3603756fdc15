/*
 * Evaluates Scheme text for the tests and turns the outcome, value or error, into one string to
 * compare. It also supplies integer-only procedures that install_core_builtins registers in an
 * interpreter under standard names. Each registration gives a least and a greatest argument count,
 * with std::nullopt for no upper limit. The procedures index their arguments without looking at
 * the size, so those counts must stay in step with the bodies. Failures travel back as Result
 * values, and SCHEME_TRY passes an error from need_int on to the caller.
 */
#pragma once
// Helpers for the interpreter tests.

#include <functional>
#include <string>
#include <string_view>

#include "scheme/mod.h"

namespace scheme::test {

// The write form of the value of `text`, or "ERROR: " and the message.
inline std::string run(Interp& interp, std::string_view text) {
    // Definitions stay in the interpreter, so a later call on the same one sees what an earlier
    // text defined.
    Result r = interp.eval_str(text);
    if (!r) return "ERROR: " + r.message();
    return r.value().repr();
}

namespace core {
inline Result need_int(const Value& v) {
    if (!v.is_int()) return error("test: expected integer, got {}", v);
    return v;
}
inline Result add(Interp&, Args& a) {
    int64_t sum = 0;
    for (const Value& v : a) {
        SCHEME_TRY(n, need_int(v));
        sum += n.as_int();
    }
    return Value::integer(sum);
}
inline Result mul(Interp&, Args& a) {
    int64_t p = 1;
    for (const Value& v : a) {
        SCHEME_TRY(n, need_int(v));
        p *= n.as_int();
    }
    return Value::integer(p);
}
inline Result sub(Interp&, Args& a) {
    SCHEME_TRY(first, need_int(a[0]));
    // A single argument is negated, (- 5) giving -5; otherwise the rest are subtracted from the
    // first, (- 10 1 2) giving 7.
    if (a.size() == 1) return Value::integer(-first.as_int());
    int64_t d = first.as_int();
    for (size_t i = 1; i < a.size(); ++i) {
        SCHEME_TRY(n, need_int(a[i]));
        d -= n.as_int();
    }
    return Value::integer(d);
}
template <class Cmp>
Result compare(Args& a) {
    // Adjacent pairs are tested and the first failing one ends the loop, so with < the arguments 2
    // 1 x give #f before x is checked. One argument forms no pair and gives #t. Writing i + 1 <
    // size keeps the unsigned arithmetic from wrapping on an empty list.
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        SCHEME_TRY(x, need_int(a[i]));
        SCHEME_TRY(y, need_int(a[i + 1]));
        if (!Cmp()(x.as_int(), y.as_int())) return Value::boolean(false);
    }
    return Value::boolean(true);
}
inline Result lt(Interp&, Args& a) { return compare<std::less<int64_t>>(a); }
inline Result gt(Interp&, Args& a) { return compare<std::greater<int64_t>>(a); }
inline Result num_eq(Interp&, Args& a) { return compare<std::equal_to<int64_t>>(a); }
inline Result cons(Interp&, Args& a) { return Value::cons(a[0], a[1]); }
inline Result car(Interp&, Args& a) {
    if (auto v = a[0].car()) return *v;
    return error("car: expected pair, got {}", a[0]);
}
inline Result cdr(Interp&, Args& a) {
    if (auto v = a[0].cdr()) return *v;
    return error("cdr: expected pair, got {}", a[0]);
}
inline Result set_car(Interp&, Args& a) {
    if (!a[0].is_pair()) return error("set-car!: expected pair, got {}", a[0]);
    a[0].as_pair()->car = a[1];
    return Value::unspecified();
}
inline Result set_cdr(Interp&, Args& a) {
    if (!a[0].is_pair()) return error("set-cdr!: expected pair, got {}", a[0]);
    a[0].as_pair()->cdr = a[1];
    return Value::unspecified();
}
inline Result list(Interp&, Args& a) { return Value::list(a.begin(), a.end()); }
inline Result not_(Interp&, Args& a) { return Value::boolean(a[0].is_false()); }
inline Result null_p(Interp&, Args& a) { return Value::boolean(a[0].is_nil()); }
inline Result eq_p(Interp&, Args& a) { return Value::boolean(value::eqv(a[0], a[1])); }
inline Result vector(Interp&, Args& a) { return Value::vector(std::move(a).to_vector()); }
inline Result apply(Interp& in, Args& a) {
    Args call;
    // The arguments between the procedure and the last one are passed as they stand, then the
    // last, which must be a list, is spread after them: + 1 2 (3 4) becomes a call of + with 1 2 3
    // 4. The minimum of two arguments keeps a.back() from being the procedure itself.
    for (size_t i = 1; i + 1 < a.size(); ++i) call.push_back(a[i]);
    auto rest = a.back().to_vec();
    if (!rest) return error("apply: expected list, got {}", a.back());
    for (Value& v : *rest) call.push_back(std::move(v));
    return in.apply(a[0], std::move(call));
}
// A second argument is accepted by the registration but has no effect here.
inline Result eval(Interp& in, Args& a) { return in.eval(a[0]); }
}  // namespace core

// Rebinds a few procedures with small implementations of our own (integers
// only), so evaluator tests do not depend on the full built-in table.
inline void install_core_builtins(Interp& in) {
    in.register_builtin("+", core::add, 0, std::nullopt);
    in.register_builtin("*", core::mul, 0, std::nullopt);
    in.register_builtin("-", core::sub, 1, std::nullopt);
    in.register_builtin("<", core::lt, 1, std::nullopt);
    in.register_builtin(">", core::gt, 1, std::nullopt);
    in.register_builtin("=", core::num_eq, 1, std::nullopt);
    in.register_builtin("cons", core::cons, 2, 2);
    in.register_builtin("car", core::car, 1, 1);
    in.register_builtin("cdr", core::cdr, 1, 1);
    in.register_builtin("set-car!", core::set_car, 2, 2);
    in.register_builtin("set-cdr!", core::set_cdr, 2, 2);
    in.register_builtin("list", core::list, 0, std::nullopt);
    in.register_builtin("not", core::not_, 1, 1);
    in.register_builtin("null?", core::null_p, 1, 1);
    in.register_builtin("eq?", core::eq_p, 2, 2);
    in.register_builtin("vector", core::vector, 0, std::nullopt);
    in.register_builtin("apply", core::apply, 2, std::nullopt);
    in.register_builtin("eval", core::eval, 1, 2);
}

}  // namespace scheme::test
