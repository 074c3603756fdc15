#pragma once
// The soft shadow a box casts: under a dialog's box (round corners) and under
// the menu popups (square corners). It is blurred on the CPU so it looks the
// same with every Qt Quick backend, the software one included, which has no
// shader effects.
#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QSize>
#include <QtQml/qqmlregistration.h>

// A blurred copy of a box_width x box_height rectangle in `color`, its
// corners rounded by `radius`, shifted down by `offset_y`. The item sizes
// itself `blur` pixels larger than the box on every side, so the user places
// it at (-blur, -blur) from the box it shades.
class BoxShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal box_width READ box_width WRITE set_box_width NOTIFY box_changed)
    Q_PROPERTY(qreal box_height READ box_height WRITE set_box_height NOTIFY box_changed)
    Q_PROPERTY(qreal offset_y READ offset_y WRITE set_offset_y NOTIFY box_changed)
    Q_PROPERTY(qreal radius READ radius WRITE set_radius NOTIFY box_changed)
    Q_PROPERTY(qreal blur READ blur WRITE set_blur NOTIFY box_changed)
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY box_changed)

public:
    explicit BoxShadow(QQuickItem* parent = nullptr);

    qreal box_width() const { return box_width_; }
    void set_box_width(qreal value);
    qreal box_height() const { return box_height_; }
    void set_box_height(qreal value);
    qreal offset_y() const { return offset_y_; }
    void set_offset_y(qreal value);
    qreal radius() const { return radius_; }
    void set_radius(qreal value);
    qreal blur() const { return blur_; }
    void set_blur(qreal value);
    const QColor& color() const { return color_; }
    void set_color(const QColor& value);

    void paint(QPainter* painter) override;

signals:
    void box_changed();

private:
    void set(qreal& field, qreal value);
    void update_geometry();

    qreal box_width_ = 0;
    qreal box_height_ = 0;
    qreal offset_y_ = 0;
    qreal radius_ = 0;
    qreal blur_ = 0;
    QColor color_ = QColor(0, 0, 0, 0x30);
    QImage cache_;  // the last rendering, reused while nothing changed
    QSize cache_size_;
};

// The shadow of a `box` rectangle blurred by `blur` pixels (a Gaussian whose
// radius of visible spread is `blur`, sigma = blur / 2), rendered into an
// image `blur` larger on every side, with the rectangle's top-left at
// (blur, blur + offset_y). Square corners get the exact Gaussian; rounded
// ones (`radius` > 0) three box-blur passes over the anti-aliased shape.
// Lengths are logical pixels; the image has `device_ratio` pixels to one.
// Premultiplied; a null image for an empty size. Exposed for the tests.
QImage render_box_shadow(QSize box, qreal blur, qreal offset_y, const QColor& color, qreal device_ratio = 1,
                         qreal radius = 0);
