// Build-time helper: turns a list of files into a C++ source that holds their
// bytes, plus a header declaring one accessor function.
//
//   embed OUT_DIR SYMBOL FILE...
//
// writes OUT_DIR/SYMBOL.h and OUT_DIR/SYMBOL.cpp. The accessor returns the
// files sorted by name in byte order, each with its base name and bytes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

static bool write_text(const fs::path& path, const std::string& text) {
    // Only touch the file when it changes, so dependent objects do not rebuild.
    std::ifstream old(path, std::ios::binary);
    if (old) {
        std::string current((std::istreambuf_iterator<char>(old)), {});
        if (current == text) return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: embed OUT_DIR SYMBOL FILE...\n");
        return 2;
    }
    fs::path out_dir = argv[1];
    std::string symbol = argv[2];
    std::vector<fs::path> files(argv + 3, argv + argc);
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();
    });

    std::string header = "#pragma once\n#include \"embedded.h\"\n\n";
    header += "std::span<const EmbeddedFile> " + symbol + "();\n";

    std::string source = "#include \"" + symbol + ".h\"\n\nnamespace {\n";
    std::string table;
    for (size_t i = 0; i < files.size(); ++i) {
        std::ifstream in(files[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "embed: cannot read %s\n", files[i].c_str());
            return 1;
        }
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::string name = "data_" + std::to_string(i);
        // One trailing zero keeps empty files valid arrays and text files
        // usable as C strings; it is not counted in the size.
        source += "const unsigned char " + name + "[] = {";
        for (size_t k = 0; k < bytes.size(); ++k) {
            if (k % 24 == 0) source += "\n";
            source += std::to_string(bytes[k]);
            source += ',';
        }
        source += "0};\n";
        table += "    {\"" + files[i].filename().string() + "\", {" + name + ", " +
                 std::to_string(bytes.size()) + "}},\n";
    }
    source += "const EmbeddedFile files[] = {\n" + table;
    if (files.empty()) source += "    {\"\", {}},\n";
    source += "};\n}  // namespace\n\n";
    source += "std::span<const EmbeddedFile> " + symbol + "() {\n";
    source += "    return std::span<const EmbeddedFile>(files, " + std::to_string(files.size()) + ");\n}\n";

    fs::create_directories(out_dir);
    if (!write_text(out_dir / (symbol + ".h"), header)) return 1;
    if (!write_text(out_dir / (symbol + ".cpp"), source)) return 1;
    return 0;
}
