// Build-time step: writes the help document.
//
//   help_builder OUT_FILE HELP_DIR SCRIPTS_DIR
//
// Warnings go to standard error and the document is still written; an error
// names the file at fault and fails the build.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "help_builder.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: help_builder OUT_FILE HELP_DIR SCRIPTS_DIR\n");
        return 2;
    }
    helpdoc::Result result = helpdoc::build(argv[2], argv[3]);
    for (const std::string& warning : result.warnings) std::fprintf(stderr, "help: warning: %s\n", warning.c_str());
    if (!result.ok()) {
        std::fprintf(stderr, "help: error: %s\n", result.error.c_str());
        return 1;
    }
    // Only touch the file when it changes, so the embedded copy is not rebuilt.
    std::ifstream old(argv[1], std::ios::binary);
    if (old && std::string(std::istreambuf_iterator<char>(old), {}) == result.document) return 0;
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << result.document;
    out.close();
    if (!out) {
        std::fprintf(stderr, "help: error: %s: cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
