// No game script takes over a name of the shared library. The library's own
// procedures call each other by their global names, so a game that defines
// one of them again changes what the library does for it: with another arity
// the library's callers fail ("Wrong number of arguments"), with another
// meaning they quietly do something else (a constant pile-name puts "an empty
// pile" into every hint that names a pile). A game sets the library's
// variables (DECK, SCORE, FLIP-COUNTER) as it plays; it never defines them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host.h"
#include "rules.h"
#include "scheme/mod.h"
#include "scheme/reader.h"

namespace {

using scheme::Value;

// The scripts every game gets before its own: their names are the library's.
bool library_file(const std::string& file) {
    for (std::string_view name : rules::kLibraryScripts)
        if (file == name) return true;
    return false;
}

std::string file_name(std::string_view path) {
    std::string name(path);
    if (!name.ends_with(".scm")) name += ".scm";
    return name;
}

// The interpreter as a game finds it: builtins, host procedures and the
// library scripts.
std::unique_ptr<scheme::Interp> library() {
    auto interp = std::make_unique<scheme::Interp>(rules::source, std::make_unique<Host>());
    host::install(*interp);
    for (std::string_view name : rules::kLibraryScripts) {
        scheme::Result loaded = interp->load_file(name);
        EXPECT_TRUE(loaded) << name << ": " << (loaded ? "" : loaded.message());
    }
    return interp;
}

// A top-level name a script defines, and the file that defines it.
struct Definition {
    std::string name;
    std::string file;
};

std::optional<std::string> symbol_name(const std::optional<Value>& v) {
    if (!v || !v->is_symbol()) return std::nullopt;
    return std::string(v->as_sym().name());
}

// The name a defining form defines: (define name ...), (define (name ...) ...),
// (def-save-var name ...) and the like; absent for any other form.
std::optional<std::string> defined_name(const Value& form) {
    static const std::set<std::string> defining = {"define", "define-public", "def-save-var", "defmacro-public",
                                                   "define-macro", "defmacro"};
    const std::optional<std::string> head = symbol_name(form.car());
    if (!head || !defining.count(*head)) return std::nullopt;
    std::optional<Value> target = form.cdr() ? form.cdr()->car() : std::nullopt;
    // (define ((curried a) b) ...) defines curried, however deep.
    while (target && target->is_pair()) target = target->car();
    return symbol_name(target);
}

// The top-level definitions of `file` and of every non-library script it
// loads, in the order read; `read` keeps a script loaded twice from counting
// twice.
void collect_definitions(const std::string& file, std::set<std::string>& read, std::vector<Definition>& out) {
    if (library_file(file) || !read.insert(file).second) return;
    const std::optional<std::string> text = rules::source(file);
    ASSERT_TRUE(text) << file << " is not among the scripts";
    scheme::Reader reader(*text, file);
    scheme::Expected<std::vector<Value>> forms = reader.read_all();
    ASSERT_TRUE(forms) << forms.error().message;
    std::vector<Value> pending(forms.value().rbegin(), forms.value().rend());
    while (!pending.empty()) {
        const Value form = pending.back();
        pending.pop_back();
        if (!form.is_pair()) continue;
        const std::optional<std::string> head = symbol_name(form.car());
        if (head == "begin") {
            std::vector<Value> body;
            for (std::optional<Value> rest = form.cdr(); rest && rest->is_pair(); rest = rest->cdr())
                body.push_back(*rest->car());
            pending.insert(pending.end(), body.rbegin(), body.rend());
        } else if (head == "load") {
            const std::optional<Value> path = form.cdr() ? form.cdr()->car() : std::nullopt;
            ASSERT_TRUE(path && path->is_str()) << file << ": a load whose argument is not a string";
            collect_definitions(file_name(path->display()), read, out);
        } else if (std::optional<std::string> name = defined_name(form)) {
            out.push_back(Definition{*name, file});
        }
    }
}

// The reader finds what a script defines, through begin and load.
TEST(ScriptNames, DefinitionsAreReadThroughLoads) {
    std::set<std::string> read;
    std::vector<Definition> defs;
    collect_definitions("seahaven.scm", read, defs);
    auto defines = [&](const std::string& name, const std::string& file) {
        for (const Definition& d : defs)
            if (d.name == name && d.file == file) return true;
        return false;
    };
    EXPECT_TRUE(defines("seahaven-layout", "seahaven.scm"));
    EXPECT_TRUE(defines("new-game", "freecell.scm"));  // seahaven loads eight-off, bakers-game, freecell
    EXPECT_TRUE(read.count("eight-off.scm"));
    EXPECT_FALSE(read.count("api.scm"));
}

TEST(ScriptNames, TheLibraryKnowsItsOwnNames) {
    const std::unique_ptr<scheme::Interp> interp = library();
    for (const char* name : {"pile-name", "foundation-fits?", "hint-for-move", "get-cards", "DECK", "map"})
        EXPECT_TRUE(interp->global(name)) << name;
    EXPECT_FALSE(interp->global("klondike-deal"));
}

class ScriptNames : public testing::TestWithParam<std::string> {};

TEST_P(ScriptNames, NoGameDefinesALibraryName) {
    const std::string id = GetParam();
    const std::unique_ptr<scheme::Interp> interp = library();
    std::set<std::string> read;
    std::vector<Definition> defs;
    collect_definitions(file_name(id), read, defs);
    ASSERT_FALSE(defs.empty()) << id << ": no definitions read";
    for (const Definition& d : defs) {
        EXPECT_FALSE(interp->global(d.name).has_value()) << d.file << " (loaded by " << id << ") defines " << d.name
                            << ", a name of the library: give the game's own procedure a name of its own";
    }
}

std::string test_name(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param) name += (c == '-') ? '_' : c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptNames, testing::ValuesIn(rules::game_files()), test_name);

}  // namespace
