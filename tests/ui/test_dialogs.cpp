// Dialog hosting and the message dialog: hosts that follow their flags, the
// frame that keeps every pointer event from the window below, the message
// box's size rules, its buttons and its answers.
#include "dialog_helpers.h"

#include <QTest>
#include <QWheelEvent>
#include <cmath>

namespace {

// The order matters twice: a position here is the host number set_flag switches on, and the
// stacking test walks the same array from the lowest host to the topmost.
const char* const hosts[] = {"chooserHost", "messageHost", "statsHost", "shortcutsHost"};

// Turns a position in hosts into the matching window property. The last case is the default, so 3
// means the shortcuts sheet, and so would a number out of range.
void set_flag(AppWindow& w, int host, bool on) {
    switch (host) {
    case 0: w.set_chooser_visible(on); break;
    case 1: w.set_message_visible(on); break;
    case 2: w.set_stats_visible(on); break;
    default: w.set_shortcuts_visible(on); break;
    }
}

QQuickItem* box_of(QQuickItem* dialog) { return item_named(dialog, "dialogBox"); }

// Looks the buttons up afresh on every call. A test that replaces the button list has to settle
// and call this again instead of keeping the old pointers.
QList<QQuickItem*> message_buttons(WindowFixture& f) {
    return items_named(dialog_of(f, "messageHost"), "messageButton");
}

// Text and buttons are set before the flag goes up, so the dialog has its content when it appears.
// The settle at the end means callers can measure, grab or click at once.
void show_message(WindowFixture& f, const QString& text, const std::vector<DialogButton>& buttons) {
    f.app().set_message_text(text);
    f.app().set_message_buttons(buttons);
    f.app().set_message_visible(true);
    f.settle();
}

// Tests rely on this order: 0 is the leftmost button, which touches the box's rounded corner, 1
// has neighbours on both sides, and 3 is the rightmost. The id, not the label, is what a click
// reports.
const std::vector<DialogButton> lost_buttons = {
    {"undo", "Undo Move"}, {"close", "Close"}, {"restart", "Restart"}, {"new-game", "New Game"}};

}  // namespace

