#include "scheme/value.h"

#include <charconv>
#include <cstddef>
#include <cmath>
#include <cstdio>
#include <deque>
#include <unordered_set>

namespace scheme {

// ---------------------------------------------------------------------------
// Symbols

namespace {
struct SymbolTable {
    std::deque<std::string> names;  // a deque never moves its elements
    std::unordered_map<std::string_view, uint32_t> ids;
};

SymbolTable& symbols() {
    thread_local SymbolTable table;
    return table;
}
}  // namespace

Sym Sym::intern(std::string_view name) {
    SymbolTable& t = symbols();
    auto it = t.ids.find(name);
    if (it != t.ids.end()) return Sym(it->second);
    // Symbols live as long as the thread: their memory stays counted. A new
    // one costs many steps: the table it joins grows, and is rehashed.
    const size_t bytes = (name.size() + 160 + 7) / 8 * 8;
    detail::need_room(bytes);
    detail::work(32 + name.size() / 64);
    detail::meter.bytes += bytes;
    auto id = static_cast<uint32_t>(t.names.size());
    const std::string& stored = t.names.emplace_back(name);
    t.ids.emplace(std::string_view(stored), id);
    return Sym(id);
}

const std::string& Sym::name() const { return symbols().names[id_]; }

size_t symbol_count() { return symbols().names.size(); }

// ---------------------------------------------------------------------------
// Object lifetime

namespace {
// Trivially destructible, so objects released by static destructors after the
// thread's storage is gone still find it.
struct Heap {
    size_t live = 0;
    size_t live_containers = 0;
    size_t containers_made = 0;
    // Every live container is on one of two lists, newest first: those made
    // since the last collection, and those that outlived one (gc_old).
    Container* young = nullptr;
    Container* old = nullptr;
    size_t live_old = 0;        // containers on the old list
    size_t old_after_full = 0;  // as many as there were after the last collection of all
    Obj* pending = nullptr;           // objects waiting to be freed, linked through their counts
    bool draining = false;
};

Heap& heap() {
    thread_local constinit Heap h;
    return h;
}

// A dead object's two counts are reused as the link of the pending list.
static_assert(offsetof(Obj, gc_refs) == offsetof(Obj, refs) + 4);
void set_link(Obj* o, Obj* next) { std::memcpy(&o->refs, &next, sizeof next); }
Obj* get_link(Obj* o) {
    Obj* next;
    std::memcpy(&next, &o->refs, sizeof next);
    return next;
}

bool is_container(ObjKind k) {
    switch (k) {
    case ObjKind::Pair:
    case ObjKind::Vector:
    case ObjKind::Lambda:
    case ObjKind::HashTable:
    case ObjKind::Values:
    case ObjKind::Frame:
        return true;
    default:
        return false;
    }
}

void free_object(Obj* o) {
    switch (o->kind) {
    case ObjKind::Str: delete static_cast<Str*>(o); break;
    case ObjKind::Pair: delete static_cast<Pair*>(o); break;
    case ObjKind::Vector: delete static_cast<Vector*>(o); break;
    case ObjKind::Lambda: delete static_cast<Lambda*>(o); break;
    case ObjKind::Builtin: delete static_cast<Builtin*>(o); break;
    case ObjKind::HashTable: delete static_cast<HashTable*>(o); break;
    case ObjKind::Values: delete static_cast<ValueArray*>(o); break;
    case ObjKind::Frame: delete static_cast<Frame*>(o); break;
    case ObjKind::Error: delete static_cast<ErrorObj*>(o); break;
    }
}
}  // namespace

Obj::Obj(ObjKind k) : kind(k) { ++heap().live; }
Obj::~Obj() {
    --heap().live;
    detail::meter.bytes -= size_t(words) * 8;
}

void detail::work_spent() { throw WorkSpent{}; }
void detail::memory_spent() { throw std::bad_alloc(); }

Value& HashTable::slot(std::string key) {
    auto found = map.find(key);
    if (found != map.end()) return found->second;
    // A node of the table: the key, the value and the table's own links.
    const size_t bytes = (key.size() + 64 + 7) / 8 * 8;
    detail::need_room(bytes);
    detail::work(1 + key.size() / 64);
    Value& slot = map[std::move(key)];
    detail::meter.bytes += bytes;
    words += static_cast<uint32_t>(bytes / 8);
    return slot;
}

Container::Container(ObjKind k) : Obj(k) {
    Heap& h = heap();
    ++h.live_containers;
    ++h.containers_made;
    gc_next = h.young;
    if (gc_next) gc_next->gc_prev = this;
    h.young = this;
}

Container::~Container() {
    Heap& h = heap();
    --h.live_containers;
    if (gc_old) --h.live_old;
    if (gc_prev)
        gc_prev->gc_next = gc_next;
    else
        (gc_old ? h.old : h.young) = gc_next;
    if (gc_next) gc_next->gc_prev = gc_prev;
}

// Freeing an object releases its fields, which may free further objects; they
// are queued instead of freed recursively, so long chains cost no stack.
void destroy(Obj* o) {
    Heap& h = heap();
    set_link(o, h.pending);
    h.pending = o;
    if (h.draining) return;
    h.draining = true;
    while (h.pending) {
        Obj* next = h.pending;
        h.pending = get_link(next);
        free_object(next);
    }
    h.draining = false;
}

// ---------------------------------------------------------------------------
// Block pools for pairs and frames

namespace {
constexpr uint32_t kPoolKeep = 4096;  // free blocks kept per size

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    size_t size[2] = {sizeof(Pair), sizeof(Frame)};
    FreeBlock* head[2] = {nullptr, nullptr};
    uint32_t count[2] = {0, 0};
    bool closed = false;  // the thread is ending: no more keeping
};

thread_local constinit Pools pools;

// Frees the kept blocks when the thread ends.
struct PoolReaper {
    ~PoolReaper() {
        pools.closed = true;
        for (int i = 0; i < 2; ++i)
            while (FreeBlock* b = pools.head[i]) {
                pools.head[i] = b->next;
                ::operator delete(b);
            }
    }
};

// Unused where AddressSanitizer takes over the allocations.
[[maybe_unused]] int pool_index(size_t size) {
    if (size == pools.size[0]) return 0;
    if (size == pools.size[1]) return 1;
    return -1;
}
}  // namespace

