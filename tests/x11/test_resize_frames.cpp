// The program under a window manager, maximised and restored again and
// again: while the window changes size, no look at the screen shows the
// bars across part of the window only (the old picture left in a corner of
// the grown window, beside the bare background). The top, the middle and
// the bottom rows of the window show the bars' colour at both ends or at
// neither. The X server is a private Xvfb with openbox; where either is
// missing the test is skipped.
#include "x11_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace x11_harness;
using Clock = std::chrono::steady_clock;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window a root property names (the window manager's own window, the
// active one), or 0.
xcb_window_t window_property(xcb_connection_t* c, xcb_window_t root, const char* name) {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom(c, name), XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// Asks the window manager to maximise the window, or to restore it when it
// is maximised.
void toggle_maximised(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(c, "_NET_WM_STATE");
    event.data.data32[0] = 2;  // toggle
    event.data.data32[1] = atom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
    event.data.data32[2] = atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    event.data.data32[3] = 1;  // from an application
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

// The bars' colour, #f6f5f4, in a 24-bit true-colour pixel.
bool bar_pixel(uint32_t pixel) {
    return (pixel & 0xFFFFFF) == 0xF6F5F4;
}

// One row of the window: whether its pixels two in from the left and from
// the right edge are of the bars' colour.
struct RowEnds {
    bool left = false, right = false;
};

std::optional<RowEnds> look_at_row(xcb_connection_t* c, xcb_window_t window, int width, int y) {
    Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, int16_t(y), uint16_t(width), 1, ~0u),
                            nullptr),
        &std::free);
    if (!image || xcb_get_image_data_length(image.get()) < width * 4) return std::nullopt;
    const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
    return RowEnds{bar_pixel(pixels[2]), bar_pixel(pixels[width - 3])};
}

class ResizeFrames : public ::testing::TestWithParam<const char*> {};

TEST_P(ResizeFrames, TheBarsSpanTheWindowOrAreNotShownWhileItIsMaximisedAndRestored) {
    const std::string openbox = find_program("openbox");
    if (openbox.empty()) GTEST_SKIP() << "no openbox to start";
    Child server;
    std::string display;
    if (!start_xvfb(server, display, "1280x800x24")) GTEST_SKIP() << "no Xvfb to start";
    Connection connection = connect(display);
    ASSERT_EQ(xcb_connection_has_error(connection.get()), 0);
    xcb_connection_t* c = connection.get();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t root = screen->root;

    TempHome home;
    ASSERT_FALSE(home.path.empty());
    Child manager;
    ASSERT_TRUE(spawn(manager, {openbox}, program_environment(display, home.path, ""), "/dev/null"));
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline && !window_property(c, root, "_NET_SUPPORTING_WM_CHECK"))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(window_property(c, root, "_NET_SUPPORTING_WM_CHECK"), 0u) << "openbox did not start";

    Child game;
    ASSERT_TRUE(spawn(game, {VORNELLE_PROGRAM}, program_environment(display, home.path, GetParam())));
    Window frame;
    bool dealt = false;
    deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline && !dealt) {
        dealt = find_window(c, frame) && look_at(c, frame).dealt();
        if (!dealt) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(dealt) << "the dealt board never appeared";
    const xcb_window_t window = window_property(c, root, "_NET_ACTIVE_WINDOW");
    ASSERT_NE(window, 0u) << "the window manager made no window active";

    // Looks at the top, the middle and the bottom row of the window as fast
    // as the server answers, for a second after each change of size. The
    // middle row sees a frame laid out for the old size in a corner of the
    // grown window (the old board at its left end, the window's own colour,
    // that of the bars, at its right), which the bars' rows can miss.
    auto rows_to_look_at = [](int height) { return std::vector<int>{1, height / 2, height - 2}; };
    size_t looks = 0, split = 0;
    std::string first_split;
    uint16_t widest = 0;
    for (int change = 0; change < 6; ++change) {
        toggle_maximised(c, root, window);
        const auto until = Clock::now() + std::chrono::seconds(1);
        while (Clock::now() < until) {
            Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr),
                                                     &std::free);
            ASSERT_TRUE(geometry) << "the window is gone";
            const int width = geometry->width, height = geometry->height;
            widest = std::max(widest, geometry->width);
            for (int y : rows_to_look_at(height)) {
                std::optional<RowEnds> row = look_at_row(c, window, width, y);
                if (!row) continue;  // the window changed size under the look
                ++looks;
                if (row->left == row->right) continue;
                if (split++ == 0)
                    first_split = "change " + std::to_string(change) + ", row " + std::to_string(y) + " of " +
                                  std::to_string(width) + " x " + std::to_string(height);
            }
        }
    }
    EXPECT_EQ(widest, screen->width_in_pixels) << "the window was never maximised";
    EXPECT_GT(looks, 12u);
    EXPECT_EQ(split, 0u) << split << " of " << looks << " rows looked at showed the bars across part of the window"
                         << " only, first at " << first_split;
    EXPECT_TRUE(game.running());
}

INSTANTIATE_TEST_SUITE_P(Backends, ResizeFrames, ::testing::Values("software", ""),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? info.param : "opengl");
                         });

}  // namespace
