/*
 * Paints the check mark and the submenu chevron through one shared polyline item, to which each
 * subclass gives its points, stroke width and implicit size.
 */
#include "menu_items.h"

#include <QPainter>
#include <QPen>
#include <array>

namespace {

constexpr std::array<QPointF, 3> check_points = {QPointF(2, 6.5), QPointF(5, 9.5), QPointF(10.5, 2.5)};
constexpr std::array<QPointF, 3> chevron_points = {QPointF(6, 4), QPointF(10, 8), QPointF(6, 12)};

}  // namespace

// Only the span is stored, so the points must outlive the item; both marks pass constant arrays
// that last as long as the program.
PolylineMark::PolylineMark(std::span<const QPointF> points, qreal stroke_width, QQuickItem* parent)
    : QQuickPaintedItem(parent), points_(points), stroke_width_(stroke_width) {
    setAntialiasing(true);
}

void PolylineMark::set_color(const QColor& value) {
    // An equal colour stops here, without a signal or a repaint.
    if (color_ == value)
        return;
    color_ = value;
    emit color_changed();
    update();
}

void PolylineMark::paint(QPainter* painter) {
    QPen pen(color_, stroke_width_);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(4);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(points_.data(), static_cast<int>(points_.size()));
}

CheckMark::CheckMark(QQuickItem* parent) : PolylineMark(check_points, 2.0, parent) {
    setImplicitSize(12, 12);
}

MenuChevron::MenuChevron(QQuickItem* parent) : PolylineMark(chevron_points, 1.5, parent) {
    setImplicitSize(16, 16);
}
