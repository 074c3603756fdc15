// Board input and repainting, autoplay and the end of a game.
//
// Around every board operation the controller compares what the player can
// see (a digest of the table, the board's highlights, the drag and the game
// state); only a change, or a delayed call the script left pending, leads to
// a repaint and an update of the window.
#include "shell.h"

#include <QImage>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// What of the board shows on screen, apart from the table and the game state.
struct BoardView {
    std::optional<std::uint64_t> drop_slot;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> revealed;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> selection;
    std::optional<std::pair<std::uint64_t, std::size_t>> drag;  // source slot, card count
    std::optional<std::pair<std::uint64_t, std::int32_t>> cursor;

    bool operator==(const BoardView&) const = default;
};

BoardView view_of(const Board& board) {
    BoardView view;
    if (board.drop_ok) view.drop_slot = board.drop_slot;
    if (board.revealed) view.revealed = {{board.revealed->slot, board.revealed->index}};
    if (board.show_selection && board.selection)
        view.selection = {{board.selection->slot, board.selection->index}};
    if (board.drag) view.drag = {{board.drag->from, board.drag->cards.size()}};
    if (board.cursor_visible && board.cursor) view.cursor = {{board.cursor->slot, board.cursor->index}};
    return view;
}

// Everything a board operation may change that the player sees.
struct ViewState {
    std::uint64_t fingerprint;
    BoardView view;
    GameState state;

    bool operator==(const ViewState&) const = default;
};

ViewState snapshot_of(const App& app) {
    return {shell::table_fingerprint(app.game.table.slots), view_of(app.board), app.game.state};
}

constexpr std::array<std::pair<std::string_view, BoardKey>, 12> key_names{{
    {"left", BoardKey::Left},
    {"right", BoardKey::Right},
    {"up", BoardKey::Up},
    {"down", BoardKey::Down},
    {"home", BoardKey::Home},
    {"end", BoardKey::End},
    {"page-up", BoardKey::PageUp},
    {"page-down", BoardKey::PageDown},
    {"space", BoardKey::Space},
    {"activate", BoardKey::Activate},
    {"select-all", BoardKey::SelectAll},
    {"deselect-all", BoardKey::DeselectAll},
}};

std::uint64_t rotl(std::uint64_t x, int b) {
    return (x << b) | (x >> (64 - b));
}

struct SipState {
    std::uint64_t v0 = 0x736f6d6570736575ULL, v1 = 0x646f72616e646f6dULL;
    std::uint64_t v2 = 0x6c7967656e657261ULL, v3 = 0x7465646279746573ULL;

