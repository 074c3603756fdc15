// Opening, filling and answering the dialogs. Which dialog is open lives in
// App::dialog: while one is, commands and board input are ignored, so every
// opening here shows its dialog and every answer closes it again.
#include "dialogs.h"
#include "shell.h"

#include <algorithm>

// Board input is ignored while a dialog is open, so a press or drag already under way could not
// finish by itself. It is looked up first and ended here, once app.dialog is set.
void Ui::open_dialog(DialogKind kind) {
    const bool gesture = app.board.press_state != 0 || app.board.drag;
    app.dialog = kind;
    if (gesture) end_gesture();
}

void Ui::show_dialog(DialogKind kind, const QString& text, const Buttons& buttons) {
    AppWindow* w = window();
    if (!w) return;  // no dialog on screen, so none may block the input
    open_dialog(kind);
    w->set_message_text(text);
    std::vector<DialogButton> rows;
    for (const auto& [id, label] : buttons) rows.push_back({id, label});
    w->set_message_buttons(rows);
    w->set_message_visible(true);
}

// Hides all four panels whichever one was open, so callers need not know the kind, and calling it
// with no dialog open is harmless. app.dialog is cleared even without a window, or input would
// stay blocked.
void Ui::hide_dialog() {
    app.dialog.reset();
    if (AppWindow* w = window()) {
        w->set_message_visible(false);
        w->set_chooser_visible(false);
        w->set_stats_visible(false);
        w->set_shortcuts_visible(false);
    }
}

void Ui::open_chooser() {
    AppWindow* w = window();
    if (!w) return;
    open_dialog(DialogKind::Chooser);
    QStringList names;
    int index = 0;
    for (std::size_t i = 0; i < games.size(); ++i) {
        names << QString::fromStdString(theme::display_name(games[i]));
        // Preselects the current game's row; if the list does not contain it, index stays 0 and
        // the first row is chosen.
        if (games[i] == app.game_id() && index == 0) index = static_cast<int>(i);
    }
    w->set_game_names(names);
    w->set_chooser_index(index);
    w->set_chooser_visible(true);
}

void Ui::show_statistics() {
    AppWindow* w = window();
    if (!w) return;
    open_dialog(DialogKind::Statistics);
    Statistic s = app.statistic();
    // Zero stands for no recorded time. Minutes are not carried into hours: 125 seconds gives 2:05
    // and 3725 gives 62:05.
    auto time = [](std::uint32_t seconds) {
        if (seconds == 0) return QStringLiteral("N/A");
        return QString::number(seconds / 60) + ":" + QStringLiteral("%1").arg(seconds % 60, 2, 10, QChar('0'));
    };
    QString percentage = QStringLiteral("N/A");
    if (s.played > 0) {
        // Adding 0.5 makes the later truncation round to nearest: 2 wins of 3 is 66.67, then
        // 67.17, shown as 67%. The clamp keeps the value within what the 32-bit cast can hold.
        double p = static_cast<double>(s.wins) * 100.0 / static_cast<double>(s.played) + 0.5;
        p = std::clamp(p, 0.0, 4294967295.0);
        percentage = QString::number(static_cast<std::uint32_t>(p)) + "%";
    }
    w->set_stats_game(QString::fromStdString(app.game_title()));
    w->set_stats_wins(QString::number(s.wins));
    w->set_stats_total(QString::number(s.played));
    w->set_stats_percentage(percentage);
    w->set_stats_best(time(s.best));
    w->set_stats_worst(time(s.worst));
    w->set_stats_visible(true);
}

void Ui::show_about() {
    show_dialog(DialogKind::About, dialogs::about_text(), {{"credits", "Credits"}, {"close", "Close"}});
}

void Ui::dialog_response(std::string_view id) {
    input_log.log([&] { return input_log::dialog_response(id); });
    // Saved before hide_dialog clears it. Hiding must in turn come before the answer is carried
    // out, since commands are ignored while a dialog is open and the answer may open a dialog of
    // its own.
    std::optional<DialogKind> kind = app.dialog;
    hide_dialog();
    std::string answer(id);
    // Only the game-over dialog gives these ids a meaning: closing it quits, and dismissing it
    // starts a new game. In the other dialogs they match nothing below, so the dialog just closes.
    if (kind == DialogKind::GameOver) {
        if (answer == "close")
            answer = "quit";
        else if (answer == "default" || answer == "dismiss")
            answer = "new-game";
    }
    if (answer == "quit") {
        if (AppWindow* w = window()) w->quit();
    } else if (answer == "undo" || answer == "restart" || answer == "new-game") {
        action(answer);
    } else if (answer == "credits") {
        open_help("credits");
    }
}

void Ui::open_help(std::string_view page) {
    if (std::optional<std::string> error = help::open(page, help_opener))
        show_dialog(DialogKind::Error, "The help could not be opened.\n\n" + QString::fromStdString(*error),
                    {{"close", "Close"}});
}