void* detail::pool_alloc(size_t size) {
#ifndef __SANITIZE_ADDRESS__
    int i = pool_index(size);
    if (i >= 0 && pools.head[i]) {
        FreeBlock* b = pools.head[i];
        pools.head[i] = b->next;
        --pools.count[i];
        return b;
    }
    thread_local PoolReaper reaper;  // registered on the thread's first allocation
    (void)reaper;
#endif
    return ::operator new(size);
}

void detail::pool_free(void* p, size_t size) {
#ifndef __SANITIZE_ADDRESS__
    int i = pool_index(size);
    if (i >= 0 && !pools.closed && pools.count[i] < kPoolKeep) {
        auto* b = static_cast<FreeBlock*>(p);
        b->next = pools.head[i];
        pools.head[i] = b;
        ++pools.count[i];
        return;
    }
#endif
    ::operator delete(p);
}

size_t live_objects() { return heap().live; }
size_t live_containers() { return heap().live_containers; }
size_t containers_made() { return heap().containers_made; }

namespace {
template <class F>
void for_each_child(Container* c, F&& f) {
    auto visit = [&](const Value& v) {
        if (Obj* o = v.obj()) f(o);
    };
    switch (c->kind) {
    case ObjKind::Pair: {
        auto* p = static_cast<Pair*>(c);
        visit(p->car);
        visit(p->cdr);
        break;
    }
    case ObjKind::Vector:
        for (const Value& v : static_cast<Vector*>(c)->items) visit(v);
        break;
    case ObjKind::Values:
        for (const Value& v : static_cast<ValueArray*>(c)->items) visit(v);
        break;
    case ObjKind::HashTable:
        for (const auto& kv : static_cast<HashTable*>(c)->map) visit(kv.second);
        break;
    case ObjKind::Frame: {
        auto* fr = static_cast<Frame*>(c);
        for (const Binding& b : fr->vars) visit(b.value);
        if (fr->parent) f(fr->parent.get());
        break;
    }
    case ObjKind::Lambda: {
        auto* l = static_cast<Lambda*>(c);
        if (l->body) f(l->body.get());
        if (l->env) f(l->env.get());
        break;
    }
    default:
        break;
    }
}

void clear_children(Container* c) {
    switch (c->kind) {
    case ObjKind::Pair: {
        auto* p = static_cast<Pair*>(c);
        p->car = Value();
        p->cdr = Value();
        break;
    }
    case ObjKind::Vector: static_cast<Vector*>(c)->items.clear(); break;
    case ObjKind::Values: static_cast<ValueArray*>(c)->items.clear(); break;
    case ObjKind::HashTable: static_cast<HashTable*>(c)->map.clear(); break;
    case ObjKind::Frame: {
        auto* fr = static_cast<Frame*>(c);
        fr->vars.clear();
        fr->parent = nullptr;
        break;
    }
    case ObjKind::Lambda: {
        auto* l = static_cast<Lambda*>(c);
        l->body = nullptr;
        l->env = nullptr;
        break;
    }
    default:
        break;
    }
}

// Moves every container of the list `from` to the front of the list `to`,
// marking them old or young; returns how many it moved.
size_t move_all(Container*& from, Container*& to, uint8_t old) {
    if (!from) return 0;
    size_t moved = 0;
    Container* last = from;
    for (Container* c = from; c; c = c->gc_next) {
        c->gc_old = old;
        last = c;
        ++moved;
    }
    last->gc_next = to;
    if (to) to->gc_prev = last;
    to = from;
    from = nullptr;
    return moved;
}

bool is_young_container(const Obj* o) { return is_container(o->kind) && !o->gc_old; }

// Trial deletion among the young containers: one whose references all come
// from other young containers is kept only if a young container referenced
// from elsewhere (an old container, or a Value outside the heap) reaches it.
// The survivors become old.
void collect_young(Heap& h) {
    for (Container* c = h.young; c; c = c->gc_next) {
        c->gc_refs = c->refs;
        c->gc_mark = 0;
    }
    for (Container* c = h.young; c; c = c->gc_next)
        for_each_child(c, [](Obj* o) {
            if (is_young_container(o)) --o->gc_refs;
        });
    std::vector<Container*> work;
    for (Container* c = h.young; c; c = c->gc_next)
        if (c->gc_refs > 0) {
            c->gc_mark = 1;
            work.push_back(c);
        }
    while (!work.empty()) {
        Container* c = work.back();
        work.pop_back();
        for_each_child(c, [&](Obj* o) {
            if (is_young_container(o) && !o->gc_mark) {
                o->gc_mark = 1;
                work.push_back(static_cast<Container*>(o));
            }
        });
    }
    std::vector<Container*> garbage;
    for (Container* c = h.young; c; c = c->gc_next)
        if (!c->gc_mark) garbage.push_back(c);
    for (Container* c : garbage) retain(c);
    for (Container* c : garbage) clear_children(c);
    for (Container* c : garbage) release(c);
    h.live_old += move_all(h.young, h.old, 1);
}
}  // namespace

