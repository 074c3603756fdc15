/*
 * Sets a window's server-side background by turning an RGB colour into a pixel of that window's
 * own visual. set() creates the platform window, layout_of() finds its visual's depth and colour
 * masks, and pixel_for() packs the colour into them. When the lookup or the packing fails, the
 * window's attributes stay as they were.
 */
#include "native_background.h"

#include <QGuiApplication>
#include <QWindow>

#ifdef VORNELLE_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace native_background {

#ifdef VORNELLE_HAVE_XCB
namespace {

// xcb allocates replies with malloc and leaves them to the caller, so they are released with free.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The layout of the window's visual, found among the server's screens;
// false when the visual is not a true- or direct-colour one.
bool layout_of(xcb_connection_t* connection, xcb_window_t id, VisualLayout& layout) {
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr), &std::free);
    if (!attributes) return false;
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem; xcb_screen_next(&screen)) {
        // A visual's record does not hold its depth, so the walk goes through the depth lists to
        // know which one the match came from.
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem; xcb_depth_next(&depth)) {
            for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual)) {
                const xcb_visualtype_t& v = *visual.data;
                if (v.visual_id != attributes->visual) continue;
                if (v._class != XCB_VISUAL_CLASS_TRUE_COLOR && v._class != XCB_VISUAL_CLASS_DIRECT_COLOR)
                    return false;
                layout = VisualLayout{depth.data->depth, v.red_mask, v.green_mask, v.blue_mask};
                return true;
            }
        }
    }
    return false;
}

}  // namespace
#endif

void set(QWindow* window, uint32_t rgb) {
    if (!window) return;
#ifdef VORNELLE_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    window->create();
    auto id = static_cast<xcb_window_t>(window->winId());
    VisualLayout layout;
    uint32_t pixel = 0;
    // On a 16-bit visual with 5-6-5 masks, 0xFF8000 becomes red 31, green 32 and blue 0, which is
    // pixel 0xFC00.
    if (!layout_of(connection, id, layout) || !pixel_for(rgb, layout, pixel)) return;
    // Values in the order of their mask bits.
    const uint32_t values[] = {pixel, XCB_GRAVITY_BIT_FORGET};
    xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXEL | XCB_CW_BIT_GRAVITY, values);
    // xcb buffers requests, so the flush sends this one now.
    xcb_flush(connection);
#else
    (void)rgb;
#endif
}

}  // namespace native_background
