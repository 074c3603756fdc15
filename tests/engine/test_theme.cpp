/*
 * Checks the theme code from its table of design names through loading, rendering and tinting,
 * down to SVG parsing, fonts and the board's own art. The render tests take one of two routes: a
 * sheet built by synthetic_theme, whose cell colours follow from the cell's index so that a
 * misplaced cut shows as a wrong colour, or real designs fetched with CardTheme::load. Pictures
 * are compared as raw premultiplied bytes through pixel() and Px, or as whole QImages. The
 * expected tinted pictures come from theme::tint, which has its own tests against worked numbers
 * further down.
 */
#include <gtest/gtest.h>

#include <QSvgRenderer>
#include <set>

#include "theme.h"
#include "theme_fixtures.h"

namespace {

// Fills in a CardTheme by hand instead of going through load. The sheet size must repeat the
// numbers written into the SVG. Widths should divide by 13 and heights by 5, because the fixture
// uses integer division: at 1565 wide the last cell starts at 1444, is 120 wide and leaves the
// final pixel column unpainted. Parsing is not checked here, so a caller that cares asserts
// theme.cards itself.
CardTheme synthetic_theme(int sheet_w, int sheet_h) {
    CardTheme theme;
    theme.name = "grid";
    theme.cards = theme::parse(bytes_of(grid_sheet_svg(sheet_w, sheet_h)));
    theme.slot = theme::parse(theme::empty_slot_svg());
    theme.sheet_width = float(sheet_w);
    theme.sheet_height = float(sheet_h);
    return theme;
}

}  // namespace

TEST(DesignTable, HasTwentySixWellFormedNamesWithAngloSecond) {
    auto names = theme::theme_files();
    // Asserted rather than expected, since names[1] would read past the end of a shorter table.
    ASSERT_EQ(names.size(), 26u);
    EXPECT_EQ(names[1], "anglo.svgz");
    std::set<std::string_view> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), 26u);
    int cyrillic = 0;
    for (std::string_view name : names) {
        // Lengths are in bytes, suffix included: "anglo.svgz" is exactly 10, and a Cyrillic letter
        // counts as two.
        EXPECT_GE(name.size(), 10u) << name;
        EXPECT_LE(name.size(), 25u) << name;
        EXPECT_TRUE(name.ends_with(".svgz")) << name;
        bool non_ascii = false;
        // The bytes are read as unsigned char because a signed one would never reach 0x80, and
        // std::isalnum is undefined for negative values other than EOF. The last five bytes are
        // the ".svgz" suffix, whose dot would fail the character check.
        for (unsigned char c : name.substr(0, name.size() - 5)) {
            if (c >= 0x80) {
                non_ascii = true;
                continue;
            }
            EXPECT_TRUE(std::isalnum(c) || c == '_' || c == '-' || c == '&') << name;
        }
        if (non_ascii) {
            // Cyrillic letters are two-byte UTF-8 sequences led by 0xD0 or 0xD1.
            QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
            // Malformed UTF-8 decodes to replacement characters, which encode back to different
            // bytes, so an equal round trip shows that the name is valid.
            EXPECT_EQ(text.toUtf8().toStdString(), std::string(name));
            EXPECT_TRUE(text.front().script() == QChar::Script_Cyrillic) << name;
            ++cyrillic;
        }
    }
    EXPECT_EQ(cyrillic, 1);
}

TEST(DesignTable, EveryDesignLoadsWithItsSheetSize) {
    for (std::string_view name : theme::theme_files()) {
        std::optional<CardTheme> theme = CardTheme::load(name);
        // The optional is dereferenced below, so an empty one has to end the test. Designs later
        // in the table are then not tried.
        ASSERT_TRUE(theme) << name;
        EXPECT_EQ(theme->name, name);
        EXPECT_GT(theme->sheet_width, 0) << name;
        EXPECT_GT(theme->sheet_height, 0) << name;
        EXPECT_TRUE(theme->slot);
    }
}

TEST(DesignTable, LoadMatchesTheWholeNameExactly) {
    // Near misses of a real name: other case, no suffix, a leading folder, a trailing space, and
    // the empty name.
    for (const char* name : {"Anglo.svgz", "anglo", "x/anglo.svgz", "anglo.svgz ", "ANGLO.SVGZ", ""})
        EXPECT_FALSE(CardTheme::load(name)) << name;
}

