/*
 * Paints a blurred rounded rectangle from a cached image. The setters and the item's size signals
 * empty the cache, and the next paint renders it again in device pixels. Rendering draws the
 * shape's coverage, blurs that one channel in place and applies the colour last, so the blur
 * handles a single number per pixel.
 */
#include "dialog_shadow.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One horizontal or vertical box-blur pass of half-width r over a plane of
// 8-bit coverage values, with zero outside the plane.
void box_blur_pass(std::vector<int>& plane, int width, int height, int r, bool horizontal) {
    // A running sum makes the cost per pixel independent of r. Each line is copied first, because
    // the results overwrite the plane while the old values are still needed when they leave the
    // window.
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
            // Adding half the window rounds to nearest: with r = 1 a lone 255 gives (255 + 1) / 3
            // = 85. The divisor stays the full window at the ends, so coverage fades there.
            plane[start + i * step] = (sum + window / 2) / window;
            const int leaving = i - r;
            const int entering = i + r + 1;
            if (leaving >= 0) sum -= line[leaving];
            if (entering < length) sum += line[entering];
        }
    }
}

}  // namespace

QImage render_box_shadow(QSize size, qreal radius, qreal blur, const QColor& color) {
    if (size.isEmpty()) return {};
    // The shape's coverage, drawn anti-aliased in white on transparent.
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // A blur of half a side or more leaves no valid rectangle, as 40 - 2 * 24 = -8, and the
        // picture stays transparent.
        QRectF rect = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(blur, blur, -blur, -blur);
        if (rect.isValid()) p.drawRoundedRect(rect, radius, radius);
    }
    const int w = size.width();
    const int h = size.height();
    std::vector<int> plane(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
        for (int x = 0; x < w; ++x) plane[y * w + x] = qAlpha(row[x]);
    }
    // Three box passes of width 2r + 1 approximate a Gaussian whose standard
    // deviation is sigma = blur / 2 when 3((2r+1)^2 - 1) / 12 = sigma^2.
    const qreal sigma = blur / 2;
    // Solved for r: sigma 4 gives (sqrt(65) - 1) / 2 = 3.53, so r = 4. A small blur that would
    // round to 0 still gets 1.
    const int r = sigma > 0 ? std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2))) : 0;
    for (int pass = 0; pass < 3; ++pass) {
        box_blur_pass(plane, w, h, r, true);
        box_blur_pass(plane, w, h, r, false);
    }
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    const int red = color.red(), green = color.green(), blue = color.blue(), alpha = color.alpha();
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Coverage 128 with alpha 96 gives 48, and the channels are scaled by that same 48
            // because the format is premultiplied.
            const int a = plane[y * w + x] * alpha / 255;
            row[x] = qRgba(red * a / 255, green * a / 255, blue * a / 255, a);
        }
    }
    return out;
}

DialogShadow::DialogShadow(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(false);
    connect(this, &QQuickItem::widthChanged, this, [this] { cache_ = {}; });
    connect(this, &QQuickItem::heightChanged, this, [this] { cache_ = {}; });
}

void DialogShadow::set_radius(qreal value) {
    if (radius_ == value) return;
    radius_ = value;
    // paint() compares only the size, so a change of look has to drop the picture here.
    cache_ = {};
    emit radius_changed();
    update();
}

void DialogShadow::set_blur(qreal value) {
    if (blur_ == value) return;
    blur_ = value;
    cache_ = {};
    emit blur_changed();
    update();
}

void DialogShadow::set_color(const QColor& value) {
    if (color_ == value) return;
    color_ = value;
    cache_ = {};
    emit color_changed();
    update();
}

void DialogShadow::paint(QPainter* painter) {
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    if (pixels.isEmpty()) return;
    if (cache_.size() != pixels)
        cache_ = render_box_shadow(pixels, radius_ * dpr, blur_ * dpr, color_);
    painter->drawImage(QRectF(0, 0, width(), height()), cache_);
}