void collect_cycles() {
    Heap& h = heap();
    move_all(h.old, h.young, 0);
    h.live_old = 0;
    collect_young(h);
    h.old_after_full = h.live_old;
}

void collect_recent_cycles() {
    Heap& h = heap();
    if (h.live_old > h.old_after_full + h.old_after_full / 2)
        collect_cycles();
    else
        collect_young(h);
}

// ---------------------------------------------------------------------------
// Value

Value Value::string(std::string text) { return adopt(Str, new scheme::Str(std::move(text))); }
Value Value::cons(Value car, Value cdr) { return adopt(Pair, new scheme::Pair(std::move(car), std::move(cdr))); }
Value Value::vector(std::vector<Value> items) { return adopt(Vector, new scheme::Vector(std::move(items))); }
Value Value::values(std::vector<Value> items) { return adopt(Values, new ValueArray(std::move(items))); }
Value Value::hash_table() { return adopt(HashTable, new scheme::HashTable()); }
Value Value::lambda(Ref<scheme::Lambda> l) { return adopt(Lambda, l.get()); }
Value Value::builtin(Ref<scheme::Builtin> b) { return adopt(Builtin, b.get()); }

Value Value::from_obj(Obj* o) {
    switch (o->kind) {
    case ObjKind::Str: return adopt(Str, o);
    case ObjKind::Pair: return adopt(Pair, o);
    case ObjKind::Vector: return adopt(Vector, o);
    case ObjKind::Lambda: return adopt(Lambda, o);
    case ObjKind::Builtin: return adopt(Builtin, o);
    case ObjKind::HashTable: return adopt(HashTable, o);
    case ObjKind::Values: return adopt(Values, o);
    default: return Value::unspecified();
    }
}

