import QtQuick
import Vornelle

// The drop-down of the open menu (App.open_menu_index), placed in window
// coordinates under its title. (Rows come with the menu widgets.)
Item {
    x: App.menu_popup_x
    y: App.fullscreen ? 0 : App.line_height + 8
    width: 2
    height: 2
}
