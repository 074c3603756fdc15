#include "board.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "theme.h"

namespace {

int32_t saturate(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// The position of the k-th drawn card of a fan.
int32_t fan_position(int32_t origin, uint64_t k, int32_t step) {
    int64_t steps = int64_t(std::min<uint64_t>(k, uint64_t(std::numeric_limits<int32_t>::max())));
    return saturate(int64_t(origin) + steps * step);
}

// The step between fanned cards along one axis: a fifth of a card (or the
// script's override) when the pile fits before the board's edge, squeezed
// down to a twentieth when it does not.
int32_t fan_step(std::optional<double> override_factor, double room_in_cards, int32_t card,
                 uint64_t n) {
    double upper = override_factor.value_or(0.2);
    if (!(upper >= 0.05)) upper = 0.05;  // also when not a number
    double fit = (room_in_cards - 1.0) / double(n - 1);
    double factor = fit < 0.05 ? 0.05 : fit > upper ? upper : fit;
    return board::to_i32(std::ceil(factor * card));
}

// The table's colour under the felt, #004f0f, as an opaque RGBA pixel.
constexpr uint8_t board_colour[4] = {0x00, 0x4f, 0x0f, 0xff};

const QImage& felt_texture() {
    static const QImage felt = [] {
        std::span<const unsigned char> png = theme::felt_png();
        return QImage::fromData(png.data(), int(png.size()), "PNG");
    }();
    return felt;
}

const QImage* picture(const std::vector<QImage>& pictures, unsigned index) {
    return index < pictures.size() ? &pictures[index] : nullptr;
}

// One byte of the keyboard cursor's frame: moved 200/255 of the way to white.
uint8_t lighten(uint8_t v) {
    return uint8_t((55u * v + 51127u) / 255u);
}

// The four bytes of a pixel spread to 16-bit lanes, and back.
inline uint64_t lanes(uint32_t x) {
    uint64_t v = x;
    return (v & 0xFF) | ((v & 0xFF00) << 8) | ((v & 0xFF0000) << 16) | ((v & 0xFF000000) << 24);
}
inline uint32_t bytes(uint64_t v) {
    return uint32_t((v & 0xFF) | ((v >> 8) & 0xFF00) | ((v >> 16) & 0xFF0000) | ((v >> 24) & 0xFF000000));
}

// One source-over step: a clear source pixel leaves the buffer alone, an
// opaque one replaces it, anything between is blended and rounded to nearest.
inline void blend_pixel(uint8_t* d, const uint8_t* s) {
    unsigned a = s[3];
    if (a == 0) return;
    if (a == 255) {
        std::memcpy(d, s, 4);
        return;
    }
    // Per channel min(255, s + (d * (255 - a) + 127) / 255), the four
    // channels at once in 16-bit lanes; t / 255 is (t + 1 + (t >> 8)) >> 8
    // for every t that can occur here (at most 255 * 255 + 127).
    constexpr uint64_t low_bytes = 0x00FF00FF00FF00FFull;
    uint32_t dw, sw;
    std::memcpy(&dw, d, 4);
    std::memcpy(&sw, s, 4);
    uint64_t t = lanes(dw) * (255u - a) + 0x007F007F007F007Full;
    uint64_t q = ((t + 0x0001000100010001ull + ((t >> 8) & low_bytes)) >> 8) & low_bytes;
    uint64_t sum = q + lanes(sw);  // at most 510 per lane
    uint64_t over = (sum >> 8) & 0x0001000100010001ull;
    uint32_t out = bytes((sum | over * 0xFF) & low_bytes);
    std::memcpy(d, &out, 4);
}

// One row of source-over.
void blend_row(uint8_t* d, const uint8_t* s, int64_t width) {
    // The alpha bytes of two RGBA pixels read as one word, in either byte order.
    static const uint64_t alpha_mask = [] {
        const uint8_t bytes[8] = {0, 0, 0, 255, 0, 0, 0, 255};
        uint64_t mask;
        std::memcpy(&mask, bytes, 8);
        return mask;
    }();
    int64_t i = 0;
    // Four pixels at a time while they are all opaque or all clear: the
    // bulk of a card and of the space around its corners.
    for (; i + 4 <= width; i += 4) {
        uint64_t a, b;
        std::memcpy(&a, s + i * 4, 8);
        std::memcpy(&b, s + i * 4 + 8, 8);
        if ((a & b & alpha_mask) == alpha_mask) {
            std::memcpy(d + i * 4, s + i * 4, 16);
        } else if (((a | b) & alpha_mask) != 0) {
            for (int64_t k = i; k < i + 4; ++k) blend_pixel(d + k * 4, s + k * 4);
        }
    }
    for (; i < width; ++i) blend_pixel(d + i * 4, s + i * 4);
}

}  // namespace

namespace board {

int32_t to_i32(double v) {
    if (std::isnan(v)) return 0;
    if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(v);
}

double usable_extent(double cells) {
    return std::isfinite(cells) && cells > 0 ? cells : 1.0;
}

void blit(std::span<uint8_t> buffer, uint32_t buffer_w, int32_t buffer_h, const QImage& source,
          int32_t x, int32_t y, Clip clip) {
    blit_under(buffer, buffer_w, buffer_h, source, x, y, {}, 0, 0, clip);
}

OpaqueRows opaque_rows(const QImage& picture) {
    OpaqueRows rows;
    if (picture.format() != QImage::Format_RGBA8888_Premultiplied) return rows;
    const int32_t w = picture.width();
    rows.reserve(size_t(picture.height()));
    for (int y = 0; y < picture.height(); ++y) {
        const uint8_t* s = picture.constScanLine(y);
        int32_t first = 0;
        while (first < w && s[first * 4 + 3] != 255) ++first;
        int32_t end = first;
        while (end < w && s[end * 4 + 3] == 255) ++end;
        rows.emplace_back(first, end);
    }
    return rows;
}

void blit_under(std::span<uint8_t> buffer, uint32_t buffer_w, int32_t buffer_h, const QImage& source,
                int32_t x, int32_t y, const OpaqueRows& cover, int32_t cover_x, int32_t cover_y,
                Clip clip) {
    if (source.isNull() || buffer_w == 0 || buffer_h <= 0) return;
    if (buffer.size() < uint64_t(buffer_w) * uint64_t(buffer_h) * 4) return;
    QImage src = source;  // shared, not copied, when already in the buffer's format
    if (src.format() != QImage::Format_RGBA8888_Premultiplied)
        src = src.convertToFormat(QImage::Format_RGBA8888_Premultiplied);

    int64_t x0 = std::max<int64_t>({x, 0, clip.x0});
    int64_t y0 = std::max<int64_t>({y, 0, clip.y0});
    int64_t x1 = std::min<int64_t>({int64_t(x) + src.width(), buffer_w, clip.x1});
    int64_t y1 = std::min<int64_t>({int64_t(y) + src.height(), buffer_h, clip.y1});
    if (x0 >= x1 || y0 >= y1) return;
    for (int64_t row = y0; row < y1; ++row) {
        const uint8_t* s = src.constScanLine(int(row - y));
        uint8_t* d = buffer.data() + uint64_t(row) * buffer_w * 4;
        int64_t hole_from = x1, hole_to = x1;  // the columns the next picture hides on this row
        int64_t cover_row = row - cover_y;
        if (cover_row >= 0 && cover_row < int64_t(cover.size())) {
            auto [first, end] = cover[size_t(cover_row)];
            hole_from = std::clamp<int64_t>(int64_t(cover_x) + first, x0, x1);
            hole_to = std::clamp<int64_t>(int64_t(cover_x) + end, hole_from, x1);
        }
        blend_row(d + x0 * 4, s + (x0 - x) * 4, hole_from - x0);
        blend_row(d + hole_to * 4, s + (hole_to - x) * 4, x1 - hole_to);
    }
}

QImage felt_background(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) * 4 > max_frame_bytes) return {};
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull()) return image;
    const QColor colour(board_colour[0], board_colour[1], board_colour[2]);
    const QImage& felt = felt_texture();
    if (felt.isNull() || felt.width() <= 0 || felt.height() <= 0) {
        image.fill(colour);
        return image;
    }
    // The pattern is drawn over the plain colour once, a tile the size of the
    // texture, and the tile repeated: the same pixels as filling the whole
    // board with the texture, for a fraction of the blending.
    QImage tile(felt.width(), felt.height(), QImage::Format_RGBA8888_Premultiplied);
    tile.fill(colour);
    {
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(1.0);
        painter.fillRect(QRectF(0, 0, tile.width(), tile.height()), QBrush(felt));
    }
    const size_t tile_row = size_t(tile.width()) * 4, row_bytes = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        const uchar* source = tile.constScanLine(y % tile.height());
        uchar* row = image.scanLine(y);
        for (size_t x = 0; x < row_bytes; x += tile_row) std::memcpy(row + x, source, std::min(tile_row, row_bytes - x));
    }
    return image;
}

}  // namespace board

