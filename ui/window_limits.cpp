#include "window_limits.h"

#include "kept_frame.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QRect>
#include <QScreen>
#include <QSurfaceFormat>

#include <algorithm>

#ifdef VORNELLE_HAVE_XCB
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <mutex>
#endif

namespace window_limits {
namespace {

// The software scene graph paints the window into one image and the board
// picture is another of the window's size: 16384 pixels a side is 1 GiB
// each, as much as is sensible to ask for, and well inside what QImage can
// address. It is also what current OpenGL drivers draw at most.
constexpr int software_largest_side = 16384;

// Qt's X11 back end paints software windows only into true-colour visuals
// of 15 bits and more; at a lower depth the window would stay black.
constexpr int software_least_depth = 15;

// Makes an OpenGL context of the kind Qt Quick asks for and uses it once, on
// an offscreen surface; the largest side it can draw, or 0 when it cannot.
int opengl_largest_side() {
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setDepthBufferSize(std::max(format.depthBufferSize(), 24));
    format.setStencilBufferSize(std::max(format.stencilBufferSize(), 8));
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create()) return 0;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return 0;
    QOpenGLFunctions* gl = context.functions();
    GLint texture = 0, viewport[2] = {0, 0}, renderbuffer = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    gl->glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    gl->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    context.doneCurrent();
    int side = std::min({int(texture), int(viewport[0]), int(viewport[1])});
    if (renderbuffer > 0) side = std::min(side, int(renderbuffer));
    return std::max(side, 0);
}

bool is_opengl(QSGRendererInterface::GraphicsApi api) {
    return api == QSGRendererInterface::OpenGL;
}

// Whether the software scene graph is chosen already: by the program, or
// from outside where Qt Quick looks for it (a "--device=" argument, then
// QMLSCENE_DEVICE, then QT_QUICK_BACKEND). QQuickWindow::graphicsApi()
// answers OpenGL all the same, and trying out an OpenGL context that will
// never draw costs a launch 100-400 ms (loading and starting the driver)
// before the window shows.
bool software_chosen() {
    auto software = [](const QString& backend) {
        return backend == QLatin1String("software") || backend == QLatin1String("softwarecontext");
    };
    if (software(QQuickWindow::sceneGraphBackend())) return true;
    QString requested;
    for (const QString& argument : QGuiApplication::arguments())
        if (argument.startsWith(QLatin1String("--device="))) {
            requested = argument.mid(9);
            break;
        }
    if (requested.isEmpty()) requested = qEnvironmentVariable("QMLSCENE_DEVICE");
    if (requested.isEmpty()) requested = qEnvironmentVariable("QT_QUICK_BACKEND");
    return software(requested);
}

#ifdef VORNELLE_HAVE_XCB
// Sees every X event before Qt does. Qt sizes its drawing to the window's
// reported size, and a frame drawn at a size the driver cannot hold crashes
// it; taking the size back after Qt has seen it would leave that frame free
// to be drawn in between.
//
// Taking it back is not enough on its own: the software OpenGL driver reads
// the window's size from the server when it sets up a frame's buffer, and
// a resize landing between any check of ours and that read gave it a
// buffer of 32767 x 32767, which its drawing threads overran. So while no
// window manager stands between (the window's parent is the root), the
// window asks the server for resize redirection: another client's resize
// then leaves the size as it is and comes here as a request, which is
// carried out within the largest size. The driver can never see a size
// beyond it. A window manager that frames the window mediates resizes
// itself and honours the maximum size; its own resizes are left direct.
// Where another client holds the redirection, the checks below remain.
//
// The OpenGL driver asks the server for the window's size itself when the
// render thread draws a frame, while the event that reports a resize may
// still wait for a busy GUI thread. So once a frame's commands are recorded
// and before they are drawn, the server is asked too and the window sized
// back when it is too large: the request goes on the connection the driver
// uses, so the server has handled it before the driver's own question.
//
// For the same reason a window manager's resize (a maximise) can come
// between the frame's layout and its drawing: the driver then draws the
// layout of the old size into a buffer of the new one, the old bars and
// board in a corner over the window's colour, and nothing in Qt drops a
// recorded frame. So the frame is drawn before it is shown, the server is
// asked for the size once more, after the driver, and a frame laid out for
// another size is covered with the table's colour; the frame of the new size
// follows.
struct SizeGuard : QAbstractNativeEventFilter {
    std::mutex mutex;  // the fields below: written on the GUI thread, read before each frame
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    QSize largest;
    QColor table;
    xcb_window_t root = 0;     // the window's root, once the window is watched
    xcb_window_t watched = 0;  // the window whose parent is known
    // Frames laid out for another size in a row, on the render thread. Qt
    // follows the window's size within a frame or two; should it never
    // catch up, the frames are shown as they are rather than the table
    // alone for good.
    int stale_in_a_row = 0;
    static constexpr int most_covered_in_a_row = 30;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7F;
        if (kind == XCB_RESIZE_REQUEST) return resize_asked(reinterpret_cast<xcb_resize_request_event_t*>(event));
        if (kind == XCB_REPARENT_NOTIFY) {
            auto* reparent = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
            std::lock_guard lock(mutex);
            if (reparent->window == window) redirect_resizes(reparent->parent == root);
            return false;
        }
        if (kind != XCB_CONFIGURE_NOTIFY) return false;
        auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
        std::lock_guard lock(mutex);
        if (configure->window != window || !too_large(configure->width, configure->height, largest)) return false;
        configure->width = uint16_t(std::min<int>(configure->width, largest.width()));
        configure->height = uint16_t(std::min<int>(configure->height, largest.height()));
        size_back(connection, window, configure->width, configure->height);
        return false;
    }

