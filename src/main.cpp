// Vornelle Solitaire: builds the window and the controller, runs the event
// loop, and counts the game in progress when the window closes.
#include "shell.h"

#include <QGuiApplication>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    std::vector<std::string> arguments(argv, argv + argc);

    shell::Program program;
    std::string error;
    program.window = AppWindow::make(error);
    if (!program.window) {
        std::fprintf(stderr, "Error: %s\n", error.c_str());
        return 1;
    }
    shell::start(program, arguments);
    int code = program.window->run();
    if (code != 0) {
        std::fprintf(stderr, "Error: the event loop ended with status %d\n", code);
        return 1;
    }
    shell::finish(program);
    return 0;
}
