/*
 * Draws a whole deck as one SVG text: 13 columns by 5 rows, with a suit in each of the first four
 * rows and two jokers and a back in the last. Sheet first works out the measures of a card in L_,
 * then writes shared shapes into defs_ under short ids, and then builds cards that mostly refer to
 * those ids with a transform. Layout must therefore come first, and an id used by a card must have
 * been defined under the same design settings. Signs, ranks and figures are drawn at a nominal
 * size of 100 and scaled where they are placed.
 */
#include "art.h"

#include "backs.h"
#include "figures.h"
#include "shapes.h"
#include "svg.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using svg::num;

// The four suit signs in a 100 x 100 box centred on the origin.
QPainterPath suit_path(int suit, int part = 0)
{
    // Suits are numbered 0 club, 1 diamond, 2 heart and 3 spade throughout. Part 0 is the body and
    // part 1 the stem of a club or spade; the other two ignore part.
    switch (suit) {
    case 0:
        if (part == 0) {
            // One outline: overlapping pieces of opposite winding would leave holes.
            return circle(0, -22, 20.5)
                .united(circle(-23, 10, 20.5))
                .united(circle(23, 10, 20.5))
                .united(pp("M-12 -8 L12 -8 L0 16 Z"));
        }
        return pp("M3.5 2 C3.5 28 8 40 17 49 L-17 49 C-8 40 -3.5 28 -3.5 2 Z");
    case 1:
        return pp("M0 -50 C9 -33 22 -15 37 0 C22 15 9 33 0 50 C-9 33 -22 15 -37 0 C-22 -15 -9 -33 0 -50 Z");
    case 2:
        return pp("M0 46 C-10 30 -47 12 -47 -16 C-47 -34 -35 -46 -22 -46 C-10 -46 -3 -38 0 -28 C3 -38 10 -46 22 -46 "
                  "C35 -46 47 -34 47 -16 C47 12 10 30 0 46 Z");
    default:
        if (part == 0)
            return pp("M0 -49 C7 -34 46 -14 46 11 C46 27 34 35 22 35 C12 35 6 30 2 22 C-2 30 -12 35 -22 35 "
                      "C-34 35 -46 27 -46 11 C-46 -14 -7 -34 0 -49 Z");
        return pp("M2 14 C3 32 8 41 16 49 L-16 49 C-8 41 -3 32 -2 14 Z");
    }
}

int suit_parts(int suit)
{
    // Must agree with suit_path: asking for a second part of a diamond or heart would return the
    // same outline again.
    return suit == 0 || suit == 3 ? 2 : 1;
}

