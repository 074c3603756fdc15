/*
 * Draws the back of one card as SVG text, choosing the pattern with a switch on the design's back
 * style. back_art sets up a painter and runs build once; build puts a shared petal into defs, and
 * the chosen case then calls base before anything else, because base sets the margin and the field
 * that the patterns are clipped to and the frames measured from. Text appended later paints over
 * earlier text, so the ground comes first and centre pieces cover the pattern. Sizes are mostly
 * fractions of the card width, so a back keeps its look on cards of other widths.
 */
#include "backs.h"

#include "shapes.h"
#include "svg.h"

#include <QTransform>

#include <cmath>

namespace {

using svg::num;

// Both references must outlive the painter. Shared shapes and gradients go straight into the
// caller's defs, while the visible elements gather in out. The order of the members matters, as
// back_art fills them by position.
struct BackPainter {
    const Design& d;
    double W, H;
    std::string& defs;
    std::string out;
    double m;        // white margin around the field
    // Empty until base has run; clipping to it before then would leave nothing.
    QPainterPath field;

    std::string c1() const { return svg::hex(d.back1); }
    std::string c2() const { return svg::hex(d.back2); }
    std::string c3() const { return svg::hex(d.back3); }

    // Full bleed paints the whole card in the ground colour and sets the field 5% of W inside it.
    // Otherwise the card keeps its face colour and only the field, 6% of W in from the edge, gets
    // the ground: for W = 120 the margin is 7.2 and the field 105.6 wide.
    void base(bool full_bleed)
    {
        m = full_bleed ? 0 : W * 0.06;
        std::string fill = full_bleed ? c1() : svg::hex(d.face);
        // The outline is 1.2 wide and so reaches 0.6 outwards; starting the rectangle at 1 keeps
        // it inside the card.
        out += "<rect x=\"1\" y=\"1\" width=\"" + num(W - 2) + "\" height=\"" + num(H - 2) + "\" rx=\"" +
               num(d.radius) + "\" fill=\"" + fill + "\" stroke=\"" + svg::hex(d.edge) + "\" stroke-width=\"1.2\"/>";
        // The field's corners are tighter than the card's, as they lie further in. Radius 7 with
        // margin 7.2 gives 1.96; radius 5 with margin 6.96 would give 0.13 and is raised to 1.
        double r = std::max(d.radius - m * 0.7, 1.0);
        field = full_bleed ? rrect(W * 0.05, W * 0.05, W - W * 0.1, H - W * 0.1, r, r)
                           : rrect(m, m, W - 2 * m, H - 2 * m, r, r);
        if (!full_bleed)
            fill_path(field, c1());
    }

    void fill_path(const QPainterPath& p, const std::string& fill)
    {
        out += svg::path(p, fill, {}, 0, 2);
    }

    // Outlines the field's box, shrunk by inset on each side. The stroke is centred on that line,
    // so half its width lies further out.
    void frame(double inset, double width, const std::string& colour)
    {
        QRectF b = field.boundingRect().adjusted(inset, inset, -inset, -inset);
        // The rounding shrinks with the inset and stops at 0.8, since a deep inset would otherwise
        // make it negative: 1.96 - 3.6 for the outer lattice frame at W = 120.
        double r = std::max(d.radius - m * 0.7 - inset, 0.8);
        out += "<rect x=\"" + num(b.x()) + "\" y=\"" + num(b.y()) + "\" width=\"" + num(b.width()) + "\" height=\"" +
               num(b.height()) + "\" rx=\"" + num(r) + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" +
               num(width) + "\"/>";
    }

    // Gives parallel bars as closed rectangles, not strokes, so that callers can cut them to the
    // field as areas. Spacing runs from centre line to centre line, square to the bars, and must
    // be above zero or the loop would not end.
    QPainterPath lines(double angle, double spacing, double width)
    {
        QPainterPath all;
        // The card's full diagonal, about 211 for 120 x 174, is twice the distance from centre to
        // corner, so the bars cover the card at any angle.
        double reach = std::hypot(W, H);
        QTransform t;
        // Qt applies the last call first: a bar is turned about the origin and then moved to the
        // card's centre. Swapping the two would swing it around the card's corner.
        t.translate(W / 2, H / 2);
        t.rotate(angle);
        // Counting starts at -reach, so a bar does not necessarily pass through the exact centre.
        for (double off = -reach; off <= reach; off += spacing) {
            QPainterPath l;
            l.addRect(-reach, off - width / 2, 2 * reach, width);
            all.addPath(t.map(l));
        }
        return all;
    }

