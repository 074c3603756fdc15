// The game chooser: its box size, the opening scroll offset, the link with
// chooser_index, clicks and double clicks on rows, and Cancel and Select.
#include "dialog_helpers.h"

#include <QTest>

namespace {

// Drives the game chooser in a real window and checks both sides of it: the properties and
// recorded calls of the app, and the geometry and colours of the items found by name. Tests go
// through open(), which fills the names and the index before showing the dialog, because the
// scroll offset is worked out when the dialog opens. Items are looked up from the loaded dialog,
// so it has to be showing first; otherwise the lookups give null. Each test, and each case in a
// table, gets its own window.
QStringList titles(int n) {
    QStringList names;
    // Pads the number to two digits, so 7 becomes "Game 07".
    for (int i = 0; i < n; ++i) names << QString("Game %1").arg(i, 2, 10, QChar('0'));
    return names;
}

QQuickItem* chooser(WindowFixture& f) { return dialog_of(f, "chooserHost"); }
QQuickItem* list(WindowFixture& f) { return item_named(chooser(f), "chooserList"); }
QList<QQuickItem*> rows(WindowFixture& f) { return items_named(chooser(f), "chooserRow"); }

void open(WindowFixture& f, int rows, int index) {
    f.app().set_game_names(titles(rows));
    f.app().set_chooser_index(index);
    f.app().set_chooser_visible(true);
    f.settle();
}

// The window height that makes the visible list h px high.
int window_height_for_list(WindowFixture& f, qreal h) {
    const qreal title = item_named(chooser(f), "chooserTitle")->property("implicitHeight").toReal();
    // Adds up what surrounds the list: 2 for the frame's border, 94 for padding, gaps and the
    // button row (2 * 16 + 2 * 14 + 34), the title, and the 40 px by which the box stays shorter
    // than the window. This holds only while the box is under its 430 px limit. The dialog must be
    // open, as the title is measured from it.
    return int(h + 2 + 94 + title + 40);
}

}  // namespace

class ChooserTest : public QObject {
    Q_OBJECT

private slots:
    void box_is_340_wide_and_430_high_at_most() {
        struct Case { int window_height; qreal box_height; };
        // The box is 40 px shorter than the window, up to 430. A window of 470 is exactly where
        // the limit begins, and 400 gives 360.
        for (Case c : {Case{1000, 430}, Case{470, 430}, Case{400, 360}, Case{320, 280}}) {
            WindowFixture f;
            f.show(800, c.window_height);
            open(f, 91, 0);
            QQuickItem* box = item_named(chooser(f), "dialogBox");
            QCOMPARE(box->width(), 340.0);
            QCOMPARE(box->height(), c.box_height);
            QCOMPARE(box->x(), centred(800, 340));
            QCOMPARE(box->y(), centred(c.window_height, c.box_height));
            // Title, list frame and buttons fill the box with 16 px padding and 14 px gaps.
            const QRectF frame = scene_rect_of(item_named(chooser(f), "chooserFrame"));
            const QRectF buttons = scene_rect_of(item_named(chooser(f), "chooserButtons"));
            const QRectF b = scene_rect_of(box);
            // The box's 340 less 16 px of padding on either side.
            QCOMPARE(frame.width(), 308.0);
            QCOMPARE(buttons.bottom(), b.bottom() - 16);
            QCOMPARE(buttons.top() - 14, frame.bottom());
            QCOMPARE(buttons.right(), b.right() - 16);
        }
    }

    void every_row_exists_at_once() {
        WindowFixture f;
        f.show();
        open(f, 91, 0);
        const QList<QQuickItem*> all = rows(f);
        // Rows far outside the view exist as well, so a test can reach a row by its index without
        // scrolling to it.
        QCOMPARE(all.size(), 91);
        QCOMPARE(all[90]->y(), 23.0 * 90);
        QCOMPARE(list(f)->property("contentHeight").toReal(), 23.0 * 91);
    }

    void opening_offset_puts_the_selected_row_mid_list() {
        struct Case { int rows; int index; qreal h; qreal offset; };
        // The offset is the selected row's top less half the view, kept between 0 and the end of
        // the list. For row 90 that is 2070 - 150 = 1920, cut to 1793; five rows are only 115 px
        // high, so they cannot scroll at all.
        const Case cases[] = {
            {91, 0, 300, 0},        // the first row: no scroll
            {91, 45, 300, 885},     // 23 * 45 - 150
            {91, 90, 300, 1793},    // the end of the list: 23 * 91 - 300
            {5, 4, 300, 0},         // a list shorter than the view
            {91, -1, 300, 0},       // no selection
        };
        for (const Case& c : cases) {
            WindowFixture f;
            f.show(800, 640);
            open(f, c.rows, c.index);
            // The height depends on the title, which can be measured only in an open dialog. So
            // the chooser is opened once to measure, hidden, and opened again at the final size,
            // where the offset under test is set.
            const int height = window_height_for_list(f, c.h);
            f.app().set_chooser_visible(false);
            f.resize(800, height);
            f.app().set_chooser_visible(true);
            f.settle();
            QCOMPARE(list(f)->height(), c.h);
            QCOMPARE(list(f)->property("contentY").toReal(), c.offset);
        }
    }

