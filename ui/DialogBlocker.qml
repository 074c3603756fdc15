import QtQuick

// A full-window pointer area under a dialog: presses, motion, hover and the
// wheel stop here, with the normal arrow pointer.
MouseArea {
    anchors.fill: parent
    acceptedButtons: Qt.AllButtons
    hoverEnabled: true
    preventStealing: true
    cursorShape: Qt.ArrowCursor
    onWheel: (wheel) => { wheel.accepted = true }
}
