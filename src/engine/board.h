#pragma once
// The board: the table as the player sees and touches it. It lays the slots
// out in pixels for the board area's size, paints the table into an RGBA
// buffer and paints the dragged cards into a picture of their own. Pointer
// and keyboard input work on the same record and live in their own files.
#include <QImage>
#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "card.h"

struct CardTheme;
struct CardImages;

namespace board {
// Per row of a picture, a run of opaque columns [first, end).
using OpaqueRows = std::vector<std::pair<int32_t, int32_t>>;

// A rectangle of the buffer that painting keeps to: columns [x0, x1), rows
// [y0, y1). The default covers everything.
struct Clip {
    int32_t x0 = std::numeric_limits<int32_t>::min();
    int32_t y0 = std::numeric_limits<int32_t>::min();
    int32_t x1 = std::numeric_limits<int32_t>::max();
    int32_t y1 = std::numeric_limits<int32_t>::max();
};
}  // namespace board

// The result of a hit test on the table.
struct Hit {
    bool found = false;    // the point is on a slot
    uint64_t slot = 0;     // slot id
    bool on_card = false;  // on a card rather than on an empty slot
    uint64_t index = 0;    // card index from the bottom; meaningless without on_card
};

// The cards lifted by a drag, fanned as their source slot fans.
struct Drag {
    std::optional<double> x_expansion;
    std::optional<double> y_expansion;
    SlotExpansion expansion = SlotExpansion::Normal;
    uint64_t visible = 0;
    std::vector<Card> cards;  // bottom first
    uint64_t from = 0;        // source slot id
    int32_t x = 0;            // top-left corner of the lifted cards, board pixels
    int32_t y = 0;
};

// The pixel geometry of one slot.
struct SlotGeom {
    uint64_t shown = 0;  // how many top cards are drawn
    int32_t x = 0;       // top-left corner of the first drawn card
    int32_t y = 0;
    int32_t w = 0;  // the box covered by the drawn cards
    int32_t h = 0;
    int32_t dx = 0;  // step from one drawn card to the next
    int32_t dy = 0;
};

// A card on the table: slot id and card index from the bottom.
struct SlotCard {
    uint64_t slot = 0;
    uint64_t index = 0;

    bool operator==(const SlotCard&) const = default;
};

// The keyboard cursor: the index is -1 on an empty slot.
struct CursorPos {
    uint64_t slot = 0;
    int32_t index = 0;

    bool operator==(const CursorPos&) const = default;
};

// The last pointer press.
struct PressRecord {
    Hit hit;
    std::chrono::steady_clock::time_point time = std::chrono::steady_clock::now();
    int32_t x = 0;  // device pixels
    int32_t y = 0;
    bool primary = false;  // can be the first half of a double click
    bool touch = false;
};

// --- Input records: pointer and keyboard (board_input.cpp, board_keys.cpp) ---

struct Game;

// What a press, a release or a key produced, for the shell to act on.
struct BoardOutcome {
    std::optional<std::string_view> sound;  // "click" or "slide"; none otherwise
    bool delayed = false;                   // the script left a delayed call pending
};

// The board's keyboard actions.
enum class BoardKey : uint8_t {
    Left = 0,
    Right = 1,
    Up = 2,
    Down = 3,
    Home = 4,
    End = 5,
    PageUp = 6,
    PageDown = 7,
    Space = 8,
    Activate = 9,
    SelectAll = 10,
    DeselectAll = 11,
};

// The ways the keyboard cursor moves.
enum class CursorAxis : uint8_t { Horizontal, Vertical, Page, HomeEnd };

struct Board {
    // What input has picked, targeted or revealed; painting shows it.
    std::optional<SlotCard> selection;  // cards from index to the top are picked up
    std::optional<CursorPos> cursor;
    bool drop_ok = false;    // the script accepts the dragged cards on drop_slot
    uint64_t drop_slot = 0;  // meaningful only while drop_ok
    std::optional<SlotCard> revealed;  // a covered face-up card shown whole
    PressRecord last_press;
    std::optional<Drag> drag;

    // Geometry for the current board size.
    std::optional<QImage> background;  // the felt without cards, for this size
    double cell_w = 0;                 // one card cell, pixels
    double cell_h = 0;
    uint64_t selection_len = 0;  // the selected slot's card count when selected
    int32_t width_px = 0;        // the board area, device pixels
    int32_t height_px = 0;
    int32_t card_w = 0;  // never below 1 once a geometry is set up
    int32_t card_h = 0;
    int32_t card_dx = 0;  // inset of a card inside its cell
    int32_t card_dy = 0;
    int32_t x_offset = 0;  // left margin that centres a capped table
    int32_t grab_dx = 0;   // pointer to the dragged cards' top-left corner
    int32_t grab_dy = 0;
    float scale = 1.0f;  // device pixels per logical pixel, written by the shell

