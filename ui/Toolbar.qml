import QtQuick
import Vornelle

// The toolbar: icon buttons that send their command id through App.action,
// and in full screen a button at the right end to leave it.
Rectangle {
    id: toolbar

    color: "#f6f5f4"
    implicitHeight: 42
    // 4 px before the row, 3 px after it.
    implicitWidth: 4 + row.width + (leaveFullscreen.active ? 34 : 0) + 3

    Row {
        id: row
        x: 4
        y: 4
        spacing: 0

        ToolButton {
            objectName: "toolNewGame"
            icon: "new-game.svg"
            onClicked: App.action("new-game")
        }
        ToolButton {
            objectName: "toolRestart"
            icon: "restart.svg"
            enabled: App.can_restart
            onClicked: App.action("restart")
        }
        ToolButton {
            objectName: "toolSelectGame"
            icon: "select-game.svg"
            onClicked: App.action("select-game")
        }
        ToolSeparator {
            objectName: "toolSeparator"
        }
        ToolButton {
            objectName: "toolUndo"
            icon: "undo.svg"
            enabled: App.can_undo
            onClicked: App.action("undo")
        }
        ToolButton {
            objectName: "toolRedo"
            icon: "redo.svg"
            enabled: App.can_redo
            onClicked: App.action("redo")
        }
        ToolButton {
            objectName: "toolDeal"
            icon: "deal.svg"
            monochrome: false
            enabled: App.can_deal
            onClicked: App.action("deal")
        }
        ToolButton {
            objectName: "toolHint"
            icon: "hint.svg"
            onClicked: App.action("hint")
        }
    }

    Loader {
        id: leaveFullscreen
        active: App.fullscreen
        x: toolbar.width - 37
        y: 4
        sourceComponent: ToolButton {
            objectName: "toolLeaveFullscreen"
            icon: "leave-fullscreen.svg"
            // Leaving full screen removes this button: nothing may follow
            // the action in this handler.
            onClicked: App.action("fullscreen")
        }
    }
}
