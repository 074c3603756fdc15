// The status bar: its height, the widths of the time and score cells, the
// elided message and where each part ends.
#include "window_fixture.h"

#include <QImage>
#include <QTest>
#include <cmath>

namespace {

// Compared exactly by ink_columns, so it has to equal the bar's drawn colour to the last unit. If
// the bar's colour changes, every empty column would count as ink.
const QColor background("#f6f5f4");

// The pair's cell width: the wider of its two texts, rounded up.
double cell_width(WindowFixture& f, const QString& pair) {
    // The implicit width is what the text itself needs, not what the layout gave it, so the result
    // serves as an independent expectation for the laid-out cells. Texts of 37.2 and 52.4 give a
    // cell of 53.
    const double label = f.item(pair + "Label")->implicitWidth();
    const double value = f.item(pair + "Value")->implicitWidth();
    return std::ceil(std::max(label, value));
}

// Leftmost and rightmost columns in `box` holding a pixel that differs from
// the background: the drawn extent of a text.
std::pair<int, int> ink_columns(const QImage& image, const QRect& box) {
    // Both stay -1 when the box holds nothing but background. Callers use that to tell an empty
    // area from a drawn one.
    int left = -1, right = -1;
    for (int x = box.left(); x <= box.right(); ++x)
        for (int y = box.top(); y <= box.bottom(); ++y)
            if (image.pixelColor(x, y) != background) {
                // Columns are visited left to right, so the first one with ink fixes the left end,
                // while the right end is overwritten by each later one.
                if (left < 0)
                    left = x;
                right = x;
                // One differing pixel settles the column, and the rest of it need not be read.
                break;
            }
    return {left, right};
}

}  // namespace

// Each slot starts from a new WindowFixture and picks its own window size. Expected positions are
// worked out from that size and from measured text widths, so they hold for any font.
class StatusBarTest : public QObject {
    Q_OBJECT

private slots:
    void bar_is_one_line_plus_twelve_at_the_bottom() {
        WindowFixture f;
        f.show(1024, 640);
        const float h = f.line_height();
        const QRectF bar = f.scene_rect("statusBarRow");
        // The 12 is split into 6 above and 6 below the line. With a line height of 17 the bar is
        // 29 high and starts at y 611 in a window of 640.
        QCOMPARE(bar, QRectF(0, 640 - (h + 12), 1024, h + 12));
        for (const char* text : {"statusMessage", "timePairLabel", "timePairValue", "scorePairLabel", "scorePairValue"}) {
            const QRectF r = f.scene_rect(text);
            // The item's name is passed as the message, so a failure in the loop tells which text
            // is off.
            QVERIFY2(r.y() == bar.y() + 6 && r.height() == h, text);
        }
        // A long message does not make it taller.
        f.app().set_status_message(QString("Move the cards to the foundations, ").repeated(20));
        f.settle();
        // The whole rectangle is compared, so neither the height nor the position may react to the
        // message.
        QCOMPARE(f.scene_rect("statusBarRow"), bar);
    }

    void initial_cells() {
        WindowFixture f;
        f.show(1024, 640);
        QCOMPARE(f.item("timePairValue")->property("text").toString(), QStringLiteral("00:00:00"));
        QCOMPARE(f.item("timePairLabel")->property("text").toString(), QStringLiteral("Time:"));
        QCOMPARE(f.item("scorePairLabel")->property("text").toString(), QStringLiteral("Score:"));
        QCOMPARE(f.item("scorePairValue")->property("text").toString(), QStringLiteral("0"));
        // Label and value of a pair get cells of the same width, so one number per pair describes
        // the layout.
        const double wt = cell_width(f, "timePair");
        const double ws = cell_width(f, "scorePair");
        // "00:00:00" is wider than "Time:", and "Score:" wider than "0".
        QCOMPARE(wt, std::ceil(f.item("timePairValue")->implicitWidth()));
        QCOMPARE(ws, std::ceil(f.item("scorePairLabel")->implicitWidth()));
        // Left to right: message, 24, time label, time value, 24, score label, score value, 10.
        const QRectF score_value = f.scene_rect("scorePairValue");
        const QRectF score_label = f.scene_rect("scorePairLabel");
        const QRectF time_value = f.scene_rect("timePairValue");
        const QRectF time_label = f.scene_rect("timePairLabel");
        const QRectF message = f.scene_rect("statusMessage");
        // The chain is checked from the right, because the pairs are anchored to the right edge
        // and the message takes what is left over.
        QCOMPARE(score_value.right(), 1024.0 - 10);
        QCOMPARE(score_value.width(), ws);
        // The label's cell is the value's cell shifted left by its own width: same size, same
        // line, no gap between them. With a width of 40, the value covers 974 to 1014 and the
        // label 934 to 974.
        QCOMPARE(score_label, score_value.translated(-ws, 0));
        QCOMPARE(time_value.right(), score_label.left() - 24);
        QCOMPARE(time_value.width(), wt);
        QCOMPARE(time_label, time_value.translated(-wt, 0));
        QCOMPARE(message.left(), 10.0);
        QCOMPARE(message.right(), time_label.left() - 24);
    }

