// Keyboard play on the board: a cursor on one card or empty slot, moved by
// the direction keys between the cards of a fanned pile and between slots;
// Space picks cards up, Activate clicks the slot or moves the selection there.
#include <algorithm>
#include <optional>

#include "board.h"
#include "game.h"

namespace {

int64_t top_index(const Slot& slot) {
    return int64_t(slot.cards.size()) - 1;
}

bool fans_right(const Slot& slot) {
    return card::fans_right(slot.expansion);
}
bool fans_down(const Slot& slot) {
    return card::fans_down(slot.expansion);
}

// The lowest index of the longest run the script lets the player pick up
// from the top of the slot; the card count when not even the top card moves.
uint64_t movable_run_start(Game& game, uint64_t slot) {
    uint64_t l = game.table.slots[slot].cards.size();
    while (l > 0 && game.drag_valid(slot, l - 1)) --l;
    return l;
}

}  // namespace

BoardOutcome Board::key(Game& game, BoardKey key, bool shift, bool control) {
    BoardOutcome outcome;
    if (card_w <= 0 || card_h <= 0 || game.table.slots.empty() || press_state != 0) return outcome;
    check_selection(game.table);
    check_cursor(game.table);
    switch (key) {
    case BoardKey::Left: move_cursor(game, CursorAxis::Horizontal, -1, shift, control); break;
    case BoardKey::Right: move_cursor(game, CursorAxis::Horizontal, 1, shift, control); break;
    case BoardKey::Up: move_cursor(game, CursorAxis::Vertical, -1, shift, control); break;
    case BoardKey::Down: move_cursor(game, CursorAxis::Vertical, 1, shift, control); break;
    case BoardKey::Home: move_cursor(game, CursorAxis::HomeEnd, -1, shift, control); break;
    case BoardKey::End: move_cursor(game, CursorAxis::HomeEnd, 1, shift, control); break;
    case BoardKey::PageUp: move_cursor(game, CursorAxis::Page, -1, shift, control); break;
    case BoardKey::PageDown: move_cursor(game, CursorAxis::Page, 1, shift, control); break;
    case BoardKey::Space: toggle_selection(game); break;
    case BoardKey::Activate: outcome = activate(game, control); break;
    case BoardKey::SelectAll: select_all(game); break;
    case BoardKey::DeselectAll: clear_selection(); break;
    }
    return outcome;
}

void Board::toggle_selection(Game& game) {
    if (!cursor) return;
    cursor_visible = true;
    if (cursor->index < 0) return;  // an empty slot
    const CursorPos at = *cursor;
    if (show_selection && selection && selection->slot == at.slot &&
        selection->index == uint64_t(at.index)) {
        clear_selection();
        return;
    }
    if (game.drag_valid(at.slot, uint64_t(at.index)))
        select(game.table.slots, at.slot, uint64_t(at.index));
}

BoardOutcome Board::activate(Game& game, bool control) {
    BoardOutcome outcome;
    if (!cursor) return outcome;
    if (!cursor_visible) {  // the first Activate after a pointer press only shows the cursor
        cursor_visible = true;
        return outcome;
    }
    game.start_playing();
    const CursorPos at = *cursor;
    if (control) {
        game.double_click(at.slot);
        outcome.delayed = game.has_delayed_call();
        return outcome;
    }
    if (game.click(at.slot)) {
        outcome.sound = "click";
        outcome.delayed = game.has_delayed_call();
        return outcome;
    }
    // A refused click on the top card (or an empty slot) moves the selection there.
    const std::vector<Slot>& slots = game.table.slots;
    if (!selection || at.slot >= slots.size() || at.index != top_index(slots[at.slot])) return outcome;
    const SlotCard before = *selection;
    if (move_selected_to(game, at.slot, outcome)) {
        if (at.slot < slots.size()) place_cursor(slots, at.slot, top_index(slots[at.slot]));
    } else if (before.slot < slots.size()) {
        selection = before;  // a refused move keeps the cards selected
        selection_len = slots[before.slot].cards.size();
        show_selection = true;
    }
    return outcome;
}

void Board::select_all(Game& game) {
    if (!cursor || game.table.slots[cursor->slot].cards.empty()) {
        clear_selection();
        return;
    }
    const uint64_t slot = cursor->slot;
    const uint64_t l = movable_run_start(game, slot);
    if (slot >= game.table.slots.size() || l >= game.table.slots[slot].cards.size())
        clear_selection();
    else
        select(game.table.slots, slot, l);
}

bool Board::move_cursor(Game& game, CursorAxis axis, int d, bool shift, bool control) {
    const std::vector<Slot>& slots = game.table.slots;
    check_cursor(game.table);  // also when called on its own
    if (!cursor) {
        // The first key places the cursor: Right on the first slot, Left on the
        // last, Up and Down and the page keys on the first.
        int end = axis == CursorAxis::HomeEnd ? d : axis == CursorAxis::Horizontal ? -d : -1;
        return start_end_by_slot(slots, end);
    }
    bool changed = false;
    switch (axis) {
    case CursorAxis::Horizontal:
        changed = shift ? extend_selection_along(game, d, true) : move_across(slots, d, control);
        break;
    case CursorAxis::Vertical:
        changed = shift ? extend_selection_along(game, d, false) : move_up_down(slots, d, control);
        break;
    case CursorAxis::Page:
        changed = !shift && move_up_down(slots, d, true);
        break;
    case CursorAxis::HomeEnd:
        changed = move_home_end(game, d, shift, control);
        break;
    }
    if (!changed && cursor && !cursor_visible) cursor_visible = true;
    return changed;
}

