/*
 * Gives X11 tests the steps to run a program on a virtual display and judge its window by colour.
 * start_xvfb produces the display string, program_environment turns it into the child's
 * environment, spawn starts the program, and connect opens a separate client connection. Through
 * that connection find_window locates a large visible window, whose rectangle look_at reads back
 * and sorts into pixel counts. Processes and replies are released by the destructors of Child,
 * Connection and Reply, so a test can leave at any point.
 */
#include "x11_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

extern char** environ;

namespace x11_harness {
namespace {

// xcb hands out replies allocated with malloc, which the caller must free; a failed request gives
// null, so each Reply is tested before use.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// posix_spawn does not search PATH, so args must hold at least one entry and its first must be a
// usable path. On success child.pid is set, which arms the destructor of Child.
bool spawn_with(Child& child, const std::vector<std::string>& args, const std::vector<std::string>& env,
                posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv, envp;
    // The pointers borrow the strings' own buffers, which only have to live until posix_spawn
    // returns. Both arrays must end in a null pointer.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    return posix_spawn(&child.pid, argv[0], actions, nullptr, argv.data(), envp.data()) == 0;
}

// One channel of a pixel as 0-255, and how far one step of it is.
struct Channel {
    int value, step;
};

// Scales the bits under the mask to 0-255 with rounding. For the mask 0xF800 the shift is 11 and
// the maximum 31, so a raw 9 becomes (9 * 255 + 15) / 31 = 74, with a step of 255 / 31 + 1 = 9.
// The bits of the mask must be contiguous.
Channel channel(uint32_t pixel, uint32_t mask) {
    // Without this return the search for the lowest set bit would never end. A step of 255 makes
    // near() accept any wanted value for such a channel.
    if (mask == 0) return {0, 255};
    int shift = 0;
    while (!(mask >> shift & 1u)) ++shift;
    const uint32_t most = mask >> shift;
    const uint32_t raw = (pixel & mask) >> shift;
    return {int((uint64_t(raw) * 255 + most / 2) / most), int(255 / most) + 1};
}

// The tolerance follows the depth: a six-bit green shows 0x4f (79) as 77 at raw 19, which is
// within its step of 5.
bool near(Channel c, int wanted) {
    return std::abs(c.value - wanted) <= c.step;
}

}  // namespace

// Tries the PATH entries from left to right, so the first match wins. An empty entry leaves the
// bare name, which is looked up in the current directory.
std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The last entry sets end to the size, so start becomes size + 1 and stops the loop; "<="
    // still lets an empty entry after a trailing colon be tried.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return {};
}

// Both guards matter: kill with -1 would signal every process it may reach, and a reaped pid can
// already belong to another process. The waitpid after the signal blocks until the child is gone,
// so no zombie stays behind.
Child::~Child() {
    if (pid <= 0 || reaped) return;
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
}

bool Child::running() {
    if (pid <= 0 || reaped) return false;
    // With WNOHANG waitpid returns 0 while the child runs. Once it returns the pid, status holds
    // the exit state and the pid must not be waited for again.
    if (waitpid(pid, &status, WNOHANG) == pid) reaped = true;
    return !reaped;
}

// Polls running() every 10 ms, so a true result also means that status is filled in for a child
// that was started. A Child that never started counts as ended at once.
bool Child::wait_for_end(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool spawn(Child& child, const std::vector<std::string>& args, const std::vector<std::string>& env,
           const std::string& stderr_file) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Without a file the child inherits this process's standard error; with one, the earlier
    // contents are cut off at each start.
    if (!stderr_file.empty())
        posix_spawn_file_actions_addopen(&actions, 2, stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool started = spawn_with(child, args, env, &actions);
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

// With -displayfd the server picks a free display itself and writes its number and a newline to
// the pipe once it is ready. That one message both names the display and replaces any guessed
// delay.
bool start_xvfb(Child& server, std::string& display, const std::string& screen,
                const std::vector<std::string>& extra) {
    const std::string xvfb = find_program("Xvfb");
    if (xvfb.empty()) return false;
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args{xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                                  "-nolisten", "tcp"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    const bool started = spawn_with(server, args, env, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // The server must hold the only write end: if it dies early, read then reports end of file at
    // once instead of poll running into its 10-second limit.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (started && poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    // On this path the server may still be running; the caller's Child ends it when destroyed.
    if (number.empty()) return false;
    display = ":" + number;
    return true;
}

std::vector<std::string> program_environment(const std::string& display, const std::string& home,
                                             const std::string& quick_backend,
                                             const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    // Entries set below are dropped first, since a name given twice leaves it open which value a
    // program sees. The XDG folders go too, so that their defaults fall under the new HOME.
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        if (entry.starts_with("DISPLAY=") || entry.starts_with("HOME=") || entry.starts_with("QT_QPA_PLATFORM=") ||
            entry.starts_with("QT_QUICK_BACKEND=") || entry.starts_with("XDG_CONFIG_HOME=") ||
            entry.starts_with("XDG_CACHE_HOME=") || entry.starts_with("WAYLAND_DISPLAY="))
            continue;
        env.emplace_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("HOME=" + home);
    env.push_back("QT_QPA_PLATFORM=xcb");
    if (!quick_backend.empty()) env.push_back("QT_QUICK_BACKEND=" + quick_backend);
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// xcb_connect returns a non-null connection even when it fails, so success has to be checked with
// xcb_connection_has_error, not by testing the pointer.
Connection connect(const std::string& display) {
    int screen_number = 0;
    return Connection(xcb_connect(display.c_str(), &screen_number), &xcb_disconnect);
}

// Takes the first viewable child of the root that is at least 200 x 200, which passes over small
// helper windows. Its geometry is relative to the root and thus already in screen coordinates.
// When false is returned, out is unchanged and the call can be repeated until the window appears.
bool find_window(xcb_connection_t* c, Window& out) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
    if (!tree) return false;
    const xcb_window_t* kids = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, kids[i]), nullptr), &std::free);
        // A window can vanish between the tree query and this one; a null reply just moves on to
        // the next child.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, kids[i]), nullptr),
                                                 &std::free);
        if (!geometry || geometry->width < 200 || geometry->height < 200) continue;
        out = Window{kids[i], geometry->x, geometry->y, geometry->width, geometry->height};
        return true;
    }
    return false;
}

