// Command ids: one table from each fixed id to what it does, then the
// prefixed forms "theme:", "game:" and "option:". Also new deals and game
// switching, which several commands end in.
#include "shell.h"

#include <QCoreApplication>
#include <QSvgRenderer>
#include <QThread>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <span>

namespace {

using Command = void (*)(Ui&);

void toggle_setting(Ui& ui, bool App::*flag, std::string_view key) {
    ui.app.*flag = !(ui.app.*flag);
    ui.app.settings.set_bool(key, ui.app.*flag);
    ui.app.settings.save();
    ui.sync();
}

void undo(Ui& ui) {
    ui.stop_autoplay();
    ui.app.board.abort(ui.app.game);
    ui.app.game.undo();
    ui.app.game_over_shown = false;
    ui.after_move(false);
}

void redo(Ui& ui) {
    ui.stop_autoplay();
    ui.app.board.abort(ui.app.game);
    ui.app.game.redo();
    ui.after_move(false);
}

void deal(Ui& ui) {
    if (!ui.app.game.dealable) return;
    ui.app.board.abort(ui.app.game);
    ui.app.game.deal();
    ui.after_move(ui.app.game.has_delayed_call());
}

void hint(Ui& ui) {
    Game& game = ui.app.game;
    // Dragged cards are off the table until they drop: the hint would
    // describe a table without them. They go back before it is asked.
    if (ui.app.board.drag || ui.app.board.press_state != 0) ui.end_gesture();
    if (game.state == GameState::NotStarted) game.start_playing();
    if (game.state != GameState::Playing) return;
    std::string text = game.hint();
    ui.sync();
    ui.show_dialog(DialogKind::Hint, QString::fromStdString(text), {{"ok", "OK"}});
}

void fullscreen(Ui& ui) {
    ui.app.fullscreen = !ui.app.fullscreen;
    if (AppWindow* w = ui.window()) w->set_fullscreen_mode(ui.app.fullscreen);
    ui.sync();
}

void click_to_move(Ui& ui) {
    ui.app.board.abort(ui.app.game);
    ui.app.board.click_to_move = !ui.app.board.click_to_move;
    ui.app.settings.set_bool("click-to-move", ui.app.board.click_to_move);
    ui.app.settings.save();
    // The selection was dropped: paint the table without its highlight.
    ui.refresh_board(false);
    ui.sync();
}

void shortcuts(Ui& ui) {
    ui.open_dialog(DialogKind::Shortcuts);
    if (AppWindow* w = ui.window()) w->set_shortcuts_visible(true);
}

constexpr std::array<std::pair<std::string_view, Command>, 18> commands{{
    {"new-game", [](Ui& ui) { ui.new_game(false); }},
    {"restart", [](Ui& ui) { ui.new_game(true); }},
    {"select-game", [](Ui& ui) { ui.open_chooser(); }},
    {"statistics", [](Ui& ui) { ui.show_statistics(); }},
    {"close", [](Ui& ui) { ui.quit(); }},
    {"undo", undo},
    {"redo", redo},
    {"deal", deal},
    {"hint", hint},
    {"about", [](Ui& ui) { ui.show_about(); }},
    {"fullscreen", fullscreen},
    {"toggle-toolbar", [](Ui& ui) { toggle_setting(ui, &App::show_toolbar, "show-toolbar"); }},
    {"toggle-statusbar", [](Ui& ui) { toggle_setting(ui, &App::show_statusbar, "show-statusbar"); }},
    {"toggle-sound", [](Ui& ui) { toggle_setting(ui, &App::sound_enabled, "sound"); }},
    {"toggle-click-to-move", click_to_move},
    {"help", [](Ui& ui) { ui.open_help("index"); }},
    {"help-game", [](Ui& ui) { ui.open_help(ui.app.game_id()); }},
    {"shortcuts", shortcuts},
}};

void choose_theme(Ui& ui, std::string_view name) {
    std::span<const std::string_view> files = theme::theme_files();
    if (std::find(files.begin(), files.end(), name) != files.end()) {
        ui.load_design(name);
        return;
    }
    // Unknown names keep the design; the board is painted again all the same.
    ui.refresh_board(true);
    ui.sync();
}

// On the design's own thread: the design and every picture for cards on a
// board of width x height device pixels laid out as `extents` (none for an
// empty size), unless a later pick asks it to stop first.
std::optional<LoadedDesign> load_and_render(const std::stop_token& stop, std::string name, const Table& extents,
                                            std::int32_t width, std::int32_t height) {
    LoadedDesign design;
    design.theme = CardTheme::load(name);
    design.name = std::move(name);
    if (!design.theme) return design;
    // The documents belong to the window's thread from now on; this thread ends.
    QThread* window_thread = QCoreApplication::instance()->thread();
    design.theme->cards->moveToThread(window_thread);
    design.theme->slot->moveToThread(window_thread);
    if (stop.stop_requested()) return std::nullopt;
    if (width > 0 && height > 0) {
        // The card size the board gives this design's shape; a scratch board
        // leaves the one on screen as it is.
        auto [card_w, card_h] = Board{}.setup_geometry(extents, width, height, *design.theme);
        design.images = design.theme->render(card_w, card_h);
    }
    if (stop.stop_requested()) return std::nullopt;
    return design;
}

void choose_option(Ui& ui, std::string_view text) {
    std::optional<std::uint64_t> index = shell::parse_index(text);
    if (!index) return;
    Game& game = ui.app.game;
    std::vector<GameOption> options = game.rules.options(game.table);
    if (*index >= options.size()) return;
    const GameOption& option = options[*index];
    if (option.group && option.value) return;  // the chosen radio entry stays chosen
    game.set_option(*index, option.group ? true : !option.value);
    ui.app.save_options();
    ui.new_game(false);
}

}  // namespace

