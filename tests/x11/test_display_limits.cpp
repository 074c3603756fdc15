// The program on X servers that ask more of it than a plain desktop: a
// window size far beyond the screen, a resize from another client, no
// usable OpenGL, an 8-bit display. Each either shows the dealt board and
// keeps running, or ends at once with one line on standard error; never a
// crash, an abort or a black window. The scene graph is Qt Quick's default
// (OpenGL) wherever the display has it. Skipped where Xvfb is missing.
#include "x11_harness.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace x11_harness;
using Clock = std::chrono::steady_clock;

constexpr int screen_width = 1280, screen_height = 800;

// A private X server with the program started on it.
struct Session {
    Child server;
    std::string display;
    Connection connection{nullptr, &xcb_disconnect};
    TempHome home;
    Child game;

    // False when there is no Xvfb; a failure to start the program fails
    // the test.
    bool start(const std::string& screen, const std::vector<std::string>& server_args,
               const std::vector<std::string>& program_args, const std::vector<std::string>& env = {}) {
        if (!start_xvfb(server, display, screen, server_args)) return false;
        connection = connect(display);
        EXPECT_EQ(xcb_connection_has_error(connection.get()), 0);
        EXPECT_FALSE(home.path.empty());
        std::vector<std::string> args{VORNELLE_PROGRAM};
        args.insert(args.end(), program_args.begin(), program_args.end());
        EXPECT_TRUE(spawn(game, args, program_environment(display, home.path + "/home", "", env),
                          home.path + "/stderr"));
        return true;
    }

    // Waits until the window shows the dealt board; false when it did not
    // within the time, or the program ended first. On a busy machine the
    // first frame took up to 20 s: the bound only catches a program that
    // never shows the board.
    bool wait_for_board(Window& w) {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < deadline && game.running()) {
            if (find_window(connection.get(), w) && look_at(connection.get(), w).dealt()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string outcome() {
        if (game.running()) return "running";
        if (WIFSIGNALED(game.status)) return "killed by signal " + std::to_string(WTERMSIG(game.status));
        return "ended with status " + std::to_string(WEXITSTATUS(game.status));
    }

    // Still running a second later: a crash in the driver's threads comes
    // while the first frames are drawn.
    void expect_still_running() {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_TRUE(game.running()) << outcome();
    }
};

class HugeGeometry : public ::testing::TestWithParam<const char*> {};

TEST_P(HugeGeometry, StartsNoLargerThanTheScreen) {
    Session s;
    if (!s.start("1280x800x24", {}, {"-qwindowgeometry", GetParam()})) GTEST_SKIP() << "no Xvfb to start";
    Window w;
    ASSERT_TRUE(s.wait_for_board(w)) << s.outcome();
    EXPECT_LE(w.width, screen_width);
    EXPECT_LE(w.height, screen_height);
    s.expect_still_running();
}

INSTANTIATE_TEST_SUITE_P(Sizes, HugeGeometry,
                         ::testing::Values("32767x32767+0+0", "70000x40000+0+0", "1000000000x1000000000+0+0"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('+'));
                         });

TEST(DisplayLimits, AHugeResizeFromAnotherClientIsTakenBack) {
    Session s;
    if (!s.start("1280x800x24", {}, {})) GTEST_SKIP() << "no Xvfb to start";
    Window w;
    ASSERT_TRUE(s.wait_for_board(w)) << s.outcome();

    // No window manager stands between. The OpenGL driver reads the size
    // from the server as it sets up a frame, and a huge size read there
    // crashed it: a size check before the frame left a gap for a resize to
    // land in. A client that keeps insisting sends huge sizes between
    // ordinary ones, each starting a frame, at intervals from none to
    // longer than a frame takes, so that some land in that gap; on the
    // unguarded window the program was killed in most runs.
    xcb_connection_t* c = s.connection.get();
    const uint32_t sizes[][2] = {{32767, 32767}, {900, 600}, {32767, 32767}, {1000, 700}};
    const int pauses_ms[] = {0, 3, 10, 25, 60, 150};
    for (int round = 0; round < 120 && s.game.running(); ++round) {
        xcb_configure_window(c, w.id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, sizes[round % 4]);
        xcb_flush(c);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauses_ms[round % 6] + round % 5));
    }
    ASSERT_TRUE(s.game.running()) << s.outcome();

    // The program lays the board out afresh for each size it carried out,
    // which on a busy machine takes a while.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    bool back = false;
    while (!back && Clock::now() < deadline && s.game.running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        back = find_window(c, w) && w.width <= screen_width && w.height <= screen_height && look_at(c, w).dealt();
    }
    EXPECT_TRUE(back) << "the window is " << w.width << "x" << w.height << "; the program is " << s.outcome();
    s.expect_still_running();
}

TEST(DisplayLimits, WithoutOpenGLTheBoardIsDrawnInSoftware) {
    // The server offers no GLX and the client's drivers are not found, so
    // neither GLX nor EGL can make a context.
    Session s;
    if (!s.start("1280x800x24", {"-extension", "GLX"}, {}, {"LIBGL_DRIVERS_PATH=/nonexistent"}))
        GTEST_SKIP() << "no Xvfb to start";
    Window w;
    ASSERT_TRUE(s.wait_for_board(w)) << s.outcome();
    s.expect_still_running();
}

TEST(DisplayLimits, AnEightBitDisplayEndsWithOneLineAndAFailureStatus) {
    Session s;
    if (!s.start("1024x768x8", {}, {})) GTEST_SKIP() << "no Xvfb to start";
    ASSERT_TRUE(s.game.wait_for_end(20)) << "the program kept running on an 8-bit display";
    ASSERT_TRUE(WIFEXITED(s.game.status)) << s.outcome();
    EXPECT_EQ(WEXITSTATUS(s.game.status), 1);

    // Qt may warn about the display first; the program says one thing.
    std::ifstream in(s.home.path + "/stderr");
    std::string line, said;
    int ours = 0;
    while (std::getline(in, line))
        if (line.starts_with("Error: ")) ++ours, said = line;
    EXPECT_EQ(ours, 1);
    EXPECT_EQ(said,
              "Error: this display offers no usable OpenGL, and its 8-bit colour cannot be drawn without it: start "
              "the X server with 16-bit colour or more");
}

}  // namespace
