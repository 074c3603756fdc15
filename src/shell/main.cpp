// Vornelle Solitaire: builds the window and the controller, runs the event
// loop, and counts the game in progress when the window closes.
#include "shell.h"

int main(int argc, char** argv) {
    return shell::run(argc, argv);
}
