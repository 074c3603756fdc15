// The program started on a real X server, as a player starts it: from the
// moment its window is mapped until the dealt board shows, no pixel of the
// window is black, at every colour depth a true-colour X server offers. The
// X server is a private Xvfb; where Xvfb is missing the test is skipped.
#include "x11_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace x11_harness;
using Clock = std::chrono::steady_clock;

class FirstFrames : public ::testing::TestWithParam<int> {};

TEST_P(FirstFrames, TheWindowIsNeverBlackFromItsMappingToTheDealtBoard) {
    Child server;
    std::string display;
    if (!start_xvfb(server, display, "1280x800x" + std::to_string(GetParam()))) GTEST_SKIP() << "no Xvfb to start";

    Connection connection = connect(display);
    ASSERT_EQ(xcb_connection_has_error(connection.get()), 0);
    xcb_connection_t* c = connection.get();

    TempHome home;
    ASSERT_FALSE(home.path.empty());
    Child game;
    ASSERT_TRUE(spawn(game, {VORNELLE_PROGRAM}, program_environment(display, home.path, "software")));

    // Looks as fast as the server answers until the cards are on the table:
    // then the window holds far more than the bars and the plain colour.
    size_t looks = 0, black_looks = 0, most_black = 0;
    bool mapped = false, dealt = false;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline && !dealt) {
        Window w;
        if (!find_window(c, w)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        mapped = true;
        const Look look = look_at(c, w);
        ++looks;
        if (look.black > 0) ++black_looks;
        most_black = std::max(most_black, look.black);
        dealt = look.dealt();
    }
    ASSERT_TRUE(mapped) << "the window never appeared";
    ASSERT_TRUE(dealt) << "the dealt board never appeared";
    EXPECT_EQ(black_looks, 0u) << black_looks << " of " << looks << " looks found black pixels, up to " << most_black;
}

// With the software scene graph asked for, no OpenGL context is tried out
// before the window is made: loading and starting a driver that never draws
// held the first frame back by 100-400 ms. Qt loads its X11 OpenGL plugin
// and the driver's GLX library only for a context.
TEST(FirstFrame, TheSoftwareSceneGraphStartsNoOpenGLDriver) {
    Child server;
    std::string display;
    if (!start_xvfb(server, display, "1280x800x24")) GTEST_SKIP() << "no Xvfb to start";
    Connection connection = connect(display);
    ASSERT_EQ(xcb_connection_has_error(connection.get()), 0);
    TempHome home;
    ASSERT_FALSE(home.path.empty());
    Child game;
    ASSERT_TRUE(spawn(game, {VORNELLE_PROGRAM}, program_environment(display, home.path, "software")));

    bool dealt = false;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline && !dealt && game.running()) {
        Window w;
        if (find_window(connection.get(), w)) dealt = look_at(connection.get(), w).dealt();
        else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(dealt) << "the dealt board never appeared";
    std::ifstream maps("/proc/" + std::to_string(game.pid) + "/maps");
    ASSERT_TRUE(maps) << "no /proc to read the program's libraries from";
    std::stringstream text;
    text << maps.rdbuf();
    for (const char* library : {"glx-integration", "egl-integration", "libGLX_"})
        EXPECT_EQ(text.str().find(library), std::string::npos) << library << " is loaded";
}

INSTANTIATE_TEST_SUITE_P(Depths, FirstFrames, ::testing::Values(24, 16, 15, 30),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "bit";
                         });

}  // namespace
