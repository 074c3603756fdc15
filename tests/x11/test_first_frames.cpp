// The program started on a real X server, as a player starts it: from the
// moment its window is mapped until the dealt board shows, no pixel of the
// window is black. The X server is a private Xvfb; where Xvfb is missing the
// test is skipped.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A child process, ended and reaped when this goes.
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }
};

std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return {};
}

bool spawn(Child& child, const std::vector<std::string>& args, const std::vector<std::string>& env,
           posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    return posix_spawn(&child.pid, argv[0], actions, nullptr, argv.data(), envp.data()) == 0;
}

// Starts Xvfb on a free display; it writes the display's number to a pipe
// once it accepts clients.
bool start_xvfb(Child& server, std::string& display) {
    const std::string xvfb = find_program("Xvfb");
    if (xvfb.empty()) return false;
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::vector<std::string> args{xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24",
                                        "-nolisten", "tcp"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    const bool started = spawn(server, args, env, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (started && poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) return false;
    display = ":" + number;
    return true;
}

struct Window {
    xcb_window_t id = 0;
    int16_t x = 0, y = 0;
    uint16_t width = 0, height = 0;
};

// The mapped top-level window of the program, if there is one yet.
bool find_window(xcb_connection_t* c, xcb_window_t root, Window& out) {
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
    if (!tree) return false;
    const xcb_window_t* kids = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, kids[i]), nullptr), &std::free);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, kids[i]), nullptr), &std::free);
        if (!geometry || geometry->width < 200 || geometry->height < 200) continue;
        out = Window{kids[i], geometry->x, geometry->y, geometry->width, geometry->height};
        return true;
    }
    return false;
}

// What one look at the screen found inside the window.
struct Look {
    size_t black = 0;         // pixels exactly 000000
    size_t board = 0;         // pixels of the table's colour
    size_t other = 0;         // anything else: bars, felt texture, cards
};

Look look_at(xcb_connection_t* c, xcb_window_t root, const Window& w) {
    Look look;
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, w.x, w.y, w.width, w.height, ~0u),
                            nullptr),
        &std::free);
    if (!image || image->depth != 24) return look;
    const uint8_t* data = xcb_get_image_data(image.get());
    const int length = xcb_get_image_data_length(image.get());
    for (int i = 0; i + 3 < length; i += 4) {
        const uint32_t rgb = uint32_t(data[i]) | uint32_t(data[i + 1]) << 8 | uint32_t(data[i + 2]) << 16;
        if (rgb == 0) ++look.black;
        else if (rgb == 0x004f0f) ++look.board;
        else ++look.other;
    }
    return look;
}

TEST(FirstFrames, TheWindowIsNeverBlackFromItsMappingToTheDealtBoard) {
    Child server;
    std::string display;
    if (!start_xvfb(server, display)) GTEST_SKIP() << "no Xvfb to start";

    int screen_number = 0;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(display.c_str(), &screen_number), &xcb_disconnect);
    ASSERT_EQ(xcb_connection_has_error(connection.get()), 0);
    xcb_connection_t* c = connection.get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

    const std::filesystem::path home = std::filesystem::temp_directory_path() /
                                       ("vornelle-x11-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        if (entry.starts_with("DISPLAY=") || entry.starts_with("HOME=") || entry.starts_with("QT_QPA_PLATFORM=") ||
            entry.starts_with("XDG_CONFIG_HOME=") || entry.starts_with("XDG_CACHE_HOME=") ||
            entry.starts_with("WAYLAND_DISPLAY="))
            continue;
        env.emplace_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("HOME=" + home.string());
    env.push_back("QT_QPA_PLATFORM=xcb");

    Child game;
    ASSERT_TRUE(spawn(game, {VORNELLE_PROGRAM}, env));

    // Looks as fast as the server answers until the cards are on the table:
    // then the window holds far more than the bars and the plain colour.
    size_t looks = 0, black_looks = 0, most_black = 0;
    bool mapped = false, dealt = false;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline && !dealt) {
        Window w;
        if (!find_window(c, root, w)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        mapped = true;
        const Look look = look_at(c, root, w);
        ++looks;
        if (look.black > 0) ++black_looks;
        most_black = std::max(most_black, look.black);
        const size_t all = look.black + look.board + look.other;
        dealt = all > 0 && look.other > all / 4;
    }
    std::filesystem::remove_all(home);
    ASSERT_TRUE(mapped) << "the window never appeared";
    ASSERT_TRUE(dealt) << "the dealt board never appeared";
    EXPECT_EQ(black_looks, 0u) << black_looks << " of " << looks << " looks found black pixels, up to " << most_black;
}

}  // namespace