Value Value::list(const Value* first, const Value* last, Value tail) {
    Value out = std::move(tail);
    while (last != first) {
        --last;
        out = cons(*last, std::move(out));
    }
    return out;
}

Value Value::list(std::vector<Value> items) {
    Value out;
    for (size_t i = items.size(); i-- > 0;) out = cons(std::move(items[i]), std::move(out));
    return out;
}

Value Value::list(std::initializer_list<Value> items) { return list(items.begin(), items.end()); }

const std::string& Value::as_str() const { return static_cast<scheme::Str*>(u_.obj)->text; }
scheme::Vector* Value::as_vector() const { return static_cast<scheme::Vector*>(u_.obj); }
scheme::HashTable* Value::as_hash_table() const { return static_cast<scheme::HashTable*>(u_.obj); }
ValueArray* Value::as_values() const { return static_cast<ValueArray*>(u_.obj); }

std::optional<Value> Value::car() const {
    if (!is_pair()) return std::nullopt;
    return as_pair()->car;
}

std::optional<Value> Value::cdr() const {
    if (!is_pair()) return std::nullopt;
    return as_pair()->cdr;
}

namespace {
// Floyd's walk along a cdr chain: calls `each` for every element and returns
// the final tail, or absent when the chain is circular.
template <class F>
std::optional<Value> walk_chain(const Value& list, F&& each) {
    const Value* fast = &list;
    const Value* slow = &list;
    bool move_slow = false;
    while (fast->is_pair()) {
        detail::work(1);
        each(fast->as_pair()->car);
        fast = &fast->as_pair()->cdr;
        if (move_slow) slow = &slow->as_pair()->cdr;
        move_slow = !move_slow;
        if (fast->is_pair() && fast->obj() == slow->obj()) return std::nullopt;
    }
    return *fast;
}
}  // namespace

std::optional<std::vector<Value>> Value::to_vec() const {
    std::vector<Value> out;
    auto end = walk_chain(*this, [&](const Value& v) { out.push_back(v); });
    if (!end || !end->is_nil()) return std::nullopt;
    return out;
}

bool Value::is_list() const {
    auto end = walk_chain(*this, [](const Value&) {});
    return end && end->is_nil();
}

std::string Value::repr() const {
    std::string out;
    value::write_value(out, *this, true);
    return out;
}

std::string Value::display() const {
    std::string out;
    value::write_value(out, *this, false);
    return out;
}

// ---------------------------------------------------------------------------
// Errors

std::string Error::debug() const {
    std::string out = "Error { message: ";
    value::write_value(out, Value::string(message), true);
    out += " }";
    return out;
}

namespace detail {
void append_arg(std::string& out, double d) { value::write_real(out, d); }
}  // namespace detail

