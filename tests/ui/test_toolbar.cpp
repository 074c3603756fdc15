// The toolbar: where its buttons sit, what their clicks send, and how a tool
// button looks when hovered, pressed and disabled.
#include "window_fixture.h"

#include <QImage>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// These colours are compared with pixels of the grabbed window, mostly through close_to. The
// background is also the base from which the separator's and the dimmed picture's colours are
// worked out.
const QColor background("#f6f5f4");
const QColor hovered("#f8f8f7");
const QColor pressed("#dad6d2");
const QColor border("#cdc7c2");
const QColor ink("#2e3436");
// Halfway between ink and background: for red, (46 + 246) / 2 = 146.
const QColor disabled_ink("#929595");

// The left edges advance by 34 per button from 4. The separator's 13 comes in after the third, so
// Undo starts at 72 + 34 + 13 = 119. Adding or moving a button shifts the ones after it, and the
// order here is also the order in which clicks are expected.
struct Button {
    const char* object_name;
    const char* id;
    int x;  // left edge within the toolbar
};

// The buttons left to right, without full screen.
const std::vector<Button> buttons = {
    {"toolNewGame", "new-game", 4},  {"toolRestart", "restart", 38}, {"toolSelectGame", "select-game", 72},
    {"toolUndo", "undo", 119},       {"toolRedo", "redo", 153},      {"toolDeal", "deal", 187},
    {"toolHint", "hint", 221},
};

// Compares channel by channel and ignores alpha. The default tolerance of 1 absorbs the rounding
// of a blended colour; 0 asks for an exact match.
bool close_to(const QColor& a, const QColor& b, int tolerance = 1) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor& c) { return c.name(); }

// Whether c lies between the two colours channel by channel, as a pixel of
// a shape in colour `fg` antialiased over `bg` must.
bool between(const QColor& c, const QColor& bg, const QColor& fg) {
    // A channel may rise or fall from background to foreground, so the ends are sorted first, with
    // 1 added on each side for rounding. For ink over the background, red may be anything from 45
    // to 247.
    auto inside = [](int v, int a, int b) { return v >= std::min(a, b) - 1 && v <= std::max(a, b) + 1; };
    return inside(c.red(), bg.red(), fg.red()) && inside(c.green(), bg.green(), fg.green()) &&
           inside(c.blue(), bg.blue(), fg.blue());
}

// The 24 x 24 icon box of a button, in window coordinates.
QRect icon_box(const QRectF& button) { return QRect(button.topLeft().toPoint() + QPoint(5, 5), QSize(24, 24)); }

// Matches exactly, so only pixels fully in the given colour count, not the antialiased ones at a
// shape's edge. Both ends of the box are inclusive, as QRect defines them.
int count_pixels(const QImage& image, const QRect& box, const QColor& colour) {
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            n += close_to(image.pixelColor(x, y), colour, 0);
    return n;
}

}  // namespace

// Each slot works on a new WindowFixture, so button states, pointer position and recorded calls
// start afresh.
class ToolbarTest : public QObject {
    Q_OBJECT

private slots:
    void buttons_sit_in_order() {
        WindowFixture f;
        f.show(1024, 640);
        // Outside full screen the toolbar is not assumed to be at the top of the window, so
        // vertical positions are taken relative to it.
        const QRectF bar = f.scene_rect("toolbarRow");
        QCOMPARE(bar.height(), 42.0);
        QCOMPARE(bar.width(), 1024.0);
        for (const Button& b : buttons) {
            const QRectF r = f.scene_rect(b.object_name);
            QVERIFY2(r == QRectF(bar.x() + b.x, bar.y() + 4, 34, 34), b.object_name);
        }
        // Fills the space between Select Game, which ends at 106, and Undo at 119, with no gap on
        // either side.
        QCOMPARE(f.scene_rect("toolSeparator"), QRectF(bar.x() + 106, bar.y() + 4, 13, 34));
        // The button does not exist outside full screen; it is not just hidden.
        QVERIFY(!f.quick()->findChild<QQuickItem*>("toolLeaveFullscreen"));
        // The row's own need: 4 + 7 x 34 + 13 + 3.
        QCOMPARE(f.item("toolbarRow")->implicitWidth(), 258.0);
    }

