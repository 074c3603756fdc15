// The program as run() builds it, driven through standard input, for the
// tests that end it with a signal: each line is a command, answered with
// "ok" or "failed" on standard output once carried out.
//   start  a move (Deal) on the current deal, so the game is under way
//   hint   the "hint" command: the game is under way and the hint dialog,
//          which turns commands such as "close" away, stays open
//   new    the "new-game" command: the game is counted, a new one dealt
// "ready" comes first, once the event loop runs. With the argument
// "--signal-during-start-up" it sends itself SIGTERM and handles events
// before the loop runs, as start-up may. Everything else is
// run()'s: the signals are caught the same way, the loop ends the same way
// and the game in progress is counted the same way.
#include "shell.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void say(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void carry_out(Ui& ui, const std::string& command) {
    if (command == "start") {
        ui.action("deal");
        say(ui.app.game.state == GameState::Playing ? "ok" : "failed");
    } else if (command == "hint") {
        ui.action("hint");
        say(ui.app.game.state == GameState::Playing && ui.app.dialog ? "ok" : "failed");
    } else if (command == "new") {
        ui.action("new-game");
        say(ui.app.game.state == GameState::NotStarted ? "ok" : "failed");
    } else {
        say("failed");
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    shell::Program program;
    std::string error;
    program.window = AppWindow::make(error);
    if (!program.window) {
        std::fprintf(stderr, "Error: %s\n", error.c_str());
        return 1;
    }
    shell::QuitOnSignals quit_on_signals([&program] { program.ui->quit(); });
    shell::start(program, {argv[0]});
    if (argc > 1 && std::string(argv[1]) == "--signal-during-start-up") {
        ::raise(SIGTERM);
        QCoreApplication::processEvents();
    }

    std::string pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char bytes[256];
        ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(bytes, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string command = pending.substr(0, end);
            pending.erase(0, end + 1);
            carry_out(*program.ui, command);
        }
    });
    QTimer::singleShot(0, [] { say("ready"); });
    return shell::run_started(program);
}