// ---------------------------------------------------------------------------
// Printer

namespace value {

void write_real(std::string& out, double d) {
    if (std::isnan(d)) {
        out += "NaN";
        return;
    }
    if (std::isinf(d)) {
        out += d < 0 ? "-inf" : "inf";
        return;
    }
    char buf[64];
    if (std::fabs(d) < 1e15 && d == std::trunc(d)) {
        auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 1);
        out.append(buf, r.ptr);
        return;
    }
    // Shortest round-trip digits, then laid out without an exponent.
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    if (s.front() == '-') {
        out += '-';
        s.remove_prefix(1);
    }
    size_t e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e))
        if (c != '.') digits += c;
    int exp = 0;
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp);
    int n = static_cast<int>(digits.size());
    if (exp < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exp - 1), '0');
        out += digits;
    } else if (exp >= n - 1) {
        out += digits;
        out.append(static_cast<size_t>(exp - (n - 1)), '0');
    } else {
        out.append(digits, 0, static_cast<size_t>(exp + 1));
        out += '.';
        out.append(digits, static_cast<size_t>(exp + 1));
    }
}

namespace {
constexpr size_t kMaxPrint = 4u << 20;  // bytes one call may add
constexpr size_t kFreshMemory = 64u << 10;

bool is_escaped(char c) { return c == '\n' || c == '"' || c == '\\'; }

// The index of the first byte from `i` on that the write form escapes, or the
// size of `s`. Looks at eight bytes at a time: long strings are common keys.
size_t next_escaped(std::string_view s, size_t i) {
    constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    auto has_byte = [](uint64_t word, unsigned char c) {
        const uint64_t x = word ^ (kOnes * c);
        return (x - kOnes) & ~x & kHighs;
    };
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if (has_byte(word, '\n') | has_byte(word, '"') | has_byte(word, '\\')) break;
    }
    for (; i < s.size(); ++i)
        if (is_escaped(s[i])) return i;
    return s.size();
}

void write_atom(std::string& out, const Value& v, bool write) {
    switch (v.type()) {
    case Value::Nil: out += "()"; break;
    case Value::Bool: out += v.as_bool() ? "#t" : "#f"; break;
    case Value::Int: {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v.as_int());
        out.append(buf, r.ptr);
        break;
    }
    case Value::Real: write_real(out, v.as_real()); break;
    case Value::Str: {
        const std::string& text = v.as_str();
        // The text is the printer's own memory until it becomes a value:
        // a long string must fit in the call's room before it is copied.
        detail::need_room(out.size() + text.size() + 2);
        if (!write) {
            out += text;
            break;
        }
        out += '"';
        // Runs without a character to escape are copied whole.
        size_t from = 0;
        for (size_t i = next_escaped(text, 0); i < text.size(); i = next_escaped(text, from)) {
            out.append(text, from, i - from);
            out += text[i] == '\n' ? "\\n" : text[i] == '"' ? "\\\"" : "\\\\";
            from = i + 1;
        }
        out.append(text, from, text.size() - from);
        out += '"';
        break;
    }
    case Value::Symbol: out += v.as_sym().name(); break;
    case Value::Lambda: {
        out += "#<procedure ";
        const auto& name = v.as_lambda()->name;
        if (name) out += name->name();
        out += '>';
        break;
    }
    case Value::Builtin:
        out += "#<primitive ";
        out += v.as_builtin()->name;
        out += '>';
        break;
    case Value::HashTable: out += "#<hash-table>"; break;
    case Value::Unspecified: break;
    default: break;
    }
}

// One container being printed: a list (its next pair or final tail) or an
// array (vector or values, by index).
struct PrintTask {
    Value container;  // keeps it alive and identifies it for cycle checks
    Value next;       // list: the rest of the chain
    Value slow;       // list: Floyd's slow walker
    size_t index = 0;
    bool first = true;
    bool slow_step = false;
    bool closing = false;  // list: the dotted tail has been printed
};