std::pair<uint32_t, uint32_t> Board::setup_geometry(const Table& table, int32_t width,
                                                    int32_t height, const CardTheme& theme) {
    if (width != width_px || height != height_px) background.reset();
    width_px = width;
    height_px = height;

    double table_w = board::usable_extent(table.width);
    double table_h = board::usable_extent(table.height);
    cell_w = width_px / table_w;
    cell_h = height_px / table_h;

    int32_t icw = board::to_i32(cell_w);
    int32_t ich = board::to_i32(cell_h);
    double a = icw * 0.95;
    double b = ich * 0.95;
    double aspect = (5.0 * double(theme.sheet_width)) / (13.0 * double(theme.sheet_height));
    double card_width, card_height;
    if (aspect > a / b) {
        card_width = a;
        card_height = a / aspect;
    } else {
        card_height = b;
        card_width = b * aspect;
    }
    // A table narrower or lower than one cell would make cards larger than the
    // board (and their sheet too large to render): keep the card on the board.
    double max_w = std::max(width_px, 1);
    double max_h = std::max(height_px, 1);
    if (card_width > max_w) {
        card_height = card_height * (max_w / card_width);
        card_width = max_w;
    }
    if (card_height > max_h) {
        card_width = card_width * (max_h / card_height);
        card_height = max_h;
    }
    card_w = board::to_i32(card_width);
    card_h = board::to_i32(card_height);
    if (card_w < 2) card_w = 1;
    if (card_h < 2) card_h = 1;

    // Cells wider than one and a half cards are capped, and the table centred.
    x_offset = 0;
    int32_t cap_w = int32_t((3 * int64_t(card_w)) / 2);
    if (cell_w > cap_w) {
        cell_w = cap_w;
        x_offset = board::to_i32((width_px - table_w * cap_w) * 0.5);
    }
    int32_t cap_h = int32_t((3 * int64_t(card_h)) / 2);
    if (cell_h > cap_h) cell_h = cap_h;

    card_dx = board::to_i32((cell_w - card_w) * 0.5);
    card_dy = board::to_i32((cell_h - card_h) * 0.5);
    return {uint32_t(card_w), uint32_t(card_h)};
}

