import QtQuick
import Vornelle

// The submenu beside the open menu: App.recent_items when App.submenu_id is
// "recent", else App.card_style_items. (Rows come with the menu widgets.)
Item {
    x: App.menu_popup_x + App.submenu_x - 4
    y: Math.max(0, App.submenu_y - 1)
    width: 2
    height: 2
}
