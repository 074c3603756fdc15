#include "kept_frame.h"

#include <QQuickWindow>

#ifdef VORNELLE_HAVE_XCB_RENDER
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QRect>
#include <QSize>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/render.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#endif

namespace kept_frame {

#ifdef VORNELLE_HAVE_XCB_RENDER
namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_render_pictformat_t format_of_visual(xcb_connection_t* c, xcb_visualid_t visual) {
    Reply<xcb_render_query_pict_formats_reply_t> formats(
        xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr), &std::free);
    if (!formats) return 0;
    for (auto s = xcb_render_query_pict_formats_screens_iterator(formats.get()); s.rem; xcb_render_pictscreen_next(&s))
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem; xcb_render_pictdepth_next(&d))
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem; xcb_render_pictvisual_next(&v))
                if (v.data->visual == visual) return v.data->format;
    return 0;
}

xcb_render_fixed_t fixed(double value) {
    return xcb_render_fixed_t(std::lround(value * 65536.0));
}

// Keeps the last frame shown in a pixmap on the server, and stretches it
// over the window when the window's size changes under it.
//
// A frame is kept on Qt's own connection, right after Qt has sent it, so
// the server copies it once it is drawn. The server's reports of a new size
// or of a part of the window laid bare come to a thread of its own on a
// second connection: Qt's GUI thread may be busy for a tenth of a second
// painting the board for the new size, and the window would stay bare until
// it looked. Every decision is taken under the lock.
struct Keeper {
    std::mutex mutex;
    xcb_connection_t* qt = nullptr;     // Qt's connection
    xcb_connection_t* watch = nullptr;  // this keeper's own
    xcb_window_t window = 0;
    uint8_t depth = 0;
    xcb_render_pictformat_t format = 0;
    xcb_render_picture_t target = 0;        // the window, on Qt's connection
    xcb_render_picture_t watch_target = 0;  // the window, on the watching one
    xcb_gcontext_t gc = 0;
    xcb_pixmap_t pixmap = 0;  // the kept frame, of kept_size
    xcb_render_picture_t kept = 0;
    xcb_pixmap_t kept_background = 0;  // the pixmap last made the window's background
    QQuickWindow* quick = nullptr;
    std::optional<QSize> stale_shown;  // the window's size, when the frame being shown is known to be stale
    QSize kept_size;    // empty until a frame is kept
    QSize frame_size;   // the size the frame being drawn is laid out for
    QSize window_size;  // the window's size as last seen
    // Cards being dragged, in the frame being drawn and in the kept frame
    // (empty when none), and where the window lay on the screen when that
    // frame was kept: the stretched frame would take them away from the
    // pointer, which stays put on the screen, so they are put back there.
    QRect frame_drag, kept_drag;
    QPoint kept_origin;