SlotGeom Board::geometry_at(int32_t x, int32_t y, SlotExpansion expansion, uint64_t visible,
                            std::optional<double> x_expansion, std::optional<double> y_expansion,
                            uint64_t n) const {
    SlotGeom g;
    g.x = x;
    g.y = y;
    if (n >= 2) {
        if (card::fans_down(expansion))
            g.dy = fan_step(y_expansion, (double(height_px) - double(y)) / double(card_h), card_h, n);
        else if (card::fans_right(expansion))
            g.dx = fan_step(x_expansion, (double(width_px) - double(x)) / double(card_w), card_w, n);
    }
    g.shown = n;
    if (card::is_partial(expansion) && visible != 0 && visible < n) g.shown = visible;
    if (g.dx == 0 && g.dy == 0 && g.shown >= 2) g.shown = 1;
    uint64_t steps = g.shown == 0 ? 0 : g.shown - 1;
    g.w = fan_position(card_w, steps, g.dx);
    g.h = fan_position(card_h, steps, g.dy);
    return g;
}

std::pair<int32_t, int32_t> Board::slot_origin(const Slot& slot) const {
    int64_t x = int64_t(board::to_i32(cell_w * slot.x)) + card_dx + x_offset;
    int64_t y = int64_t(board::to_i32(cell_h * slot.y)) + card_dy;
    return {saturate(x), saturate(y)};
}

SlotGeom Board::slot_geometry(const Slot& slot) const {
    auto [x, y] = slot_origin(slot);
    return geometry_at(x, y, slot.expansion, slot.visible, slot.x_expansion, slot.y_expansion,
                       slot.cards.size());
}

