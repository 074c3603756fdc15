// A drag step (pointer motion to the moved drag layer, and to the rendered
// frame) and a full repaint of the table, on a 1920 x 1080 board area; and
// the wait for a sharp board after the window is maximised; a change of
// card design.
#include "shell.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <time.h>

namespace {

// The program started on FreeCell with no settings file (HOME points at an
// empty folder), its board area sized 1920 x 1080.
struct Running {
    shell::Program program;
    std::filesystem::path home;

    Running() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornelle-bench-XXXXXX").string();
        home = mkdtemp(pattern.data());
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        std::string error;
        program.window = AppWindow::make(error);
        if (!program.window) std::abort();
        shell::start(program, {"vornelle-solitaire"});
        ui().app.sound_enabled = false;
        ui().action("game:freecell");
        QQuickWindow* quick = program.window->quick_window();
        quick->resize(1920, 1200);
        quick->show();
        if (!QTest::qWaitForWindowExposed(quick)) std::abort();
        settle();
        // Grow the window by what the bars take, so the board gets 1920 x 1080.
        int extra = 1200 - static_cast<int>(program.window->board_height());
        quick->resize(1920, 1080 + extra);
        settle();
        QTest::qWait(120);  // the forced refresh after the resize
        settle();
        ui().refresh_board(true);  // in case a busy machine delayed it
        if (ui().app.card_images->width != uint32_t(ui().app.board.card_w)) std::abort();
    }
    ~Running() {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    Ui& ui() { return *program.ui; }
    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(1);
        }
    }
    // Lifts the top card of the first tableau column and drags it clear of
    // every slot, so that further small moves change no highlight.
    QPointF start_drag() {
        App& app = ui().app;
        const Slot& column = app.game.table.slots.at(8);
        SlotGeom g = app.board.slot_geometry(column);
        double x = g.x + g.dx * double(g.shown - 1) + app.board.card_w / 2.0;
        double y = g.y + g.dy * double(g.shown - 1) + app.board.card_h / 2.0;
        QTest::qWait(450);  // so that this press is no double click
        program.window->board_press(float(x), float(y), 1, false);
        QPointF free_spot(x, program.window->board_height() - 40.0);
        program.window->board_motion(float(x), float(y) + 30.0f);
        program.window->board_motion(float(free_spot.x()), float(free_spot.y()));
        settle();
        if (!app.board.drag) {
            std::fprintf(stderr, "no drag: press state %d, card %d x %d, press at %.0f,%.0f, board %.0f x %.0f\n",
                         app.board.press_state, app.board.card_w, app.board.card_h, x, y,
                         program.window->board_width(), program.window->board_height());
            std::abort();
        }
        return free_spot;
    }
};

std::unique_ptr<Running> instance;

Running& running() {
    if (!instance) instance = std::make_unique<Running>();
    return *instance;
}