    bool start(xcb_connection_t* connection, xcb_window_t id) {
        const xcb_query_extension_reply_t* render = xcb_get_extension_data(connection, &xcb_render_id);
        if (!render || !render->present) return false;
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr),
            &std::free);
        Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
        if (!attributes || !geometry) return false;
        format = format_of_visual(connection, attributes->visual);
        if (!format) return false;
        watch = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(watch)) {
            xcb_disconnect(watch);
            return false;
        }
        qt = connection;
        window = id;
        depth = geometry->depth;
        window_size = QSize(geometry->width, geometry->height);
        target = xcb_generate_id(qt);
        xcb_render_create_picture(qt, target, window, format, 0, nullptr);
        gc = xcb_generate_id(qt);
        const uint32_t no_exposures = 0;
        xcb_create_gc(qt, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
        xcb_flush(qt);
        const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE;
        xcb_change_window_attributes(watch, window, XCB_CW_EVENT_MASK, &events);
        watch_target = xcb_generate_id(watch);
        xcb_render_create_picture(watch, watch_target, window, format, 0, nullptr);
        xcb_flush(watch);
        std::thread([this] { watch_window(); }).detach();
        return true;
    }

    // The server's reports of a new size and of a part of the window laid
    // bare (a window manager that grows its frame after the window): the
    // server has just cleared the window, or that part, to its background,
    // and the kept frame goes over it. Only the server's own reports come
    // after the change: the window manager's copy of a new size may come
    // before it.
    void watch_window() {
        while (xcb_generic_event_t* event = xcb_wait_for_event(watch)) {
            std::lock_guard lock(mutex);
            if (event->response_type == XCB_CONFIGURE_NOTIFY) {
                auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                const QSize size(configure->width, configure->height);
                if (size != window_size) {  // not a move only, which leaves the picture
                    window_size = size;
                    stretch(watch, watch_target, QRect(QPoint(0, 0), size));
                }
            } else if (event->response_type == XCB_EXPOSE) {
                auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
                stretch(watch, watch_target, QRect(expose->x, expose->y, expose->width, expose->height));
            }
            std::free(event);
        }
    }

    // Before a frame's layout is taken for drawing (the GUI thread waits).
    void frame_laid_out(QSize size, QRect drag) {
        std::lock_guard lock(mutex);
        frame_size = size;
        frame_drag = drag;
    }

    // Once a frame is on its way to the screen: one drawn for the window's
    // present size is kept; one drawn for another size (the size changed
    // while it was drawn) is covered with the kept frame at once, and
    // another frame asked for.
    void frame_shown() {
        std::lock_guard lock(mutex);
        if (stale_shown) {
            // Known already: no question to the server between the frame
            // and its cover.
            window_size = *stale_shown;
            stale_shown.reset();
            stretch(qt, target, QRect(QPoint(0, 0), window_size));
            return;
        }
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(qt, xcb_get_geometry(qt, window), nullptr),
                                                 &std::free);
        if (!geometry) return;
        const QSize size(geometry->width, geometry->height);
        window_size = size;
        if (size == frame_size) {
            keep_frame(size);
            kept_drag = frame_drag;
            if (!kept_drag.isEmpty()) kept_origin = origin(qt).value_or(kept_origin);
            return;
        }
        stretch(qt, target, QRect(QPoint(0, 0), size));
        QMetaObject::invokeMethod(quick, [w = quick] { w->update(); }, Qt::QueuedConnection);
    }

    void keep_frame(QSize size) {
        if (size.isEmpty()) return;
        if (kept_size != size) {
            if (pixmap) {
                xcb_render_free_picture(qt, kept);
                xcb_free_pixmap(qt, pixmap);
            }
            pixmap = xcb_generate_id(qt);
            xcb_create_pixmap(qt, depth, pixmap, window, uint16_t(size.width()), uint16_t(size.height()));
            kept = xcb_generate_id(qt);
            // Edge pixels carry on past the frame's edges: a frame stretched
            // to a larger size reaches the window's edges, none of it clipped.
            const uint32_t pad = XCB_RENDER_REPEAT_PAD;
            xcb_render_create_picture(qt, kept, pixmap, format, XCB_RENDER_CP_REPEAT, &pad);
            const char filter[] = "good";
            xcb_render_set_picture_filter(qt, kept, sizeof filter - 1, filter, 0, nullptr);
            kept_size = size;
        }
        const bool new_pixmap = kept_background != pixmap;
        xcb_copy_area(qt, window, pixmap, gc, 0, 0, 0, 0, uint16_t(size.width()), uint16_t(size.height()));
        if (new_pixmap) {
            // The kept frame is also the window's background: what the server
            // paints the moment it clears the window, before the thread above
            // has heard of it, is the kept frame (unstretched, tiled from the
            // top-left corner) rather than the bare table.
            xcb_change_window_attributes(qt, window, XCB_CW_BACK_PIXMAP, &pixmap);
            kept_background = pixmap;
        }
        xcb_flush(qt);
    }

    // Where the window lies on the screen.
    std::optional<QPoint> origin(xcb_connection_t* c) const {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        Reply<xcb_translate_coordinates_reply_t> reply(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr), &std::free);
        if (!reply) return std::nullopt;
        return QPoint(reply->dst_x, reply->dst_y);
    }

    // The kept frame stretched over the window, within `area`, sent on
    // connection `c` to the window's picture `to` there; cards being
    // dragged go back to their place on the screen, at their size.
    void stretch(xcb_connection_t* c, xcb_render_picture_t to, QRect area) {
        area &= QRect(QPoint(0, 0), window_size);
        if (kept_size.isEmpty() || area.isEmpty()) return;
        // The transform takes the window's points to the kept frame's.
        const xcb_render_transform_t scale{fixed(double(kept_size.width()) / window_size.width()), 0, 0, 0,
                                           fixed(double(kept_size.height()) / window_size.height()), 0, 0, 0,
                                           fixed(1)};
        // Asked first, so that both pictures go out together and no look
        // at the screen comes between them.
        const std::optional<QPoint> now = kept_drag.isEmpty() ? std::nullopt : origin(c);
        xcb_render_set_picture_transform(c, kept, scale);
        composite(c, to, area, area.topLeft());
        if (now) {
            const xcb_render_transform_t same{fixed(1), 0, 0, 0, fixed(1), 0, 0, 0, fixed(1)};
            xcb_render_set_picture_transform(c, kept, same);
            const QPoint moved = kept_origin - *now;
            const QRect cards = kept_drag.translated(moved) & area;
            if (!cards.isEmpty()) composite(c, to, cards, cards.topLeft() - moved);
        }
        xcb_flush(c);
    }

    void composite(xcb_connection_t* c, xcb_render_picture_t to, QRect area, QPoint from) {
        xcb_render_composite(c, XCB_RENDER_PICT_OP_SRC, kept, XCB_NONE, to, int16_t(from.x()), int16_t(from.y()), 0,
                             0, int16_t(area.x()), int16_t(area.y()), uint16_t(area.width()),
                             uint16_t(area.height()));
    }
};

