#pragma once
// Scheme values: the tagged `Value`, interned symbols, the heap objects it
// refers to, the list helpers every builtin uses, the printer and the
// equivalences.
//
// Heap objects carry an intrusive, non-atomic reference count. Releasing never
// recurses (a million-element list is freed in a loop), and container objects
// (pairs, vectors, closures, frames, hash tables, value arrays) are also known
// to a cycle collector, so cycles the interpreter makes (a named let's frame
// holding its own loop procedure) are reclaimed between top-level calls.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace scheme {

struct Interp;
class Value;
class Result;

// ---------------------------------------------------------------------------
// Symbols

// An interned symbol: an index into the thread's symbol table. Equal names give
// equal indices; indices are handed out from 0 in order of first use and are
// never freed.
class Sym {
public:
    constexpr Sym() = default;
    explicit constexpr Sym(uint32_t id) : id_(id) {}

    static Sym intern(std::string_view name);
    // The name recorded for this index; the reference stays valid for the
    // thread's lifetime.
    const std::string& name() const;
    constexpr uint32_t id() const { return id_; }

    friend constexpr bool operator==(Sym a, Sym b) { return a.id_ == b.id_; }
    friend constexpr bool operator!=(Sym a, Sym b) { return a.id_ != b.id_; }

private:
    uint32_t id_ = 0;
};

// Number of symbols interned on this thread so far.
size_t symbol_count();

// ---------------------------------------------------------------------------
// Heap objects

enum class ObjKind : uint8_t { Str, Pair, Vector, Lambda, Builtin, HashTable, Values, Frame, Error };

struct Obj {
    uint32_t refs = 0;
    uint32_t gc_refs = 0;  // scratch of the cycle collector
    ObjKind kind;
    uint8_t gc_mark = 0;
    uint8_t gc_old = 0;  // a container that outlived a collection (see collect_recent_cycles)
    uint32_t words = 0;  // the memory counted for it (detail::account), in 8-byte words

    explicit Obj(ObjKind k);
    Obj(const Obj&) = delete;
    Obj& operator=(const Obj&) = delete;
    ~Obj();
};

// Objects that can refer to other objects; the cycle collector walks them.
struct Container : Obj {
    Container* gc_prev = nullptr;
    Container* gc_next = nullptr;
    explicit Container(ObjKind k);
    ~Container();
};

// Frees an object whose count dropped to zero, without recursing into the
// objects it releases in turn.
void destroy(Obj* o);
inline void retain(Obj* o) { ++o->refs; }
inline void release(Obj* o) {
    if (--o->refs == 0) destroy(o);
}

// The meter of the call from outside that is running (Interp::from_outside
// sets it): the work it may still do, in steps, and the memory its objects
// may take. Evaluation steps, the objects made (one step, and one more for
// every 64 bytes of their size), the elements of lists walked and the nodes
// compared or printed all count as work, so that a loop ends within the same
// budget whether its cost is in the evaluator or in the built-in procedures
// it calls. Outside any call nothing is limited.
namespace detail {
struct Meter {
    int64_t work_left = INT64_MAX / 2;
    size_t bytes = 0;  // counted memory of all live objects and symbols
    size_t bytes_limit = SIZE_MAX;
};
inline thread_local constinit Meter meter;

// Thrown by the meter when the running call's work is spent; Interp turns it,
// and a failed allocation, into the call's error at the outermost level.
struct WorkSpent {};
[[noreturn]] void work_spent();
[[noreturn]] void memory_spent();

// Counts `units` of work; throws WorkSpent once the call has none left.
inline void work(uint64_t units) {
    meter.work_left -= static_cast<int64_t>(units);
    if (meter.work_left < 0) work_spent();
}
inline void work_for_bytes(size_t bytes) { work(bytes / 64); }
// Text made byte by byte (printed, escaped, parsed) costs more than bytes
// that are only copied or compared.
inline void work_for_text(size_t bytes) { work(bytes / 32); }
// Throws std::bad_alloc unless `bytes` more would stay within the limit.
inline void need_room(size_t bytes) {
    if (bytes > meter.bytes_limit || meter.bytes > meter.bytes_limit - bytes) memory_spent();
}
// Counts the memory of a new object (its own size and what it holds), and,
// when `is_work`, its making as work. Throws, leaving nothing counted, when
// the call has no room or no work left.
inline void account(Obj* o, size_t bytes, bool is_work = true) {
    size_t words = (bytes + 7) / 8;
    need_room(words * 8);
    if (is_work) work(1 + bytes / 64);
    meter.bytes += words * 8;
    o->words = static_cast<uint32_t>(words < UINT32_MAX ? words : UINT32_MAX);
}
}  // namespace detail

