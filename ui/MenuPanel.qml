import QtQuick
import QtQuick.Layouts
import Vornelle

// The body shared by the menu popup and the submenu popup: a shadowed white
// panel with a 1 px border, holding a scrollable column of MenuRows, one per
// row of `model`. Every row is as wide as the widest row (at least 40 px);
// the panel is that width + 2 and as tall as its rows + 2, but no taller
// than `maxHeight`, past which the rows scroll (wheel or drag, no bars).
Item {
    id: panel

    property alias model: repeater.model
    property real maxHeight: 100000
    // P: the rows' common width; 0 without rows, so an empty menu is a 2 x 2 frame.
    readonly property real rowsWidth: repeater.count > 0 ? Math.max(column.implicitWidth, 40) : 0
    readonly property real rowsHeight: repeater.count > 0 ? column.implicitHeight : 0
    readonly property alias viewport: viewport
    // The size of the window the panel is shown in, for the popups' limits,
    // read from the window itself (in a run under X the attached
    // Window.height once kept a popup at the size from before a resize).
    readonly property real windowWidth: Window.window ? Window.window.width : 0
    readonly property real windowHeight: Window.window ? Window.window.height : 0

    // A row that may run its command was clicked.
    signal rowActivated(var item)
    // The pointer entered row `index`, whose top edge is `rowY` below the
    // panel's top (its place in the scrolled column + 1 for the border).
    signal rowHovered(int index, var item, real rowY)

    width: rowsWidth + 2
    height: Math.min(rowsHeight + 2, maxHeight)

    BoxShadow {
        objectName: "popupShadow"
        x: -blur
        y: -blur
        box_width: panel.width
        box_height: panel.height
        offset_y: 2
        blur: 8
        color: "#30000000"
    }

    Rectangle {
        objectName: "popupFrame"
        anchors.fill: parent
        color: "#ffffff"
        border.width: 1
        border.color: "#cdc7c2"
    }

    // Keeps presses (and hover) on the border and on separators inside the
    // popup, so that they neither reach the click-away area nor close the menu.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }

    Flickable {
        id: viewport
        objectName: "popupViewport"
        x: 1
        y: 1
        width: panel.width - 2
        height: panel.height - 2
        contentWidth: panel.rowsWidth
        contentHeight: panel.rowsHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            x: (viewport.contentWidth - width) / 2
            width: panel.rowsWidth
            spacing: 0

            Repeater {
                id: repeater
                delegate: MenuRow {
                    objectName: "row" + index
                    item: model
                    Layout.fillWidth: true
                    Layout.minimumWidth: 40
                    Layout.minimumHeight: implicitHeight
                    Layout.maximumHeight: implicitHeight
                    onActivated: panel.rowActivated(item)
                    onHovered: (entered) => {
                        if (entered)
                            panel.rowHovered(index, item, y - viewport.contentY + 1)
                    }
                }
            }
        }
    }
}
