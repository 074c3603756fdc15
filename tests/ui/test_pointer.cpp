// Pointer input on the board area: buttons, touch, capture outside the area,
// cancel, motion without a button, the pointer shape, and what blocks input:
// a shown dialog and an open menu's click-away area.
#include "board_items.h"
#include "window_fixture.h"

#include <QPointingDevice>
#include <QTest>

namespace {

// A point given relative to the board area, in window coordinates.
QPoint on_board(WindowFixture& f, int x, int y) {
    // The area is measured on each call, so the same offset gives another window point once the
    // area has moved. Its origin is cut to whole pixels before the offset is added.
    const QRectF board = f.scene_rect("boardArea");
    return QPoint(int(board.x()) + x, int(board.y()) + y);
}

}  // namespace

// Each test builds its own fixture and compares the lines in its calls list. Positions there are
// relative to the board area, and a press also carries a button number and whether it came from
// touch.
class PointerTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with buttons() by the _data suffix and runs that test once for each row.
    void buttons_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("number");
        QTest::newRow("left") << Qt::LeftButton << 1;
        QTest::newRow("middle") << Qt::MiddleButton << 2;
        QTest::newRow("right") << Qt::RightButton << 3;
        // Back and forward share number 3 with the right button.
        QTest::newRow("back") << Qt::BackButton << 3;
        QTest::newRow("forward") << Qt::ForwardButton << 3;
    }

    void buttons() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, number);
        WindowFixture f;
        f.show(800, 600);
        f.press(on_board(f, 40, 30), button);
        // The release lies at another point than the press, so the list shows that each reports
        // its own position. No motion is expected between them.
        f.release(on_board(f, 41, 32), button);
        QCOMPARE(f.calls, (QStringList{QString("board_press 40 30 %1 false").arg(number), "board_release 41 32"}));
    }

    void touch() {
        WindowFixture f;
        f.show(800, 600);
        // The device is static so that it is created once and outlives the events that point to
        // it.
        static QPointingDevice* screen = QTest::createTouchDevice();
        // Each touchEvent() statement sends its event when the temporary object dies at the end of
        // the line, so press, move and release arrive one by one. Point id 0 ties them into one
        // touch.
        QTest::touchEvent(f.quick(), screen).press(0, on_board(f, 20, 25));
        QTest::touchEvent(f.quick(), screen).move(0, on_board(f, 30, 35));
        QTest::touchEvent(f.quick(), screen).release(0, on_board(f, 30, 35));
        // value(0) gives an empty string for an empty list, so a missing press fails the
        // comparison instead of stopping the program. Touch counts as button 1.
        QCOMPARE(f.calls.value(0), QString("board_press 20 25 1 true"));
        QCOMPARE(f.calls.last(), QString("board_release 30 35"));
        // The number of motion lines is left open; only this position has to be among them.
        QVERIFY(f.calls.contains("board_motion 30 35"));
        QVERIFY(!f.calls.contains("board_cancel"));
    }

    void touch_as_mouse_events() {
        // Some platforms hand a touch over as mouse events from the touch screen.
        WindowFixture f;
        f.show(800, 600);
        static QPointingDevice* screen = QTest::createTouchDevice();
        const QPoint at = on_board(f, 12, 14);
        // The event is built by hand because it must name the touch screen as its device. The
        // buttons argument is the state after the event: left held here, none on the release.
        QMouseEvent press(QEvent::MouseButtonPress, at, at, f.quick()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, {}, screen);
        QCoreApplication::sendEvent(f.quick(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, f.quick()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, {}, screen);
        QCoreApplication::sendEvent(f.quick(), &release);
        // The last word of the press is true although a mouse event came in, so it follows the
        // device and not the event type.
        QCOMPARE(f.calls, (QStringList{"board_press 12 14 1 true", "board_release 12 14"}));
    }

    void motion_without_a_button() {
        WindowFixture f;
        f.show(800, 600);
        f.move(on_board(f, 10, 10));
        f.move(on_board(f, 15, 12));
        QVERIFY(!f.calls.isEmpty());
        QCOMPARE(f.calls.last(), QString("board_motion 15 12"));
        // The count of motions is not fixed, but a press, release or cancel among them would be
        // wrong.
        for (const QString& call : f.calls)
            QVERIFY2(call.startsWith("board_motion"), qPrintable(call));
    }

    void capture_outside_the_area() {
        WindowFixture f;
        f.show(800, 600);
        const QRectF board = f.scene_rect("boardArea");
        f.press(on_board(f, 50, 20));
        // Up over the toolbar and the menu bar, then out of the window.
        f.move(QPoint(60, 5), Qt::LeftButton);
        // The window is 800 px wide, so x 900 lies beyond its right edge. The held button keeps
        // the area receiving the pointer.
        f.move(QPoint(900, 5), Qt::LeftButton);
        f.release(QPoint(900, 5));
        // Window y 5 is turned into the area's own coordinate. If the area began at y 70, this
        // would be -65.
        const int dy = 5 - int(board.y());
        QCOMPARE(f.calls, (QStringList{"board_press 50 20 1 false", QString("board_motion 60 %1").arg(dy),
                                       QString("board_motion 900 %1").arg(dy),
                                       QString("board_release 900 %1").arg(dy)}));
        // This proves that the points really lay above the area. Otherwise the test could pass
        // without ever leaving it.
        QVERIFY(dy < 0);
    }

    void only_the_starting_button_ends_the_gesture() {
        WindowFixture f;
        f.show(800, 600);
        f.press(on_board(f, 10, 10), Qt::LeftButton);
        f.move(on_board(f, 20, 10), Qt::LeftButton);
        f.press(on_board(f, 20, 10), Qt::RightButton, Qt::LeftButton);
        // This release at x 22 leaves no line at all. The left button began the gesture and is
        // still down, so motion goes on to x 30 and only the left release ends it.
        f.release(on_board(f, 22, 10), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
        f.move(on_board(f, 30, 10), Qt::LeftButton);
        f.release(on_board(f, 30, 10), Qt::LeftButton);
        QCOMPARE(f.calls, (QStringList{"board_press 10 10 1 false", "board_motion 20 10",
                                       "board_press 20 10 3 false", "board_motion 30 10",
                                       "board_release 30 10"}));
    }

    void cancel_when_the_grab_is_lost() {
        WindowFixture f;
        f.show(800, 600);
        auto* pointer = f.item("boardPointer");
        f.press(on_board(f, 10, 10));
        // Taking the grab away by hand stands for anything else that might take it while the
        // button is down.
        pointer->ungrabMouse();
        QCOMPARE(f.calls, (QStringList{"board_press 10 10 1 false", "board_cancel"}));
        // The gesture is over: a late release and another lost grab say nothing.
        f.calls.clear();
        f.release(on_board(f, 10, 10));
        pointer->ungrabMouse();
        // Only these two lines are ruled out; other calls, such as a motion, may appear.
        QVERIFY(!f.calls.contains("board_cancel"));
        QVERIFY(!f.calls.contains("board_release 10 10"));
    }

    void touch_cancel() {
        WindowFixture f;
        f.show(800, 600);
        static QPointingDevice* screen = QTest::createTouchDevice();
        QTest::touchEvent(f.quick(), screen).press(0, on_board(f, 20, 25));
        // A touch cancel carries no points, only the device, so it is sent straight to the window.
        QTouchEvent cancel(QEvent::TouchCancel, screen);
        QCoreApplication::sendEvent(f.quick(), &cancel);
        QCOMPARE(f.calls.join(", "), QString("board_press 20 25 1 true, board_cancel"));
    }

    void no_cancel_after_a_normal_release() {
        WindowFixture f;
        f.show(800, 600);
        f.press(on_board(f, 10, 10));
        f.release(on_board(f, 10, 10));
        // The release has already closed the gesture, so losing the grab now must not add a
        // cancel.
        f.item("boardPointer")->ungrabMouse();
        f.settle();
        QCOMPARE(f.calls, (QStringList{"board_press 10 10 1 false", "board_release 10 10"}));
    }

    void press_gives_the_focus_to_the_key_scope() {
        WindowFixture f;
        f.show(800, 600);
        // The focus is first moved elsewhere and checked, or the last comparison could pass
        // without the press doing anything.
        f.item("boardArea")->forceActiveFocus();
        QCOMPARE(f.quick()->activeFocusItem(), f.item("boardArea"));
        f.press(on_board(f, 10, 10));
        QCOMPARE(f.quick()->activeFocusItem(), f.item("keyScope"));
    }

    void pointer_shape_follows_board_cursor() {
        WindowFixture f;
        f.show(800, 600);
        QQuickItem* pointer = f.item("boardPointer");
        QCOMPARE(pointer->cursor().shape(), Qt::ArrowCursor);
        f.app().set_board_cursor(BoardCursor::Grab);
        QCOMPARE(pointer->cursor().shape(), Qt::OpenHandCursor);
        f.app().set_board_cursor(BoardCursor::Grabbing);
        QCOMPARE(pointer->cursor().shape(), Qt::ClosedHandCursor);
        // A value other than the ones tested by name falls back to the arrow. It follows Grabbing,
        // so the shape has to change from the closed hand for this to pass.
        f.app().set_board_cursor(static_cast<BoardCursor>(7));
        QCOMPARE(pointer->cursor().shape(), Qt::ArrowCursor);
        f.app().set_board_cursor(BoardCursor::Default);
        QCOMPARE(pointer->cursor().shape(), Qt::ArrowCursor);
    }

    void dialogs_block_the_board_data() {
        // The string picks which of the four flags the test body sets.
        QTest::addColumn<QString>("dialog");
        QTest::newRow("chooser") << "chooser";
        QTest::newRow("message") << "message";
        QTest::newRow("stats") << "stats";
        QTest::newRow("shortcuts") << "shortcuts";
    }

    void dialogs_block_the_board() {
        QFETCH(QString, dialog);
        WindowFixture f;
        f.show(800, 600);
        AppWindow& w = f.app();
        if (dialog == "chooser") w.set_chooser_visible(true);
        if (dialog == "message") w.set_message_visible(true);
        if (dialog == "stats") w.set_stats_visible(true);
        if (dialog == "shortcuts") w.set_shortcuts_visible(true);
        f.settle();
        // Hover, a left drag, a right click and a wheel turn all go to points over the board, so
        // each kind of input is tried against the dialog.
        f.move(on_board(f, 10, 10));
        f.move(on_board(f, 20, 20));
        f.press(on_board(f, 20, 20), Qt::LeftButton);
        f.move(on_board(f, 30, 30), Qt::LeftButton);
        f.release(on_board(f, 30, 30), Qt::LeftButton);
        f.click(on_board(f, 20, 20), Qt::RightButton);
        // The empty point is the pixel delta. The angle delta of 120 is one notch of an ordinary
        // wheel.
        QWheelEvent wheel(on_board(f, 20, 20), f.quick()->mapToGlobal(on_board(f, 20, 20)), {}, {0, 120},
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(f.quick(), &wheel);
        // The menu bar and the toolbar are covered too.
        f.click(QPoint(10, 5));
        // The y position is taken from the toolbar itself, 20 px below its top.
        f.click(QPoint(20, int(f.scene_rect("toolbarRow").y()) + 20));
        // A click outside the shortcuts sheet's box closes the sheet, and
        // that is all it does.
        if (dialog == "shortcuts")
            QVERIFY(f.calls.removeAll("shortcuts_close") > 0);
        // Whatever is still in the list got past the dialog, and the message prints it.
        QVERIFY2(f.calls.isEmpty(), qPrintable(f.calls.join(", ")));
        // The click at (10, 5) falls on the menu bar, so an index other than -1 would mean that it
        // opened a menu.
        QCOMPARE(w.open_menu_index(), -1);
        // The host leaves with its flag, and the board hears the pointer again
        // (Qt may first report the pointer it now finds over the board).
        w.set_chooser_visible(false);
        w.set_message_visible(false);
        w.set_stats_visible(false);
        w.set_shortcuts_visible(false);
        f.settle();
        f.click(on_board(f, 5, 6));
        // The list was empty before the dialog went away, so after this it holds only what the
        // click caused.
        f.calls.removeIf([](const QString& call) { return call.startsWith("board_motion"); });
        QCOMPARE(f.calls, (QStringList{"board_press 5 6 1 false", "board_release 5 6"}));
    }

    void dialog_hosts_exist_only_while_shown() {
        WindowFixture f;
        f.show(800, 600);
        for (const char* host : {"chooserHost", "messageHost", "statsHost", "shortcutsHost"})
            QVERIFY(f.item(host)->childItems().isEmpty());
        f.app().set_stats_visible(true);
        f.settle();
        QCOMPARE(f.item("statsHost")->childItems().size(), 1);
        // The host fills the whole window, which lets it cover the menu bar and toolbar as well as
        // the board.
        QCOMPARE(f.scene_rect("statsHost"), QRectF(0, 0, 800, 600));
        QVERIFY(f.item("messageHost")->childItems().isEmpty());
        f.app().set_stats_visible(false);
        f.settle();
        QVERIFY(f.item("statsHost")->childItems().isEmpty());
    }

    void click_away_closes_the_menu_and_nothing_else() {
        WindowFixture f;
        f.show(800, 600);
        f.app().set_open_menu_index(0);
        f.app().set_submenu_visible(true);
        f.settle();
        const QRectF away = f.scene_rect("clickAway");
        // The area starts below the menu bar, which is one line of text plus 8 px, and takes the
        // rest of the window. With a line height of 17 it would start at y 25 and be 575 px high.
        QCOMPARE(away, QRectF(0, f.line_height() + 8, 800, 600 - f.line_height() - 8));
        // The focus is put on the board so that its return to the key scope can be seen after the
        // click.
        f.item("boardArea")->forceActiveFocus();
        f.move(on_board(f, 90, 90));
        f.move(on_board(f, 100, 100));
        // A press released elsewhere is no click: the menu stays.
        f.press(on_board(f, 100, 100));
        f.move(QPoint(5, 5), Qt::LeftButton);
        f.release(QPoint(5, 5));
        QCOMPARE(f.app().open_menu_index(), 0);
        f.click(on_board(f, 100, 100));
        QCOMPARE(f.app().open_menu_index(), -1);
        QCOMPARE(f.app().submenu_visible(), false);
        QCOMPARE(f.quick()->activeFocusItem(), f.item("keyScope"));
        // None of the moves, the press or the click over the area reached the board.
        QVERIFY2(f.calls.isEmpty(), qPrintable(f.calls.join(", ")));
        // With the menus closed the area is gone and the board hears clicks.
        f.click(on_board(f, 100, 100));
        QCOMPARE(f.calls.value(0), QString("board_press 100 100 1 false"));
    }

    // The area moves and changes size under a held button (the toolbar
    // hidden, as entering or leaving full screen does): the pointer, still at
    // its place on the screen, is reported where it now lies over the area.
    // With no button held nothing is reported.
    void a_held_pointer_is_reported_again_when_the_area_moves() {
        WindowFixture f;
        f.show(800, 600);
        // The point is kept in window coordinates, so it stays put while the area moves under it.
        const QPoint at = on_board(f, 200, 150);
        f.press(at);
        const double top = f.scene_rect("boardArea").top();
        // The press is dropped from the list, so that only what the layout change causes is left.
        f.calls.clear();
        f.app().set_show_toolbar(false);
        f.settle();
        const double moved_by = top - f.scene_rect("boardArea").top();
        QVERIFY(moved_by > 0);
        const QStringList motion = f.calls.filter("board_motion");
        // The area's top moves up, so the same point lies lower inside it. Had the toolbar taken
        // 40 px, y would go from 150 to 190. The comparison allows exactly one motion.
        QCOMPARE(motion, QStringList{QString("board_motion 200 %1").arg(150 + moved_by)});
        f.release(at);

        // Clearing again drops the release. Showing the toolbar then moves the area back, this
        // time with no button held.
        f.calls.clear();
        f.app().set_show_toolbar(true);
        f.settle();
        QVERIFY2(f.calls.filter("board_motion").isEmpty(), qPrintable(f.calls.join(", ")));
    }

    void click_away_starts_at_the_top_in_full_screen() {
        WindowFixture f;
        f.show(800, 600);
        f.app().set_fullscreen(true);
        f.app().set_open_menu_index(1);
        f.settle();
        // In full screen no strip is left free for the menu bar, so the area covers the window
        // from y 0.
        QCOMPARE(f.scene_rect("clickAway"), QRectF(0, 0, 800, 600));
    }
};

QTEST_MAIN(PointerTest)
#include "test_pointer.moc"