// Pairs and frames are made and dropped at a high rate; their memory is kept
// on a short per-thread free list (not in sanitizer builds, where reuse would
// hide use-after-free).
namespace detail {
void* pool_alloc(size_t size);
void pool_free(void* p, size_t size);
}  // namespace detail

// Heap objects alive on this thread (every kind); for leak tests.
size_t live_objects();
// Container objects alive on this thread, and made on it so far.
size_t live_containers();
size_t containers_made();
// Reclaims container objects that only reference each other. Safe whenever
// every live `Value` is owned (not merely pointed to); the interpreter runs it
// when it is dropped, and when asked to.
void collect_cycles();
// The same for the containers made since the last collection only, those
// older counting as references from outside; what the interpreter runs
// between top-level calls. A long-lived structure (a game's undo history)
// is then not walked again on every run, so the cost of a run follows the
// objects made since the one before. Now and then, when the containers that
// outlived a collection have grown by half since they were all walked, it
// collects all of them instead, so that cycles that die old are reclaimed
// too.
void collect_recent_cycles();

// An owning pointer to a heap object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* p) : p_(p) {
        if (p_) retain(p_);
    }
    Ref(const Ref& o) : p_(o.p_) {
        if (p_) retain(p_);
    }
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~Ref() {
        if (p_) release(p_);
    }
    Ref& operator=(const Ref& o) {
        Ref(o).swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        Ref(std::move(o)).swap(*this);
        return *this;
    }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }

    template <class... A>
    static Ref make(A&&... args) {
        return Ref(new T(std::forward<A>(args)...));
    }

private:
    T* p_ = nullptr;
};