    // Another client's resize, redirected here: carried out within the
    // largest size. Qt need not see the request.
    bool resize_asked(const xcb_resize_request_event_t* request) {
        std::lock_guard lock(mutex);
        if (request->window != window) return false;
        const bool limited = !largest.isEmpty();
        size_back(connection, window, limited ? std::min<int>(request->width, largest.width()) : request->width,
                  limited ? std::min<int>(request->height, largest.height()) : request->height);
        return true;
    }

    // Called with the mutex held, on the GUI thread: for a window not seen
    // before, finds its root and parent and redirects resizes while the
    // parent is the root.
    void watch(xcb_window_t w) {
        if (w == watched) return;
        watched = w;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, w), nullptr);
        if (!tree) return;
        root = tree->root;
        const bool top = tree->parent == tree->root;
        free(tree);
        redirect_resizes(top);
    }

    // Adds resize redirection to (or takes it from) the events Qt chose for
    // the window. Only one client may hold it; where another does, the
    // server refuses and the checks before each frame remain.
    void redirect_resizes(bool on) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
        if (!attributes) return;
        uint32_t mask = attributes->your_event_mask;
        free(attributes);
        const uint32_t wanted =
            on ? mask | XCB_EVENT_MASK_RESIZE_REDIRECT : mask & ~uint32_t(XCB_EVENT_MASK_RESIZE_REDIRECT);
        if (wanted == mask) return;
        free(xcb_request_check(connection,
                               xcb_change_window_attributes_checked(connection, window, XCB_CW_EVENT_MASK, &wanted)));
    }

    // On the render thread, once the frame's commands are recorded.
    void before_drawing(QQuickWindow* quick) {
        xcb_connection_t* c;
        xcb_window_t w;
        QSize most;
        QColor colour;
        {
            std::lock_guard lock(mutex);
            c = connection, w = window, most = largest, colour = table;
        }
        if (!c || !w) return;
        std::optional<QSize> size = server_size(c, w);
        if (!size) return;
        if (too_large(size->width(), size->height(), most)) {
            size_back(c, w, std::min(size->width(), most.width()), std::min(size->height(), most.height()));
            return;
        }
        QOpenGLContext* context = QOpenGLContext::currentContext();
        if (!context) return;
        // The recorded commands are drawn here. A software rasteriser would
        // only draw them at the swap, milliseconds in which the window
        // manager may change the size unseen: they are finished first, so
        // that the server is asked as shortly before the swap as can be.
        quick->beginExternalCommands();
        context->functions()->glFinish();
        const std::optional<QSize> stale_for = laid_out_for_other_size(context, c, w, most);
        const bool stale = stale_for.has_value();
        stale_in_a_row = stale ? std::min(stale_in_a_row + 1, most_covered_in_a_row + 1) : 0;
        const bool cover = stale && stale_in_a_row <= most_covered_in_a_row;
        // The last good frame, stretched, goes over it once it is shown
        // where the server can do that; the table's colour elsewhere.
        if (cover && !kept_frame::cover_when_shown(*stale_for)) clear_all(context, colour);
        quick->endExternalCommands();
        if (cover) QMetaObject::invokeMethod(quick, [quick] { quick->update(); }, Qt::QueuedConnection);
    }

    // The window's size now when the frame just drawn was laid out for
    // another one. Its viewport, the last one its commands set, is the
    // size it was laid out for. A size beyond the largest is being taken
    // back, and no frame is laid out for it.
    static std::optional<QSize> laid_out_for_other_size(QOpenGLContext* context, xcb_connection_t* c, xcb_window_t w,
                                                        QSize most) {
        GLint viewport[4] = {0, 0, 0, 0};
        context->functions()->glGetIntegerv(GL_VIEWPORT, viewport);
        const std::optional<QSize> size = server_size(c, w);
        if (size && *size != QSize(viewport[2], viewport[3]) && !too_large(size->width(), size->height(), most))
            return size;
        return std::nullopt;
    }

    // The whole window's buffer in one colour, whatever the frame left set.
    static void clear_all(QOpenGLContext* context, QColor colour) {
        QOpenGLFunctions* gl = context->functions();
        gl->glBindFramebuffer(GL_FRAMEBUFFER, context->defaultFramebufferObject());
        gl->glDisable(GL_SCISSOR_TEST);
        gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl->glClearColor(float(colour.redF()), float(colour.greenF()), float(colour.blueF()), 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }

    static std::optional<QSize> server_size(xcb_connection_t* c, xcb_window_t w) {
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        if (!geometry) return std::nullopt;
        const QSize size(geometry->width, geometry->height);
        free(geometry);
        return size;
    }

    static bool too_large(int width, int height, QSize most) {
        return !most.isEmpty() && (width > most.width() || height > most.height());
    }

    static void size_back(xcb_connection_t* c, xcb_window_t w, uint32_t width, uint32_t height) {
        const uint32_t size[] = {width, height};
        xcb_configure_window(c, w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        xcb_flush(c);
    }
};
#endif

}  // namespace

