import QtQuick
import Vornelle

// The 16 x 16 box of a check row (square, rounded 3) or circle of a radio
// row, with its tick or dot when checked.
Rectangle {
    id: indicator

    property bool checked: false
    property bool radio: false
    property bool highlighted: false
    // `enabled` (every Item's own) picks the normal or the greyed colours;
    // the indicator takes no input, so nothing else changes with it.
    readonly property color markColor: highlighted ? "#ffffff" : enabled ? "#2e3436" : "#929595"

    width: 16
    height: 16
    radius: radio ? 8 : 3
    color: highlighted ? "#3584e4" : "#ffffff"
    border.width: 1
    border.color: highlighted ? "#ffffff" : enabled ? "#8b8e8f" : "#cdc7c2"

    CheckMark {
        objectName: "checkMark"
        visible: indicator.checked && !indicator.radio
        x: 2
        y: 2
        width: 12
        height: 12
        color: indicator.markColor
    }

    Rectangle {
        objectName: "radioDot"
        visible: indicator.checked && indicator.radio
        x: 5
        y: 5
        width: 6
        height: 6
        radius: 3
        color: indicator.markColor
    }
}
