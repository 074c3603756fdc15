// The menu bar and its popups: opening, switching and closing, what a row
// click sends and when, the submenu's place, scrolling in small windows,
// rows kept across a rewrite of the menus, and how rows and marks look.
#include "box_shadow.h"
#include "window_fixture.h"

#include <QCursor>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

const QColor accent("#3584e4");
const QColor white("#ffffff");
const QColor ink("#2e3436");
const QColor grey_ink("#929595");
const QColor separator_colour("#e6e6e6");
const QColor window_background("#f6f5f4");
const QColor board_green("#004f0f");

MenuItemData row(QString id, QString label, MenuItemKind kind = MenuItemKind::Command, bool checked = false,
                 bool enabled = true, QString accelerator = {}) {
    return {accelerator, id, label, kind, checked, enabled};
}

MenuItemData separator() { return row("", "", MenuItemKind::Separator); }

// Game: commands, a disabled row, a separator and the "recent" submenu.
// View: a check row, a radio group, a disabled submenu and "card-style".
std::vector<MenuData> sample_menus() {
    return {
        {"Game",
         {row("new-game", "New Game", MenuItemKind::Command, false, true, "Ctrl+N"),
          row("restart", "Restart", MenuItemKind::Command, false, false), separator(),
          row("recent", "Recent Games", MenuItemKind::Submenu), row("close", "Close", MenuItemKind::Command, false,
                                                                    true, "Ctrl+W")}},
        {"View",
         {row("toggle-toolbar", "Toolbar", MenuItemKind::Check, true),
          row("toggle-statusbar", "Status Bar", MenuItemKind::Check, false), separator(),
          row("option:0", "One Card", MenuItemKind::Radio, true), row("option:1", "Three Cards", MenuItemKind::Radio),
          row("option:2", "Disabled Choice", MenuItemKind::Radio, true, false),
          row("nothing", "Nothing Here", MenuItemKind::Submenu, false, false),
          row("card-style", "Card Style", MenuItemKind::Submenu)}},
        {"Help", {row("help", "Contents", MenuItemKind::Command, false, true, "F1"), row("about", "About")}},
    };
}

std::vector<MenuItemData> numbered_rows(const QString& prefix, int n) {
    std::vector<MenuItemData> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back(row(prefix + QString::number(i), "Row " + QString::number(i), MenuItemKind::Radio, i == 0));
    return rows;
}

// Finds an item by objectName below `root` through the visual tree (the
// rows and titles a Repeater makes have no QObject parent to search).
QQuickItem* find(QQuickItem* root, const QString& name) {
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = find(child, name))
            return found;
    return nullptr;
}

QQuickItem* part(QQuickItem* root, const char* name) {
    QQuickItem* found = find(root, QString::fromUtf8(name));
    if (!found)
        qWarning("no part named %s", name);
    return found;
}

bool close_to(const QColor& a, const QColor& b, int tolerance = 2) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The recorded callbacks but board_motion, which the pointer's way between
// two points over the board reports whenever no menu covers it.
QStringList without_motion(const QStringList& calls) {
    QStringList out;
    for (const QString& c : calls)
        if (!c.startsWith("board_motion"))
            out << c;
    return out;
}

int luminance(const QColor& c) { return c.red() + c.green() + c.blue(); }

struct MenuWindow : WindowFixture {
    explicit MenuWindow(int width = 1024, int height = 640) {
        app().set_menus(sample_menus());
        app().set_recent_items({row("game:klondike", "Klondike"), row("game:freecell", "FreeCell")});
        app().set_card_style_items(numbered_rows("theme:", 3));
        show(width, height);
    }