void Board::check_selection(const Table& table) {
    if (!selection) return;
    if (selection->slot >= table.slots.size() ||
        table.slots[selection->slot].cards.size() != selection_len) {
        selection.reset();
        show_selection = false;
    }
}

void Board::check_cursor(const Table& table) {
    if (!cursor) return;
    if (cursor->slot >= table.slots.size()) {
        cursor.reset();
        cursor_visible = false;
        return;
    }
    // Dragged cards still belong to their slot until they are dropped: a
    // cursor on one of them stays there and is back on it when they return.
    int64_t count = int64_t(table.slots[cursor->slot].cards.size());
    if (drag && drag->from == cursor->slot) count += int64_t(drag->cards.size());
    int64_t top = count - 1;
    if (cursor->index < 0 || cursor->index > top) cursor->index = saturate(top);
}

void Board::build_background() {
    background = board::felt_background(std::max(width_px, 1), std::max(height_px, 1));
}

void Board::paint_into(const Table& table, const CardImages& images, std::span<uint8_t> buffer) {
    paint_region(table, images, buffer, board::Clip{});
}

void Board::paint_region(const Table& table, const CardImages& images, std::span<uint8_t> buffer,
                         board::Clip clip) {
    check_selection(table);
    check_cursor(table);
    uint64_t w = uint64_t(std::max(width_px, 0));
    uint64_t h = uint64_t(std::max(height_px, 0));
    if (buffer.size() != w * h * 4) return;  // not a buffer of this board's size
    clip.x0 = std::clamp<int32_t>(clip.x0, 0, int32_t(w));
    clip.x1 = std::clamp<int32_t>(clip.x1, clip.x0, int32_t(w));
    clip.y0 = std::clamp<int32_t>(clip.y0, 0, int32_t(h));
    clip.y1 = std::clamp<int32_t>(clip.y1, clip.y0, int32_t(h));
    if (clip.x0 == clip.x1 || clip.y0 == clip.y1) return;

    if (!background) build_background();
    const uint64_t span_bytes = uint64_t(clip.x1 - clip.x0) * 4;
    for (uint64_t row = uint64_t(clip.y0); row < uint64_t(clip.y1); ++row) {
        uint8_t* d = buffer.data() + (row * w + uint64_t(clip.x0)) * 4;
        if (background->isNull()) {  // too large to cache: the plain colour
            for (uint64_t i = 0; i < span_bytes; i += 4) std::memcpy(d + i, board_colour, 4);
        } else {
            std::memcpy(d, background->constScanLine(int(row)) + clip.x0 * 4, span_bytes);
        }
    }

    if (card_w <= 0 || card_h <= 0 || int64_t(images.width) != card_w ||
        int64_t(images.height) != card_h)
        return;  // no pictures for this card size yet

    std::vector<SlotGeom> geoms;
    geoms.reserve(table.slots.size());
    for (const Slot& slot : table.slots) geoms.push_back(slot_geometry(slot));

    auto draw = [&](const QImage* picture, int32_t x, int32_t y) {
        if (picture) board::blit(buffer, uint32_t(w), int32_t(h), *picture, x, y, clip);
    };

    for (size_t i = 0; i < table.slots.size(); ++i) {
        if (!table.slots[i].cards.empty()) continue;
        bool target = drop_ok && drop_slot == i;
        draw(target ? &images.slot_selected : &images.slot, geoms[i].x, geoms[i].y);
    }

    for (size_t i = 0; i < table.slots.size(); ++i) {
        const std::vector<Card>& cards = table.slots[i].cards;
        if (cards.empty()) continue;
        const SlotGeom& g = geoms[i];
        uint64_t count = cards.size();
        std::optional<uint64_t> highlight;
        if (drop_ok && drop_slot == i)
            highlight = count - 1;
        else if (selection && show_selection && selection->slot == i)
            highlight = selection->index;
        auto picture_at = [&](uint64_t k) {
            uint64_t j = count - g.shown + k;
            bool lit = highlight && j >= *highlight;
            return picture(lit ? images.selected : images.cards, theme::picture_index(cards[j]));
        };
        const QImage* next = g.shown > 0 ? picture_at(0) : nullptr;
        for (uint64_t k = 0; k < g.shown; ++k) {
            const QImage* current = next;
            next = k + 1 < g.shown ? picture_at(k + 1) : nullptr;
            if (!current) continue;
            int32_t x = fan_position(g.x, k, g.dx), y = fan_position(g.y, k, g.dy);
            // What the next card of the fan covers with opaque pixels need not be drawn.
            if (next)
                board::blit_under(buffer, uint32_t(w), int32_t(h), *current, x, y, opaque_rows_of(images, *next),
                                  fan_position(g.x, k + 1, g.dx), fan_position(g.y, k + 1, g.dy), clip);
            else
                board::blit(buffer, uint32_t(w), int32_t(h), *current, x, y, clip);
        }
    }

    if (revealed && revealed->slot < table.slots.size()) {
        const std::vector<Card>& cards = table.slots[revealed->slot].cards;
        const SlotGeom& g = geoms[revealed->slot];
        uint64_t count = cards.size();
        if (revealed->index < count && revealed->index >= count - g.shown) {
            uint64_t m = revealed->index - (count - g.shown);
            draw(picture(images.cards, theme::picture_index(cards[revealed->index])),
                 fan_position(g.x, m, g.dx), fan_position(g.y, m, g.dy));
        }
    }

    paint_cursor_frame(table, buffer, clip);
}

