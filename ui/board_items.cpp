#include "board_items.h"

#include "window_records.h"

#include <QCursor>
#include <QPointingDevice>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QTimer>

#ifdef VORNELLE_HAVE_XCB
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

#include <optional>

ImageItem::ImageItem(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
}

void ImageItem::set_image(const QImage& image) {
    // A QImage is shared data: compare the pixels only when the buffer differs.
    if (image.cacheKey() == image_.cacheKey())
        return;
    image_ = image;
    image_dirty_ = true;
    emit image_changed();
    update();
}

QSGNode* ImageItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(old);
    if (image_.isNull() || width() <= 0 || height() <= 0) {
        delete node;
        image_dirty_ = true;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        image_dirty_ = true;
    }
    if (image_dirty_) {
        node->setTexture(window()->createTextureFromImage(image_));
        ++texture_uploads_;
        texture_key_ = image_.cacheKey();
        image_dirty_ = false;
    }
    node->setRect(boundingRect());
    node->setSourceRect(QRectF(QPointF(0, 0), image_.size()));
    return node;
}

void ImageItem::releaseResources() {
    image_dirty_ = true;
}

namespace {

int button_number(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return 1;
        case Qt::MiddleButton: return 2;
        default: return 3;
    }
}

// Where the pointer lies over `window` now, in its logical pixels, asked of
// the X server: Qt learns where a window manager has put the window (into
// or out of full screen) only after it has learnt the new size, so a
// position mapped through Qt's idea of it can be hundreds of pixels off.
// Nothing elsewhere.
std::optional<QPointF> pointer_over(QWindow* window) {
#ifdef VORNELLE_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!window || !x11 || !x11->connection()) return std::nullopt;
    xcb_connection_t* c = x11->connection();
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(c, xcb_query_pointer(c, static_cast<xcb_window_t>(window->winId())), nullptr);
    if (!reply) return std::nullopt;
    const bool same_screen = reply->same_screen;
    const QPointF at(reply->win_x, reply->win_y);
    std::free(reply);
    if (!same_screen) return std::nullopt;
    return at / window->devicePixelRatio();
#else
    (void)window;
    return std::nullopt;
#endif
}

}  // namespace

BoardPointerArea::BoardPointerArea(QQuickItem* parent) : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptHoverEvents(true);
    setAcceptTouchEvents(true);
}

void BoardPointerArea::set_cursor_shape(int shape) {
    if (shape == cursor_shape_)
        return;
    cursor_shape_ = shape;
    switch (static_cast<BoardCursor>(shape)) {
        case BoardCursor::Grab: setCursor(Qt::OpenHandCursor); break;
        case BoardCursor::Grabbing: setCursor(Qt::ClosedHandCursor); break;
        default: setCursor(Qt::ArrowCursor); break;
    }
    emit cursor_shape_changed();
}

void BoardPointerArea::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (gesture_ == Gesture::None) {
        gesture_ = Gesture::Mouse;
        gesture_button_ = event->button();
    }
    // A press the platform turned from a touch into a mouse event still
    // comes from the touch screen.
    const bool touch = event->pointingDevice() &&
                       event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
    mouse_on_screen_ = event->globalPosition();
    const QPointF p = event->position();
    emit pressed(float(p.x()), float(p.y()), button_number(event->button()), touch);
}

void BoardPointerArea::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    mouse_on_screen_ = event->globalPosition();
    const QPointF p = event->position();
    emit moved(float(p.x()), float(p.y()));
}

void BoardPointerArea::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Only the button that opened the gesture ends it: letting go of a second
    // button must not drop the cards being dragged.
    if (gesture_ != Gesture::Mouse || event->button() != gesture_button_)
        return;
    gesture_ = Gesture::None;
    gesture_button_ = Qt::NoButton;
    const QPointF p = event->position();
    emit released(float(p.x()), float(p.y()));
}

void BoardPointerArea::mouseUngrabEvent() {
    if (gesture_ == Gesture::Mouse)
        cancel_gesture();
}

void BoardPointerArea::hoverEnterEvent(QHoverEvent* event) {
    hoverMoveEvent(event);
}

void BoardPointerArea::hoverMoveEvent(QHoverEvent* event) {
    // While a button is held the same motion also comes as a mouse move.
    if (gesture_ != Gesture::None)
        return;
    const QPointF p = event->position();
    emit moved(float(p.x()), float(p.y()));
}

void BoardPointerArea::touchEvent(QTouchEvent* event) {
    event->accept();
    if (event->type() == QEvent::TouchCancel) {
        // The points of a cancel carry their last state: none is new.
        if (gesture_ == Gesture::Touch)
            cancel_gesture();
        return;
    }
    for (const QEventPoint& point : event->points()) {
        const QPointF p = point.position();
        switch (point.state()) {
            case QEventPoint::Pressed:
                if (gesture_ == Gesture::None) {
                    gesture_ = Gesture::Touch;
                    touch_id_ = point.id();
                }
                emit pressed(float(p.x()), float(p.y()), 1, true);
                break;
            case QEventPoint::Updated:
                if (gesture_ == Gesture::Touch && point.id() == touch_id_)
                    emit moved(float(p.x()), float(p.y()));
                break;
            case QEventPoint::Released:
                if (gesture_ == Gesture::Touch && point.id() == touch_id_) {
                    gesture_ = Gesture::None;
                    touch_id_ = -1;
                    emit released(float(p.x()), float(p.y()));
                }
                break;
            default: break;
        }
    }
}

void BoardPointerArea::touchUngrabEvent() {
    if (gesture_ == Gesture::Touch)
        cancel_gesture();
}

void BoardPointerArea::geometryChange(const QRectF& now, const QRectF& before) {
    QQuickItem::geometryChange(now, before);
    if (gesture_ != Gesture::Mouse || report_pending_)
        return;
    // The window may still be moving on the screen (into or out of full
    // screen): the position is worked out once the event loop comes round.
    report_pending_ = true;
    // (Unless the window's layout reported it before the frame.)
    QTimer::singleShot(0, this, [this] {
        if (report_pending_) report_held_pointer();
    });
}

void BoardPointerArea::report_held_pointer() {
    report_pending_ = false;
    if (gesture_ != Gesture::Mouse)
        return;
    const std::optional<QPointF> over_window = pointer_over(window());
    const QPointF p = over_window ? mapFromScene(*over_window) : mapFromGlobal(mouse_on_screen_);
    emit moved(float(p.x()), float(p.y()));
}

void BoardPointerArea::cancel_gesture() {
    gesture_ = Gesture::None;
    gesture_button_ = Qt::NoButton;
    touch_id_ = -1;
    emit canceled();
}
