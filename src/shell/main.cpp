// Vornelle Solitaire: builds the window and the controller, runs the event
// loop, and counts the game in progress when the window closes.
#include "shell.h"

#include <csignal>

int main(int argc, char** argv) {
    // Under a file-size limit (ulimit -f) the system ends a process with
    // SIGXFSZ at its first write past the limit; even sizing the memory file
    // the script engine keeps its stack in does so under a limit of a few
    // megabytes. Ignored, such a write fails with EFBIG where it is made,
    // and each writer deals with its own failure.
    std::signal(SIGXFSZ, SIG_IGN);
    return shell::run(argc, argv);
}
