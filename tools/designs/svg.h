// Small helpers for writing SVG text by hand: number and path formatting,
// colours, and a deterministic gzip writer.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QTransform>

#include <cstdint>
#include <string>
#include <vector>

namespace svg {

// A number with at most `decimals` digits after the point, trailing zeros
// dropped; independent of the process locale.
std::string num(double v, int decimals = 2);

// Path data ("M .. L .. C .. Z") of a painter path.
std::string path_data(const QPainterPath& path, int decimals = 2);

// "#rrggbb".
std::string hex(const QColor& c);

// A <path> element with the given fill (empty: inherit) and optional stroke.
std::string path(const QPainterPath& p, const std::string& fill,
                 const std::string& stroke = {}, double stroke_width = 0,
                 int decimals = 2);

// transform="matrix(...)" attribute value for a QTransform, or a shorter
// translate/scale/rotate form when the transform allows.
std::string transform(const QTransform& t);

// <use> of a defined element under a transform.
std::string use(const std::string& id, const QTransform& t,
                const std::string& fill = {});

// One gzip member of `data`, with a fixed header (no name, time 0) so that the
// same input always gives the same bytes.
std::vector<uint8_t> gzip(const std::string& data);

} // namespace svg
