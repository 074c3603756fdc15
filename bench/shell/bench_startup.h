#pragma once
// The start-up benchmark runs this program again as the program under test:
// `<bench> --startup-child <report file> [Qt arguments]` starts the shell,
// stops once the dealt board is on screen and writes the step times.
inline constexpr const char* startup_child_switch = "--startup-child";

int run_startup_child(int argc, char** argv);