// A vector that keeps its first N elements inline (no heap allocation for
// short argument lists and small frames).
template <class T, size_t N>
class SmallVec {
public:
    SmallVec() = default;
    SmallVec(std::initializer_list<T> init) {
        reserve(init.size());
        for (const T& v : init) push_back(v);
    }
    SmallVec(SmallVec&& o) noexcept { take(std::move(o)); }
    SmallVec(const SmallVec& o) {
        reserve(o.size_);
        for (const T& v : o) push_back(v);
    }
    SmallVec& operator=(SmallVec&& o) noexcept {
        if (this != &o) {
            clear_and_free();
            take(std::move(o));
        }
        return *this;
    }
    SmallVec& operator=(const SmallVec& o) {
        if (this != &o) {
            SmallVec copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    ~SmallVec() { clear_and_free(); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T& front() { return data_[0]; }
    T& back() { return data_[size_ - 1]; }
    const T& front() const { return data_[0]; }
    const T& back() const { return data_[size_ - 1]; }

    void reserve(size_t n) {
        if (n > cap_) grow(n);
    }
    void push_back(const T& v) { emplace_back(v); }
    void push_back(T&& v) { emplace_back(std::move(v)); }
    template <class... A>
    T& emplace_back(A&&... args) {
        if (size_ == cap_) grow(cap_ * 2);
        T* p = new (data_ + size_) T(std::forward<A>(args)...);
        ++size_;
        return *p;
    }
    void pop_back() { data_[--size_].~T(); }
    void clear() {
        while (size_) pop_back();
    }
    // Removes the element at `i`, keeping order.
    void erase_at(size_t i) {
        for (size_t k = i + 1; k < size_; ++k) data_[k - 1] = std::move(data_[k]);
        pop_back();
    }
    std::vector<T> to_vector() && {
        std::vector<T> out;
        out.reserve(size_);
        for (T& v : *this) out.push_back(std::move(v));
        clear();
        return out;
    }

private:
    T* inline_ptr() { return reinterpret_cast<T*>(inline_); }
    void grow(size_t n) {
        if (n < 2 * N) n = 2 * N;
        T* fresh = static_cast<T*>(::operator new(n * sizeof(T)));
        for (size_t i = 0; i < size_; ++i) {
            new (fresh + i) T(std::move(data_[i]));
            data_[i].~T();
        }
        if (data_ != inline_ptr()) ::operator delete(data_);
        data_ = fresh;
        cap_ = n;
    }
    void clear_and_free() {
        clear();
        if (data_ != inline_ptr()) ::operator delete(data_);
        data_ = inline_ptr();
        cap_ = N;
    }
    void take(SmallVec&& o) {
        if (o.data_ == o.inline_ptr()) {
            for (size_t i = 0; i < o.size_; ++i) {
                new (inline_ptr() + i) T(std::move(o.data_[i]));
                o.data_[i].~T();
            }
            size_ = o.size_;
            o.size_ = 0;
        } else {
            data_ = o.data_;
            cap_ = o.cap_;
            size_ = o.size_;
            o.data_ = o.inline_ptr();
            o.cap_ = N;
            o.size_ = 0;
        }
    }

    alignas(T) unsigned char inline_[N * sizeof(T)];
    T* data_ = inline_ptr();
    size_t size_ = 0;
    size_t cap_ = N;
};

struct Str;
struct Pair;
struct Vector;
struct Lambda;
struct Builtin;
struct HashTable;
struct ValueArray;
struct Frame;
class ListIter;

// An environment: the innermost frame, or null for the global environment.
using Env = Ref<Frame>;

// ---------------------------------------------------------------------------
// Value

class Value {
public:
    // The thirteen variants, in tag order.
    enum Type : uint8_t {
        Nil,
        Bool,
        Int,
        Real,
        Str,
        Symbol,
        Pair,
        Vector,
        Lambda,
        Builtin,
        HashTable,
        Values,
        Unspecified,
    };

    Value() : tag_(Nil) { u_.i = 0; }  // the empty list
    Value(const Value& o) : tag_(o.tag_), u_(o.u_) {
        if (is_heap()) retain(u_.obj);
    }
    Value(Value&& o) noexcept : tag_(o.tag_), u_(o.u_) { o.tag_ = Nil; }
    Value& operator=(const Value& o) {
        Value(o).swap(*this);
        return *this;
    }
    Value& operator=(Value&& o) noexcept {
        Value(std::move(o)).swap(*this);
        return *this;
    }
    [[gnu::always_inline]] ~Value() {
        if (is_heap()) release(u_.obj);
    }
    void swap(Value& o) noexcept {
        std::swap(tag_, o.tag_);
        std::swap(u_, o.u_);
    }

    // Construction.
    static Value nil() { return Value(); }
    static Value unspecified() { return Value(Unspecified); }
    static Value boolean(bool b) {
        Value v(Bool);
        v.u_.b = b;
        return v;
    }
    static Value integer(int64_t i) {
        Value v(Int);
        v.u_.i = i;
        return v;
    }
    static Value real(double d) {
        Value v(Real);
        v.u_.d = d;
        return v;
    }
    static Value symbol(Sym s) {
        Value v(Symbol);
        v.u_.sym = s.id();
        return v;
    }
    static Value symbol(std::string_view name) { return symbol(Sym::intern(name)); }
    static Value string(std::string text);
    static Value cons(Value car, Value cdr);
    static Value vector(std::vector<Value> items = {});
    static Value values(std::vector<Value> items);
    static Value hash_table();
    static Value lambda(Ref<scheme::Lambda> l);
    static Value builtin(Ref<scheme::Builtin> b);
    // Wraps a heap object of one of the shared variants (adds a reference).
    static Value from_obj(Obj* o);

    // A fresh proper list of the given values, in order.
    static Value list(std::vector<Value> items);
    static Value list(std::initializer_list<Value> items);
    // A fresh list of [first, last) ending in `tail` (Nil for a proper list).
    static Value list(const Value* first, const Value* last, Value tail = Value());

    // Inspection.
    Type type() const { return static_cast<Type>(tag_); }
    bool is_nil() const { return tag_ == Nil; }
    bool is_bool() const { return tag_ == Bool; }
    bool is_int() const { return tag_ == Int; }
    bool is_real() const { return tag_ == Real; }
    bool is_number() const { return tag_ == Int || tag_ == Real; }
    bool is_str() const { return tag_ == Str; }
    bool is_symbol() const { return tag_ == Symbol; }
    bool is_pair() const { return tag_ == Pair; }
    bool is_vector() const { return tag_ == Vector; }
    bool is_lambda() const { return tag_ == Lambda; }
    bool is_builtin() const { return tag_ == Builtin; }
    bool is_procedure() const { return tag_ == Lambda || tag_ == Builtin; }
    bool is_hash_table() const { return tag_ == HashTable; }
    bool is_values() const { return tag_ == Values; }
    bool is_unspecified() const { return tag_ == Unspecified; }
    // Only #f is false.
    bool is_false() const { return tag_ == Bool && !u_.b; }
    bool truthy() const { return !is_false(); }
    bool is_symbol(Sym s) const { return tag_ == Symbol && u_.sym == s.id(); }

    // Accessors; the variant must match.
    bool as_bool() const { return u_.b; }
    int64_t as_int() const { return u_.i; }
    double as_real() const { return u_.d; }
    // An Int or a Real as a double.
    double as_number() const { return tag_ == Int ? static_cast<double>(u_.i) : u_.d; }
    Sym as_sym() const { return Sym(u_.sym); }
    const std::string& as_str() const;
    scheme::Pair* as_pair() const;
    scheme::Vector* as_vector() const;
    scheme::Lambda* as_lambda() const;
    scheme::Builtin* as_builtin() const;
    scheme::HashTable* as_hash_table() const;
    scheme::ValueArray* as_values() const;
    // The heap object of a shared variant, else null.
    Obj* obj() const { return is_heap() ? u_.obj : nullptr; }

    // Lists. car/cdr are absent for anything but a pair.
    std::optional<Value> car() const;
    std::optional<Value> cdr() const;
    ListIter iter() const;
    // The elements of a proper list; absent for an improper or circular list
    // and for non-lists.
    std::optional<std::vector<Value>> to_vec() const;
    // Nil, or a finite chain of pairs ending in Nil.
    bool is_list() const;

    // The write form and the display form.
    std::string repr() const;
    std::string display() const;

private:
    friend class Result;
    static constexpr uint8_t kErrorTag = 13;  // only inside a Result
    static constexpr uint32_t kHeapMask = (1u << Str) | (1u << Pair) | (1u << Vector) | (1u << Lambda) |
                                          (1u << Builtin) | (1u << HashTable) | (1u << Values) |
                                          (1u << kErrorTag);
    explicit Value(uint8_t tag) : tag_(tag) { u_.i = 0; }
    bool is_heap() const { return (kHeapMask >> tag_) & 1u; }
    static Value adopt(uint8_t tag, Obj* o) {  // takes a new reference
        Value v(tag);
        v.u_.obj = o;
        retain(o);
        return v;
    }

    uint8_t tag_;
    union {
        bool b;
        int64_t i;
        double d;
        uint32_t sym;
        Obj* obj;
    } u_;
};

// ---------------------------------------------------------------------------
// Errors and results

// The interpreter's error: one message. Errors are values passed up through
// every evaluation, never thrown.
struct Error {
    std::string message;
    // "Error { message: \"...\" }", for diagnostics.
    std::string debug() const;
};

// Builds an Error from a pattern whose "{}"s are replaced by the arguments in
// order: texts as they are, numbers in decimal, symbols by name and values in
// write form.
template <class... A>
Error error(std::string_view pattern, const A&... args);

struct ErrorObj : Obj {
    Error err;
    // Not counted as work: the error that ends a call whose work is spent
    // must still be made.
    explicit ErrorObj(Error e) : Obj(ObjKind::Error), err(std::move(e)) {
        detail::account(this, sizeof(ErrorObj) + err.message.size(), false);
    }
};

// A Value or an Error, in 16 bytes.
class [[nodiscard]] Result {
public:
    Result(Value v) : v_(std::move(v)) {}
    Result(Error e) : v_(Value::adopt(Value::kErrorTag, new ErrorObj(std::move(e)))) {}
    bool ok() const { return v_.tag_ != Value::kErrorTag; }
    explicit operator bool() const { return ok(); }
    Value& value() { return v_; }
    const Value& value() const { return v_; }
    Value take() { return std::move(v_); }
    const Error& error() const { return static_cast<ErrorObj*>(v_.u_.obj)->err; }
    const std::string& message() const { return error().message; }

private:
    Value v_;
};

// A T or an Error, for results that are not values.
template <class T>
class [[nodiscard]] Expected {
public:
    Expected(T v) : v_(std::move(v)) {}
    Expected(Error e) : v_(std::move(e)) {}
    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(v_); }
    const T& value() const { return std::get<0>(v_); }
    T take() { return std::move(std::get<0>(v_)); }
    const Error& error() const { return std::get<1>(v_); }

private:
    std::variant<T, Error> v_;
};

// Evaluates `expr` (a Result); on error returns it from the enclosing function
// (which must return Result), else binds its value to `var`.
#define SCHEME_TRY(var, expr)                      \
    auto var##_result_ = (expr);                   \
    if (!var##_result_) return var##_result_.error(); \
    Value var = var##_result_.take()

// ---------------------------------------------------------------------------
// The heap objects

struct Str : Obj {
    std::string text;
    explicit Str(std::string t) : Obj(ObjKind::Str), text(std::move(t)) {
        detail::account(this, sizeof(Str) + text.size());
    }
};

struct Pair : Container {
    Value car, cdr;
    Pair(Value a, Value d) : Container(ObjKind::Pair), car(std::move(a)), cdr(std::move(d)) {
        detail::account(this, sizeof(Pair));
    }
    static void* operator new(size_t n) { return detail::pool_alloc(n); }
    static void operator delete(void* p, size_t n) { detail::pool_free(p, n); }
};

struct Vector : Container {
    std::vector<Value> items;
    explicit Vector(std::vector<Value> v) : Container(ObjKind::Vector), items(std::move(v)) {
        detail::account(this, sizeof(Vector) + items.size() * sizeof(Value));
    }
};

// An immutable array: the result of `values`, and a closure's body.
struct ValueArray : Container {
    std::vector<Value> items;
    explicit ValueArray(std::vector<Value> v) : Container(ObjKind::Values), items(std::move(v)) {
        detail::account(this, sizeof(ValueArray) + items.size() * sizeof(Value));
    }
};

struct HashTable : Container {
    std::unordered_map<std::string, Value> map;
    HashTable() : Container(ObjKind::HashTable) { detail::account(this, sizeof(HashTable)); }
    // The slot of `key`, made (and counted) when new.
    Value& slot(std::string key);
};

struct Binding {
    Sym sym;
    Value value;
};

// An environment frame: bindings in creation order and the enclosing frame
// (null: the globals come next).
struct Frame : Container {
    SmallVec<Binding, 4> vars;
    Env parent;
    explicit Frame(Env p) : Container(ObjKind::Frame), parent(std::move(p)) { detail::account(this, sizeof(Frame)); }
    static void* operator new(size_t n) { return detail::pool_alloc(n); }
    static void operator delete(void* p, size_t n) { detail::pool_free(p, n); }
    // The newest binding of `s` in this frame only.
    Value* find(Sym s) {
        for (size_t i = vars.size(); i-- > 0;)
            if (vars[i].sym == s) return &vars[i].value;
        return nullptr;
    }
};

// A closure. Never changed after it is made (name_lambda makes a named copy).
struct Lambda : Container {
    std::vector<Sym> params;
    std::optional<Sym> rest;
    Ref<ValueArray> body;
    Env env;
    std::optional<Sym> name;
    // A named let's loop: each call's frame binds the name to the procedure
    // itself, ahead of the parameters, instead of a frame of its own that
    // the procedure's env would point back to. Without that cycle the loop
    // and everything its frames hold are freed as soon as the loop is done,
    // not left to the cycle collector.
    bool binds_self = false;
    Lambda() : Container(ObjKind::Lambda) { detail::account(this, sizeof(Lambda)); }
};

// Native procedures take the interpreter and the evaluated arguments, which
// they own for the call and may move from.
using Args = SmallVec<Value, 6>;
using BuiltinFn = Result (*)(Interp& interp, Args& args);

struct Builtin : Obj {
    std::string_view name;  // static text
    BuiltinFn func;
    uint32_t min_args;
    std::optional<uint32_t> max_args;  // absent: no upper limit
    Builtin(std::string_view n, BuiltinFn f, uint32_t lo, std::optional<uint32_t> hi)
        : Obj(ObjKind::Builtin), name(n), func(f), min_args(lo), max_args(hi) {
        detail::account(this, sizeof(Builtin), false);
    }
};

// ---------------------------------------------------------------------------
// List iteration

// Walks a list by its cdr chain. Stops at the first non-pair (ignoring an
// improper tail) and also after going once round a circular chain, so a walk
// always ends.
class ListIter {
public:
    explicit ListIter(Value rest) : rest_(std::move(rest)) {}
    std::optional<Value> next();
    // The part not yet visited.
    const Value& rest() const { return rest_; }
    // True once the walk found the chain to be circular.
    bool circular() const { return circular_; }

private:
    Value rest_;
    // Brent's cycle detection: a saved pair and the steps since saving it.
    Value saved_;
    uint64_t steps_ = 0, limit_ = 2;
    bool circular_ = false;
};

inline ListIter Value::iter() const { return ListIter(*this); }
inline scheme::Pair* Value::as_pair() const { return static_cast<scheme::Pair*>(u_.obj); }
inline scheme::Lambda* Value::as_lambda() const { return static_cast<scheme::Lambda*>(u_.obj); }
inline scheme::Builtin* Value::as_builtin() const { return static_cast<scheme::Builtin*>(u_.obj); }

[[gnu::always_inline]] inline std::optional<Value> ListIter::next() {
    if (circular_ || !rest_.is_pair()) return std::nullopt;
    detail::work(1);
    scheme::Pair* p = rest_.as_pair();
    Value item = p->car;
    rest_ = Value(p->cdr);
    if (rest_.is_pair()) {
        if (rest_.obj() == saved_.obj()) {
            circular_ = true;
        } else if (++steps_ == limit_) {
            saved_ = rest_;
            steps_ = 0;
            limit_ *= 2;
        }
    }
    return item;
}

// ---------------------------------------------------------------------------
// Printer and equivalences

namespace value {
// Appends the write form (write = true) or display form of `v` to `out`.
// Circular structures print with "..." where they come back round; the output
// of one call is capped (a huge shared structure ends in "...").
void write_value(std::string& out, const Value& v, bool write);
// The printed form of a real number.
void write_real(std::string& out, double d);
// eq?/eqv?: identity, with numbers, booleans, symbols and empty strings by value.
bool eqv(const Value& a, const Value& b);
// equal?: structural on strings, pairs and vectors; ends on circular input.
bool equal(const Value& a, const Value& b);
// A copy with fresh pairs and vectors; a circular structure gives a circular copy.
Value copy_tree(const Value& v);
}  // namespace value

// ---------------------------------------------------------------------------
// error() implementation

namespace detail {
inline void append_arg(std::string& out, std::string_view s) { out += s; }
inline void append_arg(std::string& out, const std::string& s) { out += s; }
inline void append_arg(std::string& out, const char* s) { out += s; }
inline void append_arg(std::string& out, char c) { out += c; }
inline void append_arg(std::string& out, Sym s) { out += s.name(); }
inline void append_arg(std::string& out, const Value& v) { value::write_value(out, v, true); }
template <class I>
    requires std::is_integral_v<I>
void append_arg(std::string& out, I i) {
    out += std::to_string(i);
}
void append_arg(std::string& out, double d);
}  // namespace detail

template <class... A>
Error error(std::string_view pattern, const A&... args) {
    Error e;
    size_t pos = 0;
    [[maybe_unused]] auto one = [&](const auto& arg) {
        size_t at = pattern.find("{}", pos);
        if (at == std::string_view::npos) return;
        e.message.append(pattern.substr(pos, at - pos));
        detail::append_arg(e.message, arg);
        pos = at + 2;
    };
    (one(args), ...);
    e.message.append(pattern.substr(pos));
    return e;
}

}  // namespace scheme
