#pragma once
// Small painted pieces of the menus: the check mark and the submenu chevron
// (open polylines). They are drawn with QPainter on the CPU so they look the
// same with every Qt Quick backend, the software one included. The popups'
// shadow is a BoxShadow (box_shadow.h).
#include <QColor>
#include <QPointF>
#include <QQuickPaintedItem>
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
