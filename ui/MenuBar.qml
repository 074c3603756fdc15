import QtQuick
import Vornelle

// The menu bar: one title per entry of App.menus. (Titles come with the
// menu widgets.) Its row in the window is App.line_height + 8 high.
Rectangle {
    color: "#f6f5f4"
    implicitHeight: App.line_height + 8

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: "#dedddc"
    }
}
