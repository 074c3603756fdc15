// Start-up of the controller, the window's callback handlers and the clock,
// resize and long-press timers.
#include "shell.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QThread>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr auto resize_delay = 80ms;
constexpr auto long_press_delay = 500ms;
constexpr auto clock_interval = 500ms;

std::string utf8(const QString& text) {
    return text.toStdString();
}

constexpr std::array<int, 2> quit_signals = {SIGTERM, SIGHUP};

// The pipe's writing end while a QuitOnSignals lives, else -1.
volatile std::sig_atomic_t quit_pipe = -1;
std::array<struct sigaction, quit_signals.size()> former_actions;

// Only async-signal-safe work: one write, errno kept for the code it
// interrupted. A full pipe already holds a wake-up, so a failed write loses
// nothing.
extern "C" void on_quit_signal(int) {
    int saved_errno = errno;
    const char byte = 1;
    ssize_t ignored = ::write(quit_pipe, &byte, 1);
    (void)ignored;
    errno = saved_errno;
}

}  // namespace

Ui::Ui(App app_state, std::vector<std::string> game_ids, AppWindow* window)
    : games(std::move(game_ids)),
      app(std::move(app_state)),
      window_(window),
      window_thread_(std::this_thread::get_id()) {
    for (QTimer* timer : {&resize_timer, &autoplay_timer, &long_press_timer}) timer->setSingleShot(true);
    resize_timer.setInterval(resize_delay);
    long_press_timer.setInterval(long_press_delay);
    autoplay_timer.setInterval(50ms);
    resize_timer.callOnTimeout([this] { refresh_board(true); });
    long_press_timer.callOnTimeout([this] { long_press_fired(); });
    autoplay_timer.callOnTimeout([this] { autoplay_fired(); });
}

AppWindow* Ui::window() const {
    if (std::this_thread::get_id() != window_thread_) return nullptr;
    return window_.data();
}

float Ui::scale() const {
    AppWindow* w = window();
    return w ? w->scale_factor() : 1.0f;
}

void Ui::play(std::string_view clip) {
    if (!app.sound_enabled) return;
    if (sound_probe)
        sound_probe(clip);
    else
        sound.play(clip);
}

void Ui::install_handlers(AppWindow& w) {
    std::shared_ptr<Ui> self = shared_from_this();
    std::weak_ptr<Ui> weak = self;
    w.on_action([self](const QString& id) { self->action(utf8(id)); });
    w.on_dialog_response([self](const QString& id) { self->dialog_response(utf8(id)); });
    w.on_chooser_response([self](bool accepted, int row) { self->chooser_response(accepted, row); });
    w.on_stats_response([self](bool reset) { self->stats_response(reset); });
    w.on_shortcuts_close([self] { self->shortcuts_close(); });
    w.on_board_key([self](const QString& key, bool shift, bool control) {
        return self->board_key(utf8(key), shift, control);
    });
    w.on_board_resized([weak] {
        if (std::shared_ptr<Ui> ui = weak.lock()) ui->resized_handler();
    });
    w.on_board_press([self](float x, float y, int button, bool touch) { self->press_handler(x, y, button, touch); });
    w.on_board_cancel([self] { self->cancel_handler(); });
    w.on_board_release([self](float x, float y) { self->release_handler(x, y); });
    w.on_board_motion([self](float x, float y) { self->motion_handler(x, y); });
    if (QQuickWindow* quick = w.quick_window()) {
        // Another screen may have another scale factor: paint anew for it.
        QObject::connect(quick, &QWindow::screenChanged, &w, [weak](QScreen*) {
            if (std::shared_ptr<Ui> ui = weak.lock()) ui->refresh_board(true);
        });
        // Frames may be swapped on the render thread: the notice is queued.
        QObject::connect(
            quick, &QQuickWindow::frameSwapped, &w,
            [weak] {
                if (std::shared_ptr<Ui> ui = weak.lock()) ui->frame_shown();
            },
            Qt::QueuedConnection);
    }
}

void Ui::press_handler(float x, float y, int button, bool touch) {
    input_log.log_press(touch, button, x, y);
    board_event(x, y, Press{button, touch});
    if (touch && button == 1) long_press_timer.start();
}

void Ui::release_handler(float x, float y) {
    input_log.log_release(x, y);
    long_press_timer.stop();
    board_event(x, y, std::nullopt);
}

void Ui::cancel_handler() {
    input_log.log([] { return std::string(input_log::cancel); });
    end_gesture();
    sync();
}

void Ui::end_gesture() {
    long_press_timer.stop();
    app.board.abort(app.game);
    app.board.pointer_shape = 0;
    refresh_board(false);
    if (AppWindow* w = window()) w->set_board_cursor(BoardCursor::Default);
}

void Ui::resized_handler() {
    // The window's first frame, the felt and the bars, goes on screen before
    // the work of the first board paint; until then the window would stay
    // unpainted.
    if (!frame_seen) {
        resize_waiting = true;
        return;
    }
    // A size change after a quiet spell (a maximise, full screen, a bar
    // shown) gets its pictures at once, so the first frame of the new size
    // is sharp. While the size keeps changing (a border dragged) the old
    // pictures are stretched, and rendered anew once it rests.
    refresh_board(!resize_timer.isActive());
    resize_timer.start();
}

void Ui::frame_shown() {
    frame_seen = true;
    if (resize_waiting) {
        resize_waiting = false;
        resized_handler();
        return;
    }
    // The first paint rendered only the pictures it showed: the others are
    // rendered once that paint is on screen, before the player needs them.
    AppWindow* w = window();
    if (!w || !app.card_images || app.card_images->complete()) return;
    if (w->board_image().isNull() || w->board_image_on_screen() != w->board_image().cacheKey()) return;
    app.theme.render_rest(*app.card_images);
}

