/*
 * Builds the court figures, the jester and the head-wear signs as lists of coloured paths. Each
 * public function fills its own Builder and returns the list, which runs from back to front: a
 * shape added later covers what lies under it, so the order of the statements is part of the
 * drawing. Colours are settled first, from the palette and the rank and suit, and the later steps
 * share them. The coordinates are fixed numbers, so parts that touch, such as a hand and a pole,
 * have to be moved together.
 */
#include "figures.h"

#include <QTransform>

#include <cmath>

namespace {

constexpr double line_w = 0.9;

// Goes from a (t = 0) to b (t = 1) channel by channel. Alpha is not carried over: the result is
// opaque.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

struct Builder {
    std::vector<Shape> shapes;
    void fill(const QPainterPath& p, const QColor& c, double stroke = line_w) { shapes.push_back({p, c, stroke}); }
    // The default QColor is an invalid colour, so the shape has a stroke width but no fill.
    void line(const QPainterPath& p, double w = line_w) { shapes.push_back({p, QColor(), w}); }
};

QPainterPath drop(double x, double y)
{
    QPainterPath p;
    p.moveTo(x, y - 1.8);
    p.cubicTo(x + 1.3, y, x + 0.9, y + 2.1, x, y + 2.7);
    p.cubicTo(x - 0.9, y + 2.1, x - 1.3, y, x, y - 1.8);
    p.closeSubpath();
    return p;
}

// rx and ry are half the width and half the height, measured from the centre to the corners.
QPainterPath diamond(double cx, double cy, double rx, double ry)
{
    QPainterPath p;
    p.moveTo(cx, cy - ry);
    p.lineTo(cx + rx, cy);
    p.lineTo(cx, cy + ry);
    p.lineTo(cx - rx, cy);
    p.closeSubpath();
    return p;
}

// A long straight piece (blade, pole) from a to b of the given width.
QPainterPath bar(QPointF a, QPointF b, double width)
{
    // The centre line is turned into an area here, so that the piece can be filled and outlined
    // like any other shape.
    QPainterPath l;
    l.moveTo(a);
    l.lineTo(b);
    return stroke_of(l, width, false);
}

QPainterPath hand(double x, double y)
{
    return ellipse(x, y, 4.6, 3.7);
}

void flower(Builder& b, double x, double y, const QColor& petal, const QColor& heart, const QColor& leaf)
{
    // The stem is written for a flower head at 22, 64, and the shift carries it to where the head
    // really is.
    b.line(pp("M22 98 C20 88 21 78 22 70").translated(x - 22, y - 64), 1.6);
    // The leaf is built around the origin so that it turns about its own centre; it is moved into
    // place only after the turn.
    QPainterPath l = ellipse(0, 0, 2.2, 5.2);
    b.fill(rotated(l, -50, 0, 0).translated(x - 4.5, y + 14), leaf);
    b.fill(rotated(l, 50, 0, 0).translated(x + 4.5, y + 20), leaf);
    // Six petals, 60 degrees apart. The heart follows them and covers the middle where they meet.
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        b.fill(circle(x + 3.6 * std::cos(a), y + 3.6 * std::sin(a), 3.0), petal);
    }
    b.fill(circle(x, y, 2.2), heart);
}

} // namespace

