// The list properties: rows updated in place, and their roles as QML sees them.
#include "window_fixture.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>

namespace {

// The parameters run in the order the tests need them, while the braces fill MenuItemData in its
// own order, with the accelerator first. Three of its members take strings, so a swap there would
// compile and put a label where an id belongs.
MenuItemData row(QString id, QString label, MenuItemKind kind = MenuItemKind::Command, bool checked = false,
                 bool enabled = true, QString accelerator = {}) {
    return {accelerator, id, label, kind, checked, enabled};
}

}  // namespace

class ModelsTest : public QObject {
    Q_OBJECT

private slots:
    void rows_update_in_place() {
        MenuItemListModel model;
        // The tester listens to the model's signals and checks rows and indexes around each one,
        // so it has to exist before the first fill.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.set_items({row("undo", "Undo"), row("redo", "Redo"), row("hint", "Hint")});
        // The spies start after the first fill, so the counts below cover only the updates.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

        // Same shape, one row changed: one dataChanged for that row.
        model.set_items({row("undo", "Undo"), row("redo", "Redo", MenuItemKind::Command, false, false),
                         row("hint", "Hint")});
        QCOMPARE(changed.size(), 1);
        // The first argument of dataChanged is the top left index. Row 1 is "redo", the one that
        // lost its enabled flag.
        QCOMPARE(changed[0][0].value<QModelIndex>().row(), 1);
        QCOMPARE(model.get(1, "enabled"), QVariant(false));
        // The same rows again: nothing at all.
        model.set_items(model.items());
        QCOMPARE(changed.size(), 1);
        // Longer and shorter lists insert and remove at the end.
        model.set_items({row("undo", "Undo"), row("redo", "Redo"), row("hint", "Hint"), row("deal", "Deal")});
        // The counts add up over the whole test. This step also enables "redo" again, a change
        // that is not counted here.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(model.count(), 4);
        model.set_items({row("undo", "Undo")});
        // Going from four rows to one takes three rows away under a single signal.
        QCOMPARE(removed.size(), 1);
        QCOMPARE(model.count(), 1);
        // A reset would make views throw away their delegates, so none may happen in any of the
        // steps.
        QCOMPARE(reset.size(), 0);
    }

    void menus_keep_their_row_models() {
        MenuListModel menus;
        menus.set_menus({{"Game", {row("new-game", "New Game")}}, {"View", {row("toolbar", "Toolbar")}}});
        QObject* view_rows = menus.items_at(1);
        QVERIFY(view_rows);
        // This spy hears the outer model only. The changed "checked" value belongs to the inner
        // row model and must not show up here.
        QSignalSpy changed(&menus, &QAbstractItemModel::dataChanged);
        menus.set_menus({{"Game", {row("new-game", "New Game")}},
                         {"View", {row("toolbar", "Toolbar", MenuItemKind::Check, true)}}});
        QCOMPARE(menus.items_at(1), view_rows);  // the open popup keeps its model
        QCOMPARE(changed.size(), 0);              // titles and row models unchanged
        // The old pointer already shows the new value, so the rows were updated inside the same
        // object.
        QCOMPARE(static_cast<MenuItemListModel*>(view_rows)->get(0, "checked"), QVariant(true));
        // With two menus, 2 is the first index past the end. It and a negative index both give
        // null.
        QCOMPARE(menus.items_at(2), nullptr);
        QCOMPARE(menus.items_at(-1), nullptr);
        QCOMPARE(menus.title_at(0), QString("Game"));
    }

    void qml_sees_every_role() {
        WindowFixture f;
        f.app().set_menus({{"Game", {row("new-game", "New Game", MenuItemKind::Radio, true, false, "Ctrl+N")}}});
        f.app().set_recent_items({row("game:klondike", "Klondike")});
        f.app().set_message_buttons({{"close", "Close"}, {"default", "New Game"}});
        // The probe runs in the application's own engine, so App in it shows the values set above.
        QQmlComponent component(f.app().qml_engine());
        // The source is compiled from this string. The URL only gives it a base for relative names
        // and error messages.
        component.setData(R"(
            import QtQuick
            import Vornelle
            Item {
                property var menuRows: []
                property var buttonRows: []
                property string firstTitle: App.menus.title_at(0)
                property int menuCount: App.menus.count
                Repeater {
                    model: App.menus.items_at(0)
                    Item { Component.onCompleted: menuRows.push(
                        [model.id, model.label, model.accelerator, model.kind, model.checked, model.enabled].join("|")) }
                }
                Repeater {
                    model: App.message_buttons
                    Item { Component.onCompleted: buttonRows.push(model.id + "=" + model.label) }
                }
            })", QUrl::fromLocalFile("/probe/Probe.qml"));
        std::unique_ptr<QObject> probe(component.create());
        // create() gives null when the source does not compile, and the error text then says why.
        QVERIFY2(probe, qPrintable(component.errorString()));
        QCOMPARE(probe->property("firstTitle").toString(), QString("Game"));
        QCOMPARE(probe->property("menuCount").toInt(), 1);
        // The kind reaches QML as a number, 2 for Radio, and the flags as booleans. The mixed
        // values, checked but not enabled, would show the two roles swapped.
        QCOMPARE(probe->property("menuRows").toStringList(),
                 QStringList{"new-game|New Game|Ctrl+N|2|true|false"});
        QCOMPARE(probe->property("buttonRows").toStringList(), (QStringList{"close=Close", "default=New Game"}));
    }
};

QTEST_MAIN(ModelsTest)
#include "test_models.moc"
