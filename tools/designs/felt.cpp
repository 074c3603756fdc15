/*
 * Paints a 256 x 256 RGBA tile from smooth noise at three scales and a scatter of short strokes,
 * then turns their sum into a faint light or dark tint per pixel. Both layers wrap at the edges.
 * One generator with a fixed seed feeds them in turn, so changing the order of the draws changes
 * the picture.
 */
#include "felt.h"

#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int size = 256;

// Value noise on a lattice of `cells` x `cells` that wraps around, so that
// the texture tiles without seams.
struct TileNoise {
    int cells;
    std::vector<double> v;
    TileNoise(int cells, Random& rnd) : cells(cells), v(cells * cells)
    {
        for (double& x : v)
            x = rnd.uniform() * 2 - 1;
    }
    // Blends the four lattice nodes around the pixel. With 8 cells a step is 32 pixels, so x = 40
    // gives fx = 1.25, node 1 and tx = 0.25, which is eased to about 0.16.
    double at(double x, double y) const
    {
        double fx = x * cells / size, fy = y * cells / size;
        int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        double tx = fx - x0, ty = fy - y0;
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        auto g = [&](int i, int j) { return v[((j % cells + cells) % cells) * cells + ((i % cells + cells) % cells)]; };
        double a = g(x0, y0) + (g(x0 + 1, y0) - g(x0, y0)) * tx;
        double b = g(x0, y0 + 1) + (g(x0 + 1, y0 + 1) - g(x0, y0 + 1)) * tx;
        return a + (b - a) * ty;
    }
};

} // namespace

QImage make_felt()
{
    Random rnd(0xfe17);
    TileNoise n1(8, rnd), n2(32, rnd), n3(128, rnd);
    std::vector<double> v(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            v[y * size + x] = 0.35 * n1.at(x, y) + 0.3 * n2.at(x, y) + 0.35 * n3.at(x, y);

    // Short fibres in random directions, wrapped at the edges.
    std::vector<double> fibre(size * size, 0);
    for (int i = 0; i < 1400; ++i) {
        double x = rnd.uniform() * size, y = rnd.uniform() * size;
        double a = rnd.uniform() * M_PI;
        double len = 3 + rnd.uniform() * 7;
        double sign = rnd.uniform() < 0.55 ? 1 : -1;
        // Half-pixel steps keep the stroke unbroken at any angle.
        for (double t = 0; t < len; t += 0.5) {
            int px = static_cast<int>(std::floor(x + t * std::cos(a)));
            int py = static_cast<int>(std::floor(y + t * std::sin(a)));
            px = ((px % size) + size) % size;
            py = ((py % size) + size) % size;
            // A later stroke replaces an earlier one, so the value stays -1, 0 or 1.
            fibre[py * size + px] = sign;
        }
    }

    QImage img(size, size, QImage::Format_RGBA8888);
    for (int y = 0; y < size; ++y) {
        uchar* row = img.scanLine(y);
        for (int x = 0; x < size; ++x) {
            double s = v[y * size + x] * 0.8 + fibre[y * size + x] * 0.45;
            // The weights add up to 1.25, so the sum can pass 1. Noise 0.5 on a light fibre gives
            // 0.85 and alpha 34.
            s = std::clamp(s, -1.0, 1.0);
            uchar* p = row + 4 * x;
            if (s >= 0) { // a lighter fleck
                p[0] = 170;
                p[1] = 225;
                p[2] = 170;
                p[3] = static_cast<uchar>(std::lround(s * 40));
            } else { // a shade
                p[0] = 0;
                p[1] = 20;
                p[2] = 0;
                p[3] = static_cast<uchar>(std::lround(-s * 52));
            }
        }
    }
    return img;
}
