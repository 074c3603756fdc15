// The window's contract: initial values, callbacks without handlers, the
// two-way chooser index, the title and the hidden measuring text.
#include "window_fixture.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <cmath>

// Checks the window as C++ code sees it: property values, callbacks, and how both reach the Qt
// Quick scene. Most tests use a WindowFixture, whose handlers write each call into a list, while
// one builds a bare AppWindow to see what happens with no handlers set. Qt Test runs each private
// slot as a test of its own, and each creates its own window, so no state carries over. Tests that
// need key input or the shown window call show() first; the others read the object as it was made.
class ContractTest : public QObject {
    Q_OBJECT

private slots:
    void initial_values() {
        WindowFixture f;
        AppWindow& w = f.app();
        QCOMPARE(w.board_cursor(), BoardCursor::Default);
        QVERIFY(w.board_image().isNull());
        QCOMPARE(w.can_deal(), false);
        QCOMPARE(w.can_redo(), false);
        QCOMPARE(w.can_restart(), false);
        QCOMPARE(w.can_undo(), false);
        QVERIFY(w.game_names().isEmpty());
        // The index starts at 0 even though the list is empty, so 0 alone does not mean that a
        // game is selected.
        QCOMPARE(w.chooser_index(), 0);
        QCOMPARE(w.chooser_visible(), false);
        QVERIFY(w.message_buttons().empty());
        QCOMPARE(w.message_text(), QString());
        QCOMPARE(w.message_visible(), false);
        QCOMPARE(w.drag_layer_height(), 0.0f);
        QVERIFY(w.drag_layer_image().isNull());
        QCOMPARE(w.drag_layer_visible(), false);
        QCOMPARE(w.drag_layer_width(), 0.0f);
        QCOMPARE(w.drag_layer_x(), 0.0f);
        QCOMPARE(w.drag_layer_y(), 0.0f);
        QCOMPARE(w.fullscreen(), false);
        QCOMPARE(w.window_title(), QStringLiteral("Vornelle Solitaire"));
        QVERIFY(w.menus().empty());
        QVERIFY(w.recent_items().empty());
        QVERIFY(w.card_style_items().empty());
        QCOMPARE(w.score_text(), QStringLiteral("0"));
        QCOMPARE(w.shortcuts_visible(), false);
        QCOMPARE(w.show_score(), true);
        QCOMPARE(w.show_statusbar(), true);
        QCOMPARE(w.show_toolbar(), true);
        QCOMPARE(w.stats_best(), QString());
        QCOMPARE(w.stats_game(), QString());
        QCOMPARE(w.stats_percentage(), QString());
        QCOMPARE(w.stats_total(), QString());
        QCOMPARE(w.stats_visible(), false);
        QCOMPARE(w.stats_wins(), QString());
        QCOMPARE(w.stats_worst(), QString());
        QCOMPARE(w.status_message(), QString());
        QCOMPARE(w.time_text(), QStringLiteral("00:00:00"));
        // -1 stands for no open menu, as 0 would be the first one.
        QCOMPARE(w.open_menu_index(), -1);
        QCOMPARE(w.menu_popup_x(), 0.0f);
        QCOMPARE(w.submenu_id(), QString());
        QCOMPARE(w.submenu_visible(), false);
        QCOMPARE(w.submenu_x(), 0.0f);
        QCOMPARE(w.submenu_y(), 0.0f);
    }

