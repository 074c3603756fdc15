import QtQuick
import Vornelle

// A square icon button of the toolbar. `icon` names an embedded picture;
// single-colour (`monochrome`) icons are painted in the text colour of the
// button's state, a colour picture keeps its colours and is dimmed while the
// button is disabled. A disabled button takes no pointer input at all.
Rectangle {
    id: button

    property string icon
    property bool monochrome: true
    signal clicked()

    implicitWidth: 34
    implicitHeight: 34
    radius: 5
    border.color: "#cdc7c2"
    border.width: button.enabled && touch.containsMouse ? 1 : 0
    color: !button.enabled ? "transparent"
         : touch.pressed ? "#dad6d2"
         : touch.containsMouse ? "#f8f8f7"
         : "transparent"

    Item {
        objectName: "iconLayer"
        x: 5
        y: 5
        width: 24
        height: 24
        opacity: button.monochrome || button.enabled ? 1.0 : 0.45

        TintedIcon {
            anchors.fill: parent
            source: button.icon
            tinted: button.monochrome
            color: button.enabled ? "#2e3436" : "#929595"
            Accessible.role: Accessible.Graphic
        }
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: button.enabled
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onClicked: button.clicked()
    }
}