    void texts_are_centred_in_their_cells() {
        WindowFixture f;
        f.show(1024, 640);
        const QImage image = f.grab();
        for (const char* name : {"timePairLabel", "timePairValue", "scorePairLabel", "scorePairValue"}) {
            // Rounds outwards to whole pixels, so a cell with a fractional edge is still scanned
            // completely.
            const QRect cell = f.scene_rect(name).toAlignedRect();
            const auto [left, right] = ink_columns(image, cell);
            // Without ink both ends would be -1 and the centre below would mean nothing, so that
            // case fails first.
            QVERIFY2(left >= 0, name);
            // The right column is inclusive, hence the 1: ink in columns 10 to 19 spans 10 to 20
            // and has its centre at 15.
            const double ink_centre = (left + right + 1) / 2.0;
            const double cell_centre = cell.left() + cell.width() / 2.0;
            // Two pixels of slack, because a glyph's ink need not fill the width the font reserves
            // for it, and the cell was rounded to whole pixels.
            QVERIFY2(std::abs(ink_centre - cell_centre) <= 2, qPrintable(QString("%1: ink %2..%3 in %4+%5")
                                                                            .arg(name).arg(left).arg(right)
                                                                            .arg(cell.left()).arg(cell.width())));
        }
        // "Time:" is narrower than its cell, so it leaves a gap on either side.
        const QRect label = f.scene_rect("timePairLabel").toAlignedRect();
        const auto [left, right] = ink_columns(image, label);
        // Shows that the cell really has room to spare, without which a left-aligned label could
        // pass for a centred one.
        QVERIFY(left > label.left() + 2 && right < label.right() - 2);
    }

    void without_score_the_time_ends_10_from_the_edge() {
        WindowFixture f;
        f.show(1024, 640);
        f.app().set_show_score(false);
        f.settle();
        // Searched directly because the items are expected to be missing: hiding the score removes
        // them from the tree instead of making them invisible.
        QVERIFY(!f.quick()->findChild<QQuickItem*>("scorePairLabel"));
        QVERIFY(!f.quick()->findChild<QQuickItem*>("scorePairValue"));
        // With the score gone, the time pair takes over its distance of 10 from the edge, and the
        // freed width goes to the message.
        QCOMPARE(f.scene_rect("timePairValue").right(), 1024.0 - 10);
        QCOMPARE(f.scene_rect("statusMessage").right(), f.scene_rect("timePairLabel").left() - 24);
        // Back on: the score comes back with its current text.
        f.app().set_score_text("52");
        f.app().set_show_score(true);
        f.settle();
        QCOMPARE(f.item("scorePairValue")->property("text").toString(), QStringLiteral("52"));
        QCOMPARE(f.scene_rect("scorePairValue").right(), 1024.0 - 10);
        QCOMPARE(f.scene_rect("timePairValue").right(), f.scene_rect("scorePairLabel").left() - 24);
    }

    void wider_values_widen_both_cells_and_narrow_the_message() {
        WindowFixture f;
        f.show(1024, 640);
        // Taken before any change, so the loss of width can be compared with the growth of the
        // cells.
        const double message_before = f.scene_rect("statusMessage").width();
        const double ws_before = cell_width(f, "scorePair");
        f.app().set_score_text("-1234567890");
        f.settle();
        const double ws = cell_width(f, "scorePair");
        QVERIFY(ws > ws_before);
        // At first the label "Score:" set the width of the pair; now the longer value does, and
        // the label's cell has to grow along with it.
        QCOMPARE(ws, std::ceil(f.item("scorePairValue")->implicitWidth()));
        QCOMPARE(f.scene_rect("scorePairLabel").width(), ws);
        QCOMPARE(f.scene_rect("scorePairValue").width(), ws);
        // Both cells of the pair grow, so the message pays twice. If the width goes from 40 to 85,
        // the message loses 90.
        QCOMPARE(f.scene_rect("statusMessage").width(), message_before - 2 * (ws - ws_before));

        // The time pair sits left of the score, so its right end stays put while it grows towards
        // the message.
        const double wt_before = cell_width(f, "timePair");
        f.app().set_time_text("1000:00:00");
        f.settle();
        const double wt = cell_width(f, "timePair");
        QVERIFY(wt > wt_before);
        QCOMPARE(f.scene_rect("timePairLabel").width(), wt);
        QCOMPARE(f.scene_rect("timePairValue").width(), wt);
        QCOMPARE(f.scene_rect("timePairValue").right(), f.scene_rect("scorePairLabel").left() - 24);
    }

