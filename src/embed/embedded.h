#pragma once
// One file compiled into the program by the build's embed step.
#include <cstddef>
#include <span>
#include <string_view>

struct EmbeddedFile {
    std::string_view name;                // base name, e.g. "klondike.scm"
    std::span<const unsigned char> bytes;  // contents, without a terminator

    std::string_view text() const {
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }
};
