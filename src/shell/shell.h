#pragma once
// The controller: it carries out the window's callbacks on the game, runs
// the timers and writes the game's state back into the window. One Ui per
// run, shared by the window's callback handlers and the timers; it owns the
// program's state (App). Everything here runs on the thread that created the
// window.
//
// Files: shell.cpp (start-up, callbacks, timers), shell_board.cpp (board
// input, repainting, autoplay and the end of a game), shell_commands.cpp
// (command ids, new deals, switching games), shell_sync.cpp (menus, texts,
// flags, clock), shell_dialogs.cpp (opening and answering dialogs).
#include "app.h"
#include "app_window.h"
#include "help.h"
#include "input_log.h"
#include "sound.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// A card design loaded, with its pictures for the board size of the time,
// on another thread.
struct LoadedDesign {
    std::string name;
    std::optional<CardTheme> theme;  // none when it did not load
    CardImages images;               // of width 0 when none were rendered
};

class Ui : public std::enable_shared_from_this<Ui> {
public:
    Ui(App app, std::vector<std::string> games, AppWindow* window);
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    std::vector<std::string> games;  // every game id, in the chooser's order
    InputLog input_log;
    App app;
    QTimer resize_timer;
    QTimer autoplay_timer;
    QTimer long_press_timer;
    Sound sound;
    bool repaint_pending = false;
    // A frame of the window has been put on screen; until then a new board
    // size waits (resize_waiting), so the first frame is not held back.
    bool frame_seen = false;
    bool resize_waiting = false;
    // When set, clips go here instead of to the sound thread (tests listen).
    std::function<void(std::string_view)> sound_probe;
    // Hands a written help page to the web browser (tests put a fake here).
    help::Opener help_opener = help::open_with_default_app;
    // The start-up benchmark's record; the first board paint adds its steps
    // and clears this.
    StartupTimes* startup_times = nullptr;

    // The window, or null on another thread or once the window is gone.
    AppWindow* window() const;
    // Device pixels per logical pixel; 1 without a window.
    float scale() const;

    // Window callbacks and timers (shell.cpp).
    void install_handlers(AppWindow& window);
    void press_handler(float x, float y, int button, bool touch);
    void release_handler(float x, float y);
    void motion_handler(float x, float y);
    void cancel_handler();
    // Ends the pointer gesture in progress: dragged cards go back, a held
    // press is forgotten and the pointer shows the arrow.
    void end_gesture();
    void resized_handler();
    // After each frame put on screen: the board waiting for the first frame
    // is painted, and pictures left out of the first paint are rendered.
    void frame_shown();
    void long_press_fired();
    void clock_tick();
    void chooser_response(bool accepted, int row);
    void stats_response(bool reset);
    void shortcuts_close();

    // Board input and repainting (shell_board.cpp).
    struct Press {
        std::int32_t button = 1;
        bool touch = false;
    };
    // A press when `press` is given, else a release; positions in logical pixels.
    void board_event(float x, float y, std::optional<Press> press);
    bool board_key(std::string_view name, bool shift, bool control);
    void refresh_board(bool force);
    void request_repaint();
    void place_drag_layer();

    // After a move (shell_board.cpp).
    void after_move(bool delayed);
    void autoplay_fired();
    void stop_autoplay();
    // Announces a finished game whose announcement waited for a dialog to close.
    void announce_pending_end();

    // Commands, new deals and game switching (shell_commands.cpp).
    void action(std::string_view id);
    // Ends the event loop; after it the game in progress is counted (the
    // "close" command, and SIGTERM or SIGHUP through QuitOnSignals).
    void quit();
    void new_game(bool restart);
    void switch_game(std::string_view id);
    // Loads a card design and renders its pictures for the board on a thread
    // of its own: the window goes on drawing meanwhile (the menu closes, the
    // old design stays on the table), and design_loaded takes the result on
    // this thread. A later pick replaces one still on its way.
    void load_design(std::string_view name);
    void design_loaded(std::uint64_t job, LoadedDesign& design);

    // Window synchronisation (shell_sync.cpp).
    void sync();
    void sync_clock();

    // Dialogs (shell_dialogs.cpp).
    using Buttons = std::vector<std::pair<QString, QString>>;  // (id, label)
    // Makes `kind` the open dialog. It takes the input that would finish a
    // gesture begun before it, so that gesture ends here: cards left lifted
    // would otherwise follow the pointer once the dialog is gone.
    void open_dialog(DialogKind kind);
    void show_dialog(DialogKind kind, const QString& text, const Buttons& buttons);
    void hide_dialog();
    void open_chooser();
    void show_statistics();
    void show_about();
    void dialog_response(std::string_view id);
    void open_help(std::string_view page);

    // Plays a clip while sound is on.
    void play(std::string_view clip);

private:
    QPointer<AppWindow> window_;
    std::thread::id window_thread_;
    std::uint64_t design_jobs = 0;  // the last design load started
    // Last, so that it is gone (asked to stop, and waited for) before the
    // rest of the controller.
    std::jthread design_thread;
};

namespace shell {

// While it lives, SIGTERM and SIGHUP (a logout, a shutdown, a closed
// terminal) call `quit` from the event loop instead of ending the process at
// once, so they end the program as Quit does: the game in progress is
// counted and saved. The handler only writes a byte to a pipe that the event
// loop watches. Further signals while the program ends change nothing. One
// at a time; the signals' former handling comes back when it goes.
class QuitOnSignals {
public:
    explicit QuitOnSignals(std::function<void()> quit);
    ~QuitOnSignals();
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

private:
    void signalled();
    void quit_once_running();

    std::function<void()> quit_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

// The running program as main builds it: the window, the controller and the
// clock. Destroying it stops the clock and drops the controller, then the
// window (which releases its handlers).
struct Program {
    std::unique_ptr<AppWindow> window;
    std::shared_ptr<Ui> ui;
    std::unique_ptr<QTimer> clock;
    StartupTimes* times = nullptr;  // set only by the start-up benchmark

    ~Program();
};

// The start-up steps after the window exists: settings, the App, the
// remembered game, the game list, the input log ("--log-input" among
// `arguments`), the handlers, the clock and the first synchronisation.
void start(Program& program, const std::vector<std::string>& arguments);
// After a normal end of the event loop: counts a started game.
void finish(Program& program);
// Runs the event loop of a started program until Quit, the window's close
// or a caught signal, then finish. Returns the process's exit status.
int run_started(Program& program);

// The whole program: the application object, the window, start, the event
// loop and finish. Returns the process's exit status. With `times` each step
// is marked, and the loop ends once a frame showing the dealt board has been
// put on screen.
int run(int argc, char** argv, StartupTimes* times = nullptr);

// Logical to device pixels: truncated toward zero, saturated, NaN gives 0.
std::int32_t to_device(float logical, float scale);
// A length in device pixels: rounded half away from zero, then saturated.
std::int32_t round_to_device(float logical, float scale);

// SipHash-1-3 with zero keys over each slot's card count (8 bytes, little
// endian) and each card's rank, suit and face-up byte.
std::uint64_t table_fingerprint(const std::vector<Slot>& slots);
std::uint64_t siphash13(std::string_view bytes);

// The key names the window sends and the board's keys.
std::optional<BoardKey> board_key_named(std::string_view name);

// "{:02}:{:02}:{:02}" of whole seconds; hours are not limited.
std::string clock_text(std::uint64_t seconds);

// The rest of an "option:" id as an index: optional "+", then digits only.
std::optional<std::uint64_t> parse_index(std::string_view text);

}  // namespace shell