    QQuickItem* title(int i) const { return find(quick_window()->contentItem(), "menuTitle" + QString::number(i)); }
    QPoint title_centre(int i) const { return rect_of(title(i)).center().toPoint(); }
    QQuickItem* popup() const { return find(quick_window()->contentItem(), "menuPopupPanel"); }
    QQuickItem* submenu() const { return find(quick_window()->contentItem(), "submenuPopupPanel"); }
    QQuickWindow* quick_window() const { return window->quick_window(); }
    static QRectF rect_of(QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); }
    static QQuickItem* row_of(QQuickItem* panel, int i) {
        return find(panel, "row" + QString::number(i));
    }
    QRectF row_rect(QQuickItem* panel, int i) const { return rect_of(row_of(panel, i)); }

    // Pointer input that also moves the platform cursor: Qt Quick re-reads
    // the cursor's position after a frame to update hover, and a cursor left
    // elsewhere would hover (and so switch to) another title.
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QCursor::setPos(quick()->mapToGlobal(at));
        WindowFixture::press(at, button);
    }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QCursor::setPos(quick()->mapToGlobal(at));
        WindowFixture::release(at, button);
    }
    void move(QPoint to) {
        QCursor::setPos(quick()->mapToGlobal(to));
        WindowFixture::move(to);
    }
    void click(QPoint at) {
        press(at);
        release(at);
    }

    // Opens `menu` from closed (with another menu open, the pointer's way
    // onto the title would already switch, and the press would close it).
    void open(int menu) {
        if (app().open_menu_index() >= 0) {
            app().close_menus();
            settle();
        }
        press(title_centre(menu));
        release(title_centre(menu));
        settle();
    }
    void hover(QPointF at) {
        move(at.toPoint());
        settle();
    }
    void wheel(QPointF at, int steps) {  // negative steps scroll down
        for (int i = 0; i < std::abs(steps); ++i) {
            QWheelEvent event(at, quick()->mapToGlobal(at), QPoint(), QPoint(0, steps < 0 ? -120 : 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            event.setTimestamp(wheel_time += 100);
            QCoreApplication::sendEvent(quick(), &event);
            QTest::qWait(10);
        }
        settle();
        QTest::qWait(50);
        settle();
    }
    quint64 wheel_time = 1000;
    float bar_height() const { return line_height() + 8; }
};

}  // namespace

class MenusTest : public QObject {
    Q_OBJECT

private slots:
    void titles_are_text_width_plus_sixteen() {
        MenuWindow f;
        qreal x = 0;
        for (int i = 0; i < 3; ++i) {
            QQuickItem* t = f.title(i);
            QQuickItem* text = part(t, "titleText");
            QCOMPARE(t->x(), x);
            QCOMPARE(t->width(), std::ceil(text->implicitWidth()) + 16);
            QCOMPARE(t->height(), qreal(f.bar_height()));
            x += t->width();
        }
        // An empty title is 16 px wide and still opens its menu.
        f.app().set_menus({{"", {row("a", "A")}}});
        f.settle();
        QCOMPARE(f.title(0)->width(), 16.0);
        f.open(0);
        QCOMPARE(f.app().open_menu_index(), 0);
    }

