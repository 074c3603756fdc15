// The statistics dialog: values in one column across both sections, the
// box's width rule, Reset and Close, and live values after a reset.
#include "dialog_helpers.h"

#include <QTest>

namespace {

QQuickItem* stats(WindowFixture& f) { return dialog_of(f, "statsHost"); }

// Sets all the texts before the dialog turns visible, then settles, so a caller can measure the
// result straight away. The window has to be shown first. The game name can be varied because the
// title can drive the box's width.
void open(WindowFixture& f, const QString& game = "Klondike") {
    AppWindow& w = f.app();
    w.set_stats_game(game);
    w.set_stats_wins("2");
    w.set_stats_total("3");
    w.set_stats_percentage("67%");
    w.set_stats_best("1:15");
    w.set_stats_worst("60:00");
    w.set_stats_visible(true);
    f.settle();
}

// Each row holds an item called "statValue", so the row is looked up first and the value inside
// it. The result is in scene coordinates, which makes values of different rows and sections
// comparable.
QRectF value_rect(WindowFixture& f, const char* row) {
    return scene_rect_of(item_named(item_named(stats(f), row), "statValue"));
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Each one builds its own WindowFixture, so
// no values or recorded calls carry over from one to the next.
class StatsTest : public QObject {
    Q_OBJECT

private slots:
    void values_of_both_sections_start_at_one_offset() {
        WindowFixture f;
        f.show();
        open(f);
        // Read from the dialog because it depends on the font. A zero would let the offsets below
        // pass with the labels collapsed, hence the check that follows.
        const qreal label_width = stats(f)->property("label_width").toReal();
        QVERIFY(label_width > 0);
        for (const char* row : {"winsRow", "totalRow", "percentageRow", "bestRow", "worstRow"}) {
            QQuickItem* r = item_named(stats(f), row);
            // Subtracting the row's own left edge makes the number independent of the section.
            // With a label width of 80, the value must start 92 into its row, 12 being the gap.
            const qreal offset = value_rect(f, row).left() - scene_rect_of(r).left();
            QCOMPARE(offset, label_width + 12);
        }
        // The rows of a section share their left edge; the sections sit side by side.
        QCOMPARE(value_rect(f, "winsRow").left(), value_rect(f, "percentageRow").left());
        QCOMPARE(value_rect(f, "bestRow").left(), value_rect(f, "worstRow").left());
        QVERIFY(value_rect(f, "bestRow").left() > value_rect(f, "winsRow").right());
        // The widest measuring text is the widest label.
        QQuickItem* measure = nullptr;
        // A row's label may carry the same text, so the measuring item is told apart by its
        // clipping parent. The "visible" test only asks that the property exists, not that it is
        // true. If several objects match, the last one wins.
        for (QObject* o : stats(f)->findChildren<QObject*>())
            if (o->property("text").toString() == "Percentage:" && !o->property("visible").isNull() &&
                o->parent() && o->parent()->property("clip").toBool())
                measure = qobject_cast<QQuickItem*>(o);
        QVERIFY(measure);
        QCOMPARE(label_width, measure->implicitWidth());
    }

    void box_is_at_least_360_wide_and_grows_with_a_long_title() {
        WindowFixture f;
        f.show();
        open(f, "Klondike");
        QQuickItem* box = item_named(stats(f), "dialogBox");
        // Either the floor or the content decides, depending on the font, so both are allowed for
        // here.
        QCOMPARE(box->width(), std::max(360.0, stats(f)->property("preferredWidth").toReal()));
        QCOMPARE(box->x(), centred(1024, box->width()));
        QCOMPARE(box->y(), centred(640, box->height()));
        const QString long_title = "A very long game title that needs far more room than the box's floor gives it";
        f.app().set_stats_game(long_title);
        f.settle();
        QQuickItem* title = item_named(stats(f), "statsGame");
        // The 32 is 16 of padding on each side. The title has to be wider than 328 for this to
        // hold, since below that the floor of 360 takes over.
        QCOMPARE(box->width(), title->implicitWidth() + 32);
        QCOMPARE(box->x(), centred(1024, box->width()));
        // The spare width of the floor goes to both sections equally: the
        // buttons stay at the right edge.
        f.app().set_stats_game("K");
        f.settle();
        // The width follows the title down again as well as up, and stops at the floor.
        QCOMPARE(box->width(), 360.0);
        const QRectF buttons = scene_rect_of(item_named(stats(f), "statsButtons"));
        QCOMPARE(buttons.right(), scene_rect_of(box).right() - 16);
    }

    void reset_and_close_answer_and_nothing_else_does() {
        WindowFixture f;
        f.show();
        open(f);
        QQuickItem* box = item_named(stats(f), "dialogBox");
        // One click on the box's bare surface and one well outside it: neither may answer or
        // dismiss the dialog.
        f.click(scene_rect_of(box).topLeft().toPoint() + QPoint(20, 20));
        f.click(QPoint(10, 300));
        QCOMPARE(f.calls, QStringList{});
        f.click(centre_of(item_named(stats(f), "resetButton")));
        f.click(centre_of(item_named(stats(f), "closeButton")));
        // The right button adds no third entry to the list compared next.
        f.click(centre_of(item_named(stats(f), "closeButton")), Qt::RightButton);
        QCOMPARE(f.calls, (QStringList{"stats_response true", "stats_response false"}));
        // A press on a button released outside it sends nothing.
        f.calls.clear();
        f.press(centre_of(item_named(stats(f), "resetButton")));
        f.move(QPoint(10, 300), Qt::LeftButton);
        f.release(QPoint(10, 300));
        f.key(Qt::Key_Escape);
        f.key(Qt::Key_Return);
        // The abandoned press leaves no trace, so the two entries come from the keys. Escape and
        // Return both answer false, which means Return does not trigger Reset.
        QCOMPARE(f.calls, (QStringList{"stats_response false", "stats_response false"}));
    }

    void new_values_show_at_once_in_the_open_dialog() {
        WindowFixture f;
        f.show();
        open(f);
        QQuickItem* dialog = stats(f);
        for (auto [setter, value] : std::initializer_list<std::pair<void (AppWindow::*)(const QString&), QString>>{
                 {&AppWindow::set_stats_wins, "0"}, {&AppWindow::set_stats_total, "0"},
                 {&AppWindow::set_stats_percentage, "N/A"}, {&AppWindow::set_stats_best, "N/A"},
                 {&AppWindow::set_stats_worst, "N/A"}})
            (f.app().*setter)(value);
        f.settle();
        // The same item must still be there: the values change in place, without the dialog being
        // built anew.
        QCOMPARE(stats(f), dialog);
        QStringList shown;
        for (const char* row : {"winsRow", "totalRow", "percentageRow", "bestRow", "worstRow"})
            shown << item_named(item_named(dialog, row), "statValue")->property("text").toString();
        QCOMPARE(shown, (QStringList{"0", "0", "N/A", "N/A", "N/A"}));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(StatsTest)
#include "test_stats.moc"
