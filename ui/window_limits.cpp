#include "window_limits.h"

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

#ifdef VORNELLE_HAVE_XCB
// Sees every X event before Qt does. Qt sizes its drawing to the window's
// reported size, and a frame drawn at a size the driver cannot hold crashes
// it; taking the size back after Qt has seen it would leave that frame free
// to be drawn in between.
//
// The OpenGL driver asks the server for the window's size itself when the
// render thread draws a frame, while the event that reports a resize may
// still wait for a busy GUI thread. So once a frame's commands are recorded
// and before they are drawn, the server is asked too and the window sized
// back when it is too large: the request goes on the connection the driver
// uses, so the server has handled it before the driver's own question.
struct SizeGuard : QAbstractNativeEventFilter {
    std::mutex mutex;  // the fields below: written on the GUI thread, read before each frame
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    QSize largest;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_CONFIGURE_NOTIFY) return false;
        auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
        std::lock_guard lock(mutex);
        if (configure->window != window || !too_large(configure->width, configure->height, largest)) return false;
        configure->width = uint16_t(std::min<int>(configure->width, largest.width()));
        configure->height = uint16_t(std::min<int>(configure->height, largest.height()));
        size_back(connection, window, configure->width, configure->height);
        return false;
    }

    void before_drawing() {
        xcb_connection_t* c;
        xcb_window_t w;
        QSize most;
        {
            std::lock_guard lock(mutex);
            c = connection, w = window, most = largest;
        }
        if (!c || !w) return;
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        if (!geometry) return;
        if (too_large(geometry->width, geometry->height, most))
            size_back(c, w, std::min<int>(geometry->width, most.width()), std::min<int>(geometry->height, most.height()));
        free(geometry);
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

void guard_native_size(QWindow* window, QSize largest) {
#ifdef VORNELLE_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!window || !x11 || !x11->connection()) return;
    // One guard for the program's one main window, for the program's life.
    static SizeGuard* guard = [window] {
        auto* made = new SizeGuard;
        QCoreApplication::instance()->installNativeEventFilter(made);
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && is_opengl(QQuickWindow::graphicsApi()))
            QObject::connect(quick, &QQuickWindow::afterRendering, quick, [made] { made->before_drawing(); },
                             Qt::DirectConnection);
        return made;
    }();
    std::lock_guard lock(guard->mutex);
    guard->connection = x11->connection();
    guard->window = static_cast<xcb_window_t>(window->winId());
    guard->largest = largest;
#else
    (void)window;
    (void)largest;
#endif
}

std::optional<std::string> choose_scene_graph(Graphics& graphics) {
    graphics = Graphics{};
    if (is_opengl(QQuickWindow::graphicsApi())) {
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