TEST(Render, OnePixelCardsGiveAllPictures) {
    std::optional<CardTheme> theme = CardTheme::load("anglo.svgz");
    ASSERT_TRUE(theme);
    CardImages images = theme->render(1, 1);
    // 65 is the 13 x 5 cells of a sheet. The loops below check sizes, not contents.
    ASSERT_EQ(images.cards.size(), 65u);
    ASSERT_EQ(images.selected.size(), 65u);
    for (const QImage& p : images.cards) EXPECT_EQ(p.size(), QSize(1, 1));
    for (const QImage& p : images.selected) EXPECT_EQ(p.size(), QSize(1, 1));
    EXPECT_EQ(images.slot.size(), QSize(1, 1));
    EXPECT_EQ(images.slot_selected.size(), QSize(1, 1));
    EXPECT_EQ(images.width, 1u);
    EXPECT_EQ(images.height, 1u);
}

TEST(Render, CutsEachCellFromItsPlaceOnTheSheet) {
    // A 1560 x 900 sheet at 120 x 180 a card renders one unit to one pixel:
    // every picture must be exactly its cell's colour, edge to edge.
    CardTheme theme = synthetic_theme(1560, 900);
    ASSERT_TRUE(theme.cards);
    CardImages images = theme.render(120, 180);
    ASSERT_EQ(images.cards.size(), 65u);
    for (int i = 0; i < 65; ++i) {
        const QImage& p = images.cards[i];
        ASSERT_EQ(p.size(), QSize(120, 180));
        // Red is 3 times the index and stays below 256 up to cell 64 (192), so no two cells share
        // a colour. Cell 14, for example, is red 42, green 213 and blue 518 % 256 = 6.
        QRgb c = cell_colour(i);
        Px want{qRed(c), qGreen(c), qBlue(c), 255};
        // The four corner pixels and the centre. A cut that is off by one pixel would pick up a
        // neighbour's colour, or nothing, in at least one corner.
        for (auto [x, y] : {std::pair{0, 0}, {119, 0}, {0, 179}, {119, 179}, {60, 90}})
            EXPECT_EQ(pixel(p, x, y), want) << "picture " << i << " at " << x << "," << y;
    }
}

TEST(Render, StretchesTheSheetToTheCardSize) {
    // Cards narrower in proportion than the sheet's cells: the sheet is
    // scaled by different factors across and down, and cells still line up.
    CardTheme theme = synthetic_theme(1560, 900);
    // Thirteen cards of 40 make 520 pixels, a third of 1560, while five of 90 make 450, half of
    // 900. Cell borders still fall on whole pixels, so the corner pixels must be unmixed colours.
    CardImages images = theme.render(40, 90);
    // Both ends of the top row, the last cell of the sheet, and two cells inside it: 27 is row 2,
    // column 1 and 54 is row 4, column 2, counted from 0.
    for (int i : {0, 12, 27, 54, 64}) {
        QRgb c = cell_colour(i);
        Px want{qRed(c), qGreen(c), qBlue(c), 255};
        EXPECT_EQ(pixel(images.cards[i], 0, 0), want) << i;
        EXPECT_EQ(pixel(images.cards[i], 39, 89), want) << i;
    }
}

TEST(Render, SelectedPicturesAreTintedCopies) {
    CardTheme theme = synthetic_theme(1560, 900);
    CardImages images = theme.render(12, 18);
    for (int i = 0; i < 65; ++i)
        EXPECT_EQ(images.selected[i], theme::tint(images.cards[i])) << i;
    EXPECT_EQ(images.slot_selected, theme::tint(images.slot));
}

