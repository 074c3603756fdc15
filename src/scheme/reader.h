#pragma once
// The reader: script text to data.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scheme/value.h"

namespace scheme {

// The evaluator's nesting limit (kMaxDepth).
inline constexpr uint32_t kMaxReadDepth = 200000;

struct Reader {
    Reader(std::string_view src, std::string name) : src(src), name(std::move(name)) {}

    // Every datum of the text, or the first error ("<name>:<line>: <message>").
    Expected<std::vector<Value>> read_all();
    // One datum.
    Result read();

    std::string_view src;
    std::string name;  // the source name in error messages
    size_t pos = 0;
    // The deepest nesting read: data deeper than the evaluator may go could
    // never run.
    uint32_t max_depth = kMaxReadDepth;

private:
    uint32_t depth_ = 0;  // data being read, one inside the other
    Error fail(std::string_view message) const;
    Result read_nested();
    bool at_end() const { return pos >= src.size(); }
    std::optional<Error> skip_ws();
    std::string_view read_token();
    Result read_atom();
    Result read_string();
    Result read_hash();
    Result read_list(char close);
    Result read_quoted(Sym head);
};

namespace reader {
// A token's number value (Int or Real), absent when it is no number. Also the
// syntax of string->number.
std::optional<Value> parse_number(std::string_view token);
}  // namespace reader

}  // namespace scheme