    void window_settings() {
        WindowFixture f;
        f.show();
        QQuickWindow* q = f.quick();
        QCOMPARE(q->title(), QStringLiteral("Vornelle Solitaire"));
        QCOMPARE(q->color(), QColor("#f6f5f4"));
        QCOMPARE(q->minimumSize(), QSize(400, 320));
        QVERIFY(!q->icon().isNull());
        // QIcon may return a smaller pixmap than requested but does not enlarge one, so a full 256
        // px result shows that the icon really offers that size.
        QCOMPARE(q->icon().pixmap(256, 256).size(), QSize(256, 256));
        // The dash is not ASCII, so this also checks that the title reaches the window with its
        // encoding intact.
        f.app().set_window_title("Vornelle Solitaire — Klondike");
        QCOMPARE(q->title(), QStringLiteral("Vornelle Solitaire — Klondike"));
        // The key scope holds the focus from the start.
        QCOMPARE(q->activeFocusItem(), f.item("keyScope"));
    }

    void preferred_size_and_font() {
        WindowFixture f;
        QCOMPARE(f.quick()->size(), QSize(1024, 640));
        const QFont font = QGuiApplication::font();
        QCOMPARE(font.family(), QStringLiteral("Cantarell"));
        // QFont only repeats the family that was asked for, while QFontInfo names the one in use.
        // The second check would catch a substitute taken because the font could not be loaded.
        QFontInfo info(font);
        QCOMPARE(info.family(), QStringLiteral("Cantarell"));
        // 14.67 px, given in points for the screen's resolution.
        QCOMPARE(qRound(font.pointSizeF() * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72 * 100),
                 1467);
    }

    void callbacks_without_handlers_do_nothing() {
        std::string error;
        // Made without the fixture, which installs handlers of its own. On failure the pointer is
        // null and the error text says why.
        auto w = AppWindow::make(error);
        QVERIFY2(w, error.c_str());
        w->action("new-game");
        w->board_press(1, 2, 1, false);
        w->board_motion(1, 2);
        w->board_release(1, 2);
        w->board_cancel();
        w->board_resized();
        w->chooser_response(true, 3);
        w->dialog_response("default");
        w->shortcuts_close();
        w->stats_response(true);
        // With no handler the key counts as not handled, so the answer is false.
        QCOMPARE(w->board_key("left", false, false), false);
    }

    void handlers_are_replaced() {
        WindowFixture f;
        QStringList second;
        // Setting a handler takes the place of the fixture's one instead of adding to it, which is
        // why calls stays empty below.
        f.app().on_action([&](const QString& id) { second << id; });
        f.app().action("undo");
        QCOMPARE(second, QStringList{"undo"});
        QVERIFY(f.calls.isEmpty());
    }

    void chooser_index_reads_back_after_down() {
        WindowFixture f;
        f.show();
        f.app().set_game_names({"Accordion", "Agnes", "Athena"});
        f.app().set_chooser_visible(true);
        // Set after the dialog is shown, so the open chooser has to pick up the change before Down
        // moves it from 1 to 2.
        f.app().set_chooser_index(1);
        f.key(Qt::Key_Down);
        QCOMPARE(f.app().chooser_index(), 2);
    }

    void measuring_text_is_never_drawn() {
        WindowFixture f;
        f.show(400, 320);
        QQuickItem* measure = f.item("measure");
        QVERIFY(measure);
        QCOMPARE(f.line_height(), std::ceil(float(measure->implicitHeight())));
        QVERIFY(f.line_height() > 10);
        // The text sits in a clipping parent of zero size. Nothing of it is painted, yet it is
        // still laid out, so its implicit height can be used as the line height.
        QQuickItem* clip = measure->parentItem();
        QVERIFY(clip->clip());
        QCOMPARE(clip->width(), 0.0);
        QCOMPARE(clip->height(), 0.0);
    }

    void line_height_is_whole_pixels() {
        WindowFixture f;
        // Rounding is upwards: 17.2 becomes 18, where rounding to the nearest would give 17. The
        // whole value 18.0 set next must stay as it is.
        f.app().set_line_height(17.2f);
        QCOMPARE(f.app().line_height(), 18.0f);
        f.app().set_line_height(18.0f);
        QCOMPARE(f.app().line_height(), 18.0f);
    }
};

QTEST_MAIN(ContractTest)
#include "test_contract.moc"