    // Each step acts, then the open menu must be `open` (-1: none) and, when
    // a menu is open, its popup must sit under that title.
    void open_switch_close_table() {
        MenuWindow f;
        struct Step {
            const char* what;
            std::function<void(MenuWindow&)> act;
            int open;
        };
        const auto press_title = [](int i, Qt::MouseButton b = Qt::LeftButton) {
            return [i, b](MenuWindow& w) {
                w.press(w.title_centre(i), b);
                w.settle();
            };
        };
        const auto release_title = [](int i) {
            return [i](MenuWindow& w) {
                w.release(w.title_centre(i));
                w.settle();
            };
        };
        const auto hover_title = [](int i) { return [i](MenuWindow& w) { w.hover(w.title_centre(i)); }; };
        const std::vector<Step> steps = {
            {"hover a title while closed", hover_title(1), -1},
            {"right press", press_title(1, Qt::RightButton), -1},
            {"middle press", press_title(1, Qt::MiddleButton), -1},
            {"primary press opens on the press", press_title(1), 1},
            {"release changes nothing", release_title(1), 1},
            {"hover a neighbour switches", hover_title(2), 2},
            {"hover back switches", hover_title(0), 0},
            // The pointer reaches a title before it can press it, so the
            // hover has already switched: a press then closes.
            {"press the title hovered open closes", press_title(1), -1},
            {"release", release_title(1), -1},
            {"press opens", press_title(1), 1},
            {"release", release_title(1), 1},
            {"press the open title closes", press_title(1), -1},
            {"release", release_title(1), -1},
            {"press it again reopens", press_title(1), 1},
            {"release", release_title(1), 1},
            {"click away on the board closes",
             [](MenuWindow& w) {
                 w.click(QPoint(600, 400));
                 w.settle();
             },
             -1},
            {"open", press_title(0), 0},
            {"release", release_title(0), 0},
            {"Escape closes",
             [](MenuWindow& w) {
                 w.key(Qt::Key_Escape, {}, "\x1b");
                 w.settle();
             },
             -1},
            {"hover after closing opens nothing", hover_title(2), -1},
        };
        for (const Step& s : steps) {
            s.act(f);
            QVERIFY2(f.app().open_menu_index() == s.open, s.what);
            const int shown_titles = s.open < 0 ? 0 : 1;
            int open_titles = 0;
            for (int i = 0; i < 3; ++i)
                open_titles += part(f.title(i), "accentBar")->isVisible();
            QVERIFY2(open_titles == shown_titles, s.what);
            QVERIFY2((f.popup() != nullptr) == (s.open >= 0), s.what);
            if (s.open >= 0) {
                QVERIFY2(part(f.title(s.open), "accentBar")->isVisible(), s.what);
                QVERIFY2(MenuWindow::rect_of(f.popup()).topLeft() == QPointF(f.title(s.open)->x(), f.bar_height()),
                         s.what);
            }
        }
        // No callback ran, Escape and the click-away included (the pointer
        // moving over the board while no menu is open is plain motion); the
        // focus is back on the key scope, so board keys work again.
        QCOMPARE(without_motion(f.calls), QStringList{});
        QCOMPARE(f.quick()->activeFocusItem(), f.item("keyScope"));
    }

    void switching_hides_the_submenu() {
        MenuWindow f;
        f.open(0);
        f.hover(f.row_rect(f.popup(), 3).center());
        QVERIFY(f.app().submenu_visible());
        QVERIFY(f.submenu());
        f.hover(f.title_centre(1));
        QCOMPARE(f.app().open_menu_index(), 1);
        QVERIFY(!f.app().submenu_visible());
        QVERIFY(!f.submenu());
    }

    void row_click_closes_menus_before_action() {
        MenuWindow f;
        QStringList seen;
        f.app().on_action([&](const QString& id) {
            seen << id + " open=" + QString::number(f.app().open_menu_index()) +
                        " submenu=" + (f.app().submenu_visible() ? "yes" : "no");
        });
        f.open(0);
        f.click(f.row_rect(f.popup(), 0).center().toPoint());
        f.settle();
        QCOMPARE(seen, QStringList{"new-game open=-1 submenu=no"});
        QVERIFY(!f.popup());
        QCOMPARE(f.quick()->activeFocusItem(), f.item("keyScope"));

        // A row of the submenu closes both popups first too.
        f.open(0);
        f.hover(f.row_rect(f.popup(), 3).center());
        QVERIFY(f.submenu());
        const QPointF second = f.row_rect(f.submenu(), 1).center();
        f.hover(second);
        f.click(second.toPoint());
        f.settle();
        QCOMPARE(seen.last(), QString("game:freecell open=-1 submenu=no"));
        QVERIFY(!f.popup());
        QVERIFY(!f.submenu());
    }

