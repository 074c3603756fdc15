#pragma once
// Records the main window shares with the application: menus, menu rows,
// message-dialog buttons and the pointer shape over the board.
#include <QString>
#include <cstdint>
#include <vector>

enum class BoardCursor : std::uint8_t { Default = 0, Grab = 1, Grabbing = 2 };

enum class MenuItemKind : std::uint8_t { Command = 0, Check = 1, Radio = 2, Separator = 3, Submenu = 4 };

struct MenuItemData {
    QString accelerator;  // caption at the right ("Ctrl+N"); empty for none
    QString id;           // command id, or the submenu's id for a submenu row
    QString label;
    MenuItemKind kind = MenuItemKind::Command;
    bool checked = false;
    bool enabled = true;

    bool operator==(const MenuItemData&) const = default;
};

struct MenuData {
    QString title;
    std::vector<MenuItemData> items;

    bool operator==(const MenuData&) const = default;
};

struct DialogButton {
    QString id;     // passed to dialog_response when the button is clicked
    QString label;

    bool operator==(const DialogButton&) const = default;
};
