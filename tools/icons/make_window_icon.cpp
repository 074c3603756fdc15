// Draws the window icon, assets/icons/vornelle-solitaire.png: a 256 x 256
// rounded green tile with two fanned cards, an ace of hearts over a spade.
//
//     build/tools/icons/make_window_icon assets/icons
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdio>

namespace {

// The card positions in main are absolute numbers that suit this edge length, so changing it alone
// resizes the canvas and the tile but leaves the cards where they are.
constexpr int size = 256;

// Starts at the bottom tip, since y grows downwards, runs up the left lobe to the notch and comes
// back down a mirrored right lobe. With centre (0, 4) and s = 64 the tip lies at y = 32.8 and the
// notch at y = -15.2.
QPainterPath heart(QPointF centre, double s) {
    QPainterPath path;
    path.moveTo(centre.x(), centre.y() + 0.45 * s);
    path.cubicTo(centre.x() - 0.9 * s, centre.y() - 0.05 * s, centre.x() - 0.45 * s, centre.y() - 0.75 * s,
                 centre.x(), centre.y() - 0.3 * s);
    path.cubicTo(centre.x() + 0.45 * s, centre.y() - 0.75 * s, centre.x() + 0.9 * s, centre.y() - 0.05 * s,
                 centre.x(), centre.y() + 0.45 * s);
    return path;
}

// One closed outline: tip, right lobe, flared stem, left lobe. The lobes stop 0.05 s either side
// of the middle, so the stem is 0.1 s wide at its top and 0.44 s at its foot.
QPainterPath spade(QPointF centre, double s) {
    QPainterPath path;
    path.moveTo(centre.x(), centre.y() - 0.5 * s);
    path.cubicTo(centre.x() + 0.9 * s, centre.y() + 0.05 * s, centre.x() + 0.45 * s, centre.y() + 0.65 * s,
                 centre.x() + 0.05 * s, centre.y() + 0.25 * s);
    path.lineTo(centre.x() + 0.22 * s, centre.y() + 0.6 * s);
    path.lineTo(centre.x() - 0.22 * s, centre.y() + 0.6 * s);
    path.lineTo(centre.x() - 0.05 * s, centre.y() + 0.25 * s);
    path.cubicTo(centre.x() - 0.45 * s, centre.y() + 0.65 * s, centre.x() - 0.9 * s, centre.y() + 0.05 * s,
                 centre.x(), centre.y() - 0.5 * s);
    return path;
}

// One card 96 x 136, centred on the origin of the painter's current transform.
void card(QPainter& p, const QPainterPath& pip, const QColor& ink) {
    const QRectF face(-48, -68, 96, 136);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow goes down before the face, which covers all but its right and lower edge; the
    // offset turns with the card.
    p.drawRoundedRect(face.translated(3, 5), 10, 10);
    p.setBrush(QColor("#fdfdfb"));
    p.setPen(QPen(QColor("#8a8f8c"), 2));
    p.drawRoundedRect(face, 10, 10);
    // Without this the pip would get the card's grey outline too.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(pip);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_window_icon <output folder>\n");
        return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the area outside the tile's rounded corners is
    // never painted.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient felt(0, 0, 0, size);
    felt.setColorAt(0, QColor("#1d7a35"));
    felt.setColorAt(1, QColor("#0b5220"));
    p.setPen(QPen(QColor("#063d17"), 4));
    p.setBrush(felt);
    p.drawRoundedRect(QRectF(10, 10, size - 20, size - 20), 44, 44);

    // The back card's spade sits in the corner the front card leaves free.
    p.save();
    // Translate comes before rotate, so the card turns about its own middle; the other order would
    // swing it around the image's corner.
    p.translate(100, 132);
    p.rotate(-14);
    card(p, spade(QPointF(-18, -26), 34), QColor("#1f2324"));
    // Drops the back card's transform, or the front card's would be added on top of it.
    p.restore();

    p.save();
    p.translate(158, 128);
    p.rotate(10);
    card(p, heart(QPointF(0, 4), 64), QColor("#c8102e"));
    p.restore();
    p.end();

    const QString path = QString::fromLocal8Bit(argv[1]) + "/vornelle-solitaire.png";
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