    // Rows that must do nothing when clicked; the menu stays open.
    void inert_rows() {
        MenuWindow f;
        struct Case {
            int menu;
            int row;
            const char* what;
        };
        for (const Case& c : {Case{0, 1, "disabled command"}, Case{0, 2, "separator"}, Case{0, 3, "submenu row"},
                              Case{1, 5, "disabled checked radio"}, Case{1, 6, "disabled submenu"}}) {
            f.app().close_menus();
            f.settle();
            f.open(c.menu);
            f.click(f.row_rect(f.popup(), c.row).center().toPoint());
            f.settle();
            QVERIFY2(without_motion(f.calls).isEmpty(), c.what);
            QVERIFY2(f.app().open_menu_index() == c.menu, c.what);
        }
        // A press on the popup's border keeps the menu open too.
        const QRectF popup = MenuWindow::rect_of(f.popup());
        f.click(QPoint(int(popup.x()) + 20, int(popup.bottom()) - 1));
        f.settle();
        QCOMPARE(f.app().open_menu_index(), 1);
        QVERIFY(without_motion(f.calls).isEmpty());
    }

    void rows_share_the_widest_width() {
        MenuWindow f;
        f.open(1);
        QQuickItem* popup = f.popup();
        qreal widest = 0;
        for (int i = 0; i < 8; ++i)
            widest = std::max(widest, MenuWindow::row_of(popup, i)->implicitWidth());
        for (int i = 0; i < 8; ++i)
            QCOMPARE(MenuWindow::row_of(popup, i)->width(), widest);
        QCOMPARE(popup->width(), widest + 2);
        // Rows stack with no gaps; a separator is 1 px high.
        qreal y = 0;
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(MenuWindow::row_of(popup, i)->y(), y);
            y += MenuWindow::row_of(popup, i)->height();
        }
        QCOMPARE(MenuWindow::row_of(popup, 2)->height(), 1.0);
        QCOMPARE(popup->height(), y + 2);
        // Label, accelerator and arrow sit where the row layout puts them.
        QQuickItem* with_accelerator = MenuWindow::row_of(f.popup(), 0);
        QCOMPARE(with_accelerator->height(), std::ceil(part(with_accelerator, "rowLabel")->implicitHeight()) + 8);
        f.open(0);
        QQuickItem* game_row = MenuWindow::row_of(f.popup(), 0);
        QQuickItem* accel = part(game_row, "rowAccelerator");
        QCOMPARE(accel->x() + accel->width(), game_row->width() - 6);
        QCOMPARE(part(game_row, "rowLabel")->x(), 28.0);
        QQuickItem* arrow = part(MenuWindow::row_of(f.popup(), 3), "submenuArrow");
        QCOMPARE(arrow->x(), game_row->width() - 22);
        QCOMPARE(arrow->y(), 4.0);
    }

    // Rows narrower than 40 px are laid out 40 wide, and the popup (and the
    // submenu's offset) is 42: never narrower than its rows.
    void narrow_menu_is_forty_two_wide() {
        MenuWindow f;
        f.app().set_menus({{"Tiny", {row("", ""), separator()}}, {"Empty", {}}});
        f.settle();
        f.open(0);
        QQuickItem* popup = f.popup();
        QCOMPARE(MenuWindow::row_of(popup, 0)->implicitWidth(), 34.0);
        QCOMPARE(MenuWindow::row_of(popup, 0)->width(), 40.0);
        QCOMPARE(popup->width(), 42.0);
        // An empty menu is a 2 x 2 frame, as is an index past the end.
        f.open(1);
        QCOMPARE(f.popup()->size(), QSizeF(2, 2));
        f.app().set_menus({{"Only", {row("a", "A")}}});
        f.settle();
        QCOMPARE(f.app().open_menu_index(), 1);
        QCOMPARE(f.popup()->size(), QSizeF(2, 2));
        // A longer list brings the rows back into the open popup.
        f.app().set_menus({{"Only", {row("a", "A")}}, {"Back", {row("b", "Bee"), row("c", "Sea")}}});
        f.settle();
        QVERIFY(MenuWindow::row_of(f.popup(), 1));
    }

    void submenu_opens_beside_its_row() {
        MenuWindow f;
        f.open(1);
        QQuickItem* popup = f.popup();
        const QRectF popup_rect = MenuWindow::rect_of(popup);
        const QRectF style_row = f.row_rect(popup, 7);
        f.hover(style_row.center());
        QCOMPARE(f.app().submenu_id(), QString("card-style"));
        QCOMPARE(f.app().submenu_x(), float(popup->width()));
        QCOMPARE(f.app().submenu_y(), float(style_row.y()));
        QVERIFY(f.submenu());
        const QRectF sub = MenuWindow::rect_of(f.submenu());
        QCOMPARE(sub.x(), popup_rect.right() - 4);
        QCOMPARE(sub.y(), style_row.y() - 1);
        QCOMPARE(f.row_rect(f.submenu(), 0).y(), style_row.y());  // first row level with the hovered one
        QCOMPARE(MenuWindow::row_of(f.submenu(), 2)->property("item").value<QObject*>()->property("id").toString(),
                 QString("theme:2"));
        // Moving right into the submenu keeps it.
        f.hover(QPointF(sub.x() + 10, sub.y() + 10));
        QVERIFY(f.submenu());
        // A separator changes nothing; a disabled submenu row or a command hides it.
        const QRectF sep = f.row_rect(popup, 2);
        f.hover(QPointF(sep.center().x(), sep.y()));
        QVERIFY(f.app().submenu_visible());
        f.hover(f.row_rect(popup, 6).center());
        QVERIFY(!f.app().submenu_visible());
        QVERIFY(!f.submenu());
        f.hover(style_row.center());
        QVERIFY(f.submenu());
        f.hover(f.row_rect(popup, 0).center());
        QVERIFY(!f.submenu());
        // "recent" shows the recent games; any other id the card styles.
        f.open(0);
        f.hover(f.row_rect(f.popup(), 3).center());
        QCOMPARE(part(MenuWindow::row_of(f.submenu(), 0), "rowLabel")->property("text").toString(),
                 QString("Klondike"));
        f.app().set_submenu_id("whatever");
        f.settle();
        QCOMPARE(part(MenuWindow::row_of(f.submenu(), 0), "rowLabel")->property("text").toString(),
                 QString("Row 0"));
    }

    void popups_clamped_at_right_and_bottom() {
        MenuWindow f(400, 320);
        // A last menu whose popup would cross the right edge ends at it, and
        // its submenu, which cannot fit to the right, ends there too.
        std::vector<MenuData> menus = sample_menus();
        menus.push_back({"Far Right Menu", {row("x", "A Row Label Wide Enough To Cross The Edge"), row("card-style", "Card Style",
                                                                                  MenuItemKind::Submenu)}});
        f.app().set_menus(menus);
        f.app().set_card_style_items(numbered_rows("theme:", 6));
        f.settle();
        f.open(3);
        const QRectF popup = MenuWindow::rect_of(f.popup());
        QVERIFY(f.title(3)->x() + popup.width() > 400);
        QCOMPARE(popup.right(), 400.0);
        f.hover(f.row_rect(f.popup(), 1).center());
        const QRectF sub = MenuWindow::rect_of(f.submenu());
        QCOMPARE(sub.right(), 400.0);

        // A submenu opened from a low row is moved up to end at the bottom.
        f.app().close_menus();
        menus.back().items = numbered_rows("filler:", 9);
        menus.back().items.push_back(row("card-style", "Card Style", MenuItemKind::Submenu));
        f.app().set_menus(menus);
        f.settle();
        f.open(3);
        const QRectF low_row = f.row_rect(f.popup(), 9);
        f.hover(low_row.center());
        const QRectF low_sub = MenuWindow::rect_of(f.submenu());
        QVERIFY(low_row.y() - 1 + low_sub.height() > 320);
        QCOMPARE(low_sub.bottom(), 320.0);
    }

    void tall_submenu_scrolls_with_the_wheel() {
        MenuWindow f(1024, 640);
        f.app().set_card_style_items(numbered_rows("theme:", 26));
        f.settle();
        f.open(1);
        f.hover(f.row_rect(f.popup(), 7).center());
        QQuickItem* sub = f.submenu();
        QVERIFY(26 * MenuWindow::row_of(sub, 0)->height() + 2 > 640);
        QCOMPARE(MenuWindow::rect_of(sub), QRectF(sub->x(), 0, sub->width(), 640));
        auto* viewport = part(sub, "popupViewport");
        QCOMPARE(viewport->property("contentY").toReal(), 0.0);
        const QPointF inside(sub->x() + 20, 300);
        f.hover(inside);
        f.wheel(inside, -40);
        QTRY_COMPARE(viewport->property("contentY").toReal(),
                     viewport->property("contentHeight").toReal() - viewport->height());
        f.settle();
        // The last row is now inside the window and can be chosen.
        const QRectF last = f.row_rect(sub, 25);
        QVERIFY(last.bottom() <= 640);
        f.hover(last.center());
        f.click(last.center().toPoint());
        f.settle();
        QCOMPARE(f.calls, QStringList{"action theme:25"});
    }

    // A menu longer than a small window used to run off its bottom edge.
    void long_menu_scrolls_in_a_small_window() {
        MenuWindow f(400, 320);
        f.app().set_menus({{"Options", numbered_rows("option:", 20)}});
        f.settle();
        f.open(0);
        QQuickItem* popup = f.popup();
        QCOMPARE(MenuWindow::rect_of(popup), QRectF(0, f.bar_height(), popup->width(), 320 - f.bar_height()));
        auto* viewport = part(popup, "popupViewport");
        const QPointF inside(20, 200);
        f.hover(inside);
        f.wheel(inside, -40);
        QTRY_COMPARE(viewport->property("contentY").toReal(),
                     viewport->property("contentHeight").toReal() - viewport->height());
        f.settle();
        const QRectF last = f.row_rect(popup, 19);
        QCOMPARE(last.bottom(), 319.0);
        f.hover(last.center());
        f.click(last.center().toPoint());
        f.settle();
        QCOMPARE(f.calls, QStringList{"action option:19"});
    }

    // The limits follow the window: a menu opened, or left open, while the
    // window shrinks ends at the new bottom edge.
    void popups_follow_a_resize() {
        MenuWindow f(1024, 640);
        f.app().set_menus({{"Options", numbered_rows("option:", 20)}});
        f.app().set_card_style_items(numbered_rows("theme:", 26));
        f.resize(400, 320);
        f.open(0);
        QCOMPARE(MenuWindow::rect_of(f.popup()).bottom(), 320.0);
        f.resize(400, 400);
        QCOMPARE(MenuWindow::rect_of(f.popup()).bottom(), 400.0);
        f.app().set_submenu_id("card-style");
        f.app().set_submenu_visible(true);
        f.settle();
        QCOMPARE(MenuWindow::rect_of(f.submenu()).height(), 400.0);
        f.resize(500, 330);
        QCOMPARE(MenuWindow::rect_of(f.submenu()).height(), 330.0);
        QCOMPARE(MenuWindow::rect_of(f.popup()).bottom(), 330.0);
    }

    void submenu_of_a_scrolled_menu_sits_by_its_row() {
        MenuWindow f(400, 320);
        std::vector<MenuItemData> rows = numbered_rows("option:", 20);
        rows.push_back(row("card-style", "Card Style", MenuItemKind::Submenu));
        f.app().set_menus({{"Options", rows}});
        f.settle();
        f.open(0);
        const QPointF inside(20, 200);
        f.hover(inside);
        f.wheel(inside, -40);
        auto* viewport = part(f.popup(), "popupViewport");
        QTRY_COMPARE(viewport->property("contentY").toReal(),
                     viewport->property("contentHeight").toReal() - viewport->height());
        f.settle();
        const QRectF style_row = f.row_rect(f.popup(), 20);
        f.hover(style_row.center());
        QCOMPARE(f.app().submenu_y(), float(style_row.y()));
        QCOMPARE(MenuWindow::rect_of(f.submenu()).bottom(), 320.0);
    }

    // The shell rewrites every menu after each move: rows with the same
    // shape must stay the same objects, so the hovered row stays lit.
    void rewrite_keeps_the_hovered_row() {
        MenuWindow f;
        f.open(1);
        QQuickItem* hovered = MenuWindow::row_of(f.popup(), 4);
        f.hover(f.row_rect(f.popup(), 4).center());
        QVERIFY(hovered->property("highlighted").toBool());
        std::vector<MenuData> menus = sample_menus();
        menus[1].items[3].checked = false;
        menus[1].items[4].checked = true;  // the hovered radio becomes the chosen one
        f.app().set_menus(menus);
        f.settle();
        QCOMPARE(MenuWindow::row_of(f.popup(), 4), hovered);
        QVERIFY(hovered->property("highlighted").toBool());
        QVERIFY(part(hovered, "radioDot")->isVisible());
        QVERIFY(!part(MenuWindow::row_of(f.popup(), 3), "radioDot")->isVisible());
        const QImage image = f.grab();
        const QRectF r = f.row_rect(f.popup(), 4);
        QVERIFY(close_to(image.pixelColor(int(r.right()) - 3, int(r.center().y())), accent));
    }

    void fullscreen_moves_the_popup_up() {
        MenuWindow f;
        f.open(1);
        f.app().set_fullscreen(true);
        f.settle();
        QCOMPARE(f.app().open_menu_index(), 1);
        QCOMPARE(MenuWindow::rect_of(f.popup()).y(), 0.0);
        f.key(Qt::Key_Escape, {}, "\x1b");
        f.settle();
        QCOMPARE(f.app().open_menu_index(), -1);
        QVERIFY(f.app().fullscreen());
    }

    // Pixels of a highlighted row, a separator, the marks and the shadow.
    void rows_and_marks_look_right() {
        MenuWindow f;
        f.open(1);
        QQuickItem* popup = f.popup();
        f.hover(f.row_rect(popup, 1).center());  // the unchecked check row
        const QImage image = f.grab();
        const auto at = [&](QPointF p) { return image.pixelColor(p.toPoint()); };

        // Highlighted row: accent background, white border box.
        const QRectF lit = f.row_rect(popup, 1);
        QVERIFY(close_to(at({lit.right() - 3, lit.center().y()}), accent));
        const QRectF lit_box(lit.x() + 6, lit.y() + (lit.height() - 16) / 2, 16, 16);
        QVERIFY(close_to(at({lit_box.x(), lit_box.center().y()}), white));
        QVERIFY(close_to(at(lit_box.center()), accent));
        // Not highlighted rows stay white.
        const QRectF plain = f.row_rect(popup, 0);
        QVERIFY(close_to(at({plain.right() - 3, plain.center().y()}), white));
        // Separator: one #e6e6e6 line across the inner width, white around it.
        const QRectF sep = f.row_rect(popup, 2);
        QCOMPARE(sep.height(), 1.0);
        for (qreal x : {sep.left(), sep.center().x(), sep.right() - 1})
            QVERIFY(close_to(at({x, sep.y()}), separator_colour));
        QVERIFY(close_to(at({sep.center().x(), sep.y() - 1}), accent));  // the lit row above
        QVERIFY(close_to(at({sep.center().x(), sep.y() + 1}), white));

        // Checked check row: dark tick inside a white box with a grey border.
        const QRectF checked = f.row_rect(popup, 0);
        const QRectF box(checked.x() + 6, checked.y() + (checked.height() - 16) / 2, 16, 16);
        int dark = 0;
        for (int y = int(box.y()) + 2; y < int(box.y()) + 14; ++y)
            for (int x = int(box.x()) + 2; x < int(box.x()) + 14; ++x)
                dark += luminance(image.pixelColor(x, y)) < 3 * 128;
        QVERIFY2(dark >= 12 && dark <= 60, qPrintable(QString::number(dark)));
        // The tick passes through (2, 6.5) + (2, 2) .. (5, 9.5) + (2, 2): its corner at (7, 11.5).
        QVERIFY(luminance(at({box.x() + 7, box.y() + 11})) < 3 * 128);
        QVERIFY(close_to(at({box.x() + 12, box.y() + 12}), white));
        QVERIFY(close_to(at({box.x(), box.center().y()}), QColor("#8b8e8f"), 10));

        // Radio rows: a 6 px dark dot in the checked one's circle, none in the other.
        const QRectF radio_on = f.row_rect(popup, 3);
        const QPointF dot(radio_on.x() + 6 + 8, radio_on.y() + radio_on.height() / 2);
        QVERIFY(close_to(at(dot), ink, 12));
        QVERIFY(close_to(at(dot + QPointF(4, 0)), white, 12));
        const QRectF radio_off = f.row_rect(popup, 4);
        QVERIFY(close_to(at({radio_off.x() + 14, radio_off.y() + radio_off.height() / 2}), white));
        // The box's corner of a radio is round: its outer corner pixel is the row's white.
        QVERIFY(close_to(at({radio_off.x() + 6, radio_off.y() + (radio_off.height() - 16) / 2}), white, 12));
        // The disabled checked radio draws its dot grey.
        const QRectF radio_grey = f.row_rect(popup, 5);
        QVERIFY(close_to(at({radio_grey.x() + 14, radio_grey.y() + radio_grey.height() / 2}), grey_ink, 12));

        // Shadow: darker just below the popup, gone 12 px below it; the left
        // and right sides get less than the bottom (it is shifted 2 px down).
        const QRectF frame = MenuWindow::rect_of(popup);
        const QColor under = at({frame.center().x(), frame.bottom() + 1});
        const QColor far_under = at({frame.center().x(), frame.bottom() + 12});
        QVERIFY(close_to(far_under, board_green, 1));
        QVERIFY2(luminance(under) < luminance(board_green) - 6, qPrintable(under.name()));
        const QColor side = at({frame.right() + 1, frame.center().y()});
        QVERIFY(luminance(side) < luminance(board_green));
        QVERIFY(luminance(side) > luminance(under));
        // The frame's border is #cdc7c2.
        QVERIFY(close_to(at({frame.right() - 1, frame.center().y()}), QColor("#cdc7c2")));
    }

    void shadow_image_is_a_soft_box() {
        const QImage shadow = render_box_shadow(QSize(80, 60), 8, 2, QColor(0, 0, 0, 0x30));
        QCOMPARE(shadow.size(), QSize(96, 76));
        const auto alpha = [&](int x, int y) { return qAlpha(shadow.pixel(x, y)); };
        QCOMPARE(alpha(48, 38), 0x30);                  // full strength inside
        QVERIFY(alpha(0, 0) <= 1);                      // nothing at the corners
        QVERIFY(alpha(48, 75) > alpha(48, 0));          // more below than above
        QCOMPARE(alpha(3, 38), alpha(92, 38));          // symmetric across
        QVERIFY(alpha(7, 38) > 0 && alpha(7, 38) < 0x30);
        for (int x = 1; x < 48; ++x)
            QVERIFY(alpha(x, 38) >= alpha(x - 1, 38));  // rising towards the box
        QVERIFY(render_box_shadow(QSize(0, 0), 0, 0, Qt::black).isNull());
    }
};

QTEST_MAIN(MenusTest)
#include "test_menus.moc"
