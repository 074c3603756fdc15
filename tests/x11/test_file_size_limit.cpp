// The program under a file-size limit (ulimit -f), as a shell with a tight
// limit starts it: it must neither die at start, where the script engine
// sizes a memory file for its stack beyond a small limit, nor over an input
// log already past the limit. The dealt board shows, the log stops with one
// line on standard error, and the program runs on.
#include "x11_harness.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

using namespace x11_harness;
using Clock = std::chrono::steady_clock;

TEST(FileSizeLimit, TheProgramRunsOnAndTheLogStopsWithOneLine) {
    Child server;
    std::string display;
    if (!start_xvfb(server, display, "1280x800x24")) GTEST_SKIP() << "no Xvfb to start";
    Connection connection = connect(display);
    ASSERT_EQ(xcb_connection_has_error(connection.get()), 0);

    TempHome home;
    ASSERT_FALSE(home.path.empty());
    const std::filesystem::path config = std::filesystem::path(home.path) / ".config" / "vornelle-solitaire";
    std::filesystem::create_directories(config);
    const std::filesystem::path log = config / "input-log.txt";
    std::ofstream(log) << std::string(2 << 20, 'x');  // 2 MB, over the 1 MB limit below
    const std::string said_file = home.path + "/stderr.txt";

    Child game;
    ASSERT_TRUE(spawn(game, {"/bin/sh", "-c", "ulimit -f 1024 && exec \"$0\" --log-input", VORNELLE_PROGRAM},
                      program_environment(display, home.path, "software"), said_file));

    bool dealt = false;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline && !dealt && game.running()) {
        Window w;
        dealt = find_window(connection.get(), w) && look_at(connection.get(), w).dealt();
        if (!dealt) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // time to die, were it to
    const bool running = game.running();
    std::ifstream said_stream(said_file);
    const std::string said{std::istreambuf_iterator<char>(said_stream), {}};
    ASSERT_TRUE(running) << (WIFSIGNALED(game.status) ? "killed by signal " + std::to_string(WTERMSIG(game.status))
                                                      : "ended with " + std::to_string(WEXITSTATUS(game.status)))
                         << "\n" << said;
    EXPECT_TRUE(dealt) << "the dealt board never appeared";

    const std::string stopped = "stopped logging input to " + log.string() + ": File too large\n";
    EXPECT_NE(said.find(stopped), std::string::npos) << said;
    EXPECT_EQ(said.find("stopped logging"), said.rfind("stopped logging")) << said;
    EXPECT_EQ(said.find("logging input to " + log.string() + "\n"), std::string::npos) << said;
    EXPECT_EQ(std::filesystem::file_size(log), std::uintmax_t(2 << 20));
}

}  // namespace
