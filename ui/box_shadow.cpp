#include "box_shadow.h"

#include <QPainter>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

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

// A square-cornered box blurs into the product of two one-axis blurs, so
// every pixel gets the exact Gaussian.
void paint_square_shadow(QImage& image, QSize box, qreal blur, qreal offset_y, const QColor& color, qreal ratio) {
    const double sigma = blur / 2.0;
    const std::vector<double> across = axis_coverage(image.width(), blur, blur + box.width(), sigma, ratio);
    const std::vector<double> down =
        axis_coverage(image.height(), blur + offset_y, blur + offset_y + box.height(), sigma, ratio);
    const double alpha = color.alphaF();
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const double a = alpha * across[x] * down[y];
            const auto channel = [a](int c) { return static_cast<uchar>(std::lround(c * a)); };
            line[4 * x + 0] = channel(color.red());
            line[4 * x + 1] = channel(color.green());
            line[4 * x + 2] = channel(color.blue());
            line[4 * x + 3] = static_cast<uchar>(std::lround(255 * a));
        }
    }
}

// One horizontal or vertical box-blur pass of half-width r over a plane of
// 8-bit coverage values, with zero outside the plane.
void box_blur_pass(std::vector<int>& plane, int width, int height, int r, bool horizontal) {
    if (r <= 0) return;
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const int step = horizontal ? 1 : width;
    const int window = 2 * r + 1;
    std::vector<int> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const int start = horizontal ? l * width : l;
        for (int i = 0; i < length; ++i) line[i] = plane[start + i * step];
        int sum = 0;
        for (int i = -r; i <= r; ++i)
            if (i >= 0 && i < length) sum += line[i];
        for (int i = 0; i < length; ++i) {
            plane[start + i * step] = (sum + window / 2) / window;
            const int leaving = i - r;
            const int entering = i + r + 1;
            if (leaving >= 0) sum -= line[leaving];
            if (entering < length) sum += line[entering];
        }
    }
}

// A rounded box does not split into two axes: its anti-aliased coverage is
// drawn in device pixels and blurred by three box passes.
void paint_rounded_shadow(QImage& image, qreal blur, qreal offset_y, qreal radius, const QColor& color, qreal ratio) {
    const int w = image.width();
    const int h = image.height();
    QImage shape(w, h, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The box is what is left of the whole pixels after the blur margins.
        const qreal margin = blur * ratio;
        const QRectF rect = QRectF(0, offset_y * ratio, w, h).adjusted(margin, margin, -margin, -margin);
        if (rect.isValid()) p.drawRoundedRect(rect, radius * ratio, radius * ratio);
    }
    std::vector<int> plane(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
        for (int x = 0; x < w; ++x) plane[y * w + x] = qAlpha(row[x]);
    }
    // Three box passes of width 2r + 1 approximate a Gaussian whose standard
    // deviation is sigma = blur / 2 when 3((2r+1)^2 - 1) / 12 = sigma^2.
    const qreal sigma = blur * ratio / 2;
    const int r = sigma > 0 ? std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2))) : 0;
    for (int pass = 0; pass < 3; ++pass) {
        box_blur_pass(plane, w, h, r, true);
        box_blur_pass(plane, w, h, r, false);
    }
    const int red = color.red(), green = color.green(), blue = color.blue(), alpha = color.alpha();
    for (int y = 0; y < h; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int a = plane[y * w + x] * alpha / 255;
            line[4 * x + 0] = static_cast<uchar>(red * a / 255);
            line[4 * x + 1] = static_cast<uchar>(green * a / 255);
            line[4 * x + 2] = static_cast<uchar>(blue * a / 255);
            line[4 * x + 3] = static_cast<uchar>(a);
        }
    }
}

}  // namespace

QImage render_box_shadow(QSize box, qreal blur, qreal offset_y, const QColor& color, qreal ratio, qreal radius) {
    const QSizeF logical(box.width() + 2 * blur, box.height() + 2 * blur);
    const QSize pixels(static_cast<int>(std::ceil(logical.width() * ratio)),
                       static_cast<int>(std::ceil(logical.height() * ratio)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_RGBA8888_Premultiplied);
    if (radius > 0)
        paint_rounded_shadow(image, blur, offset_y, radius, color, ratio);
    else
        paint_square_shadow(image, box, blur, offset_y, color, ratio);
    image.setDevicePixelRatio(ratio);
    return image;
}

BoxShadow::BoxShadow(QQuickItem* parent) : QQuickPaintedItem(parent) { update_geometry(); }

void BoxShadow::set(qreal& field, qreal value) {
    if (field == value)
        return;
    field = value;
    update_geometry();
}

void BoxShadow::set_box_width(qreal value) { set(box_width_, value); }
void BoxShadow::set_box_height(qreal value) { set(box_height_, value); }
void BoxShadow::set_offset_y(qreal value) { set(offset_y_, value); }
void BoxShadow::set_radius(qreal value) { set(radius_, value); }
void BoxShadow::set_blur(qreal value) { set(blur_, std::max<qreal>(0, value)); }

void BoxShadow::set_color(const QColor& value) {
    if (color_ == value)
        return;
    color_ = value;
    update_geometry();
}

void BoxShadow::update_geometry() {
    // The item reaches `blur` past the box on every side.
    setWidth(box_width_ + 2 * blur_);
    setHeight(box_height_ + 2 * blur_);
    cache_ = {};
    emit box_changed();
    update();
}

void BoxShadow::paint(QPainter* painter) {
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize box(static_cast<int>(std::ceil(box_width_)), static_cast<int>(std::ceil(box_height_)));
    if (cache_.isNull() || cache_size_ != box || cache_.devicePixelRatio() != ratio) {
        cache_ = render_box_shadow(box, blur_, offset_y_, color_, ratio, radius_);
        cache_size_ = box;
    }
    if (!cache_.isNull())
        painter->drawImage(QPointF(0, 0), cache_);
}