    void separator_line_is_drawn_at_x_112() {
        WindowFixture f;
        f.show(1024, 640);
        const QRectF bar = f.scene_rect("toolbarRow");
        const int top = int(bar.y());
        const QImage image = f.grab();
        // Black at alpha 32 over the toolbar's background.
        const QColor line(qRound(background.red() * 223 / 255.0), qRound(background.green() * 223 / 255.0),
                          qRound(background.blue() * 223 / 255.0));
        // The line covers rows 8 to 33 of the toolbar, 26 in all, in the middle column of the
        // separator's 13. The expected red is 246 * 223 / 255, rounded to 215.
        for (int y = top + 8; y < top + 34; ++y)
            QVERIFY2(close_to(image.pixelColor(112, y), line), qPrintable(describe(image.pixelColor(112, y))));
        // The columns on both sides and the pixels just above and below must be plain background,
        // which pins the line to one pixel in width and to its exact length.
        for (QPoint outside : {QPoint(111, top + 20), QPoint(113, top + 20), QPoint(112, top + 7), QPoint(112, top + 34)})
            QVERIFY2(close_to(image.pixelColor(outside), background), qPrintable(describe(image.pixelColor(outside))));
    }

    void each_enabled_button_sends_its_id() {
        WindowFixture f;
        f.show(1024, 640);
        // These four are disabled at first and have to be switched on; New Game, Select Game and
        // Hint are enabled from the start.
        f.app().set_can_restart(true);
        f.app().set_can_undo(true);
        f.app().set_can_redo(true);
        f.app().set_can_deal(true);
        f.settle();
        QStringList expected;
        for (const Button& b : buttons) {
            f.click(f.scene_rect(b.object_name).center().toPoint());
            expected << QStringLiteral("action ") + b.id;
        }
        // Comparing the whole list also catches a button that answers twice, sends another's id or
        // triggers something besides its action.
        QCOMPARE(f.calls, expected);
    }

    void disabled_buttons_send_nothing() {
        WindowFixture f;
        f.show(1024, 640);
        // Initially only New Game, Select Game and Hint are enabled.
        for (const Button& b : buttons)
            f.click(f.scene_rect(b.object_name).center().toPoint());
        QCOMPARE(f.calls, (QStringList{"action new-game", "action select-game", "action hint"}));
        // Each of the four follows its own property.
        struct Case {
            // A pointer to the AppWindow setter, so the same steps can be run for each of the four
            // properties.
            void (AppWindow::*set)(bool);
            const char* object_name;
        };
        for (const Case& c : {Case{&AppWindow::set_can_restart, "toolRestart"}, Case{&AppWindow::set_can_undo, "toolUndo"},
                              Case{&AppWindow::set_can_redo, "toolRedo"}, Case{&AppWindow::set_can_deal, "toolDeal"}}) {
            // Starts the count afresh, so the sizes below speak of this button alone.
            f.calls.clear();
            (f.app().*c.set)(true);
            f.settle();
            const QPoint at = f.scene_rect(c.object_name).center().toPoint();
            f.click(at);
            // Only the number of calls is checked here. Which id a button sends is covered by
            // each_enabled_button_sends_its_id.
            QCOMPARE(f.calls.size(), 1);
            (f.app().*c.set)(false);
            f.settle();
            f.click(at);
            // Still 1: the second click, made after the property went back to false, adds nothing.
            QCOMPARE(f.calls.size(), 1);
        }
    }

    void release_outside_is_no_click() {
        WindowFixture f;
        f.show(1024, 640);
        const QRectF hint = f.scene_rect("toolHint");
        const QPoint inside = hint.center().toPoint();
        // The button's centre is 21 below the toolbar's top, so 60 further down is past its height
        // of 42.
        const QPoint outside = inside + QPoint(0, 60);  // on the board
        f.press(inside);
        f.move(outside, Qt::LeftButton);
        f.release(outside);
        // No click, and the board saw no press or release: the button held the pointer.
        QCOMPARE(f.calls.filter("action"), QStringList{});
        QCOMPARE(f.calls.filter("board_press"), QStringList{});
        QCOMPARE(f.calls.filter("board_release"), QStringList{});
        // Drops whatever the first round recorded, so the second can be compared as a complete
        // list.
        f.calls.clear();
        // Moving back in before the release makes it a click again.
        f.press(inside);
        f.move(outside, Qt::LeftButton);
        f.move(inside, Qt::LeftButton);
        f.release(inside);
        // The list holds the one action and nothing from the board, although the pointer was over
        // it with the button down.
        QCOMPARE(f.calls, QStringList{"action hint"});
    }

    void other_buttons_send_nothing() {
        WindowFixture f;
        f.show(1024, 640);
        const QPoint at = f.scene_rect("toolNewGame").center().toPoint();
        f.click(at, Qt::RightButton);
        f.click(at, Qt::MiddleButton);
        QCOMPARE(f.calls, QStringList{});
    }

