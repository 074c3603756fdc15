/*
 * Draws embedded SVG icons into images and shows them through a Quick item that caches its last
 * rendering. The setters only record the new state and schedule a repaint; paint() then compares
 * that state and the device pixel size with the cache's keys and calls render_icon when one
 * differs. Both free functions find the SVG by exact name and return an empty result when it is
 * missing or does not parse.
 */
#include "tinted_icon.h"

#include "vornelle_ui_icons.h"

#include <QByteArray>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>

#include <cmath>

namespace {

QByteArray icon_bytes(const QString& name) {
    const QByteArray wanted = name.toUtf8();
    const std::string_view key(wanted.constData(), size_t(wanted.size()));
    // fromRawData wraps the embedded bytes without copying them, so they must outlive the returned
    // array.
    for (const EmbeddedFile& file : vornelle_ui_icons())
        if (file.name == key)
            return QByteArray::fromRawData(reinterpret_cast<const char*>(file.bytes.data()),
                                           qsizetype(file.bytes.size()));
    return {};
}

}  // namespace

QSize icon_natural_size(const QString& name) {
    const QByteArray bytes = icon_bytes(name);
    if (bytes.isEmpty())
        return {};
    QSvgRenderer renderer(bytes);
    return renderer.isValid() ? renderer.defaultSize() : QSize();
}

QImage render_icon(const QString& name, QSize pixels, bool tinted, const QColor& tint) {
    // A size with either side zero or less stops here, before a painter is opened on an image that
    // cannot hold pixels.
    if (pixels.isEmpty())
        return {};
    const QByteArray bytes = icon_bytes(name);
    if (bytes.isEmpty())
        return {};
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        return {};
    QImage image(pixels, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    if (tinted) {
        // Source-in keeps each pixel's coverage and replaces its colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
    }
    return image;
}

TintedIcon::TintedIcon(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void TintedIcon::set_source(const QString& value) {
    if (source_ == value)
        return;
    source_ = value;
    const QSize natural = icon_natural_size(value);
    // An empty name is a valid way to clear the icon, so only a non-empty name without a usable
    // size is warned about.
    if (!value.isEmpty() && natural.isEmpty())
        qWarning("no embedded icon named %s", qPrintable(value));
    setImplicitSize(natural.width(), natural.height());
    emit source_changed();
    update();
}

void TintedIcon::set_tinted(bool value) {
    if (tinted_ == value)
        return;
    tinted_ = value;
    emit tinted_changed();
    update();
}

void TintedIcon::set_color(const QColor& value) {
    if (color_ == value)
        return;
    color_ = value;
    emit color_changed();
    update();
}

void TintedIcon::paint(QPainter* painter) {
    // Render at device pixels so the symbol stays sharp on scaled screens.
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounding up gives a fractional edge a whole pixel: 15 units at scale 1.5 are 22.5, so 23
    // pixels are rendered.
    const QSize pixels(int(std::ceil(width() * scale)), int(std::ceil(height() * scale)));
    const QRgb rgba = color_.rgba();
    // The colour counts only while tinted, because an untinted rendering does not use it; changing
    // it then keeps the cached image.
    if (cache_.size() != pixels || cache_source_ != source_ || cache_tinted_ != tinted_ ||
        (tinted_ && cache_color_ != rgba)) {
        cache_ = render_icon(source_, pixels, tinted_, color_);
        cache_source_ = source_;
        cache_tinted_ = tinted_;
        cache_color_ = rgba;
    }
    // The target rectangle is in item units, so the device-pixel image is scaled back to the
    // item's size.
    if (!cache_.isNull())
        painter->drawImage(QRectF(0, 0, width(), height()), cache_);
}
