// The embedded toolbar icons and their recolouring.
#include "tinted_icon.h"

#include <QGuiApplication>
#include <QTest>
#include <cstdlib>

namespace {

// One row of expectations; each test that loops over the table uses name both to fetch the icon
// and, in QVERIFY2, as the message that tells which icon failed.
struct Icon {
    const char* name;
    QSize size;
    // False demands a second colour rather than merely allowing one, see
    // symbols_are_single_coloured().
    bool single_colour;
};

const Icon icons[] = {
    {"new-game.svg", {16, 16}, true}, {"restart.svg", {16, 16}, true},
    {"select-game.svg", {16, 16}, true}, {"undo.svg", {16, 16}, true},
    {"redo.svg", {16, 16}, true},      {"hint.svg", {16, 16}, true},
    {"leave-fullscreen.svg", {16, 16}, true}, {"deal.svg", {32, 32}, false},
};

// Number of pixels with any coverage.
int drawn_pixels(const QImage& image) {
    int n = 0;
    // The comparison is worked out before +=, so a pixel adds 0 or 1 however faint it is.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

}  // namespace

class ToolbarIconsTest : public QObject {
    Q_OBJECT

private slots:
    void every_icon_is_embedded_at_its_size() {
        for (const Icon& icon : icons) {
            // A failed check leaves the slot at once, so the icons further down the table go
            // untested in that run.
            QCOMPARE(icon_natural_size(icon.name), icon.size);
            const QImage image = render_icon(icon.name, {48, 48}, false, {});
            QCOMPARE(image.size(), QSize(48, 48));
            // Something drawn, but not a filled square.
            const int drawn = drawn_pixels(image);
            // 48 * 48 is 2304, so in whole numbers the count must lie from 231 to 2072.
            QVERIFY2(drawn > 48 * 48 / 10 && drawn < 48 * 48 * 9 / 10, icon.name);
        }
    }

    void symbols_are_single_coloured() {
        // Drawn in the text colour alone, so that recolouring loses nothing.
        for (const Icon& icon : icons) {
            const QImage image =
                render_icon(icon.name, {64, 64}, false, {}).convertToFormat(QImage::Format_RGBA8888);
            bool other_colour = false;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.alpha() < 128)
                        continue;  // edge pixels carry rounding of the premultiplied form
                    // One solid pixel more than 2 steps off #2e3436 in one channel is enough: red
                    // 0x30 passes, red 0x31 sets the flag for the whole icon.
                    other_colour |= std::abs(c.red() - 0x2e) > 2 || std::abs(c.green() - 0x34) > 2 ||
                                    std::abs(c.blue() - 0x36) > 2;
                }
            }
            // Checks both ways: a single-coloured icon fails on a stray colour, and deal.svg fails
            // when no other colour is found.
            QVERIFY2(other_colour != icon.single_colour, icon.name);
        }
    }

    void tint_keeps_coverage_and_replaces_colour() {
        const QColor tint("#929595");
        for (const Icon& icon : icons) {
            const QImage own = render_icon(icon.name, {24, 24}, false, {});
            const QImage tinted = render_icon(icon.name, {24, 24}, true, tint);
            QCOMPARE(tinted.format(), QImage::Format_RGBA8888_Premultiplied);
            for (int y = 0; y < 24; ++y) {
                for (int x = 0; x < 24; ++x) {
                    const QColor a = own.pixelColor(x, y);
                    const QColor b = tinted.pixelColor(x, y);  // straight (not premultiplied) colour
                    // Coverage is compared before colour, since the colour check below depends on
                    // alpha. Where alpha is 0 no colour is compared, as premultiplied storage
                    // keeps none.
                    QCOMPARE(b.alpha(), a.alpha());
                    if (b.alpha() == 255) {
                        QCOMPARE(b.name(), tint.name());
                    } else if (b.alpha() > 0) {
                        // Premultiplied storage rounds faint pixels' colour.
                        const int slack = 255 / b.alpha() + 1;
                        // At alpha 10 the slack is 26: red 146 is stored as 6 and read back as
                        // 153, off by 7. At alpha 200 it is only 2.
                        QVERIFY(std::abs(b.red() - tint.red()) <= slack);
                        QVERIFY(std::abs(b.green() - tint.green()) <= slack);
                        QVERIFY(std::abs(b.blue() - tint.blue()) <= slack);
                    }
                }
            }
        }
    }

    void unknown_names_and_empty_sizes_give_nothing() {
        QVERIFY(icon_natural_size("no-such-icon.svg").isEmpty());
        QVERIFY(render_icon("no-such-icon.svg", {16, 16}, true, Qt::black).isNull());
        // The name is known here, so the zero width alone must give the null image.
        QVERIFY(render_icon("undo.svg", {0, 16}, false, {}).isNull());
        // Not an SVG picture: the window icon is embedded elsewhere, never here.
        QVERIFY(render_icon("vornelle-solitaire.png", {16, 16}, false, {}).isNull());
    }
};

// The class with Q_OBJECT lives in a .cpp file, so its moc output must be included below it;
// without that the meta-object is missing.
QTEST_MAIN(ToolbarIconsTest)
#include "test_toolbar_icons.moc"
