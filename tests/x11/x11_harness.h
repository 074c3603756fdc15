#pragma once
// Running the program on a private Xvfb and looking at its window from a
// second X client. Where Xvfb is missing, start_xvfb says so and the test
// skips.
#include <xcb/xcb.h>

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace x11_harness {

// A child process, ended and reaped when this goes.
struct Child {
    pid_t pid = -1;
    bool reaped = false;
    int status = 0;
    ~Child();
    // Whether it is still running; reaps it when it has ended.
    bool running();
    // Waits up to `seconds` for it to end; false when it still runs.
    bool wait_for_end(double seconds);
};

// The full path of a program found on PATH; empty when there is none.
std::string find_program(const std::string& name);

// Starts `args` with the environment `env`; standard error goes to
// `stderr_file` when one is given.
bool spawn(Child& child, const std::vector<std::string>& args, const std::vector<std::string>& env,
           const std::string& stderr_file = {});

// Starts Xvfb on a free display with one screen of `screen` ("WxHxD") and
// the extra arguments; sets `display` to ":N" once it accepts clients.
bool start_xvfb(Child& server, std::string& display, const std::string& screen,
                const std::vector<std::string>& extra = {});

// This process's environment for the program on `display`: a HOME of its
// own, the X11 platform, QT_QUICK_BACKEND as given (left out when empty,
// which gives Qt Quick's default, OpenGL), and the `extra` entries.
std::vector<std::string> program_environment(const std::string& display, const std::string& home,
                                             const std::string& quick_backend,
                                             const std::vector<std::string>& extra = {});

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;
Connection connect(const std::string& display);

struct Window {
    xcb_window_t id = 0;
    int16_t x = 0, y = 0;
    uint16_t width = 0, height = 0;
};

// The mapped top-level window of the program, if there is one yet.
bool find_window(xcb_connection_t* c, Window& out);

// What one look at the screen found inside the window.
struct Look {
    size_t black = 0;  // pixels exactly black
    size_t board = 0;  // pixels of the table's colour, #004f0f, as near as the depth shows it
    size_t other = 0;  // anything else: bars, felt texture, cards
    bool dealt() const;  // far more than the bars and the plain colour: cards are on the table
};

// Reads the window's area from the root window at any true-colour depth.
Look look_at(xcb_connection_t* c, const Window& w);

// A folder of its own under the temporary folder, removed when this goes.
struct TempHome {
    std::string path;
    TempHome();
    ~TempHome();
};

}  // namespace x11_harness
