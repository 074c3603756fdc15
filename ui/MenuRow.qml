import QtQuick
import Vornelle

// One row of a menu or submenu popup, drawn from `item` (a row of a menu
// item model: accelerator, id, label, kind, checked, enabled). Kinds:
// 0 command, 1 check, 2 radio, 3 separator, 4 submenu. The row only
// reports: `activated` on a click that may run the row's command, `hovered`
// whenever the pointer enters or leaves it. Its width is set by the popup.
Item {
    id: row

    property var item: ({})
    readonly property int kind: item.kind !== undefined ? item.kind : 0
    readonly property bool separator: kind === 3
    readonly property bool submenu: kind === 4
    readonly property bool rowEnabled: item.enabled !== undefined ? item.enabled : true
    readonly property bool hasAccelerator: (item.accelerator || "") !== ""
    readonly property bool highlighted: touch.containsMouse && rowEnabled
    readonly property color textColor: !rowEnabled ? "#929595" : highlighted ? "#ffffff" : "#2e3436"

    signal activated()
    signal hovered(bool entered)

    // Lengths are rounded up to whole pixels so that the popups, their
    // borders and the highlight never sit between two pixels.
    readonly property real contentHeight: Math.ceil(Math.max(label.implicitHeight,
        hasAccelerator ? accelerator.implicitHeight : 0, submenu ? 16 : 0))
    implicitHeight: separator ? 1 : contentHeight + 8
    height: implicitHeight
    implicitWidth: Math.ceil(6 + 16 + 6 + label.implicitWidth
        + (hasAccelerator ? 6 + 24 + 6 + accelerator.implicitWidth : 0)
        + (submenu ? 6 + 16 : 0) + 6)

    Rectangle {
        objectName: "rowBackground"
        anchors.fill: parent
        color: row.highlighted ? "#3584e4" : "transparent"
    }

    Rectangle {
        objectName: "separatorLine"
        visible: row.separator
        anchors.fill: parent
        color: "#e6e6e6"
    }

    // The content; a separator keeps it (its width still counts) but never
    // draws it.
    Item {
        anchors.fill: parent
        visible: !row.separator
        clip: row.separator

        Item {
            x: 6
            y: 4
            width: 16
            height: row.height - 8

            CheckIndicator {
                objectName: "checkIndicator"
                visible: row.kind === 1 || row.kind === 2
                x: 0
                y: (parent.height - 16) / 2
                radio: row.kind === 2
                checked: row.item.checked === true
                enabled: row.rowEnabled
                highlighted: row.highlighted
            }
        }

        Text {
            id: label
            objectName: "rowLabel"
            x: 28
            y: 4
            width: Math.max(0, accelerator.x - (row.hasAccelerator ? 36 : 0) - x)
            height: row.height - 8
            verticalAlignment: Text.AlignVCenter
            text: row.item.label || ""
            color: row.textColor
            Accessible.name: text
        }

        Text {
            id: accelerator
            objectName: "rowAccelerator"
            visible: row.hasAccelerator
            x: (row.submenu ? arrow.x : row.width) - 6 - width
            y: 4
            width: row.hasAccelerator ? implicitWidth : 0
            height: row.height - 8
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignRight
            text: row.item.accelerator || ""
            color: row.highlighted ? "#b0ffffff" : row.rowEnabled ? "#8b8e8f" : "#cdc7c2"
            Accessible.name: text
        }

        MenuChevron {
            id: arrow
            objectName: "submenuArrow"
            visible: row.submenu
            x: row.width - 6 - 16
            y: 4
            width: 16
            height: 16
            color: row.textColor
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: !row.separator
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onClicked: {
            if (row.rowEnabled && !row.submenu)
                row.activated()
        }
        onContainsMouseChanged: row.hovered(containsMouse)
    }
}