// Needs rank 11 to 13 and suit 0 to 3, since both index robe_table unchecked. The figure is built
// up from whatever stands behind it, through robe, collar, face and head-wear, to the arm and the
// held item. That item is decided in three places that must agree: the part behind the figure,
// item_right and the final switch.
std::vector<Shape> court_figure(int rank, int suit, const Palette& pal, bool folk)
{
    Builder b;
    const QColor red = pal.red, blue = pal.blue, yellow = pal.yellow, ink = pal.line;
    const QColor steel = mix(pal.white, pal.blue, 0.15);
    // Robe and panel colours vary by rank and suit, as on a traditional pack.
    static const int robe_table[3][4][2] = {
        {{1, 0}, {0, 2}, {1, 2}, {0, 1}}, // jacks
        {{0, 1}, {1, 0}, {0, 2}, {1, 2}}, // queens
        {{1, 0}, {0, 1}, {0, 1}, {1, 0}}, // kings
    };
    // The table holds indices into this array. The jack of diamonds has {0, 2}: a red robe with a
    // yellow panel, and therefore red trim.
    const QColor colours[3] = {red, blue, yellow};
    const QColor robe = colours[robe_table[rank - 11][suit][0]];
    const QColor panel = colours[robe_table[rank - 11][suit][1]];
    // Trim is laid over the panel, so it must differ from it: yellow, unless the panel itself is
    // yellow.
    const QColor trim = panel == yellow ? red : yellow;
    // Adjusted for some figures below, before the first shape that uses it.
    QColor hair = pal.hair;
    if (rank == 13 && suit == 1)
        hair = mix(pal.white, ink, 0.25); // the old king
    if (rank == 13 && suit == 3)
        hair = mix(ink, pal.hair, 0.35);
    if (rank == 11 && suit % 2 == 1)
        hair = mix(pal.hair, ink, 0.45);

    // Behind the figure.
    if (rank == 13 && suit == 2) { // the sword held behind the head
        b.fill(bar({86, 99}, {24, 8}, 3.4), steel);
        b.fill(bar({80.2, 90.8}, {87.8, 85.6}, 2.6), yellow);
    }
    // The veil comes first, then the hair over it; the face and robe later cover the inner edges
    // of both.
    if (rank == 12) { // veil
        b.fill(with_mirror(pp("M38 20 C30 28 28 44 23 62 L34 62 C36 48 37 34 41 24 Z")), panel);
    }
    if (rank == 12)
        b.fill(with_mirror(pp("M39 24 C33 32 31 46 27 60 C31 62 35 62 38 60 C38 50 39 40 41 32 Z")), hair);
    // The hand for this pole is added by the last switch at the same x, 18.2, so move the two
    // together.
    if (rank == 11 && suit % 2 == 0) { // spear or halberd pole on the left
        b.fill(bar({18.2, 100}, {18.2, 28}, 2.6), yellow);
        if (suit == 0)
            b.fill(pp("M18.2 17 L23 29 L18.2 32.5 L13.4 29 Z"), steel);
        else {
            // The jack of hearts gets a narrow tip and a side blade, where the jack of clubs has a
            // single spearhead.
            b.fill(pp("M18.2 19 L20.6 29 L15.8 29 Z"), steel);
            b.fill(pp("M19.5 29 C27 26 31 32 29 40 C26 37 22.5 36.5 19.5 37.5 Z"), steel);
        }
    }

    // Robe with its central panel and trimmings.
    QPainterPath body = pp("M3 100 L3 82 C4 69 15 62 33 59 L67 59 C85 62 96 69 97 82 L97 100 Z");
    b.fill(body, robe);
    QPainterPath pnl = pp("M39 59 L61 59 L67 100 L33 100 Z");
    b.fill(pnl, panel);
    QPainterPath pattern;
    // Within one rank the four suits get four different patterns. The king of clubs gives 13 % 4 =
    // 1, the chevrons; the jack of diamonds gives 12 % 4 = 0, the bars.
    switch ((suit + rank) % 4) {
    case 0:
        for (double y : {69.0, 80.0, 91.0})
            pattern.addPath(rect(30, y, 40, 3.6));
        break;
    case 1:
        for (double y : {66.0, 77.0, 88.0})
            pattern.addPath(stroke_of(pp("M32 0 L50 8 L68 0").translated(0, y), 2.6, false));
        break;
    case 2:
        for (auto [x, y] : {std::pair{45.0, 67.0}, {55.0, 67.0}, {50.0, 75.5}, {45.0, 84.0}, {55.0, 84.0}, {50.0, 92.5}})
            pattern.addPath(circle(x, y, 2.3));
        break;
    default:
        for (double y : {68.0, 80.0, 92.0})
            pattern.addPath(diamond(50, y, 4.6, 5.2));
        break;
    }
    // The pattern may be wider than the panel: the bars span x = 30 to 70, while the panel is only
    // 22 wide at the top. The intersection cuts them to its slanted sides.
    b.fill(pattern.intersected(pnl), trim, 0.6);
    // These strips follow the two sides of the panel and cover the cut ends of the pattern.
    b.fill(bar({39, 59.5}, {33, 100}, 2.6), trim, 0.6);
    b.fill(bar({61, 59.5}, {67, 100}, 2.6), trim, 0.6);
    // Shoulder ornaments: small flowers on the robe.
    for (auto [x, y] : {std::pair{12.0, 90.0}, {21.0, 77.0}, {88.0, 90.0}, {79.0, 77.0}}) {
        b.fill(circle(x, y, 2.6), trim, 0.6);
        b.fill(circle(x, y, 0.9), ink, 0);
    }
    b.line(pp("M8 99 C10 86 17 76 27 70"), 0.7);
    b.line(pp("M92 99 C90 86 83 76 73 70"), 0.7);

    // Neck and collar.
    b.fill(pp("M44.5 46 L55.5 46 L56.5 60 L43.5 60 Z"), pal.skin);
    if (rank == 13) {
        b.fill(pp("M18 67 C28 58 40 57 50 57 C60 57 72 58 82 67 C72 71 60 69 50 69 C40 69 28 71 18 67 Z"), pal.white);
        for (double x : {27.0, 38.0, 50.0, 62.0, 73.0})
            b.fill(drop(x, 63.5), ink, 0);
    } else if (rank == 12) {
        QPainterPath ruff = pp("M29 60 C38 67 62 67 71 60 L73 64.5 C62 72 38 72 27 64.5 Z");
        b.fill(ruff, pal.white);
        for (int i = 0; i < 7; ++i) {
            // t runs from 0 to 1 and sets the beads along a shallow arc: the first is at 30, 66.5
            // and the middle one (t = 0.5) at 50, 69.7.
            double t = i / 6.0;
            double x = 30 + 40 * t;
            double y = 66.5 + 3.2 * std::sin(t * M_PI);
            b.fill(circle(x, y, 1.1), trim, 0.4);
        }
    } else {
        b.fill(pp("M33 58.5 C42 65 58 65 67 58.5 L69 62 C58 69 42 69 31 62 Z"), pal.white);
    }

    // Hair behind the face.
    if (rank == 13)
        b.fill(with_mirror(pp("M38.6 27 C35.6 33 35.2 41 37.5 47 L40.2 46 L40 33 Z")), hair);
    if (rank == 11)
        b.fill(with_mirror(pp("M38.6 29 C35.8 34 35.8 42 37.6 47.5 C39.8 48.5 41 46.5 40.6 42 L41 32 Z")), hair);

    // Face.
    b.fill(ellipse(50, 36, 11.5, 14), pal.skin);
    if (rank == 12) {
        QColor blush = mix(pal.skin, red, 0.35);
        b.fill(circle(43.2, 40.5, 2.2), blush, 0);
        b.fill(circle(56.8, 40.5, 2.2), blush, 0);
    }
    b.fill(with_mirror(pp("M42.5 33.6 C44 32 46.6 32 48.1 33.6 C46.6 35 44 35 42.5 33.6 Z")), pal.white, 0.6);
    // The figures glance to one side or the other.
    double glance = (suit + rank) % 2 ? 0.7 : -0.7;
    b.fill(circle(45.4 + glance, 33.6, 0.95), ink, 0);
    b.fill(circle(54.6 + glance, 33.6, 0.95), ink, 0);
    b.line(pp("M42 30.4 C44 29.1 46.6 29.1 48.3 30.5"), 0.8);
    b.line(pp("M58 30.4 C56 29.1 53.4 29.1 51.7 30.5"), 0.8);
    b.line(pp("M50 33.2 C49.6 36 48.3 38.8 48.6 40.3 C49.4 41.2 50.6 41.2 51.5 40.5"), 0.7);
    b.fill(pp("M46.2 44.8 C48 44 49.2 44.4 50 44.8 C50.8 44.4 52 44 53.8 44.8 C52 46.9 48 46.9 46.2 44.8 Z"),
           mix(red, pal.skin, 0.2), 0.5);

    // Added after the mouth, so that the moustache overlaps the upper lip.
    if (rank == 13) { // beard and moustache
        b.fill(pp("M38.6 38 C38 50 44 58.5 50 60 C56 58.5 62 50 61.4 38 C60 43 58 46.6 55 47 C53 45.6 47 45.6 45 47 "
                  "C42 46.6 40 43 38.6 38 Z"),
               hair);
        b.line(pp("M44 50 C45.5 54 47.5 56.5 50 57.5"), 0.6);
        b.line(pp("M56 50 C54.5 54 52.5 56.5 50 57.5"), 0.6);
        b.fill(pp("M43.4 44.8 C45.4 42.2 48.6 42 50 43.3 C51.4 42 54.6 42.2 56.6 44.8 C54 44.5 51.6 44.9 50 45.4 "
                  "C48.4 44.9 46 44.5 43.4 44.8 Z"),
               hair, 0.6);
    }
    if (rank == 11 && suit % 2 == 1) // a young moustache
        b.fill(pp("M45.5 44.2 C47.5 42.8 49 42.9 50 43.6 C51 42.9 52.5 42.8 54.5 44.2 C52.5 44 51 44.3 50 44.7 "
                  "C49 44.3 47.5 44 45.5 44.2 Z"),
               hair, 0.4);
    // The fringe softens the top of the face; the head-wear comes after it and may cover its upper
    // edge.
    if (rank == 12) // fringe
        b.fill(pp("M39 28.5 C41 22 47 21 50 23.2 C53 21 59 22 61 28.5 C57 25.8 53 26.2 50 27.8 C47 26.2 43 25.8 39 28.5 Z"),
               hair, 0.6);

    // Head-wear.
    if (folk) {
        QColor fur = mix(pal.hair, ink, 0.45);
        if (rank == 13) { // fur-trimmed dome crown with a cross
            b.fill(pp("M38.5 19 C38 6 62 6 61.5 19 Z"), yellow);
            b.line(pp("M44 18 C44 11 47 8 50 7.4 M56 18 C56 11 53 8 50 7.4 M50 7.4 L50 18"), 0.6);
            b.fill(circle(50, 6.6, 2), red, 0.6);
            b.fill(pp("M49.3 5 L49.3 3 L47.6 3 L47.6 1.7 L49.3 1.7 L49.3 0.4 L50.7 0.4 L50.7 1.7 L52.4 1.7 L52.4 3 L50.7 3 "
                      "L50.7 5 Z"),
                   yellow, 0.5);
            // The fur band follows the dome and its ribs because it hides their lower ends.
            b.fill(rrect(35.5, 16.5, 29, 7.5, 3.5, 3.5), fur);
            b.fill(circle(44, 12.5, 1.3), blue, 0.4);
            b.fill(circle(56, 12.5, 1.3), blue, 0.4);
        } else if (rank == 12) { // kokoshnik: a tall rounded head-dress set with pearls
            b.fill(pp("M34 27 C31 12 41 2.5 50 2.5 C59 2.5 69 12 66 27 C60 22.5 40 22.5 34 27 Z"), red);
            b.fill(pp("M37.5 24 C36 14 43 7 50 7 C57 7 64 14 62.5 24 C57 21 43 21 37.5 24 Z"), yellow, 0.6);
            for (int i = 0; i <= 10; ++i) {
                // Eleven pearls from 18 to 162 degrees, left to right along a half ellipse. The
                // sine is subtracted because y grows downwards; i = 5 gives the top one at 50, 4.
                double t = M_PI * (0.1 + 0.8 * i / 10.0);
                b.fill(circle(50 - 15.8 * std::cos(t), 15.5 - 11.5 * std::sin(t), 0.95), pal.white, 0.35);
            }
            b.fill(diamond(50, 14.5, 2.6, 3.6), blue, 0.5);
        } else { // fur hat with a cloth top
            b.fill(pp("M38 17 C39 8 47 5 53 6 C60 7 64 11 63 17 Z"), panel == yellow ? red : panel);
            b.fill(rrect(35.5, 15.5, 30, 10.5, 5, 5), fur);
            b.line(pp("M40 18.5 L40.5 23 M45 17.5 L45.3 24 M50 17.5 L50 24.5 M55 17.5 L54.7 24 M60 18.5 L59.5 23"), 0.45);
        }
    } else if (rank == 13) {
        b.fill(pp("M39 18 C40 9.5 60 9.5 61 18 Z"), red);
        b.fill(pp("M36.8 19 L37.4 8 L43.2 14.5 L50 4.6 L56.8 14.5 L62.6 8 L63.2 19 Z"), yellow);
        b.fill(circle(37.4, 7.2, 1.8), yellow);
        b.fill(circle(50, 3.8, 2.0), yellow);
        b.fill(circle(62.6, 7.2, 1.8), yellow);
        // The band covers the base of the points and carries the jewels, so it lies between the
        // two.
        b.fill(rect(36.4, 17, 27.2, 6), yellow);
        b.fill(circle(43, 20, 1.5), red, 0.5);
        b.fill(diamond(50, 20, 1.8, 2.2), blue, 0.5);
        b.fill(circle(57, 20, 1.5), red, 0.5);
    } else if (rank == 12) {
        b.fill(pp("M38 19.5 C36.4 14 39.4 11 42 14 C43 10 46.5 8.5 50 6.4 C53.5 8.5 57 10 58 14 C60.6 11 63.6 14 62 19.5 Z"),
               yellow);
        b.fill(rect(38, 18.6, 24, 4.6), yellow);
        b.fill(circle(50, 13, 1.7), red, 0.5);
        b.fill(circle(44, 20.9, 1.1), blue, 0.4);
        b.fill(circle(56, 20.9, 1.1), blue, 0.4);
    } else {
        // A yellow panel gives a red cap, which keeps the yellow band below distinct from it.
        b.fill(pp("M35.5 26 C35 15 43 9.5 51 9.5 C59 9.5 66 15 65.5 26 Z"), panel == yellow ? red : panel);
        b.fill(rect(35, 22, 31, 4.5), yellow);
        b.fill(pp("M60 22 C70 17 78 9 79 1.5 C73 6 66 12 58 18 Z"), robe == yellow ? red : robe == red ? blue : red);
        b.line(pp("M61 19.5 C68 14 74 8 78 3"), 0.5);
    }

    // The arm that holds the item: a sleeve with a cuff, on the item's side.
    bool item_right = (rank == 13 && suit != 1) || (rank == 11 && suit % 2 == 1);
    // Sleeve and cuff are written for the right side and mirrored for the left.
    QPainterPath sleeve = pp("M65 61 C76 63 85 72 87 84 L77 87.5 C75 79 71 73 62 68 Z");
    QPainterPath cuff = pp("M77.6 85.5 L87.2 82.3 L87.6 86 L78.2 89.3 Z");
    if (!item_right) {
        sleeve = mirrored(sleeve);
        cuff = mirrored(cuff);
    }
    // The sleeve takes the panel colour to stand out from the robe, but never yellow: then it
    // falls back on the robe colour.
    b.fill(sleeve, panel == yellow ? robe : panel);
    b.fill(cuff, trim, 0.6);

    // What the figure holds, in front.
    switch (rank * 4 + suit) {
    case 13 * 4 + 0: // king of clubs: upright sword
    case 11 * 4 + 3: // jack of spades: sword
        b.fill(pp("M80.6 100 L80.6 16 L82 10.5 L83.4 16 L83.4 100 Z"), steel);
        b.fill(rect(75, 84.5, 14, 3), yellow);
        b.fill(hand(82, 91.5), pal.skin);
        break;
    case 13 * 4 + 1: // king of diamonds: axe
        b.fill(bar({18, 100}, {18, 28}, 3), yellow);
        b.fill(pp("M19.5 30 C29 25 33 35 31 46 C27.5 41.5 23 40.5 19.5 41.5 Z"), steel);
        b.fill(hand(18, 84), pal.skin);
        break;
    // The king of hearts needs only a hand here, as his sword is already behind him.
    case 13 * 4 + 2:
        b.fill(hand(83, 89), pal.skin);
        break;
    case 13 * 4 + 3: // king of spades: sceptre
        b.fill(bar({82, 100}, {82, 24}, 2.6), yellow);
        b.fill(circle(82, 20, 4), yellow);
        b.fill(pp("M80.8 16.6 L80.8 10.5 L78 10.5 L78 8.3 L80.8 8.3 L80.8 5.5 L83.2 5.5 L83.2 8.3 L86 8.3 L86 10.5 "
                  "L83.2 10.5 L83.2 16.6 Z"),
               yellow, 0.6);
        b.fill(hand(82, 90), pal.skin);
        break;
    case 12 * 4 + 3: // queen of spades: sceptre
        b.fill(bar({19, 100}, {19, 37}, 2.4), yellow);
        b.fill(diamond(19, 32, 3.6, 5.4), red);
        b.fill(hand(19, 88), pal.skin);
        break;
    case 12 * 4 + 0:
    case 12 * 4 + 1:
    case 12 * 4 + 2:
        flower(b, 22, 64, suit == 1 ? blue : red, yellow, suit == 1 ? red : blue);
        b.fill(hand(22, 90), pal.skin);
        break;
    // The poles of these two jacks were drawn behind the figure.
    case 11 * 4 + 0:
    case 11 * 4 + 2:
        b.fill(hand(18.2, 86), pal.skin);
        break;
    case 11 * 4 + 1: { // jack of diamonds: leaf
        QPainterPath leaf = pp("M80 94 C70 80 72 64 84 52 C92 66 90 82 80 94 Z");
        b.fill(leaf, suit == 1 ? blue : red);
        b.line(pp("M80 94 C80 80 82 66 84 54"), 0.6);
        b.fill(hand(80, 92), pal.skin);
        break;
    }
    }
    return b.shapes;
}

