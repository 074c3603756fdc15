// The whole launch as a player meets it: the installed program started as a
// fresh process on a private X server (Xvfb, software scene graph, an empty
// HOME), timed from the spawn until its window is mapped, until the first
// painted frame shows (the menu bar drawn over the plain table colour the
// window is mapped with) and until the dealt board shows. Unlike BM_StartUp
// this counts everything before main as well (the dynamic loader, static
// initialisers) and the X11 platform, where BM_StartUp runs in-process on
// the off-screen platform. Figures are medians; the iteration time is the
// launch to the first painted frame.
//
// VORNELLE_LAUNCH_PROGRAM names another build of the program to launch
// instead, say one built at an older commit, to compare the two.
#include "x11_harness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace x11_harness;
using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct LaunchTimes {
    double mapped = 0, first_frame = 0, board = 0;
};

// The top strip of the window, where the menu bar is drawn: until the first
// frame it shows only the window's background colour.
Window menu_strip(Window w) {
    w.height = std::min<uint16_t>(w.height, 24);
    return w;
}

std::optional<LaunchTimes> launch_once(xcb_connection_t* c, const std::string& display, const std::string& program,
                                       std::string& error) {
    TempHome home;
    if (home.path.empty()) {
        error = "no temporary folder";
        return std::nullopt;
    }
    LaunchTimes times;
    bool mapped = false, painted = false;
    Child game;
    const Clock::time_point start = Clock::now();
    if (!spawn(game, {program}, program_environment(display, home.path, "software"), "/dev/null")) {
        error = "the program could not be started";
        return std::nullopt;
    }
    const Clock::time_point deadline = start + std::chrono::seconds(20);
    while (Clock::now() < deadline && game.running()) {
        Window w;
        if (!find_window(c, w)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        if (!mapped) mapped = true, times.mapped = ms_since(start);
        if (!painted) {
            const Look strip = look_at(c, menu_strip(w));
            if (strip.other == 0) continue;
            painted = true, times.first_frame = ms_since(start);
        }
        if (look_at(c, w).dealt()) {
            times.board = ms_since(start);
            return times;  // the child is ended as it goes
        }
    }
    error = game.running() ? "the dealt board never showed" : "the program ended before its board showed";
    return std::nullopt;
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
    const char* other = std::getenv("VORNELLE_LAUNCH_PROGRAM");
    const std::string program = other && *other ? other : VORNELLE_PROGRAM;
    Child server;
    std::string display;
    if (!start_xvfb(server, display, "1280x800x24")) {
        state.SkipWithError("no Xvfb to start");
        return;
    }
    Connection connection = connect(display);
    if (xcb_connection_has_error(connection.get())) {
        state.SkipWithError("no connection to Xvfb");
        return;
    }
    std::vector<double> mapped, first_frame, board;
    for (auto _ : state) {
        std::string error;
        std::optional<LaunchTimes> times = launch_once(connection.get(), display, program, error);
        if (!times) {
            state.SkipWithError(error.c_str());
            return;
        }
        mapped.push_back(times->mapped);
        first_frame.push_back(times->first_frame);
        board.push_back(times->board);
        state.SetIterationTime(times->first_frame / 1000.0);
    }
    state.counters["launch_to_mapped_ms"] = median(mapped);
    state.counters["launch_to_first_frame_ms"] = median(first_frame);
    state.counters["launch_to_board_frame_ms"] = median(board);
}
BENCHMARK(BM_LaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
