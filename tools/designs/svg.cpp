/*
 * Turns Qt geometry and colours into SVG text, and packs text into gzip bytes. Numbers pass
 * through num, which keeps them short and free of locale effects; path_data and transform build
 * attribute values from it, and path and use wrap those in elements. The functions keep no state
 * between calls. gzip stands apart: it takes finished text and writes the header and trailer
 * itself around a raw deflate stream.
 */
#include "svg.h"

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace svg {

// Rounds first, prints with a fixed count of decimals, then strips: with two decimals 12.5 prints
// as "12.50" and becomes "12.5", and 3 goes from "3.00" to "3".
std::string num(double v, int decimals)
{
    double scale = std::pow(10.0, decimals);
    v = std::round(v * scale) / scale;
    // A value such as -0.001 rounds to negative zero, which compares equal to 0 and is replaced by
    // the positive one.
    if (v == 0)
        v = 0; // no "-0"
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    std::string s(buf, r.ptr);
    // Zeros are stripped only behind a point; with decimals 0, "100" must keep its zeros.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    if (s == "-0")
        s = "0";
    return s;
}

namespace {

void point(std::string& out, double x, double y, int decimals)
{
    out += num(x, decimals);
    out += ' ';
    out += num(y, decimals);
}

} // namespace

// Qt stores no close element: closing a subpath just leaves its last point on its start. Z is
// therefore worked out from the coordinates, by tracking the start and the latest point of the
// current subpath.
std::string path_data(const QPainterPath& p, int decimals)
{
    std::string out;
    QPointF start;
    QPointF last;
    bool open = false;
    auto close_if_back = [&] {
        // Compares unrounded coordinates. Z makes a stroke join at the start point instead of
        // ending there in two caps.
        if (open && std::abs(last.x() - start.x()) < 1e-6 && std::abs(last.y() - start.y()) < 1e-6)
            out += 'Z';
    };
    for (int i = 0; i < p.elementCount(); ++i) {
        QPainterPath::Element e = p.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            close_if_back();
            out += 'M';
            point(out, e.x, e.y, decimals);
            start = last = QPointF(e.x, e.y);
            open = true;
            break;
        case QPainterPath::LineToElement:
            out += 'L';
            point(out, e.x, e.y, decimals);
            last = QPointF(e.x, e.y);
            break;
        case QPainterPath::CurveToElement: {
            // Qt keeps a cubic as three elements: the first control point, the second, then the
            // end point. The two data elements are read here and skipped by i += 2.
            QPainterPath::Element c2 = p.elementAt(i + 1);
            QPainterPath::Element to = p.elementAt(i + 2);
            out += 'C';
            point(out, e.x, e.y, decimals);
            out += ' ';
            point(out, c2.x, c2.y, decimals);
            out += ' ';
            point(out, to.x, to.y, decimals);
            last = QPointF(to.x, to.y);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    close_if_back();
    return out;
}

// Alpha is not written. A channel of 171 gives 171 >> 4 = 10 and 171 & 15 = 11, so "ab".
std::string hex(const QColor& c)
{
    char buf[8];
    static const char* digits = "0123456789abcdef";
    int v[3] = {c.red(), c.green(), c.blue()};
    buf[0] = '#';
    for (int i = 0; i < 3; ++i) {
        buf[1 + 2 * i] = digits[v[i] >> 4];
        buf[2 + 2 * i] = digits[v[i] & 15];
    }
    // The buffer has no terminating zero, so the length is passed along.
    return std::string(buf, 7);
}

// The fill and stroke strings go into the attributes as they are, so they must already be valid
// there. With an empty stroke, stroke_width has no effect.
std::string path(const QPainterPath& p, const std::string& fill, const std::string& stroke,
                 double stroke_width, int decimals)
{
    std::string out = "<path d=\"" + path_data(p, decimals) + "\"";
    if (!fill.empty())
        out += " fill=\"" + fill + "\"";
    if (!stroke.empty()) {
        out += " stroke=\"" + stroke + "\" stroke-width=\"" + num(stroke_width, 3) + "\"";
        out += " stroke-linejoin=\"round\" stroke-linecap=\"round\"";
    }
    out += "/>";
    return out;
}

// Relies on QTransform's types being ordered from simple to general, so <= picks the shortest form
// that still describes the transform. Identity gives an empty string, which use takes as a sign to
// leave the attribute out.
std::string transform(const QTransform& t)
{
    auto n = [](double v) { return num(v, 4); };
    if (t.isIdentity())
        return {};
    if (t.type() <= QTransform::TxTranslate)
        return "translate(" + n(t.dx()) + " " + n(t.dy()) + ")";
    if (t.type() <= QTransform::TxScale) {
        std::string s = "translate(" + n(t.dx()) + " " + n(t.dy()) + ") scale(" + n(t.m11());
        // SVG applies a single scale factor to both axes, so the second is written only when it
        // differs: "scale(2)" but "scale(2 3)".
        if (std::abs(t.m11() - t.m22()) > 1e-9)
            s += " " + n(t.m22());
        return s + ")";
    }
    // SVG's matrix takes its six values in this same order, column by column.
    return "matrix(" + n(t.m11()) + " " + n(t.m12()) + " " + n(t.m21()) + " " + n(t.m22()) +
           " " + n(t.dx()) + " " + n(t.dy()) + ")";
}

// The xlink prefix has to be declared by the document that receives this element.
std::string use(const std::string& id, const QTransform& t, const std::string& fill)
{
    std::string out = "<use xlink:href=\"#" + id + "\"";
    std::string tr = transform(t);
    if (!tr.empty())
        out += " transform=\"" + tr + "\"";
    if (!fill.empty())
        out += " fill=\"" + fill + "\"";
    return out + "/>";
}

std::vector<uint8_t> gzip(const std::string& data)
{
    // The gzip header is written by hand: zlib's own puts the build system's
    // code in the OS byte, which need not be the same everywhere.
    std::vector<uint8_t> out = {0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 2, 255};
    z_stream z{};
    // Negative window bits ask zlib for a raw deflate stream, without a header or checksum of its
    // own that would clash with the ones written here.
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // The bound depends on the settings, so it is asked for after deflateInit2. A buffer of that
    // size lets one deflate call finish the stream.
    std::vector<uint8_t> buf(deflateBound(&z, data.size()) + 16);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = buf.data();
    z.avail_out = static_cast<uInt>(buf.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("deflate");
    out.insert(out.end(), buf.begin(), buf.begin() + z.total_out);
    deflateEnd(&z);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    uint32_t size = static_cast<uint32_t>(data.size());
    // The gzip trailer is the CRC-32 and then the input length, both with the low byte first: a
    // length of 300 becomes 2c 01 00 00.
    for (uint32_t v : {static_cast<uint32_t>(crc), size})
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return out;
}

} // namespace svg