// Each slot builds its own WindowFixture, so no window or call log is shared between tests. The
// usual path is to set properties, settle, then measure the named items or send input and compare
// f.calls, the log of what the window reported. A plain show() gives the 1024 by 640 window that
// the expected positions are worked out from.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void hosts_exist_only_while_their_flag_is_true() {
        WindowFixture f;
        f.show();
        for (int h = 0; h < 4; ++h) {
            // The host name doubles as the failure message, since the line number alone would not
            // tell which turn of the loop failed.
            QVERIFY2(!dialog_of(f, hosts[h]), hosts[h]);
            set_flag(f.app(), h, true);
            f.settle();
            QQuickItem* dialog = dialog_of(f, hosts[h]);
            QVERIFY2(dialog, hosts[h]);
            QCOMPARE(dialog->width(), 1024.0);
            QCOMPARE(dialog->height(), 640.0);
            set_flag(f.app(), h, false);
            f.settle();
            QVERIFY2(!dialog_of(f, hosts[h]), hosts[h]);
        }
    }

    void hosts_stack_chooser_message_statistics_shortcuts() {
        WindowFixture f;
        f.show();
        QQuickItem* previous = nullptr;
        for (const char* host : hosts) {
            // The host items are found here with every flag off, whereas dialog_of gives null in
            // that state. It is the dialog inside a host that comes and goes, while the host keeps
            // its place in the stack.
            QQuickItem* it = f.item(host);
            QVERIFY(it);
            if (previous) {
                QCOMPARE(it->parentItem(), previous->parentItem());
                const QList<QQuickItem*> siblings = it->parentItem()->childItems();
                // Qt Quick paints siblings of equal z in child order, later ones on top. Same
                // parent, rising index and equal z therefore have to hold together; the order
                // alone would prove nothing if one host had another z.
                QVERIFY(siblings.indexOf(previous) < siblings.indexOf(it));
                QCOMPARE(it->z(), previous->z());
            }
            previous = it;
        }
        // Nothing drawn after the hosts: they lie above the menus and all else.
        const QList<QQuickItem*> siblings = previous->parentItem()->childItems();
        QCOMPARE(siblings.last(), previous);
    }

    void no_dialog_takes_the_keyboard_focus() {
        WindowFixture f;
        f.show();
        for (int h = 0; h < 4; ++h) {
            set_flag(f.app(), h, true);
            f.settle();
            // Keys are routed from keyScope, so a dialog that took the focus would cut its own
            // Return and Escape off from that routing.
            QVERIFY2(f.item("keyScope")->hasActiveFocus(), hosts[h]);
            // No settle is needed here: the one in the next turn covers both this flag going down
            // and the next going up.
            set_flag(f.app(), h, false);
        }
    }

    void pointer_events_never_reach_the_window_below() {
        WindowFixture f;
        f.show();
        // Gives the chooser rows to show, so it is tested with a filled list.
        f.app().set_game_names({"Accordion", "Agnes"});
        for (int h = 0; h < 4; ++h) {
            set_flag(f.app(), h, true);
            f.settle();
            // Cleared after the dialog is up, so whatever is logged from here on was caused by the
            // pointer events.
            f.calls.clear();
            // The board (outside every box), the toolbar, the menu bar.
            for (QPoint at : {QPoint(60, 300), QPoint(15, 50), QPoint(20, 10)}) {
                f.move(at);
                f.click(at);
                f.click(at, Qt::RightButton);
                // The wheel event is built by hand and sent straight to the window. An angle delta
                // of -120 is one notch of an ordinary wheel, turned towards the user.
                QWheelEvent wheel(at, f.quick()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {},
                                  Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(f.quick(), &wheel);
            }
            f.settle();
            // Had an event got through, the click at (20, 10) could have opened a menu, and the
            // moves over the board could have changed its cursor. Both values must still be at
            // rest.
            QCOMPARE(f.app().open_menu_index(), -1);
            QCOMPARE(f.app().board_cursor(), BoardCursor::Default);
            QQuickItem* blocker = item_named(dialog_of(f, hosts[h]), "dialogBlocker");
            QVERIFY(blocker);
            QCOMPARE(blocker->cursor().shape(), Qt::ArrowCursor);
            // Only the sheet answers a click outside its box, and only by closing.
            const QStringList expected = h == 3
                ? QStringList{"shortcuts_close", "shortcuts_close", "shortcuts_close"}
                : QStringList{};
            QCOMPARE(f.calls, expected);
            set_flag(f.app(), h, false);
        }
    }

    void short_message_box_is_400_wide_with_the_bulb_at_the_top_left() {
        WindowFixture f;
        f.show();
        show_message(f, "Move the 5 of clubs", {{"ok", "OK"}});
        QQuickItem* dialog = dialog_of(f, "messageHost");
        QQuickItem* box = box_of(dialog);
        QCOMPARE(box->width(), 400.0);
        QQuickItem* text = item_named(dialog, "messageText");
        // The content row is as tall as the larger of icon and text. A single line lower than 48
        // leaves m at 48, which makes the box 24 + 48 + 24 + 1 + 42 = 139 high.
        const qreal m = std::max<qreal>(48, text->property("implicitHeight").toReal());
        QCOMPARE(box->height(), 24 + m + 24 + 1 + 42);
        QCOMPARE(box->x(), centred(1024, 400));
        QCOMPARE(box->y(), centred(640, box->height()));
        QQuickItem* icon = item_named(dialog, "messageIcon");
        QCOMPARE(QRectF(icon->x(), icon->y(), icon->width(), icon->height()), QRectF(30, 24, 48, 48));
        // The text starts at 96 and leaves 30 free on the right, so 126 of the box width is not
        // text: 400 - 126 = 274. The wider boxes in later tests use the same 126.
        QCOMPARE(QRectF(text->x(), text->y(), text->width(), text->height()), QRectF(96, 24, 274, m));
        const QList<QQuickItem*> buttons = message_buttons(f);
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0]->width(), 400.0);
        // A separator belongs to the left edge of a button that has a neighbour there, so the
        // first or sole button shows none.
        QVERIFY(!item_named(buttons[0], "buttonSeparator")->isVisible());
        QQuickItem* divider = item_named(dialog, "messageDivider");
        QCOMPARE(divider->y(), 24 + m + 24);
        QCOMPARE(divider->width(), 400.0);
    }

    void long_message_wraps_at_520_in_a_646_wide_box() {
        WindowFixture f;
        f.show();
        QString text;
        // Twelve sentences of 45 characters, far more than fits on one line of 520, so the text
        // has to wrap. The box is then 520 + 126 = 646 wide.
        for (int i = 0; i < 12; ++i) text += "The quick brown fox jumps over the lazy dog. ";
        show_message(f, text.trimmed(), {{"ok", "OK"}});
        QQuickItem* dialog = dialog_of(f, "messageHost");
        QQuickItem* box = box_of(dialog);
        QCOMPARE(box->width(), 646.0);
        QQuickItem* message = item_named(dialog, "messageText");
        QCOMPARE(message->width(), 520.0);
        const qreal height = message->property("implicitHeight").toReal();
        QVERIFY2(height > 3 * f.line_height(), qPrintable(QString::number(height)));
        QCOMPARE(box->height(), 24 + height + 24 + 1 + 42);
        // The icon stays at the top margin and is not centred against the taller text.
        QCOMPARE(item_named(dialog, "messageIcon")->y(), 24.0);
        QCOMPARE(box->y(), centred(640, box->height()));
    }

    void a_word_longer_than_520_px_widens_the_box() {
        WindowFixture f;
        f.show();
        // 15 characters repeated 12 times make one word of 180 characters with no space to break
        // at.
        const QString word = QString("/very/long/path").repeated(12);
        show_message(f, "The help could not be opened.\n\n" + word, {{"close", "Close"}});
        QQuickItem* dialog = dialog_of(f, "messageHost");
        const qreal word_width = dialog->property("textMinimumWidth").toReal();
        QVERIFY(word_width > 520);
        QCOMPARE(box_of(dialog)->width(), 126 + word_width);
        // Three lines are the sentence, the blank line and the whole word. A fourth would mean
        // that the word had been split instead of widening the box.
        QVERIFY(item_named(dialog, "messageText")->property("lineCount").toInt() == 3);
    }

    void blank_line_between_paragraphs_makes_the_text_taller() {
        WindowFixture f;
        f.show();
        show_message(f, "This game could not be dealt.", {{"close", "Close"}});
        const qreal one = item_named(dialog_of(f, "messageHost"), "messageText")->property("implicitHeight").toReal();
        f.app().set_message_text("This game could not be dealt.\n\nboom");
        f.settle();
        const qreal three = item_named(dialog_of(f, "messageHost"), "messageText")->property("implicitHeight").toReal();
        // Three lines against one, with some slack because line spacing need not add up to exactly
        // three times the single height. Without the blank line the ratio would be near 2.
        QVERIFY(three >= 2.5 * one);
    }

    void lost_game_buttons_share_the_spare_width_equally() {
        WindowFixture f;
        f.show();
        show_message(f, "There are no more moves", lost_buttons);
        const QList<QQuickItem*> buttons = message_buttons(f);
        QCOMPARE(buttons.size(), 4);
        const qreal box_width = box_of(dialog_of(f, "messageHost"))->width();
        qreal x = 0;
        // Negative means not set yet. The first button's extra width becomes the measure for the
        // other three.
        qreal share = -1;
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(buttons[i]->property("label").toString(), lost_buttons[i].label);
            // x is the sum of the widths so far, so each button must begin exactly where the one
            // before it ends, without gap or overlap.
            QCOMPARE(buttons[i]->x(), x);
            QCOMPARE(buttons[i]->height(), 42.0);
            const qreal extra = buttons[i]->width() - buttons[i]->property("minimumWidth").toReal();
            if (share < 0) share = extra;
            // A spare of 10 pixels over four buttons, for example, is 2.5 each and can come out
            // only as twos and threes, hence the tolerance of one.
            QVERIFY(std::abs(extra - share) <= 1);  // shares are rounded to whole pixels
            QCOMPARE(item_named(buttons[i], "buttonSeparator")->isVisible(), i > 0);
            x += buttons[i]->width();
        }
        // The rounded shares must still add up to the full box width. The small tolerance is for
        // floating-point sums.
        QVERIFY(std::abs(x - box_width) < 0.01);
        QVERIFY(share >= 0);
    }

    void buttons_wider_than_400_widen_the_box() {
        WindowFixture f;
        f.show();
        std::vector<DialogButton> many;
        for (int i = 0; i < 8; ++i) many.push_back({QString::number(i), "A rather long label"});
        show_message(f, "Hi", many);
        qreal sum = 0;
        for (QQuickItem* b : message_buttons(f)) sum += b->property("minimumWidth").toReal();
        // Makes sure the labels really need more than 646, the width wrapped text can ask for.
        // Otherwise the comparison below could pass for another reason.
        QVERIFY(sum > 646);
        QCOMPARE(box_of(dialog_of(f, "messageHost"))->width(), sum);
    }

    void hover_and_press_colour_the_button() {
        WindowFixture f;
        f.show();
        show_message(f, "There are no more moves", lost_buttons);
        QQuickItem* close = message_buttons(f)[1];
        const QRectF r = scene_rect_of(close);
        // Four pixels in from the top left corner of the button, clear of the label in the middle,
        // so the grab reads plain background.
        const QPoint probe(int(r.left()) + 4, int(r.top()) + 4);
        QVERIFY(same_colour(f.grab().pixelColor(probe), QColor("#f6f5f4")));
        f.move(probe);
        f.settle();
        QVERIFY(same_colour(f.grab().pixelColor(probe), QColor("#f8f8f7"), 0));
        f.press(probe);
        f.settle();
        QVERIFY(same_colour(f.grab().pixelColor(probe), QColor("#dad6d2"), 0));
        f.release(probe);
        f.settle();
        // One entry after hover, press and release: the answer is sent once for the whole click.
        QCOMPARE(f.calls, QStringList{"dialog_response close"});
    }

    void a_pressed_corner_button_keeps_the_rounded_corner() {
        WindowFixture f;
        f.show();
        show_message(f, "There are no more moves", lost_buttons);
        const QList<QQuickItem*> buttons = message_buttons(f);
        const QRectF box = scene_rect_of(box_of(dialog_of(f, "messageHost")));
        const QImage before = f.grab();
        // The bottom edge of a QRectF lies just past the last row, so one is taken off to stay on
        // the box's own lowest pixel row.
        const QPoint corner(int(box.left()), int(box.bottom()) - 1);
        const QColor outside = before.pixelColor(corner);
        f.press(centre_of(buttons[0]));
        f.settle();
        const QImage pressed = f.grab();
        // Shows first that the press did colour the button, 15 pixels below the centre and so
        // under the label but inside the 42 pixel height. Without this the corner check would also
        // pass if the press had missed.
        QVERIFY(same_colour(pressed.pixelColor(centre_of(buttons[0]) + QPoint(0, 15)), QColor("#dad6d2"), 0));
        // The very corner pixel still shows what lies behind the box.
        QVERIFY(same_colour(pressed.pixelColor(corner), outside, 8));
        f.release(centre_of(buttons[0]));
    }

    void a_release_outside_the_button_sends_nothing() {
        WindowFixture f;
        f.show();
        show_message(f, "There are no more moves", lost_buttons);
        const QList<QQuickItem*> buttons = message_buttons(f);
        f.press(centre_of(buttons[3]), Qt::LeftButton);
        // The button is held down through the move, so this is a drag from the last button to the
        // first. Neither may answer: one lost the release, the other never had the press.
        f.move(centre_of(buttons[0]), Qt::LeftButton);
        f.release(centre_of(buttons[0]), Qt::LeftButton);
        f.click(centre_of(buttons[2]), Qt::RightButton);
        f.settle();
        QCOMPARE(f.calls, QStringList{});
        // An ordinary click afterwards still works and is the sole entry, so the broken-off drag
        // left no button stuck.
        f.click(centre_of(buttons[0]));
        QCOMPARE(f.calls, QStringList{"dialog_response undo"});
    }

    void return_and_escape_answer_default_and_dismiss() {
        WindowFixture f;
        f.show();
        show_message(f, "Hint", {{"ok", "OK"}});
        f.key(Qt::Key_Return);
        f.key(Qt::Key_Escape);
        // Ctrl+N as a control character. It must leave no entry, because the message dialog holds
        // back the window's shortcuts.
        f.key(Qt::Key_N, Qt::ControlModifier, "\x0e");
        // The log has the fixed words default and dismiss, not the id of the OK button: the keys
        // do not look at which buttons are shown.
        QCOMPARE(f.calls, (QStringList{"dialog_response default", "dialog_response dismiss"}));
    }

    void text_and_buttons_follow_the_window_properties() {
        WindowFixture f;
        f.show();
        show_message(f, "first", {{"ok", "OK"}});
        // Fetched before the properties change and used again after, so the test also expects the
        // open dialog to be updated in place.
        QQuickItem* dialog = dialog_of(f, "messageHost");
        f.app().set_message_text("second");
        f.app().set_message_buttons({{"close", "Close"}, {"new-game", "New Game"}});
        f.settle();
        QCOMPARE(item_named(dialog, "messageText")->property("text").toString(), QString("second"));
        const QList<QQuickItem*> buttons = message_buttons(f);
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons[1]->property("label").toString(), QString("New Game"));
        f.click(centre_of(buttons[1]));
        QCOMPARE(f.calls, QStringList{"dialog_response new-game"});
    }

    void empty_button_list_leaves_no_button_row() {
        WindowFixture f;
        f.show();
        show_message(f, "", {});
        QQuickItem* box = box_of(dialog_of(f, "messageHost"));
        // With no text the icon's 48 sets the height, and the divider's 1 pixel stays: 97 in all.
        // The 42 of the button row is gone.
        QCOMPARE(box->height(), 24 + 48 + 24 + 1.0);
        QVERIFY(message_buttons(f).isEmpty());
    }

    void box_stays_centred_and_unclamped_in_a_small_window() {
        WindowFixture f;
        f.show(400, 320);
        QString text;
        for (int i = 0; i < 40; ++i) text += "A long message that fills the box. ";
        show_message(f, text, lost_buttons);
        QQuickItem* box = box_of(dialog_of(f, "messageHost"));
        QCOMPARE(box->width(), 646.0);
        QVERIFY(box->height() > 320);
        // A 646 wide box in a 400 wide window sticks out by 246, so its left edge is negative. The
        // box is neither moved to 0 nor narrowed.
        QCOMPARE(box->x(), centred(400, 646));
        QCOMPARE(box->y(), centred(320, box->height()));
    }
};

QTEST_MAIN(DialogsTest)
#include "test_dialogs.moc"