void Ui::long_press_fired() {
    if (!app.board.long_press(app.game)) return;
    input_log.log([] { return std::string(input_log::long_press); });
    refresh_board(false);
}

void Ui::clock_tick() {
    if (window()) sync_clock();
}

void Ui::chooser_response(bool accepted, int row) {
    hide_dialog();
    if (accepted && row >= 0 && static_cast<std::size_t>(row) < games.size()) {
        std::string id = games[static_cast<std::size_t>(row)];
        switch_game(id);
    }
    announce_pending_end();
}

void Ui::stats_response(bool reset) {
    if (reset) {
        app.set_statistic(Statistic{});
        show_statistics();
        return;
    }
    hide_dialog();
    announce_pending_end();
}

void Ui::shortcuts_close() {
    hide_dialog();
    announce_pending_end();
}

namespace shell {

QuitOnSignals::QuitOnSignals(std::function<void()> quit) : quit_(std::move(quit)) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "could not watch for SIGTERM and SIGHUP: %s\n", std::strerror(errno));
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { signalled(); });
    quit_pipe = pipe_[1];
    struct sigaction action {};
    action.sa_handler = on_quit_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < quit_signals.size(); ++i) sigaction(quit_signals[i], &action, &former_actions[i]);
}

QuitOnSignals::~QuitOnSignals() {
    if (!notifier_) return;
    for (std::size_t i = 0; i < quit_signals.size(); ++i) sigaction(quit_signals[i], &former_actions[i], nullptr);
    quit_pipe = -1;
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void QuitOnSignals::signalled() {
    char bytes[64];
    while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    quit_once_running();
}

void QuitOnSignals::quit_once_running() {
    // Events handled before the event loop runs (start-up) would see the
    // quit dropped, and the program would never end: wait for the loop.
    if (QThread::currentThread()->loopLevel() == 0) {
        QTimer::singleShot(0, notifier_.get(), [this] { quit_once_running(); });
        return;
    }
    quit_();
}

Program::~Program() {
    clock.reset();
    ui.reset();
    window.reset();
}

void start(Program& program, const std::vector<std::string>& arguments) {
    AppWindow& window = *program.window;
    // The desktop id lets the window system match the window to its
    // launcher. Qt takes it before or after the platform starts.
    if (!QGuiApplication::instance())
        std::fprintf(stderr, "could not set the application id: %s\n", "no application object");
    else
        QGuiApplication::setDesktopFileName(QStringLiteral("org.vornelle.Solitaire"));

    Settings settings = Settings::load();
    if (program.times) program.times->mark("settings");
    std::vector<std::string> games = rules::game_files();
    App app = App::create(std::move(settings), games, program.times);
    app.remember_game();

    auto ui = std::make_shared<Ui>(std::move(app), std::move(games), &window);
    program.ui = ui;
    ui->startup_times = program.times;
    if (std::find(arguments.begin(), arguments.end(), "--log-input") != arguments.end())
        ui->input_log.open(window.scale_factor());
    ui->install_handlers(window);

    program.clock = std::make_unique<QTimer>();
    program.clock->setInterval(clock_interval);
    program.clock->callOnTimeout([ui] { ui->clock_tick(); });
    program.clock->start();

    ui->sync();
    if (program.times) program.times->mark("controller and first sync");
}

void finish(Program& program) {
    App& app = program.ui->app;
    app.record_statistic();
}

namespace {

// For the start-up benchmark: marks the first frame put on screen and the
// first one that shows the board, then ends the event loop.
void watch_first_frames(Program& program) {
    QQuickWindow* quick = program.window->quick_window();
    StartupTimes* times = program.times;
    AppWindow* window = program.window.get();
    auto seen_first = std::make_shared<bool>(false);
    QObject::connect(quick, &QQuickWindow::frameSwapped, window, [times, window, seen_first] {
        StartupTimes::Clock::time_point now = StartupTimes::Clock::now();
        if (!*seen_first) {
            *seen_first = true;
            times->mark("first frame", now);
        }
        if (!window->board_image().isNull()) {
            times->mark("frame with the board", now);
            window->quit();
        }
    });
}

}  // namespace

int run(int argc, char** argv, StartupTimes* times) {
    QGuiApplication application(argc, argv);
    if (times) times->mark("application");
    std::vector<std::string> arguments(argv, argv + argc);

    Program program;
    program.times = times;
    AppWindow::load_fonts();
    if (times) times->mark("fonts");
    std::string error;
    program.window = AppWindow::make(error);
    if (!program.window) {
        std::fprintf(stderr, "Error: %s\n", error.c_str());
        return 1;
    }
    if (times) times->mark("QML engine and window");
    // Caught from here on: a signal during start-up ends the program once
    // the event loop runs, with the game counted like any other Quit.
    QuitOnSignals quit_on_signals([&program] {
        if (program.ui)
            program.ui->quit();
        else if (program.window)
            program.window->quit();
    });
    start(program, arguments);
    if (times) {
        watch_first_frames(program);
        program.window->show();
        times->mark("show");
    }
    return run_started(program);
}

int run_started(Program& program) {
    int code = program.window->run();
    if (code != 0) {
        std::fprintf(stderr, "Error: the event loop ended with status %d\n", code);
        return 1;
    }
    finish(program);
    return 0;
}

}  // namespace shell