Keeper* the_keeper = nullptr;

}  // namespace
#endif

bool cover_when_shown(const QSize& now) {
#ifdef VORNELLE_HAVE_XCB_RENDER
    if (!the_keeper) return false;
    std::lock_guard lock(the_keeper->mutex);
    if (the_keeper->kept_size.isEmpty()) return false;
    the_keeper->stale_shown = now;
    return true;
#else
    (void)now;
    return false;
#endif
}

void keep(QQuickWindow* window) {
#ifdef VORNELLE_HAVE_XCB_RENDER
    static bool started = false;
    if (started || !window) return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    window->create();
    // One keeper for the program's one main window, for the program's life.
    auto* keeper = new Keeper;
    keeper->quick = window;
    if (!keeper->start(x11->connection(), static_cast<xcb_window_t>(window->winId()))) {
        delete keeper;
        return;
    }
    started = true;
    the_keeper = keeper;
    // The picture of the cards being dragged, if the window has one.
    QPointer<QQuickItem> drag = window->findChild<QQuickItem*>(QStringLiteral("dragLayer"));
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [keeper, window, drag] {
            const qreal ratio = window->effectiveDevicePixelRatio();
            QRect cards;
            if (drag && drag->isVisible() && drag->width() > 0 && drag->height() > 0) {
                const QRectF scene = drag->mapRectToScene(QRectF(0, 0, drag->width(), drag->height()));
                cards = QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect();
            }
            keeper->frame_laid_out(
                QSize(int(std::lround(window->width() * ratio)), int(std::lround(window->height() * ratio))), cards);
        },
        Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [keeper] { keeper->frame_shown(); },
                     Qt::DirectConnection);
#else
    (void)window;
#endif
}

}  // namespace kept_frame
