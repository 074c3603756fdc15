// The keyboard-shortcuts sheet and its shortcut columns: the exact list, one
// or two columns by width, the box's height rules, key caps and slashes, and
// which clicks close the sheet.
#include "dialog_helpers.h"

#include <QTest>
#include <functional>

namespace {

QQuickItem* sheet(WindowFixture& f) { return dialog_of(f, "shortcutsHost"); }

// The window has to be shown first. The sheet exists only after the flag is set and the scene has
// settled, so tests look up its items after this call.
void open(WindowFixture& f) {
    f.app().set_shortcuts_visible(true);
    f.settle();
}

// The sheet's texts as lines: "# heading" for a group, "keys | description"
// for a row, in the order they are laid out.
QStringList dump(QQuickItem* root) {
    QStringList lines;
    // Captions collect here until a description closes the row: "Ctrl" and "N", then "Start a new
    // game", become "Ctrl N | Start a new game". This needs the keys to come before the
    // description among the children.
    QStringList keys;
    // The lambda calls itself, so it needs a std::function with a name to capture.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
        const QString name = it->objectName();
        if (name == "shortcutHeading") lines << "# " + it->property("text").toString();
        // A slash between two shortcuts carries this name too, which is why "/" appears in the
        // expected lines.
        if (name == "keyCaption") keys << it->property("text").toString();
        if (name == "shortcutDescription") {
            lines << keys.join(' ') + " | " + it->property("text").toString();
            keys.clear();
        }
        for (QQuickItem* child : it->childItems()) walk(child);
    };
    walk(root);
    return lines;
}

// The list holds 3 headings and 21 rows: 7 under General, 4 under Help and 10 under Moving cards.
// Tests below pick rows by their place in this order, so a new entry shifts those indexes as well
// as the row count.
const QStringList expected_dump = {
    "# General",
    "Ctrl N | Start a new game",
    "Ctrl O | Select a game",
    "Ctrl D | Deal",
    "Ctrl Z | Undo",
    "Shift Ctrl Z | Redo",
    "F11 | Fullscreen",
    "Ctrl W | Close window",
    "# Help",
    "Ctrl H | Show a hint",
    "F1 | Show Help",
    "Shift F1 | Show Help for this game",
    "Ctrl ? / Ctrl F1 | Show Keyboard Shortcuts",
    "# Moving cards",
    QString::fromUtf8("\u2190 \u2192 \u2191 \u2193 | Move to the next card or pile"),
    QString::fromUtf8("Ctrl \u2190 / Page Up | Move to the next pile, past this pile's cards"),
    "Home / End | First or last face-up card of the pile",
    "Ctrl Home / End | First or last pile",
    "Space | Select the cards from here up, or unselect them",
    QString::fromUtf8("Shift \u2191 / \u2193 | Select one card more or less"),
    "Ctrl A | Select all the cards that can move together",
    "Shift Ctrl A | Unselect",
    "Return | Move the selected cards here, or click the pile",
    "Ctrl Return | Double-click: send the card to a foundation",
};

}  // namespace

class ShortcutsTest : public QObject {
    Q_OBJECT

private slots:
    void the_sheet_lists_every_shortcut_in_order() {
        // The first width gives two columns and the second one. Both must read in the same order,
        // so the left column comes before the right one.
        for (int width : {1200, 600}) {
            WindowFixture f;
            f.show(width, 900);
            open(f);
            QCOMPARE(dump(sheet(f)), expected_dump);
        }
    }

    void two_columns_from_852_px() {
        // The box is 32 px narrower than the window, up to 900 px: 851 gives 819, and 1200 would
        // give 1168 but stops at 900. Two columns begin at a box width of 820.
        struct Case { int window_width; qreal box_width; bool wide; };
        for (Case c : {Case{851, 819, false}, Case{852, 820, true}, Case{1200, 900, true}, Case{500, 468, false}}) {
            WindowFixture f;
            f.show(c.window_width, 700);
            open(f);
            QQuickItem* box = item_named(sheet(f), "dialogBox");
            QCOMPARE(box->width(), c.box_width);
            QCOMPARE(box->x(), centred(c.window_width, c.box_width));
            QCOMPARE(sheet(f)->property("wide").toBool(), c.wide);
            // A missing item gives null, so these two lines check that only the arrangement in use
            // exists.
            QCOMPARE(bool(item_named(sheet(f), "wideArrangement")), c.wide);
            QCOMPARE(bool(item_named(sheet(f), "narrowArrangement")), !c.wide);
        }
    }

