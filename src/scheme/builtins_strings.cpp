// Strings, symbols, equality and the type predicates. Strings are counted in
// characters (UTF-8 scalar values) and compared byte by byte.

#include <algorithm>
#include <string>

#include "scheme/builtins.h"
#include "scheme/mod.h"

namespace scheme::builtins {
namespace {

// Byte offset of character `index` in `s`; `s.size()` for the end.
size_t char_offset(std::string_view s, size_t index) {
    // Counts the bytes that start a character and skips continuation bytes, whose top bits are 10.
    // In "héllo" index 2 gives offset 3, because é takes bytes 1 and 2. An index at or past the
    // character count runs to the end.
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (chars == index) return i;
        ++chars;
    }
    return s.size();
}

}  // namespace

Result not_(Interp&, Args& args) { return Value::boolean(args[0].is_false()); }
// Uses the same value::eqv as memv and assv, so eq? agrees with them about which values are the
// same.
Result eq_p(Interp&, Args& args) { return Value::boolean(value::eqv(args[0], args[1])); }
Result equal_p(Interp&, Args& args) { return Value::boolean(value::equal(args[0], args[1])); }
Result boolean_p(Interp&, Args& args) { return Value::boolean(args[0].is_bool()); }
Result string_p(Interp&, Args& args) { return Value::boolean(args[0].is_str()); }
Result symbol_p(Interp&, Args& args) { return Value::boolean(args[0].is_symbol()); }
Result procedure_p(Interp&, Args& args) { return Value::boolean(args[0].is_procedure()); }

// Works in two passes: the first checks types and adds up the bytes, the second copies. A wrong
// argument is thus reported before anything is allocated, and no arguments give an empty string.
Result string_append(Interp&, Args& args) {
    size_t size = 0;
    for (const Value& a : args) {
        if (!a.is_str()) return expected("string-append", "string", a);
        size += a.as_str().size();
    }
    detail::need_room(size);  // before the copy is made
    std::string out;
    out.reserve(size);
    for (const Value& a : args) out += a.as_str();
    return Value::string(std::move(out));
}

Result string_eq(Interp&, Args& args) {
    if (!args[0].is_str()) return expected("string=?", "string", args[0]);
    const std::string& first = args[0].as_str();
    // Compares each string with the first, which is enough because equality is transitive. The
    // first mismatch ends the walk, so later arguments are not type-checked; a single string gives
    // true.
    for (size_t k = 1; k < args.size(); ++k) {
        if (!args[k].is_str()) return expected("string=?", "string", args[k]);
        detail::work_for_bytes(first.size());
        if (args[k].as_str() != first) return Value::boolean(false);
    }
    return Value::boolean(true);
}

Result string_lt(Interp&, Args& args) {
    if (!args[0].is_str()) return expected("string<?", "string", args[0]);
    if (!args[1].is_str()) return expected("string<?", "string", args[1]);
    // The comparison cannot read past the end of the shorter string, so that length sets the
    // charge. When one string is a prefix of the other, the shorter is less: "ab" comes before
    // "abc".
    detail::work_for_bytes(std::min(args[0].as_str().size(), args[1].as_str().size()));
    // std::string compares as unsigned bytes (char_traits<char>::compare).
    return Value::boolean(args[0].as_str().compare(args[1].as_str()) < 0);
}

Result string_length(Interp&, Args& args) {
    if (!args[0].is_str()) return expected("string-length", "string", args[0]);
    detail::work(args[0].as_str().size() / 16);  // every byte is looked at
    return Value::integer(static_cast<int64_t>(utf8_length(args[0].as_str())));
}

Result substring(Interp&, Args& args) {
    if (!args[0].is_str()) return expected("substring", "string", args[0]);
    const std::string& s = args[0].as_str();
    detail::work(s.size() / 16);  // every byte is looked at
    auto start = integer_arg("substring", args[1]);
    if (!start) return start.error();
    // Counted in characters, like the start and end arguments, and also the default end when no
    // third argument is given.
    const int64_t n = static_cast<int64_t>(utf8_length(s));
    int64_t end = n;
    if (args.size() > 2) {
        auto e = integer_arg("substring", args[2]);
        if (!e) return e.error();
        end = e.value();
    }
    // Makes sure that 0 <= start <= end <= n, which the casts to size_t and the subtraction below
    // depend on. Equal bounds are allowed and give an empty string.
    if (start.value() < 0 || start.value() > end || end > n) return Error{"substring: index out of range"};
    size_t from = char_offset(s, static_cast<size_t>(start.value()));
    size_t to = char_offset(s, static_cast<size_t>(end));
    // substr takes a byte count, hence the difference of the offsets. For "héllo" from 1 to 3 the
    // offsets are 1 and 4, and the three bytes are "él".
    return Value::string(s.substr(from, to - from));
}

Result symbol_to_string(Interp&, Args& args) {
    if (!args[0].is_symbol()) return expected("symbol->string", "symbol", args[0]);
    return Value::string(args[0].as_sym().name());
}

Result string_to_symbol(Interp&, Args& args) {
    if (!args[0].is_str()) return expected("string->symbol", "string", args[0]);
    // The charge grows with the length of the text and is made before the symbol is created.
    detail::work_for_bytes(args[0].as_str().size());
    return Value::symbol(args[0].as_str());
}

// Moves the value out of args, so args[0] must not be read again after the call.
Result identity(Interp&, Args& args) { return std::move(args[0]); }
Result unspecified(Interp&, Args&) { return Value::unspecified(); }

}  // namespace scheme::builtins