    // Places n copies of a shape from defs evenly around a point, the first at start degrees. The
    // shape is taken to be 100 x 100, so len 18 becomes a scale of 0.18. Half a step as start,
    // such as 22.5 for 8 petals, leaves the axes free.
    void petals(const std::string& id, double cx, double cy, int n, double len, double wid, const std::string& fill,
                double start = 0)
    {
        for (int i = 0; i < n; ++i) {
            QTransform t;
            t.translate(cx, cy);
            t.rotate(start + i * 360.0 / n);
            t.scale(len / 100, wid / 100);
            out += svg::use(id, t, fill);
        }
    }

    // Sets four signs above, right of, below and left of the centre, each 0.72 of size away. The
    // ids u0 to u3 are not added to defs here, so the sheet that takes this text has to define
    // them.
    void suit_quartet(double cx, double cy, double size, const std::string& fill)
    {
        double o = size * 0.72;
        QPointF at[4] = {{cx, cy - o}, {cx + o, cy}, {cx, cy + o}, {cx - o, cy}};
        int order[4] = {3, 2, 0, 1};
        for (int i = 0; i < 4; ++i) {
            QTransform t;
            t.translate(at[i].x(), at[i].y());
            t.scale(size / 100 * 0.8, size / 100 * 0.8);
            out += svg::use("u" + std::to_string(order[i]), t, fill);
        }
    }

    // Walks 2 x points corners, alternating between r and 0.42 r. It starts at -90 degrees, which
    // is straight up because y grows downwards; five points give steps of 36 degrees.
    QPainterPath star(double cx, double cy, double r, int points = 5)
    {
        QPainterPath p;
        for (int i = 0; i < points * 2; ++i) {
            double a = -M_PI / 2 + i * M_PI / points;
            double rr = i % 2 ? r * 0.42 : r;
            QPointF q(cx + rr * std::cos(a), cy + rr * std::sin(a));
            if (i == 0)
                p.moveTo(q);
            else
                p.lineTo(q);
        }
        p.closeSubpath();
        return p;
    }

