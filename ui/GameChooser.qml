import QtQuick
import Vornelle

// The game chooser: "Select Game", every title in a white list (all rows
// exist at once), Cancel and Select. A click selects a row, a double click
// selects it and answers. The list never scrolls to follow the selection:
// only openList() places it, once, right after the host has linked
// selected_index.
DialogFrame {
    id: chooser

    property var names: []
    property int selected_index: -1
    signal response(bool accepted)

    readonly property real rowHeight: 23
    readonly property real titleHeight: title.implicitHeight
    // The list frame takes what the title and the buttons leave.
    readonly property real listHeight: Math.max(0, boxHeight - 94 - titleHeight)

    boxWidth: 340
    boxHeight: Math.min(height - 40, 430)

    // Scrolls the list so that the selected row's top edge stands at the
    // middle of the visible list, within the list's ends.
    function openList() {
        const h = list.height
        const a = rowHeight * selected_index - h / 2
        const b = rowHeight * rows.count - h
        let m = isNaN(a) ? b : isNaN(b) ? a : Math.min(a, b)
        const offset = isNaN(m) ? 0 : Math.max(m, 0)
        list.contentY = offset
    }

    Text {
        id: title
        objectName: "chooserTitle"
        x: 16
        y: 16
        width: 308
        text: "Select Game"
        color: "#2e3436"
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Rectangle {
        objectName: "chooserFrame"
        x: 16
        y: 16 + chooser.titleHeight + 14
        width: 308
        height: chooser.listHeight
        color: "#ffffff"
        border.width: 1
        border.color: "#cdc7c2"

        Flickable {
            id: list
            objectName: "chooserList"
            x: 1
            y: 1
            width: 306
            height: Math.max(0, parent.height - 2)
            clip: true
            contentWidth: 306
            contentHeight: chooser.rowHeight * rows.count
            boundsBehavior: Flickable.StopAtBounds

            Column {
                Repeater {
                    id: rows
                    model: chooser.names

                    delegate: Item {
                        id: row
                        objectName: "chooserRow"
                        required property int index
                        required property string modelData
                        readonly property bool selected: index === chooser.selected_index
                        width: 306
                        height: chooser.rowHeight

                        Rectangle {
                            anchors.fill: parent
                            color: row.selected ? "#3584e4" : "transparent"
                        }

                        Text {
                            x: 6
                            y: (chooser.rowHeight - height) / 2
                            text: row.modelData
                            color: row.selected ? "#ffffff" : "#2e3436"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }

                        MouseArea {
                            anchors.fill: parent
                            acceptedButtons: Qt.LeftButton
                            onClicked: chooser.selected_index = row.index
                            onDoubleClicked: {
                                chooser.selected_index = row.index
                                chooser.response(true)
                            }
                        }
                    }
                }
            }
        }
    }

    Row {
        objectName: "chooserButtons"
        x: 16 + 308 - width
        y: 16 + chooser.titleHeight + 14 + chooser.listHeight + 14
        height: 34
        spacing: 8

        DialogFrame.PushButton {
            objectName: "cancelButton"
            text: "Cancel"
            onClicked: chooser.response(false)
        }

        DialogFrame.PushButton {
            objectName: "selectButton"
            text: "Select"
            onClicked: chooser.response(true)
        }
    }
}
