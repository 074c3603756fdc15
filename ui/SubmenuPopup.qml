import QtQuick
import Vornelle

// The submenu beside the open menu: App.recent_items when App.submenu_id is
// "recent", else App.card_style_items. It overlaps the menu popup by 4 px,
// its first row level with the hovered row, and is moved left and up as far
// as needed to stay inside the window; a submenu taller than the window is
// as tall as the window and scrolls. Its rows have no submenus of their own.
MenuPanel {
    objectName: "submenuPopupPanel"

    model: App.submenu_id === "recent" ? App.recent_items : App.card_style_items
    maxHeight: windowHeight
    x: Math.min(App.menu_popup_x + App.submenu_x - 4, windowWidth - width)
    y: Math.max(0, Math.min(App.submenu_y - 1, windowHeight - height))

    onRowActivated: (item) => {
        // Read the id before closing: closing destroys this popup and its rows.
        const id = item.id
        App.close_menus()
        App.action(id)
    }
}