struct Printer {
    std::string& out;
    bool write;
    std::vector<PrintTask> stack;
    std::unordered_set<const Obj*> active;  // used once the stack is deep

    bool on_stack(const Obj* o) const {
        if (stack.size() <= 16) {
            for (const PrintTask& t : stack)
                if (t.container.obj() == o) return true;
            return false;
        }
        return active.count(o) != 0;
    }
    void push(const Value& v) {
        PrintTask t;
        t.container = v;
        if (v.is_pair()) {
            t.next = v;
            t.slow = v;
        }
        stack.push_back(std::move(t));
        if (stack.size() == 17)
            for (const PrintTask& s : stack) active.insert(s.container.obj());
        else if (stack.size() > 17)
            active.insert(v.obj());
    }
    void pop() {
        if (stack.size() > 16) active.erase(stack.back().container.obj());
        stack.pop_back();
        if (stack.size() == 16) active.clear();
    }
    // Prints an atom, or opens a container (printed by later steps).
    void emit(const Value& v) {
        switch (v.type()) {
        case Value::Pair:
        case Value::Vector:
        case Value::Values:
            if (on_stack(v.obj())) {
                out += "...";
                return;
            }
            if (v.is_pair()) out += '(';
            if (v.is_vector()) out += "#(";
            push(v);
            return;
        default:
            write_atom(out, v, write);
        }
    }
    // Advances the top task by one element.
    void step() {
        PrintTask& t = stack.back();
        if (t.container.is_pair()) {
            if (t.closing) {
                out += ')';
                pop();
                return;
            }
            if (t.next.is_pair()) {
                if (!t.first && t.next.obj() == t.slow.obj()) {  // came round a circular chain
                    out += " ...)";
                    pop();
                    return;
                }
                if (!t.first) out += ' ';
                t.first = false;
                Value item = t.next.as_pair()->car;
                t.next = Value(t.next.as_pair()->cdr);
                if (t.slow_step) t.slow = Value(t.slow.as_pair()->cdr);
                t.slow_step = !t.slow_step;
                emit(item);
                return;
            }
            if (t.next.is_nil()) {
                out += ')';
                pop();
                return;
            }
            out += " . ";
            t.closing = true;
            Value tail = t.next;
            emit(tail);
            return;
        }
        const std::vector<Value>& items =
            t.container.is_vector() ? t.container.as_vector()->items : t.container.as_values()->items;
        if (t.index >= items.size()) {
            if (t.container.is_vector()) out += ')';
            pop();
            return;
        }
        if (t.index > 0) out += ' ';
        Value item = items[t.index++];
        emit(item);
    }
};
}  // namespace

void write_value(std::string& out, const Value& v, bool write) {
    Printer p{out, write, {}, {}};
    size_t limit = out.size() + kMaxPrint;
    // A value printed on its own, a long string most of all, costs the
    // bytes it writes like every element of a list does.
    size_t before = out.size(), capacity = out.capacity();
    // Text that outgrows its memory is copied to more. Past 64 KiB that
    // memory comes fresh from the system, and on a busy machine its pages
    // cost far more than the printing: a step for every byte.
    auto charge_growth = [&] {
        if (out.capacity() == capacity) return;
        capacity = out.capacity();
        if (capacity > kFreshMemory) detail::work(capacity);
    };
    p.emit(v);
    detail::work_for_text(out.size() - before);
    charge_growth();
    while (!p.stack.empty()) {
        if (out.size() > limit) {
            out += "...";
            return;
        }
        // The text printed so far is memory of the call's too.
        detail::need_room(out.size());
        before = out.size();
        p.step();
        detail::work(2);
        detail::work_for_text(out.size() - before);
        charge_growth();
    }
}

