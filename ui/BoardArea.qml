import QtQuick
import Vornelle

// The table: the board image stretched over the area, the picture of the
// cards being dragged, and the pointer area on top. Nothing here clips, so
// a drag picture reaching above the area is drawn over the toolbar and the
// menu bar, and the status bar (drawn later) covers one reaching below.
Rectangle {
    id: area

    signal boardPressed()

    color: "#004f0f"

    ImageItem {
        objectName: "boardImage"
        anchors.fill: parent  // its image comes from AppWindow, in C++
        Accessible.role: Accessible.Graphic
    }

    ImageItem {
        objectName: "dragLayer"
        visible: App.drag_layer_visible
        x: App.drag_layer_x
        y: App.drag_layer_y
        width: App.drag_layer_width
        height: App.drag_layer_height  // its image comes from AppWindow, in C++
        Accessible.role: Accessible.Graphic
    }

    BoardPointerArea {
        objectName: "boardPointer"
        anchors.fill: parent
        cursor_shape: App.board_cursor
        onPressed: (x, y, button, touch) => {
            area.boardPressed()
            App.board_press(x, y, button, touch)
        }
        onMoved: (x, y) => App.board_motion(x, y)
        onReleased: (x, y) => App.board_release(x, y)
        onCanceled: App.board_cancel()
    }
}
