#include "native_background.h"

#include <QGuiApplication>
#include <QWindow>

#ifdef VORNELLE_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace native_background {

bool pixel_for(uint32_t rgb, uint8_t depth, uint32_t& pixel) {
    rgb &= 0xFFFFFFu;
    switch (depth) {
        case 24: pixel = rgb; return true;
        case 32: pixel = 0xFF000000u | rgb; return true;  // opaque in an ARGB visual
        default: return false;
    }
}

void set(QWindow* window, uint32_t rgb) {
    if (!window) return;
#ifdef VORNELLE_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    window->create();
    auto id = static_cast<xcb_window_t>(window->winId());
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    if (!geometry) return;
    uint32_t pixel = 0;
    const bool known = pixel_for(rgb, geometry->depth, pixel);
    std::free(geometry);
    if (!known) return;
    xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXEL, &pixel);
    xcb_flush(connection);
#else
    (void)rgb;
#endif
}

}  // namespace native_background
