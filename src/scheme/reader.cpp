/*
 * Turns script text into values by recursive descent. read_all alternates skip_ws and read until
 * the text ends; read limits the nesting depth, and read_nested picks a helper by the first
 * character, which calls read again for the data inside it. They share the position pos in src: on
 * success a helper leaves it just past what it consumed, where the next one starts. A failure is
 * returned as a value through the callers and ends the whole read, with the line of pos in its
 * message. Tokens are tried as numbers first and become symbols only when that fails.
 */
#include "scheme/reader.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "scheme/stack.h"

namespace scheme {

namespace {
bool is_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// Ends a token. The quasiquote and unquote characters and '#' are not in the set, so they start a
// form only at the start of a datum: "a,b" is one symbol.
bool is_delimiter(char c) {
    return is_space(c) || c == '"' || c == '\'' || c == '(' || c == ')' || c == ';' || c == '[' || c == ']';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alnum(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Decodes each character to its code point, because the bit patterns alone do not show overlong
// forms or surrogates. The bytes e2 82 ac give 0x02, then 0x82, then 0x20ac, which passes; c0 80
// gives 0, which needs no second byte and is refused.
bool valid_utf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t n;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            n = 1;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            n = 2;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte is at i + n, so a character cut off by the end of the text is
        // refused before the loop below can read past it.
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are invalid.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10ffff ||
            (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += n + 1;
    }
    return true;
}

// Why strings and symbols may not hold `s`, or nothing when they may: they
// hold valid UTF-8 without a NUL, at which the text of a message or a label
// would end. `what` is "string" or "symbol".
std::optional<std::string> text_fault(std::string_view s, std::string_view what) {
    // error() serves only to format the text here; the caller's fail adds the script name and
    // line.
    if (s.find('\0') != std::string_view::npos) return error("NUL byte in {}", what).message;
    if (!valid_utf8(s)) return error("invalid UTF-8 in {}", what).message;
    return std::nullopt;
}

// Length in bytes of the UTF-8 character starting with `c` (1 for stray bytes).
size_t utf8_length(unsigned char c) {
    // Judges by the first byte alone, so the length may reach past the end of the text; read_hash
    // shortens it.
    if ((c & 0xe0) == 0xc0) return 2;
    if ((c & 0xf0) == 0xe0) return 3;
    if ((c & 0xf8) == 0xf0) return 4;
    return 1;
}

// An optional sign and one or more digits, within 64 bits.
std::optional<int64_t> parse_integer(std::string_view t) {
    size_t start = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    // Covers a lone sign as well as an empty token, which also makes the t[0] below valid.
    if (t.size() == start) return std::nullopt;
    for (size_t i = start; i < t.size(); ++i)
        if (!is_digit(t[i])) return std::nullopt;
    // from_chars takes a "-" but not a "+".
    std::string_view digits = t[0] == '+' ? t.substr(1) : t;
    int64_t v = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // Too many digits for 64 bits also end here. parse_number then tries parse_real, so
    // 9223372036854775808 is read as a real.
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return std::nullopt;
    return v;
}

// Folds only `a`; `b` must already be in lower case.
bool equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

// Decimal floating point: [sign] (digits [. digits] | . digits) [e [sign] digits],
// or a sign followed by inf, infinity or nan in any case.
std::optional<double> parse_real(std::string_view t) {
    bool negative = false;
    bool signed_ = false;
    std::string_view body = t;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        signed_ = true;
        body.remove_prefix(1);
    }
    if (signed_) {
        if (equal_nocase(body, "inf") || equal_nocase(body, "infinity"))
            return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        if (equal_nocase(body, "nan")) {
            double nan = std::numeric_limits<double>::quiet_NaN();
            return negative ? -nan : nan;
        }
    }
    size_t i = 0, n = body.size();
    size_t int_digits = 0, frac_digits = 0;
    while (i < n && is_digit(body[i])) ++i, ++int_digits;
    if (i < n && body[i] == '.') {
        ++i;
        while (i < n && is_digit(body[i])) ++i, ++frac_digits;
    }
    // Digits may be missing on one side of the point but not on both: "5." and ".5" pass, while
    // "." and "..." are refused and so can be symbols.
    if (int_digits + frac_digits == 0) return std::nullopt;
    if (i < n && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < n && (body[i] == '+' || body[i] == '-')) ++i;
        size_t exp_digits = 0;
        while (i < n && is_digit(body[i])) ++i, ++exp_digits;
        if (exp_digits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    double v = 0;
    // The sign was cut off above because from_chars takes no "+"; it is applied again at the end.
    auto r = std::from_chars(body.data(), body.data() + n, v, std::chars_format::general);
    // Out of range gives an error code; the nearest value (0 or infinity) is meant.
    if (r.ec == std::errc::result_out_of_range) {
        // strtod needs a terminating NUL, which a view into the source does not have.
        std::string copy(body);
        v = std::strtod(copy.c_str(), nullptr);
    } else if (r.ec != std::errc() || r.ptr != body.data() + n) {
        return std::nullopt;
    }
    return negative ? -v : v;
}
}  // namespace

// Tries an integer, then a ratio, then a real. Absent means that the token is not a number, which
// is no error: read_atom makes a symbol of it.
std::optional<Value> reader::parse_number(std::string_view t) {
    if (auto i = parse_integer(t)) return Value::integer(*i);
    size_t slash = t.find('/');
    // A token with a slash is decided here and never reaches parse_real: "6/3" is the integer 2,
    // "-7/2" the real -3.5, and "/" and "1/0" are not numbers.
    if (slash != std::string_view::npos) {
        auto num = parse_integer(t.substr(0, slash));
        auto den = parse_integer(t.substr(slash + 1));
        if (!num || !den || *den == 0) return std::nullopt;
        // This quotient, 2^63, does not fit in 64 bits, and both % and / would be undefined for
        // it, so the test must come before them.
        if (*den == -1 && *num == std::numeric_limits<int64_t>::min())
            return Value::real(-static_cast<double>(*num));
        if (*num % *den == 0) return Value::integer(*num / *den);
        return Value::real(static_cast<double>(*num) / static_cast<double>(*den));
    }
    if (t.empty()) return std::nullopt;
    bool candidate = is_digit(t[0]) || ((t[0] == '+' || t[0] == '-' || t[0] == '.') && t.size() > 1);
    if (!candidate) return std::nullopt;
    if (auto d = parse_real(t)) return Value::real(*d);
    return std::nullopt;
}

Error Reader::fail(std::string_view message) const {
    size_t line = 1;
    size_t end = pos < src.size() ? pos : src.size();
    for (size_t i = 0; i < end; ++i)
        if (src[i] == '\n') ++line;
    return error("{}:{}: {}", name, line, message);
}

Expected<std::vector<Value>> Reader::read_all() {
    std::vector<Value> out;
    for (;;) {
        // Skipping before the end test lets a text finish with blanks or comments; read would
        // report an unexpected end there.
        if (auto err = skip_ws()) return *err;
        if (at_end()) return out;
        Result r = read();
        if (!r) return r.error();
        out.push_back(r.take());
    }
}

// Skips blanks and the three kinds of comment. It can fail, since a block comment may lack its end
// and a datum comment has to read its datum.
std::optional<Error> Reader::skip_ws() {
    while (!at_end()) {
        char c = src[pos];
        if (is_space(c)) {
            ++pos;
        } else if (c == ';') {
            while (!at_end() && src[pos] != '\n') ++pos;
        } else if (c == '#' && pos + 1 < src.size() && src[pos + 1] == ';') {
            pos += 2;
            // Reads one whole datum and drops it, so a fault inside it still counts. As read skips
            // comments first, "#;#;a b c" drops both a and b and leaves c.
            Result r = read();
            if (!r) return r.error();
        } else if (c == '#' && pos + 1 < src.size() && src[pos + 1] == '|') {
            pos += 2;
            // Block comments nest: "#| a #| b |# c |#" goes 1, 2, 1, 0. Both characters of a mark
            // are passed at once, so that the bar in "#|#" does not also begin a closing mark.
            size_t depth = 1;
            while (depth > 0) {
                if (at_end()) return fail("unterminated block comment");
                if (src[pos] == '#' && pos + 1 < src.size() && src[pos + 1] == '|') {
                    ++depth;
                    pos += 2;
                } else if (src[pos] == '|' && pos + 1 < src.size() && src[pos + 1] == '#') {
                    --depth;
                    pos += 2;
                } else {
                    ++pos;
                }
            }
        } else {
            break;
        }
    }
    return std::nullopt;
}

Result Reader::read() {
    // Each level costs stack: text nested too deep is refused before it eats
    // the memory.
    if (depth_ >= max_depth) return fail(error("nesting deeper than {} levels", max_depth).message);
    // Counts the reads in progress, including those for quotes and datum comments. Failures come
    // back as values, so the count is restored after them too.
    ++depth_;
    Result r = read_nested();
    --depth_;
    return r;
}

Result Reader::read_nested() {
    // Nesting recurses; deep nesting continues on a fresh stack segment.
    return stack::maybe_grow([&]() -> Result {
        // Needed for callers that have not skipped yet, such as read_quoted: "' a" is the same as
        // "'a". It also removes "#;" and "#|", so read_hash does not meet them.
        if (auto err = skip_ws()) return *err;
        if (at_end()) return fail("unexpected end of input");
        char c = src[pos];
        switch (c) {
        case '"': return read_string();
        case '#': return read_hash();
        case '\'': ++pos; return read_quoted(Sym::intern("quote"));
        case '`': ++pos; return read_quoted(Sym::intern("quasiquote"));
        case ',':
            if (pos + 1 < src.size() && src[pos + 1] == '@') {
                pos += 2;
                return read_quoted(Sym::intern("unquote-splicing"));
            }
            ++pos;
            return read_quoted(Sym::intern("unquote"));
        case '(': ++pos; return read_list(')');
        case '[': ++pos; return read_list(']');
        // A closer of the wrong kind ends here as well: in "(a]" read_list does not take ']' as
        // its end and calls read for it.
        case ')':
        case ']': return fail("unexpected ')'");
        default: return read_atom();
        }
    });
}

// Wraps the next datum in a two-element list, so 'x becomes (quote x). The caller has already
// moved pos past the prefix.
Result Reader::read_quoted(Sym head) {
    Result d = read();
    if (!d) return d;
    return Value::list({Value::symbol(head), d.take()});
}

std::string_view Reader::read_token() {
    size_t start = pos;
    while (!at_end() && !is_delimiter(src[pos])) ++pos;
    return src.substr(start, pos - start);
}

Result Reader::read_atom() {
    std::string_view token = read_token();
    if (token.empty()) return fail("empty token");
    if (auto n = reader::parse_number(token)) return *n;
    // Symbols hold text as strings do.
    if (auto fault = text_fault(token, "symbol")) return fail(*fault);
    return Value::symbol(token);
}

Result Reader::read_string() {
    ++pos;  // the opening quote
    std::string text;
    for (;;) {
        if (at_end()) return fail("unterminated string");
        char c = src[pos++];
        if (c == '"') break;
        if (c != '\\') {
            text += c;
            continue;
        }
        if (at_end()) return fail("bad escape");
        char e = src[pos++];
        // A backslash before a newline joins the lines, dropping the newline and the blanks that
        // follow. Any other character stands for itself, which is how a quote or a backslash gets
        // into a string.
        if (e == 't') {
            text += '\t';
        } else if (e == 'n') {
            text += '\n';
        } else if (e == '\n') {
            while (!at_end() && (src[pos] == ' ' || src[pos] == '\t')) ++pos;
        } else {
            text += e;
        }
    }
    // Checked only when complete, because the loop copies single bytes and a character may take
    // several.
    if (auto fault = text_fault(text, "string")) return fail(*fault);
    return Value::string(std::move(text));
}

Result Reader::read_hash() {
    if (pos + 1 < src.size() && src[pos + 1] == '(') {
        pos += 2;
        Result list = read_list(')');
        if (!list) return list;
        // read_list also accepts a dotted tail, so the result need not be a plain list of items.
        auto items = list.value().to_vec();
        if (!items) return fail("bad vector literal");
        return Value::vector(std::move(*items));
    }
    // A character literal becomes a string holding that character. The first character is taken
    // whatever it is, even a delimiter, so "#\(" gives "(". The letters and digits after it are
    // then consumed to form a name such as "space".
    if (pos + 1 < src.size() && src[pos + 1] == '\\') {
        pos += 2;
        if (at_end()) return fail("bad character");
        size_t start = pos;
        size_t len = utf8_length(static_cast<unsigned char>(src[pos]));
        if (len > src.size() - pos) len = src.size() - pos;
        pos += len;
        std::string_view literal = src.substr(start, len);
        if (text_fault(literal, "string")) return fail("bad character");
        while (!at_end() && is_alnum(src[pos])) ++pos;
        std::string_view name = src.substr(start, pos - start);
        if (name == "tab") return Value::string("\t");
        if (name == "space") return Value::string(" ");
        if (name == "newline") return Value::string("\n");
        return Value::string(std::string(literal));
    }
    std::string_view token = read_token();
    // The whole token must match, so "#tx" is unknown syntax, while in "(#t)" the delimiter ends
    // the token in time.
    if (token == "#t" || token == "#true") return Value::boolean(true);
    if (token == "#f" || token == "#false") return Value::boolean(false);
    return fail(error("unknown syntax {}", token).message);
}

// Expects pos just past the opening bracket and consumes the closing one, which must be `close`.
// Items are gathered first and the list is built at the end, when its tail is known.
Result Reader::read_list(char close) {
    std::vector<Value> items;
    Value tail;
    for (;;) {
        if (auto err = skip_ws()) return *err;
        if (at_end()) return fail("unterminated list");
        char c = src[pos];
        if (c == close) {
            ++pos;
            break;
        }
        // Only a dot standing alone marks a tail; ".5" and "..." go on to read as atoms. "(a . b)"
        // gives the item a with the tail b, and the end-of-text test comes first so that pos + 1
        // is a valid index in the others.
        if (c == '.' && (pos + 1 == src.size() || is_space(src[pos + 1]) || src[pos + 1] == '(')) {
            ++pos;
            Result t = read();
            if (!t) return t;
            tail = t.take();
            if (auto err = skip_ws()) return *err;
            // Exactly one datum may follow the dot: "(a . b c)" fails here.
            if (at_end() || src[pos] != close) return fail("expected ')' after dotted tail");
            ++pos;
            break;
        }
        Result item = read();
        if (!item) return item;
        items.push_back(item.take());
    }
    return Value::list(items.data(), items.data() + items.size(), std::move(tail));
}

}  // namespace scheme
