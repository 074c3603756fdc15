// Writes the program's state into the window: title, texts, flags, the five
// menus and the two submenus, rebuilt whole every time, and the clock.
#include "shell.h"

#include <chrono>

namespace {

// MenuItemData is filled by position and takes the accelerator first, unlike the parameters here,
// which put it late so that it can default to none.
MenuItemData command(const char* id, const char* label, const char* accelerator = "", bool enabled = true) {
    return {accelerator, id, label, MenuItemKind::Command, false, enabled};
}

MenuItemData check(const char* id, const char* label, bool checked, const char* accelerator = "") {
    return {accelerator, id, label, MenuItemKind::Check, checked, true};
}

MenuItemData submenu(const char* id, const char* label, bool enabled) {
    return {{}, id, label, MenuItemKind::Submenu, false, enabled};
}

MenuItemData separator() {
    return {{}, {}, {}, MenuItemKind::Separator, false, false};
}

MenuData menu(const QString& title, std::vector<MenuItemData> rows) {
    return {title, std::move(rows)};
}

}  // namespace

namespace shell {

// Hours are padded to two digits but never wrapped: 3725 gives 01:02:05 and 360000 gives
// 100:00:00. Even the largest 64-bit count needs only 16 digits for the hours, so the buffer
// cannot overflow.
std::string clock_text(std::uint64_t seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned long long>(seconds / 60 % 60), static_cast<unsigned long long>(seconds % 60));
    return text;
}

}  // namespace shell

// Apart from the clock, everything is written without comparing it to what the window already
// holds, so callers need not say what changed. The can_ values are worked out once and go to both
// the window's flags and the menu rows, which keeps the two in agreement.
void Ui::sync() {
    AppWindow* w = window();
    if (!w) return;
    const Game& game = app.game;
    const QString title = QString::fromStdString(app.game_title());
    const bool can_undo = !game.undo_stack.empty();
    const bool can_redo = !game.redo_stack.empty();
    // A game that still counts as not started can be restarted too, if it has moves to undo.
    const bool can_restart = game.state != GameState::NotStarted || can_undo;
    const bool can_hint = game.state == GameState::NotStarted || game.state == GameState::Playing;

    w->set_window_title(QStringLiteral("Vornelle Solitaire \u2014 ") + title);
    w->set_status_message(QString::fromStdString(game.table.message));
    w->set_score_text(QString::fromStdString(game.table.score));
    w->set_show_score(!game.scores_disabled());
    w->set_can_undo(can_undo);
    w->set_can_redo(can_redo);
    w->set_can_deal(game.dealable);
    w->set_can_restart(can_restart);
    w->set_show_toolbar(app.show_toolbar);
    w->set_show_statusbar(app.show_statusbar);
    w->set_fullscreen(app.fullscreen);
    // The cast carries the number over unchanged, so BoardCursor and the board's pointer shapes
    // must keep matching values.
    w->set_board_cursor(static_cast<BoardCursor>(app.board.pointer_shape));

    std::vector<MenuItemData> options = app.option_items();
    std::vector<MenuData> menus;
    menus.push_back(menu("Game", {
        command("new-game", "New Game", "Ctrl+N"),
        command("restart", "Restart", "", can_restart),
        command("statistics", "Statistics"),
        command("select-game", "Select Game\u2026", "Ctrl+O"),
        submenu("recent", "Recently Played", !app.recent.empty()),
        separator(),
        command("close", "Close", "Ctrl+W"),
    }));
    menus.push_back(menu("View", {
        check("fullscreen", "Fullscreen", app.fullscreen, "F11"),
        check("toggle-toolbar", "Toolbar", app.show_toolbar),
        check("toggle-statusbar", "Statusbar", app.show_statusbar),
        separator(),
        submenu("card-style", "Card Style", true),
    }));
    menus.push_back(menu("Control", {
        command("undo", "Undo Move", "Ctrl+Z", can_undo),
        command("redo", "Redo Move", "Shift+Ctrl+Z", can_redo),
        command("deal", "Deal", "Ctrl+D", game.dealable),
        command("hint", "Hint", "Ctrl+H", can_hint),
        separator(),
        check("toggle-click-to-move", "Click to Move", app.board.click_to_move),
        check("toggle-sound", "Sound", app.sound_enabled),
    }));
    // The fourth menu belongs to the current game: its title is the game's name and its rows are
    // the game's options. The rows are moved out here, so options must not be read afterwards.
    menus.push_back(menu(title, std::move(options)));
    menus.push_back(menu("Help", {
        command("help", "Contents", "F1"),
        {"Shift+F1", "help-game", "Help on " + title, MenuItemKind::Command, false, true},
        command("shortcuts", "Keyboard Shortcuts", "Ctrl+?"),
        separator(),
        command("about", "About"),
    }));
    w->set_menus(menus);
    // The rows of the two submenus travel separately; the menus above hold only their parent
    // entries, "card-style" and "recent".
    w->set_card_style_items(app.theme_items());
    w->set_recent_items(app.recent_items());
    sync_clock();
}

// Can be called on its own to move the clock without rebuilding the menus. The text is written
// only when it differs from what the window shows, so calls within the same second change nothing.
void Ui::sync_clock() {
    AppWindow* w = window();
    if (!w) return;
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(app.game.play_time()).count();
    // A negative play time is raised to 0 before the unsigned cast, which would otherwise turn -1
    // into an enormous number of hours.
    QString text = QString::fromStdString(shell::clock_text(static_cast<std::uint64_t>(std::max<long long>(seconds, 0))));
    if (w->time_text() != text) w->set_time_text(text);
}
