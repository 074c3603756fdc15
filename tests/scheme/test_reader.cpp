// The reader: every syntax, the number token rules, errors with their line
// numbers, and deep nesting.

#include <gtest/gtest.h>

#include "scheme/mod.h"
#include "scheme/reader.h"

namespace scheme {
namespace {

// All data of `text` in write form, separated by " | ", or "ERROR: message".
std::string read_text(std::string_view text) {
    // The name given here comes back as the prefix of each error message, which is why the
    // expected texts start with "t.scm:" and a line number.
    Reader r(text, "t.scm");
    auto data = r.read_all();
    // An error takes the place of all output, so data read before it is lost: "(ok) #;(" yields
    // only the error and not "(ok)". Returning it as text lets one table format cover good and bad
    // input.
    if (!data) return "ERROR: " + data.error().message;
    std::string out;
    for (const Value& v : data.value()) {
        // The separator goes in only once something has been written, so an empty text gives ""
        // and "a b" gives "a | b" with no bar at either end.
        if (!out.empty()) out += " | ";
        out += v.repr();
    }
    return out;
}

// Both members are C strings, so a text ends at its first NUL byte. Inputs that contain one cannot
// go in these tables and have a test of their own below.
struct Case {
    const char* text;
    const char* expected;
};

TEST(Reader, Syntax) {
    // Many rows come in near pairs that fix a token boundary. A dot standing alone marks a dotted
    // tail, so "(1 . 2)" is a pair, while "(1 .2)" is a list holding the real 0.2. In "#; #;a b c"
    // the inner comment drops a, the outer one then drops b, and only c is left.
    Case cases[] = {
        {"", ""},
        {"  ; only a comment", ""},
        {"a ; comment\nb", "a | b"},
        {"a ; no final line feed", "a"},
        {"#| outer #| inner |# still comment |# x", "x"},
        {"#;(1\n 2\n 3) y", "y"},
        {"#; #;a b c", "c"},
        {"'x", "(quote x)"},
        {"' x", "(quote x)"},
        {"'; comment\n x", "(quote x)"},
        {"`x", "(quasiquote x)"},
        {",x", "(unquote x)"},
        {",@x", "(unquote-splicing x)"},
        {"(a [b c] (d))", "(a (b c) (d))"},
        {"(1 . 2)", "(1 . 2)"},
        {"(1 .2)", "(1 0.2)"},
        {"(1 . (2 3))", "(1 2 3)"},
        {"(1 .(2))", "(1 2)"},
        {"(. x)", "x"},
        {"[1 . 2]", "(1 . 2)"},
        {"(a .b ...)", "(a .b ...)"},
        {"(.\"s\")", "(. \"s\")"},
        {"+ - ... 1+ a,b x#y .", "+ | - | ... | 1+ | a,b | x#y | ."},
        {"Abc abc", "Abc | abc"},
        {"a'b", "a | (quote b)"},
        {"a\"s\"", "a | \"s\""},
        {"#t #true #f #false", "#t | #t | #f | #f"},
        {"#(1 2 (3))", "#(1 2 (3))"},
        {"#()", "#()"},
        {"#\\a #\\( #\\space #\\tab #\\newline #\\x41 #\\\" #\\;", "\"a\" | \"(\" | \" \" | \"\t\" | \"\\n\" | \"x\" | \"\\\"\" | \";\""},
        {"#\\é", "\"é\""},
        {"#\\Space", "\"S\""},
        {"\"a\\tb\\nc\\\\d\\\"e\\qf\"", "\"a\tb\\nc\\\\d\\\"eqf\""},
        {"\"line\\\n    next\"", "\"linenext\""},
        {"\"two\nlines\"", "\"two\\nlines\""},
        {"\"ünï\"", "\"ünï\""},
        {"#;", "ERROR: t.scm:1: unexpected end of input"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_text(c.text), c.expected) << "for " << c.text;
}

TEST(Reader, Numbers) {
    // A token that is no number comes back unchanged, as "3/0" and "1/2/3" do. A fraction gives an
    // integer when it divides evenly (6/3 is 2) and a real otherwise (3/4 is 0.75). The quotient
    // -9223372036854775808/-1 is one more than int64_t can hold, so it becomes a real instead of
    // overflowing.
    Case cases[] = {
        {"7", "7"},
        {"+7", "7"},
        {"-0", "0"},
        {"-12", "-12"},
        {"007", "7"},
        {"7.0", "7.0"},
        {"7.", "7.0"},
        {"1e2", "100.0"},
        {"1E2", "100.0"},
        {".5", "0.5"},
        {"-.5", "-0.5"},
        {"+.5", "0.5"},
        {"-2.", "-2.0"},
        {"1.5e-3", "0.0015"},
        {"4/2", "2"},
        {"6/3", "2"},
        {"-6/3", "-2"},
        {"6/-3", "-2"},
        {"3/4", "0.75"},
        {"1/2", "0.5"},
        {"-1/2", "-0.5"},
        {"+1/+2", "0.5"},
        {"3/0", "3/0"},
        {"1.5/2", "1.5/2"},
        {"1/2/3", "1/2/3"},
        {"/", "/"},
        {"1/", "1/"},
        {"/2", "/2"},
        {"-/2", "-/2"},
        {"-9223372036854775808/-1", "9223372036854776000"},
        {"9223372036854775807", "9223372036854775807"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"9223372036854775808", "9223372036854776000"},
        {"9223372036854775808/2", "9223372036854775808/2"},
        {"-inf", "-inf"},
        {"+inf", "inf"},
        {"+Infinity", "inf"},
        {"+nan", "NaN"},
        {"-NaN", "NaN"},
        {"inf", "inf"},
        {"nan", "nan"},
        {"+", "+"},
        {"-", "-"},
        {".", "."},
        {"1+", "1+"},
        {"+e1", "+e1"},
        {"1e", "1e"},
        {"1e+", "1e+"},
        {"0x1F", "0x1F"},
        {"1,000", "1,000"},
        {"1_000", "1_000"},
        {"..5", "..5"},
        {"1.2.3", "1.2.3"},
        {"1e400", "inf"},
        {"1e-400", "0.0"},
        {"+.e1", "+.e1"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_text(c.text), c.expected) << "for " << c.text;
    // The types, not just the printed forms.
    EXPECT_TRUE(reader::parse_number("4/2")->is_int());
    EXPECT_TRUE(reader::parse_number("1e2")->is_real());
    // One above the largest int64_t, so the value turns into a real and does not wrap round.
    EXPECT_TRUE(reader::parse_number("9223372036854775808")->is_real());
    // The table cannot settle this one: the bare name and the infinite real both print as "inf".
    // Only the missing value shows that the sign is required.
    EXPECT_FALSE(reader::parse_number("inf").has_value());
    EXPECT_FALSE(reader::parse_number("").has_value());
    EXPECT_FALSE(reader::parse_number("0x10").has_value());
    // The whole token must be a number from its first character on; leading blanks are not
    // skipped.
    EXPECT_FALSE(reader::parse_number(" 1").has_value());
}

TEST(Reader, Errors) {
    Case cases[] = {
        {"(", "ERROR: t.scm:1: unterminated list"},
        {"(a\n(b\n", "ERROR: t.scm:3: unterminated list"},
        {")", "ERROR: t.scm:1: unexpected ')'"},
        {"a\n\n  ]", "ERROR: t.scm:3: unexpected ')'"},
        {"(a]", "ERROR: t.scm:1: unexpected ')'"},
        {"[a)", "ERROR: t.scm:1: unexpected ')'"},
        {"'", "ERROR: t.scm:1: unexpected end of input"},
        {"(a '", "ERROR: t.scm:1: unexpected end of input"},
        {"#| open\n #| nested |#\n", "ERROR: t.scm:3: unterminated block comment"},
        {"\"abc", "ERROR: t.scm:1: unterminated string"},
        {"\"a\nb\nc", "ERROR: t.scm:3: unterminated string"},
        {"\"abc\\", "ERROR: t.scm:1: bad escape"},
        {"\"\xff\"", "ERROR: t.scm:1: invalid UTF-8 in string"},
        {"\"\xc3\"", "ERROR: t.scm:1: invalid UTF-8 in string"},
        {"\"\xed\xa0\x80\"", "ERROR: t.scm:1: invalid UTF-8 in string"},
        // Symbols hold text as strings do: a name that is no UTF-8 is refused.
        {"(a \xff)", "ERROR: t.scm:1: invalid UTF-8 in symbol"},
        {"\n'ab\xc3", "ERROR: t.scm:2: invalid UTF-8 in symbol"},
        {"x\xed\xa0\x80", "ERROR: t.scm:1: invalid UTF-8 in symbol"},
        {"#\\\xff", "ERROR: t.scm:1: bad character"},
        {"#\\\xc3", "ERROR: t.scm:1: bad character"},
        {"#", "ERROR: t.scm:1: unknown syntax #"},
        {"#T", "ERROR: t.scm:1: unknown syntax #T"},
        {"#x1F", "ERROR: t.scm:1: unknown syntax #x1F"},
        {"#[1]", "ERROR: t.scm:1: unknown syntax #"},
        {"#(1 . 2)", "ERROR: t.scm:1: bad vector literal"},
        {"#\\", "ERROR: t.scm:1: bad character"},
        {"(1 . 2 3)", "ERROR: t.scm:1: expected ')' after dotted tail"},
        {"(1 .", "ERROR: t.scm:1: unexpected end of input"},
        {"(1 . 2", "ERROR: t.scm:1: expected ')' after dotted tail"},
        {"[1 . 2)", "ERROR: t.scm:1: expected ')' after dotted tail"},
        {"a\r\nb\r\n)", "ERROR: t.scm:3: unexpected ')'"},
        {"(ok) #;(", "ERROR: t.scm:1: unterminated list"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_text(c.text), c.expected) << "for " << c.text;
}

TEST(Reader, NoStringOrSymbolHoldsANulByte) {
    using namespace std::string_literals;
    // The s suffix keeps the length of the literal. Without it the text would end at the NUL and
    // the reader would see just "(a b", an unterminated list.
    EXPECT_EQ(read_text("(a b\0c)"s), "ERROR: t.scm:1: NUL byte in symbol");
    EXPECT_EQ(read_text("\0"s), "ERROR: t.scm:1: NUL byte in symbol");
    EXPECT_EQ(read_text("\n\"a\0b\""s), "ERROR: t.scm:2: NUL byte in string");
    EXPECT_EQ(read_text("#\\\0"s), "ERROR: t.scm:1: bad character");
    // Characters beyond ASCII still read.
    EXPECT_EQ(read_text("(caf\xc3\xa9 \"\xc3\xa9\" #\\\xc3\xa9)"s), "(caf\xc3\xa9 \"\xc3\xa9\" \"\xc3\xa9\")");
}

TEST(Reader, CharacterLiteralsAreOneCharacterStrings) {
    Reader r("#\\space", "t");
    Result v = r.read();
    // This has to be an ASSERT, since the lines below use the value, which a failed read does not
    // have.
    ASSERT_TRUE(v.ok());
    EXPECT_TRUE(v.value().is_str());
    EXPECT_EQ(v.value().as_str(), " ");
}

TEST(Reader, DeepNestingDoesNotOverflowTheStack) {
    // Half of the default limit of 200000 levels, so the depth check does not cut the read short
    // and the nesting is really built.
    const int depth = 100000;
    std::string text(depth, '(');
    text += std::string(depth, ')');
    Reader r(text, "deep");
    auto data = r.read_all();
    ASSERT_TRUE(data.ok()) << data.error().message;
    int levels = 0;
    // Each step goes into the first element and ends at the first value that is no pair. With a
    // depth of 3, "((()))" gives two pairs around the empty list, so the count is 2.
    for (Value v = data.value()[0]; v.is_pair(); v = Value(v.as_pair()->car)) ++levels;
    EXPECT_EQ(levels, depth - 1);  // the innermost () is the empty list

    std::string quotes(depth, '\'');
    quotes += "x";
    // Each quote mark wraps the rest in another (quote ...) list, so this nests as deeply as the
    // brackets do, with no closers in the text.
    EXPECT_TRUE(Reader(quotes, "q").read_all().ok());
    std::string open(depth, '[');
    // Here the input ends with every level still open, so the error has to come back out through
    // all of them.
    EXPECT_EQ(read_text(open), "ERROR: t.scm:1: unterminated list");
}

TEST(Reader, NestingIsBounded) {
    struct Shape {
        std::string_view open, close;
        uint32_t fits;  // the most openers read under a limit of 50
    };
    // Lists, vectors, quotes, dotted tails and datum comments all nest. The
    // innermost datum is one level below the last opener; a datum comment
    // skips its datum at its own level.
    const Shape shapes[] = {
        {"(", ")", 49}, {"[", "]", 49}, {"#(", ")", 49}, {"'", "", 49}, {"(a . ", ")", 49}, {"#;", " y", 50},
    };
    // With two levels, "(a . " gives "(a . (a . x))". The datum comment gives "#;#;x y y": the
    // inner one drops x, the outer one drops the first y, and the last y remains as the datum
    // read.
    auto nest = [](const Shape& s, uint32_t levels) {
        std::string text;
        for (uint32_t i = 0; i < levels; ++i) text += s.open;
        text += "x";
        for (uint32_t i = 0; i < levels; ++i) text += s.close;
        return text;
    };
    auto read_with_limit = [](const std::string& text, uint32_t limit) {
        Reader r(text, "t.scm");
        // The limit belongs to the one reader and must be set before read_all, which does all the
        // reading.
        r.max_depth = limit;
        auto data = r.read_all();
        return data ? std::string("read") : data.error().message;
    };
    for (const Shape& s : shapes) {
        // Both sides of the edge are checked. With a limit of 50, 49 lists put x on level 50,
        // which is still read; one more opener puts it on level 51 and is refused.
        EXPECT_EQ(read_with_limit(nest(s, s.fits), 50), "read") << "for " << s.open;
        EXPECT_EQ(read_with_limit(nest(s, s.fits + 1), 50), "t.scm:1: nesting deeper than 50 levels")
            << "for " << s.open;
    }
    // By default the limit is the evaluator's: ten million openers are
    // refused there, long before the end of the text.
    EXPECT_EQ(Reader("", "t").max_depth, kMaxDepth);
    EXPECT_EQ(read_text(std::string(10'000'000, '(')), "ERROR: t.scm:1: nesting deeper than 200000 levels");
}

}  // namespace
}  // namespace scheme