    bool show_selection = false;
    bool cursor_visible = false;
    bool click_to_move = false;
    uint8_t pointer_shape = 0;  // 0 default, 1 open hand, 2 closed hand
    uint8_t press_state = 0;    // the pointer gesture state

    // --- Geometry ---

    // Lays the table out for a board of width_px x height_px device pixels and
    // the design's sheet aspect; returns the card size (each at least 1).
    std::pair<uint32_t, uint32_t> setup_geometry(const Table& table, int32_t width_px,
                                                 int32_t height_px, const CardTheme& theme);

    // The geometry of n cards whose first card is at (x, y), fanned by the
    // placement, fanned count and overrides given.
    SlotGeom geometry_at(int32_t x, int32_t y, SlotExpansion expansion, uint64_t visible,
                         std::optional<double> x_expansion, std::optional<double> y_expansion,
                         uint64_t n) const;

    // Where a slot's first card sits, and the slot's whole geometry.
    std::pair<int32_t, int32_t> slot_origin(const Slot& slot) const;
    SlotGeom slot_geometry(const Slot& slot) const;

    // Drops a selection or cursor that no longer fits the table: run before
    // painting and at the start of every press and key.
    void check_selection(const Table& table);
    void check_cursor(const Table& table);

    // --- Painting ---

    // Paints the table into a buffer of exactly 4 x width_px x height_px bytes
    // (RGBA, premultiplied, rows top to bottom). Pictures of another card size
    // than the board's are not drawn: the buffer then holds the background.
    void paint_into(const Table& table, const CardImages& images, std::span<uint8_t> buffer);
    // The same, writing only the pixels inside `clip`.
    void paint_region(const Table& table, const CardImages& images, std::span<uint8_t> buffer,
                      board::Clip clip);

    // The next frame of the board area, painted: a reused frame that already
    // shows the same table and differs only in the drop highlight is painted
    // again only where the highlight was and is. Null when Qt cannot
    // allocate a frame of the board's size.
    QImage& paint_frame(const Table& table, const CardImages& images);

    // The dragged cards as one premultiplied RGBA picture; nothing without a drag.
    std::optional<QImage> drag_layer(const CardImages& images) const;

    // A straight-alpha RGBA image of w x h to paint the next frame into. A
    // frame handed out before that nobody else holds any more is reused: a
    // fresh 8 MB image costs page faults on every repaint. The content is
    // stale; paint_into covers every pixel.
    QImage& next_frame(int32_t w, int32_t h);

private:
    // The opaque runs of the card pictures by QImage::cacheKey, for the
    // pictures of card_cache_w x card_cache_h.
    const board::OpaqueRows& opaque_rows_of(const CardImages& images, const QImage& picture);
    std::unordered_map<qint64, board::OpaqueRows> opaque_cache;
    uint32_t opaque_cache_w = 0;
    uint32_t opaque_cache_h = 0;

    // Everything a frame shows apart from the drop highlight.
    struct FrameScene {
        std::vector<Slot> slots;
        std::array<int32_t, 7> geometry{};  // board w and h, card w and h, card dx and dy, x offset
        double cell_w = 0, cell_h = 0;
        float scale = 0;
        std::array<qint64, 2> pictures{};  // cache keys of the first card picture and the slot
        std::optional<SlotCard> selection;
        std::optional<CursorPos> cursor;
        std::optional<SlotCard> revealed;

        bool operator==(const FrameScene&) const = default;
    };
    struct FrameRecord {
        std::optional<FrameScene> scene;  // none while the content is unknown
        std::optional<uint64_t> drop;     // the highlighted drop target
        uint64_t sequence = 0;            // when it was last handed out
    };
    FrameScene scene_of(const Table& table, const CardImages& images) const;

    // Three frames: one the window shows, one the texture of the frame before
    // may still hold until the next render, and one to paint.
    static constexpr int kFrames = 3;
    QImage frames[kFrames];
    FrameRecord painted[kFrames];  // what each frame shows
    uint64_t frame_sequence = 0;
    int last_frame = 0;  // the one handed out last
    void build_background();
    void paint_cursor_frame(const Table& table, std::span<uint8_t> buffer, board::Clip clip) const;

