#pragma once
// Key routing of the main window, apart from Qt Quick: turning a key event
// into the window's own key vocabulary, and deciding, in a fixed order, what
// a key press does (answer a dialog, a window-wide key, a board key, a Ctrl
// shortcut, or nothing).
#include <functional>
#include <string>
#include <string_view>

namespace keys {

// Texts of the special keys: one character each.
inline constexpr char16_t return_key = u'\n';
inline constexpr char16_t escape = 0x1B;
inline constexpr char16_t space = u' ';
inline constexpr char16_t up = 0xF700;
inline constexpr char16_t down = 0xF701;
inline constexpr char16_t left = 0xF702;
inline constexpr char16_t right = 0xF703;
inline constexpr char16_t f1 = 0xF704;
inline constexpr char16_t f11 = 0xF70E;
inline constexpr char16_t home = 0xF729;
inline constexpr char16_t end = 0xF72B;
inline constexpr char16_t page_up = 0xF72C;
inline constexpr char16_t page_down = 0xF72D;

struct KeyPress {
    std::u16string text;  // the typed character, or one special-key character
    bool alt = false;
    bool control = false;
    bool shift = false;
    bool meta = false;
};

// From Qt's key code, text and modifier bits. Return and Enter are one key;
// Ctrl+letter arrives from X11 as a control character and becomes the letter
// (upper case with Shift), so shortcuts match whatever the platform types.
KeyPress normalize_key(int qt_key, std::u16string_view text, unsigned modifiers);

// The board key name of a key ("left" ... "deselect-all"), or empty.
std::string_view board_key_name(const KeyPress& key);

struct KeyContext {
    bool stats_visible = false;
    bool shortcuts_visible = false;
    bool chooser_visible = false;
    bool message_visible = false;
    bool fullscreen = false;
    int open_menu_index = -1;
    int chooser_index = 0;
    int game_count = 0;
};

enum class KeyOutcome {
    Reject,
    Action,           // action(id)
    StatsResponse,    // stats_response(flag)
    ShortcutsClose,   // shortcuts_close()
    ChooserResponse,  // chooser_response(flag, index)
    ChooserMove,      // chooser_index = index
    DialogResponse,   // dialog_response(id)
    CloseMenus,       // close_menus()
    BoardKey,         // taken by the board (board_key already returned true)
};

struct KeyDecision {
    KeyOutcome outcome = KeyOutcome::Reject;
    std::string id;
    bool flag = false;
    int index = 0;
};

using BoardKeyFn = std::function<bool(std::string_view name, bool shift, bool control)>;

// Decides what `key` does. Calls `board_key` (when set) exactly when the key
// is a board key and no dialog or menu is open; its answer decides whether
// the board took the key.
KeyDecision route_key(const KeyPress& key, const KeyContext& context, const BoardKeyFn& board_key);

}  // namespace keys
