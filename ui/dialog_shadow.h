#pragma once
// The soft shadow under a dialog's box (and the hard one-pixel shadow under
// its push buttons): a rounded rectangle in one colour, blurred on the CPU so
// it looks the same with every Qt Quick backend, the software one included.
//
// The item is laid out over the shadow's rectangle grown by `blur` on every
// side, so the blurred edge has room to fade out; the rounded rectangle
// itself is drawn `blur` pixels inside the item's edges.
#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A premultiplied picture of the shadow: `size` pixels, the rectangle inset by
// `blur` on every side, its corners rounded by `radius`, blurred with a
// standard deviation of blur / 2 (three box-blur passes). All lengths are
// already in device pixels. A null image for an empty size.
QImage render_box_shadow(QSize size, qreal radius, qreal blur, const QColor& color);

class DialogShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE set_radius NOTIFY radius_changed)
    Q_PROPERTY(qreal blur READ blur WRITE set_blur NOTIFY blur_changed)
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY color_changed)

public:
    explicit DialogShadow(QQuickItem* parent = nullptr);

    qreal radius() const { return radius_; }
    void set_radius(qreal value);
    qreal blur() const { return blur_; }
    void set_blur(qreal value);
    const QColor& color() const { return color_; }
    void set_color(const QColor& value);

    void paint(QPainter* painter) override;

signals:
    void radius_changed();
    void blur_changed();
    void color_changed();

private:
    qreal radius_ = 0;
    qreal blur_ = 0;
    QColor color_ = QColor(0, 0, 0, 0x60);
    QImage cache_;  // the last rendering, reused while size and look stay
};