    void two_columns_share_the_width_by_their_wishes() {
        WindowFixture f;
        f.show(1200, 900);
        open(f);
        QQuickItem* wide = item_named(sheet(f), "wideArrangement");
        const QList<QQuickItem*> columns = wide->childItems();
        QCOMPARE(columns.size(), 2);
        // The box is at its greatest width, 900 px, and the list loses 32 px of that.
        const qreal scroll_width = 900 - 32;
        // The two columns and the 36 px gap between them fill the list exactly, leaving 832 px to
        // share.
        QCOMPARE(columns[0]->width() + 36 + columns[1]->width(), scroll_width);
        QCOMPARE(columns[1]->x(), columns[0]->width() + 36);
        // "Moving cards" has the longer descriptions, so it gets more room.
        QVERIFY(columns[1]->width() > columns[0]->width());
        QVERIFY(columns[0]->width() >= 404);
        f.resize(852, 900);  // less than both least widths: each keeps 404
        QQuickItem* narrow_wide = item_named(sheet(f), "wideArrangement");
        const QList<QQuickItem*> squeezed = narrow_wide->childItems();
        // The box is now 820 px and the list 788. Less the gap, that leaves 752 px, while two
        // least widths need 808.
        QCOMPARE(squeezed[0]->width(), 404.0);
        QCOMPARE(squeezed[1]->width(), 404.0);
    }

    void the_arrangement_follows_the_window_while_open() {
        WindowFixture f;
        f.show(1000, 700);
        open(f);
        QVERIFY(item_named(sheet(f), "wideArrangement"));
        // At 800 px the box is 768 px wide, below the limit of 820, so the sheet changes its
        // arrangement without being opened again.
        f.resize(800, 700);
        QVERIFY(item_named(sheet(f), "narrowArrangement"));
        QVERIFY(!item_named(sheet(f), "wideArrangement"));
        // Between 852 and 907 px the two columns need more than the scroll
        // width, so the list scrolls sideways.
        f.resize(870, 700);
        QQuickItem* scroll = item_named(sheet(f), "shortcutsScroll");
        // The window loses 32 px around the box and the box another 32 px around the list, which
        // leaves 806.
        QCOMPARE(scroll->width(), 870 - 32 - 32.0);
        // Two least widths and the gap make 404 + 36 + 404 = 844, more than the 806 px on show.
        // From a window width of 908 the list is 844 px wide and the columns fit.
        QCOMPARE(scroll->property("contentWidth").toReal(), 844.0);
    }

    void height_rules_in_tall_and_low_windows() {
        {
            WindowFixture f;
            f.show(1200, 1000);
            open(f);
            QQuickItem* box = item_named(sheet(f), "dialogBox");
            const qreal p = sheet(f)->property("contentHeight").toReal();
            QVERIFY(p > 0);
            // In a tall window the box takes the height of its content plus 124 px for everything
            // outside the list.
            QCOMPARE(box->height(), p + 124);
            QCOMPARE(box->y(), centred(1000, box->height()));
            QQuickItem* scroll = item_named(sheet(f), "shortcutsScroll");
            QVERIFY(scroll->height() >= p);  // nothing to scroll
        }
        {
            WindowFixture f;
            f.show(600, 320);
            open(f);
            QQuickItem* box = item_named(sheet(f), "dialogBox");
            // In a low window the box stops 16 px short of the top and bottom edges, 288 px high
            // here, and the list gives up the rest.
            QCOMPARE(box->height(), 320 - 32.0);
            QCOMPARE(box->y(), 16.0);
            QQuickItem* scroll = item_named(sheet(f), "shortcutsScroll");
            QVERIFY(scroll->property("contentHeight").toReal() > scroll->height());
            // The sheet opens scrolled to its top left corner, so the first heading is in view.
            QCOMPARE(scroll->property("contentY").toReal(), 0.0);
            QCOMPARE(scroll->property("contentX").toReal(), 0.0);
            // Title and Close keep their places: Close 16 px above the box's bottom.
            const QRectF close = scene_rect_of(item_named(sheet(f), "shortcutsCloseButton"));
            QCOMPARE(close.bottom(), scene_rect_of(box).bottom() - 16);
            QCOMPARE(close.right(), scene_rect_of(box).right() - 16);
            QCOMPARE(close.width(), 85.0);
        }
    }

