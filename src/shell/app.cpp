/*
 * Builds the program's state from the stored settings and turns it into menu rows and stored
 * records. App::create picks a card design and a game, falls back to a built-in default for
 * either, and ends the program only when that default fails too. The methods that store something
 * hand the settings and the current game's id to the records functions, so they act on whichever
 * game is loaded at the call.
 */
#include "app.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::string_view default_design = "anglo.svgz";
constexpr std::string_view default_game = "klondike";

[[noreturn]] void fatal(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(1);
}

// The length is passed along because a string_view need not end in a null byte.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

CardTheme load_design(const Settings& settings) {
    const std::string* stored = settings.find("card-theme");
    if (auto theme = CardTheme::load(stored ? std::string_view(*stored) : default_design))
        return std::move(*theme);
    // The stored name stays in the settings until the player picks a design.
    if (auto theme = CardTheme::load(default_design)) return std::move(*theme);
    fatal("default card theme is embedded");
}

}  // namespace

namespace app {

scheme::Expected<Game> load_game(const Settings& settings, const std::vector<std::string>& games,
                                 std::string_view id, bool use_options) {
    if (!records::known_game(games, id))
        return scheme::Error{"There is no game named \"" + std::string(id) + "\"."};
    auto opened = Game::open(id, records::clock_seed());
    if (!opened || !use_options) return opened;
    Game game = opened.take();
    auto options = game.rules.options(game.table);
    // Flags belong to options by position, so the number of this game's options goes along; when
    // no flags come back, the first deal stands.
    if (auto flags = records::stored_options(settings, id, options.size())) {
        game.rules.set_options(game.table, *flags);
        // Deal again so the first deal already follows the options.
        if (auto error = game.deal_with_seed(records::clock_seed())) return scheme::Error{*error};
    }
    return game;
}

// A won game gives true, true and its play time; a game never started gives false first.
LeftGame left_game(const Game& game) {
    return {game.state != GameState::NotStarted, game.state == GameState::Won, game.play_time()};
}

}  // namespace app

App App::create(Settings settings, const std::vector<std::string>& games, StartupTimes* times) {
    App app;
    app.theme = load_design(settings);
    if (times) times->mark("card design");
    app.board.click_to_move = settings.is_true("click-to-move", false);
    if (const std::string* recent = settings.find("recent-games"))
        app.recent = records::parse_recent(*recent);

    const std::string* stored = settings.find("game");
    auto loaded = app::load_game(settings, games, stored ? std::string_view(*stored) : default_game);
    if (!loaded) {
        // Klondike without its stored options: no stored value can stop the
        // program from starting.
        loaded = app::load_game(settings, games, default_game, false);
        if (!loaded) fatal("Klondike always loads: " + loaded.error().message);
    }
    app.game = loaded.take();
    if (times) times->mark("game load and deal");

    app.show_toolbar = settings.is_true("show-toolbar", true);
    app.show_statusbar = settings.is_true("show-statusbar", true);
    app.sound_enabled = settings.is_true("sound", true);
    // Moved last: the lookups above read `settings`, and `stored` points into its map.
    app.settings = std::move(settings);
    return app;
}

void App::remember_game() {
    records::remember_game(settings, recent, game_id());
}

Statistic App::statistic() const {
    return records::statistic(settings, game_id());
}

// Reads the game as it stands, so it has to run before another game replaces it.
void App::record_statistic() {
    records::record_statistic(settings, game_id(), app::left_game(game));
}

void App::set_statistic(const Statistic& statistic) {
    records::set_statistic(settings, game_id(), statistic);
}

// Keeps one flag per option in the order the rules list them, the order load_game relies on when
// it passes them to set_options.
void App::save_options() {
    std::vector<bool> flags;
    for (const GameOption& option : game.rules.options(game.table)) flags.push_back(option.value);
    records::save_options(settings, game_id(), flags);
}

// Each id carries the option's position, so the second option is "option:1"; an option with a
// group becomes a radio row, any other a check row.
std::vector<MenuItemData> App::option_items() {
    std::vector<MenuItemData> rows;
    std::vector<GameOption> options = game.rules.options(game.table);
    for (std::size_t i = 0; i < options.size(); ++i) {
        const GameOption& option = options[i];
        MenuItemKind kind = option.group ? MenuItemKind::Radio : MenuItemKind::Check;
        rows.push_back({{}, "option:" + QString::number(i), qs(option.text), kind, option.value, true});
    }
    // A game without options still gets one row, with an empty id because there is no option to
    // name.
    if (rows.empty()) rows.push_back({{}, {}, "No options", MenuItemKind::Command, false, false});
    return rows;
}

std::vector<MenuItemData> App::theme_items() const {
    std::vector<MenuItemData> rows;
    // The mark compares with the loaded design's name, not the stored setting, which can differ
    // after load_design fell back.
    for (std::string_view file : theme::theme_files())
        rows.push_back({{}, "theme:" + qs(file), qs(theme::display_name(file)), MenuItemKind::Radio,
                        file == theme.name, true});
    return rows;
}

std::vector<MenuItemData> App::recent_items() const {
    std::vector<MenuItemData> rows;
    for (const std::string& id : recent)
        rows.push_back({{}, "game:" + qs(id), qs(theme::display_name(id)), MenuItemKind::Command, false, true});
    return rows;
}