    void round() {
        v0 += v1, v1 = rotl(v1, 13), v1 ^= v0, v0 = rotl(v0, 32);
        v2 += v3, v3 = rotl(v3, 16), v3 ^= v2;
        v0 += v3, v3 = rotl(v3, 21), v3 ^= v0;
        v2 += v1, v1 = rotl(v1, 17), v1 ^= v2, v2 = rotl(v2, 32);
    }
    void block(std::uint64_t m) {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

// SipHash-1-3 fed byte by byte in a streaming fashion.
struct SipHasher {
    SipState s;
    std::uint64_t tail = 0;
    std::size_t length = 0;

    void byte(std::uint8_t b) {
        tail |= std::uint64_t(b) << (8 * (length % 8));
        if (++length % 8 == 0) {
            s.block(tail);
            tail = 0;
        }
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) byte(std::uint8_t(v >> (8 * i)));
    }
    std::uint64_t finish() {
        s.block(tail | (std::uint64_t(length & 0xff) << 56));
        s.v2 ^= 0xff;
        s.round(), s.round(), s.round();
        return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
    }
};

void add_pictures(PictureSet& set, const std::vector<Card>& cards) {
    for (const Card& card : cards)
        if (unsigned index = theme::picture_index(card); index < picture_count) set.set(index);
}

// The pictures a paint of the board shows: the cards on the table, face up
// or down, and the cards being dragged. A picture is rendered together with
// its highlighted copy, so highlights need no others.
PictureSet pictures_shown(const Board& board, const Table& table) {
    PictureSet set;
    for (const Slot& slot : table.slots) add_pictures(set, slot.cards);
    if (board.drag) add_pictures(set, board.drag->cards);
    return set;
}

// Whether a paint can do with the pictures rendered so far.
bool pictures_suffice(const CardImages& images, const Board& board, const Table& table) {
    if (images.complete() || images.width == 0) return true;
    return (pictures_shown(board, table) & ~images.rendered).none();
}

std::int32_t saturate(float v) {
    if (std::isnan(v)) return 0;
    if (v > 2147483520.0f) return std::numeric_limits<std::int32_t>::max();
    if (v < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace

namespace shell {

std::int32_t to_device(float logical, float scale) {
    return saturate(logical * scale);
}

std::int32_t round_to_device(float logical, float scale) {
    return saturate(std::round(logical * scale));
}

std::uint64_t siphash13(std::string_view bytes) {
    SipHasher h;
    for (char c : bytes) h.byte(static_cast<std::uint8_t>(c));
    return h.finish();
}

std::uint64_t table_fingerprint(const std::vector<Slot>& slots) {
    SipHasher h;
    for (const Slot& slot : slots) {
        h.u64(slot.cards.size());
        for (const Card& card : slot.cards) {
            h.byte(card.rank);
            h.byte(card.suit);
            h.byte(card.face_up ? 1 : 0);
        }
    }
    return h.finish();
}

std::optional<BoardKey> board_key_named(std::string_view name) {
    for (const auto& [key_name, key] : key_names)
        if (key_name == name) return key;
    return std::nullopt;
}

}  // namespace shell

void Ui::board_event(float x, float y, std::optional<Press> press) {
    if (app.dialog) return;
    float factor = scale();
    std::int32_t dx = shell::to_device(x, factor), dy = shell::to_device(y, factor);
    ViewState before = snapshot_of(app);
    BoardOutcome outcome = press ? app.board.press(app.game, dx, dy, press->button, press->touch)
                                 : app.board.release(app.game, dx, dy);
    bool changed = outcome.delayed || !(snapshot_of(app) == before);
    if (outcome.sound) play(*outcome.sound);
    if (changed) after_move(outcome.delayed);
}

bool Ui::board_key(std::string_view name, bool shift, bool control) {
    std::optional<BoardKey> key = shell::board_key_named(name);
    if (!key) return false;
    input_log.log([&] { return input_log::key(name, shift, control); });
    if (app.dialog) return true;
    ViewState before = snapshot_of(app);
    BoardOutcome outcome = app.board.key(app.game, *key, shift, control);
    bool changed = outcome.delayed || !(snapshot_of(app) == before);
    if (outcome.sound) play(*outcome.sound);
    if (changed) after_move(outcome.delayed);
    return true;
}

void Ui::motion_handler(float x, float y) {
    // After every frame that changed something (the clock's text, once a
    // second) Qt Quick reports a resting pointer again where it is. The
    // board keeps that report, so the pointer shape follows a table that
    // changed under the pointer; the log leaves it out.
    input_log.log_motion(x, y);
    if (app.dialog) return;
    float factor = scale();
    BoardView before = view_of(app.board);
    app.board.motion(app.game, shell::to_device(x, factor), shell::to_device(y, factor));
    if (!(view_of(app.board) == before))
        request_repaint();
    else if (window())
        place_drag_layer();
    if (AppWindow* w = window()) w->set_board_cursor(static_cast<BoardCursor>(app.board.pointer_shape));
}

void Ui::refresh_board(bool force) {
    AppWindow* w = window();
    if (!w) return;
    float factor = w->scale_factor();
    std::int32_t width = shell::round_to_device(w->board_width(), factor);
    std::int32_t height = shell::round_to_device(w->board_height(), factor);
    if (width <= 0 || height <= 0) return;

    // Pictures rendered for another scale factor would be blurred or wrong
    // in size: a new screen counts as a forced refresh.
    if (factor != app.board.scale) force = true;
    app.board.scale = factor;
    auto [card_w, card_h] = app.board.setup_geometry(app.game.table, width, height, app.theme);
    if (app.game.table.slots.empty()) {
        // A table without slots (a failed deal) shows only the felt. Its
        // one-cell layout makes cards as large as the board, and their
        // pictures would take gigabytes on a big screen: render none.
        app.card_images = CardImages{};
    } else if (!app.card_images || app.card_images->width != card_w || app.card_images->height != card_h) {
        bool have_pictures = app.card_images && app.card_images->width != 0;
        if (have_pictures && !force) return;  // the old picture stays, stretched, until forced
        if (startup_times) startup_times->mark("layout");
        // Only the pictures this paint shows are rendered now, so that a new
        // size (or the first one, or a new design) is sharp on screen soon;
        // frame_shown renders the rest once that paint is on screen.
        app.card_images = app.theme.render_some(card_w, card_h, pictures_shown(app.board, app.game.table));
        if (startup_times) startup_times->mark("card pictures");
    }
    if (!pictures_suffice(*app.card_images, app.board, app.game.table)) app.theme.render_rest(*app.card_images);

    QImage& image = app.board.paint_frame(app.game.table, *app.card_images);
    if (image.isNull()) return;  // beyond what Qt allocates: keep the last picture
    w->set_board_image(image);
    if (startup_times) {
        startup_times->mark("board paint");
        startup_times = nullptr;
    }

    std::optional<QImage> layer = app.board.drag_layer(*app.card_images);
    if (!layer) {
        w->set_drag_layer_visible(false);
        return;
    }
    w->set_drag_layer_width(static_cast<float>(layer->width()) / factor);
    w->set_drag_layer_height(static_cast<float>(layer->height()) / factor);
    w->set_drag_layer_image(*layer);
    w->set_drag_layer_visible(true);
    place_drag_layer();
}

void Ui::request_repaint() {
    if (repaint_pending) return;
    repaint_pending = true;
    QTimer::singleShot(0, [self = shared_from_this()] {
        self->repaint_pending = false;
        self->refresh_board(false);
    });
}

void Ui::place_drag_layer() {
    AppWindow* w = window();
    if (!w || !app.board.drag) return;
    w->set_drag_layer_x(static_cast<float>(app.board.drag->x) / app.board.scale);
    w->set_drag_layer_y(static_cast<float>(app.board.drag->y) / app.board.scale);
}

void Ui::after_move(bool delayed) {
    if (delayed) autoplay_timer.start();
    if (!delayed) announce_pending_end();
    refresh_board(false);
    sync();
}

void Ui::announce_pending_end() {
    GameState state = app.game.state;
    if ((state != GameState::Won && state != GameState::Lost) || app.game_over_shown) return;
    if (app.game.has_delayed_call()) return;
    // Behind the chooser, the statistics or the shortcuts the message would
    // be hidden and then lost when that dialog closes; it waits for it.
    if (app.dialog == DialogKind::Chooser || app.dialog == DialogKind::Statistics ||
        app.dialog == DialogKind::Shortcuts)
        return;
    app.game_over_shown = true;
    if (state == GameState::Won) {
        play("victory");
        show_dialog(DialogKind::GameOver, QStringLiteral("Congratulations, you have won!"),
                    {{"close", "Close"}, {"new-game", "New Game"}});
    } else {
        play("splat");
        show_dialog(DialogKind::GameOver, QStringLiteral("There are no more moves"),
                    {{"undo", "Undo Move"}, {"close", "Close"}, {"restart", "Restart"}, {"new-game", "New Game"}});
    }
}

void Ui::autoplay_fired() {
    // A delayed call changes the table under the player's hand and would
    // file the drag's undo snapshot: it waits until the gesture is over.
    if (app.board.drag || app.board.press_state != 0) {
        autoplay_timer.start();
        return;
    }
    app.game.run_delayed_call();
    after_move(app.game.has_delayed_call());
}

void Ui::stop_autoplay() {
    autoplay_timer.stop();
    app.game.cancel_delayed_call();
}