// The keyboard cursor: a dashed frame a little outside the card (or the whole
// slot), drawn by lightening the pixels under it.
void Board::paint_cursor_frame(const Table& table, std::span<uint8_t> buffer, board::Clip clip) const {
    if (drag || !cursor_visible || !cursor || cursor->slot >= table.slots.size()) return;
    const Slot& slot = table.slots[cursor->slot];
    SlotGeom g = slot_geometry(slot);
    int64_t count = int64_t(slot.cards.size());
    int64_t m = int64_t(cursor->index) - (count - int64_t(g.shown));
    int64_t rx = g.x, ry = g.y, rw = g.w, rh = g.h;
    if (cursor->index >= 0 && m >= 0) {
        rx = int64_t(g.x) + m * g.dx;
        ry = int64_t(g.y) + m * g.dy;
        rw = card_w;
        rh = card_h;
    }
    int64_t gap = board::to_i32(std::round(2.0f * scale));
    int64_t line = std::max(board::to_i32(std::round(scale)), 1);
    int64_t ox = std::max<int64_t>(rx - gap, 0);
    int64_t oy = std::max<int64_t>(ry - gap, 0);
    int64_t ow = rw + 2 * gap;
    int64_t oh = rh + 2 * gap;
    int64_t dash = 3 * line;

    const int64_t stride = width_px;
    int64_t w = std::min<int64_t>(width_px, clip.x1), h = std::min<int64_t>(height_px, clip.y1);
    auto change = [&](int64_t x, int64_t y) {
        uint8_t* p = buffer.data() + (y * stride + x) * 4;
        p[0] = lighten(p[0]);
        p[1] = lighten(p[1]);
        p[2] = lighten(p[2]);
    };
    int64_t first_col = std::max<int64_t>({ox, 0, clip.x0}), end_col = std::min(ox + ow, w);
    for (int64_t y = std::max<int64_t>({oy, 0, clip.y0}); y < std::min(oy + oh, h); ++y) {
        if (y < oy + line || y >= oy + oh - line) {
            // Top and bottom bands: dashed along x from the left edge.
            for (int64_t x = first_col; x < end_col; ++x)
                if (((x - ox) / dash) % 2 == 0) change(x, y);
        } else if (((y - oy) / dash) % 2 == 0) {
            // Left and right bands: dashed along y from the top edge.
            int64_t left_end = std::min(ox + line, end_col);
            for (int64_t x = first_col; x < left_end; ++x) change(x, y);
            for (int64_t x = std::max({ox + ow - line, left_end, first_col}); x < end_col; ++x) change(x, y);
        }
    }
}

const board::OpaqueRows& Board::opaque_rows_of(const CardImages& images, const QImage& picture) {
    // Pictures of another size, or far more than one set, are stale.
    size_t one_set = images.cards.size() + images.selected.size() + 2;
    if (images.width != opaque_cache_w || images.height != opaque_cache_h || opaque_cache.size() > 2 * one_set) {
        opaque_cache.clear();
        opaque_cache_w = images.width;
        opaque_cache_h = images.height;
    }
    auto [it, added] = opaque_cache.try_emplace(picture.cacheKey());
    if (added) it->second = board::opaque_rows(picture);
    return it->second;
}

