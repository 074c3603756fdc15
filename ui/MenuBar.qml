import QtQuick
import Vornelle

// The menu bar: one MenuTitle per entry of App.menus, packed from the left
// edge with no gaps. A press on a title opens its menu (or closes it when it
// is the open one); while a menu is open, the pointer entering another title
// switches to that menu. Its row in the window is App.line_height + 8 high.
Rectangle {
    id: bar
    objectName: "menuBar"

    color: "#f6f5f4"
    implicitHeight: App.line_height + 8
    implicitWidth: titles.width

    // Opens menu `index` under its title, with no submenu.
    function openMenu(index, titleX) {
        App.menu_popup_x = titleX
        App.submenu_visible = false
        App.open_menu_index = index
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: "#dedddc"
    }

    Row {
        id: titles
        height: bar.height
        spacing: 0

        Repeater {
            model: App.menus
            delegate: MenuTitle {
                objectName: "menuTitle" + index
                height: titles.height
                title: model.title
                open: App.open_menu_index === index
                onPressed: {
                    if (App.open_menu_index === index)
                        App.close_menus()
                    else
                        bar.openMenu(index, x)
                }
                onHovered: {
                    if (App.open_menu_index >= 0 && App.open_menu_index !== index)
                        bar.openMenu(index, x)
                }
            }
        }
    }
}