    // --- Pointer input (board_input.cpp) ---
public:
    using Clock = std::chrono::steady_clock;

    // Buttons: 1 primary, 2 middle, 3 any other; touch for a touch screen.
    // The second form takes the moment of the press (tests use it).
    BoardOutcome press(Game& game, int32_t x, int32_t y, int32_t button, bool touch);
    BoardOutcome press(Game& game, int32_t x, int32_t y, int32_t button, bool touch,
                       Clock::time_point now);
    // Starts a drag past the threshold, moves one in progress, asks the script
    // about the slot under the dragged cards and sets the pointer shape.
    void motion(Game& game, int32_t x, int32_t y);
    BoardOutcome release(Game& game, int32_t x, int32_t y);
    // A touch press held long: true when it was turned into a reveal.
    bool long_press(Game& game);
    // Gives up the gesture in progress; dragged cards go back to their slot.
    void abort(Game& game);
    void clear_cursor();

    Hit hit(const std::vector<Slot>& slots, int32_t px, int32_t py) const;
    // The slot the dragged cards with their top-left corner at (x, y) go to.
    std::optional<uint64_t> find_drop_target(Game& game, int32_t x, int32_t y) const;
    // Moves the selected cards onto `target` through the script.
    bool move_selected_to(Game& game, uint64_t target, BoardOutcome& outcome);
    // Shows the hit card whole when it is a face-up card with cards above it.
    void reveal(const std::vector<Slot>& slots, const Hit& hit);

    // --- Keyboard cursor and selection (board_keys.cpp) ---

    BoardOutcome key(Game& game, BoardKey key, bool shift, bool control);
    // d is -1 (backwards) or +1 (forwards). Each returns whether the cursor
    // or the selection changed.
    bool move_cursor(Game& game, CursorAxis axis, int d, bool shift, bool control);
    bool move_in_slot(const std::vector<Slot>& slots, int d);
    bool move_up_down(const std::vector<Slot>& slots, int d, bool control);
    bool start_end_by_slot(const std::vector<Slot>& slots, int d);
    bool extend_selection_along(Game& game, int d, bool horizontal);

private:
    void select(const std::vector<Slot>& slots, uint64_t slot, uint64_t index);
    void clear_selection();
    // The cursor at (slot, index), kept at or below the top card, and shown.
    void place_cursor(const std::vector<Slot>& slots, uint64_t slot, int64_t index);
    void start_drag(Game& game);
    void set_hover_shape(const std::vector<Slot>& slots, int32_t x, int32_t y);
    void toggle_selection(Game& game);
    BoardOutcome activate(Game& game, bool control);
    void select_all(Game& game);
    bool move_across(const std::vector<Slot>& slots, int d, bool control);
    bool move_home_end(Game& game, int d, bool shift, bool control);
};

namespace board {

// Float to 32-bit integer: truncated toward zero, saturated, NaN gives 0.
int32_t to_i32(double v);

// A table extent as the layout uses it: a size that is not positive and
// finite (a failed deal leaves 0 x 0) counts as one cell.
double usable_extent(double cells);

// Draws a premultiplied RGBA picture over the buffer with its top-left corner
// at (x, y), clipped to the buffer and to `clip`.
void blit(std::span<uint8_t> buffer, uint32_t buffer_w, int32_t buffer_h, const QImage& source,
          int32_t x, int32_t y, Clip clip = {});

// For each row of a premultiplied RGBA picture, the columns [first, end) of
// its first run of opaque pixels (first == end: none). Empty for another format.
OpaqueRows opaque_rows(const QImage& picture);

// As blit, but leaves out the pixels that a picture drawn next at
// (cover_x, cover_y), with the opaque runs `cover`, will hide anyway.
void blit_under(std::span<uint8_t> buffer, uint32_t buffer_w, int32_t buffer_h, const QImage& source,
                int32_t x, int32_t y, const OpaqueRows& cover, int32_t cover_x, int32_t cover_y,
                Clip clip = {});

// The largest board picture made, in bytes (16384 x 16384 pixels): a larger
// board keeps its last picture, or shows the plain colour without the felt.
inline constexpr uint64_t max_frame_bytes = uint64_t(1) << 30;

// The board without cards: the felt texture repeated over #004f0f from the
// top-left corner, premultiplied RGBA. Null beyond max_frame_bytes or when
// Qt cannot allocate it.
QImage felt_background(int32_t width, int32_t height);

}  // namespace board
