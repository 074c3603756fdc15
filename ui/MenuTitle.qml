import QtQuick
import Vornelle

// One title of the menu bar: its text with 8 px on either side, drawn in
// the accent colour with a 3 px accent bar along the bottom while its menu
// is open. It only reports: `pressed` when the primary button goes down on
// it, `hovered` when the pointer enters it. The bar sets its height.
Item {
    id: menuTitle

    property string title
    property bool open: false

    signal pressed()
    signal hovered()

    // Whole pixels, so that the titles after it and the popups under them
    // start on a pixel edge.
    implicitWidth: Math.ceil(label.implicitWidth) + 16
    width: implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        id: label
        objectName: "titleText"
        x: (menuTitle.width - width) / 2
        y: (menuTitle.height - height) / 2
        text: menuTitle.title
        color: menuTitle.open ? "#1b6acb" : "#2e3436"
        Accessible.name: text
    }

    Rectangle {
        objectName: "accentBar"
        visible: menuTitle.open
        x: 0
        y: menuTitle.height - 3
        width: menuTitle.width
        height: 3
        color: "#3584e4"
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onPressed: menuTitle.pressed()
        onContainsMouseChanged: {
            if (containsMouse)
                menuTitle.hovered()
        }
    }
}