// A set begun with a few pictures and completed later holds exactly the
// pictures of a whole-sheet render: the cells painted first keep the
// anti-aliased edges their neighbours would leave, and none is missing.
TEST(Render, SomePicturesFirstAndTheRestLaterMatchTheWholeSheet) {
    for (const char* name : {"anglo.svgz", "ornate.svgz"}) {
        SCOPED_TRACE(name);
        std::optional<CardTheme> theme = CardTheme::load(name);
        ASSERT_TRUE(theme);
        CardImages whole = theme->render(71, 103);
        ASSERT_TRUE(whole.complete());
        PictureSet wanted;
        // Picks from different rows: 0 and 13 begin a row, 25 ends one, and 53 and 54 are direct
        // neighbours, so a shared border is covered as well.
        for (int i : {0, 13, 25, 40, 53, 54}) wanted.set(size_t(i));
        CardImages some = theme->render_some(71, 103, wanted);
        EXPECT_EQ(some.rendered, wanted);
        ASSERT_EQ(some.cards.size(), 65u);
        for (size_t i = 0; i < 65; ++i) {
            // The list has its full 65 entries from the start, with null images for pictures not
            // yet made, so an index means the same card before and after completion.
            EXPECT_EQ(some.cards[i].isNull(), !wanted[i]) << i;
            if (wanted[i]) {
                EXPECT_EQ(some.cards[i], whole.cards[i]) << i;
            }
        }
        // The slot is not part of the wanted set, yet it must be there after the first call.
        EXPECT_EQ(some.slot, whole.slot);
        // Completes the same set in place. No size is passed, so the set itself has to carry the
        // one it was begun with.
        theme->render_rest(some);
        EXPECT_TRUE(some.complete());
        for (size_t i = 0; i < 65; ++i) {
            EXPECT_EQ(some.cards[i], whole.cards[i]) << i;
            EXPECT_EQ(some.selected[i], whole.selected[i]) << i;
        }
    }
}

// A window of any size asks for pictures of any size: a sheet beyond the
// bounds gives a set without pictures instead of ending the program.
TEST(Render, CardsTooLargeForASheetGetNoPictures) {
    std::optional<CardTheme> theme = CardTheme::load("anglo.svgz");
    ASSERT_TRUE(theme);
    // A sheet is 13 cards wide and 5 high. {1, 7000} gives 13 x 35000, and {2500, 6500} gives
    // 32500 x 32500, which at four bytes a pixel is 4,225,000,000 bytes. With UINT32_MAX the
    // products no longer fit in 32 bits, so a size check made after wrapping would test the wrong
    // numbers.
    const std::pair<uint32_t, uint32_t> sizes[] = {
        {9500, 14000},                   // a 70000 x 40000 window
        {2'200'000, 3'300'000},          // the largest window Qt makes
        {UINT32_MAX, UINT32_MAX},
        {1, 7000},                       // a sheet too high, however narrow
        {2500, 6500},                    // sides in bounds, bytes not
    };
    for (auto [w, h] : sizes) {
        CardImages images = theme->render(w, h);
        EXPECT_EQ(images.width, 0u) << w << " x " << h;
        EXPECT_EQ(images.height, 0u) << w << " x " << h;
        EXPECT_TRUE(images.cards.empty()) << w << " x " << h;
        CardImages some = theme->render_some(w, h, PictureSet().set(0));
        EXPECT_EQ(some.width, 0u) << w << " x " << h;
        // Completing a refused set must leave it empty rather than try the size again.
        theme->render_rest(some);
        EXPECT_TRUE(some.cards.empty()) << w << " x " << h;
    }
}

TEST(Render, EmptySlotIsTheGreenRoundedRectangle) {
    CardTheme theme = synthetic_theme(1560, 900);
    // The slot drawing is 79 x 123 units, so at this size one unit is one pixel and the positions
    // below can be read straight off the SVG.
    CardImages images = theme.render(79, 123);
    EXPECT_EQ(pixel(images.slot, 39, 61), (Px{0x57, 0x81, 0x32, 255}));
    EXPECT_EQ(pixel(images.slot, 0, 0).a, 0);        // outside the rectangle
    EXPECT_EQ(pixel(images.slot, 78, 122).a, 0);
    EXPECT_EQ(pixel(images.slot, 39, 2), (Px{0x30, 0x58, 0x0d, 255}));  // the stroke
}

TEST(PictureIndex, MapsCardsToSheetCells) {
    // A face-down card gives 54 whatever its suit and rank. Rank 0 gives 52 for suits 0 and 3, and
    // 53 for suits 1 and 2. Other cards give suit * 13 + rank - 1, with rank 14 counted as 1: suit
    // 2, rank 11 is 26 + 10 = 36, and suit 3, rank 14 is 39.
    struct Case {
        Card card;
        unsigned index;
    } cases[] = {
        {{false, 0, 1}, 54},  {{false, 3, 13}, 54}, {{false, 2, 0}, 54},  // every back
        {{true, 0, 0}, 52},   {{true, 1, 0}, 53},   {{true, 2, 0}, 53},  {{true, 3, 0}, 52},
        {{true, 0, 1}, 0},    {{true, 0, 13}, 12},  {{true, 1, 1}, 13},  {{true, 2, 11}, 36},
        {{true, 3, 14}, 39},  // a high ace is the ace
        {{true, 0, 14}, 0},   {{true, 3, 13}, 51},
    };
    for (const Case& c : cases)
        EXPECT_EQ(theme::picture_index(c.card), c.index)
            << int(c.card.face_up) << " " << int(c.card.suit) << " " << int(c.card.rank);
}

