#pragma once
// The state of the running program: the game, the board that shows it, the
// card design and its pictures, the settings with the player's history, the
// view switches and which dialog is open. The controller (shell.h) owns the
// one App; every other part of the shell works on it through the controller.
#include "board.h"
#include "game.h"
#include "records.h"
#include "settings.h"
#include "theme.h"
#include "window_records.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Where the time of a start-up goes, kept only for the start-up benchmark:
// the steps in the order they ran, each with the milliseconds since the
// mark before it (the first since `origin`).
struct StartupTimes {
    using Clock = std::chrono::steady_clock;
    Clock::time_point origin = Clock::now();
    Clock::time_point last = origin;
    std::vector<std::pair<std::string, double>> steps;

    void mark(std::string_view step, Clock::time_point at = Clock::now()) {
        steps.emplace_back(std::string(step), std::chrono::duration<double, std::milli>(at - last).count());
        last = at;
    }
};

// Which modal dialog is open. The first four are shown in the message dialog.
enum class DialogKind : std::uint8_t { Hint, GameOver, About, Error, Chooser, Statistics, Shortcuts };

struct App {
    Board board;
    Game game;
    CardTheme theme;
    std::vector<std::string> recent;  // newest first
    std::optional<CardImages> card_images;
    Settings settings;
    bool show_toolbar = true;
    bool show_statusbar = true;
    bool sound_enabled = true;
    bool fullscreen = false;
    bool game_over_shown = false;  // the end of this deal was announced
    std::optional<DialogKind> dialog;

    // Builds the program's state from the loaded settings; `games` is the
    // list of known game ids. Ends the program when a built-in default (the
    // Anglo design, Klondike) does not load.
    // `times`, when given, gets the card design and the game as two steps.
    static App create(Settings settings, const std::vector<std::string>& games, StartupTimes* times = nullptr);

    const std::string& game_id() const { return game.rules.name; }
    const std::string& game_title() const { return game.rules.title; }

    // Moves the current game to the front of the recent list and saves.
    void remember_game();
    Statistic statistic() const;
    // Counts the current game as left in its statistics (nothing when it was
    // never started) and saves.
    void record_statistic();
    void set_statistic(const Statistic& statistic);
    // Stores the current game's option flags and saves.
    void save_options();

    // The options menu, the card-style submenu and the recent-games submenu.
    std::vector<MenuItemData> option_items();
    std::vector<MenuItemData> theme_items() const;
    std::vector<MenuItemData> recent_items() const;
};

namespace app {

// Loads game `id` with a fresh deal and, when `use_options`, the options
// stored for it. Ids that are not in `games` are refused before anything is
// loaded, so no stored or typed name reaches the script loader.
scheme::Expected<Game> load_game(const Settings& settings, const std::vector<std::string>& games,
                                 std::string_view id, bool use_options = true);

// The game state as the statistics count it when the game is left.
LeftGame left_game(const Game& game);

}  // namespace app