    // Appends to out, so it is meant to run once per painter. The search in defs keeps the petal
    // from being defined twice when the string already holds it.
    void build()
    {
        // A petal: an ellipse from the centre outwards, 100 long and 100 wide before scaling.
        if (defs.find("id=\"bp\"") == std::string::npos)
            defs += "<path id=\"bp\" d=\"" + svg::path_data(ellipse(50, 0, 50, 50), 1) + "\"/>\n";
        // There is no default: a new Back value needs its own case, or the result stays an empty
        // string.
        switch (d.back) {
        case Back::Lattice: {
            base(false);
            QPainterPath l = lines(45, W / 9, W * 0.014);
            l.addPath(lines(-45, W / 9, W * 0.014));
            fill_path(l.intersected(field), c2());
            double cx = W / 2, cy = H / 2;
            // The filled ellipse hides the lattice, giving the petals a plain ground.
            out += "<ellipse cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" rx=\"" + num(W * 0.2) + "\" ry=\"" +
                   num(W * 0.26) + "\" fill=\"" + c1() + "\" stroke=\"" + c3() + "\" stroke-width=\"" +
                   num(W * 0.018) + "\"/>";
            petals("bp", cx, cy, 8, W * 0.15, W * 0.06, c2(), 22.5);
            out += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(W * 0.035) + "\" fill=\"" +
                   c3() + "\"/>";
            frame(W * 0.03, W * 0.014, c3());
            frame(W * 0.055, W * 0.006, c3());
            break;
        }
        case Back::Rosette: {
            base(false);
            double cx = W / 2, cy = H / 2;
            for (int i = 5; i >= 1; --i)
                out += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(W * 0.075 * i) +
                       "\" fill=\"none\" stroke=\"" + c2() + "\" stroke-width=\"" + num(W * 0.006) + "\"/>";
            petals("bp", cx, cy, 16, W * 0.3, W * 0.075, c2());
            // Sixteen petals stand 22.5 degrees apart, so a turn of 11.25 puts this shorter ring
            // between those of the longer one below.
            petals("bp", cx, cy, 16, W * 0.22, W * 0.05, c3(), 11.25);
            petals("bp", cx, cy, 8, W * 0.12, W * 0.05, c2(), 22.5);
            out += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(W * 0.04) + "\" fill=\"" +
                   c3() + "\"/>";
            // The corner flowers are not clipped. They reach 0.085 W from their centres, which
            // leaves 0.075 W to the card's edge, more than the 0.06 W margin.
            double inset = W * 0.16;
            for (auto [x, y] : {std::pair{inset, inset}, {W - inset, inset}, {inset, H - inset}, {W - inset, H - inset}}) {
                petals("bp", x, y, 8, W * 0.085, W * 0.04, c2(), 22.5);
                out += "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"" + num(W * 0.018) + "\" fill=\"" +
                       c3() + "\"/>";
            }
            frame(W * 0.025, W * 0.018, c3());
            frame(W * 0.05, W * 0.006, c2());
            break;
        }
        case Back::Plain: {
            base(true);
            frame(0, W * 0.01, c2());
            frame(W * 0.03, W * 0.004, c2());
            suit_quartet(W / 2, H / 2, W * 0.16, c2());
            break;
        }
        case Back::Argyle: {
            base(false);
            QPainterPath diamonds;
            int cols = 4;
            // Four columns fill the field's width exactly. At 120 x 174, dw is 26.4 and dh 38.28;
            // the height needs 4.17 rows, rounded up to 5, plus one spare, so the centred grid
            // overhangs above and below.
            double dw = (W - 2 * m) / cols, dh = dw * 1.45;
            int rows = static_cast<int>(std::ceil((H - 2 * m) / dh)) + 1;
            double y0 = H / 2 - rows * dh / 2;
            for (int r = 0; r <= rows; ++r)
                for (int c = 0; c <= cols; ++c) {
                    // Only every other grid point gets a diamond: columns 0, 2 and 4 in even rows,
                    // 1 and 3 in odd ones. Those in columns 0 and 4 are centred on the field's
                    // sides and lose half to the clipping.
                    if ((r + c) % 2)
                        continue;
                    double x = m + c * dw, y = y0 + r * dh;
                    QPainterPath q;
                    q.moveTo(x, y - dh / 2);
                    q.lineTo(x + dw / 2, y);
                    q.lineTo(x, y + dh / 2);
                    q.lineTo(x - dw / 2, y);
                    q.closeSubpath();
                    diamonds.addPath(q);
                }
            fill_path(diamonds.intersected(field), c2());
            // The lines run parallel to the diamonds' sides. The spacing is dw measured square to
            // the slope, 21.7 for the sizes above, so the lines cross a row once per column width.
            QPainterPath l = lines(std::atan2(dh, dw) * 180 / M_PI, dh * dw / std::hypot(dw, dh), W * 0.006);
            l.addPath(lines(-std::atan2(dh, dw) * 180 / M_PI, dh * dw / std::hypot(dw, dh), W * 0.006));
            fill_path(l.intersected(field), c3());
            frame(W * 0.02, W * 0.014, c3());
            break;
        }
        case Back::Stripes: {
            base(false);
            fill_path(lines(35, W / 7, W / 14).intersected(field), c2());
            // The thin line is shifted before clipping; the other way round it would stick out of
            // the field. W / 28 sideways is about 0.02 W square to the stripe, less than its half
            // width of W / 28, so the line stays on the stripe, off its middle.
            fill_path(lines(35, W / 7, W * 0.01).translated(W / 28, 0).intersected(field), c3());
            frame(W * 0.02, W * 0.016, c3());
            break;
        }
        case Back::Dots: {
            base(false);
            double step = W / 7;
            double r = W * 0.026;
            // Dot centres keep 1.5 radii from the field's box, so whole dots fit inside it and
            // need no clipping.
            QRectF f = field.boundingRect().adjusted(r * 1.5, r * 1.5, -r * 1.5, -r * 1.5);
            QPainterPath dots;
            // A staggered grid, centred: odd rows sit between the dots of even rows.
            int rows = static_cast<int>(f.height() / (step * 0.5));
            int cols = static_cast<int>(f.width() / step);
            double left = f.left() + (f.width() - cols * step) / 2;
            for (int row = 0; row <= rows; ++row) {
                // Rows are stretched to fill the height, with the first on the top edge of f and
                // the last on the bottom. At 120 x 174 there are 17 gaps of 8.84 instead of 8.57.
                double y = f.top() + (f.height() * row) / rows;
                bool odd = row % 2;
                for (int i = 0; i <= cols - (odd ? 1 : 0); ++i)
                    dots.addPath(circle(left + i * step + (odd ? step / 2 : 0), y, r));
            }
            fill_path(dots, c2());
            frame(W * 0.02, W * 0.012, c3());
            break;
        }
        case Back::Sunburst: {
            base(false);
            QPainterPath rays;
            // With R = H even the flat outer ends of the rays lie beyond the card's corners, so
            // only the field cuts them off.
            double cx = W / 2, cy = H / 2, R = H;
            int n = 36;
            // Stepping by two leaves every other 10-degree sector empty: 18 rays and 18 gaps.
            for (int i = 0; i < n; i += 2) {
                double a0 = i * 2 * M_PI / n, a1 = (i + 1) * 2 * M_PI / n;
                QPainterPath w;
                w.moveTo(cx, cy);
                w.lineTo(cx + R * std::cos(a0), cy + R * std::sin(a0));
                w.lineTo(cx + R * std::cos(a1), cy + R * std::sin(a1));
                w.closeSubpath();
                rays.addPath(w);
            }
            fill_path(rays.intersected(field), c2());
            out += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(W * 0.2) + "\" fill=\"" + c1() +
                   "\" stroke=\"" + c3() + "\" stroke-width=\"" + num(W * 0.02) + "\"/>";
            suit_quartet(cx, cy, W * 0.11, c3());
            frame(W * 0.02, W * 0.016, c3());
            break;
        }
        case Back::Waves: {
            base(false);
            QPainterPath waves;
            double step = W / 10;
            // Starts a step above the field and ends past the card, so no bare strip shows at the
            // top or bottom.
            for (double y = m - step; y < H + step; y += step) {
                QPainterPath w;
                w.moveTo(0, y);
                for (double x = 0; x < W; x += W / 4)
                    w.cubicTo(x + W / 12, y - step * 0.45, x + W / 6, y - step * 0.45, x + W / 4, y);
                // The open curve is turned into an area first, as clipping works on areas.
                waves.addPath(stroke_of(w, step * 0.34, false));
            }
            fill_path(waves.intersected(field), c2());
            frame(W * 0.02, W * 0.014, c3());
            break;
        }
        case Back::Stars: {
            base(true);
            defs += "<linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"" +
                    c1() + "\"/><stop offset=\"1\" stop-color=\"" + c2() + "\"/></linearGradient>\n";
            // Covers the field with the gradient, back1 at the top and back2 at the bottom; base's
            // flat ground remains as a border.
            out += svg::path(field, "url(#sky)", c3(), W * 0.01);
            Random rnd(0x5eed);
            QPainterPath stars;
            QRectF f = field.boundingRect().adjusted(W * 0.06, W * 0.06, -W * 0.06, -W * 0.06);
            for (int i = 0; i < 34; ++i) {
                double x = f.left() + rnd.uniform() * f.width();
                double y = f.top() + rnd.uniform() * f.height();
                // Multiplying two random numbers favours small stars.
                double r = W * (0.008 + 0.03 * rnd.uniform() * rnd.uniform());
                // Keeps the sky clear around the moon, whose radius is 0.16 W. The test comes
                // after the random numbers are drawn, so changing the zone does not move the other
                // stars.
                if (std::hypot(x - W * 0.62, y - H * 0.36) < W * 0.22)
                    continue;
                stars.addPath(star(x, y, r * 1.6, i % 3 ? 4 : 5));
            }
            fill_path(stars, c3());
            QPainterPath moon = circle(W * 0.62, H * 0.36, W * 0.16);
            // Cutting away a smaller circle up and to the right leaves a crescent.
            moon = moon.subtracted(circle(W * 0.69, H * 0.32, W * 0.14));
            fill_path(moon, c3());
            break;
        }
        case Back::Deco: {
            base(false);
            double cx = W / 2, cy = H / 2;
            QPainterPath arcs;
            for (int i = 1; i <= 9; ++i) {
                double r = W * 0.09 * i;
                // The outer ellipses are larger than the field, up to 0.81 W across the half
                // width, and show as arcs once clipped.
                arcs.addPath(stroke_of(ellipse(cx, cy, r, r * 1.2), W * 0.014, false));
            }
            fill_path(arcs.intersected(field), c2());
            QPainterPath dia;
            dia.moveTo(cx, cy - W * 0.3);
            dia.lineTo(cx + W * 0.2, cy);
            dia.lineTo(cx, cy + W * 0.3);
            dia.lineTo(cx - W * 0.2, cy);
            dia.closeSubpath();
            out += svg::path(dia, c1(), c3(), W * 0.02);
            QPainterPath rays;
            for (int i = 0; i < 12; ++i) {
                QPainterPath r;
                double a = i * M_PI / 6;
                r.moveTo(cx, cy);
                r.lineTo(cx + W * 0.3 * std::cos(a), cy + W * 0.3 * std::sin(a));
                rays.addPath(stroke_of(r, W * 0.008, false));
            }
            // Rays are as long as the diamond's half height, 0.3 W, so the sideways ones would
            // pass its 0.2 W half width without this cut.
            fill_path(rays.intersected(dia), c3());
            out += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(W * 0.045) + "\" fill=\"" +
                   c3() + "\"/>";
            frame(W * 0.02, W * 0.016, c3());
            frame(W * 0.045, W * 0.006, c3());
            break;
        }
        case Back::Radial: {
            base(true);
            // Here back2 is the centre and back1 the rim, so the glow fades towards the ground
            // that base painted around the field.
            defs += "<radialGradient id=\"glow\" cx=\"0.5\" cy=\"0.5\" r=\"0.6\"><stop offset=\"0\" stop-color=\"" +
                    c2() + "\"/><stop offset=\"1\" stop-color=\"" + c1() + "\"/></radialGradient>\n";
            out += svg::path(field, "url(#glow)", c3(), W * 0.012);
            out += "<circle cx=\"" + num(W / 2) + "\" cy=\"" + num(H / 2) + "\" r=\"" + num(W * 0.27) +
                   "\" fill=\"none\" stroke=\"" + c3() + "\" stroke-width=\"" + num(W * 0.012) + "\"/>";
            suit_quartet(W / 2, H / 2, W * 0.17, c3());
            break;
        }
        case Back::Weave: {
            base(false);
            QPainterPath weave;
            double s = W / 6;
            QRectF f = field.boundingRect();
            // One cell more than needed each way lets the centred grid overhang. At 130 x 170 a
            // cell is 21.7 and the grid 7 x 9.
            int cols = static_cast<int>(std::ceil(f.width() / s)) + 1, rows = static_cast<int>(std::ceil(f.height() / s)) + 1;
            double x0 = W / 2 - cols * s / 2, y0 = H / 2 - rows * s / 2;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    double x = x0 + c * s, y = y0 + r * s;
                    for (int k = 0; k < 3; ++k) {
                        // Cells alternate like a chessboard between three lying and three upright
                        // strips, which reads as threads going over and under. A strip is 0.213 of
                        // a cell thick, with gaps of 0.12.
                        if ((r + c) % 2)
                            weave.addPath(rrect(x + s * 0.06, y + s * (0.06 + k / 3.0), s * 0.88, s / 3 - s * 0.12, s * 0.1, s * 0.1));
                        else
                            weave.addPath(rrect(x + s * (0.06 + k / 3.0), y + s * 0.06, s / 3 - s * 0.12, s * 0.88, s * 0.1, s * 0.1));
                    }
                }
            fill_path(weave.intersected(field), c2());
            frame(W * 0.02, W * 0.014, c3());
            break;
        }
        }
    }
};

} // namespace

std::string back_art(const Design& d, double W, double H, std::string& defs)
{
    // Values follow the member order; the margin 0 and the empty field are placeholders that base
    // replaces.
    BackPainter b{d, W, H, defs, {}, 0, {}};
    b.build();
    return b.out;
}
