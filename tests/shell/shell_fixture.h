#pragma once
// The shell as the program runs it, headless: a temporary HOME (XDG_CONFIG_HOME
// unset), the real window on Qt's offscreen platform, shell::start, and a
// probe that records the clips played instead of opening an audio output,
// and one that records the help pages instead of starting a web browser.
//
//   ShellTest::start({"--log-input"}, "game=freecell\n");  // optional settings text
//   show();                   // window shown at 1024 x 640, first board painted
//   ui().action("new-game");
#include "shell.h"
#include "temp_home.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Readable failure messages for the window's records.
inline void PrintTo(const MenuItemData& row, std::ostream* out) {
    *out << "{" << row.accelerator.toStdString() << "|" << row.id.toStdString() << "|" << row.label.toStdString()
         << "|kind " << int(row.kind) << (row.checked ? "|checked" : "") << (row.enabled ? "|enabled" : "") << "}";
}
inline void PrintTo(const MenuData& menu, std::ostream* out) {
    *out << menu.title.toStdString() << ":";
    for (const MenuItemData& row : menu.items) PrintTo(row, out), *out << " ";
}

class ShellTest : public TempHome {
protected:
    ShellTest() : TempHome("vornelle-shell") {}

    void TearDown() override {
        program.reset();
        TempHome::TearDown();
    }

    // Writes the settings file (when given) and runs the start-up steps.
    void start(std::vector<std::string> arguments = {}, std::optional<std::string> settings = {}) {
        if (settings) write(config / "settings.ini", *settings);
        program.emplace();
        std::string error;
        program->window = AppWindow::make(error);
        ASSERT_TRUE(program->window) << error;
        arguments.insert(arguments.begin(), "vornelle-solitaire");
        shell::start(*program, arguments);
        ui().sound_probe = [this](std::string_view clip) { sounds.emplace_back(clip); };
        ui().help_opener = [this](const std::string& path) {
            help_pages.push_back(path);
            return help_answer;
        };
    }

    // Shows the window and waits for the first board picture.
    void show(int width = 1024, int height = 640) {
        QQuickWindow* quick = window().quick_window();
        quick->resize(width, height);
        quick->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(quick));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window().board_image().isNull(); }, 5000));
        settle();
    }

    // Lets queued calls and zero-delay timers run.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(1);
        }
    }

    // Runs the event loop, calling `send` from inside it, until something
    // ends the loop or 300 ms pass; true when it was ended.
    static bool loop_ends_after(const std::function<void()>& send) {
        // Timers owned here, so that none fires after this call returns.
        bool timed_out = false;
        QTimer start, limit;
        start.setSingleShot(true);
        limit.setSingleShot(true);
        QObject::connect(&start, &QTimer::timeout, send);
        QObject::connect(&limit, &QTimer::timeout, [&] {
            timed_out = true;
            QCoreApplication::exit(1);
        });
        start.start(0);
        limit.start(300);
        QCoreApplication::exec();
        return !timed_out;
    }

    // Plays one move on Klondike: turns a card from the stock.
    void play_a_move() {
        ASSERT_TRUE(app().game.click(0));
        app().game.start_playing();
        ui().sync();
    }

    // The input log as written so far (the log file is closed first).
    std::string log_text() {
        ui().input_log.file.reset();
        return read(config / "input-log.txt");
    }

    Ui& ui() { return *program->ui; }
    App& app() { return program->ui->app; }
    AppWindow& window() { return *program->window; }

    std::string settings_text() const { return read(config / "settings.ini"); }

    std::optional<shell::Program> program;
    std::vector<std::string> sounds;
    // The help pages handed to the browser, and the browser's answer.
    std::vector<std::string> help_pages;
    std::optional<std::string> help_answer;
};