// Two costume colours, a and c, change places from part to part: the left leg is c with a shoe in
// a, the right leg the reverse. As in the court figures, shapes go from back to front.
std::vector<Shape> jester(bool red, const Palette& pal, const QColor& ink, const QColor& ground)
{
    Builder b;
    const QColor a = red ? pal.red : ink;
    // The second tone of the plain costume lies 55 % of the way to the ground. Black ink on white
    // gives a light grey with each channel at 0.55.
    const QColor c = red ? pal.blue : mix(ink, ground, 0.55);
    const QColor bell = red ? pal.yellow : pal.white;
    const QColor skin = red ? pal.skin : pal.white;
    const QColor ruff = pal.white;

    // Marotte: the fool's stick, held in the right hand.
    b.fill(bar({84, 124}, {91, 90}, 2.6), bell);
    b.fill(circle(91.5, 86, 4.5), a);
    b.fill(circle(91.5, 79.5, 2), bell);

    // Legs and shoes.
    b.fill(rect(38, 148, 10, 32), c);
    b.fill(rect(52, 148, 10, 32), a);
    QPainterPath shoe = pp("M48 178 L48 187 L34 187 C27 187 23 182 21 175 C26 179 31 180 36 178 Z");
    b.fill(shoe, a);
    b.fill(mirrored(shoe), c);
    b.fill(circle(21, 175, 2.4), bell);
    b.fill(circle(79, 175, 2.4), bell);

    // Sleeves and hands.
    b.fill(pp("M31 88 C20 96 13 108 11 121 L19 123 C21 112 26 102 34 96 Z"), c);
    b.fill(pp("M69 88 C80 96 87 108 89 121 L81 123 C79 112 74 102 66 96 Z"), a);
    b.fill(circle(15, 125, 4.2), skin);
    b.fill(circle(85, 125, 4.2), skin);

    // Tunic in harlequin lozenges, with a pointed hem.
    QPainterPath tunic = pp("M31 86 C27 108 28 128 31 146 L69 146 C72 128 73 108 69 86 Z");
    b.fill(tunic, a);
    QPainterPath lozenges;
    // A 6 x 4 grid of which every other place is filled, 12 lozenges in all. Those on the rim,
    // such as the one centred at 30, 88, are cut by the intersection with the tunic.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 4; ++col)
            if ((row + col) % 2 == 0)
                lozenges.addPath(diamond(30 + col * 13.3, 88 + row * 11, 6.65, 5.5));
    b.fill(lozenges.intersected(tunic), c, 0.6);
    // Five points of 7.6 fill the hem exactly, from x = 31 to 69. They start at y = 145, one unit
    // above the hem, so that no gap shows.
    for (int i = 0; i < 5; ++i) {
        double x = 31 + i * 7.6;
        QPainterPath t;
        t.moveTo(x, 145);
        t.lineTo(x + 7.6, 145);
        t.lineTo(x + 3.8, 154);
        t.closeSubpath();
        b.fill(t, i % 2 ? a : c);
        b.fill(circle(x + 3.8, 154.5, 1.6), bell, 0.5);
    }
    b.fill(rect(30, 118, 40, 4.5), bell);

    // Ruff collar.
    QPainterPath star;
    // Steps of 15 degrees with the radius going between 0.62 and 1 make a star of 12 points,
    // flattened to 25 x 9. Step 24 falls on step 0 and closes it.
    for (int i = 0; i <= 24; ++i) {
        double t = i * M_PI / 12;
        double r = i % 2 ? 1.0 : 0.62;
        QPointF p(50 + 25 * r * std::cos(t), 84 + 9 * r * std::sin(t));
        if (i == 0)
            star.moveTo(p);
        else
            star.lineTo(p);
    }
    star.closeSubpath();
    b.fill(star, ruff);

    // Hat with three horns and bells.
    b.fill(pp("M38 46 C30 34 20 30 8 34 C18 37 26 43 30 52 Z"), a);
    b.fill(pp("M62 46 C70 34 80 30 92 34 C82 37 74 43 70 52 Z"), c);
    b.fill(pp("M38 47 C38 32 45 17 52 5 C56 18 62 32 62 47 Z"), red ? pal.yellow : c);
    b.fill(circle(8, 34, 3.6), bell);
    b.fill(circle(52, 5, 3.6), bell);
    b.fill(circle(92, 34, 3.6), bell);

    // Face.
    b.fill(ellipse(50, 61, 12.5, 14), skin);
    // The hat band goes over the face and hides the join between the brow and the horns.
    b.fill(pp("M35 49 C40 43 60 43 65 49 L65 53 C60 48.5 40 48.5 35 53 Z"), bell);
    QColor blush = mix(skin, pal.red, red ? 0.4 : 0);
    if (red) {
        b.fill(circle(42.5, 65, 2.6), blush, 0);
        b.fill(circle(57.5, 65, 2.6), blush, 0);
    }
    b.line(pp("M42.5 59 C44 57 46.5 57 48 59"), 0.9);
    b.line(pp("M52 59 C53.5 57 56 57 57.5 59"), 0.9);
    b.fill(circle(50, 63.4, 2.1), red ? pal.red : pal.line, 0.5);
    b.line(pp("M43.5 68 C47 72.5 53 72.5 56.5 68"), 0.9);
    return b.shapes;
}

