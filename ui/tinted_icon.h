#pragma once
// An icon from the program's embedded SVG pictures, drawn at the item's size.
// With `tinted` set, every drawn pixel takes `color` and keeps its own
// coverage (the picture is recoloured with source-in), which is how the
// single-colour symbols follow the state of their button. Painted on the CPU
// so it looks the same with every Qt Quick backend, the software one included.
#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Renders the embedded icon `name` (e.g. "undo.svg") into a premultiplied
// image of `pixels` size, recoloured to `tint` when `tinted`. A null image
// when no icon has that name or the size is empty.
QImage render_icon(const QString& name, QSize pixels, bool tinted, const QColor& tint);

// The embedded icon's own size (its SVG canvas); empty when unknown.
QSize icon_natural_size(const QString& name);

class TintedIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE set_source NOTIFY source_changed)
    Q_PROPERTY(bool tinted READ tinted WRITE set_tinted NOTIFY tinted_changed)
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY color_changed)

public:
    explicit TintedIcon(QQuickItem* parent = nullptr);

    const QString& source() const { return source_; }
    void set_source(const QString& value);
    bool tinted() const { return tinted_; }
    void set_tinted(bool value);
    const QColor& color() const { return color_; }
    void set_color(const QColor& value);

    void paint(QPainter* painter) override;

signals:
    void source_changed();
    void tinted_changed();
    void color_changed();

private:
    QString source_;
    bool tinted_ = false;
    QColor color_ = QColor(0x2e, 0x34, 0x36);
    // The last rendering, reused while source, size, scale and tint stay.
    QImage cache_;
    QString cache_source_;
    bool cache_tinted_ = false;
    QRgb cache_color_ = 0;
};
