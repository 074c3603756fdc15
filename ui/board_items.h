#pragma once
// The board area's two C++ items: an image shown through a scene-graph
// texture, and the pointer area that reports raw pointer input.
#include <QImage>
#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <atomic>

// Shows `image` stretched over the item. The texture is made again only when
// the image changes: moving or resizing the item reuses it.
class ImageItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE set_image NOTIFY image_changed)

public:
    explicit ImageItem(QQuickItem* parent = nullptr);
    const QImage& image() const { return image_; }
    void set_image(const QImage& image);
    // How many textures this item has made (drag moves must not add any).
    int texture_uploads() const { return texture_uploads_; }
    // QImage::cacheKey of the image the item's texture was made from last;
    // 0 before the first. Written by the scene graph's sync step.
    qint64 texture_key() const { return texture_key_.load(); }

signals:
    void image_changed();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void releaseResources() override;

private:
    QImage image_;
    bool image_dirty_ = true;
    int texture_uploads_ = 0;
    std::atomic<qint64> texture_key_ = 0;
};

// Pointer input on the board: presses of every button (1 primary, 2 middle,
// 3 any other) and touches, motion with and without a button, the release of
// the button that started the gesture, and a cancel when the grab is lost
// while a gesture is open. A press captures the pointer, so motion and the
// release arrive even outside the item. When the area changes size while the
// mouse holds a gesture (full screen on or off, a bar shown or hidden), the
// pointer, which has not moved on the screen, is reported again where it now
// lies over the area, so that dragged cards stay under it.
class BoardPointerArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int cursor_shape READ cursor_shape WRITE set_cursor_shape NOTIFY cursor_shape_changed)

public:
    explicit BoardPointerArea(QQuickItem* parent = nullptr);
    int cursor_shape() const { return cursor_shape_; }
    void set_cursor_shape(int shape);  // a BoardCursor value
    bool gesture_open() const { return gesture_ != Gesture::None; }
    // While the mouse holds a gesture, reports the pointer again where it
    // now lies over the area (the area moved or changed size under it).
    void report_held_pointer();

signals:
    void pressed(float x, float y, int button, bool touch);
    void moved(float x, float y);
    void released(float x, float y);
    void canceled();
    void cursor_shape_changed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
    void touchUngrabEvent() override;
    void geometryChange(const QRectF& now, const QRectF& before) override;

private:
    enum class Gesture { None, Mouse, Touch };
    void cancel_gesture();

    Gesture gesture_ = Gesture::None;
    Qt::MouseButton gesture_button_ = Qt::NoButton;  // the button that started it
    int touch_id_ = -1;                              // the touch point that started it
    QPointF mouse_on_screen_;                        // the last mouse position, global
    bool report_pending_ = false;
    int cursor_shape_ = 0;
};