// A rank other than 13 or 12 gets the feathered cap. Outlines are about three times as heavy as
// line_w, and the band comes last among the large parts to cover the lower edge.
std::vector<Shape> headgear(int rank, const QColor& main, const QColor& accent)
{
    Builder b;
    if (rank == 13) {
        b.fill(pp("M12 56 L6 14 L29 34 L50 4 L71 34 L94 14 L88 56 Z"), main, 3);
        for (auto [x, y] : {std::pair{6.0, 12.0}, {50.0, 4.0}, {94.0, 12.0}})
            b.fill(circle(x, y, 5), accent, 2.5);
        b.fill(rect(12, 44, 76, 12), accent, 3);
    } else if (rank == 12) {
        b.fill(pp("M12 56 C8 38 20 28 30 38 C34 22 44 14 50 6 C56 14 66 22 70 38 C80 28 92 38 88 56 Z"), main, 3);
        b.fill(circle(50, 32, 6.5), accent, 2.5);
        b.fill(rect(12, 46, 76, 10), accent, 3);
    } else {
        b.fill(pp("M12 56 C12 28 30 12 52 12 C72 12 88 28 88 56 Z"), main, 3);
        b.fill(pp("M74 24 C84 18 92 8 94 0 C86 6 76 12 68 18 Z"), accent, 2.5);
        b.fill(rect(10, 44, 80, 12), accent, 3);
    }
    return b.shapes;
}
