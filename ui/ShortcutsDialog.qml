import QtQuick
import Vornelle

// The keyboard-shortcuts sheet: "Shortcuts", the three groups in two columns
// when the window is at least 852 px wide and in one otherwise, scrolling
// without bars when they do not fit, and Close. A click outside the box closes
// the sheet; a click inside it away from Close does nothing.
DialogFrame {
    id: sheet

    signal close()

    readonly property var general_group: ({
        title: "General",
        shortcuts: [
            { keys: ["Ctrl", "N"], description: "Start a new game" },
            { keys: ["Ctrl", "O"], description: "Select a game" },
            { keys: ["Ctrl", "D"], description: "Deal" },
            { keys: ["Ctrl", "Z"], description: "Undo" },
            { keys: ["Shift", "Ctrl", "Z"], description: "Redo" },
            { keys: ["F11"], description: "Fullscreen" },
            { keys: ["Ctrl", "W"], description: "Close window" }
        ]
    })
    readonly property var help_group: ({
        title: "Help",
        shortcuts: [
            { keys: ["Ctrl", "H"], description: "Show a hint" },
            { keys: ["F1"], description: "Show Help" },
            { keys: ["Shift", "F1"], description: "Show Help for this game" },
            { keys: ["Ctrl", "?", "/", "Ctrl", "F1"], description: "Show Keyboard Shortcuts" }
        ]
    })
    readonly property var moving_cards_group: ({
        title: "Moving cards",
        shortcuts: [
            { keys: ["\u2190", "\u2192", "\u2191", "\u2193"], description: "Move to the next card or pile" },
            { keys: ["Ctrl", "\u2190", "/", "Page Up"], description: "Move to the next pile, past this pile's cards" },
            { keys: ["Home", "/", "End"], description: "First or last face-up card of the pile" },
            { keys: ["Ctrl", "Home", "/", "End"], description: "First or last pile" },
            { keys: ["Space"], description: "Select the cards from here up, or unselect them" },
            { keys: ["Shift", "\u2191", "/", "\u2193"], description: "Select one card more or less" },
            { keys: ["Ctrl", "A"], description: "Select all the cards that can move together" },
            { keys: ["Shift", "Ctrl", "A"], description: "Unselect" },
            { keys: ["Return"], description: "Move the selected cards here, or click the pile" },
            { keys: ["Ctrl", "Return"], description: "Double-click: send the card to a foundation" }
        ]
    })

    readonly property real boxW: Math.min(width - 32, 900)
    readonly property bool wide: boxW >= 820
    // The scroll area's width, and the content's least width and height.
    readonly property real scrollWidth: boxW - 32
    readonly property real contentMinimumWidth: wide ? 404 + 36 + 404 : 404
    readonly property real contentWidth: Math.max(scrollWidth, contentMinimumWidth)
    readonly property real contentHeight: arrangement.item ? arrangement.item.implicitHeight : 0
    readonly property real titleHeight: title.implicitHeight

    boxWidth: boxW
    boxHeight: isNaN(contentHeight + 124) ? height - 32 : Math.min(height - 32, contentHeight + 124)

    onOutsideClicked: sheet.close()

    // Presses inside the box that nothing else takes stop here.
    MouseArea {
        objectName: "boxCatcher"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    Text {
        id: title
        x: 16
        y: 16
        width: sheet.boxW - 32
        text: "Shortcuts"
        color: "#2e3436"
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Flickable {
        id: scroller
        objectName: "shortcutsScroll"
        x: 16
        y: 16 + sheet.titleHeight + 14
        width: sheet.scrollWidth
        height: Math.max(0, sheet.boxHeight - 94 - sheet.titleHeight)
        clip: true
        contentWidth: sheet.contentWidth
        contentHeight: sheet.contentHeight
        boundsBehavior: Flickable.StopAtBounds

        Loader {
            id: arrangement
            objectName: "shortcutsContent"
            width: sheet.contentWidth
            sourceComponent: sheet.wide ? wideArrangement : narrowArrangement
        }
    }

    Component {
        id: wideArrangement
        Item {
            id: wideItem
            objectName: "wideArrangement"
            implicitHeight: Math.max(left.implicitHeight, right.implicitHeight)

            // The columns' widths as a box layout gives them: each its
            // preferred width and half of any width left over; when there is
            // less, each keeps its least width and the rest is shared in
            // proportion to how much more each would like.
            readonly property real available: width - 36
            readonly property real leftWidth: {
                const least = left.minimumWidth + right.minimumWidth
                const preferred = left.preferredWidth + right.preferredWidth
                if (available >= preferred) return left.preferredWidth + (available - preferred) / 2
                if (available <= least) return left.minimumWidth
                return left.minimumWidth + (available - least) * (left.preferredWidth - left.minimumWidth)
                    / (preferred - least)
            }

            ShortcutColumn {
                id: left
                width: wideItem.leftWidth
                groups: [sheet.general_group, sheet.help_group]
            }
            ShortcutColumn {
                id: right
                x: left.width + 36
                width: Math.max(right.minimumWidth, wideItem.available - left.width)
                groups: [sheet.moving_cards_group]
            }
        }
    }

    Component {
        id: narrowArrangement
        ShortcutColumn {
            objectName: "narrowArrangement"
            groups: [sheet.general_group, sheet.help_group, sheet.moving_cards_group]
        }
    }

    DialogFrame.PushButton {
        objectName: "shortcutsCloseButton"
        x: 16 + Math.max(0, sheet.boxW - 32 - width)
        y: sheet.boxHeight - 16 - 34
        text: "Close"
        onClicked: sheet.close()
    }
}
