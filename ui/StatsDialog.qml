import QtQuick
import Vornelle

// The statistics dialog: heading, the game's title, the Wins and Time
// sections and Reset and Close. The texts come formatted; the dialog only
// lays them out. The label column of all five rows is as wide as the widest
// of three measuring texts, so every value starts at the same offset.
DialogFrame {
    id: dialog

    property string game
    property string wins
    property string total
    property string percentage
    property string best
    property string worst
    signal response(bool reset)

    readonly property real label_width: {
        let widest = 0
        for (const t of [measurePercentage, measureTotal, measureWorst]) {
            const w = t.implicitWidth
            if (!isNaN(w)) widest = Math.max(widest, w)
        }
        return widest
    }

    // Preferred sizes of the content (see the rows below).
    readonly property real winsSectionWidth: Math.max(winsHeading.implicitWidth, 12 + Math.max(
        winsRow.preferredWidth, totalRow.preferredWidth, percentageRow.preferredWidth))
    readonly property real timeSectionWidth: Math.max(timeHeading.implicitWidth, 12 + Math.max(
        bestRow.preferredWidth, worstRow.preferredWidth))
    readonly property real sectionsWidth: winsSectionWidth + 18 + timeSectionWidth
    readonly property real buttonsWidth: resetButton.width + 8 + closeButton.width
    readonly property real preferredWidth: 32 + Math.max(heading.implicitWidth, gameTitle.implicitWidth,
        sectionsWidth, buttonsWidth)
    readonly property real winsSectionHeight: winsHeading.implicitHeight + 6 + winsRow.height + 6
        + totalRow.height + 6 + percentageRow.height
    readonly property real timeSectionHeight: timeHeading.implicitHeight + 6 + bestRow.height + 6
        + worstRow.height
    readonly property real sectionsHeight: Math.max(winsSectionHeight, timeSectionHeight)
    // Width beyond the preferred one (the 360 floor) goes to both sections equally.
    readonly property real spare: Math.max(0, boxWidth - 32 - sectionsWidth) / 2

    boxWidth: Math.max(preferredWidth, 360)
    boxHeight: 16 + heading.implicitHeight + 18 + gameTitle.implicitHeight + 18 + sectionsHeight
        + 18 + 34 + 16

    // One statistic: the label in the shared column, then the value.
    component StatRow: Item {
        id: row
        property string label
        property string value
        property real label_width
        readonly property real preferredWidth: label_width + 12 + valueText.implicitWidth
        height: Math.max(labelText.implicitHeight, valueText.implicitHeight)

        Text {
            id: labelText
            width: row.label_width
            text: row.label
            color: "#2e3436"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            id: valueText
            objectName: "statValue"
            x: row.label_width + 12
            width: Math.max(implicitWidth, row.width - x)
            text: row.value
            color: "#2e3436"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // The three measuring texts: never drawn, never hit, never read aloud.
    Item {
        parent: dialog
        width: 0
        height: 0
        clip: true
        Text { id: measurePercentage; text: "Percentage:"; Accessible.ignored: true }
        Text { id: measureTotal; text: "Total:"; Accessible.ignored: true }
        Text { id: measureWorst; text: "Worst:"; Accessible.ignored: true }
    }

    Text {
        id: heading
        x: 16
        y: 16
        width: dialog.boxWidth - 32
        text: "Statistics"
        color: "#2e3436"
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Text {
        id: gameTitle
        objectName: "statsGame"
        x: 16
        y: heading.y + heading.implicitHeight + 18
        width: dialog.boxWidth - 32
        text: dialog.game
        color: "#2e3436"
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Item {
        id: sections
        x: 16
        y: gameTitle.y + gameTitle.implicitHeight + 18
        width: dialog.boxWidth - 32
        height: dialog.sectionsHeight

        Item {
            id: winsSection
            width: dialog.winsSectionWidth + dialog.spare
            height: parent.height

            Text {
                id: winsHeading
                width: parent.width
                text: "Wins"
                color: "#2e3436"
                font.bold: true
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Column {
                x: 12
                y: winsHeading.implicitHeight + 6
                width: parent.width - 12
                spacing: 6
                StatRow { id: winsRow; objectName: "winsRow"; width: parent.width; label: "Wins:"; value: dialog.wins; label_width: dialog.label_width }
                StatRow { id: totalRow; objectName: "totalRow"; width: parent.width; label: "Total:"; value: dialog.total; label_width: dialog.label_width }
                StatRow { id: percentageRow; objectName: "percentageRow"; width: parent.width; label: "Percentage:"; value: dialog.percentage; label_width: dialog.label_width }
            }
        }

        Item {
            id: timeSection
            x: winsSection.width + 18
            width: dialog.timeSectionWidth + dialog.spare
            height: parent.height

            Text {
                id: timeHeading
                width: parent.width
                text: "Time"
                color: "#2e3436"
                font.bold: true
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Column {
                x: 12
                y: timeHeading.implicitHeight + 6
                width: parent.width - 12
                spacing: 6
                StatRow { id: bestRow; objectName: "bestRow"; width: parent.width; label: "Best:"; value: dialog.best; label_width: dialog.label_width }
                StatRow { id: worstRow; objectName: "worstRow"; width: parent.width; label: "Worst:"; value: dialog.worst; label_width: dialog.label_width }
            }
        }
    }

    Row {
        objectName: "statsButtons"
        x: 16 + dialog.boxWidth - 32 - width
        y: sections.y + sections.height + 18
        height: 34
        spacing: 8

        DialogFrame.PushButton {
            id: resetButton
            objectName: "resetButton"
            text: "Reset"
            onClicked: dialog.response(true)
        }
        DialogFrame.PushButton {
            id: closeButton
            objectName: "closeButton"
            text: "Close"
            onClicked: dialog.response(false)
        }
    }
}
