#pragma once
// The shell as the program runs it, headless: a temporary HOME (XDG_CONFIG_HOME
// unset), the real window on Qt's offscreen platform, shell::start, and a
// probe that records the clips played instead of opening an audio output.
//
//   ShellTest::start({"--log-input"}, "game=freecell\n");  // optional settings text
//   show();                   // window shown at 1024 x 640, first board painted
//   ui().action("new-game");
#include "shell.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_home = saved("HOME");
        saved_xdg = saved("XDG_CONFIG_HOME");
        std::string pattern = (std::filesystem::temp_directory_path() / "vornelle-shell-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home = pattern;
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        config = home / ".config" / "vornelle-solitaire";
    }

    void TearDown() override {
        program.reset();
        restore("HOME", saved_home);
        restore("XDG_CONFIG_HOME", saved_xdg);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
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

    Ui& ui() { return *program->ui; }
    App& app() { return program->ui->app; }
    AppWindow& window() { return *program->window; }

    std::string settings_text() const { return read(config / "settings.ini"); }

    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::filesystem::path home;
    std::filesystem::path config;
    std::optional<shell::Program> program;
    std::vector<std::string> sounds;

private:
    static std::optional<std::string> saved(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    std::optional<std::string> saved_home;
    std::optional<std::string> saved_xdg;
};