bool eqv(const Value& a, const Value& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case Value::Nil:
    case Value::Unspecified: return true;
    case Value::Bool: return a.as_bool() == b.as_bool();
    case Value::Int: return a.as_int() == b.as_int();
    case Value::Real: {
        double x = a.as_real(), y = b.as_real();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case Value::Str: return a.obj() == b.obj() || (a.as_str().empty() && b.as_str().empty());
    case Value::Symbol: return a.as_sym() == b.as_sym();
    case Value::Values: return false;
    default: return a.obj() == b.obj();
    }
}

namespace {
struct PtrPairHash {
    size_t operator()(const std::pair<const Obj*, const Obj*>& p) const {
        return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
    }
};
}  // namespace

bool equal(const Value& a, const Value& b) {
    std::vector<std::pair<Value, Value>> work;
    work.emplace_back(a, b);
    // Past a number of steps, pairs of containers already compared (or being
    // compared) are skipped, so circular structures end.
    constexpr size_t kTrackAfter = 100000;
    size_t steps = 0;
    std::unordered_set<std::pair<const Obj*, const Obj*>, PtrPairHash> seen;
    while (!work.empty()) {
        auto [x, y] = std::move(work.back());
        work.pop_back();
        detail::work(6);  // two nodes read far apart, two values copied
        if (x.is_str() && y.is_str()) {
            detail::work_for_bytes(x.as_str().size());
            if (x.as_str() != y.as_str()) return false;
            continue;
        }
        bool pairs = x.is_pair() && y.is_pair();
        bool vectors = x.is_vector() && y.is_vector();
        if (!pairs && !vectors) {
            if (!eqv(x, y)) return false;
            continue;
        }
        if (x.obj() == y.obj()) continue;
        if (++steps > kTrackAfter && !seen.emplace(x.obj(), y.obj()).second) continue;
        if (pairs) {
            work.emplace_back(x.as_pair()->cdr, y.as_pair()->cdr);
            work.emplace_back(x.as_pair()->car, y.as_pair()->car);
            continue;
        }
        const auto& xs = x.as_vector()->items;
        const auto& ys = y.as_vector()->items;
        if (xs.size() != ys.size()) return false;
        for (size_t i = xs.size(); i-- > 0;) work.emplace_back(xs[i], ys[i]);
    }
    return true;
}

Value copy_tree(const Value& v) {
    if (!v.is_pair() && !v.is_vector()) return v;
    // Tasks: copy `src` into `*slot`, or (slot null) finish `src`. A container
    // being copied maps to its copy, so a circular source gives a circular
    // copy; after very many copies finished entries are kept too, which bounds
    // the work on hugely shared structures.
    struct Task {
        Value src;
        Value* slot;
    };
    constexpr size_t kShareAfter = size_t(1) << 22;
    size_t copies = 0;
    std::unordered_map<const Obj*, Value> active;
    Value result;
    std::vector<Task> work;
    work.push_back({v, &result});
    while (!work.empty()) {
        Task t = std::move(work.back());
        work.pop_back();
        if (!t.slot) {
            if (copies < kShareAfter) active.erase(t.src.obj());
            continue;
        }
        if (!t.src.is_pair() && !t.src.is_vector()) {
            *t.slot = t.src;
            continue;
        }
        auto it = active.find(t.src.obj());
        if (it != active.end()) {
            *t.slot = it->second;
            continue;
        }
        ++copies;
        work.push_back({t.src, nullptr});
        if (t.src.is_pair()) {
            *t.slot = Value::cons(Value(), Value());
            scheme::Pair* np = t.slot->as_pair();
            active.emplace(t.src.obj(), *t.slot);
            work.push_back({t.src.as_pair()->cdr, &np->cdr});
            work.push_back({t.src.as_pair()->car, &np->car});
        } else {
            const auto& items = t.src.as_vector()->items;
            *t.slot = Value::vector(std::vector<Value>(items.size(), Value::unspecified()));
            scheme::Vector* nv = t.slot->as_vector();
            active.emplace(t.src.obj(), *t.slot);
            for (size_t i = items.size(); i-- > 0;) work.push_back({items[i], &nv->items[i]});
        }
    }
    return result;
}

}  // namespace value
}  // namespace scheme
