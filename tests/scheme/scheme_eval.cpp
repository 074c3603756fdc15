// scheme-eval: evaluates Scheme text in one interpreter and prints, for each
// top-level form, the write form of its value or "ERROR: <message>".
//
//   scheme-eval FILE...   each file in turn, in the same interpreter
//   scheme-eval           standard input
//
// Scripts loaded with load or primitive-load-path are looked up beside the
// file being run, then as given.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "scheme/mod.h"
#include "scheme/reader.h"

namespace {
namespace fs = std::filesystem;

std::optional<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void run(scheme::Interp& interp, std::string_view text, std::string name) {
    scheme::Reader reader(text, std::move(name));
    auto data = reader.read_all();
    if (!data) {
        std::cout << "ERROR: " << data.error().message << '\n';
        return;
    }
    for (const scheme::Value& form : data.value()) {
        scheme::Result r = interp.eval(form);
        if (r)
            std::cout << r.value().repr() << '\n';
        else
            std::cout << "ERROR: " << r.message() << '\n';
    }
}
}  // namespace

int main(int argc, char** argv) {
    fs::path dir = ".";
    scheme::Interp interp([&dir](std::string_view name) -> std::optional<std::string> {
        if (auto text = read_file(dir / fs::path(name))) return text;
        return read_file(fs::path(name));
    });
    if (argc < 2) {
        std::ostringstream text;
        text << std::cin.rdbuf();
        run(interp, text.str(), "<stdin>");
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        fs::path path(argv[i]);
        auto text = read_file(path);
        if (!text) {
            std::cerr << "scheme-eval: cannot read " << path.string() << '\n';
            return 2;
        }
        dir = path.parent_path();
        run(interp, *text, path.filename().string());
    }
    return 0;
}
