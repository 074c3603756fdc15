#pragma once
// Small painted pieces of the menus: the check mark and the submenu chevron
// (open polylines), and the drop shadow under the two popups. They are drawn
// with QPainter on the CPU so they look the same with every Qt Quick backend,
// the software one included, which has no shader effects.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QSize>
#include <QtQml/qqmlregistration.h>
#include <span>

// An open polyline drawn antialiased, unfilled, with butt ends and mitred
// corners (mitre limit 4), in a drawing box mapped 1:1 onto the item.
class PolylineMark : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY color_changed)

public:
    PolylineMark(std::span<const QPointF> points, qreal stroke_width, QQuickItem* parent);

    const QColor& color() const { return color_; }
    void set_color(const QColor& value);
    void paint(QPainter* painter) override;

signals:
    void color_changed();

private:
    std::span<const QPointF> points_;
    qreal stroke_width_;
    QColor color_ = QColor(0x2e, 0x34, 0x36);
};

// The tick of a checked check box: 12 x 12, stroke 2.
class CheckMark : public PolylineMark {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit CheckMark(QQuickItem* parent = nullptr);
};

// The arrow of a submenu row, pointing right: 16 x 16, stroke 1.5.
class MenuChevron : public PolylineMark {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit MenuChevron(QQuickItem* parent = nullptr);
};

// A blurred copy of a rectangle in `color`, as a popup casts it. The
// rectangle is box_width x box_height (the popup's size), shifted down by
// `offset_y`; the item sizes itself `blur` pixels larger on every side, so
// the popup places it at (-blur, -blur) under its frame.
class DropShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal box_width READ box_width WRITE set_box_width NOTIFY box_changed)
    Q_PROPERTY(qreal box_height READ box_height WRITE set_box_height NOTIFY box_changed)
    Q_PROPERTY(qreal offset_y READ offset_y WRITE set_offset_y NOTIFY box_changed)
    Q_PROPERTY(qreal blur READ blur WRITE set_blur NOTIFY box_changed)
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY box_changed)

public:
    explicit DropShadow(QQuickItem* parent = nullptr);

    qreal box_width() const { return box_width_; }
    void set_box_width(qreal value);
    qreal box_height() const { return box_height_; }
    void set_box_height(qreal value);
    qreal offset_y() const { return offset_y_; }
    void set_offset_y(qreal value);
    qreal blur() const { return blur_; }
    void set_blur(qreal value);
    const QColor& color() const { return color_; }
    void set_color(const QColor& value);

    void paint(QPainter* painter) override;

signals:
    void box_changed();

private:
    void update_geometry();

    qreal box_width_ = 0;
    qreal box_height_ = 0;
    qreal offset_y_ = 2;
    qreal blur_ = 8;
    QColor color_ = QColor(0, 0, 0, 0x30);
    QImage cache_;  // the last rendering, reused while nothing changed
    QSize cache_size_;
};

// The shadow of a box_width x box_height rectangle blurred by `blur` pixels
// (a Gaussian whose radius of visible spread is `blur`, sigma = blur / 2),
// rendered into an image `blur` larger on every side, with the rectangle's
// top-left at (blur, blur + offset_y). Premultiplied; exposed for the tests.
QImage render_box_shadow(QSize box, qreal blur, qreal offset_y, const QColor& color, qreal device_ratio = 1);