TEST(Tint, BlendsHalfWayTowardDarkBlueByAlpha) {
    // With w = alpha / 255 * 0.5, a channel becomes c * (1 - w) plus w times 0, 0, 168 or, for
    // alpha, 255. For grey 64 at alpha 128, w is about 0.251: red and green become 47.9, so 48,
    // blue 47.9 + 42.2, so 90, and alpha 95.9 + 64, so 160.
    struct Case {
        Px in, out;
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}},              // transparent stays transparent
        {{255, 255, 255, 255}, {128, 128, 212, 255}},
        {{0, 0, 0, 255}, {0, 0, 84, 255}},
        {{64, 64, 64, 128}, {48, 48, 90, 160}},    // half transparent grey
        {{10, 20, 30, 40}, {9, 18, 41, 57}},
        {{200, 0, 0, 0}, {0, 0, 0, 0}},            // colour above alpha is lowered to it
    };
    for (const Case& c : cases) {
        QImage image(1, 1, QImage::Format_RGBA8888_Premultiplied);
        uchar* p = image.scanLine(0);
        // Written as raw bytes so that the case with colour above alpha reaches tint as it stands,
        // with no conversion by Qt on the way.
        p[0] = uchar(c.in.r), p[1] = uchar(c.in.g), p[2] = uchar(c.in.b), p[3] = uchar(c.in.a);
        QImage tinted = theme::tint(image);
        EXPECT_EQ(pixel(tinted, 0, 0), c.out) << c.in;
        EXPECT_EQ(pixel(image, 0, 0), c.in) << "the source is left unchanged";
    }
}

TEST(Tint, EveryGreyAndAlphaFollowsTheFormula) {
    // Every premultiplied grey at every alpha, against the formula computed
    // with the standard library's rounding.
    QImage image(256, 256, QImage::Format_RGBA8888_Premultiplied);
    for (int a = 0; a < 256; ++a)
        for (int v = 0; v < 256; ++v) {
            // Row is alpha and column is grey, so one 256 x 256 picture holds every pair.
            uchar* p = image.scanLine(a) + v * 4;
            // Scaling by alpha keeps the colour at or below it, as premultiplied pixels require:
            // grey 200 at alpha 100 is stored as 78.
            p[0] = p[1] = p[2] = uchar(v * a / 255);
            p[3] = uchar(a);
        }
    QImage tinted = theme::tint(image);
    auto byte = [](float x) { return int(std::clamp(std::round(x), 0.0f, 255.0f)); };
    for (int a = 0; a < 256; ++a)
        for (int v = 0; v < 256; ++v) {
            int c = v * a / 255;
            float w = (float(a) / 255.0f) * 0.5f;
            float k = 1.0f - w;
            // Storing the products in volatile floats makes them round before the additions. A
            // fused operation would skip that rounding, and a sum close to a half could then land
            // on the other integer.
            volatile float a_k = float(a) * k, c_k = float(c) * k;  // no fused multiply-add
            int a2 = byte(a_k + w * 255.0f);
            // Colours are capped at the new alpha, so the result is still a valid premultiplied
            // pixel.
            Px want{std::min(byte(c_k), a2), std::min(byte(c_k), a2),
                    std::min(byte(c_k + w * 168.0f), a2), a2};
            // Stops at the first mismatch, as a wrong formula could otherwise report up to 65536
            // failures.
            ASSERT_EQ(pixel(tinted, v, a), want) << "grey " << c << " alpha " << a;
        }
}

