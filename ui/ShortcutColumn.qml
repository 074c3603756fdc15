import QtQuick

// A column of shortcut groups: per group a bold heading, then one row per
// shortcut with its key caps in a 210 px column at the left and the
// description, wrapped, to their right. A key "/" is drawn as a grey slash
// between two alternatives instead of a cap. Draws only: no input, no state.
//
// groups: a list of { title, shortcuts: [{ description, keys: [...] }] }.
Item {
    id: column

    property var groups: []

    // Size constraints for the sheet: a row needs 210 + 14 + 180 px; the
    // preferred width puts every description on one line.
    readonly property real minimumWidth: 404
    readonly property real preferredWidth: {
        let widest = 404
        for (let g = 0; g < blocks.count; ++g) {
            const block = blocks.itemAt(g)
            if (block) widest = Math.max(widest, block.preferredWidth)
        }
        return widest
    }
    implicitHeight: stack.implicitHeight

    Column {
        id: stack
        width: column.width
        spacing: 22

        Repeater {
            id: blocks
            model: column.groups

            delegate: Column {
                id: block
                required property var modelData
                readonly property real preferredWidth: {
                    let widest = heading.implicitWidth
                    for (let r = 0; r < rows.count; ++r) {
                        const row = rows.itemAt(r)
                        if (row) widest = Math.max(widest, row.preferredWidth)
                    }
                    return widest
                }
                width: column.width
                spacing: 8

                Text {
                    id: heading
                    objectName: "shortcutHeading"
                    width: column.width
                    text: block.modelData.title
                    color: "#2e3436"
                    font.bold: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Repeater {
                    id: rows
                    model: block.modelData.shortcuts

                    delegate: Item {
                        id: row
                        objectName: "shortcutRow"
                        required property var modelData
                        readonly property real preferredWidth: 224 + Math.max(180, oneLine.implicitWidth)
                        width: Math.max(404, column.width)
                        height: Math.max(row.modelData.keys.length > 0 ? 24 : 0, description.implicitHeight)

                        Row {
                            objectName: "keysArea"
                            width: 210
                            spacing: 4
                            Repeater {
                                model: row.modelData.keys
                                delegate: Item {
                                    id: cap
                                    objectName: slash ? "slash" : "keyCap"
                                    required property string modelData
                                    readonly property bool slash: modelData === "/"
                                    width: Math.max(caption.implicitWidth + 12, 24)
                                    height: 24

                                    Rectangle {
                                        visible: !cap.slash
                                        y: 1
                                        width: cap.width
                                        height: cap.height
                                        radius: 5
                                        color: "#25000000"
                                    }
                                    Rectangle {
                                        visible: !cap.slash
                                        anchors.fill: parent
                                        radius: 5
                                        color: "#ffffff"
                                        border.width: 1
                                        border.color: "#cdc7c2"
                                    }
                                    Text {
                                        id: caption
                                        objectName: "keyCaption"
                                        x: (cap.width - width) / 2
                                        y: (24 - height) / 2
                                        text: cap.modelData
                                        // 0.9 times the window's default size (13.203 px).
                                        font.pointSize: Qt.application.font.pointSize * 0.9
                                        color: cap.slash ? "#929595" : "#2e3436"
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: text
                                    }
                                }
                            }
                        }

                        Text {
                            id: description
                            objectName: "shortcutDescription"
                            x: 224
                            width: Math.max(180, column.width - 224)
                            height: row.height
                            text: row.modelData.description
                            color: "#2e3436"
                            wrapMode: Text.Wrap
                            verticalAlignment: Text.AlignVCenter
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }

                        // The description on one line, for the preferred width.
                        Item {
                            width: 0
                            height: 0
                            clip: true
                            Text {
                                id: oneLine
                                text: row.modelData.description
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }
        }
    }
}
