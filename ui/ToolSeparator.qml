import QtQuick

// A thin vertical line between groups of tool buttons.
Item {
    implicitWidth: 13
    implicitHeight: 34

    Rectangle {
        objectName: "separatorLine"
        x: 6
        y: 4
        width: 1
        height: parent.height - 8
        color: "#20000000"
    }
}
