import QtQuick
import QtQuick.Layouts
import Vornelle

// The main window. Everything it shows comes from App (the C++ side); the
// only state of its own is which menu is open, where its popups sit, and
// the keyboard focus, which stays on the key scope.
Window {
    id: window

    readonly property real menuBarHeight: App.fullscreen ? 0 : App.line_height + 8

    title: App.window_title
    color: "#f6f5f4"
    width: 1024
    height: 640
    minimumWidth: 400
    minimumHeight: 320
    visible: false

    Item {
        id: keyScope
        objectName: "keyScope"
        anchors.fill: parent
        focus: true
        Keys.onPressed: (event) => {
            event.accepted = App.key_pressed(event.key, event.text, event.modifiers)
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Loader {
                objectName: "menuBarRow"
                active: !App.fullscreen
                visible: active
                Layout.fillWidth: true
                Layout.minimumHeight: App.line_height + 8
                Layout.maximumHeight: App.line_height + 8
                Layout.preferredHeight: App.line_height + 8
                sourceComponent: MenuBar {}
            }

            Loader {
                objectName: "toolbarRow"
                active: App.show_toolbar || App.fullscreen
                visible: active
                Layout.fillWidth: true
                Layout.minimumHeight: 42
                Layout.maximumHeight: 42
                Layout.preferredHeight: 42
                sourceComponent: Toolbar {}
            }

            BoardArea {
                id: boardArea
                objectName: "boardArea"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 0
                Layout.preferredHeight: 0
                onBoardPressed: keyScope.forceActiveFocus()
            }

            Loader {
                objectName: "statusBarRow"
                active: App.show_statusbar && !App.fullscreen
                visible: active
                Layout.fillWidth: true
                Layout.fillHeight: false
                Layout.minimumHeight: implicitHeight
                sourceComponent: StatusBar {}
            }
        }

        // While a menu is open a click anywhere below the menu bar closes it
        // and does nothing else; presses, hover and the wheel stop here too.
        Loader {
            objectName: "clickAway"
            active: App.open_menu_index >= 0
            x: 0
            y: window.menuBarHeight
            width: window.width
            height: window.height - y
            sourceComponent: MouseArea {
                acceptedButtons: Qt.AllButtons
                hoverEnabled: true
                onClicked: App.close_menus()
                onWheel: (wheel) => { wheel.accepted = true }
            }
        }

        Loader {
            objectName: "menuPopup"
            active: App.open_menu_index >= 0
            sourceComponent: MenuPopup {}
        }

        Loader {
            objectName: "submenuPopup"
            active: App.open_menu_index >= 0 && App.submenu_visible
            sourceComponent: SubmenuPopup {}
        }

        Loader {
            objectName: "chooserHost"
            anchors.fill: parent
            active: App.chooser_visible
            // Linked both ways with chooser_index; the list is scrolled to
            // the selected row once, after the link is made.
            sourceComponent: GameChooser {
                id: chooser
                names: App.game_names
                selected_index: App.chooser_index
                onSelected_indexChanged: App.chooser_index = selected_index
                onResponse: (accepted) => App.chooser_response(accepted, App.chooser_index)
                Connections {
                    target: App
                    function onChooser_indexChanged() { chooser.selected_index = App.chooser_index }
                }
            }
            onLoaded: item.openList()
        }

        Loader {
            objectName: "messageHost"
            anchors.fill: parent
            active: App.message_visible
            sourceComponent: MessageDialog {
                text: App.message_text
                buttons: App.message_buttons
                onResponse: (id) => App.dialog_response(id)
            }
        }

        Loader {
            objectName: "statsHost"
            anchors.fill: parent
            active: App.stats_visible
            sourceComponent: StatsDialog {
                game: App.stats_game
                wins: App.stats_wins
                total: App.stats_total
                percentage: App.stats_percentage
                best: App.stats_best
                worst: App.stats_worst
                onResponse: (reset) => App.stats_response(reset)
            }
        }

        Loader {
            objectName: "shortcutsHost"
            anchors.fill: parent
            active: App.shortcuts_visible
            sourceComponent: ShortcutsDialog {
                onClose: App.shortcuts_close()
            }
        }
    }

    // Measures H, the height of one line in the default font. It lies in a
    // clip of no size, so nothing of it is ever drawn.
    Item {
        width: 0
        height: 0
        clip: true
        Text {
            id: measure
            objectName: "measure"
            text: "Game"
            anchors.centerIn: parent
        }
    }

    Binding {
        target: App
        property: "line_height"
        value: measure.implicitHeight
    }
}