    void hover_and_pressed_looks() {
        WindowFixture f;
        f.show(1024, 640);
        const QRectF r = f.scene_rect("toolNewGame");
        // Two pixels in is past the one-pixel border and short of the icon, which starts at 5; 17
        // is half the button's height. The icon's own colours therefore never disturb the two
        // sample points.
        const QPoint fill = r.topLeft().toPoint() + QPoint(2, 17);   // inside, left of the icon
        const QPoint edge = r.topLeft().toPoint() + QPoint(0, 17);   // on the border
        const QPoint far = r.center().toPoint() + QPoint(0, 200);    // over the board

        // The resting state comes first: neither a fill nor a border may be visible before the
        // pointer arrives.
        QImage image = f.grab();
        QVERIFY(close_to(image.pixelColor(fill), background));
        QVERIFY(close_to(image.pixelColor(edge), background));

        // Hovering changes both points: the fill gets lighter than the toolbar and the border
        // appears.
        f.move(r.center().toPoint());
        f.settle();
        image = f.grab();
        QVERIFY2(close_to(image.pixelColor(fill), hovered), qPrintable(describe(image.pixelColor(fill))));
        QVERIFY2(close_to(image.pixelColor(edge), border), qPrintable(describe(image.pixelColor(edge))));

        // Pressing darkens the fill, while the border stays because the pointer is still over the
        // button.
        f.press(r.center().toPoint());
        f.settle();
        image = f.grab();
        QVERIFY2(close_to(image.pixelColor(fill), pressed), qPrintable(describe(image.pixelColor(fill))));
        QVERIFY2(close_to(image.pixelColor(edge), border), qPrintable(describe(image.pixelColor(edge))));

        // Still pressed with the pointer outside: pressed colour, no border.
        f.move(far, Qt::LeftButton);
        // The fill depends on the press and the border on the pointer being inside, so here the
        // two part: the edge takes the colour of the fill.
        f.settle();
        image = f.grab();
        QVERIFY2(close_to(image.pixelColor(fill), pressed), qPrintable(describe(image.pixelColor(fill))));
        QVERIFY2(close_to(image.pixelColor(edge), pressed), qPrintable(describe(image.pixelColor(edge))));

        // Letting go outside ends the press, and with the pointer elsewhere no hover look returns.
        f.release(far);
        f.settle();
        image = f.grab();
        QVERIFY(close_to(image.pixelColor(fill), background));
        QVERIFY(close_to(image.pixelColor(edge), background));
        // No click (the board may see the pointer move on after the release).
        QCOMPARE(f.calls.filter("action"), QStringList{});
    }

    void disabled_symbol_is_grey_without_hover_look() {
        WindowFixture f;
        f.show(1024, 640);
        const QRectF undo = f.scene_rect("toolUndo");
        // Undo is disabled at the start. The pointer is put on it on purpose, so that a hover look
        // would show if there were one.
        f.move(undo.center().toPoint());
        f.settle();
        QImage image = f.grab();
        const QRect box = icon_box(undo);
        // Makes sure a symbol is drawn at all, since an empty box would pass the range check
        // further down.
        QVERIFY(count_pixels(image, box, disabled_ink) > 10);
        QCOMPARE(count_pixels(image, box, ink), 0);
        // Each pixel must be background, grey or a mix of the two. A pixel in full ink has a red
        // of 46, far below the lowest allowed value of 145.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                QVERIFY2(between(image.pixelColor(x, y), background, disabled_ink),
                         qPrintable(describe(image.pixelColor(x, y))));
        // No background and no border under the pointer.
        QVERIFY(close_to(image.pixelColor(undo.topLeft().toPoint() + QPoint(2, 17)), background));
        QVERIFY(close_to(image.pixelColor(undo.topLeft().toPoint() + QPoint(0, 17)), background));