QImage& Board::next_frame(int32_t w, int32_t h) {
    // isDetached() is true only while this object holds the only reference:
    // the window and the texture made from an earlier frame have let go, so
    // writing cannot show through. The most recently painted such frame is
    // likely to show nearly the same picture already.
    int best = -1;
    for (int i = 0; i < kFrames; ++i) {
        const QImage& frame = frames[i];
        if (frame.width() == w && frame.height() == h && frame.isDetached() &&
            (best < 0 || painted[i].sequence > painted[best].sequence))
            best = i;
    }
    if (best < 0) {
        // Otherwise a new image, in place of the oldest.
        best = 0;
        for (int i = 1; i < kFrames; ++i)
            if (painted[i].sequence < painted[best].sequence) best = i;
        bool too_large = w <= 0 || h <= 0 || uint64_t(w) * uint64_t(h) * 4 > board::max_frame_bytes;
        frames[best] = too_large ? QImage() : QImage(w, h, QImage::Format_RGBA8888);
        painted[best] = FrameRecord{};
    }
    painted[best].sequence = ++frame_sequence;
    last_frame = best;
    return frames[best];
}

Board::FrameScene Board::scene_of(const Table& table, const CardImages& images) const {
    FrameScene scene;
    scene.slots = table.slots;
    scene.geometry = {width_px, height_px, card_w, card_h, card_dx, card_dy, x_offset};
    scene.cell_w = cell_w;
    scene.cell_h = cell_h;
    scene.scale = scale;
    scene.pictures = {images.cards.empty() ? 0 : images.cards.front().cacheKey(), images.slot.cacheKey()};
    if (show_selection) scene.selection = selection;
    if (cursor_visible && !drag) scene.cursor = cursor;
    scene.revealed = revealed;
    return scene;
}

QImage& Board::paint_frame(const Table& table, const CardImages& images) {
    check_selection(table);
    check_cursor(table);
    QImage& frame = next_frame(width_px, height_px);
    FrameRecord& record = painted[last_frame];
    if (frame.isNull()) {
        record.scene.reset();
        return frame;
    }
    FrameScene scene = scene_of(table, images);
    std::optional<uint64_t> drop;
    if (drop_ok) drop = drop_slot;
    std::span<uint8_t> buffer(frame.bits(), size_t(frame.sizeInBytes()));
    if (record.scene && *record.scene == scene) {
        // The same table: only the old and the new drop target differ.
        if (record.drop != drop)
            for (std::optional<uint64_t> slot : {record.drop, drop}) {
                if (!slot || *slot >= table.slots.size()) continue;
                SlotGeom g = slot_geometry(table.slots[*slot]);
                paint_region(table, images, buffer,
                             {g.x, g.y, saturate(int64_t(g.x) + g.w), saturate(int64_t(g.y) + g.h)});
            }
    } else {
        paint_into(table, images, buffer);  // covers every pixel
    }
    record.scene = std::move(scene);
    record.drop = drop;
    return frame;
}

std::optional<QImage> Board::drag_layer(const CardImages& images) const {
    if (!drag) return std::nullopt;
    SlotExpansion expansion = drag->expansion;
    if (expansion == SlotExpansion::PartiallyExpanded) expansion = SlotExpansion::Expanded;
    if (expansion == SlotExpansion::PartiallyExpandedRight) expansion = SlotExpansion::ExpandedRight;
    SlotGeom g = geometry_at(saturate(int64_t(x_offset) + card_dx), card_dy, expansion, drag->visible,
                             drag->x_expansion, drag->y_expansion, drag->cards.size());
    QImage layer(std::max(g.w, 1), std::max(g.h, 1), QImage::Format_RGBA8888_Premultiplied);
    if (layer.isNull()) return std::nullopt;
    layer.fill(0);
    QPainter painter(&layer);
    for (size_t i = 0; i < drag->cards.size(); ++i)
        if (const QImage* p = picture(images.cards, theme::picture_index(drag->cards[i])))
            painter.drawImage(QPoint(fan_position(0, i, g.dx), fan_position(0, i, g.dy)), *p);
    painter.end();
    return layer;
}
