/*
 * Checks how a board turns a table measured in cells into pixel geometry, and that geometry into
 * pictures. The card images are flat colours, so one sampled pixel tells which picture was drawn
 * there. A painting test first needs setup_geometry, because the images handed to the paint calls
 * must match the card size it works out. The tests then set slots, selection, cursor or drop
 * target straight on the board, paint into a Canvas or through paint_frame, and compare pixels.
 * The board keeps its background and frame between paints, so several tests paint repeatedly.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "board.h"
#include "theme.h"
#include "theme_fixtures.h"

namespace {

// Only the sheet size of a design matters to the layout.
CardTheme sheet(float w, float h) {
    CardTheme theme;
    theme.sheet_width = w;
    theme.sheet_height = h;
    return theme;
}

// Card i gets the pair (i % 4, i % 13 + 1). Since 4 and 13 share no factor, a pair comes back only
// after 52 cards, so neighbours in a pile differ and can be told apart by colour.
Slot slot_at(double x, double y, SlotExpansion e = SlotExpansion::Normal, int cards = 0) {
    Slot s;
    s.x = x;
    s.y = y;
    s.expansion = e;
    for (int i = 0; i < cards; ++i) s.cards.push_back(Card{true, uint8_t(i % 4), uint8_t(i % 13 + 1)});
    return s;
}

// Width and height count cells, not pixels, and may be fractional: 3.1 rows leave a tenth of a
// cell below the third row.
Table table_of(double w, double h, std::vector<Slot> slots = {}) {
    Table t;
    t.width = w;
    t.height = h;
    t.slots = std::move(slots);
    return t;
}

// Pictures of one plain colour each: card i is cell_colour(i); its selected
// copy, the slot and the selected slot have colours of their own.
QRgb selected_colour(int i) {
    // Red reaches at most 64 x 3 = 192, so it stays within a byte and differs for each picture.
    // Blue at 255 keeps these colours apart from the two slot colours.
    return qRgb(i * 3, 0, 255);
}
const QRgb slot_colour = qRgb(1, 2, 3);
const QRgb slot_selected_colour = qRgb(4, 5, 6);

// Pass the board's own card_w and card_h here, or painting leaves out the slots and cards. The
// index into both lists is the one theme::picture_index gives for a card.
CardImages solid_images(int w, int h) {
    CardImages images;
    for (int i = 0; i < 65; ++i) {
        images.cards.push_back(solid(w, h, cell_colour(i)));
        images.selected.push_back(solid(w, h, selected_colour(i)));
    }
    images.slot = solid(w, h, slot_colour);
    images.slot_selected = solid(w, h, slot_selected_colour);
    images.width = uint32_t(w);
    images.height = uint32_t(h);
    return images;
}

// The colours come from qRgb, which is opaque, so a painted pixel can be compared exactly, with no
// blending to allow for.
Px px_of(QRgb c) {
    return {qRed(c), qGreen(c), qBlue(c), 255};
}

// A board buffer with pixel access.
struct Canvas {
    int w, h;
    std::vector<uint8_t> bytes;
    // The buffer starts as zeros. The sizes are widened before they are multiplied, so the product
    // is not formed in int.
    Canvas(int w, int h) : w(w), h(h), bytes(size_t(w) * size_t(h) * 4) {}
    // A view into bytes, not a copy: painting through it changes this canvas, and it must not
    // outlive the canvas.
    std::span<uint8_t> span() { return bytes; }
    Px at(int x, int y) const {
        // Rows follow each other without padding, four bytes a pixel. There is no range check, so
        // callers must keep x below w and y below h.
        const uint8_t* p = &bytes[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// The layout of the worked example: 7 x 3.1 cells on 1024 x 640 pixels.
struct ExampleBoard : testing::Test {
    Board board;
    // GoogleTest builds a new fixture for each test, so changes to this table or the board do not
    // reach the next test.
    Table table = table_of(7, 3.1);
    // Tests replace table.slots afterwards without calling this again; the cell and card sizes
    // worked out here still hold, because the width and height stay the same.
    void SetUp() override { board.setup_geometry(table, 1024, 640, sheet(1560, 900)); }
};

}  // namespace

// The cells are 1024 / 7 = 146.29 by 640 / 3.1 = 206.45 pixels. The margins are half of what the
// card leaves free, cut to whole pixels: (146.29 - 130) / 2 = 8.1 gives 8, and (206.45 - 195) / 2
// = 5.7 gives 5.
TEST_F(ExampleBoard, CellAndCardSizes) {
    EXPECT_DOUBLE_EQ(board.cell_w, 1024 / 7.0);
    EXPECT_DOUBLE_EQ(board.cell_h, 640 / 3.1);
    EXPECT_EQ(board.card_w, 130);
    EXPECT_EQ(board.card_h, 195);
    EXPECT_EQ(board.card_dx, 8);
    EXPECT_EQ(board.card_dy, 5);
    EXPECT_EQ(board.x_offset, 0);
}

// The height limits the card here, so it is the same 130 x 195 as on the 1024 pixel board.
// Uncapped cells would be 428 pixels wide and pull the columns far apart. Halves are cut off: the
// offset is 817.5 before truncation and the margin (195 - 130) / 2 = 32.5.
TEST(Geometry, WideBoardCapsCellsAndCentresTheTable) {
    Board board;
    auto [w, h] = board.setup_geometry(table_of(7, 3.1), 3000, 640, sheet(1560, 900));
    EXPECT_EQ(w, 130u);
    EXPECT_EQ(h, 195u);
    EXPECT_DOUBLE_EQ(board.cell_w, 195);  // one and a half cards
    EXPECT_EQ(board.x_offset, 817);       // (3000 - 7 x 195) / 2
    EXPECT_EQ(board.card_dx, 32);
}

// One row on 3000 pixels would make a cell 3000 high without the cap. The seven columns still fill
// the whole width, so no horizontal offset is left over.
TEST(Geometry, TallBoardCapsCellsWithoutCentring) {
    Board board;
    board.setup_geometry(table_of(7, 1), 1024, 3000, sheet(1560, 900));
    EXPECT_EQ(board.card_w, 138);  // the width is the limit
    EXPECT_DOUBLE_EQ(board.cell_h, 3 * board.card_h / 2);
    EXPECT_EQ(board.x_offset, 0);
}

// A cell is about 1.4 x 1.6 pixels here, and a card of the right proportions inside it would be
// less than one pixel wide. The size has to be raised to 1, since a zero size cannot be rendered.
TEST(Geometry, TinyBoardStillGivesOnePixelCards) {
    Board board;
    auto [w, h] = board.setup_geometry(table_of(7, 3.1), 10, 5, sheet(1560, 900));
    EXPECT_EQ(w, 1u);
    EXPECT_EQ(h, 1u);
}

TEST(Geometry, DegenerateTableSizesGiveCardsThatFitTheBoard) {
    // A failed deal leaves a 0 x 0 table; a script may ask for 0.1 cells.
    // Either must give a usable card no larger than the board.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The cases reach the size calculation in different ways: 0 would divide by zero, 0.1 makes a
    // cell ten times the board, infinity makes a cell of no size, 1e-300 makes an enormous one,
    // and NaN fails every ordered comparison, so a plain check for too small would let it through.
    struct Case {
        double w, h;
    } cases[] = {{0, 0}, {0.1, 0.1}, {0.1, 3}, {7, 0.1}, {nan, nan}, {inf, 2}, {-3, 4}, {1e-300, 1e-300}};
    for (const Case& c : cases) {
        Board board;
        auto [w, h] = board.setup_geometry(table_of(c.w, c.h), 400, 300, sheet(1560, 900));
        EXPECT_GE(w, 1u) << c.w << " x " << c.h;
        EXPECT_GE(h, 1u) << c.w << " x " << c.h;
        EXPECT_LE(w, 400u) << c.w << " x " << c.h;
        EXPECT_LE(h, 300u) << c.w << " x " << c.h;
    }
    Board zero, one;
    zero.setup_geometry(table_of(0, 0), 400, 300, sheet(1560, 900));
    one.setup_geometry(table_of(1, 1), 400, 300, sheet(1560, 900));
    EXPECT_EQ(zero.card_w, one.card_w);  // a size that is not positive counts as one cell
    EXPECT_EQ(zero.card_h, one.card_h);
}

// Takes the size from setup_geometry straight into a real render, the way the two are used
// together, for a table whose cells are ten times larger than the board.
TEST(Geometry, DegenerateTableStillRendersPictures) {
    std::optional<CardTheme> theme = CardTheme::load("anglo.svgz");
    ASSERT_TRUE(theme);
    Board board;
    auto [w, h] = board.setup_geometry(table_of(0.1, 0.1), 120, 90, *theme);
    CardImages images = theme->render(w, h);  // would stop the program on a bad size
    EXPECT_EQ(images.cards.size(), 65u);
}

TEST(Geometry, ResizeDropsTheBackground) {
    Board board;
    Table table = table_of(2, 2);
    board.setup_geometry(table, 50, 40, sheet(1560, 900));
    Canvas canvas(50, 40);
    // The first paint creates the background, and empty CardImages are enough for that.
    board.paint_into(table, CardImages{}, canvas.span());
    ASSERT_TRUE(board.background);
    board.setup_geometry(table, 50, 40, sheet(1560, 900));
    // Setting up the same size again must keep the background. One pixel more in width makes it
    // stale, so it must go and be built anew by a later paint.
    EXPECT_TRUE(board.background);
    board.setup_geometry(table, 51, 40, sheet(1560, 900));
    EXPECT_FALSE(board.background);
}

TEST_F(ExampleBoard, SlotOrigins) {
    EXPECT_EQ(board.slot_origin(slot_at(0, 0)), (std::pair{8, 5}));
    EXPECT_EQ(board.slot_origin(slot_at(1, 1)), (std::pair{146 + 8, 206 + 5}));
    EXPECT_EQ(board.slot_origin(slot_at(6.5, 2.25)), (std::pair{950 + 8, 464 + 5}));
}

TEST_F(ExampleBoard, FanSteps) {
    using E = SlotExpansion;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // For the partial fans, a visible count of 0, or one that reaches the pile size, fans the
    // whole pile. An override that is too small or NaN ends at the smallest step, 10 down or 7
    // right, and an override for the other axis has no effect.
    struct Case {
        const char* what;
        int x, y;
        E e;
        uint64_t visible;
        std::optional<double> xo, yo;
        uint64_t n;
        SlotGeom want;
    } cases[] = {
        {"empty", 8, 5, E::Expanded, 0, {}, {}, 0, {0, 8, 5, 130, 195, 0, 0}},
        {"one card", 8, 5, E::Expanded, 0, {}, {}, 1, {1, 8, 5, 130, 195, 0, 0}},
        {"pile", 8, 5, E::Normal, 0, {}, {}, 5, {1, 8, 5, 130, 195, 0, 0}},
        {"fifth of a card", 8, 211, E::Expanded, 0, {}, {}, 3, {3, 8, 211, 130, 195 + 78, 0, 39}},
        {"squeezed near the bottom", 8, 417, E::Expanded, 0, {}, {}, 20, {20, 8, 417, 130, 195 + 190, 0, 10}},
        {"between the limits", 8, 211, E::Expanded, 0, {}, {}, 20, {20, 8, 211, 130, 195 + 19 * 13, 0, 13}},
        {"right", 154, 5, E::ExpandedRight, 0, {}, {}, 3, {3, 154, 5, 130 + 52, 195, 26, 0}},
        {"partial 3 of 10", 154, 5, E::PartiallyExpandedRight, 3, {}, {}, 10, {3, 154, 5, 130 + 2 * 26, 195, 26, 0}},
        {"partial 0 of 10", 8, 5, E::PartiallyExpanded, 0, {}, {}, 10, {10, 8, 5, 130, 195 + 9 * 39, 0, 39}},
        {"partial 10 of 10", 8, 5, E::PartiallyExpanded, 10, {}, {}, 10, {10, 8, 5, 130, 195 + 9 * 39, 0, 39}},
        {"partial 11 of 10", 8, 5, E::PartiallyExpanded, 11, {}, {}, 10, {10, 8, 5, 130, 195 + 9 * 39, 0, 39}},
        {"override 0.5", 8, 5, E::Expanded, 0, {}, 0.5, 3, {3, 8, 5, 130, 195 + 2 * 98, 0, 98}},
        {"override 0.01", 8, 5, E::Expanded, 0, {}, 0.01, 3, {3, 8, 5, 130, 195 + 2 * 10, 0, 10}},
        {"override nan", 8, 5, E::Expanded, 0, {}, nan, 3, {3, 8, 5, 130, 195 + 2 * 10, 0, 10}},
        {"x override ignored downwards", 8, 5, E::Expanded, 0, 0.01, {}, 3, {3, 8, 5, 130, 195 + 2 * 39, 0, 39}},
        {"right override 0.01", 154, 5, E::ExpandedRight, 0, 0.01, {}, 3, {3, 154, 5, 130 + 2 * 7, 195, 7, 0}},
    };
    for (const Case& c : cases) {
        SlotGeom g = board.geometry_at(c.x, c.y, c.e, c.visible, c.xo, c.yo, c.n);
        EXPECT_EQ(g.shown, c.want.shown) << c.what;
        EXPECT_EQ(g.x, c.want.x) << c.what;
        EXPECT_EQ(g.y, c.want.y) << c.what;
        EXPECT_EQ(g.w, c.want.w) << c.what;
        EXPECT_EQ(g.h, c.want.h) << c.what;
        EXPECT_EQ(g.dx, c.want.dx) << c.what;
        EXPECT_EQ(g.dy, c.want.dy) << c.what;
    }
}

// Both coordinates lie far outside the int32 range, and 50 cards with a huge step would overflow
// the width as well.
TEST_F(ExampleBoard, FarAwaySlotsDoNotOverflow) {
    Slot far = slot_at(-1e12, 1e12, SlotExpansion::ExpandedRight, 50);
    far.x_expansion = 1e300;
    SlotGeom g = board.slot_geometry(far);
    // The cell position saturates before the margin of 8 is added. Downwards the sum itself must
    // saturate, because adding the margin of 5 to the largest value would overflow.
    EXPECT_EQ(g.x, std::numeric_limits<int32_t>::min() + 8);
    EXPECT_EQ(g.y, std::numeric_limits<int32_t>::max());
    EXPECT_GT(g.w, 0);
    Canvas canvas(1024, 640);
    Table table = table_of(7, 3.1, {far});
    // The cursor sits on the far slot so that the frame arithmetic runs with the extreme
    // coordinates too.
    board.cursor = CursorPos{0, 3};
    board.cursor_visible = true;
    board.paint_into(table, solid_images(130, 195), canvas.span());  // must not write outside
}

// Converting an out-of-range or NaN double to an integer with a plain cast is undefined behaviour
// in C++, so these results have to be chosen explicitly.
TEST(Convert, FloatsToIntegersTruncateAndSaturate) {
    EXPECT_EQ(board::to_i32(2.9), 2);
    EXPECT_EQ(board::to_i32(-2.9), -2);
    EXPECT_EQ(board::to_i32(1e20), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(board::to_i32(-1e20), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(board::to_i32(std::nan("")), 0);
}

TEST(Blit, BlendsClipsAndSkips) {
    Canvas canvas(4, 3);
    for (size_t i = 0; i < canvas.bytes.size(); i += 4) {
        canvas.bytes[i] = 200, canvas.bytes[i + 1] = 100, canvas.bytes[i + 2] = 0;
        canvas.bytes[i + 3] = 255;
    }
    // Premultiplied means the colour bytes are already scaled by alpha, so blending adds the
    // source as it is and scales only the destination.
    QImage source(3, 2, QImage::Format_RGBA8888_Premultiplied);
    auto set = [&](int x, int y, Px p) {
        uchar* d = source.scanLine(y) + x * 4;
        d[0] = uchar(p.r), d[1] = uchar(p.g), d[2] = uchar(p.b), d[3] = uchar(p.a);
    };
    set(0, 0, {9, 9, 9, 0});      // transparent: left alone
    set(1, 0, {10, 20, 30, 255});  // opaque: replaces
    set(2, 0, {50, 50, 50, 128});  // blended: s + (d (255 - a) + 127) / 255
    set(0, 1, {1, 2, 3, 255});
    set(1, 1, {4, 5, 6, 255});
    set(2, 1, {7, 8, 9, 255});
    board::blit(canvas.span(), 4, 3, source, 2, 1);  // the third column is cut off
    EXPECT_EQ(canvas.at(2, 1), (Px{200, 100, 0, 255}));
    EXPECT_EQ(canvas.at(3, 1), (Px{10, 20, 30, 255}));
    EXPECT_EQ(canvas.at(2, 2), (Px{1, 2, 3, 255}));
    EXPECT_EQ(canvas.at(3, 2), (Px{4, 5, 6, 255}));
    EXPECT_EQ(canvas.at(1, 1), (Px{200, 100, 0, 255}));

    board::blit(canvas.span(), 4, 3, source, -2, -1);  // only the bottom-right pixel lands
    EXPECT_EQ(canvas.at(0, 0), (Px{7, 8, 9, 255}));
    EXPECT_EQ(canvas.at(1, 0), (Px{200, 100, 0, 255}));

    board::blit(canvas.span(), 4, 3, source, 0, 0);
    // Red is 50 + (200 x 127 + 127) / 255 = 50 + 100. Alpha is 128 + (255 x 127 + 127) / 255 =
    // 255, so an opaque canvas stays opaque. The earlier blits did not touch this pixel.
    EXPECT_EQ(canvas.at(2, 0), (Px{50 + 100, 50 + 50, 50 + 0, 255}));

    // At these places nothing overlaps the canvas. With the extreme values, adding or subtracting
    // a width in 32 bits would overflow, so the clipping has to allow for that.
    Canvas before = canvas;
    board::blit(canvas.span(), 4, 3, source, 4, 0);
    board::blit(canvas.span(), 4, 3, source, std::numeric_limits<int32_t>::min(), 0);
    board::blit(canvas.span(), 4, 3, source, std::numeric_limits<int32_t>::max(), 2);
    EXPECT_EQ(canvas.bytes, before.bytes);
}

TEST(Blit, WideRowsFollowThePerPixelRule) {
    // Rows long enough for the fast path: runs of opaque, clear and blended
    // pixels in every alignment, drawn at offsets that clip on each side.
    QImage source(37, 5, QImage::Format_RGBA8888_Premultiplied);
    // A fixed seed makes the pixels the same on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0xFF; };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 37; ++x) {
            // The runs shift by three pixels from row to row, so the borders between opaque, clear
            // and blended pixels fall at varying alignments.
            int kind = ((x + 3 * y) / 5) % 3;  // runs of five
            unsigned a = kind == 0 ? 255 : kind == 1 ? 0 : 1 + next() % 254;
            uchar* p = source.scanLine(y) + x * 4;
            // Scaling by alpha keeps each colour byte at or below alpha, as the premultiplied
            // format requires. Without it, source plus scaled destination could pass 255 and wrap.
            for (int c = 0; c < 3; ++c) p[c] = uchar(next() * a / 255);
            p[3] = uchar(a);
        }
    // At -6 and -1 the left edge is cut. At 30 only 20 of the 37 columns fit on the 50 pixel
    // canvas.
    for (int dx : {-6, -1, 0, 3, 30}) {
        Canvas canvas(50, 4);
        for (size_t i = 0; i < canvas.bytes.size(); ++i) canvas.bytes[i] = uint8_t(next());
        Canvas want = canvas;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 50; ++x) {
                // The picture is drawn one row up, so canvas rows 0 to 3 read source rows 1 to 4.
                // These always exist, which is why sx is checked and sy is not.
                int sx = x - dx, sy = y + 1;
                if (sx < 0 || sx >= 37) continue;
                const uchar* s = source.constScanLine(sy) + sx * 4;
                uint8_t* d = &want.bytes[(size_t(y) * 50 + size_t(x)) * 4];
                for (int c = 0; c < 4; ++c)
                    d[c] = s[3] == 0     ? d[c]
                           : s[3] == 255 ? s[c]
                                         : uint8_t(s[c] + (d[c] * (255 - s[3]) + 127) / 255);
            }
        board::blit(canvas.span(), 50, 4, source, dx, -1);
        EXPECT_EQ(canvas.bytes, want.bytes) << "at x " << dx;
    }
}

// Pictures one pixel too wide stand for a render that has not caught up with a resize. Drawing
// them would not fit the layout, so slots and cards are left out until the sizes agree.
TEST_F(ExampleBoard, PicturesOfAnotherSizePaintOnlyTheBackground) {
    table.slots = {slot_at(0, 0, SlotExpansion::Expanded, 5), slot_at(1, 0)};
    Canvas painted(1024, 640);
    board.paint_into(table, solid_images(131, 195), painted.span());
    ASSERT_TRUE(board.background);
    for (int y = 0; y < 640; ++y)
        ASSERT_EQ(0, std::memcmp(&painted.bytes[size_t(y) * 1024 * 4],
                                 board.background->constScanLine(y), 1024 * 4))
            << "row " << y;
    Canvas unrendered(1024, 640);
    board.paint_into(table, CardImages{}, unrendered.span());
    EXPECT_EQ(unrendered.bytes, painted.bytes);
}

// The felt is built from one tile repeated: it must be the very picture a
// texture fill of the whole board over the colour gives, on sizes that cut
// the tile anywhere.
TEST(Felt, RepeatedTileEqualsTheTextureFilledBoard) {
    QImage felt = QImage::fromData(theme::felt_png().data(), int(theme::felt_png().size()), "PNG");
    ASSERT_FALSE(felt.isNull());
    // 257 is one column more than a 256 pixel tile, while 1 x 1 and 100 x 30 are smaller than a
    // tile.
    for (auto [w, h] : {std::pair{1024, 531}, {257, 700}, {1, 1}, {100, 30}}) {
        QImage want(w, h, QImage::Format_RGBA8888_Premultiplied);
        want.fill(QColor(0x00, 0x4f, 0x0f));
        QPainter painter(&want);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRectF(0, 0, w, h), QBrush(felt));
        painter.end();
        EXPECT_EQ(board::felt_background(w, h), want) << w << " x " << h;
    }
}

// A board too large for a picture in memory gets none, without trying to
// allocate one: painting keeps the last picture, and never ends the program.
TEST(Felt, BoardsBeyondTheBoundGetNoPicture) {
    // 70000 x 40000 is 2.8 billion pixels, more than a signed 32-bit integer holds, so the size
    // check needs wider arithmetic. 16385 x 16384 is just one column more than 2^28 pixels.
    for (auto [w, h] : {std::pair{70000, 40000}, {16777215, 16777215}, {16385, 16384}}) {
        EXPECT_TRUE(board::felt_background(w, h).isNull()) << w << " x " << h;
        Board board;
        Table table = table_of(7, 3.1);
        board.setup_geometry(table, w, h, sheet(1560, 900));
        EXPECT_TRUE(board.paint_frame(table, CardImages{}).isNull()) << w << " x " << h;
    }
}

TEST_F(ExampleBoard, BackgroundIsOpaqueFeltOverGreen) {
    Canvas canvas(1024, 640);
    board.paint_into(table, CardImages{}, canvas.span());
    int differ_from_plain = 0;
    // Looking at every seventh row and column keeps the test quick and still meets many different
    // places of the texture.
    for (int y = 0; y < 640; y += 7)
        for (int x = 0; x < 1024; x += 7) {
            Px p = canvas.at(x, y);
            ASSERT_EQ(p.a, 255);
            if (!(p == Px{0, 79, 15, 255})) ++differ_from_plain;
            EXPECT_LE(std::abs(p.g - 79), 52);  // the felt is faint
        }
    EXPECT_GT(differ_from_plain, 0) << "the felt texture is drawn";
    // The pattern repeats every 256 pixels from the top-left corner.
    EXPECT_EQ(canvas.at(10, 20), canvas.at(10 + 256, 20 + 256));
}

// The board needs 1024 x 640 x 4 bytes. A buffer of another length must be refused before the
// first write, not filled as far as it goes.
TEST_F(ExampleBoard, WrongBufferSizeIsLeftAlone) {
    std::vector<uint8_t> small(100, 7);
    board.paint_into(table, CardImages{}, small);
    EXPECT_EQ(small, std::vector<uint8_t>(100, 7));
}

TEST_F(ExampleBoard, PaintsSlotsCardsAndHighlights) {
    using E = SlotExpansion;
    table.slots = {slot_at(0, 0),                 // empty
                   slot_at(1, 0),                 // empty, drop target
                   slot_at(2, 0, E::Normal, 3),   // shows its top card
                   slot_at(3, 0, E::Expanded, 4),  // selected from card 1
                   slot_at(4, 0, E::Expanded, 3)};  // drop target: only its top card lit
    // Card 0 is covered in an unfanned pile, so its face does not matter; only card 2 decides the
    // pixel checked below.
    table.slots[2].cards[0].face_up = false;
    table.slots[2].cards[2].face_up = false;  // face-down top card: the back
    board.selection = SlotCard{3, 1};
    // This is the size of the whole pile, not the number of selected cards: the selection starts
    // at card 1 of 4. Painting drops a selection whose recorded length no longer matches the pile.
    board.selection_len = 4;
    board.show_selection = true;
    board.drop_ok = true;
    board.drop_slot = 4;
    Canvas canvas(1024, 640);
    CardImages images = solid_images(130, 195);
    board.paint_into(table, images, canvas.span());

    auto origin = [&](size_t slot) { return board.slot_origin(table.slots[slot]); };
    auto [x0, y0] = origin(0);
    EXPECT_EQ(canvas.at(x0, y0), px_of(slot_colour));
    EXPECT_EQ(canvas.at(x0 + 129, y0 + 194), px_of(slot_colour));
    EXPECT_NE(canvas.at(x0 - 1, y0), px_of(slot_colour));
    EXPECT_NE(canvas.at(x0 + 130, y0), px_of(slot_colour));
    // There is one drop target at a time, so the empty slot and the fanned pile are checked in
    // separate paints.
    board.drop_slot = 1;  // the drop target's empty slot uses the selected picture
    board.paint_into(table, images, canvas.span());
    auto [x1, y1] = origin(1);
    EXPECT_EQ(canvas.at(x1 + 5, y1 + 5), px_of(slot_selected_colour));
    EXPECT_EQ(canvas.at(x0 + 5, y0 + 5), px_of(slot_colour));

    auto [x2, y2] = origin(2);
    // Picture 54 is the back, drawn for a face-down card whatever its value.
    EXPECT_EQ(canvas.at(x2 + 60, y2 + 90), px_of(cell_colour(54)));

    SlotGeom g3 = board.slot_geometry(table.slots[3]);
    ASSERT_EQ(g3.dy, 39);
    // Samples three pixels inside the corner of card k, within its 39 pixel strip, where the next
    // card does not cover it.
    auto card_pixel = [&](const SlotGeom& g, int k) { return canvas.at(g.x + 3, g.y + k * g.dy + 3); };
    const auto& cards3 = table.slots[3].cards;
    EXPECT_EQ(card_pixel(g3, 0), px_of(cell_colour(int(theme::picture_index(cards3[0])))));
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(card_pixel(g3, k), px_of(selected_colour(int(theme::picture_index(cards3[k])))))
            << k;

    board.drop_slot = 4;
    board.paint_into(table, images, canvas.span());
    SlotGeom g4 = board.slot_geometry(table.slots[4]);
    const auto& cards4 = table.slots[4].cards;
    EXPECT_EQ(card_pixel(g4, 1), px_of(cell_colour(int(theme::picture_index(cards4[1])))));
    EXPECT_EQ(card_pixel(g4, 2), px_of(selected_colour(int(theme::picture_index(cards4[2])))));
}

TEST_F(ExampleBoard, StaleSelectionAndCursorAreDroppedBeforePainting) {
    table.slots = {slot_at(0, 0, SlotExpansion::Expanded, 4), slot_at(1, 0)};
    Canvas canvas(1024, 640);
    CardImages images = solid_images(130, 195);

    board.selection = SlotCard{0, 1};
    // The pile has 4 cards, so the recorded 5 no longer fits, although card 1 itself still exists.
    board.selection_len = 5;  // the pile has changed since
    board.show_selection = true;
    board.paint_into(table, images, canvas.span());
    EXPECT_FALSE(board.selection);
    EXPECT_FALSE(board.show_selection);

    board.selection = SlotCard{2, 0};  // no such slot
    board.selection_len = 0;
    board.show_selection = true;
    board.paint_into(table, images, canvas.span());
    EXPECT_FALSE(board.selection);

    struct Case {
        // In slot 0, with 4 cards, an index past the end or below zero goes to the top card, 3.
        // The empty slot 1 turns any index into -1. Slot 2 does not exist, so the cursor is
        // removed and hidden.
        CursorPos in;
        std::optional<int32_t> out;
    } cases[] = {{{0, 2}, 2}, {{0, 9}, 3}, {{0, -1}, 3}, {{1, 0}, -1}, {{1, -1}, -1}, {{2, 0}, {}}};
    for (const Case& c : cases) {
        board.cursor = c.in;
        board.cursor_visible = true;
        board.paint_into(table, images, canvas.span());
        ASSERT_EQ(board.cursor.has_value(), c.out.has_value()) << c.in.slot << "," << c.in.index;
        if (c.out) {
            EXPECT_EQ(board.cursor->index, *c.out);
        } else {
            EXPECT_FALSE(board.cursor_visible);
        }
    }
}

TEST_F(ExampleBoard, RevealedCardIsDrawnWholeOnTop) {
    table.slots = {slot_at(0, 0, SlotExpansion::Expanded, 5)};
    CardImages images = solid_images(130, 195);
    Canvas canvas(1024, 640);
    SlotGeom g = board.slot_geometry(table.slots[0]);
    Px revealed = px_of(cell_colour(int(theme::picture_index(table.slots[0].cards[1]))));
    Px above = px_of(cell_colour(int(theme::picture_index(table.slots[0].cards[2]))));
    ASSERT_EQ(g.dy, 39);
    // This point is 83 pixels below the pile's top. Card 1 covers 39 to 233 and card 2 starts at
    // 78, so both cover the point and the drawing order decides.
    const int x = g.x + 3, y = g.y + 2 * g.dy + 5;  // card 2 covers card 1 here
    board.paint_into(table, images, canvas.span());
    EXPECT_EQ(canvas.at(x, y), above);
    board.revealed = SlotCard{0, 1};
    board.paint_into(table, images, canvas.span());
    EXPECT_EQ(canvas.at(x, y), revealed);
    // At 161 pixels down card 4 would normally show, so the revealed card has to be drawn after
    // the whole pile and not just above its neighbour.
    EXPECT_EQ(canvas.at(x, g.y + 4 * g.dy + 5), revealed) << "drawn whole";
    board.revealed = SlotCard{3, 1};  // a slot that is gone is skipped
    board.paint_into(table, images, canvas.span());
    EXPECT_EQ(canvas.at(x, y), above);
    board.revealed = SlotCard{0, 7};  // so is a card that is not there
    board.paint_into(table, images, canvas.span());
    EXPECT_EQ(canvas.at(x, y), above);
}

TEST(CursorFrame, DashedLighteningFramePushedInsideTheBoard) {
    // A card whose left edge is at x = 2, with scale 2: gap 4, line 2; the
    // frame starts at column 0 rather than -2 and is card_w + 8 wide.
    Board board;
    Table table = table_of(4, 2, {slot_at(0, 0, SlotExpansion::Normal, 1)});
    board.setup_geometry(table, 400, 300, sheet(1560, 900));
    // Margins and scale are set by hand after the geometry, so the frame's place does not depend
    // on the computed layout. The top is 10 - 4 = 6, and the left would be 2 - 4 = -2.
    board.card_dx = 2;
    board.card_dy = 10;
    board.scale = 2;
    const int cw = board.card_w, ch = board.card_h;
    CardImages images = solid_images(cw, ch);
    Canvas plain(400, 300), framed(400, 300);
    board.paint_into(table, images, plain.span());
    board.cursor = CursorPos{0, 0};
    board.cursor_visible = true;
    board.paint_into(table, images, framed.span());

    auto lit = [](Px p) {
        // This is white laid over the pixel with alpha 200, rounded: 55 parts of the old value
        // plus 200 x 255 + 127. Black becomes 200 and white stays 255.
        auto l = [](int v) { return (55 * v + 51127) / 255; };
        return Px{l(p.r), l(p.g), l(p.b), p.a};
    };
    const int left = 0, top = 6, width = cw + 8, height = ch + 8;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            bool inside = x >= left && x < left + width && y >= top && y < top + height;
            bool top_or_bottom = y < top + 2 || y >= top + height - 2;
            bool side = x < left + 2 || x >= left + width - 2;
            bool on_band = inside && (top_or_bottom || side);
            // Dashes are 6 pixels on and 6 off, counted from the frame's corner. The corner
            // squares belong to the horizontal bands, so x decides there and the sides do not
            // lighten them a second time.
            bool dash = top_or_bottom ? ((x - left) / 6) % 2 == 0 : ((y - top) / 6) % 2 == 0;
            Px want = on_band && dash ? lit(plain.at(x, y)) : plain.at(x, y);
            ASSERT_EQ(framed.at(x, y), want) << x << "," << y;
        }

    // An empty Drag is enough to hide the frame. The canvas still shows the old frame, so equality
    // with the plain one also proves that a paint overwrites the whole buffer.
    board.drag = Drag{};  // no frame while dragging
    board.paint_into(table, images, framed.span());
    EXPECT_EQ(framed.bytes, plain.bytes);
}

TEST_F(ExampleBoard, CursorOnAnEmptySlotOrAHiddenCardFramesTheWholeSlot) {
    board.scale = 1;
    Slot partial = slot_at(1, 1, SlotExpansion::PartiallyExpanded, 6);
    // Of the six cards only 4 and 5 are fanned out, so card 1 has no place of its own and the
    // frame goes round the whole slot.
    partial.visible = 2;
    table.slots = {slot_at(0, 1), partial};
    CardImages images = solid_images(130, 195);
    Canvas plain(1024, 640), framed(1024, 640);
    board.paint_into(table, images, plain.span());
    board.cursor_visible = true;
    for (size_t slot : {0, 1}) {
        board.cursor = CursorPos{slot, slot == 0 ? -1 : 1};  // card 1 is hidden below the fan
        board.paint_into(table, images, framed.span());
        SlotGeom g = board.slot_geometry(table.slots[slot]);
        // line 1, gap 2: the bottom band is the last row of the slot's box + 2.
        int bottom = g.y + g.h + 1;
        // The frame's corner starts a dash, so the bottom-left and top-left corner pixels are
        // certain to be lit. The row just below must be unchanged, which fixes the frame's height
        // exactly.
        EXPECT_NE(framed.at(g.x - 2, bottom), plain.at(g.x - 2, bottom)) << slot;
        EXPECT_EQ(framed.at(g.x - 2, bottom + 1), plain.at(g.x - 2, bottom + 1)) << slot;
        EXPECT_NE(framed.at(g.x - 2, g.y - 2), plain.at(g.x - 2, g.y - 2)) << slot;
    }
}

TEST_F(ExampleBoard, DragLayerFansTheLiftedCards) {
    CardImages images = solid_images(130, 195);
    EXPECT_FALSE(board.drag_layer(images));

    Drag drag;
    // The visible count is 1, yet all three cards must show: the partial limit belongs to a pile
    // on the table, not to cards in the hand.
    drag.expansion = SlotExpansion::PartiallyExpanded;  // fans all its cards
    drag.visible = 1;
    drag.cards = {Card{true, 0, 5}, Card{true, 1, 6}, Card{true, 2, 7}};
    board.drag = drag;
    std::optional<QImage> layer = board.drag_layer(images);
    ASSERT_TRUE(layer);
    // Gives the step for three fanned cards at the top-left slot, 39, so the layer should be 195 +
    // 78 = 273 high.
    SlotGeom g = board.geometry_at(8, 5, SlotExpansion::Expanded, 1, {}, {}, 3);
    ASSERT_GT(g.dy, 0);
    EXPECT_EQ(layer->size(), QSize(130, 195 + 2 * g.dy));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pixel(*layer, 5, i * g.dy + 3), px_of(cell_colour(int(theme::picture_index(drag.cards[i])))))
            << i;

    board.drag->expansion = SlotExpansion::Normal;  // an unfanned stack shows its top card
    layer = board.drag_layer(images);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->size(), QSize(130, 195));
    EXPECT_EQ(pixel(*layer, 60, 60), px_of(cell_colour(int(theme::picture_index(drag.cards[2])))));

    // With no cards left the layer keeps the size of one card, so the caller never gets an image
    // of no size.
    board.drag->cards.clear();
    layer = board.drag_layer(images);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->size(), QSize(130, 195));
}

// A frame painted again only where the drop highlight changed shows exactly
// what a full paint shows, also where other piles overlap the target.
TEST_F(ExampleBoard, FramesRepaintedAroundTheDropTargetMatchAFullPaint) {
    using E = SlotExpansion;
    table.slots = {slot_at(0, 0),                   // empty: the slot picture lights up
                   slot_at(1, 0, E::Expanded, 12),  // a long fan reaching over slot 2
                   slot_at(1, 1, E::Normal, 2),
                   slot_at(3, 0, E::ExpandedRight, 3)};
    CardImages images = solid_images(130, 195);
    // The cursor frame and the revealed card lie over the same piles, so a partial repaint has to
    // restore them as well as the cards.
    board.cursor = CursorPos{1, 11};
    board.cursor_visible = true;
    board.revealed = SlotCard{1, 5};

    // Each step changes the target, or only something else (the cursor).
    struct Step {
        std::optional<uint64_t> drop;
        bool cursor;
    } steps[] = {{{}, true}, {0, true}, {2, true}, {1, true}, {{}, true},
                 {3, true}, {3, false}, {0, false}, {{}, false}};
    // The order matters, because each frame starts from what the one before left behind. The steps
    // light a target, move it, clear it, keep it while the cursor vanishes, and change it with the
    // cursor already hidden.
    for (const Step& step : steps) {
        board.drop_ok = step.drop.has_value();
        board.drop_slot = step.drop.value_or(0);
        board.cursor_visible = step.cursor;
        const QImage& frame = board.paint_frame(table, images);
        ASSERT_EQ(frame.size(), QSize(1024, 640));
        Canvas full(1024, 640);
        board.paint_into(table, images, full.span());
        // One comparison over all bytes works because rows of 32-bit pixels have no padding in a
        // QImage.
        ASSERT_EQ(std::memcmp(frame.constBits(), full.bytes.data(), full.bytes.size()), 0)
            << "target " << (step.drop ? int(*step.drop) : -1) << " cursor " << step.cursor;
    }
}

// A frame the window still holds is never painted over: the next frame is
// another image, and the held one keeps its pixels.
TEST_F(ExampleBoard, AFrameStillHeldElsewhereIsLeftAlone) {
    table.slots = {slot_at(0, 0), slot_at(1, 0, SlotExpansion::Normal, 1)};
    CardImages images = solid_images(130, 195);
    // Copying a QImage shares its pixels, so this copy is what keeps the frame held while the
    // board paints on.
    QImage shown = board.paint_frame(table, images);  // what the window holds
    // A deep copy is needed here: another shared one would change along with the pixels and hide a
    // write.
    const QImage before = shown.copy();
    for (uint64_t target : {0, 1, 0}) {
        board.drop_ok = true;
        board.drop_slot = target;
        const QImage& next = board.paint_frame(table, images);
        // Read through constBits, because bits() would detach the image and make the addresses
        // differ by itself.
        EXPECT_NE(next.constBits(), shown.constBits());
    }
    EXPECT_EQ(shown, before);
}

TEST(BoardClip, PaintingKeepsInsideTheClip) {
    Board board;
    Table table = table_of(4, 2, {slot_at(0, 0, SlotExpansion::Expanded, 5), slot_at(1, 0)});
    board.setup_geometry(table, 400, 300, sheet(1560, 900));
    board.cursor = CursorPos{0, 4};
    board.cursor_visible = true;
    CardImages images = solid_images(board.card_w, board.card_h);
    Canvas canvas(400, 300);
    // Painted pixels are opaque, so an alpha of 7 cannot come from painting and marks an untouched
    // pixel.
    std::fill(canvas.bytes.begin(), canvas.bytes.end(), uint8_t(7));
    // The far edges are exclusive: columns 30 to 129 and rows 20 to 89 are painted. The area cuts
    // through the first column of cells and reaches into the second, so pictures have to be cut in
    // the middle.
    const board::Clip clip{30, 20, 130, 90};
    board.paint_region(table, images, canvas.span(), clip);
    Canvas full(400, 300);
    board.paint_into(table, images, full.span());
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            bool inside = x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1;
            Px want = inside ? full.at(x, y) : Px{7, 7, 7, 7};
            ASSERT_EQ(canvas.at(x, y), want) << x << "," << y;
        }
}