const char* rank_text(int rank)
{
    // The empty first entry lets a rank from 1 to 13 index the table directly; there is no range
    // check.
    static const char* t[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return t[rank];
}

// Text outline with its cap height scaled to `cap`, left edge at x = 0 and
// baseline at y = cap. `squeeze` narrows it horizontally.
QPainterPath text_path(const QRawFont& font, const QString& text, double cap, double squeeze, double* width)
{
    QList<quint32> glyphs = font.glyphIndexesForString(text);
    QList<QPointF> adv = font.advancesForGlyphIndexes(glyphs);
    QPainterPath p;
    double x = 0;
    for (int i = 0; i < glyphs.size(); ++i) {
        QPainterPath g = font.pathForGlyph(glyphs[i]);
        // Digits sit closer together than their advance: corner indices are narrow.
        p.addPath(g.translated(x, 0));
        // The tightening applies only to texts of several characters, here the "10"; single
        // letters keep their full advance.
        x += adv[i].x() * (text.size() > 1 ? 0.92 : 1.0);
    }
    // The bounding box covers the drawn outline, not the advance, so the reported width leaves out
    // the font's side bearings.
    QRectF box = p.boundingRect();
    double k = cap / font.capHeight();
    QTransform t;
    // Qt applies the last call first: the outline is moved to x = 0, then scaled, then lowered by
    // cap. Glyphs rise into negative y from the baseline, so the tops of capitals land at y = 0.
    t.translate(0, cap);
    t.scale(k * squeeze, k);
    t.translate(-box.left(), 0);
    QPainterPath out = t.map(p);
    if (width)
        *width = box.width() * k * squeeze;
    return out;
}

// Measures shared by every card of a sheet, filled once by layout(). Apart from rank_w they are in
// card units, with the origin at the card's upper left.
struct Layout {
    double W, H;
    double mx, my;       // index margins
    double cap;          // rank height in the index
    double col;          // index column width
    double suit_size;    // index suit sign size
    double L, R, T, B;   // pip area (card coordinates)
    double pip;          // pip size
    // Width of each rank at a cap height of 100, indexed by rank; multiply by cap / 100 for card
    // units.
    double rank_w[14];
};

// Position as a fraction of the way between the outermost pip centres: (0, 0) is the upper left
// one, (1, 1) the lower right.
struct Pip {
    double fx, fy;
};

const std::vector<Pip>& pip_layout(int rank)
{
    // Indexed by rank, and pips() asks only for 2 to 10. The ten's middle pips at 1/6 and 5/6 lie
    // halfway between the side rows at 0 and 1/3 and at 2/3 and 1. The divisors are written as
    // doubles because 1 / 3 would be 0.
    static const std::array<std::vector<Pip>, 11> table = {{
        {},
        {{0.5, 0.5}},
        {{0.5, 0}, {0.5, 1}},
        {{0.5, 0}, {0.5, 0.5}, {0.5, 1}},
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0.5, 0.25}, {0, 0.5}, {1, 0.5}, {0.5, 0.75}, {0, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {0, 1 / 3.0}, {1, 1 / 3.0}, {0.5, 0.5}, {0, 2 / 3.0}, {1, 2 / 3.0}, {0, 1}, {1, 1}},
        {{0, 0},
         {1, 0},
         {0.5, 1 / 6.0},
         {0, 1 / 3.0},
         {1, 1 / 3.0},
         {0, 2 / 3.0},
         {1, 2 / 3.0},
         {0.5, 5 / 6.0},
         {0, 1},
         {1, 1}},
    }};
    return table[rank];
}

// Keeps references to the design and the fonts, so both must outlive it. build() appends to defs_
// and is meant to run once per object; a second run would define the ids twice.
class Sheet {
public:
    Sheet(const Design& d, const Fonts& f) : d_(d), font_(d.bold ? f.bold : f.regular), bold_(f.bold) {}

    std::string build()
    {
        // Everything after this reads L_, and the rank widths in it are needed before any index
        // can be centred.
        layout();
        defs_suits();
        defs_ranks();
        defs_face();
        if (d_.courts == Courts::Figure)
            defs_figures();
        else
            defs_emblems();
        defs_jokers();
        std::string body;
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = 1; rank <= 13; ++rank)
                body += card(rank, suit);
        body += joker(false, 0);
        body += joker(true, 1);
        // back_art is handed defs_ as well, so the whole body is built before the definitions are
        // joined into the output.
        body += cell(2, 4, back_art(d_, L_.W, L_.H, defs_));

        // A card of 200 x 280 gives a sheet of 2600 x 1400; the cells after the back in the last
        // row stay empty.
        double sw = L_.W * 13, sh = L_.H * 5;
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
               num(sw) + "\" height=\"" + num(sh) + "\" viewBox=\"0 0 " + num(sw) + " " + num(sh) + "\">\n";
        out += "<defs>\n" + defs_ + "</defs>\n" + body + "</svg>\n";
        return out;
    }

