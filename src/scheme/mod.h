#pragma once
// The interpreter: globals, environments, closures, the evaluator with its
// special forms, and loading scripts through a loader.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scheme/value.h"

namespace scheme {

// The embedding application's object (the rules host's Host derives from it).
// The interpreter owns it and never looks inside.
struct HostObject {
    virtual ~HostObject() = default;
};

// Gives the text of a script by name, or nothing when there is no such script.
using Loader = std::function<std::optional<std::string>(std::string_view name)>;

// The interned special-form keywords, in this order.
struct Forms {
    Sym quote, quasiquote, unquote, unquote_splicing, if_, define, define_public, set, lambda, let, let_star,
        letrec, letrec_star, begin, cond, case_, and_, or_, when, unless, do_, while_, else_, arrow, defmacro,
        defmacro_public, define_macro, define_module, use_modules;
};

// The default Interp::step_budget: far above what any game needs in one
// callback, and under two seconds of a loop that never ends.
extern const uint64_t kStepBudget;
// The default Interp::memory_budget: far above what any game needs in one
// callback, and far below the memory of the machines the game runs on.
extern const size_t kMemoryBudget;

struct Interp {
    // Makes an interpreter with every built-in procedure bound.
    explicit Interp(Loader loader = nullptr, std::unique_ptr<HostObject> host = nullptr);
    ~Interp();
    Interp(const Interp&) = delete;
    Interp& operator=(const Interp&) = delete;

    // --- globals
    void set_global(Sym s, Value v);
    // The global's value, absent when unbound (the name is interned).
    std::optional<Value> global(std::string_view name);
    // Binds `name` to a new Builtin record.
    void register_builtin(std::string_view name, BuiltinFn fn, uint32_t min_args,
                          std::optional<uint32_t> max_args);

    // --- environments
    // Binds in the innermost frame of `env` only, or globally for no frame.
    void define(Sym s, Value v, const Env& env);
    Result lookup(Sym s, const Env& env) const;
    // set!: replaces the nearest binding; Unspecified or an error.
    Result set(Sym s, Value v, const Env& env);

    // --- procedures
    Result make_lambda(std::optional<Sym> name, const Value& params, const Value& body, const Env& env);
    // A new frame binding the lambda's parameters to `args`, or the arity error.
    Expected<Env> bind(const scheme::Lambda& fn, Args& args);
    Result call_builtin(const scheme::Builtin& fn, Args& args);
    // Calls a procedure value with evaluated arguments.
    Result apply(const Value& proc, Args args);
    Result apply(const Value& proc, std::initializer_list<Value> args);

    // --- evaluation
    // Every nested evaluation goes through here: depth limit and stack growth.
    Result eval(const Value& expr, const Env& env = Env());
    // Evaluates the forms of a list in order; the last value (Unspecified for none).
    Result eval_body(const Value& forms, const Env& env);
    // Reads the whole text ("<eval>"), then evaluates each datum globally.
    Result eval_str(std::string_view text);
    // Loads a script through the loader; Unspecified on success.
    Result load_file(std::string_view name);

    // --- the host object
    template <class T>
    T* host() {
        return dynamic_cast<T*>(host_.get());
    }
    HostObject* host_object() { return host_.get(); }

    // Reclaims unreachable cycles now (also done between top-level calls).
    void collect();

    // --- forms used by the evaluator (also reachable for special builtins)
    Result eval_do(const Value& args, const Env& env);
    Result quasi(const Value& tmpl, const Env& env, uint32_t depth);

    // Steps that one call from outside may take: each top-level form, each
    // procedure applied from outside. Turns of the evaluator loop, loop
    // iterations and procedure calls are steps, and so is the work of the
    // built-in procedures (see detail::Meter). More is an error, so a loop
    // that never ends, however it spends its time, ends.
    uint64_t step_budget = kStepBudget;
    // Bytes by which the objects of one call from outside may grow the
    // interpreter's memory; more ends the call with "Out of memory".
    size_t memory_budget = kMemoryBudget;
    // The steps taken by the running call from outside, or by the last one.
    uint64_t steps_taken() const;
    // The most steps any call from outside has taken, so that benchmarks can
    // tell how much of the budget the scripts need.
    uint64_t most_steps_taken() const { return most_steps_; }
    // Counts one step of the running call; false once its budget is spent.
    bool take_step() { return --detail::meter.work_left >= 0; }

    std::vector<std::optional<Value>> globals;
    // Macros by Sym index; null: no macro of that name.
    std::vector<Ref<scheme::Lambda>> macros;
    Loader loader;
    uint32_t depth = 0;
    Forms forms;

private:
    friend struct SpecialForms;
    Result eval_inner(Value expr, Env env);
    Result eval_fast(const Value& expr, const Env& env);
    Result special_form(uint8_t form, const Value& args, Value& expr, Env& env, bool& is_tail);
    Result expand_macro(const Ref<scheme::Lambda>& macro, const Value& args);
    Result quasi_nested(const Value& tmpl, const Env& env, uint32_t depth);
    template <class F>
    auto from_outside(F&& run) -> decltype(run());
    Result eval_from_outside(const Value& expr, const Env& env);
    Result apply_from_outside(const Value& proc, Args& args);
    void maybe_collect();

    std::unique_ptr<HostObject> host_;
    std::vector<uint8_t> keyword_;  // by Sym index: 1 + special form number, 0 otherwise
    uint32_t active_ = 0;           // evaluations and applications running
    size_t collect_mark_ = 0;       // containers_made() at the last collection
    std::unordered_map<std::string, uint32_t> loads_;  // loads under way, by script name
    uint64_t last_steps_ = 0;                          // taken by the last call from outside
    uint64_t most_steps_ = 0;                          // taken by the hungriest call from outside
};

// The nesting limit of Interp::eval; the reader stops at the same depth.
inline constexpr uint32_t kMaxDepth = 200000;

// The element at `index` of a list, absent when the list is shorter.
std::optional<Value> nth(const Value& list, size_t index);
// nth, or "missing form argument {} in {}".
Result arg(const Value& list, size_t index);
// The cdr of a pair, Nil for anything else.
Value tail(const Value& v);
// An unnamed Lambda becomes a named copy; anything else is returned unchanged.
Value name_lambda(const Value& v, Sym name);

}  // namespace scheme
