/*
 * Turns a Qt key event into a key press holding one normalised text, then decides what that press
 * does. normalize_key comes first, since route_key and its helpers match on the text and modifiers
 * it sets. route_key asks whatever is open on top first, then the global keys, the board through a
 * callback, and the Ctrl shortcuts last.
 */
#include "keys.h"

#include <QtCore/qnamespace.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace keys {
namespace {

struct SpecialKey {
    int qt_key;
    char16_t text;
};

constexpr SpecialKey special_keys[] = {
    {Qt::Key_Return, return_key}, {Qt::Key_Enter, return_key}, {Qt::Key_Escape, escape},
    {Qt::Key_Space, space},       {Qt::Key_Up, up},            {Qt::Key_Down, down},
    {Qt::Key_Left, left},         {Qt::Key_Right, right},      {Qt::Key_F1, f1},
    {Qt::Key_F11, f11},           {Qt::Key_Home, home},        {Qt::Key_End, end},
    {Qt::Key_PageUp, page_up},    {Qt::Key_PageDown, page_down},
};

bool is_control_text(std::u16string_view text) {
    return text.size() == 1 && (text[0] < 0x20 || text[0] == 0x7F);
}

// The character a printable key stands for, letters in the case Shift gives.
std::u16string char_of_key(int qt_key, bool shift) {
    // Qt's codes for printable ASCII keys are the characters themselves, letters in upper case, so
    // Key_Z without Shift becomes z.
    char16_t c = static_cast<char16_t>(qt_key);
    if (c >= u'A' && c <= u'Z' && !shift)
        c = static_cast<char16_t>(c - u'A' + u'a');
    return std::u16string(1, c);
}

int saturate_to_int(double value) {
    // NaN and the limits are tested before the cast, because converting a double that doesn't fit
    // an int is undefined.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int>(value);
}

bool is(const KeyPress& key, char16_t c) {
    return key.text.size() == 1 && key.text[0] == c;
}

KeyDecision decide(KeyOutcome outcome, std::string id = {}, bool flag = false, int index = 0) {
    return {outcome, std::move(id), flag, index};
}

// Only Z is matched in both cases, since Shift turns undo into redo. The other letters need lower
// case, so Ctrl+Shift+N, normalised to N, does nothing.
KeyDecision ctrl_shortcut(const KeyPress& key) {
    if (!key.control || key.text.size() != 1)
        return {};
    switch (key.text[0]) {
        case u'?':
        case u'/': return decide(KeyOutcome::Action, "shortcuts");
        case u'z':
        case u'Z': return decide(KeyOutcome::Action, key.shift ? "redo" : "undo");
        case u'n': return decide(KeyOutcome::Action, "new-game");
        case u'o': return decide(KeyOutcome::Action, "select-game");
        case u'w':
        case u'q': return decide(KeyOutcome::Action, "close");
        case u'd': return decide(KeyOutcome::Action, "deal");
        case u'h': return decide(KeyOutcome::Action, "hint");
        default: return {};
    }
}

}  // namespace

KeyPress normalize_key(int qt_key, std::u16string_view text, unsigned modifiers) {
    KeyPress key;
    key.shift = modifiers & Qt::ShiftModifier;
    key.control = modifiers & Qt::ControlModifier;
    key.alt = modifiers & Qt::AltModifier;
    key.meta = modifiers & Qt::MetaModifier;
    // The table goes first and ignores the event's text, so Return and Enter become the same
    // character whatever they carried.
    for (const SpecialKey& special : special_keys) {
        if (special.qt_key == qt_key) {
            key.text = std::u16string(1, special.text);
            return key;
        }
    }
    const bool printable_key = qt_key > 0x20 && qt_key < 0x7F;
    // With Ctrl held the text can be a control character: Ctrl+Z arrives as U+001A. The key code
    // 0x5A then gives z, which the shortcuts can match. Readable text is kept as it came.
    if (printable_key && key.control && (text.empty() || is_control_text(text))) {
        key.text = char_of_key(qt_key, key.shift);
        return key;
    }
    key.text = std::u16string(text);
    return key;
}

// An empty name means the key is not for the board. The views point at string literals, so they
// outlive the call.
std::string_view board_key_name(const KeyPress& key) {
    if (key.alt || key.meta || key.text.size() != 1)
        return {};
    switch (key.text[0]) {
        case left: return "left";
        case right: return "right";
        case up: return "up";
        case down: return "down";
        case home: return "home";
        case end: return "end";
        case page_up: return "page-up";
        case page_down: return "page-down";
        case space: return key.control ? std::string_view{} : "space";
        case return_key: return "activate";
        case u'a':
        case u'A':
            if (!key.control)
                return {};
            return key.shift ? "deselect-all" : "select-all";
        default: return {};
    }
}

KeyDecision route_key(const KeyPress& key, const KeyContext& context, const BoardKeyFn& board_key) {
    const bool is_escape = is(key, escape);
    const bool is_return = is(key, return_key);
    // An open view takes the key whole: one it has no use for gives an empty decision and never
    // reaches the board or the shortcuts.
    if (context.stats_visible)
        return is_escape || is_return ? decide(KeyOutcome::StatsResponse, {}, false) : KeyDecision{};
    if (context.shortcuts_visible)
        return is_escape || is_return ? decide(KeyOutcome::ShortcutsClose) : KeyDecision{};
    if (context.chooser_visible) {
        if (is_escape)
            return decide(KeyOutcome::ChooserResponse, {}, false, context.chooser_index);
        if (is_return)
            return decide(KeyOutcome::ChooserResponse, {}, true, context.chooser_index);
        // Held as a double so that the step can't overflow before it is clamped: with 5 games,
        // down from index 4 gives min(5, 4) = 4.
        const double index = context.chooser_index;
        if (is(key, up))
            return decide(KeyOutcome::ChooserMove, {}, false, saturate_to_int(std::max(index - 1, 0.0)));
        if (is(key, down)) {
            const double last = static_cast<double>(context.game_count) - 1;
            return decide(KeyOutcome::ChooserMove, {}, false, saturate_to_int(std::min(index + 1, last)));
        }
        return {};
    }
    if (context.message_visible) {
        if (is_return)
            return decide(KeyOutcome::DialogResponse, "default");
        if (is_escape)
            return decide(KeyOutcome::DialogResponse, "dismiss");
        return {};
    }
    if (is(key, f11))
        return decide(KeyOutcome::Action, "fullscreen");
    // Ctrl is tested before Shift, so Ctrl+Shift+F1 shows the shortcuts.
    if (is(key, f1))
        return decide(KeyOutcome::Action, key.control ? "shortcuts" : key.shift ? "help-game" : "help");
    const bool menu_open = context.open_menu_index >= 0;
    if (is_escape) {
        // The menu comes before full screen, so Escape with both active closes the menu and leaves
        // full screen on.
        if (menu_open)
            return decide(KeyOutcome::CloseMenus);
        if (context.fullscreen)
            return decide(KeyOutcome::Action, "fullscreen");
        return {};
    }
    if (!menu_open) {
        const std::string_view name = board_key_name(key);
        // A key the board turns down goes on to the Ctrl shortcuts, which also stay available
        // while a menu is open.
        if (!name.empty() && board_key && board_key(name, key.shift, key.control))
            return decide(KeyOutcome::BoardKey);
    }
    return ctrl_shortcut(key);
}

}  // namespace keys
