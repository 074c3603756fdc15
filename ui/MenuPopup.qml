import QtQuick
import Vornelle

// The drop-down of the open menu (App.open_menu_index), directly under the
// menu bar and under its title unless that would cross the window's right
// edge. It is never taller than the space below the bar: a longer menu
// scrolls, so every row can be reached in a small window.
MenuPanel {
    id: popup
    objectName: "menuPopupPanel"

    // The row model of the open menu; null (no rows) when the index names
    // no menu. `count` is read so that a longer `menus` is picked up too.
    model: App.menus.count >= 0 ? App.menus.items_at(App.open_menu_index) : null
    x: Math.min(App.menu_popup_x, windowWidth - width)
    y: App.fullscreen ? 0 : App.line_height + 8
    maxHeight: Math.max(2, windowHeight - y)

    onRowActivated: (item) => {
        // Read the id before closing: closing destroys this popup and its rows.
        const id = item.id
        App.close_menus()
        App.action(id)
    }

    onRowHovered: (index, item, rowY) => {
        if (item.kind === 4 && item.enabled) {
            App.submenu_id = item.id
            App.submenu_y = popup.y + rowY
            App.submenu_x = popup.width
            App.submenu_visible = true
        } else {
            App.submenu_visible = false
        }
    }
}