TEST(DisplayName, MakesTitlesFromNamesAndIds) {
    // The name is cut at its first dot, runs of separators become one space with none at the ends,
    // and each word's first character is upper-cased. An ampersand does not split words. Some
    // literals are written in two pieces because a hex escape takes in all hex digits after it,
    // such as the "ed" following \x9f.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"klondike", "Klondike"},
        {"spider-three-decks", "Spider Three Decks"},
        {"anglo.svgz", "Anglo"},
        {"thumb_and_pouch", "Thumb And Pouch"},
        {"", ""},
        {".svgz", ""},
        {"a.b.c", "A"},
        {"one -_|<> two", "One Two"},
        {"--lead--trail--", "Lead Trail"},
        {"aBC dEF", "ABC DEF"},  // the rest of a word is kept as it is
        {"1st-game", "1st Game"},
        {"\xc3\x9f" "ed", "SSed"},                // ß upper-cases to two letters
        {"\xc3\xa9lan vital", "\xc3\x89lan Vital"},  // é
        {"\xd0\xba\xd0\xbe\xd1\x82.svgz", "\xd0\x9a\xd0\xbe\xd1\x82"},  // кот
        {"a\xe3\x80\x80" "b\xc2\xa0" "c\td", "A B C D"},  // Unicode spaces split words
        {"x&y", "X&y"},
    };
    for (const Case& c : cases) EXPECT_EQ(theme::display_name(c.in), c.out) << c.in;
}

TEST(Parse, AcceptsPlainAndGzippedSvg) {
    std::string svg = grid_sheet_svg(130, 50);
    auto plain = theme::parse(bytes_of(svg));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->viewBoxF(), QRectF(0, 0, 130, 50));
    // The same text in a gzip wrapper must give the same document, as design files come packed
    // (.svgz) while the slot is plain SVG.
    auto packed = theme::parse(gzip(svg));
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->viewBoxF(), QRectF(0, 0, 130, 50));
}

TEST(Parse, KeepsFractionalDocumentSizes) {
    std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='1000.5' height='700.25'>"
        "<rect width='10' height='10'/></svg>";
    // There is no viewBox attribute, so the box has to come from width and height. Passing through
    // an integer size would lose the .5 and .25.
    auto document = theme::parse(bytes_of(svg));
    ASSERT_TRUE(document);
    EXPECT_DOUBLE_EQ(document->viewBoxF().width(), 1000.5);
    EXPECT_DOUBLE_EQ(document->viewBoxF().height(), 700.25);
}

TEST(Parse, RejectsBrokenDocumentsSilently) {
    for (const std::string& text : {std::string(), std::string("not svg at all"),
                                    std::string("<svg xmlns='http://www.w3.org/2000/svg'><rect"),
                                    std::string("\x1f\x8b garbage after a gzip signature")}) {
        // Capturing starts before the parse so that anything printed about the bad input is
        // caught. It must be ended on every pass, since GoogleTest allows one stderr capture at a
        // time.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(theme::parse(bytes_of(text))) << text;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << text;
    }
    testing::internal::CaptureStderr();
    // Here the gzip layer is sound and the XML inside is broken, so the failure comes after
    // unpacking.
    EXPECT_FALSE(theme::parse(gzip("<svg><unclosed")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(FontDatabase, HoldsTheEmbeddedCantarellOnce) {
    const FontDatabase& db = theme::font_database();
    // Qt reports a font it could not load as id -1, so 0 is already a good id.
    EXPECT_GE(db.regular_id, 0);
    EXPECT_GE(db.bold_id, 0);
    EXPECT_TRUE(db.families.contains("Cantarell"));
    // The same address on a second call shows that one shared database is handed out, not a new
    // one per call.
    EXPECT_EQ(&theme::font_database(), &db);
}

TEST(BoardArt, EmptySlotAndFeltAreWhatThePainterExpects) {
    std::span<const unsigned char> slot = theme::empty_slot_svg();
    // An exact byte count, so any edit to the embedded SVG has to change this number too.
    EXPECT_EQ(slot.size(), 497u);
    auto document = theme::parse(slot);
    ASSERT_TRUE(document);
    // EmptySlotIsTheGreenRoundedRectangle relies on this size for its pixel positions.
    EXPECT_EQ(document->viewBoxF(), QRectF(0, 0, 79, 123));

    std::span<const unsigned char> png = theme::felt_png();
    QImage felt = QImage::fromData(png.data(), int(png.size()), "PNG");
    ASSERT_FALSE(felt.isNull());
    EXPECT_EQ(felt.size(), QSize(256, 256));
    EXPECT_TRUE(felt.hasAlphaChannel());
    int max_alpha = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) max_alpha = std::max(max_alpha, qAlpha(felt.pixel(x, y)));
    // The felt must be visible somewhere but stay faint: 52 of 255 is about a fifth of full
    // opacity.
    EXPECT_GT(max_alpha, 0);
    EXPECT_LE(max_alpha, 52);
}