bool Board::move_across(const std::vector<Slot>& slots, int d, bool control) {
    const uint64_t count = slots.size();
    const uint64_t from = cursor->slot;
    if (!control && fans_right(slots[from]) && move_in_slot(slots, d)) return true;
    uint64_t next = d > 0 ? (from + 1 == count ? 0 : from + 1) : (from == 0 ? count - 1 : from - 1);
    const Slot& slot = slots[next];
    int64_t index = top_index(slot);
    if (fans_right(slot) && d > 0)
        index = slot.cards.empty() ? -1 : int64_t(slot.cards.size() - slot_geometry(slot).shown);
    place_cursor(slots, next, index);
    return true;
}

bool Board::start_end_by_slot(const std::vector<Slot>& slots, int d) {
    if (slots.empty()) return false;
    if (d > 0) {
        place_cursor(slots, slots.size() - 1, top_index(slots.back()));
    } else {
        const Slot& first = slots.front();
        place_cursor(slots, 0,
                     first.cards.empty() ? -1 : int64_t(first.cards.size() - slot_geometry(first).shown));
    }
    return true;
}

bool Board::move_in_slot(const std::vector<Slot>& slots, int d) {
    if (!cursor || cursor->slot >= slots.size()) return false;
    const Slot& slot = slots[cursor->slot];
    const int64_t n = int64_t(slot.cards.size());
    const int64_t first = n - int64_t(slot_geometry(slot).shown);
    const int64_t next = int64_t(cursor->index) + d;
    if (next < first || next >= n) return false;
    cursor->index = int32_t(next);
    cursor_visible = true;
    return true;
}

bool Board::move_up_down(const std::vector<Slot>& slots, int d, bool control) {
    if (!cursor || cursor->slot >= slots.size()) return false;
    const uint64_t from = cursor->slot;
    if (!control && fans_down(slots[from]) && move_in_slot(slots, d)) return true;

    // The next slot in id order whose columns overlap this one's (touching
    // edges count), wrapping round to the other end of the table.
    const SlotGeom here = slot_geometry(slots[from]);
    const int64_t left = here.x, right = int64_t(here.x) + here.w;
    auto overlaps = [&](uint64_t i) {
        SlotGeom g = slot_geometry(slots[i]);
        return int64_t(g.x) <= right && left <= int64_t(g.x) + g.w;
    };
    const uint64_t count = slots.size();
    std::optional<uint64_t> target;
    if (d > 0) {
        for (uint64_t i = from + 1; i < count && !target; ++i)
            if (overlaps(i)) target = i;
        for (uint64_t i = 0; i < from && !target; ++i)
            if (overlaps(i)) target = i;
    } else {
        for (uint64_t i = from; i-- > 0 && !target;)
            if (overlaps(i)) target = i;
        for (uint64_t i = count; i-- > from + 1 && !target;)
            if (overlaps(i)) target = i;
    }
    const uint64_t to = target.value_or(from);
    const Slot& slot = slots[to];
    int64_t index = top_index(slot);
    if (fans_down(slot) && d > 0)
        index = slot.cards.empty() ? -1 : int64_t(slot.cards.size() - slot_geometry(slot).shown);
    place_cursor(slots, to, index);
    return true;
}

bool Board::move_home_end(Game& game, int d, bool shift, bool control) {
    const std::vector<Slot>& slots = game.table.slots;
    const uint64_t slot = cursor->slot;
    if (shift && d < 0) {  // shift+Home: pick up the longest movable run
        if (slots[slot].cards.empty()) {
            clear_selection();
            return false;
        }
        const uint64_t l = movable_run_start(game, slot);
        if (slot >= slots.size() || l >= slots[slot].cards.size()) {
            clear_selection();
            return false;
        }
        select(slots, slot, l);
        place_cursor(slots, slot, int64_t(l));
        return true;
    }
    if (shift) {  // shift+End: let go of a selection at or above the cursor
        if (selection && selection->slot == slot && int64_t(cursor->index) <= int64_t(selection->index)) {
            clear_selection();
            place_cursor(slots, slot, top_index(slots[slot]));
            return true;
        }
        return false;
    }
    if (control) return start_end_by_slot(slots, d);

    const Slot& pile = slots[slot];
    if (pile.cards.empty()) return false;
    const int64_t first = int64_t(pile.cards.size() - slot_geometry(pile).shown);
    const int64_t last = top_index(pile);
    int64_t i = std::clamp<int64_t>(cursor->index, 0, last);
    auto inside = [&](int64_t next) { return next >= first && next <= last; };
    // Across face-down cards first, then along the face-up run.
    while (inside(i + d) && !pile.cards[size_t(i)].face_up) i += d;
    while (inside(i + d) && pile.cards[size_t(i + d)].face_up) i += d;
    place_cursor(slots, slot, std::clamp(i, first, last));
    return true;
}

bool Board::extend_selection_along(Game& game, int d, bool horizontal) {
    const std::vector<Slot>& slots = game.table.slots;
    if (!cursor || cursor->slot >= slots.size()) return false;
    const uint64_t slot = cursor->slot;
    const Slot& pile = slots[slot];
    if (horizontal ? !fans_right(pile) : !fans_down(pile)) return false;

    const int64_t l = cursor->index;
    const int64_t n = int64_t(pile.cards.size());
    const int64_t first = n - int64_t(slot_geometry(pile).shown);
    int64_t e;
    if (selection && selection->slot == slot) {
        e = int64_t(selection->index) + d;
        if (e < l - 1 || e > l + 1) return false;
    } else {
        // A new selection starts at the top card, growing toward the bottom.
        if (l != n - 1 || d != -1) return false;
        e = l;
    }
    if (e < first) return false;
    if (e >= n) {
        clear_selection();
        return true;
    }
    if (!game.drag_valid(slot, uint64_t(e))) return false;
    select(slots, slot, uint64_t(e));
    move_in_slot(slots, d);
    return true;
}
