// Pointer input on the board: the hit test, presses (with double clicks,
// reveals and click-to-move), the drag with its drop-target search, releases,
// long touches and aborted gestures. The rule script decides every move.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "board.h"
#include "game.h"

namespace {

using namespace std::chrono_literals;

// Pointer gesture states (Board::press_state).
constexpr uint8_t kIdle = 0;
constexpr uint8_t kRevealing = 1;
constexpr uint8_t kDragging = 2;
constexpr uint8_t kMayDrag = 3;
constexpr uint8_t kPressed = 4;

// Pointer shapes (Board::pointer_shape).
constexpr uint8_t kArrow = 0;
constexpr uint8_t kOpenHand = 1;
constexpr uint8_t kClosedHand = 2;

constexpr Board::Clock::duration kDoubleClickMouse = 400ms;
constexpr Board::Clock::duration kDoubleClickTouch = 500ms;
constexpr double kDragThresholdMouse = 8;  // logical pixels
constexpr double kDragThresholdTouch = 12;

int32_t saturate(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// Two presses on the same spot: both on nothing, or on the same card of the
// same slot, or both on the same empty slot.
bool same_target(const Hit& a, const Hit& b) {
    if (!a.found || !b.found) return !a.found && !b.found;
    if (a.slot != b.slot || a.on_card != b.on_card) return false;
    return !a.on_card || a.index == b.index;
}

bool on_face_up_card(const std::vector<Slot>& slots, const Hit& hit) {
    if (!hit.found || !hit.on_card || hit.slot >= slots.size()) return false;
    const std::vector<Card>& cards = slots[hit.slot].cards;
    return hit.index < cards.size() && cards[hit.index].face_up;
}

// Device pixels the pointer must move past, on one axis, before a drag starts.
int64_t drag_threshold(bool touch, float scale) {
    double logical = touch ? kDragThresholdTouch : kDragThresholdMouse;
    return board::to_i32(std::round(logical * double(scale)));  // halves away from zero
}

// Cards that went nowhere return to the top of their slot, if it still exists.
void put_back(Table& table, uint64_t from, const std::vector<Card>& cards) {
    if (from >= table.slots.size()) return;
    std::vector<Card>& pile = table.slots[from].cards;
    pile.insert(pile.end(), cards.begin(), cards.end());
}

// Takes the cards from `index` up off the slot.
std::vector<Card> lift(Slot& slot, uint64_t index) {
    std::vector<Card> lifted(slot.cards.begin() + std::ptrdiff_t(index), slot.cards.end());
    slot.cards.resize(index);
    return lifted;
}

int64_t clamped_delta(int64_t a, int64_t b) {
    constexpr int64_t limit = int64_t(1) << 30;  // keeps the sum of squares in range
    return std::clamp<int64_t>(a - b, -limit, limit);
}

}  // namespace

Hit Board::hit(const std::vector<Slot>& slots, int32_t px, int32_t py) const {
    Hit empty_slot;
    for (size_t i = slots.size(); i-- > 0;) {
        const Slot& slot = slots[i];
        SlotGeom g = slot_geometry(slot);
        int64_t x0 = g.x, y0 = g.y;
        if (px < x0 || py < y0 || px > x0 + g.w || py > y0 + g.h) continue;
        if (slot.cards.empty()) {
            // An empty slot wins only when no pile with cards lies over it.
            if (!empty_slot.found) empty_slot = Hit{true, i, false, 0};
            continue;
        }
        // A fanned card owns its visible strip; the top card its whole picture.
        int64_t k = 1;
        if (g.dx > 0)
            k = (px - x0) / g.dx + 1;
        else if (g.dy > 0)
            k = (py - y0) / g.dy + 1;
        uint64_t step = std::min<uint64_t>(uint64_t(k), g.shown);
        return Hit{true, i, true, slot.cards.size() - g.shown + step - 1};
    }
    return empty_slot;
}

void Board::clear_selection() {
    selection.reset();
    selection_len = 0;
    show_selection = false;
}

void Board::select(const std::vector<Slot>& slots, uint64_t slot, uint64_t index) {
    if (slot >= slots.size() || index >= slots[slot].cards.size()) {
        clear_selection();
        return;
    }
    selection = SlotCard{slot, index};
    selection_len = slots[slot].cards.size();
    show_selection = true;
}

void Board::place_cursor(const std::vector<Slot>& slots, uint64_t slot, int64_t index) {
    if (slot >= slots.size()) return;
    int64_t top = int64_t(slots[slot].cards.size()) - 1;
    cursor = CursorPos{slot, saturate(std::max<int64_t>(std::min(index, top), -1))};
    cursor_visible = true;
}

void Board::clear_cursor() {
    cursor.reset();
    cursor_visible = false;
}

BoardOutcome Board::press(Game& game, int32_t x, int32_t y, int32_t button, bool touch) {
    return press(game, x, y, button, touch, Clock::now());
}

BoardOutcome Board::press(Game& game, int32_t x, int32_t y, int32_t button, bool touch,
                          Clock::time_point now) {
    BoardOutcome outcome;
    if (card_w <= 0 || card_h <= 0) return outcome;
    if (press_state != kIdle) {
        // A second finger starts over; a second mouse button is ignored.
        if (!touch) return outcome;
        abort(game);
    }
    game.start_playing();
    check_selection(game.table);
    check_cursor(game.table);
    const std::vector<Slot>& slots = game.table.slots;
    const Hit pressed = hit(slots, x, y);

    if (button == 2) {  // the middle button always double-clicks
        last_press = PressRecord{pressed, now, x, y, false, touch};
        press_state = kIdle;
        if (!pressed.found) {
            clear_selection();
            return outcome;
        }
        revealed.reset();
        game.double_click(pressed.slot);
        outcome.delayed = game.has_delayed_call();
        pointer_shape = kOpenHand;
        return outcome;
    }

    Clock::duration since = std::max(now - last_press.time, Clock::duration::zero());
    const bool double_click = last_press.primary &&
                              since <= (touch ? kDoubleClickTouch : kDoubleClickMouse) &&
                              same_target(last_press.hit, pressed);
    last_press = PressRecord{pressed, now, x, y, button == 1, touch};

    if (!pressed.found) {
        clear_selection();
        press_state = kIdle;
        return outcome;
    }
    pointer_shape = kClosedHand;

    if (button != 1) {  // secondary button: show a covered card whole
        reveal(slots, pressed);
        return outcome;
    }

    if (revealed) {
        revealed.reset();
        press_state = kIdle;
    }
    if (double_click) {
        press_state = kIdle;
        last_press.primary = false;  // a third press starts anew
        game.double_click(pressed.slot);
        outcome.delayed = game.has_delayed_call();
        pointer_shape = kOpenHand;
        return outcome;
    }

    const std::optional<SlotCard> before = selection;
    if (click_to_move && before) {
        bool other_slot = pressed.slot != before->slot;
        bool just_under = pressed.on_card && pressed.index + 1 == before->index;
        if ((other_slot || just_under) && move_selected_to(game, pressed.slot, outcome)) return outcome;
    }

    // The script may have changed the table above; the hit must still fit it.
    if (pressed.slot >= slots.size() ||
        (pressed.on_card && pressed.index >= slots[pressed.slot].cards.size())) {
        clear_selection();
        press_state = kPressed;
        return outcome;
    }

    if (click_to_move && before && pressed.on_card && before->slot == pressed.slot &&
        before->index == pressed.index) {
        clear_selection();  // a press on the selected card lets it go
        reveal(slots, pressed);
        return outcome;
    }
    if (pressed.on_card && game.drag_valid(pressed.slot, pressed.index) &&
        pressed.slot < slots.size() && pressed.index < slots[pressed.slot].cards.size()) {
        select(slots, pressed.slot, pressed.index);
        show_selection = click_to_move;
        press_state = click_to_move ? kPressed : kMayDrag;
    } else {
        clear_selection();
        press_state = kPressed;
    }

    // The keyboard cursor follows the press, shown only when it was already
    // there (or already shown).
    if (pressed.slot < slots.size()) {
        int64_t target = pressed.on_card ? int64_t(pressed.index) : -1;
        bool visible = cursor_visible ||
                       (cursor && cursor->slot == pressed.slot && cursor->index == target);
        place_cursor(slots, pressed.slot, target);
        cursor_visible = visible;
    }
    if (click_to_move) reveal(slots, pressed);
    return outcome;
}

bool Board::move_selected_to(Game& game, uint64_t target, BoardOutcome& outcome) {
    const std::optional<SlotCard> taken = selection;
    clear_selection();
    if (!taken) return false;
    press_state = kIdle;
    std::vector<Slot>& slots = game.table.slots;
    if (taken->slot >= slots.size() || taken->index >= slots[taken->slot].cards.size() ||
        target >= slots.size())
        return false;

    game.record_move();
    std::vector<Card> lifted = lift(game.table.slots[taken->slot], taken->index);
    if (game.rules.button_released(game.table, taken->slot, lifted, target)) {
        game.end_move();
        outcome.sound = "click";
        game.test_end_of_game();
        outcome.delayed = game.has_delayed_call();
        return true;
    }
    game.discard_move();
    put_back(game.table, taken->slot, lifted);
    return false;
}

void Board::motion(Game& game, int32_t x, int32_t y) {
    if (press_state == kDragging && drag) {
        int32_t cx = saturate(int64_t(x) - grab_dx);
        int32_t cy = saturate(int64_t(y) - grab_dy);
        std::optional<uint64_t> target = find_drop_target(game, cx, cy);
        drop_ok = target && game.rules.droppable(game.table, drag->from, drag->cards, *target);
        if (target) drop_slot = *target;
        drag->x = cx;
        drag->y = cy;
        pointer_shape = kClosedHand;
        return;
    }
    if (press_state == kMayDrag) {
        int64_t threshold = drag_threshold(last_press.touch, scale);
        if (std::abs(int64_t(x) - last_press.x) > threshold ||
            std::abs(int64_t(y) - last_press.y) > threshold) {
            start_drag(game);
            return;
        }
    }
    set_hover_shape(game.table.slots, x, y);
}

void Board::start_drag(Game& game) {
    const std::optional<SlotCard> taken = selection;
    const uint64_t taken_len = selection_len;
    clear_selection();
    // A script callback or a delayed call since the press may have changed the
    // pile: lift only a selection that still matches it.
    const std::vector<Slot>& slots = game.table.slots;
    if (!taken || taken->slot >= slots.size() || slots[taken->slot].cards.size() != taken_len ||
        taken->index >= taken_len) {
        press_state = kIdle;
        return;
    }
    press_state = kDragging;
    game.record_move_from(game.table);  // the undo snapshot, before any card is lifted

    Slot& source = game.table.slots[taken->slot];
    SlotGeom g = slot_geometry(source);
    int64_t m = int64_t(taken->index) - int64_t(source.cards.size()) + int64_t(g.shown);
    int32_t cx = saturate(g.x + m * g.dx);
    int32_t cy = saturate(g.y + m * g.dy);
    grab_dx = saturate(int64_t(last_press.x) - cx);
    grab_dy = saturate(int64_t(last_press.y) - cy);

    Drag lifted;
    lifted.x_expansion = source.x_expansion;
    lifted.y_expansion = source.y_expansion;
    lifted.expansion = source.expansion;
    lifted.visible = source.visible;
    lifted.cards = lift(source, taken->index);
    lifted.from = taken->slot;
    lifted.x = cx;
    lifted.y = cy;
    drag = std::move(lifted);
    pointer_shape = kClosedHand;
}

void Board::set_hover_shape(const std::vector<Slot>& slots, int32_t x, int32_t y) {
    if (on_face_up_card(slots, hit(slots, x, y)))
        pointer_shape = press_state == kIdle ? kOpenHand : kClosedHand;
    else
        pointer_shape = kArrow;
}

std::optional<uint64_t> Board::find_drop_target(Game& game, int32_t x, int32_t y) const {
    if (!drag) return std::nullopt;
    const std::vector<Slot>& slots = game.table.slots;
    const int64_t cx = x, cy = y;

    // The slot under the card's centre, when the script accepts the cards there.
    Hit centre = hit(slots, saturate(cx + card_w / 2), saturate(cy + card_h / 2));
    if (centre.found && game.rules.droppable(game.table, drag->from, drag->cards, centre.slot))
        return centre.slot;

    // Else the corner whose slot's reference point lies closest to the
    // card's top-left corner; on equal distances the later corner wins.
    const bool ask = game.rules.host().features & kFeatureDroppable;
    const int64_t corners[4][2] = {
        {cx, cy}, {cx, cy + card_h}, {cx + card_w, cy}, {cx + card_w, cy + card_h}};
    std::optional<uint64_t> best;
    int64_t best_distance = std::numeric_limits<int64_t>::max();
    for (const auto& corner : corners) {
        Hit h = hit(slots, saturate(corner[0]), saturate(corner[1]));
        if (!h.found || h.slot >= slots.size()) continue;
        if (ask && !game.rules.droppable(game.table, drag->from, drag->cards, h.slot)) continue;
        if (h.slot >= slots.size()) continue;  // the script dropped slots meanwhile
        SlotGeom g = slot_geometry(slots[h.slot]);
        int64_t r = h.on_card ? int64_t(std::min<uint64_t>(h.index, 1u << 20)) : -2;
        int64_t ddx = clamped_delta(int64_t(g.x) + int64_t(g.dx) * r, cx);
        int64_t ddy = clamped_delta(int64_t(g.y) + int64_t(g.dy) * r, cy);
        int64_t distance = ddx * ddx + ddy * ddy;
        if (distance <= best_distance) {
            best_distance = distance;
            best = h.slot;
        }
    }
    return best;
}

BoardOutcome Board::release(Game& game, int32_t x, int32_t y) {
    BoardOutcome outcome;
    switch (press_state) {
    case kRevealing:
        revealed.reset();
        break;
    case kDragging: {
        drop_ok = false;
        if (!drag) break;
        std::optional<uint64_t> target =
            find_drop_target(game, saturate(int64_t(x) - grab_dx), saturate(int64_t(y) - grab_dy));
        Drag dropped = std::move(*drag);
        drag.reset();
        if (target && game.rules.button_released(game.table, dropped.from, dropped.cards, *target)) {
            // The script has placed the cards itself.
            game.end_move();
            game.test_end_of_game();
            outcome.delayed = game.has_delayed_call();
            outcome.sound = "click";
        } else {
            game.discard_move();
            put_back(game.table, dropped.from, dropped.cards);
            outcome.sound = "slide";
        }
        break;
    }
    case kMayDrag:
    case kPressed: {
        // A click: press and release on the same slot.
        Hit released = hit(game.table.slots, x, y);
        const Hit& pressed = last_press.hit;
        if (released.found && pressed.found && released.slot == pressed.slot) {
            if (game.click(released.slot)) outcome.sound = "click";
            outcome.delayed = game.has_delayed_call();
        }
        break;
    }
    default:
        break;
    }
    press_state = kIdle;
    pointer_shape = on_face_up_card(game.table.slots, hit(game.table.slots, x, y)) ? kOpenHand : kArrow;
    return outcome;
}

void Board::reveal(const std::vector<Slot>& slots, const Hit& h) {
    if (revealed && h.found && h.slot == revealed->slot) return;
    if (revealed) {
        revealed.reset();
        press_state = kIdle;
    }
    if (!on_face_up_card(slots, h)) return;
    if (h.index + 1 < slots[h.slot].cards.size()) {  // covered by other cards
        revealed = SlotCard{h.slot, h.index};
        press_state = kRevealing;
    }
}

bool Board::long_press(Game& game) {
    if ((press_state != kMayDrag && press_state != kPressed) || !last_press.touch) return false;
    clear_selection();
    press_state = kIdle;
    reveal(game.table.slots, last_press.hit);
    press_state = kRevealing;
    return true;
}

void Board::abort(Game& game) {
    if (drag) {
        game.discard_move();
        put_back(game.table, drag->from, drag->cards);
        drag.reset();
    }
    clear_selection();
    drop_ok = false;
    revealed.reset();
    press_state = kIdle;
}
