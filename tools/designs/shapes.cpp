/*
 * Builds the painter paths that figures are made of, plus a small seeded number source. pp turns
 * path text into a QPainterPath, and the shape helpers wrap single Qt calls. The mirror, rotation
 * and stroke helpers take a finished path and return a new one, so calls can be nested without
 * changing their input. Random carries its state from call to call, so the order of draws decides
 * the numbers.
 */
#include "shapes.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <cctype>
#include <cstdlib>
#include <stdexcept>

// Reads s up to its terminating zero and throws std::runtime_error on a malformed number or
// unknown command. The command letters are upper case, so "m" is refused.
QPainterPath pp(const char* s)
{
    QPainterPath p;
    auto skip = [&] {
        while (*s == ' ' || *s == ',' || *s == '\n')
            ++s;
    };
    auto number = [&] {
        skip();
        char* end = nullptr;
        double v = std::strtod(s, &end);
        if (end == s)
            throw std::runtime_error("bad path data");
        s = end;
        return v;
    };
    char cmd = 0;
    for (;;) {
        skip();
        if (!*s)
            break;
        // Without a new letter the last command repeats, so "M0 0 10 0 10 10" is one move and two
        // lines.
        if (std::isalpha(static_cast<unsigned char>(*s)))
            cmd = *s++;
        switch (cmd) {
        case 'M': {
            // Separate initialisers run left to right. Calls to number() placed directly in an
            // argument list would have no fixed order and could swap coordinates.
            double x = number(), y = number();
            p.moveTo(x, y);
            cmd = 'L';
            break;
        }
        case 'L': {
            double x = number(), y = number();
            p.lineTo(x, y);
            break;
        }
        case 'C': {
            double a = number(), b = number(), c = number(), d = number(), e = number(), f = number();
            p.cubicTo(a, b, c, d, e, f);
            break;
        }
        case 'Q': {
            double a = number(), b = number(), c = number(), d = number();
            p.quadTo(a, b, c, d);
            break;
        }
        case 'Z':
            p.closeSubpath();
            // Numbers right after Z have no command to repeat, so they end in the default case and
            // throw.
            cmd = 0;
            break;
        default:
            throw std::runtime_error("bad path command");
        }
    }
    return p;
}

QPainterPath circle(double cx, double cy, double r)
{
    return ellipse(cx, cy, r, r);
}

QPainterPath ellipse(double cx, double cy, double rx, double ry)
{
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), rx, ry);
    return p;
}

QPainterPath rect(double x, double y, double w, double h)
{
    QPainterPath p;
    p.addRect(x, y, w, h);
    return p;
}

QPainterPath rrect(double x, double y, double w, double h, double rx, double ry)
{
    QPainterPath p;
    p.addRoundedRect(x, y, w, h, rx, ry);
    return p;
}

QPainterPath mirrored(const QPainterPath& p, double axis)
{
    // Maps x to 2 * axis - x and keeps y: with axis 50, x = 30 becomes 70.
    return QTransform(-1, 0, 0, 1, 2 * axis, 0).map(p);
}

QPainterPath with_mirror(const QPainterPath& p, double axis)
{
    QPainterPath r = p;
    // Mirroring flips the direction in which an outline turns. Reversing the copy turns it back,
    // so both halves wind the same way under a winding fill.
    r.addPath(mirrored(p, axis).toReversed());
    return r;
}

QPainterPath rotated(const QPainterPath& p, double degrees, double cx, double cy)
{
    QTransform t;
    // Qt applies the last added step to a point first: the centre moves to the origin, the turn
    // happens there, then the centre moves back.
    t.translate(cx, cy);
    t.rotate(degrees);
    t.translate(-cx, -cy);
    return t.map(p);
}

QPainterPath stroke_of(const QPainterPath& p, double width, bool round)
{
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(round ? Qt::RoundCap : Qt::FlatCap);
    s.setJoinStyle(round ? Qt::RoundJoin : Qt::MiterJoin);
    return s.createStroke(p);
}

unsigned long long Random::next()
{
    unsigned long long z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::uniform()
{
    // The top 53 bits fit a double exactly. Dividing by 2^53 keeps the largest result just below
    // 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}
