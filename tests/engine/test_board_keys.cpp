// Keyboard play on the board: the cursor walk, Space, Activate, select all,
// shift-extension, on the tiny game of the input fixture.
#include <gtest/gtest.h>

#include "test_board_input_fixture.h"

namespace {

struct BoardKeys : BoardInput {
    BoardOutcome key(BoardKey k, bool shift = false, bool control = false) {
        return board.key(*game, k, shift, control);
    }
    // The cursor as (slot, index), or (-1, 0) without one.
    std::pair<int64_t, int32_t> at() const {
        if (!board.cursor) return {-1, 0};
        return {int64_t(board.cursor->slot), board.cursor->index};
    }
    std::pair<int64_t, int64_t> selected() const {
        if (!board.selection) return {-1, 0};
        return {int64_t(board.selection->slot), int64_t(board.selection->index)};
    }
};

using P = std::pair<int64_t, int32_t>;

// Row 0: slot 0 a single card, slot 1 fanned right (x 130..270), slot 2
// fanned down (x 370..470) with a face-down card under two face-up ones.
// Row 2: slot 3 empty under slot 0, slot 4 fanned down under slot 2.
void lay_out_walk(BoardKeys& t) {
    t.lay_out({slot_at(0, 0, SlotExpansion::Normal, run_of(1)),
               slot_at(1, 0, SlotExpansion::ExpandedRight, run_of(3)),
               slot_at(3, 0, SlotExpansion::Expanded, {down(1), up(2), up(3)}),
               slot_at(0, 2, SlotExpansion::Normal),
               slot_at(3, 2, SlotExpansion::Expanded, run_of(2))});
}

TEST_F(BoardKeys, TheFirstKeyPlacesTheCursor) {
    lay_out_walk(*this);
    struct Case {
        BoardKey key;
        bool control;
        P where;
    } cases[] = {
        {BoardKey::Right, false, {0, 0}}, {BoardKey::Left, false, {4, 1}}, {BoardKey::Down, false, {0, 0}},
        {BoardKey::Up, false, {0, 0}},    {BoardKey::PageDown, false, {0, 0}}, {BoardKey::Home, false, {0, 0}},
        {BoardKey::End, false, {4, 1}},   {BoardKey::Right, true, {0, 0}},
    };
    for (const Case& c : cases) {
        board.clear_cursor();
        key(c.key, false, c.control);
        EXPECT_EQ(at(), c.where) << int(c.key);
        EXPECT_TRUE(board.cursor_visible);
    }
    // Keys that are no moves place nothing.
    board.clear_cursor();
    for (BoardKey k : {BoardKey::Space, BoardKey::Activate, BoardKey::SelectAll}) key(k);
    EXPECT_FALSE(board.cursor);
    EXPECT_FALSE(board.selection);
}

TEST_F(BoardKeys, HorizontalKeysWalkFannedCardsAndWrapRound) {
    lay_out_walk(*this);
    key(BoardKey::Right);
    const P rightwards[] = {{1, 0}, {1, 1}, {1, 2}, {2, 2}, {3, -1}, {4, 1}, {0, 0}, {1, 0}};
    for (const P& expected : rightwards) {
        key(BoardKey::Right);
        EXPECT_EQ(at(), expected);
    }
    board.cursor = CursorPos{0, 0};
    const P leftwards[] = {{4, 1}, {3, -1}, {2, 2}, {1, 2}, {1, 1}, {1, 0}, {0, 0}};
    for (const P& expected : leftwards) {
        key(BoardKey::Left);
        EXPECT_EQ(at(), expected);
    }
    // Control jumps from slot to slot.
    board.cursor = CursorPos{1, 0};
    key(BoardKey::Right, false, true);
    EXPECT_EQ(at(), P(2, 2));
    key(BoardKey::Left, false, true);
    EXPECT_EQ(at(), P(1, 2));
    key(BoardKey::Left, false, true);
    EXPECT_EQ(at(), P(0, 0));
}

TEST_F(BoardKeys, VerticalKeysFollowTheColumnAndThePageKeysSkipTheFan) {
    lay_out_walk(*this);
    board.cursor = CursorPos{2, 2};
    board.cursor_visible = true;
    struct Step {
        BoardKey key;
        bool control;
        P where;
    } steps[] = {
        {BoardKey::Down, false, {4, 0}},     // into the slot below, on its first card
        {BoardKey::Down, false, {4, 1}},     // along the fan
        {BoardKey::Down, false, {2, 0}},     // past the last row, round to the first
        {BoardKey::Up, false, {4, 1}},       // and back, onto the top card
        {BoardKey::Up, false, {4, 0}},
        {BoardKey::Up, false, {2, 2}},       // onto the top card of the pile above
        {BoardKey::Up, false, {2, 1}},
        {BoardKey::Down, true, {4, 0}},      // control skips the rest of the fan
        {BoardKey::PageUp, false, {2, 2}},   // as the page keys do
        {BoardKey::PageDown, false, {4, 0}},
        {BoardKey::Left, false, {3, -1}},
        {BoardKey::Down, false, {0, 0}},     // the empty slot: round to slot 0 above it
        {BoardKey::Up, false, {3, -1}},
        {BoardKey::Right, true, {4, 1}},
    };
    for (const Step& s : steps) {
        key(s.key, false, s.control);
        EXPECT_EQ(at(), s.where) << int(s.key) << (s.control ? " with control" : "");
    }
    // A slot with no other in its column stays where it is.
    board.cursor = CursorPos{1, 1};
    key(BoardKey::Down);
    EXPECT_EQ(at(), P(1, 2));
    key(BoardKey::Up);
    EXPECT_EQ(at(), P(1, 2));
}

TEST_F(BoardKeys, ShiftWithThePageKeysOnlyShowsAHiddenCursor) {
    lay_out_walk(*this);
    board.cursor = CursorPos{2, 1};
    board.cursor_visible = false;
    key(BoardKey::PageUp, true);
    EXPECT_EQ(at(), P(2, 1));
    EXPECT_TRUE(board.cursor_visible);
    key(BoardKey::PageDown, true);
    EXPECT_EQ(at(), P(2, 1));
}

TEST_F(BoardKeys, HomeAndEndKeepToTheFaceUpRun) {
    lay_out_walk(*this);
    board.cursor = CursorPos{2, 2};
    key(BoardKey::Home);
    EXPECT_EQ(at(), P(2, 1));  // the lowest face-up card
    key(BoardKey::Home);
    EXPECT_EQ(at(), P(2, 1));
    board.cursor = CursorPos{2, 0};
    key(BoardKey::Home);
    EXPECT_EQ(at(), P(2, 0));
    key(BoardKey::End);
    EXPECT_EQ(at(), P(2, 2));
    key(BoardKey::Home, false, true);
    EXPECT_EQ(at(), P(0, 0));
    key(BoardKey::End, false, true);
    EXPECT_EQ(at(), P(4, 1));
    board.cursor = CursorPos{3, -1};
    board.cursor_visible = false;
    key(BoardKey::End);  // an empty slot: nothing, but the cursor shows
    EXPECT_EQ(at(), P(3, -1));
    EXPECT_TRUE(board.cursor_visible);
}

TEST_F(BoardKeys, SpaceTogglesTheSelectionWhereTheScriptAllows) {
    lay_out({slot_at(0, 0, SlotExpansion::Expanded, {down(1), up(2), up(3)}), slot_at(2, 0, SlotExpansion::Normal)});
    board.cursor = CursorPos{0, 2};
    key(BoardKey::Space);
    EXPECT_EQ(selected(), std::make_pair(int64_t(0), int64_t(2)));
    EXPECT_TRUE(board.show_selection);
    EXPECT_EQ(board.selection_len, 3u);
    EXPECT_TRUE(board.cursor_visible);
    key(BoardKey::Space);  // the selected card again: let go
    EXPECT_FALSE(board.selection);
    key(BoardKey::Up);
    key(BoardKey::Space);
    EXPECT_EQ(selected(), std::make_pair(int64_t(0), int64_t(1)));
    key(BoardKey::Up);
    key(BoardKey::Space);  // a face-down card: refused, nothing changes
    EXPECT_EQ(selected(), std::make_pair(int64_t(0), int64_t(1)));
    board.cursor = CursorPos{1, -1};
    key(BoardKey::Space);
    EXPECT_EQ(selected(), std::make_pair(int64_t(0), int64_t(1)));
    key(BoardKey::DeselectAll);
    EXPECT_FALSE(board.selection);
    EXPECT_FALSE(board.show_selection);
}

TEST_F(BoardKeys, SelectAllTakesTheLongestMovableRun) {
    lay_out({slot_at(0, 0, SlotExpansion::Expanded, {down(1), up(2), up(3)}), slot_at(2, 0, SlotExpansion::Normal)});
    board.cursor = CursorPos{0, 0};
    key(BoardKey::SelectAll);
    EXPECT_EQ(selected(), std::make_pair(int64_t(0), int64_t(1)));
    set("(set! movable #f)");
    key(BoardKey::SelectAll);
    EXPECT_FALSE(board.selection);
    set("(set! movable #t)");
    key(BoardKey::SelectAll);
    board.cursor = CursorPos{1, -1};
    key(BoardKey::SelectAll);  // an empty slot
    EXPECT_FALSE(board.selection);

    // shift+Home selects the run and puts the cursor on its first card;
    // shift+End lets it go and returns to the top card.
    board.cursor = CursorPos{0, 2};
    key(BoardKey::Home, true);
    EXPECT_EQ(selected(), std::make_pair(int64_t(0), int64_t(1)));
    EXPECT_EQ(at(), P(0, 1));
    key(BoardKey::End, true);
    EXPECT_FALSE(board.selection);
    EXPECT_EQ(at(), P(0, 2));
    key(BoardKey::End, true);  // nothing selected: nothing to do
    EXPECT_EQ(at(), P(0, 2));
}

TEST_F(BoardKeys, ShiftGrowsAndShrinksTheSelectionAlongTheFan) {
    lay_out({slot_at(0, 0, SlotExpansion::Expanded, {down(1), up(2), up(3), up(4)}),
             slot_at(2, 0, SlotExpansion::ExpandedRight, run_of(3))});
    board.cursor = CursorPos{0, 2};
    key(BoardKey::Up, true);  // not on the top card: no new selection
    EXPECT_FALSE(board.selection);
    EXPECT_EQ(at(), P(0, 2));

    board.cursor = CursorPos{0, 3};
    key(BoardKey::Up, true);
    EXPECT_EQ(selected(), std::make_pair(int64_t(0), int64_t(3)));
    EXPECT_EQ(at(), P(0, 2));
    key(BoardKey::Up, true);
    EXPECT_EQ(selected(), std::make_pair(int64_t(0), int64_t(2)));
    EXPECT_EQ(at(), P(0, 1));
    key(BoardKey::Up, true);
    EXPECT_EQ(selected(), std::make_pair(int64_t(0), int64_t(1)));
    EXPECT_EQ(at(), P(0, 0));
    key(BoardKey::Up, true);  // the face-down card cannot be picked up
    EXPECT_EQ(selected(), std::make_pair(int64_t(0), int64_t(1)));
    EXPECT_EQ(at(), P(0, 0));
    key(BoardKey::Left, true);  // a down-fanned pile does not extend sideways
    EXPECT_EQ(selected(), std::make_pair(int64_t(0), int64_t(1)));

    key(BoardKey::Down);
    key(BoardKey::Down, true);  // shrinks by one, the cursor one card up
    EXPECT_EQ(selected(), std::make_pair(int64_t(0), int64_t(2)));
    EXPECT_EQ(at(), P(0, 2));
    key(BoardKey::Down, true);
    EXPECT_EQ(selected(), std::make_pair(int64_t(0), int64_t(3)));
    EXPECT_EQ(at(), P(0, 3));
    key(BoardKey::Down, true);  // past the top card: nothing selected
    EXPECT_FALSE(board.selection);

    // Sideways on a right-fanned pile; the bottom card is the end.
    board.cursor = CursorPos{1, 2};
    key(BoardKey::Left, true);
    key(BoardKey::Left, true);
    key(BoardKey::Left, true);
    EXPECT_EQ(selected(), std::make_pair(int64_t(1), int64_t(0)));
    EXPECT_EQ(at(), P(1, 0));
    key(BoardKey::Left, true);
    EXPECT_EQ(selected(), std::make_pair(int64_t(1), int64_t(0)));
    EXPECT_EQ(at(), P(1, 0));
}

TEST_F(BoardKeys, ActivateClicksOrMovesTheSelectionAndARefusedMoveKeepsIt) {
    lay_out({slot_at(0, 0, SlotExpansion::Expanded, {up(1), up(2), up(3)}), slot_at(2, 0, SlotExpansion::Normal),
             slot_at(3, 0, SlotExpansion::Normal, run_of(1))});
    // No cursor after a deal: nothing happens.
    EXPECT_FALSE(key(BoardKey::Activate).sound);
    EXPECT_EQ(eval("clicks"), "()");
    EXPECT_EQ(game->state, GameState::NotStarted);

    // A pointer press leaves the cursor hidden on the pressed card; the first
    // Activate shows it, the second clicks.
    press(card_point(0, 1));
    release({700, 700});
    EXPECT_EQ(at(), P(0, 1));
    EXPECT_FALSE(board.cursor_visible);
    key(BoardKey::Activate);
    EXPECT_TRUE(board.cursor_visible);
    EXPECT_EQ(eval("clicks"), "()");
    BoardOutcome outcome = key(BoardKey::Activate);
    EXPECT_EQ(eval("clicks"), "(0)");
    EXPECT_FALSE(outcome.sound);

    set("(set! click-answer #t)");
    EXPECT_EQ(key(BoardKey::Activate).sound, "click");
    set("(set! click-answer #f)");

    // The selection (0, 1) moves onto the empty slot 1 under the cursor.
    key(BoardKey::Space);
    ASSERT_EQ(selected(), std::make_pair(int64_t(0), int64_t(1)));
    key(BoardKey::Right, false, true);
    ASSERT_EQ(at(), P(1, -1));
    outcome = key(BoardKey::Activate);
    EXPECT_EQ(outcome.sound, "click");
    EXPECT_EQ(slots()[1].cards, (std::vector<Card>{up(2), up(3)}));
    EXPECT_EQ(at(), P(1, 1));
    EXPECT_FALSE(board.selection);
    EXPECT_EQ(game->undo_stack.size(), 2u);  // the accepted click and the move

    // Refused by the script: the table is unchanged and the cards stay selected.
    set("(set! accepting '())");
    key(BoardKey::Space);
    ASSERT_EQ(selected(), std::make_pair(int64_t(1), int64_t(1)));
    key(BoardKey::Right);
    ASSERT_EQ(at(), P(2, 0));
    const Table before = game->table;
    outcome = key(BoardKey::Activate);
    EXPECT_FALSE(outcome.sound);
    EXPECT_EQ(game->table, before);
    EXPECT_EQ(selected(), std::make_pair(int64_t(1), int64_t(1)));
    EXPECT_TRUE(board.show_selection);
    EXPECT_EQ(board.selection_len, 2u);
    EXPECT_EQ(at(), P(2, 0));

    // Not on the top card: a refused click moves nothing.
    set("(set! accepting 'all)");
    board.cursor = CursorPos{1, 0};
    const Table unmoved = game->table;
    key(BoardKey::Activate);
    EXPECT_EQ(game->table, unmoved);
    EXPECT_EQ(selected(), std::make_pair(int64_t(1), int64_t(1)));

    // Control+Activate double-clicks.
    key(BoardKey::Activate, false, true);
    EXPECT_EQ(eval("double-clicks"), "(1)");
}

TEST_F(BoardKeys, KeysWaitForThePointerAndDropStaleState) {
    lay_out_walk(*this);
    board.cursor = CursorPos{0, 0};
    press(card_point(2, 2));
    ASSERT_EQ(board.press_state, 3);
    key(BoardKey::Left);
    EXPECT_EQ(at(), P(2, 2));  // the press moved it; the key did nothing
    release(card_point(2, 2));
    key(BoardKey::Left);
    EXPECT_EQ(at(), P(1, 2));

    // A cursor and a selection on slots that are gone are dropped first.
    board.cursor = CursorPos{9, 0};
    board.selection = SlotCard{8, 0};
    board.selection_len = 1;
    key(BoardKey::Right);
    EXPECT_EQ(at(), P(0, 0));
    EXPECT_FALSE(board.selection);
    // A cursor past the top card is brought back to it.
    board.cursor = CursorPos{2, 7};
    key(BoardKey::Home);
    EXPECT_EQ(at(), P(2, 1));

    // Nothing without a card size or without slots.
    board.card_h = 0;
    key(BoardKey::Right);
    EXPECT_EQ(at(), P(2, 1));
    board.card_h = 100;
    lay_out({});
    EXPECT_FALSE(key(BoardKey::Activate).sound);
    EXPECT_EQ(at(), P(2, 1));
}

}  // namespace