    void reopening_scrolls_afresh_and_keys_never_scroll() {
        WindowFixture f;
        f.show(800, 640);
        open(f, 91, 45);
        const qreal opened = list(f)->property("contentY").toReal();
        QVERIFY(opened > 0);
        for (int i = 0; i < 30; ++i) f.key(Qt::Key_Down);
        QCOMPARE(f.app().chooser_index(), 75);
        QCOMPARE(list(f)->property("contentY").toReal(), opened);
        // Scrolls to the top by hand, so the offset found after reopening must have been worked
        // out anew.
        list(f)->setProperty("contentY", 0);
        f.app().set_chooser_visible(false);
        f.settle();
        f.app().set_chooser_visible(true);
        f.settle();
        // The index is now 75, 30 rows of 23 px further down than at the first opening, so the
        // offset must be larger.
        QVERIFY(list(f)->property("contentY").toReal() > opened);
    }

    void selection_follows_the_index_both_ways() {
        WindowFixture f;
        f.show();
        open(f, 10, 5);
        QCOMPARE(chooser(f)->property("selected_index").toInt(), 5);
        f.key(Qt::Key_Down);
        QCOMPARE(chooser(f)->property("selected_index").toInt(), 6);
        f.click(centre_of(item_named(chooser(f), "selectButton")));
        QCOMPARE(f.calls, QStringList{"chooser_response true 6"});
        // A click on a row sets the index at once and answers nothing.
        f.calls.clear();
        f.click(centre_of(rows(f)[2]));
        QCOMPARE(f.app().chooser_index(), 2);
        QVERIFY(f.calls.isEmpty());
        // The link still holds after the chooser wrote the index itself.
        f.app().set_chooser_index(7);
        // In QML, assigning to a property removes a plain binding on it. A one-way link would
        // therefore have stopped following the app after the click above.
        QCOMPARE(chooser(f)->property("selected_index").toInt(), 7);
    }

    void selected_row_is_blue_with_white_text() {
        WindowFixture f;
        f.show();
        open(f, 10, 1);
        const QImage frame = f.grab();
        const QRectF r0 = scene_rect_of(rows(f)[0]);
        const QRectF r1 = scene_rect_of(rows(f)[1]);
        // Probes near the row's top right corner, away from the title's text, so only the
        // background is read. Zero tolerance asks for the exact colour.
        QVERIFY(same_colour(frame.pixelColor(QPoint(int(r1.right()) - 3, int(r1.top()) + 2)), QColor("#3584e4"), 0));
        QVERIFY(same_colour(frame.pixelColor(QPoint(int(r0.right()) - 3, int(r0.top()) + 2)), QColor("#ffffff"), 0));
        QCOMPARE(rows(f)[1]->x(), 0.0);
        // The 308 px frame less a 1 px border on each side.
        QCOMPARE(r1.width(), 306.0);
    }

    void double_click_selects_and_answers() {
        WindowFixture f;
        f.show();
        open(f, 10, 0);
        const QPoint at = centre_of(rows(f)[3]);
        QTest::mouseDClick(f.quick(), Qt::LeftButton, {}, at);
        f.settle();
        QCOMPARE(f.app().chooser_index(), 3);
        // Exactly one answer, already carrying the new index: the row is selected before the
        // response is sent.
        QCOMPARE(f.calls, QStringList{"chooser_response true 3"});
    }

    void other_buttons_select_nothing() {
        WindowFixture f;
        f.show();
        open(f, 10, 0);
        f.click(centre_of(rows(f)[4]), Qt::RightButton);
        f.click(centre_of(rows(f)[4]), Qt::MiddleButton);
        QCOMPARE(f.app().chooser_index(), 0);
        QVERIFY(f.calls.isEmpty());
    }

    void cancel_and_select_answer_with_the_current_index() {
        WindowFixture f;
        f.show();
        open(f, 0, -1);  // an empty list: both buttons still answer
        f.click(centre_of(item_named(chooser(f), "cancelButton")));
        // This click lands only because Cancel did not close the dialog itself; the buttons report
        // an answer and leave hiding to the handler.
        f.click(centre_of(item_named(chooser(f), "selectButton")));
        QCOMPARE(f.calls, (QStringList{"chooser_response false -1", "chooser_response true -1"}));
        QCOMPARE(item_named(chooser(f), "cancelButton")->width(), 85.0);
        QCOMPARE(item_named(chooser(f), "selectButton")->width(), 85.0);
    }

    void button_faces_follow_hover_and_press() {
        WindowFixture f;
        f.show();
        open(f, 10, 0);
        QQuickItem* cancel = item_named(chooser(f), "cancelButton");
        const QRectF r = scene_rect_of(cancel);
        const QPoint probe(int(r.left()) + 6, int(r.top()) + 6);
        QVERIFY(same_colour(f.grab().pixelColor(probe), QColor("#f6f5f4")));
        f.move(probe);
        f.settle();
        QVERIFY(same_colour(f.grab().pixelColor(probe), QColor("#ffffff"), 0));
        f.press(probe);
        f.settle();
        QVERIFY(same_colour(f.grab().pixelColor(probe), QColor("#dad6d2"), 0));
        // Leaves the button with the mouse still held down. A release outside must not count as a
        // click, so no answer is recorded.
        f.move(QPoint(5, 5), Qt::LeftButton);
        f.release(QPoint(5, 5));
        QVERIFY(f.calls.isEmpty());
    }
};

// The Q_OBJECT class is defined in this .cpp, so the generated .moc has to be included after it
// for the test to link.
QTEST_MAIN(ChooserTest)
#include "test_chooser.moc"