    void caps_and_slashes() {
        WindowFixture f;
        f.show(1200, 900);
        open(f);
        const QList<QQuickItem*> shortcut_rows = items_named(sheet(f), "shortcutRow");
        // Counting from 0, the seven General rows are 0 to 6, so row 10 is the last one under
        // Help.
        QCOMPARE(shortcut_rows.size(), 21);
        // "Ctrl", "?", "/", "Ctrl", "F1": four caps and one slash, 4 px apart.
        QQuickItem* row = shortcut_rows[10];
        const QList<QQuickItem*> caps = items_named(row, "keyCap");
        const QList<QQuickItem*> slashes = items_named(row, "slash");
        QCOMPARE(caps.size(), 4);
        QCOMPARE(slashes.size(), 1);
        // A cap is at least 24 px wide. The single "?" stays at that width, while "Ctrl" grows
        // past it.
        QCOMPARE(caps[1]->width(), 24.0);    // "?"
        QCOMPARE(slashes[0]->width(), 24.0);
        // The slash starts after the 24 px cap and a 4 px gap.
        QCOMPARE(slashes[0]->x(), caps[1]->x() + 24 + 4);
        QVERIFY(caps[0]->width() > 24);      // "Ctrl"
        QCOMPARE(caps[0]->height(), 24.0);
        // The keys column is 210 px; the description starts at 224.
        QCOMPARE(item_named(row, "keysArea")->width(), 210.0);
        QCOMPARE(item_named(row, "shortcutDescription")->x(), 224.0);
        // Each row's rightmost cap or slash has to end within the 210 px keys column, or it would
        // run towards the description.
        for (QQuickItem* r : shortcut_rows) {
            qreal right = 0;
            for (QQuickItem* cap : items_named(r, "keyCap") + items_named(r, "slash"))
                right = std::max(right, cap->x() + cap->width());
            QVERIFY2(right <= 210, qPrintable(r->property("modelData").toMap().value("description").toString()));
        }
        // The slash is grey on no face: the box's own colour shows around it.
        const QImage frame = f.grab();
        const QRectF s = scene_rect_of(slashes[0]);
        // The point is 2 px in from the slash's corner, clear of the character in the middle.
        QVERIFY(same_colour(frame.pixelColor(s.topLeft().toPoint() + QPoint(2, 2)), QColor("#f6f5f4")));
        const QRectF c = scene_rect_of(caps[1]);
        QVERIFY(same_colour(frame.pixelColor(c.topLeft().toPoint() + QPoint(3, 3)), QColor("#ffffff")));
    }

    void a_narrow_column_wraps_long_descriptions() {
        WindowFixture f;
        f.show(420, 900);  // the column keeps its least width, 404 px, and scrolls sideways
        open(f);
        QQuickItem* scroll = item_named(sheet(f), "shortcutsScroll");
        // The window leaves 356 px for the list, less than the column's 404, so the content is
        // wider than the view.
        QCOMPARE(scroll->width(), 420 - 64.0);
        QCOMPARE(scroll->property("contentWidth").toReal(), 404.0);
        const QList<QQuickItem*> shortcut_rows = items_named(sheet(f), "shortcutRow");
        QQuickItem* longest = shortcut_rows[20];  // "Double-click: send the card to a foundation"
        QQuickItem* description = item_named(longest, "shortcutDescription");
        // The description gets what is left of the column after its start at 224: 404 - 224 = 180.
        QCOMPARE(description->width(), 180.0);
        // A row with one line of caps is 24 px high, so a greater height shows that the text
        // wrapped and the row grew with it.
        QVERIFY(longest->height() > 24);
        QCOMPARE(longest->height(), description->property("implicitHeight").toReal());
        // The next element starts 8 px below a row.
        QCOMPARE(shortcut_rows[19]->y() + shortcut_rows[19]->height() + 8, longest->y());
    }

    void clicks_inside_the_box_do_nothing_outside_close() {
        WindowFixture f;
        f.show(1200, 900);
        open(f);
        QQuickItem* box = item_named(sheet(f), "dialogBox");
        const QRectF b = scene_rect_of(box);
        // The three clicks hit the box near its top edge, on a key cap and near its bottom edge.
        f.click(b.topLeft().toPoint() + QPoint(30, 8));
        f.click(centre_of(items_named(sheet(f), "keyCap").first()));
        f.click(b.bottomLeft().toPoint() + QPoint(30, -20));
        QCOMPARE(f.calls, QStringList{});
        // The box starts at x 150 in this window, so x 5 is well outside it. The click only
        // records the call and leaves the sheet open, so the button can still be found on the next
        // line.
        f.click(QPoint(5, int(b.center().y())));
        f.click(centre_of(item_named(sheet(f), "shortcutsCloseButton")));
        // The last argument is the control character that Ctrl+N types. The shortcut for a new
        // game must not work behind the sheet.
        f.key(Qt::Key_N, Qt::ControlModifier, "\x0e");
        f.key(Qt::Key_Escape);
        // The three lines come from the outside click, the Close button and Escape. Ctrl+N adds
        // nothing.
        QCOMPARE(f.calls, (QStringList{"shortcuts_close", "shortcuts_close", "shortcuts_close"}));
    }
};

QTEST_MAIN(ShortcutsTest)
#include "test_shortcuts.moc"