void guard_native_size(QWindow* window, QSize largest, QColor table) {
#ifdef VORNELLE_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!window || !x11 || !x11->connection()) return;
    // One guard for the program's one main window, for the program's life.
    static SizeGuard* guard = [window] {
        auto* made = new SizeGuard;
        QCoreApplication::instance()->installNativeEventFilter(made);
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && is_opengl(QQuickWindow::graphicsApi()))
            QObject::connect(
                quick, &QQuickWindow::afterRendering, quick, [made, quick] { made->before_drawing(quick); },
                Qt::DirectConnection);
        return made;
    }();
    std::lock_guard lock(guard->mutex);
    guard->connection = x11->connection();
    guard->window = static_cast<xcb_window_t>(window->winId());
    guard->largest = largest;
    guard->table = table;
    guard->watch(guard->window);
#else
    (void)window;
    (void)largest;
    (void)table;
#endif
}

std::optional<std::string> choose_scene_graph(Graphics& graphics) {
    graphics = Graphics{};
    if (is_opengl(QQuickWindow::graphicsApi()) && !software_chosen()) {
        if (int side = opengl_largest_side(); side > 0) {
            graphics = Graphics{true, side};
            return std::nullopt;
        }
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    graphics.largest_side = software_largest_side;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int depth = screen ? screen->depth() : 0;
        if (depth < software_least_depth)
            return "this display offers no usable OpenGL, and its " + std::to_string(depth) +
                   "-bit colour cannot be drawn without it: start the X server with 16-bit colour or more";
    }
    return std::nullopt;
}

QSize largest_size(const Graphics& graphics, QSize minimum) {
    QRect desktop;
    qreal ratio = 1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        desktop |= screen->geometry();
        ratio = std::max(ratio, screen->devicePixelRatio());
    }
    const int side = int(graphics.largest_side / ratio);
    QSize largest(side, side);
    // The platforms that show nothing make up a screen (800 x 600) that
    // says nothing of what the window may be; the window is drawn in memory
    // alone there, at the size its user asks for within the graphics' limit.
    const QString platform = QGuiApplication::platformName();
    const bool real_screens = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    if (real_screens && !desktop.isEmpty()) largest = largest.boundedTo(desktop.size());
    return largest.expandedTo(minimum);
}

}  // namespace window_limits
