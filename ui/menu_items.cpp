#include "menu_items.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QQuickWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr std::array<QPointF, 3> check_points = {QPointF(2, 6.5), QPointF(5, 9.5), QPointF(10.5, 2.5)};
constexpr std::array<QPointF, 3> chevron_points = {QPointF(6, 4), QPointF(10, 8), QPointF(6, 12)};

// Share of a Gaussian blur of the interval [a, b] that falls on position x.
double interval_coverage(double x, double a, double b, double sigma) {
    if (sigma <= 0)
        return x >= a && x < b ? 1.0 : 0.0;
    const double s = sigma * std::sqrt(2.0);
    return 0.5 * (std::erf((b - x) / s) - std::erf((a - x) / s));
}

// Coverage of one axis, sampled at pixel centres.
std::vector<double> axis_coverage(int pixels, double a, double b, double sigma, double ratio) {
    std::vector<double> out(pixels);
    for (int i = 0; i < pixels; ++i)
        out[i] = interval_coverage((i + 0.5) / ratio, a, b, sigma);
    return out;
}

}  // namespace

PolylineMark::PolylineMark(std::span<const QPointF> points, qreal stroke_width, QQuickItem* parent)
    : QQuickPaintedItem(parent), points_(points), stroke_width_(stroke_width) {
    setAntialiasing(true);
}

void PolylineMark::set_color(const QColor& value) {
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

QImage render_box_shadow(QSize box, qreal blur, qreal offset_y, const QColor& color, qreal ratio) {
    const QSizeF logical(box.width() + 2 * blur, box.height() + 2 * blur);
    const QSize pixels(static_cast<int>(std::ceil(logical.width() * ratio)),
                       static_cast<int>(std::ceil(logical.height() * ratio)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_RGBA8888_Premultiplied);
    const double sigma = blur / 2.0;
    const std::vector<double> across = axis_coverage(pixels.width(), blur, blur + box.width(), sigma, ratio);
    const std::vector<double> down =
        axis_coverage(pixels.height(), blur + offset_y, blur + offset_y + box.height(), sigma, ratio);
    const double alpha = color.alphaF();
    for (int y = 0; y < pixels.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            const double a = alpha * across[x] * down[y];
            const auto channel = [a](int c) { return static_cast<uchar>(std::lround(c * a)); };
            line[4 * x + 0] = channel(color.red());
            line[4 * x + 1] = channel(color.green());
            line[4 * x + 2] = channel(color.blue());
            line[4 * x + 3] = static_cast<uchar>(std::lround(255 * a));
        }
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

DropShadow::DropShadow(QQuickItem* parent) : QQuickPaintedItem(parent) { update_geometry(); }

void DropShadow::set_box_width(qreal value) {
    if (box_width_ == value)
        return;
    box_width_ = value;
    update_geometry();
}

void DropShadow::set_box_height(qreal value) {
    if (box_height_ == value)
        return;
    box_height_ = value;
    update_geometry();
}

void DropShadow::set_offset_y(qreal value) {
    if (offset_y_ == value)
        return;
    offset_y_ = value;
    update_geometry();
}

void DropShadow::set_blur(qreal value) {
    if (blur_ == value)
        return;
    blur_ = std::max<qreal>(0, value);
    update_geometry();
}

void DropShadow::set_color(const QColor& value) {
    if (color_ == value)
        return;
    color_ = value;
    update_geometry();
}

void DropShadow::update_geometry() {
    // The item reaches `blur` past the box on every side (the popup places
    // it at -blur, -blur).
    setWidth(box_width_ + 2 * blur_);
    setHeight(box_height_ + 2 * blur_);
    cache_ = {};
    emit box_changed();
    update();
}

void DropShadow::paint(QPainter* painter) {
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize box(static_cast<int>(std::ceil(box_width_)), static_cast<int>(std::ceil(box_height_)));
    if (cache_.isNull() || cache_size_ != box || cache_.devicePixelRatio() != ratio) {
        cache_ = render_box_shadow(box, blur_, offset_y_, color_, ratio);
        cache_size_ = box;
    }
    if (!cache_.isNull())
        painter->drawImage(QPointF(0, 0), cache_);
}
