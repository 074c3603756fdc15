#pragma once
// A script loader for tests: tiny game scripts by id, and the program's own
// embedded scripts (api.scm above all) for every other name.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "rules.h"

inline scheme::Loader test_loader(std::map<std::string, std::string, std::less<>> scripts) {
    return [scripts = std::move(scripts)](std::string_view name) -> std::optional<std::string> {
        std::string_view id = name;
        if (id.ends_with(".scm")) id.remove_suffix(4);
        if (auto it = scripts.find(id); it != scripts.end()) return it->second;
        return rules::source(name);
    };
}
