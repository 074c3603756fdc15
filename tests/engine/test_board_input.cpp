// Pointer input on the board: hit boxes, double clicks, the drag threshold,
// drops, clicks, click-to-move, reveals, aborts and pointer shapes, on the
// tiny game of the fixture. Slot (c, r) has its first card at
// (10 + 120c, 10 + 120r); cards are 100 x 100.
#include <gtest/gtest.h>

#include "test_board_input_fixture.h"

namespace {

using namespace std::chrono_literals;
using Point = BoardInput::Point;

// Starts dragging card `index` of slot `s`: pressed 2 pixels inside its
// corner and moved well past the threshold.
void start_drag(BoardInput& t, uint64_t s, uint64_t index) {
    Point p = t.card_point(s, index);
    t.press(p);
    t.motion({p.x + 40, p.y});
    ASSERT_EQ(t.board.press_state, 2);
    ASSERT_TRUE(t.board.drag);
}

// Where the pointer must be for the dragged cards' corner to be at `corner`.
Point grip(const BoardInput& t, Point corner) {
    return {corner.x + t.board.grab_dx, corner.y + t.board.grab_dy};
}

TEST_F(BoardInput, HitBoxesOfARightFannedSlotIncludeTheirEdges) {
    lay_out({slot_at(0, 0, SlotExpansion::ExpandedRight, run_of(4))});
    SlotGeom g = board.slot_geometry(slots()[0]);
    ASSERT_EQ(g.dx, 20);  // the box runs from (10, 10) to (170, 110)
    ASSERT_EQ(g.w, 160);
    struct Case {
        int32_t x, y;
        bool found;
        uint64_t index;
    } cases[] = {
        {10, 10, true, 0},  {29, 60, true, 0},   {30, 60, true, 1},  {69, 60, true, 2},
        {70, 60, true, 3},  {170, 110, true, 3}, {170, 10, true, 3}, {10, 110, true, 0},
        {171, 60, false, 0}, {100, 111, false, 0}, {9, 60, false, 0}, {100, 9, false, 0},
    };
    for (const Case& c : cases) {
        Hit h = board.hit(slots(), c.x, c.y);
        EXPECT_EQ(h.found, c.found) << c.x << ", " << c.y;
        if (!c.found) continue;
        EXPECT_TRUE(h.on_card);
        EXPECT_EQ(h.slot, 0u);
        EXPECT_EQ(h.index, c.index) << c.x << ", " << c.y;
    }
}

TEST_F(BoardInput, FannedCardsOwnTheirStripsAndTheTopCardItsPicture) {
    lay_out({slot_at(0, 0, SlotExpansion::Expanded, run_of(5))});  // dy 20, top at y = 10
    ASSERT_EQ(board.slot_geometry(slots()[0]).dy, 20);
    struct Case {
        int32_t below_top;
        bool found;
        uint64_t index;
    } cases[] = {{0, true, 0}, {30, true, 1}, {79, true, 3}, {80, true, 4},
                 {95, true, 4}, {150, true, 4}, {180, true, 4}, {181, false, 0}};
    for (const Case& c : cases) {
        Hit h = board.hit(slots(), 50, 10 + c.below_top);
        EXPECT_EQ(h.found, c.found) << c.below_top;
        if (c.found) {
            EXPECT_EQ(h.index, c.index) << c.below_top;
        }
    }
}

TEST_F(BoardInput, CardsWinOverEmptySlotsAndTheHigherEmptySlotWins) {
    lay_out({slot_at(0, 0, SlotExpansion::Expanded, run_of(5)),  // box y 10..190
             slot_at(0, 1, SlotExpansion::Normal),                // box y 130..230
             slot_at(0.5, 1, SlotExpansion::Normal)});            // box x 70..170
    Hit over_fan = board.hit(slots(), 20, 150);
    EXPECT_TRUE(over_fan.found && over_fan.on_card);
    EXPECT_EQ(over_fan.slot, 0u);
    EXPECT_EQ(over_fan.index, 4u);

    Hit empty = board.hit(slots(), 20, 200);
    EXPECT_TRUE(empty.found);
    EXPECT_FALSE(empty.on_card);
    EXPECT_EQ(empty.slot, 1u);

    Hit both_empty = board.hit(slots(), 100, 200);
    EXPECT_EQ(both_empty.slot, 2u);
    EXPECT_FALSE(both_empty.on_card);
}

TEST_F(BoardInput, DragStartsOnlyPastTheScaledThreshold) {
    lay_out({slot_at(0, 0, SlotExpansion::Normal, run_of(1)), slot_at(3, 0, SlotExpansion::Normal)});
    struct Case {
        float scale;
        bool touch;
        int32_t distance;
        bool drags;
    } cases[] = {
        {1, false, 8, false},      {1, false, 9, true},       {1, true, 12, false},
        {1, true, 13, true},       {2, false, 16, false},     {2, false, 17, true},
        {2, true, 24, false},      {2, true, 25, true},       {1.3125f, false, 11, false},
        {1.3125f, false, 12, true}, {1.3125f, true, 16, false}, {1.3125f, true, 17, true},
    };
    const Point at{60, 60};
    for (const Case& c : cases) {
        for (int axis = 0; axis < 4; ++axis) {  // right, left, down, up
            board.scale = c.scale;
            press(at, 1, c.touch);
            ASSERT_EQ(board.press_state, 3);
            int32_t d = (axis % 2 == 0) ? c.distance : -c.distance;
            Point to = axis < 2 ? Point{at.x + d, at.y} : Point{at.x, at.y + d};
            motion(to);
            EXPECT_EQ(board.drag.has_value(), c.drags)
                << "scale " << c.scale << (c.touch ? " touch " : " mouse ") << c.distance << " axis " << axis;
            EXPECT_EQ(board.press_state, c.drags ? 2 : 3);
            EXPECT_EQ(slots()[0].cards.size(), c.drags ? 0u : 1u);
            board.abort(*game);
            EXPECT_EQ(slots()[0].cards.size(), 1u);
            EXPECT_FALSE(game->pending);
        }
    }
}

TEST_F(BoardInput, TwoQuickPrimaryPressesOnOneCardAreADoubleClick) {
    lay_out({slot_at(0, 0, SlotExpansion::Expanded, run_of(3)), slot_at(1, 0, SlotExpansion::Normal)});
    struct Case {
        bool touch;
        int gap_ms;
        bool double_click;
    } cases[] = {{false, 400, true}, {false, 401, false}, {true, 500, true}, {true, 501, false},
                 {false, 0, true},   {true, 401, true}};
    for (const Case& c : cases) {
        set("(set! double-clicks '())");
        const Point p = card_point(0, 2);
        press(p, 1, c.touch);
        release(p);
        press_after(std::chrono::milliseconds(c.gap_ms), p, 1, c.touch);
        EXPECT_EQ(eval("double-clicks"), c.double_click ? "(0)" : "()")
            << (c.touch ? "touch " : "mouse ") << c.gap_ms;
        EXPECT_EQ(board.press_state, c.double_click ? 0 : 3);
        if (c.double_click) {
            EXPECT_EQ(board.pointer_shape, 1);
        }
        release(p);
    }
}

TEST_F(BoardInput, DoubleClickNeedsTheSameSpotAndAThirdPressStartsAnew) {
    lay_out({slot_at(0, 0, SlotExpansion::Expanded, run_of(3)), slot_at(1, 0, SlotExpansion::Normal),
             slot_at(2, 0, SlotExpansion::Normal)});
    const Point top = card_point(0, 2), under = card_point(0, 1);
    // Another card of the same slot.
    press(under);
    release(under);
    press_after(100ms, top);
    release(top);
    EXPECT_EQ(eval("double-clicks"), "()");
    // A third quick press after a double click is a first press again.
    press_after(100ms, top);
    release(top);
    EXPECT_EQ(eval("double-clicks"), "(0)");
    press_after(100ms, top);
    release(top);
    EXPECT_EQ(eval("double-clicks"), "(0)");
    press_after(100ms, top);
    release(top);
    EXPECT_EQ(eval("double-clicks"), "(0 0)");
    // Two empty slots are different spots; the same empty slot twice is one.
    const Point empty1 = card_point(1, 0), empty2 = card_point(2, 0);
    press(empty1);
    release(empty1);
    press_after(100ms, empty2);
    release(empty2);
    press_after(100ms, empty2);
    release(empty2);
    EXPECT_EQ(eval("double-clicks"), "(2 0 0)");
    // A secondary press never starts a double click; a clock that runs
    // backwards counts as no time.
    press(top, 3);
    release(top);
    press_after(100ms, top);
    release(top);
    EXPECT_EQ(eval("double-clicks"), "(2 0 0)");
    clock -= 5s;
    press(top);  // one second later than a moment five seconds ago
    release(top);
    EXPECT_EQ(eval("double-clicks"), "(0 2 0 0)");
}

TEST_F(BoardInput, TheMiddleButtonAlwaysDoubleClicks) {
    lay_out({slot_at(0, 0, SlotExpansion::Normal, run_of(1))});
    BoardOutcome outcome = press(card_point(0, 0), 2);
    EXPECT_EQ(eval("double-clicks"), "(0)");
    EXPECT_EQ(board.press_state, 0);
    EXPECT_EQ(board.pointer_shape, 1);
    EXPECT_FALSE(outcome.sound);
    EXPECT_FALSE(board.last_press.primary);
    // On nothing it only clears the selection.
    press(card_point(0, 0));
    release(card_point(0, 0));
    ASSERT_TRUE(board.selection);
    press({600, 600}, 2);
    EXPECT_FALSE(board.selection);
    EXPECT_EQ(eval("double-clicks"), "(0)");
}

TEST_F(BoardInput, ASecondMousePressDuringADragIsIgnoredAndATouchPressStartsOver) {
    lay_out({slot_at(0, 0, SlotExpansion::Normal, run_of(2)), slot_at(2, 0, SlotExpansion::Normal)});
    start_drag(*this, 0, 1);
    press({400, 400});
    EXPECT_EQ(board.press_state, 2);
    EXPECT_TRUE(board.drag);

    press(card_point(1, 0), 1, true);  // touch on the empty slot
    EXPECT_FALSE(board.drag);
    EXPECT_EQ(slots()[0].cards, run_of(2));
    EXPECT_FALSE(game->pending);
    EXPECT_EQ(board.press_state, 4);  // the new press on an empty slot
    EXPECT_EQ(board.last_press.hit.slot, 1u);
}

TEST_F(BoardInput, AnAcceptedDropClicksAndUndoesToTheTableBeforeTheLift) {
    lay_out({slot_at(0, 0, SlotExpansion::Expanded, {up(5), up(6)}),
             slot_at(2, 0, SlotExpansion::Expanded, {up(9)})});
    const Table before = game->table;
    start_drag(*this, 0, 1);
    const Point target = grip(*this, top_corner(1));
    motion(target);
    EXPECT_TRUE(board.drop_ok);
    EXPECT_EQ(board.drop_slot, 1u);
    EXPECT_EQ(board.drag->x, top_corner(1).x);
    BoardOutcome outcome = release(target);
    EXPECT_EQ(outcome.sound, "click");
    EXPECT_FALSE(outcome.delayed);
    EXPECT_FALSE(board.drag);
    EXPECT_FALSE(board.drop_ok);
    EXPECT_EQ(slots()[0].cards, std::vector<Card>{up(5)});
    EXPECT_EQ(slots()[1].cards, (std::vector<Card>{up(9), up(6)}));
    ASSERT_EQ(game->undo_stack.size(), 1u);
    EXPECT_EQ(game->state, GameState::Playing);
    game->undo();
    EXPECT_EQ(game->table, before);
}

TEST_F(BoardInput, CardsDroppedNowhereOrRefusedSlideBack) {
    lay_out({slot_at(0, 0, SlotExpansion::Expanded, {up(5), up(6)}),
             slot_at(2, 0, SlotExpansion::Expanded, {up(9)})});
    const Table before = game->table;
    for (bool over_slot : {false, true}) {
        set(over_slot ? "(set! accepting '())" : "(set! accepting 'all)");
        start_drag(*this, 0, 0);
        Point to = over_slot ? grip(*this, top_corner(1)) : Point{700, 700};
        motion(to);
        EXPECT_FALSE(board.drop_ok);
        BoardOutcome outcome = release(to);
        EXPECT_EQ(outcome.sound, "slide");
        EXPECT_EQ(game->table, before);
        EXPECT_TRUE(game->undo_stack.empty());
        EXPECT_FALSE(game->pending);
        EXPECT_EQ(board.press_state, 0);
    }
}

TEST_F(BoardInput, WithoutTheCentreTheNearestCornerWinsAndTheLaterOnATie) {
    // Slot 1 at (130, 10) and slot 2 at (130, 130), both empty. The dragged
    // card's centre (cx + 50, cy + 50) lies right of both.
    lay_out({slot_at(0, 0, SlotExpansion::Normal, run_of(1)), slot_at(1, 0, SlotExpansion::Normal),
             slot_at(1, 1, SlotExpansion::Normal)});
    start_drag(*this, 0, 0);
    struct Case {
        const char* accepting;
        int32_t cx, cy;
        std::optional<uint64_t> target;
    } cases[] = {
        // At cy = 70 both slots lie equally far from the card's corner; the
        // bottom-left corner, tried after the top-left one, wins.
        {"'(1 2)", 200, 70, 2},
        {"'(1 2)", 200, 69, 1},
        {"'(1 2)", 200, 71, 2},
        {"'(2)", 200, 40, 2},  // a refusing slot is no candidate
        {"'()", 200, 70, std::nullopt},
        {"'(1 2)", 600, 600, std::nullopt},
    };
    for (const Case& c : cases) {
        set(std::string("(set! accepting ") + c.accepting + ")");
        EXPECT_EQ(board.find_drop_target(*game, c.cx, c.cy), c.target)
            << c.accepting << " at " << c.cx << ", " << c.cy;
    }
}

TEST_F(BoardInput, TheSlotUnderTheCentreWinsWhenItAcceptsTheCards) {
    // Slot 1 at (130, 10) fans three cards down to y = 150; slot 2 at
    // (130, 130) is empty. With the corner at (140, 110) the top-left corner
    // is on slot 1's top card, whose corner (130, 50) is nearer than slot 2's
    // (130, 130); the centre (190, 160) is on slot 2 only.
    lay_out({slot_at(0, 0, SlotExpansion::Normal, run_of(1)),
             slot_at(1, 0, SlotExpansion::Expanded, run_of(3)), slot_at(1, 1, SlotExpansion::Normal)});
    start_drag(*this, 0, 0);
    struct Case {
        const char* accepting;
        std::optional<uint64_t> target;
    } cases[] = {{"'(1 2)", 2}, {"'(2)", 2}, {"'(1)", 1}, {"'()", std::nullopt}};
    for (const Case& c : cases) {
        set(std::string("(set! accepting ") + c.accepting + ")");
        EXPECT_EQ(board.find_drop_target(*game, 140, 110), c.target) << c.accepting;
    }
}

TEST_F(BoardInput, ReleaseOnThePressedSlotClicksAndElsewhereDoesNot) {
    lay_out({slot_at(0, 0, SlotExpansion::Expanded, {down(1), down(2), up(3)}),
             slot_at(1, 0, SlotExpansion::Normal, run_of(1))});
    // Pressed on a face-down card, released on another card of the pile.
    press(card_point(0, 0));
    EXPECT_EQ(board.press_state, 4);
    BoardOutcome outcome = release(card_point(0, 2));
    EXPECT_EQ(eval("clicks"), "(0)");
    EXPECT_FALSE(outcome.sound);  // the script refused the click

    press(card_point(0, 2));
    release(card_point(1, 0));
    EXPECT_EQ(eval("clicks"), "(0)");

    set("(set! click-answer #t)");
    press(card_point(1, 0));
    outcome = release(card_point(1, 0));
    EXPECT_EQ(outcome.sound, "click");
    EXPECT_EQ(eval("clicks"), "(1 0)");
    EXPECT_EQ(board.press_state, 0);
}

TEST_F(BoardInput, OutcomesTellOfAPendingDelayedCall) {
    lay_out({slot_at(0, 0, SlotExpansion::Normal, run_of(1))});
    set("(set! click-answer 'delay)");
    press(card_point(0, 0));
    BoardOutcome outcome = release(card_point(0, 0));
    EXPECT_EQ(outcome.sound, "click");
    EXPECT_TRUE(outcome.delayed);
    game->run_delayed_call();
    EXPECT_EQ(eval("click-answer"), "#f");

    set("(set! click-answer 'delay)");
    board.cursor = CursorPos{0, 0};
    board.cursor_visible = true;
    outcome = board.key(*game, BoardKey::Activate, false, false);
    EXPECT_EQ(outcome.sound, "click");
    EXPECT_TRUE(outcome.delayed);
    // The delayed call is still pending: the next outcome says so too.
    outcome = board.key(*game, BoardKey::Activate, false, true);
    EXPECT_TRUE(outcome.delayed);
    EXPECT_FALSE(outcome.sound);
}

TEST_F(BoardInput, ClickToMoveMovesTheSelectionOrSelectsAnew) {
    board.click_to_move = true;
    lay_out({slot_at(0, 0, SlotExpansion::Expanded, {up(1), up(2), up(3)}),
             slot_at(1, 0, SlotExpansion::Expanded, {up(7)}), slot_at(2, 0, SlotExpansion::Normal)});
    // A press selects, shown at once; no drag will start. The covered card
    // pressed is shown whole until the release.
    press(card_point(0, 1));
    ASSERT_TRUE(board.selection);
    EXPECT_EQ(board.selection->index, 1u);
    EXPECT_TRUE(board.show_selection);
    EXPECT_EQ(board.press_state, 1);
    EXPECT_EQ(board.revealed->index, 1u);
    motion({card_point(0, 1).x + 50, card_point(0, 1).y});
    EXPECT_FALSE(board.drag);
    release(card_point(0, 1));
    EXPECT_FALSE(board.revealed);

    // Refused on slot 1: its own card is selected instead.
    set("(set! accepting '(2))");
    const Table before = game->table;
    BoardOutcome outcome = press(card_point(1, 0));
    EXPECT_FALSE(outcome.sound);
    EXPECT_EQ(game->table, before);
    EXPECT_TRUE(game->undo_stack.empty());
    EXPECT_FALSE(game->pending);
    ASSERT_TRUE(board.selection);
    EXPECT_EQ(board.selection->slot, 1u);
    EXPECT_TRUE(board.show_selection);
    release(card_point(1, 0));

    // A press on the selected card lets it go.
    press(card_point(1, 0));
    EXPECT_FALSE(board.selection);
    EXPECT_FALSE(board.show_selection);
    release(card_point(1, 0));

    // Accepted on the empty slot 2. A press on a top card waits for its
    // release without revealing anything.
    press(card_point(0, 2));
    EXPECT_EQ(board.press_state, 4);
    release(card_point(0, 2));
    press(card_point(0, 1));
    release(card_point(0, 1));
    outcome = press(card_point(2, 0));
    EXPECT_EQ(outcome.sound, "click");
    EXPECT_EQ(slots()[0].cards, std::vector<Card>{up(1)});
    EXPECT_EQ(slots()[2].cards, (std::vector<Card>{up(2), up(3)}));
    EXPECT_FALSE(board.selection);
    EXPECT_EQ(board.press_state, 0);
    EXPECT_EQ(game->undo_stack.size(), 1u);
}

TEST_F(BoardInput, RevealShowsACoveredFaceUpCardWhileThePressIsHeld) {
    lay_out({slot_at(0, 0, SlotExpansion::Expanded, {down(1), up(2), up(3)})});
    press(card_point(0, 1), 3);
    ASSERT_TRUE(board.revealed);
    EXPECT_EQ(board.revealed->index, 1u);
    EXPECT_EQ(board.press_state, 1);
    EXPECT_EQ(board.pointer_shape, 2);
    release(card_point(0, 1));
    EXPECT_FALSE(board.revealed);
    EXPECT_EQ(board.press_state, 0);

    // Neither the top card nor a face-down card is revealed.
    for (uint64_t index : {0u, 2u}) {
        press(card_point(0, index), 3);
        EXPECT_FALSE(board.revealed) << index;
        EXPECT_EQ(board.press_state, 0);
        release(card_point(0, index));
    }

    // A long touch on a movable card drops the selection and reveals.
    press(card_point(0, 1), 1, true);
    ASSERT_EQ(board.press_state, 3);
    EXPECT_TRUE(board.long_press(*game));
    EXPECT_FALSE(board.selection);
    EXPECT_EQ(board.revealed->index, 1u);
    EXPECT_EQ(board.press_state, 1);
    EXPECT_FALSE(board.long_press(*game));  // no press pending any more
    release(card_point(0, 1));

    // Not for a mouse press.
    press(card_point(0, 1));
    EXPECT_FALSE(board.long_press(*game));
    EXPECT_EQ(board.press_state, 3);
    EXPECT_TRUE(board.selection);
    release(card_point(0, 1));

    // In click-to-move mode a primary press reveals too.
    board.abort(*game);
    board.click_to_move = true;
    press(card_point(0, 1));
    EXPECT_EQ(board.press_state, 1);
    EXPECT_EQ(board.revealed->index, 1u);
    EXPECT_TRUE(board.selection);
}

TEST_F(BoardInput, AbortPutsTheDraggedCardsBack) {
    lay_out({slot_at(0, 0, SlotExpansion::Expanded, {up(5), up(6)}), slot_at(2, 0, SlotExpansion::Normal)});
    const Table before = game->table;
    start_drag(*this, 0, 0);
    motion(grip(*this, top_corner(1)));
    ASSERT_TRUE(board.drop_ok);
    board.abort(*game);
    EXPECT_EQ(game->table, before);
    EXPECT_FALSE(game->pending);
    EXPECT_FALSE(board.drag || board.selection || board.drop_ok || board.revealed);
    EXPECT_EQ(board.press_state, 0);
    EXPECT_EQ(release(card_point(0, 0)).sound, std::nullopt);
}

// Every paint checks the cursor against the table; the dragged cards are
// off their pile meanwhile, yet the cursor on one of them must stay on it,
// not fall to the card below, so that it is still there when they return.
TEST_F(BoardInput, TheCursorStaysOnADraggedCardThatComesBack) {
    struct Case {
        const char* what;
        std::vector<Card> pile;
        uint64_t dragged;  // index of the card the drag lifts from
        int32_t cursor;    // the card the cursor is on
    } cases[] = {
        {"the top card over a face-down card", {down(1), up(2)}, 1, 1},
        {"the lower card of two", {down(1), up(2), up(3)}, 1, 1},
        {"the top card of two lifted", {down(1), up(2), up(3)}, 1, 2},
        {"the only card", {up(4)}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay_out({slot_at(0, 0, SlotExpansion::Expanded, c.pile), slot_at(3, 0, SlotExpansion::Normal)});
        set("(set! accepting '())");
        start_drag(*this, 0, c.dragged);
        board.cursor = CursorPos{0, c.cursor};
        board.cursor_visible = true;
        board.check_cursor(game->table);
        EXPECT_EQ(board.cursor, (CursorPos{0, c.cursor}));
        release({700, 700});  // refused: the cards slide back
        ASSERT_EQ(slots()[0].cards, c.pile);
        board.check_cursor(game->table);
        EXPECT_EQ(board.cursor, (CursorPos{0, c.cursor}));
        EXPECT_TRUE(board.cursor_visible);
    }
    // A cursor on another pile, past its top, still falls to its top card.
    lay_out({slot_at(0, 0, SlotExpansion::Expanded, {up(1), up(2)}), slot_at(3, 0, SlotExpansion::Expanded, {up(5)})});
    start_drag(*this, 0, 1);
    board.cursor = CursorPos{1, 3};
    board.check_cursor(game->table);
    EXPECT_EQ(board.cursor, (CursorPos{1, 0}));
    board.abort(*game);
}

// Between the press and the first motion a script callback or a delayed call
// can change the pressed pile: the drag must not lift stale indices.
TEST_F(BoardInput, ADragStartsOnlyWhenTheSelectionStillFitsThePile) {
    struct Case {
        const char* what;
        void (*change)(std::vector<Slot>&);
    } cases[] = {
        {"pile shrank", [](std::vector<Slot>& s) { s[0].cards.resize(1); }},
        {"pile grew", [](std::vector<Slot>& s) { s[0].cards.push_back(up(9)); }},
        {"slot removed", [](std::vector<Slot>& s) { s.resize(0); }},
        {"pile emptied", [](std::vector<Slot>& s) { s[0].cards.clear(); }},
    };
    for (const Case& c : cases) {
        lay_out({slot_at(0, 0, SlotExpansion::Expanded, run_of(3))});
        const Point p = card_point(0, 2);
        press(p);
        ASSERT_EQ(board.press_state, 3) << c.what;
        c.change(slots());
        const std::vector<Slot> changed = slots();
        motion({p.x + 50, p.y});
        EXPECT_FALSE(board.drag) << c.what;
        EXPECT_EQ(board.press_state, 0) << c.what;
        EXPECT_FALSE(board.selection) << c.what;
        EXPECT_FALSE(game->pending) << c.what;
        EXPECT_EQ(slots(), changed) << c.what;
        release({p.x + 50, p.y});
    }
}

TEST_F(BoardInput, PointerShapesFollowTheCardsUnderThePointer) {
    lay_out({slot_at(0, 0, SlotExpansion::Expanded, {down(1), up(2)}), slot_at(2, 0, SlotExpansion::Normal)});
    motion(card_point(0, 1));
    EXPECT_EQ(board.pointer_shape, 1);  // open hand over a face-up card
    motion(card_point(0, 0));
    EXPECT_EQ(board.pointer_shape, 0);
    motion(card_point(1, 0));
    EXPECT_EQ(board.pointer_shape, 0);
    press(card_point(0, 1));
    EXPECT_EQ(board.pointer_shape, 2);
    motion({card_point(0, 1).x + 1, card_point(0, 1).y});  // still below the threshold
    EXPECT_EQ(board.pointer_shape, 2);
    release(card_point(0, 1));
    EXPECT_EQ(board.pointer_shape, 1);
    // A press on nothing leaves the shape alone.
    board.pointer_shape = 1;
    press({700, 700});
    EXPECT_EQ(board.pointer_shape, 1);
    EXPECT_EQ(board.press_state, 0);
    release({700, 700});
    EXPECT_EQ(board.pointer_shape, 0);
}

TEST_F(BoardInput, NothingHappensWithoutACardSize) {
    lay_out({slot_at(0, 0, SlotExpansion::Normal, run_of(1))});
    board.card_w = 0;
    press(card_point(0, 0));
    EXPECT_EQ(board.press_state, 0);
    EXPECT_FALSE(board.selection);
    EXPECT_EQ(game->state, GameState::NotStarted);
    board.card_w = 100;
    press(card_point(0, 0));
    EXPECT_EQ(game->state, GameState::Playing);  // any press starts the clock
}

}  // namespace
