#pragma once
// Small SVG documents and byte helpers for the design and board tests.
#include <zlib.h>

#include <QImage>
#include <string>
#include <vector>

// The colour of sheet cell i in the synthetic sheets below.
inline QRgb cell_colour(int i) {
    return qRgb(i * 3, 255 - i * 3, (i * 37) % 256);
}

// A card sheet of 13 x 5 cells, each cell filled with cell_colour(index).
inline std::string grid_sheet_svg(int width, int height) {
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) +
                      "' height='" + std::to_string(height) + "' viewBox='0 0 " +
                      std::to_string(width) + " " + std::to_string(height) + "'>";
    for (int i = 0; i < 65; ++i) {
        QRgb c = cell_colour(i);
        char fill[8];
        std::snprintf(fill, sizeof fill, "#%02x%02x%02x", qRed(c), qGreen(c), qBlue(c));
        int column = i % 13, row = i / 13;
        svg += "<rect x='" + std::to_string(column * width / 13) + "' y='" +
               std::to_string(row * height / 5) + "' width='" + std::to_string(width / 13) +
               "' height='" + std::to_string(height / 5) + "' fill='" + fill + "'/>";
    }
    return svg + "</svg>";
}

inline std::vector<unsigned char> bytes_of(const std::string& text) {
    return {text.begin(), text.end()};
}

inline std::vector<unsigned char> gzip(const std::string& text) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> out(deflateBound(&z, uLong(text.size())) + 32);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A premultiplied RGBA picture filled with one colour.
inline QImage solid(int w, int h, QRgb colour, int alpha = 255) {
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    image.fill(QColor(qRed(colour), qGreen(colour), qBlue(colour), alpha));
    return image;
}

// The four bytes of one pixel of a premultiplied RGBA picture.
struct Px {
    int r, g, b, a;
    bool operator==(const Px&) const = default;
};

inline Px pixel(const QImage& image, int x, int y) {
    const uchar* p = image.constScanLine(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}
