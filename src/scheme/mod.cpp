#include "scheme/mod.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "scheme/builtins.h"
#include "scheme/reader.h"
#include "scheme/stack.h"

namespace scheme {

static_assert(kMaxReadDepth == kMaxDepth, "the reader reads no deeper than the evaluator goes");

// The hungriest call of a bundled game takes at most about 30 million steps,
// counting the work of the built-in procedures it calls (hint_sweep's Msteps
// column tells), and grows memory by 10 MB at most; a loop that never ends,
// whatever its shape, stops within a second and a half (bench_runaway).
const uint64_t kStepBudget = 100'000'000;
const size_t kMemoryBudget = size_t(64) << 20;

namespace {
// Special forms, numbered as they appear in `Forms`.
enum Form : uint8_t {
    kQuote,
    kQuasiquote,
    kUnquote,
    kUnquoteSplicing,
    kIf,
    kDefine,
    kDefinePublic,
    kSet,
    kLambda,
    kLet,
    kLetStar,
    kLetrec,
    kLetrecStar,
    kBegin,
    kCond,
    kCase,
    kAnd,
    kOr,
    kWhen,
    kUnless,
    kDo,
    kWhile,
    kElse,
    kArrow,
    kDefmacro,
    kDefmacroPublic,
    kDefineMacro,
    kDefineModule,
    kUseModules,
    kFormCount
};

constexpr Sym Forms::*kFormMembers[kFormCount] = {
    &Forms::quote,        &Forms::quasiquote,  &Forms::unquote,       &Forms::unquote_splicing,
    &Forms::if_,          &Forms::define,      &Forms::define_public, &Forms::set,
    &Forms::lambda,       &Forms::let,         &Forms::let_star,      &Forms::letrec,
    &Forms::letrec_star,  &Forms::begin,       &Forms::cond,          &Forms::case_,
    &Forms::and_,         &Forms::or_,         &Forms::when,          &Forms::unless,
    &Forms::do_,          &Forms::while_,      &Forms::else_,         &Forms::arrow,
    &Forms::defmacro,     &Forms::defmacro_public, &Forms::define_macro, &Forms::define_module,
    &Forms::use_modules};

constexpr const char* kFormNames[kFormCount] = {
    "quote", "quasiquote", "unquote", "unquote-splicing", "if", "define", "define-public", "set!",
    "lambda", "let", "let*", "letrec", "letrec*", "begin", "cond", "case", "and", "or", "when",
    "unless", "do", "while", "else", "=>", "defmacro", "defmacro-public", "define-macro",
    "define-module", "use-modules"};

// Evaluations nested deeper than this count kDeepNestingSteps more steps each.
constexpr uint32_t kDeepNesting = 8192;
constexpr int64_t kDeepNestingSteps = 36;

// Collect cycles once this many containers were made since the last run: a
// run walks only what was made since (see collect_recent_cycles).
constexpr size_t kCollectMin = 20000;

Error stack_overflow() { return Error{"Stack overflow (recursion too deep)"}; }

// The steps the running call took of its budget.
uint64_t steps_used(uint64_t budget) {
    const int64_t left = std::max<int64_t>(detail::meter.work_left, 0);
    return budget - std::min<uint64_t>(budget, static_cast<uint64_t>(left));
}

[[gnu::noinline, gnu::cold]] Error too_many_steps(uint64_t budget) {
    return error("Evaluation too long (more than {} steps)", budget);
}

struct Bindings {
    SmallVec<Sym, 6> names;
    SmallVec<Value, 6> inits;
};

// The names and initial-value forms of a let-style binding list.
Expected<Bindings> split_bindings(const Value& list) {
    Bindings out;
    ListIter it = list.iter();
    while (auto b = it.next()) {
        if (b->is_symbol()) {
            out.names.push_back(b->as_sym());
            out.inits.push_back(Value::unspecified());
            continue;
        }
        if (!b->is_pair() || !b->as_pair()->car.is_symbol()) return Error{"bad binding"};
        out.names.push_back(b->as_pair()->car.as_sym());
        out.inits.push_back(nth(*b, 1).value_or(Value::unspecified()));
    }
    return out;
}
}  // namespace

// ---------------------------------------------------------------------------
// List helpers

std::optional<Value> nth(const Value& list, size_t index) {
    // Nothing is evaluated during the walk, so plain pointers are safe here.
    const Value* cur = &list;
    for (size_t i = 0; cur->is_pair(); ++i) {
        if (i == index) return cur->as_pair()->car;
        cur = &cur->as_pair()->cdr;
    }
    return std::nullopt;
}

Result arg(const Value& list, size_t index) {
    if (auto v = nth(list, index)) return *v;
    return error("missing form argument {} in {}", index, list);
}

Value tail(const Value& v) { return v.is_pair() ? v.as_pair()->cdr : Value(); }

Value name_lambda(const Value& v, Sym name) {
    if (!v.is_lambda() || v.as_lambda()->name) return v;
    const Lambda& old = *v.as_lambda();
    auto copy = Ref<Lambda>::make();
    copy->params = old.params;
    copy->rest = old.rest;
    copy->body = old.body;
    copy->env = old.env;
    copy->name = name;
    return Value::lambda(std::move(copy));
}

// ---------------------------------------------------------------------------
// Interp: construction, globals, environments

Interp::Interp(Loader loader, std::unique_ptr<HostObject> host) : loader(std::move(loader)), host_(std::move(host)) {
    uint32_t top = 0;
    for (int i = 0; i < kFormCount; ++i) {
        Sym s = Sym::intern(kFormNames[i]);
        forms.*kFormMembers[i] = s;
        top = std::max(top, s.id());
    }
    keyword_.assign(top + 1, 0);
    for (int i = 0; i < kFormCount; ++i) {
        // These four mean something only inside quasiquote, cond and case.
        if (i == kUnquote || i == kUnquoteSplicing || i == kElse || i == kArrow) continue;
        keyword_[(forms.*kFormMembers[i]).id()] = static_cast<uint8_t>(i + 1);
    }
    install_builtins(*this);
}

Interp::~Interp() {
    globals.clear();
    macros.clear();
    host_.reset();
    collect_cycles();
}

void Interp::set_global(Sym s, Value v) {
    if (s.id() >= globals.size()) globals.resize(s.id() + 1);
    globals[s.id()] = std::move(v);
}

std::optional<Value> Interp::global(std::string_view name) {
    Sym s = Sym::intern(name);
    if (s.id() < globals.size()) return globals[s.id()];
    return std::nullopt;
}

void Interp::register_builtin(std::string_view name, BuiltinFn fn, uint32_t min_args,
                              std::optional<uint32_t> max_args) {
    set_global(Sym::intern(name), Value::builtin(Ref<Builtin>::make(name, fn, min_args, max_args)));
}

void Interp::define(Sym s, Value v, const Env& env) {
    if (!env) {
        set_global(s, std::move(v));
        return;
    }
    if (Value* slot = env->find(s)) {
        *slot = std::move(v);
        return;
    }
    env->vars.push_back(Binding{s, std::move(v)});
}

namespace {
// The value bound to `s`: the nearest frame's binding, else the global. Null
// when unbound. The pointer is for reading at once, before anything runs.
inline const Value* find_binding(const Interp& in, Sym s, const Env& env) {
    for (Frame* f = env.get(); f; f = f->parent.get())
        if (Value* slot = f->find(s)) return slot;
    if (s.id() < in.globals.size() && in.globals[s.id()]) return &*in.globals[s.id()];
    return nullptr;
}

[[gnu::noinline, gnu::cold]] Error unbound(Sym s) { return error("Unbound variable: {}", s); }
}  // namespace

Result Interp::lookup(Sym s, const Env& env) const {
    if (const Value* v = find_binding(*this, s, env)) return *v;
    return unbound(s);
}

Result Interp::set(Sym s, Value v, const Env& env) {
    for (Frame* f = env.get(); f; f = f->parent.get())
        if (Value* slot = f->find(s)) {
            *slot = std::move(v);
            return Value::unspecified();
        }
    if (s.id() < globals.size() && globals[s.id()]) {
        set_global(s, std::move(v));
        return Value::unspecified();
    }
    return error("Unbound variable in set!: {}", s);
}

// ---------------------------------------------------------------------------
// Procedures

Result Interp::make_lambda(std::optional<Sym> name, const Value& params, const Value& body, const Env& env) {
    auto fn = Ref<Lambda>::make();
    ListIter it = params.iter();
    while (auto p = it.next()) {
        if (!p->is_symbol()) return Error{"bad parameter list"};
        fn->params.push_back(p->as_sym());
    }
    if (it.circular()) return Error{"bad parameter list"};
    if (it.rest().is_symbol())
        fn->rest = it.rest().as_sym();
    else if (!it.rest().is_nil())
        return Error{"bad parameter list"};
    auto forms = body.to_vec();
    if (!forms) return Error{"bad lambda body"};
    fn->body = Ref<ValueArray>::make(std::move(*forms));
    fn->env = env;
    fn->name = name;
    return Value::lambda(std::move(fn));
}

namespace {
Error arity_error(const Lambda& fn, size_t got) {
    if (fn.name)
        return error("Wrong number of arguments to {}: expected {}, got {}", *fn.name, fn.params.size(), got);
    return error("Wrong number of arguments to {}: expected {}, got {}", "#<lambda>", fn.params.size(), got);
}

bool arity_ok(const Lambda& fn, size_t m) {
    size_t n = fn.params.size();
    return m == n || (fn.rest && m >= n);
}

// The frame of a call whose arity was checked.
Env new_frame(const Lambda& fn, Args& args) {
    size_t n = fn.params.size();
    auto frame = Ref<Frame>::make(fn.env);
    frame->vars.reserve(n + (fn.rest ? 1 : 0) + (fn.binds_self ? 1 : 0));
    if (fn.binds_self) frame->vars.push_back(Binding{*fn.name, Value::from_obj(const_cast<Lambda*>(&fn))});
    for (size_t i = 0; i < n; ++i) frame->vars.push_back(Binding{fn.params[i], std::move(args[i])});
    if (fn.rest) frame->vars.push_back(Binding{*fn.rest, Value::list(args.begin() + n, args.end())});
    return frame;
}
}  // namespace

Expected<Env> Interp::bind(const Lambda& fn, Args& args) {
    if (!arity_ok(fn, args.size())) return arity_error(fn, args.size());
    return new_frame(fn, args);
}

Result Interp::call_builtin(const Builtin& fn, Args& args) {
    if (args.size() < fn.min_args || (fn.max_args && args.size() > *fn.max_args))
        return error("Wrong number of arguments to {}", fn.name);
    return fn.func(*this, args);
}

// Runs a call that comes from outside the interpreter (no evaluation is
// running): with a fresh step budget, and with a failed allocation made into
// an error, so that a script that eats all memory cannot end the program.
//
// The built-in procedures' work and the objects made are counted where they
// happen, deep inside loops that cannot return an error; there the meter
// throws, and the call ends here as if it had returned the error.
template <class F>
auto Interp::from_outside(F&& run) -> decltype(run()) {
    const detail::Meter outer = detail::meter;
    detail::meter.work_left = static_cast<int64_t>(std::min<uint64_t>(step_budget, INT64_MAX / 2));
    detail::meter.bytes_limit = detail::meter.bytes + std::min(memory_budget, SIZE_MAX / 2);
    // Ends the call: its own meter gives way to the one of the code around it.
    auto end_call = [&] {
        last_steps_ = steps_used(step_budget);
        most_steps_ = std::max(most_steps_, last_steps_);
        detail::meter.work_left = outer.work_left;
        detail::meter.bytes_limit = outer.bytes_limit;
    };
    const uint32_t depth_before = depth, active_before = active_;
    bool out_of_memory = true;
    try {
        auto r = run();
        end_call();
        return r;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    } catch (const detail::WorkSpent&) {
        out_of_memory = false;
    }
    // The unwinding freed what the script held, but not the counts of the
    // evaluations it left.
    depth = depth_before;
    active_ = active_before;
    end_call();
    if (!out_of_memory) return too_many_steps(step_budget);
    return Error{"Out of memory"};
}

uint64_t Interp::steps_taken() const { return active_ == 0 ? last_steps_ : steps_used(step_budget); }

[[gnu::noinline]] Result Interp::eval_from_outside(const Value& expr, const Env& env) {
    Result out = from_outside([&] {
        ++active_;  // the evaluation below is no longer the outermost one
        Result r = eval(expr, env);
        --active_;
        maybe_collect();
        return r;
    });
    stack::trim_spares();
    return out;
}

[[gnu::noinline]] Result Interp::apply_from_outside(const Value& proc, Args& args) {
    Result out = from_outside([&] {
        ++active_;
        Result r = apply(proc, std::move(args));
        --active_;
        maybe_collect();
        return r;
    });
    stack::trim_spares();
    return out;
}

Result Interp::apply(const Value& proc, Args args) {
    if (active_ == 0) return apply_from_outside(proc, args);
    // A call made by a built-in procedure (map, sort) is a step of its own.
    if (!take_step()) return too_many_steps(step_budget);
    ++active_;
    Value hold = proc;  // the caller's value may be rebound while the procedure runs
    Result r = stack::maybe_grow([&]() -> Result {
        if (hold.is_builtin()) return call_builtin(*hold.as_builtin(), args);
        if (!hold.is_lambda()) return error("Wrong type to apply: {}", hold);
        const Lambda& fn = *hold.as_lambda();
        auto frame = bind(fn, args);
        if (!frame) return frame.error();
        Value last = Value::unspecified();
        for (const Value& form : fn.body->items) {
            Result v = eval(form, frame.value());
            if (!v) return v;
            last = v.take();
        }
        return last;
    });
    --active_;
    maybe_collect();
    return r;
}

Result Interp::apply(const Value& proc, std::initializer_list<Value> args) {
    Args a;
    for (const Value& v : args) a.push_back(v);
    return apply(proc, std::move(a));
}

// ---------------------------------------------------------------------------
// Evaluation entry points

Result Interp::eval(const Value& expr, const Env& env) {
    if (!expr.is_pair() && depth < kMaxDepth) {  // atoms cannot nest
        if (expr.is_symbol()) return lookup(expr.as_sym(), env);
        if (expr.is_nil()) return Error{"Missing procedure in application ()"};
        return expr;
    }
    if (active_ == 0) return eval_from_outside(expr, env);
    if (++depth > kMaxDepth) {
        --depth;
        return stack_overflow();
    }
    // Far down a deep recursion every level touches stack and frames that no
    // cache holds any more, and costs as much as a few dozen steps higher up.
    if (depth > kDeepNesting) detail::meter.work_left -= kDeepNestingSteps;
    ++active_;
    auto left = stack::remaining();
    Result r = (left && *left >= stack::kRedZone)
                   ? eval_inner(expr, env)
                   : stack::maybe_grow([&]() -> Result { return eval_inner(expr, env); });
    --depth;
    if (--active_ == 0) maybe_collect();
    return r;
}

Result Interp::eval_body(const Value& forms, const Env& env) {
    Value last = Value::unspecified();
    ListIter it = forms.iter();
    while (auto form = it.next()) {
        Result v = eval(*form, env);
        if (!v) return v;
        last = v.take();
    }
    return last;
}

Result Interp::eval_str(std::string_view text) {
    if (active_ == 0) {
        // Each top-level form is a call from outside of its own.
        auto data = from_outside([&] { return Reader(text, "<eval>").read_all(); });
        if (!data) return data.error();
        Result last = Value::unspecified();
        for (const Value& d : data.value()) {
            last = eval_from_outside(d, Env());
            if (!last) break;
        }
        return last;
    }
    Reader reader(text, "<eval>");
    auto data = reader.read_all();
    if (!data) return data.error();
    ++active_;
    Result last = Value::unspecified();
    for (const Value& d : data.value()) {
        last = eval(d);
        if (!last) break;
    }
    --active_;
    return last;
}

namespace {
// Counts the loads of one script under way while one of them runs.
class ActiveLoad {
public:
    ActiveLoad(std::unordered_map<std::string, uint32_t>& loads, std::string_view name)
        : loads_(loads), name_(name), count_(++loads[name_]) {}
    ~ActiveLoad() {
        if (--count_ == 0) loads_.erase(name_);
    }
    ActiveLoad(const ActiveLoad&) = delete;
    ActiveLoad& operator=(const ActiveLoad&) = delete;
    // True while an outer load of the same script is under way.
    bool nested() const { return count_ > 1; }

private:
    std::unordered_map<std::string, uint32_t>& loads_;
    std::string name_;
    uint32_t& count_;  // map entries stay put while the map grows
};
}  // namespace

Result Interp::load_file(std::string_view name) {
    // Loaded from outside, each top-level form is a call from outside of its
    // own; loaded by a script, the forms are part of that script's call.
    const bool outside = active_ == 0;
    std::optional<std::string> text;
    if (loader) text = loader(name);
    if (!text) return error("cannot find {}", name);
    auto read = [&] { return Reader(*text, std::string(name)).read_all(); };
    auto data = outside ? from_outside(read) : read();
    if (!data) return data.error();
    if (!outside) ++active_;
    ActiveLoad load(loads_, name);
    Result out = Value::unspecified();
    for (const Value& d : data.value()) {
        Result r = outside ? eval_from_outside(d, Env()) : eval(d);
        if (!r) {
            // A script that loads itself names itself once, at its outermost
            // load, not once per level (which would take quadratic time).
            out = load.nested() ? std::move(r) : error("{}: {}", name, r.message());
            break;
        }
    }
    if (!outside) --active_;
    return out;
}

void Interp::collect() {
    collect_cycles();
    collect_mark_ = containers_made();
}

void Interp::maybe_collect() {
    if (active_ != 0) return;
    if (containers_made() - collect_mark_ < kCollectMin) return;
    collect_recent_cycles();
    collect_mark_ = containers_made();
}

// ---------------------------------------------------------------------------
// The evaluator loop

// eval, with variables and constants answered in place (they cannot nest).
[[gnu::always_inline]] inline Result Interp::eval_fast(const Value& expr, const Env& env) {
    if (depth < kMaxDepth) {
        if (expr.is_symbol()) {
            if (const Value* v = find_binding(*this, expr.as_sym(), env)) return *v;
            return unbound(expr.as_sym());
        }
        if (!expr.is_pair() && !expr.is_nil()) return expr;
    }
    return eval(expr, env);
}

namespace {
// The form to go on with after a body: either its last form, to evaluate in
// tail position, or, when the body was cut short while it ran, the value of
// the last form evaluated, which is the body's result.
struct BodyTail {
    Value form;
    bool is_value = false;
};

// Evaluates all but the last form of a body and returns the last one. The
// forms may change the very list being walked (code is data), so the rest of
// the body is looked at afresh after each form: a rest that became the empty
// list ends the body, any other non-list is `bad`.
Expected<BodyTail> body_tail_list(Interp& in, const Value& body, const Env& env, const char* bad = "bad body") {
    if (!body.is_list()) return Error{bad};
    if (body.is_nil()) return BodyTail{Value::unspecified()};
    Value cur = body;
    for (;;) {
        const Value& rest = cur.as_pair()->cdr;
        if (rest.is_nil()) return BodyTail{cur.as_pair()->car};
        if (!rest.is_pair()) return Error{bad};
        // A body made circular while it runs would go round for ever.
        if (!in.take_step()) return too_many_steps(in.step_budget);
        Result r = in.eval(cur.as_pair()->car, env);
        if (!r) return r.error();
        cur = Value(cur.as_pair()->cdr);
        if (cur.is_nil()) return BodyTail{r.take(), true};
        if (!cur.is_pair()) return Error{bad};
    }
}

// Ends a form with its body: the body's value when it was cut short, else its
// last form, to evaluate in tail position.
Result continue_body(Expected<BodyTail> body, Value& expr, bool& is_tail) {
    if (!body) return body.error();
    BodyTail& b = body.value();
    if (b.is_value) return std::move(b.form);
    expr = std::move(b.form);
    is_tail = true;
    return Value();
}

// Evaluates a closure body but its last form, which it returns for the caller
// to evaluate in tail position.
Result closure_tail(Interp& in, const Lambda& fn, const Env& env) {
    const auto& forms = fn.body->items;
    if (forms.empty()) return Value::unspecified();
    for (size_t i = 0; i + 1 < forms.size(); ++i) {
        Result r = in.eval(forms[i], env);
        if (!r) return r;
    }
    return forms.back();
}
}  // namespace

// Each special form is a function of its own, so that a nesting level pays
// only for the stack frame of the form it is in. A form returns its result,
// or sets `is_tail` after replacing `expr` (and maybe `env`) with the form to
// evaluate in tail position.
struct SpecialForms {
    static Result if_(Interp& in, Form form, const Value& args, Value& expr, Env& env, bool& is_tail);
    static Result define(Interp& in, Form form, const Value& args, Value& expr, Env& env, bool& is_tail);
    static Result set(Interp& in, Form form, const Value& args, Value& expr, Env& env, bool& is_tail);
    static Result lambda(Interp& in, Form form, const Value& args, Value& expr, Env& env, bool& is_tail);
    static Result begin(Interp& in, Form form, const Value& args, Value& expr, Env& env, bool& is_tail);
    static Result let(Interp& in, Form form, const Value& args, Value& expr, Env& env, bool& is_tail);
    static Result named_let(Interp& in, Sym name, const Value& args, Value& expr, Env& env, bool& is_tail);
    static Result let_star(Interp& in, Form form, const Value& args, Value& expr, Env& env, bool& is_tail);
    static Result and_or(Interp& in, Form form, const Value& args, Value& expr, Env& env, bool& is_tail);
    static Result cond(Interp& in, Form form, const Value& args, Value& expr, Env& env, bool& is_tail);
    static Result case_(Interp& in, Form form, const Value& args, Value& expr, Env& env, bool& is_tail);
    static Result when_unless(Interp& in, Form form, const Value& args, Value& expr, Env& env, bool& is_tail);
    static Result while_(Interp& in, Form form, const Value& args, Value& expr, Env& env, bool& is_tail);
    static Result quasiquote(Interp& in, Form form, const Value& args, Value& expr, Env& env, bool& is_tail);
    static Result defmacro(Interp& in, Form form, const Value& args, Value& expr, Env& env, bool& is_tail);
    static Result define_macro(Interp& in, Form form, const Value& args, Value& expr, Env& env, bool& is_tail);
};

[[gnu::noinline]] Result SpecialForms::if_(Interp& in, Form form, const Value& args, Value& expr, Env& env,
                                      bool& is_tail) {
    if (!args.is_pair()) return arg(args, 0);
    SCHEME_TRY(t, in.eval_fast(args.as_pair()->car, env));
    if (t.truthy()) {
        SCHEME_TRY(then, arg(args, 1));
        expr = std::move(then);
    } else {
        auto alt = nth(args, 2);
        if (!alt) return Value::unspecified();
        expr = std::move(*alt);
    }
    is_tail = true;
    return Value();
}

[[gnu::noinline]] Result SpecialForms::define(Interp& in, Form form, const Value& args, Value& expr, Env& env,
                                      bool& is_tail) {
    SCHEME_TRY(target, arg(args, 0));
    if (target.is_symbol()) {
        Value v = Value::unspecified();
        if (auto value_form = nth(args, 1)) {
            Result r = in.eval(*value_form, env);
            if (!r) return r;
            v = name_lambda(r.value(), target.as_sym());
        }
        in.define(target.as_sym(), std::move(v), env);
        return Value::unspecified();
    }
    if (target.is_pair() && target.as_pair()->car.is_symbol()) {
        Sym name = target.as_pair()->car.as_sym();
        SCHEME_TRY(fn, in.make_lambda(name, target.as_pair()->cdr, tail(args), env));
        in.define(name, std::move(fn), env);
        return Value::unspecified();
    }
    return Error{"bad define"};
}

[[gnu::noinline]] Result SpecialForms::set(Interp& in, Form form, const Value& args, Value& expr, Env& env,
                                      bool& is_tail) {
    SCHEME_TRY(target, arg(args, 0));
    if (!target.is_symbol()) return Error{"bad set!"};
    SCHEME_TRY(value_form, arg(args, 1));
    SCHEME_TRY(v, in.eval(value_form, env));
    return in.set(target.as_sym(), std::move(v), env);
}

[[gnu::noinline]] Result SpecialForms::lambda(Interp& in, Form form, const Value& args, Value& expr, Env& env,
                                      bool& is_tail) {
    SCHEME_TRY(params, arg(args, 0));
    return in.make_lambda(std::nullopt, params, tail(args), env);
}

[[gnu::noinline]] Result SpecialForms::begin(Interp& in, Form form, const Value& args, Value& expr, Env& env,
                                      bool& is_tail) {
    if (!args.is_list()) return Error{"bad begin"};
    if (args.is_nil()) return Value::unspecified();
    return continue_body(body_tail_list(in, args, env, "bad begin"), expr, is_tail);
}

// (let name ((var init) ...) body ...): a loop procedure bound in a frame of
// its own, called at once.
[[gnu::noinline]] Result SpecialForms::named_let(Interp& in, Sym name, const Value& args, Value& expr, Env& env,
                                            bool& is_tail) {
    SCHEME_TRY(list, arg(args, 1));
    auto b = split_bindings(list);
    if (!b) return b.error();
    Args values;
    for (const Value& init : b.value().inits) {
        SCHEME_TRY(v, in.eval_fast(init, env));
        values.push_back(std::move(v));
    }
    // Charged as a frame of its own for the name and a parameter list made
    // and walked would be, so that a loop costs the same steps however the
    // interpreter binds its name.
    const size_t count = b.value().names.size();
    detail::work(1 + sizeof(Frame) / 64 + count * (2 + sizeof(Pair) / 64));
    auto fn = Ref<Lambda>::make();
    fn->params.assign(b.value().names.begin(), b.value().names.end());
    auto forms = tail(tail(args)).to_vec();
    if (!forms) return Error{"bad lambda body"};
    fn->body = Ref<ValueArray>::make(std::move(*forms));
    fn->env = env;
    fn->name = name;
    fn->binds_self = true;
    env = new_frame(*fn, values);
    SCHEME_TRY(last, closure_tail(in, *fn, env));
    expr = std::move(last);
    is_tail = true;
    return Value();
}

[[gnu::noinline]] Result SpecialForms::let(Interp& in, Form form, const Value& args, Value& expr, Env& env,
                                      bool& is_tail) {
    SCHEME_TRY(first, arg(args, 0));
    if (first.is_symbol()) return named_let(in, first.as_sym(), args, expr, env, is_tail);
    auto b = split_bindings(first);
    if (!b) return b.error();
    auto frame = Ref<Frame>::make(env);
    const Bindings& bs = b.value();
    frame->vars.reserve(bs.names.size());
    for (size_t i = 0; i < bs.names.size(); ++i) {
        SCHEME_TRY(v, in.eval_fast(bs.inits[i], env));
        frame->vars.push_back(Binding{bs.names[i], std::move(v)});
    }
    env = std::move(frame);
    return continue_body(body_tail_list(in, tail(args), env), expr, is_tail);
}

[[gnu::noinline]] Result SpecialForms::let_star(Interp& in, Form form, const Value& args, Value& expr, Env& env,
                                      bool& is_tail) {
    SCHEME_TRY(list, arg(args, 0));
    auto b = split_bindings(list);
    if (!b) return b.error();
    const Bindings& bs = b.value();
    Env frame(Ref<Frame>::make(env));
    if (form != kLetStar)
        for (Sym s : bs.names) in.define(s, Value::unspecified(), frame);
    for (size_t i = 0; i < bs.names.size(); ++i) {
        SCHEME_TRY(v, in.eval(bs.inits[i], frame));
        in.define(bs.names[i], name_lambda(v, bs.names[i]), frame);
    }
    env = std::move(frame);
    return continue_body(body_tail_list(in, tail(args), env), expr, is_tail);
}

[[gnu::noinline]] Result SpecialForms::and_or(Interp& in, Form form, const Value& args, Value& expr, Env& env,
                                      bool& is_tail) {
    bool is_and = form == kAnd;
    if (!args.is_list() || args.is_nil()) return Value::boolean(is_and);
    Value cur = args;
    while (cur.as_pair()->cdr.is_pair()) {
        if (!in.take_step()) return too_many_steps(in.step_budget);
        SCHEME_TRY(v, in.eval(cur.as_pair()->car, env));
        if (is_and && v.is_false()) return v;
        if (!is_and && v.truthy()) return v;
        // The form may have cut the list it stands in: what is left of it
        // is looked at again, and no more forms ends the walk.
        cur = Value(cur.as_pair()->cdr);
        if (!cur.is_pair()) return v;
    }
    expr = Value(cur.as_pair()->car);
    is_tail = true;
    return Value();
}

[[gnu::noinline]] Result SpecialForms::cond(Interp& in, Form form, const Value& args, Value& expr, Env& env,
                                      bool& is_tail) {
    ListIter clauses = args.iter();
    while (auto clause = clauses.next()) {
        if (!clause->is_pair()) return Error{"bad cond clause"};
        Value test = clause->as_pair()->car;
        Value value;
        if (test.is_symbol(in.forms.else_)) {
            value = Value::boolean(true);
        } else {
            SCHEME_TRY(v, in.eval_fast(test, env));
            if (v.is_false()) continue;
            value = std::move(v);
        }
        Value rest = clause->as_pair()->cdr;
        if (rest.is_nil()) return value;
        if (rest.is_pair() && rest.as_pair()->car.is_symbol(in.forms.arrow)) {
            SCHEME_TRY(receiver, arg(rest, 1));
            SCHEME_TRY(fn, in.eval(receiver, env));
            return in.apply(fn, {value});
        }
        return continue_body(body_tail_list(in, rest, env), expr, is_tail);
    }
    return Value::unspecified();
}

[[gnu::noinline]] Result SpecialForms::case_(Interp& in, Form form, const Value& args, Value& expr, Env& env,
                                      bool& is_tail) {
    SCHEME_TRY(key_form, arg(args, 0));
    SCHEME_TRY(key, in.eval(key_form, env));
    ListIter clauses = tail(args).iter();
    while (auto clause = clauses.next()) {
        if (!clause->is_pair()) return Error{"bad case clause"};
        const Value& data = clause->as_pair()->car;
        bool match = data.is_symbol(in.forms.else_);
        ListIter it = data.iter();
        while (!match)
            if (auto d = it.next())
                match = value::eqv(*d, key);
            else
                break;
        if (!match) continue;
        return continue_body(body_tail_list(in, clause->as_pair()->cdr, env), expr, is_tail);
    }
    return Value::unspecified();
}

[[gnu::noinline]] Result SpecialForms::when_unless(Interp& in, Form form, const Value& args, Value& expr, Env& env,
                                      bool& is_tail) {
    SCHEME_TRY(test, arg(args, 0));
    SCHEME_TRY(t, in.eval(test, env));
    if (t.truthy() != (form == kWhen)) return Value::unspecified();
    return continue_body(body_tail_list(in, tail(args), env), expr, is_tail);
}

[[gnu::noinline]] Result SpecialForms::while_(Interp& in, Form form, const Value& args, Value& expr, Env& env,
                                      bool& is_tail) {
    SCHEME_TRY(test, arg(args, 0));
    Value body = tail(args);
    if (!body.is_list()) body = Value();
    for (;;) {
        if (!in.take_step()) return too_many_steps(in.step_budget);
        SCHEME_TRY(t, in.eval(test, env));
        if (t.is_false()) return Value::unspecified();
        Result r = in.eval_body(body, env);
        if (!r) return r;
    }
}

[[gnu::noinline]] Result SpecialForms::quasiquote(Interp& in, Form form, const Value& args, Value& expr, Env& env,
                                      bool& is_tail) {
    SCHEME_TRY(tmpl, arg(args, 0));
    return in.quasi(tmpl, env, 1);
}

[[gnu::noinline]] Result SpecialForms::defmacro(Interp& in, Form form, const Value& args, Value& expr, Env& env,
                                      bool& is_tail) {
    SCHEME_TRY(name, arg(args, 0));
    if (!name.is_symbol()) return Error{"bad defmacro"};
    SCHEME_TRY(params, arg(args, 1));
    SCHEME_TRY(fn, in.make_lambda(name.as_sym(), params, tail(tail(args)), env));
    if (name.as_sym().id() >= in.macros.size()) in.macros.resize(name.as_sym().id() + 1);
    in.macros[name.as_sym().id()] = Ref<Lambda>(fn.as_lambda());
    return Value::unspecified();
}

[[gnu::noinline]] Result SpecialForms::define_macro(Interp& in, Form form, const Value& args, Value& expr, Env& env,
                                      bool& is_tail) {
    SCHEME_TRY(target, arg(args, 0));
    if (!target.is_pair() || !target.as_pair()->car.is_symbol()) return Error{"bad define-macro"};
    Sym name = target.as_pair()->car.as_sym();
    SCHEME_TRY(fn, in.make_lambda(name, target.as_pair()->cdr, tail(args), env));
    if (name.id() >= in.macros.size()) in.macros.resize(name.id() + 1);
    in.macros[name.id()] = Ref<Lambda>(fn.as_lambda());
    return Value::unspecified();
}

// Runs a special form; kept out of the evaluator loop so that the loop's stack
// frame, which every nesting level pays for, stays small.
[[gnu::noinline]] Result Interp::special_form(uint8_t form_number, const Value& args, Value& expr, Env& env,
                                              bool& is_tail) {
    auto form = static_cast<Form>(form_number);
    switch (form) {
    case kQuote: return arg(args, 0);
    case kIf:
        return SpecialForms::if_(*this, form, args, expr, env, is_tail);
    case kDefine:
    case kDefinePublic:
        return SpecialForms::define(*this, form, args, expr, env, is_tail);
    case kSet:
        return SpecialForms::set(*this, form, args, expr, env, is_tail);
    case kLambda:
        return SpecialForms::lambda(*this, form, args, expr, env, is_tail);
    case kBegin:
        return SpecialForms::begin(*this, form, args, expr, env, is_tail);
    case kLet:
        return SpecialForms::let(*this, form, args, expr, env, is_tail);
    case kLetStar:
    case kLetrec:
    case kLetrecStar:
        return SpecialForms::let_star(*this, form, args, expr, env, is_tail);
    case kAnd:
    case kOr:
        return SpecialForms::and_or(*this, form, args, expr, env, is_tail);
    case kCond:
        return SpecialForms::cond(*this, form, args, expr, env, is_tail);
    case kCase:
        return SpecialForms::case_(*this, form, args, expr, env, is_tail);
    case kWhen:
    case kUnless:
        return SpecialForms::when_unless(*this, form, args, expr, env, is_tail);
    case kDefineModule:
    case kUseModules: return Value::unspecified();
    case kDo: return eval_do(args, env);
    case kWhile:
        return SpecialForms::while_(*this, form, args, expr, env, is_tail);
    case kQuasiquote:
        return SpecialForms::quasiquote(*this, form, args, expr, env, is_tail);
    case kDefmacro:
    case kDefmacroPublic:
        return SpecialForms::defmacro(*this, form, args, expr, env, is_tail);
    case kDefineMacro:
        return SpecialForms::define_macro(*this, form, args, expr, env, is_tail);
    default: break;  // not reached: only special forms are marked
    }
    return Value::unspecified();
}

// Expands one use of a macro: binds the unevaluated argument forms and runs
// the macro's body.
[[gnu::noinline]] Result Interp::expand_macro(const Ref<Lambda>& macro_ref, const Value& args) {
    Ref<Lambda> macro = macro_ref;  // a redefinition while expanding must not free it
    auto forms_vec = args.to_vec();
    if (!forms_vec) return Error{"bad macro call"};
    Args argv;
    for (Value& f : *forms_vec) argv.push_back(std::move(f));
    auto frame = bind(*macro, argv);
    if (!frame) return frame.error();
    Value expansion = Value::unspecified();
    for (const Value& form : macro->body->items) {
        SCHEME_TRY(v, eval(form, frame.value()));
        expansion = std::move(v);
    }
    return expansion;
}

// The evaluator loop. Special forms either return a result or set the next
// `expr` (and maybe `env`) to evaluate in tail position.
Result Interp::eval_inner(Value expr, Env env) {
    for (;;) {
        switch (expr.type()) {
        case Value::Symbol: return lookup(expr.as_sym(), env);
        case Value::Nil: return Error{"Missing procedure in application ()"};
        case Value::Pair: break;
        default: return expr;
        }
        if (!take_step()) return too_many_steps(step_budget);
        Value args = expr.as_pair()->cdr;
        const bool named = expr.as_pair()->car.is_symbol();

        if (named) {
            uint32_t id = expr.as_pair()->car.as_sym().id();
            if (id < keyword_.size() && keyword_[id]) {
                bool is_tail = false;
                Result r = special_form(static_cast<uint8_t>(keyword_[id] - 1), args, expr, env, is_tail);
                if (is_tail) continue;
                return r;
            }

            if (id < macros.size() && macros[id]) {
                Result expansion = expand_macro(macros[id], args);
                if (!expansion) return expansion;
                expr = expansion.take();
                continue;
            }
        }

        // A procedure call.
        Value fn;
        if (named) {
            Sym name = expr.as_pair()->car.as_sym();
            const Value* v = find_binding(*this, name, env);
            if (!v) return unbound(name);
            fn = *v;
        } else {
            Value head = expr.as_pair()->car;
            Result v = eval(head, env);
            if (!v) return v;
            fn = v.take();
        }
        Args argv;
        ListIter it = args.iter();
        while (auto a = it.next()) {
            Result v = eval_fast(*a, env);
            if (!v) return v;
            argv.push_back(v.take());
        }
        if (fn.is_lambda()) {
            const Lambda& lam = *fn.as_lambda();
            if (!arity_ok(lam, argv.size())) return arity_error(lam, argv.size());
            env = new_frame(lam, argv);
            SCHEME_TRY(last, closure_tail(*this, lam, env));
            expr = std::move(last);
            continue;
        }
        if (fn.is_builtin()) return call_builtin(*fn.as_builtin(), argv);
        return error("Wrong type to apply: {} in {}", fn, expr);
    }
}

// ---------------------------------------------------------------------------
// do and quasiquote

Result Interp::eval_do(const Value& args, const Env& env) {
    SCHEME_TRY(specs_list, arg(args, 0));
    SCHEME_TRY(test_clause, arg(args, 1));
    Value body = tail(tail(args));
    if (!body.is_list()) body = Value();
    std::vector<Value> specs = specs_list.to_vec().value_or(std::vector<Value>{});

    // The variables are taken once: the body may change the binding lists.
    std::vector<Sym> vars;
    auto frame = Ref<Frame>::make(env);
    for (const Value& spec : specs) {
        if (!spec.is_pair() || !spec.as_pair()->car.is_symbol()) return Error{"bad do"};
        SCHEME_TRY(init, arg(spec, 1));
        SCHEME_TRY(v, eval(init, env));
        vars.push_back(spec.as_pair()->car.as_sym());
        frame->vars.push_back(Binding{vars.back(), std::move(v)});
    }
    Env current(std::move(frame));
    auto test = nth(test_clause, 0);
    if (!test) return error("missing form argument {} in {}", 0, test_clause);
    Value results = tail(test_clause);
    if (!results.is_list()) results = Value();

    for (;;) {
        if (!take_step()) return too_many_steps(step_budget);
        SCHEME_TRY(t, eval(*test, current));
        if (t.truthy()) return eval_body(results, current);
        Result r = eval_body(body, current);
        if (!r) return r;
        auto next = Ref<Frame>::make(env);
        next->vars.reserve(specs.size());
        for (size_t i = 0; i < specs.size(); ++i) {
            const Value& spec = specs[i];
            Sym var = vars[i];
            Result v = [&]() -> Result {
                if (auto step = nth(spec, 2)) return eval(*step, current);
                return lookup(var, current);
            }();
            if (!v) return v;
            next->vars.push_back(Binding{var, v.take()});
        }
        current = Env(std::move(next));
    }
}

Result Interp::quasi(const Value& tmpl, const Env& env, uint32_t qdepth) {
    // The expansion recurses into every car: a template nested that deep, or
    // one whose cars lead back round to itself, meets the nesting limit of
    // evaluations instead of growing the stack without end.
    if (++depth > kMaxDepth) {
        --depth;
        return stack_overflow();
    }
    Result r = quasi_nested(tmpl, env, qdepth);
    --depth;
    return r;
}

Result Interp::quasi_nested(const Value& tmpl, const Env& env, uint32_t qdepth) {
    return stack::maybe_grow([&]() -> Result {
        if (tmpl.is_vector()) {
            const auto& items = tmpl.as_vector()->items;
            Value list = Value::list(items.data(), items.data() + items.size());
            SCHEME_TRY(out, quasi(list, env, qdepth));
            return Value::vector(out.to_vec().value_or(std::vector<Value>{}));
        }
        if (!tmpl.is_pair()) return tmpl;
        const Value& head = tmpl.as_pair()->car;
        if (head.is_symbol(forms.unquote)) {
            SCHEME_TRY(operand, arg(tmpl.as_pair()->cdr, 0));
            if (qdepth == 1) return eval(operand, env);
            SCHEME_TRY(inner, quasi(operand, env, qdepth - 1));
            return Value::list({Value::symbol(forms.unquote), inner});
        }
        if (head.is_symbol(forms.quasiquote)) {
            SCHEME_TRY(operand, arg(tmpl.as_pair()->cdr, 0));
            SCHEME_TRY(inner, quasi(operand, env, qdepth + 1));
            return Value::list({Value::symbol(forms.quasiquote), inner});
        }
        // A list: walk its spine in a loop, expanding each element, until the
        // tail is no pair or is itself an unquote or quasiquote form.
        struct Item {
            Value value;
            bool splice;
        };
        std::vector<Item> items;
        Value cur = tmpl;
        Value slow = tmpl;  // a circular spine ends the walk; its rest is kept as it is
        bool slow_step = false, circular = false;
        while (cur.is_pair()) {
            Value car = cur.as_pair()->car;
            if (!items.empty() && (car.is_symbol(forms.unquote) || car.is_symbol(forms.quasiquote))) break;
            if (qdepth == 1 && car.is_pair() && car.as_pair()->car.is_symbol(forms.unquote_splicing)) {
                SCHEME_TRY(operand, arg(car.as_pair()->cdr, 0));
                SCHEME_TRY(v, eval(operand, env));
                items.push_back({std::move(v), true});
            } else {
                SCHEME_TRY(v, quasi(car, env, qdepth));
                items.push_back({std::move(v), false});
            }
            cur = Value(cur.as_pair()->cdr);
            if (slow_step && slow.is_pair()) slow = Value(slow.as_pair()->cdr);
            slow_step = !slow_step;
            if (cur.is_pair() && cur.obj() == slow.obj()) {
                circular = true;
                break;
            }
        }
        Value out = cur;
        if (!circular) {
            SCHEME_TRY(rest, quasi(cur, env, qdepth));
            out = std::move(rest);
        }
        for (size_t i = items.size(); i-- > 0;) {
            if (!items[i].splice) {
                out = Value::cons(std::move(items[i].value), std::move(out));
                continue;
            }
            auto elems = items[i].value.to_vec();
            if (!elems) return Error{"unquote-splicing: not a list"};
            out = Value::list(elems->data(), elems->data() + elems->size(), std::move(out));
        }
        return out;
    });
}

}  // namespace scheme
