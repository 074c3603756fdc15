// Starts the game window. Until the application shell is in place this only
// opens the window with an empty table.
#include "app_window.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::string error;
    std::unique_ptr<AppWindow> window = AppWindow::make(error);
    if (!window) {
        std::fprintf(stderr, "Error: %s\n", error.c_str());
        return 1;
    }
    return window->run();
}