private:
    const Design& d_;
    const QRawFont& font_;
    const QRawFont& bold_;
    Layout L_{};
    std::string defs_;

    // Designs with a single centre sign put the suit next to the rank even when the design does
    // not ask for it.
    bool beside() const { return d_.beside || d_.pips == Pips::Single; }

    std::string colour(int suit) const { return svg::hex(d_.suit[suit]); }

    // Horizontal scale of the index glyphs ("10" is always narrowed).
    double squeeze(int rank) const { return (rank == 10 ? 0.78 : 1.0) * d_.stretch; }

    void layout()
    {
        Layout& L = L_;
        L.W = d_.w;
        L.H = d_.h;
        L.mx = L.W * 0.045;
        L.my = L.W * 0.045;
        L.cap = L.W * d_.index;
        // Fanned piles show the top fifth of a card: a rank with its suit
        // beside it must fit in that strip.
        if (beside())
            L.cap = std::min(L.cap, L.H * 0.2 - L.my - 0.8);
        // Ranks are measured at 100 rather than at the final size, so the widths can be scaled by
        // any cap later.
        double widest = 0;
        for (int r = 1; r <= 13; ++r) {
            double w = 0;
            text_path(font_, rank_text(r), 100, squeeze(r), &w);
            L.rank_w[r] = w;
            widest = std::max(widest, w);
        }
        // The floor of 0.9 cap keeps the column wider than the suit sign of 0.62 cap that stands
        // below the rank.
        L.col = std::max(widest * L.cap / 100, L.cap * 0.9);
        // With the suit beside the rank the index is a strip along the top, so the pip area starts
        // below it and may be wide. Otherwise the index is a column, and the area starts to its
        // right and may begin higher.
        if (beside()) {
            L.suit_size = L.cap * 0.8;
            L.L = L.W * 0.12;
            L.T = L.my + L.cap + L.H * 0.035;
        } else {
            L.suit_size = L.cap * 0.62;
            L.L = L.mx + L.col + L.W * 0.035;
            L.T = std::max(L.H * 0.09, L.my + L.cap * 0.3);
        }
        // Equal margins on opposite sides keep the area unchanged by a half turn, which the lower
        // half of the card relies on.
        L.R = L.W - L.L;
        L.B = L.H - L.T;
        // Four rows and two columns must fit with some air. An area 120 wide and 220 high on a
        // 200-wide card gives min(220 / 4.3, 120 / 2.2) = 51.2, then 44 from the width limit. The
        // last step takes the larger of 220 / 6.4 = 34.4 and 120 / 4.2 = 28.6, since clearance in
        // one direction is enough, and ends at 34.4.
        L.pip = std::min((L.B - L.T) / 4.3, (L.R - L.L) / 2.2);
        L.pip = std::min(L.pip, L.W * 0.22);
        // The ten's middle pips sit between two rows: keep them clear of
        // their neighbours, vertically or sideways.
        L.pip = std::min(L.pip, std::max((L.B - L.T) / 6.4, (L.R - L.L) / 4.2));
    }

    void defs_suits()
    {
        // Each suit gets a "u" group with the bare outline and an "s" group that colours it
        // through an inherited fill. A user of "u" can therefore choose its own colour, while "s"
        // is fixed.
        for (int s = 0; s < 4; ++s) {
            std::string g = "<g id=\"u" + std::to_string(s) + "\">";
            for (int part = 0; part < suit_parts(s); ++part)
                g += svg::path(suit_path(s, part), {}, {}, 0, 1);
            defs_ += g + "</g>\n";
            // Only diamonds and hearts can be hollow, and only then does an "i" group exist, so
            // index() has to make the same test before it refers to one.
            bool hollow = d_.hollow_red && (s == 1 || s == 2);
            if (hollow) {
                // The small index sign gets a heavier outline so that it still reads.
                for (auto [id, width] : {std::pair{"s", "7"}, {"i", "13"}})
                    defs_ += "<g id=\"" + std::string(id) + std::to_string(s) + "\" fill=\"" + svg::hex(d_.face) +
                             "\" stroke=\"" + colour(s) + "\" stroke-width=\"" + width + "\"><use xlink:href=\"#u" +
                             std::to_string(s) + "\"/></g>\n";
            } else
                defs_ += "<g id=\"s" + std::to_string(s) + "\" fill=\"" + colour(s) + "\"><use xlink:href=\"#u" +
                         std::to_string(s) + "\"/></g>\n";
        }
    }

    void defs_ranks()
    {
        // The ids r1 to r13 hold outlines at a cap height of 100, with the ten already narrowed;
        // index() scales them by cap / 100.
        for (int r = 1; r <= 13; ++r)
            defs_ += "<path id=\"r" + std::to_string(r) + "\" d=\"" +
                     svg::path_data(text_path(font_, rank_text(r), 100, r == 10 ? 0.78 : 1.0, nullptr), 1) +
                     "\"/>\n";
    }

    void defs_face()
    {
        std::string fill = svg::hex(d_.face);
        if (d_.face2.isValid()) {
            defs_ += "<linearGradient id=\"fg\" x1=\"0\" y1=\"0\" x2=\"0.3\" y2=\"1\"><stop offset=\"0\" stop-color=\"" +
                     svg::hex(d_.face) + "\"/><stop offset=\"1\" stop-color=\"" + svg::hex(d_.face2) +
                     "\"/></linearGradient>\n";
            fill = "url(#fg)";
        }
        // Inset by 1 with a line of 1.2, which reaches 0.6 outwards, the outline stays 0.4 inside
        // its cell and does not touch the neighbouring card.
        std::string face = "<rect x=\"1\" y=\"1\" width=\"" + num(L_.W - 2) + "\" height=\"" + num(L_.H - 2) +
                           "\" rx=\"" + num(d_.radius) + "\" fill=\"" + fill + "\" stroke=\"" + svg::hex(d_.edge) +
                           "\" stroke-width=\"1.2\"/>";
        if (d_.inner_line.isValid()) { // a fine line just inside the edge
            // The corner radius shrinks with the inset so that the two lines run roughly parallel,
            // but never below 1: at a width of 200 the inset is 4.4, and a radius of 10 becomes
            // 7.36.
            double in = L_.W * 0.022;
            face += "<rect x=\"" + num(in) + "\" y=\"" + num(in) + "\" width=\"" + num(L_.W - 2 * in) + "\" height=\"" +
                    num(L_.H - 2 * in) + "\" rx=\"" + num(std::max(d_.radius - in * 0.6, 1.0)) +
                    "\" fill=\"none\" stroke=\"" + svg::hex(d_.inner_line) + "\" stroke-width=\"" + num(L_.W * 0.006) +
                    "\"/>";
        }
        defs_ += "<g id=\"face\">" + face + "</g>\n";
    }

    // Sets the line colour and joins once on the group, and each path either inherits them or
    // turns its stroke off. The shapes are written in list order, so later ones cover earlier
    // ones.
    std::string shapes_group(const std::string& id, const std::vector<Shape>& shapes)
    {
        std::string g = "<g id=\"" + id + "\" stroke=\"" + svg::hex(d_.pal.line) + "\" stroke-linejoin=\"round\">";
        for (const Shape& s : shapes) {
            g += "<path d=\"" + svg::path_data(s.path, 1) + "\" fill=\"" + (s.fill.isValid() ? svg::hex(s.fill) : "none") +
                 "\"";
            // A flat design drops the outlines of filled shapes, but a shape without fill keeps
            // its line, as it would otherwise be invisible.
            if (s.stroke > 0 && (!d_.flat || !s.fill.isValid()))
                g += " stroke-width=\"" + num(s.stroke, 2) + "\"";
            else
                g += " stroke=\"none\"";
            if (!s.fill.isValid())
                g += " stroke-linecap=\"round\"";
            g += "/>";
        }
        return g + "</g>\n";
    }

    void defs_figures()
    {
        // The id joins rank and suit, so "f110" is the jack of clubs; court() builds the same
        // string.
        for (int s = 0; s < 4; ++s)
            for (int r = 11; r <= 13; ++r)
                defs_ += shapes_group("f" + std::to_string(r) + std::to_string(s), court_figure(r, s, d_.pal, d_.folk));
    }

    void defs_emblems()
    {
        // One set per rank is enough here, because court() draws the suit sign separately below
        // the head-wear.
        for (int r = 11; r <= 13; ++r)
            defs_ += shapes_group("h" + std::to_string(r), headgear(r, d_.pal.yellow, d_.pal.red));
    }

    void defs_jokers()
    {
        defs_ += shapes_group("j0", jester(false, d_.pal, d_.suit[3], d_.frame_bg));
        defs_ += shapes_group("j1", jester(true, d_.pal, d_.suit[3], d_.frame_bg));
        double y = 0;
        QPainterPath word;
        double cap = 100;
        // Each letter is centred on x = 0 and set 122 below the one before, so the word is 4 * 122
        // + 100 = 588 high; joker() sizes its letters by that height.
        for (QChar ch : QString("JOKER")) {
            double w = 0;
            QPainterPath letter = text_path(bold_, QString(ch), cap, 1.0, &w);
            word.addPath(letter.translated(-w / 2, y));
            y += cap * 1.22;
        }
        defs_ += "<path id=\"jw\" d=\"" + svg::path_data(word, 1) + "\"/>\n";
    }

    // Lets every card be drawn in its own coordinates from (0, 0), whatever its place on the
    // sheet.
    std::string cell(int col, int row, const std::string& content)
    {
        return "<g transform=\"translate(" + num(col * L_.W) + " " + num(row * L_.H) + ")\">" + content + "</g>\n";
    }

    // The transform that turns the upper-left placement into the lower-right one.
    QTransform turn() const { return QTransform(-1, 0, 0, -1, L_.W, L_.H); }

    // Centres a sign from the 100-unit box on (cx, cy) at the given size. The flip is a half turn
    // about that same point, so it changes the direction of the sign but not its place.
    std::string place(const std::string& id, double cx, double cy, double size, bool flip)
    {
        QTransform t;
        t.translate(cx, cy);
        t.scale(size / 100, size / 100);
        if (flip)
            t = t * QTransform(-1, 0, 0, -1, 2 * cx, 2 * cy);
        return svg::use(id, t);
    }

    // Draws rank and suit once for the upper left and repeats them through corner transforms, so a
    // change of placement carries over to every corner.
    std::string index(int rank, int suit)
    {
        const Layout& L = L_;
        double k = L.cap / 100;
        double cx = L.mx + L.col / 2;
        QTransform tr;
        // Centres the rank in the column by its measured width: 60 at a cap height of 40 is 24
        // wide and starts 12 left of cx.
        tr.translate(cx - L.rank_w[rank] / 100 * L.cap / 2, L.my);
        tr.scale(k, k);
        double sx = cx, sy = L.my + L.cap * 1.08 + L.suit_size / 2;
        if (beside()) { // the suit sign right after the rank
            tr.reset();
            tr.translate(L.mx, L.my);
            tr.scale(k, k);
            sx = L.mx + L.rank_w[rank] / 100 * L.cap + L.cap * 0.12 + L.suit_size / 2;
            sy = L.my + L.cap / 2;
        }
        std::string out;
        std::vector<QTransform> corners = {QTransform(), turn()};
        // A shift by W - 2 * cx moves the column centre from cx to W - cx without mirroring the
        // glyphs. With the suit beside the rank the block is not centred on cx, so this would
        // misplace it.
        if (d_.four_corners && !beside()) {
            corners.push_back(QTransform::fromTranslate(L.W - 2 * cx, 0));
            corners.push_back(turn() * QTransform::fromTranslate(-(L.W - 2 * cx), 0));
        }
        std::string fill = colour(suit);
        bool hollow = d_.hollow_red && (suit == 1 || suit == 2);
        QTransform ps;
        ps.translate(sx, sy);
        ps.scale(L.suit_size / 100, L.suit_size / 100);
        for (const QTransform& c : corners) {
            // The left factor is applied first: the sign is placed in the upper left, then carried
            // to its corner.
            out += svg::use("r" + std::to_string(rank), tr * c, fill);
            out += svg::use((hollow ? "i" : "s") + std::to_string(suit), ps * c);
        }
        return out;
    }

    // The size of the single centre sign of the big-index designs: as large
    // as fits between the two index blocks.
    double centre_sign() const
    {
        // On a 200 x 280 card with my = 9 and cap = 46 this is min(124, 170 * 0.78 = 132.6) = 124;
        // on lower cards the height between the index blocks decides.
        const Layout& L = L_;
        return std::min(L.W * 0.62, (L.H - 2 * (L.my + L.cap)) * 0.78);
    }

    std::string pips(int rank, int suit)
    {
        const Layout& L = L_;
        std::string id = "s" + std::to_string(suit);
        std::string out;
        // Ranks 1 to 10 all look the same here apart from their index.
        if (d_.pips == Pips::Single) {
            out += place(id, L.W / 2, L.H / 2, centre_sign(), false);
            return out;
        }
        if (rank == 1) {
            // The ace is limited by the pip area and by half the card's width, and the spade is
            // drawn slightly larger than the other three.
            double size = std::min(L.R - L.L, L.W * 0.5) * (suit == 3 ? 0.86 : 0.8);
            if (d_.courts == Courts::Figure && suit == 3) {
                // The ace of spades carries a ring of ornament.
                out += "<circle cx=\"" + num(L.W / 2) + "\" cy=\"" + num(L.H / 2) + "\" r=\"" + num(size * 0.66) +
                       "\" fill=\"none\" stroke=\"" + colour(3) + "\" stroke-width=\"" + num(size * 0.025) + "\"/>";
                out += "<circle cx=\"" + num(L.W / 2) + "\" cy=\"" + num(L.H / 2) + "\" r=\"" + num(size * 0.6) +
                       "\" fill=\"none\" stroke=\"" + colour(3) + "\" stroke-width=\"" + num(size * 0.01) + "\"/>";
                // A ring of beads, and a fine outer line.
                QPainterPath beads;
                // The beads sit 12 degrees apart and alternate in size; an even number is needed
                // for the alternation to close without two equal neighbours.
                for (int i = 0; i < 30; ++i) {
                    double rad = i * 2 * M_PI / 30;
                    beads.addPath(circle(L.W / 2 + size * 0.71 * std::cos(rad), L.H / 2 + size * 0.71 * std::sin(rad),
                                         size * (i % 2 ? 0.022 : 0.034)));
                }
                std::string leaf = svg::path(beads, colour(3), {}, 0, 2);
                out += "<circle cx=\"" + num(L.W / 2) + "\" cy=\"" + num(L.H / 2) + "\" r=\"" + num(size * 0.78) +
                       "\" fill=\"none\" stroke=\"" + colour(3) + "\" stroke-width=\"" + num(size * 0.012) + "\"/>";
                out += leaf;
            }
            out += place(id, L.W / 2, L.H / 2, size, false);
            return out;
        }
        // The outer centres lie half a pip inside the area, so whole signs stay within it. With T
        // = 25, B = 255 and a pip of 44, the centres run from 47 to 233, and a fraction of 1/3
        // falls at 109.
        double xl = L.L + L.pip / 2, xr = L.R - L.pip / 2;
        double yt = L.T + L.pip / 2, yb = L.B - L.pip / 2;
        for (const Pip& p : pip_layout(rank)) {
            double x = xl + (xr - xl) * p.fx;
            double y = yt + (yb - yt) * p.fy;
            // Pips below the middle are turned upside down; those exactly at 0.5 stay upright.
            out += place(id, x, y, L.pip, p.fy > 0.5);
        }
        return out;
    }

    std::string court(int rank, int suit)
    {
        const Layout& L = L_;
        // Both pieces are sized from s: a 100-wide drawing is centred on the card with its top
        // 0.56 s above the middle, and the suit sign ends 0.52 s below it, so the pair is about
        // evenly placed.
        if (d_.courts == Courts::Emblem) { // head-wear over the suit, as large as the centre allows
            double s = d_.pips == Pips::Single ? centre_sign() : std::min(L.W * 0.6, (L.B - L.T) * 0.55);
            QTransform h;
            h.translate(L.W / 2 - s * 0.45, L.H / 2 - s * 0.56);
            h.scale(s * 0.9 / 100, s * 0.9 / 100);
            return svg::use("h" + std::to_string(rank), h) +
                   place("s" + std::to_string(suit), L.W / 2, L.H / 2 + s * 0.27, s * 0.5, false);
        }
        // The frame starts right of the index column and is equally far from opposite edges, so a
        // half turn of the card maps it onto itself.
        double fx = L.mx + L.col + L.W * 0.025, fw = L.W - 2 * fx;
        double fy = L.T - L.H * 0.02, fh = L.H - 2 * fy;
        if (beside()) { // the frame sits below the index strip
            fx = L.W * 0.1;
            fw = L.W - 2 * fx;
            fy = L.T - L.H * 0.015;
            fh = L.H - 2 * fy;
        }
        // Keep the figure's proportions within reason: on cards much wider
        // or narrower than usual it does not fill its frame.
        double kx = fw / 100, ky = fh / 200;
        // Neither scale may exceed the other by more than 12 percent: a 120 x 200 frame gives 1.2
        // and 1.0, and the first is cut to 1.12.
        kx = std::min(kx, ky * 1.12);
        ky = std::min(ky, kx * 1.12);
        std::string out = "<rect x=\"" + num(fx) + "\" y=\"" + num(fy) + "\" width=\"" + num(fw) + "\" height=\"" +
                          num(fh) + "\" fill=\"" + svg::hex(d_.frame_bg) + "\"/>";
        std::string id = "f" + std::to_string(rank) + std::to_string(suit);
        QTransform top;
        // Centres the figure sideways and puts its y = 100 on the middle of the frame, where the
        // upright copy meets the turned one.
        top.translate(fx + (fw - 100 * kx) / 2, fy + fh / 2 - 100 * ky);
        top.scale(kx, ky);
        out += svg::use(id, top);
        // The matrix is a half turn about the frame's centre, applied after the first placement,
        // so the two halves match whatever the scales are.
        out += svg::use(id, top * QTransform(-1, 0, 0, -1, 2 * fx + fw, 2 * fy + fh));
        double ss = std::min(fw, fh) * 0.16;
        out += place("s" + std::to_string(suit), fx + ss * 0.75, fy + ss * 0.75, ss, false);
        out += place("s" + std::to_string(suit), fx + fw - ss * 0.75, fy + fh - ss * 0.75, ss, true);
        // The outline is drawn again after the figure and signs, because SVG paints in order and
        // they could otherwise cover it.
        out += "<rect x=\"" + num(fx) + "\" y=\"" + num(fy) + "\" width=\"" + num(fw) + "\" height=\"" + num(fh) +
               "\" fill=\"none\" stroke=\"" + svg::hex(d_.frame_line) + "\" stroke-width=\"" + num(L.W * 0.01) +
               "\"/>";
        return out;
    }

    // The face has to come first and the index last, since later elements paint over earlier ones.
    // Ranks from 11 go to court() even in designs with a single sign.
    std::string card(int rank, int suit)
    {
        std::string c = "<use xlink:href=\"#face\"/>";
        c += rank >= 11 ? court(rank, suit) : pips(rank, suit);
        c += index(rank, suit);
        return cell(rank - 1, suit, c);
    }

    std::string joker(bool red, int col)
    {
        const Layout& L = L_;
        std::string c = "<use xlink:href=\"#face\"/>";
        // The word is 5.88 letters high, so dividing by 5.9 keeps it within 42 percent of the
        // card's height and the two copies apart.
        double letter = std::min(L.W * 0.1, (L.H * 0.42) / 5.9);
        double fx = L.mx + letter + L.W * 0.06, fw = L.W - 2 * fx;
        double fy = L.H * 0.06, fh = L.H - 2 * fy;
        c += "<rect x=\"" + num(fx) + "\" y=\"" + num(fy) + "\" width=\"" + num(fw) + "\" height=\"" + num(fh) +
             "\" fill=\"" + svg::hex(d_.frame_bg) + "\" stroke=\"" + svg::hex(d_.frame_line) + "\" stroke-width=\"" +
             num(L.W * 0.01) + "\"/>";
        QTransform t;
        // Keep the jester's proportions, centred in the frame.
        // Small enough to leave the frame's corners to the suit signs.
        double k = std::min(fw / 100 * 0.84, fh / 200 * 0.92);
        // Centres a 100 x 200 box and lowers it by 2 percent of the frame's height; the scale
        // leaves at least 4 percent free above and below, so it stays inside.
        t.translate(fx + (fw - 100 * k) / 2, fy + (fh - 200 * k) / 2 + fh * 0.02);
        t.scale(k, k);
        c += svg::use(red ? "j1" : "j0", t);
        // The four suits in the frame's corners: in their colours on the red
        // joker, in one ink on the black one.
        double ss = std::min(fw, fh) * 0.13;
        // Matches the corners below by position: spade upper left, heart upper right, club lower
        // left, diamond lower right.
        const int corner_suits[4] = {3, 2, 0, 1};
        const QPointF corners[4] = {{fx + ss * 0.8, fy + ss * 0.8},
                                    {fx + fw - ss * 0.8, fy + ss * 0.8},
                                    {fx + ss * 0.8, fy + fh - ss * 0.8},
                                    {fx + fw - ss * 0.8, fy + fh - ss * 0.8}};
        for (int i = 0; i < 4; ++i) {
            int s = corner_suits[i];
            QTransform p;
            p.translate(corners[i].x(), corners[i].y());
            p.scale(ss / 100, ss / 100);
            // The two lower signs are turned about their own centres, as the signs in the lower
            // half of the other cards are.
            if (i >= 2)
                p = p * QTransform(-1, 0, 0, -1, 2 * corners[i].x(), 2 * corners[i].y());
            // The black joker needs the uncoloured "u" shapes, as the "s" groups set a fill of
            // their own that a colour given here would not replace.
            c += red ? svg::use("s" + std::to_string(s), p) : svg::use("u" + std::to_string(s), p, svg::hex(d_.suit[3]));
        }
        // "JOKER" down the index column, in both corners.
        double cx = L.mx + letter * 0.6;
        QTransform w;
        w.translate(cx, L.my);
        w.scale(letter / 100, letter / 100);
        std::string fill = svg::hex(red ? d_.suit[2] : d_.suit[3]);
        // The second copy goes through turn(), so it reads from the opposite side of the card.
        std::string word = svg::use("jw", w, fill) + svg::use("jw", w * turn(), fill);
        // Here the word is used without a fill of its own so that it takes the face colour and the
        // line from the group around it.
        if (red && d_.hollow_red) { // one ink: the red joker's word in outline
            word = "<g fill=\"" + svg::hex(d_.face) + "\" stroke=\"" + fill + "\" stroke-width=\"7\">" +
                   svg::use("jw", w) + svg::use("jw", w * turn()) + "</g>";
        }
        c += word;
        return cell(col, 4, c);
    }
};

} // namespace

std::string make_sheet(const Design& d, const Fonts& fonts)
{
    // The temporary Sheet lives until the end of this expression, and the returned string does not
    // depend on it.
    return Sheet(d, fonts).build();
}