bool Look::dealt() const {
    // Of 1000 pixels, more than 250 must be other. An empty Look, as from a failed read, is never
    // dealt.
    const size_t all = black + board + other;
    return all > 0 && other > all / 4;
}

// Returns zero counts when the visual, pixel format, area or image cannot be used. The channel
// masks come from the root's visual, because the image is read from the root.
Look look_at(xcb_connection_t* c, const Window& w) {
    Look look;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    const xcb_visualtype_t* visual = nullptr;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem && !visual; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual) visual = v.data;
    // Depth and storage size differ: 24-bit colour is commonly stored in 32 bits, so the size and
    // row padding are taken from the server's format list.
    int bits_per_pixel = 0, pad = 32;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == screen->root_depth) bits_per_pixel = f.data->bits_per_pixel, pad = f.data->scanline_pad;
    if (!visual || (bits_per_pixel != 16 && bits_per_pixel != 32)) return look;

    // Clipped to the screen: the window may reach beyond it.
    const int x0 = std::max<int>(w.x, 0), y0 = std::max<int>(w.y, 0);
    // The right edge is clipped before x0 is taken off: a 300-wide window at x = -10 on a 640-wide
    // screen gives 290 - 0 = 290.
    const int width = std::min<int>(w.x + w.width, screen->width_in_pixels) - x0;
    const int height = std::min<int>(w.y + w.height, screen->height_in_pixels) - y0;
    if (width <= 0 || height <= 0) return look;
    Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(x0), int16_t(y0),
                                             uint16_t(width), uint16_t(height), ~0u),
                            nullptr),
        &std::free);
    if (!image) return look;
    const uint8_t* data = xcb_get_image_data(image.get());
    const size_t length = size_t(xcb_get_image_data_length(image.get()));
    // Rows are padded to whole units of pad bits: 101 pixels of 16 bits are 1616 bits, which round
    // up to 1632, or 204 bytes instead of 202.
    const size_t stride = (size_t(width) * bits_per_pixel + pad - 1) / pad * pad / 8;
    const size_t bytes = size_t(bits_per_pixel) / 8;
    const bool lsb_first = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(y) * stride + size_t(x) * bytes;
            if (at + bytes > length) return look;
            uint32_t pixel = 0;
            // Builds the value from the server's byte order, lowest byte first, so the order of
            // the machine running the test does not matter.
            for (size_t i = 0; i < bytes; ++i) {
                const uint32_t byte = data[at + (lsb_first ? i : bytes - 1 - i)];
                pixel |= byte << (8 * i);
            }
            const Channel r = channel(pixel, visual->red_mask), g = channel(pixel, visual->green_mask),
                          b = channel(pixel, visual->blue_mask);
            if (r.value == 0 && g.value == 0 && b.value == 0) ++look.black;
            else if (near(r, 0x00) && near(g, 0x4f) && near(b, 0x0f)) ++look.board;
            else ++look.other;
        }
    }
    return look;
}

TempHome::TempHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornelle-x11-XXXXXX").string();
    // mkdtemp rewrites the X's in place, hence the writable buffer. On failure path stays empty,
    // which callers can test and the destructor skips.
    if (mkdtemp(pattern.data())) path = pattern;
}

TempHome::~TempHome() {
    // The overload with an error code reports a failed removal there instead of throwing out of a
    // destructor.
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

}  // namespace x11_harness
