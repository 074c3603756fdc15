import QtQuick
import QtQuick.Layouts
import Vornelle

// The status bar: the game's message at the left, then "Time:" with the
// clock and, for games that keep score, "Score:" with the score. Each pair's
// two cells are as wide as the wider of its two texts, so the pair only
// widens when its value does; the message takes the rest and is elided.
Rectangle {
    id: bar

    color: "#f6f5f4"
    implicitHeight: App.line_height + 12
    implicitWidth: layout.implicitWidth

    // Width of the ellipsis, the narrowest an elided message can get.
    TextMetrics {
        id: ellipsis
        text: "\u2026"
    }

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        spacing: 24

        Text {
            id: message
            objectName: "statusMessage"
            text: App.status_message
            color: "#2e3436"
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: Math.min(Math.ceil(implicitWidth), Math.ceil(ellipsis.advanceWidth))
            Layout.preferredWidth: Math.ceil(implicitWidth)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        StatusPair {
            objectName: "timePair"
            label: "Time:"
            value: App.time_text
            Layout.fillHeight: true
        }

        Loader {
            objectName: "scorePairHost"
            active: App.show_score
            visible: active
            Layout.fillHeight: true
            Layout.preferredWidth: item ? item.implicitWidth : 0
            Layout.minimumWidth: Layout.preferredWidth
            Layout.maximumWidth: Layout.preferredWidth
            sourceComponent: StatusPair {
                objectName: "scorePair"
                label: "Score:"
                value: App.score_text
            }
        }
    }

    // A label and its value, each centred in a cell as wide as the wider of
    // the two texts (rounded up to a whole pixel).
    component StatusPair: Row {
        id: pair
        property string label
        property string value
        readonly property real cellWidth: Math.ceil(Math.max(labelText.implicitWidth, valueText.implicitWidth))

        spacing: 0
        Layout.preferredWidth: 2 * cellWidth
        Layout.minimumWidth: 2 * cellWidth
        Layout.maximumWidth: 2 * cellWidth

        Text {
            id: labelText
            objectName: pair.objectName + "Label"
            width: pair.cellWidth
            height: pair.height
            text: pair.label
            color: "#2e3436"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            id: valueText
            objectName: pair.objectName + "Value"
            width: pair.cellWidth
            height: pair.height
            text: pair.value
            color: "#2e3436"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