void BM_DragStep(benchmark::State& state) {
    Running& r = running();
    QPointF at = r.start_drag();
    AppWindow& window = *r.program.window;
    int step = 0;
    for (auto _ : state) {
        float dx = (step++ & 1) ? 1.0f : -1.0f;
        window.board_motion(float(at.x()) + dx, float(at.y()));
        benchmark::DoNotOptimize(window.drag_layer_x());
    }
    window.board_cancel();
    Running::settle();
    state.counters["board_w"] = window.board_width();
    state.counters["board_h"] = window.board_height();
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

// The same step up to a rendered frame of the whole window.
void BM_DragStepToFrame(benchmark::State& state) {
    Running& r = running();
    QPointF at = r.start_drag();
    AppWindow& window = *r.program.window;
    int step = 0;
    for (auto _ : state) {
        float dx = (step++ & 1) ? 1.0f : -1.0f;
        window.board_motion(float(at.x()) + dx, float(at.y()));
        QImage frame = window.quick_window()->grabWindow();
        benchmark::DoNotOptimize(frame.constBits());
    }
    window.board_cancel();
    Running::settle();
}
BENCHMARK(BM_DragStepToFrame)->Unit(benchmark::kMillisecond);

// A drag step that moves the dragged card from one empty free cell to the
// next and off them again: every step changes the drop highlight, so it ends
// with the board painted again and pushed to the window (not rendered).
void BM_DragStepChangingHighlight(benchmark::State& state) {
    Running& r = running();
    QPointF away = r.start_drag();
    App& app = r.ui().app;
    float scale = r.program.window->scale_factor();
    auto centre_of = [&](size_t slot) {
        SlotGeom cell = app.board.slot_geometry(app.game.table.slots.at(slot));
        return QPointF((cell.x + cell.w / 2.0) / scale, (cell.y + cell.h / 2.0) / scale);
    };
    // Three stops, so the frame reused from two steps back never already
    // shows the highlight wanted.
    const QPointF stops[3] = {away, centre_of(0), centre_of(1)};
    const std::optional<uint64_t> targets[3] = {std::nullopt, 0, 1};
    AppWindow& window = *r.program.window;
    size_t stop = 0;
    for (auto _ : state) {
        stop = (stop + 1) % 3;
        window.board_motion(float(stops[stop].x()), float(stops[stop].y()));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();  // the merged repaint
        // What the event loop does between events: objects the scene graph
        // let go of (textures of earlier frames) are deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::optional<uint64_t> lit;
        if (app.board.drop_ok) lit = app.board.drop_slot;
        if (lit != targets[stop]) {
            state.SkipWithError("the drop highlight did not follow the card");
            break;
        }
    }
    window.board_cancel();
    Running::settle();
}
BENCHMARK(BM_DragStepChangingHighlight)->Unit(benchmark::kMillisecond);

// Painting the whole table with its cards and pushing the picture. The
// keyboard cursor steps along the eight columns, so no kept frame already
// shows the table wanted and each is painted whole.
void BM_FullRepaint(benchmark::State& state) {
    Running& r = running();
    Board& board = r.ui().app.board;
    board.cursor_visible = true;
    uint64_t column = 0;
    for (auto _ : state) {
        board.cursor = CursorPos{8 + column++ % 8, 0};
        r.ui().refresh_board(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    board.cursor_visible = false;
    board.cursor.reset();
    state.counters["board_w"] = r.program.window->board_image().width();
    state.counters["board_h"] = r.program.window->board_image().height();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

// Whether the frame last put on screen shows the board painted for the board
// area's present size, rather than an older picture stretched over it.
bool sharp_on_screen(AppWindow& window) {
    const QImage& image = window.board_image();
    const float scale = window.scale_factor();
    return !image.isNull() && image.width() == shell::round_to_device(window.board_width(), scale) &&
           image.height() == shell::round_to_device(window.board_height(), scale) &&
           window.board_image_on_screen() == image.cacheKey();
}

// Waits, running the event loop, until `done` holds; false after 5 s.
template <typename Done>
bool wait_until(Done done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The CPU time this thread has used, in seconds.
double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Klondike's window grown from 1024 x 640 to 1920 x 1061, as maximising it
// does: from the size change until a frame put on screen shows the board
// sharp at the new size (until then the old picture is shown stretched).
// The time is taken as the frame is swapped, so work done after it (the
// pictures not shown) does not count. "window_thread_ms" is the CPU time
// the window's thread spent meanwhile, which the machine's load hardly
// changes.
void BM_MaximiseUntilSharp(benchmark::State& state) {
    Running& r = running();
    r.ui().action("game:klondike");
    QQuickWindow* quick = r.program.window->quick_window();
    AppWindow& window = *r.program.window;
    const QSize before = quick->size();
    std::optional<std::chrono::steady_clock::time_point> sharp_at;
    double cpu_at_swap = 0;
    QMetaObject::Connection watch = QObject::connect(
        quick, &QQuickWindow::frameSwapped, quick,
        [&] {
            if (!sharp_at && window.board_width() == 1920.0f && sharp_on_screen(window)) {
                sharp_at = std::chrono::steady_clock::now();
                cpu_at_swap = thread_seconds();
            }
        },
        Qt::DirectConnection);
    double cpu = 0;
    for (auto _ : state) {
        quick->resize(1024, 640);
        if (!wait_until([&] { return window.board_width() == 1024.0f && sharp_on_screen(window); })) {
            state.SkipWithError("no sharp board at 1024 x 640");
            break;
        }
        // Pictures left out of that paint are rendered once it is on screen.
        if (!wait_until([&] { return r.ui().app.card_images->complete(); })) {
            state.SkipWithError("the pictures at 1024 x 640 were never all rendered");
            break;
        }
        Running::settle();
        QTest::qWait(100);  // a quiet spell: the next size change is a new one
        sharp_at.reset();
        const double cpu_before = thread_seconds();
        const auto changed = std::chrono::steady_clock::now();
        quick->resize(1920, 1061);
        if (!wait_until([&] { return sharp_at.has_value(); })) {
            state.SkipWithError("no sharp board at 1920 x 1061");
            break;
        }
        cpu += cpu_at_swap - cpu_before;
        state.SetIterationTime(std::chrono::duration<double>(*sharp_at - changed).count());
    }
    QObject::disconnect(watch);
    state.counters["window_thread_ms"] = benchmark::Counter(cpu * 1e3 / double(state.iterations()));
    quick->resize(before);
    Running::settle();
    QTest::qWait(120);
    r.ui().action("game:freecell");
}
BENCHMARK(BM_MaximiseUntilSharp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Picking another card design from the Card Style submenu as a player does
// (the menus close, then the command runs), alternately two designs of other
// shapes on Klondike's 1920 x 1080 board, each time until every picture of
// the new design is rendered and the board shows it. "menu_closed_ms": from
// the pick to the frame that no longer shows the menu; "new_cards_ms": to
// the frame that shows the board in the new design; "frozen_ms": the
// longest the window's thread stayed away from its event loop meanwhile (a
// 1 ms timer's longest gap less its millisecond: what the player sees as a
// frozen window; the machine's load adds to it); "window_thread_ms": the
// CPU time the window's thread spent. Medians, but "most_frozen_ms" is the
// longest freeze of all. The iteration time is the freeze.
void BM_ChangeDesign(benchmark::State& state) {
    Running& r = running();
    r.ui().action("game:klondike");
    Running::settle();
    QQuickWindow* quick = r.program.window->quick_window();
    AppWindow& window = *r.program.window;
    App& app = r.ui().app;
    const std::string first_design = app.theme.name;
    const char* designs[2] = {"poker-wide.svgz", "bridge-narrow.svgz"};
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::optional<Clock::time_point> menu_closed, new_cards;
    std::string wanted;
    QMetaObject::Connection watch = QObject::connect(
        quick, &QQuickWindow::frameSwapped, quick,
        [&] {
            const Clock::time_point now = Clock::now();
            if (!menu_closed && window.open_menu_index() < 0) menu_closed = now;
            if (!new_cards && app.theme.name == wanted &&
                window.board_image_on_screen() == window.board_image().cacheKey())
                new_cards = now;
        },
        Qt::DirectConnection);
    std::vector<double> to_menu_closed, to_new_cards, frozen, cpu;
    double most_frozen = 0;
    size_t turn = 0;
    for (auto _ : state) {
        wanted = designs[turn++ % 2];
        window.set_open_menu_index(1);  // View
        window.set_submenu_id("card-style");
        window.set_submenu_visible(true);
        Running::settle();
        QTest::qWait(20);  // the open menu is on screen
        menu_closed.reset();
        new_cards.reset();

        Clock::time_point last_tick = Clock::now();
        double longest = 0;
        QEventLoop loop;
        QTimer tick, limit;
        tick.setTimerType(Qt::PreciseTimer);
        tick.callOnTimeout([&] {
            const Clock::time_point now = Clock::now();
            longest = std::max(longest, ms(now - last_tick) - 1.0);
            last_tick = now;
            if (new_cards && app.card_images && app.card_images->complete()) loop.quit();
        });
        limit.setSingleShot(true);
        limit.callOnTimeout(&loop, &QEventLoop::quit);
        const double cpu_before = thread_seconds();
        const Clock::time_point picked = Clock::now();
        last_tick = picked;
        tick.start(1);
        limit.start(5000);
        window.close_menus();
        window.action(QString::fromStdString("theme:" + wanted));
        loop.exec();
        tick.stop();
        if (!new_cards || !menu_closed || !app.card_images->complete()) {
            state.SkipWithError("the new design never showed whole");
            break;
        }
        cpu.push_back((thread_seconds() - cpu_before) * 1e3);
        frozen.push_back(longest);
        most_frozen = std::max(most_frozen, longest);
        to_menu_closed.push_back(ms(*menu_closed - picked));
        to_new_cards.push_back(ms(*new_cards - picked));
        state.SetIterationTime(longest / 1000.0);
        Running::settle();
    }
    QObject::disconnect(watch);
    auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["menu_closed_ms"] = median(to_menu_closed);
    state.counters["new_cards_ms"] = median(to_new_cards);
    state.counters["frozen_ms"] = median(frozen);
    state.counters["most_frozen_ms"] = most_frozen;
    state.counters["window_thread_ms"] = median(cpu);
    window.action(QString::fromStdString("theme:" + first_design));
    wait_until([&] { return app.theme.name == first_design && app.card_images && app.card_images->complete(); });
    r.ui().action("game:freecell");
    Running::settle();
}
BENCHMARK(BM_ChangeDesign)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

// Ends the program's run while the application object still exists.
void release_running() {
    instance.reset();
}
