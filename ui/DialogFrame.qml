import QtQuick
import Vornelle

// The frame all four dialogs share: a full-window blocker that takes every
// pointer event the box does not (presses, motion, hover, the wheel) with the
// normal arrow pointer, the box's soft shadow, and the rounded box itself,
// centred in the window without clamping and without dimming what lies
// around it. A dialog puts its contents into the box (they are its children)
// and sets boxWidth and boxHeight. The frame never takes the keyboard focus:
// the window's key routing answers the dialogs' keys.
Item {
    id: frame

    property real boxWidth: 0
    property real boxHeight: 0
    default property alias content: box.data
    readonly property alias box: box

    // A click on the blocker, that is outside the box. Only the shortcuts
    // sheet answers it.
    signal outsideClicked()

    // A push button of the dialogs (chooser, statistics, shortcuts): a flat
    // face with a one-pixel shadow, white under the pointer, darker while
    // held; `clicked` on a primary-button press and release both on it.
    component PushButton: Item {
        id: button

        property string text
        signal clicked()

        width: Math.max(label.implicitWidth + 32, 85)
        height: 34

        Rectangle {
            y: 1
            width: button.width
            height: button.height
            radius: 5
            color: "#12000000"
        }

        Rectangle {
            objectName: "buttonFace"
            anchors.fill: parent
            radius: 5
            border.width: 1
            border.color: "#cdc7c2"
            color: touch.pressed ? "#dad6d2" : touch.containsMouse ? "#ffffff" : "#f6f5f4"
        }

        Text {
            id: label
            x: (button.width - width) / 2
            y: (button.height - height) / 2
            text: button.text
            color: "#2e3436"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        MouseArea {
            id: touch
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            onClicked: button.clicked()
        }
    }

    MouseArea {
        objectName: "dialogBlocker"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: true
        cursorShape: Qt.ArrowCursor
        onClicked: (mouse) => { if (mouse.button === Qt.LeftButton) frame.outsideClicked() }
        onWheel: (wheel) => { wheel.accepted = true }
    }

    // Lowered 3 px as a whole: offset_y would cut its lower fade short.
    BoxShadow {
        objectName: "dialogShadow"
        x: box.x - blur
        y: box.y + 3 - blur
        box_width: box.width
        box_height: box.height
        radius: 8
        blur: 16
        color: "#60000000"
    }

    Rectangle {
        id: box
        objectName: "dialogBox"
        // Centred, on whole pixels so that its one-pixel lines stay sharp.
        x: Math.round((frame.width - width) / 2)
        y: Math.round((frame.height - height) / 2)
        width: frame.boxWidth
        height: frame.boxHeight
        radius: 8
        color: "#f6f5f4"
        clip: true

        // The border is drawn above the contents so that a coloured row
        // reaching the box's edge (a hovered message button) keeps it.
        Rectangle {
            z: 1000
            anchors.fill: parent
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: "#30000000"
        }
    }
}