    void long_message_is_elided_on_one_line() {
        WindowFixture f;
        // A smaller window than in the tests above, so that the repeated sentence is certain to
        // overflow.
        f.show(640, 480);
        const QString long_message = QString("Deal the next row of cards onto the tableau. ").repeated(10);
        f.app().set_status_message(long_message);
        f.settle();
        QQuickItem* message = f.item("statusMessage");
        const QRectF r = f.scene_rect("statusMessage");
        QCOMPARE(message->property("truncated").toBool(), true);
        QCOMPARE(message->property("lineCount").toInt(), 1);
        // The line height is converted because QCOMPARE wants the same type on both sides.
        QCOMPARE(r.height(), double(f.line_height()));
        QCOMPARE(r.left(), 10.0);
        QCOMPARE(r.right(), f.scene_rect("timePairLabel").left() - 24);
        // The pairs keep their full widths.
        QCOMPARE(f.scene_rect("timePairLabel").width(), cell_width(f, "timePair"));
        QCOMPARE(f.scene_rect("scorePairValue").right(), 640.0 - 10);
        // What is drawn stays within the message cell: nothing spills into the
        // gap before "Time:" or below the line.
        const QImage image = f.grab();
        // The gap is 24 wide, but only 22 columns are scanned, starting one past the message. With
        // the message ending at 300.5 these are 301 to 322, short of "Time:" at 324.5, so rounding
        // cannot bring the label's ink into the strip.
        const QRect gap(int(r.right()) + 1, int(r.top()), 22, int(r.height()));
        QCOMPARE(ink_columns(image, gap).first, -1);
        // A short message fits whole.
        f.app().set_status_message("Stock left: 24");
        f.settle();
        // The item fetched before the change is asked again, so the elision has to be undone on
        // the same item.
        QCOMPARE(message->property("truncated").toBool(), false);
    }

    void narrow_window_only_narrows_the_message() {
        WindowFixture f;
        f.show(1024, 640);
        f.app().set_status_message("Redeals left: 2");
        f.settle();
        // Measured before the resize. The texts do not change, so the pairs must have exactly
        // these widths afterwards.
        const double wt = cell_width(f, "timePair");
        const double ws = cell_width(f, "scorePair");
        f.resize(400, 320);
        QCOMPARE(f.scene_rect("scorePairValue").right(), 400.0 - 10);
        QCOMPARE(f.scene_rect("scorePairValue").width(), ws);
        QCOMPARE(f.scene_rect("timePairValue").width(), wt);
        const QRectF message = f.scene_rect("statusMessage");
        QCOMPARE(message.left(), 10.0);
        QCOMPARE(message.right(), f.scene_rect("timePairLabel").left() - 24);
        // Margins and gaps take 68, each pair takes two cells. With widths of 60 and 40 that
        // leaves 400 - 68 - 200 = 132 for the message.
        QCOMPARE(message.width(), 400 - 10 - 24 - 2 * wt - 24 - 2 * ws - 10);
    }

    void empty_message_still_takes_the_free_width() {
        WindowFixture f;
        f.show(1024, 640);
        const QRectF message = f.scene_rect("statusMessage");
        // No message has been set in this test, so this confirms the starting condition the test
        // depends on.
        QCOMPARE(f.app().status_message(), QString());
        QCOMPARE(message.left(), 10.0);
        QCOMPARE(message.right(), f.scene_rect("timePairLabel").left() - 24);
        // A bound that does not depend on the pairs' positions: an empty text must not collapse to
        // its own width of nothing.
        QVERIFY(message.width() > 500);
    }
};

QTEST_MAIN(StatusBarTest)
#include "test_statusbar.moc"
