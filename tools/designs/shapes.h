// Path building blocks for the art: a tiny parser for hand-written path data
// and a few geometric helpers.
#pragma once

#include <QColor>
#include <QPainterPath>

#include <string>
#include <vector>

// Absolute "M x y L x y C x1 y1 x2 y2 x y Q x1 y1 x y Z" into a painter path.
QPainterPath pp(const char* data);

QPainterPath circle(double cx, double cy, double r);
QPainterPath ellipse(double cx, double cy, double rx, double ry);
QPainterPath rect(double x, double y, double w, double h);
QPainterPath rrect(double x, double y, double w, double h, double rx, double ry);

// The path and its mirror image about the vertical line x = axis.
QPainterPath mirrored(const QPainterPath& p, double axis = 50);
QPainterPath with_mirror(const QPainterPath& p, double axis = 50);

QPainterPath rotated(const QPainterPath& p, double degrees, double cx, double cy);

// A thick line as a filled outline.
QPainterPath stroke_of(const QPainterPath& p, double width, bool round = true);

// One filled and/or outlined piece of a figure. An invalid fill means "none".
struct Shape {
    QPainterPath path;
    QColor fill;
    double stroke = 0; // 0: no outline
};

// Deterministic pseudo random numbers (splitmix64), identical everywhere.
struct Random {
    unsigned long long state;
    explicit Random(unsigned long long seed) : state(seed) {}
    unsigned long long next();
    double uniform(); // [0, 1)
};