        // Enabled, the same symbol is drawn in the text colour.
        f.app().set_can_undo(true);
        // The pointer has to leave, because the button is now enabled and would show its hover
        // fill. The red of that fill is 248, just above the 247 that the range check accepts.
        f.move(QPoint(600, 300));
        f.settle();
        image = f.grab();
        QVERIFY(count_pixels(image, box, ink) > 10);
        // The grey must be gone entirely, so the symbol is recoloured and not drawn over the
        // disabled one.
        QCOMPARE(count_pixels(image, box, disabled_ink), 0);
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                QVERIFY(between(image.pixelColor(x, y), background, ink));
    }

    void disabled_deal_picture_is_dimmed() {
        WindowFixture f;
        f.show(1024, 640);
        // The box is taken once and used for both pictures, since enabling the button does not
        // move it. The same coordinates can then be compared pixel by pixel.
        const QRect box = icon_box(f.scene_rect("toolDeal"));
        f.app().set_can_deal(true);
        f.settle();
        const QImage enabled = f.grab();
        f.app().set_can_deal(false);
        f.settle();
        const QImage disabled = f.grab();
        int coloured = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor on = enabled.pixelColor(x, y);
                const QColor off = disabled.pixelColor(x, y);
                // The picture keeps its own colours: some pixels are far from grey.
                coloured += std::abs(on.red() - on.blue()) > 80;
                // Blends at an opacity of 0.45 over the toolbar: a red of 200 becomes 246 + 0.45 *
                // (200 - 246) = 225.3. Pixels where the picture is partly transparent fit as well,
                // because the enabled colour already contains the background.
                auto dim = [](int fg, int bg) { return bg + 0.45 * (fg - bg); };
                const QColor expected(qRound(dim(on.red(), background.red())),
                                      qRound(dim(on.green(), background.green())),
                                      qRound(dim(on.blue(), background.blue())));
                // The tolerance is 2 here because the enabled pixel was rounded once before the
                // blend is computed and rounded again.
                QVERIFY2(close_to(off, expected, 2),
                         qPrintable(QString("%1,%2: %3 not %4").arg(x).arg(y).arg(describe(off), describe(expected))));
            }
        }
        // Without this, a missing picture would pass: plain background dims to itself.
        QVERIFY(coloured > 20);
    }

    void leave_fullscreen_button_at_the_right_end() {
        WindowFixture f;
        f.show(1024, 640);
        f.app().set_fullscreen(true);
        f.settle();
        const QRectF bar = f.scene_rect("toolbarRow");
        // In full screen the toolbar is at the very top of the window, so the positions below are
        // given in window coordinates.
        QCOMPARE(bar.y(), 0.0);
        // 37 is the button's width of 34 plus a margin of 3 on the right.
        QCOMPARE(f.scene_rect("toolLeaveFullscreen"), QRectF(1024 - 37, 4, 34, 34));
        // One more button than the usual 258: 258 + 34.
        QCOMPARE(f.item("toolbarRow")->implicitWidth(), 292.0);
        // The other buttons keep their places.
        for (const Button& b : buttons)
            QCOMPARE(f.scene_rect(b.object_name).x(), double(b.x));
        // The button is tied to the right edge and has to follow it when the window gets narrower.
        f.resize(800, 500);
        QCOMPARE(f.scene_rect("toolLeaveFullscreen"), QRectF(800 - 37, 4, 34, 34));

        f.calls.clear();
        // Lands inside the button, which now covers 763 to 797.
        f.click(QPoint(800 - 20, 20));
        QCOMPARE(f.calls, QStringList{"action fullscreen"});

        f.app().set_fullscreen(false);
        f.settle();
        // Leaving full screen takes the button out of the tree again.
        QVERIFY(!f.quick()->findChild<QQuickItem*>("toolLeaveFullscreen"));
    }

    void leave_fullscreen_click_may_remove_the_button() {
        // The shell answers "fullscreen" by switching full screen off at
        // once, which removes the very button being clicked.
        WindowFixture f;
        f.show(1024, 640);
        f.app().set_fullscreen(true);
        f.settle();
        QStringList actions;
        // The handler changes the window's state while the click is still being delivered. It
        // captures locals by reference, which is fine as long as the clicks happen within this
        // test.
        f.app().on_action([&](const QString& id) {
            actions << id;
            if (id == "fullscreen")
                f.app().set_fullscreen(false);
        });
        f.click(QPoint(1024 - 20, 20));
        f.settle();
        // Exactly one action: removing the button in the middle of its click must neither repeat
        // nor lose it.
        QCOMPARE(actions, QStringList{"fullscreen"});
        QVERIFY(!f.quick()->findChild<QQuickItem*>("toolLeaveFullscreen"));
        // The window keeps working: the toolbar still answers below the menu bar.
        f.click(f.scene_rect("toolHint").center().toPoint());
        // The toolbar has moved after the switch, which is why Hint's position was looked up anew
        // for this click.
        QCOMPARE(actions, (QStringList{"fullscreen", "hint"}));
    }

    void toolbar_shown_in_fullscreen_even_when_hidden() {
        WindowFixture f;
        f.show(1024, 640);
        f.app().set_show_toolbar(false);
        f.settle();
        // A hidden toolbar has no button items at all, so the check is for absence and not for
        // visibility.
        QVERIFY(f.quick()->findChild<QQuickItem*>("toolHint") == nullptr);
        f.app().set_fullscreen(true);
        f.settle();
        // The setting that hides the toolbar is still off here; full screen overrides it. With the
        // bar at the top, Hint is at its usual 221 and 4 down.
        QCOMPARE(f.scene_rect("toolHint"), QRectF(221, 4, 34, 34));
        QCOMPARE(f.scene_rect("toolLeaveFullscreen"), QRectF(1024 - 37, 4, 34, 34));
    }
};

QTEST_MAIN(ToolbarTest)
#include "test_toolbar.moc"
