import QtQuick
import Vornelle

// The message dialog: the bulb, the bold message and a row of buttons that
// share the box's width. It answers through `response` with the clicked
// button's id; Return and Escape are the window's key routing's.
DialogFrame {
    id: dialog

    property string text
    // A list model of buttons with the roles id and label, left to right.
    property var buttons: null
    signal response(string id)

    // The message on one line, measured and never drawn.
    readonly property real textNaturalWidth: Math.ceil(naturalText.implicitWidth)
    // The widest word: wrapping never breaks a word, so the text needs at least that.
    readonly property real textMinimumWidth: {
        let widest = 0
        for (const word of dialog.text.split(/\s+/))
            widest = Math.max(widest, Math.ceil(wordMetrics.advanceWidth(word)))
        return widest
    }
    readonly property real contentNaturalWidth: 30 + 48 + 18
        + Math.max(Math.min(textNaturalWidth, 520), textMinimumWidth) + 30
    readonly property real contentMinimumWidth: 30 + 48 + 18 + textMinimumWidth + 30
    readonly property real buttonsWidth: buttonRow.minimumWidth
    boxWidth: Math.max(400, Math.min(Math.max(contentNaturalWidth, buttonsWidth), 646),
                       buttonsWidth, contentMinimumWidth)

    FontMetrics {
        id: wordMetrics
        font: naturalText.font
    }
    readonly property real messageHeight: Math.max(48, message.implicitHeight)
    readonly property real contentHeight: 24 + messageHeight + 24
    boxHeight: contentHeight + 1 + (buttonRepeater.count > 0 ? 42 : 0)

    Item {
        width: 0
        height: 0
        clip: true
        Text {
            id: naturalText
            objectName: "messageMeasure"
            text: dialog.text
            font.bold: true
            Accessible.ignored: true
        }
    }

    TintedIcon {
        objectName: "messageIcon"
        x: 30
        y: 24
        width: 48
        height: 48
        source: "hint.svg"
        tinted: true
        color: "#2e3436"
        Accessible.role: Accessible.Graphic
    }

    Text {
        id: message
        objectName: "messageText"
        x: 96
        y: 24
        width: dialog.boxWidth - 126
        height: dialog.messageHeight
        text: dialog.text
        color: "#2e3436"
        font.bold: true
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Rectangle {
        objectName: "messageDivider"
        x: 0
        y: dialog.contentHeight
        width: dialog.boxWidth
        height: 1
        color: "#cdc7c2"
    }

    Item {
        id: buttonRow
        objectName: "messageButtons"
        x: 0
        y: dialog.contentHeight + 1
        width: dialog.boxWidth
        height: buttonRepeater.count > 0 ? 42 : 0

        // Sum of the buttons' least widths (label + 28 each).
        readonly property real minimumWidth: {
            let sum = 0
            for (let i = 0; i < buttonRepeater.count; ++i) {
                const b = buttonRepeater.itemAt(i)
                if (b) sum += b.minimumWidth
            }
            return sum
        }
        // The width left over, shared equally among the buttons.
        readonly property real share: buttonRepeater.count > 0
            ? Math.max(0, width - minimumWidth) / buttonRepeater.count : 0

        Repeater {
            id: buttonRepeater
            model: dialog.buttons

            delegate: Item {
                id: button
                objectName: "messageButton"

                required property int index
                required property var model
                readonly property string buttonId: model.id
                readonly property string label: model.label
                readonly property real minimumWidth: Math.ceil(labelText.implicitWidth) + 28

                // Buttons meet on whole pixels: each edge is the least widths
                // before it plus that many equal shares, rounded.
                function edge(count) {
                    let left = 0
                    for (let i = 0; i < count; ++i) {
                        const b = buttonRepeater.itemAt(i)
                        if (b) left += b.minimumWidth
                    }
                    return left + Math.round(count * buttonRow.share)
                }
                x: edge(index)
                width: edge(index + 1) - x
                height: 42

                // The background; the first and the last button round their
                // outer bottom corner along the box's, since the box clips
                // only to its rectangle.
                Item {
                    id: background
                    objectName: "buttonBackground"
                    anchors.fill: parent
                    readonly property color color: touch.pressed ? "#dad6d2"
                        : touch.containsMouse ? "#f8f8f7" : "#f6f5f4"
                    readonly property real leftCorner: button.index === 0 ? 8 : 0
                    readonly property real rightCorner: button.index === buttonRepeater.count - 1 ? 8 : 0

                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: background.color
                    }
                    Rectangle {
                        x: background.leftCorner
                        width: parent.width - background.leftCorner - background.rightCorner
                        height: parent.height
                        color: background.color
                    }
                    Rectangle {
                        width: parent.width
                        height: parent.height - 8
                        color: background.color
                    }
                }

                Rectangle {
                    objectName: "buttonSeparator"
                    visible: button.index > 0
                    width: 1
                    height: 42
                    color: "#cdc7c2"
                }

                Text {
                    id: labelText
                    x: (button.width - width) / 2
                    y: (42 - height) / 2
                    text: button.label
                    color: "#2e3436"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                MouseArea {
                    id: touch
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton
                    onClicked: dialog.response(button.buttonId)
                }
            }
        }
    }
}