namespace shell {

std::optional<std::uint64_t> parse_index(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (value > (max - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace shell

void Ui::action(std::string_view id) {
    input_log.log([&] { return input_log::action(id); });
    if (app.dialog) return;
    for (const auto& [name, command] : commands) {
        if (name == id) {
            command(*this);
            return;
        }
    }
    if (id.starts_with("theme:")) {
        choose_theme(*this, id.substr(6));
    } else if (id.starts_with("game:")) {
        std::string game_id(id.substr(5));
        if (game_id != app.game_id()) switch_game(game_id);
    } else if (id.starts_with("option:")) {
        choose_option(*this, id.substr(7));
    }
}

void Ui::quit() {
    if (AppWindow* w = window()) w->quit();
}

void Ui::load_design(std::string_view name) {
    const std::uint64_t job = ++design_jobs;
    Table extents;  // all the layout needs of the table
    std::int32_t width = 0, height = 0;
    if (!app.game.table.slots.empty()) {
        extents.width = app.game.table.width;
        extents.height = app.game.table.height;
        if (AppWindow* w = window()) {
            const float factor = w->scale_factor();
            width = shell::round_to_device(w->board_width(), factor);
            height = shell::round_to_device(w->board_height(), factor);
        }
    }
    // Replacing the thread asks the one before to stop and waits for it: it
    // stops before rendering, or after, its result dropped.
    design_thread = std::jthread([self = weak_from_this(), job, name = std::string(name), extents, width,
                                  height](std::stop_token stop) {
        std::optional<LoadedDesign> loaded = load_and_render(stop, name, extents, width, height);
        if (!loaded) return;
        auto design = std::make_shared<LoadedDesign>(std::move(*loaded));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, job, design] {
                if (std::shared_ptr<Ui> ui = self.lock()) ui->design_loaded(job, *design);
            },
            Qt::QueuedConnection);
    });
}

void Ui::design_loaded(std::uint64_t job, LoadedDesign& design) {
    if (job != design_jobs) return;  // a later pick is on its way
    if (design.theme) {
        app.theme = std::move(*design.theme);
        app.card_images.reset();
        // Pictures for another size than the board's now (the window or the
        // game changed meanwhile) are rendered again by the refresh.
        if (design.images.width != 0) app.card_images = std::move(design.images);
        app.settings.set_string("card-theme", design.name);
        app.settings.save();
    }
    refresh_board(true);
    sync();
}

void Ui::new_game(bool restart) {
    stop_autoplay();
    app.board.abort(app.game);
    app.board.clear_cursor();
    app.game_over_shown = false;
    std::uint64_t seed = app.game.seed;
    if (!restart) {
        app.record_statistic();
        seed = records::clock_seed();
    }
    std::optional<std::string> error = app.game.deal_with_seed(seed);
    hide_dialog();
    if (error)
        show_dialog(DialogKind::Error, "This game could not be dealt.\n\n" + QString::fromStdString(*error),
                    {{"close", "Close"}});
    refresh_board(true);
    sync();
}

void Ui::switch_game(std::string_view id) {
    stop_autoplay();
    // The new game is loaded before the old one is touched, so a game that
    // fails to load leaves the old one playable.
    auto loaded = app::load_game(app.settings, games, id);
    if (!loaded) {
        QString text = QString::fromStdString(theme::display_name(id)) + " could not be loaded.\n\n" +
                       QString::fromStdString(loaded.error().message);
        show_dialog(DialogKind::Error, text, {{"close", "Close"}});
    } else {
        app.board.abort(app.game);
        app.board.clear_cursor();
        app.record_statistic();
        {
            // Moved out whole first, so the old game's values go before its
            // interpreter does, in the order Game declares them.
            Game old = std::move(app.game);
            app.game = loaded.take();
        }
        app.game_over_shown = false;
        app.remember_game();
    }
    refresh_board(true);
    sync();
}
