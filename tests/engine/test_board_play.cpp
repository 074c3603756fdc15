// Whole FreeCell deals played to Won through Board and Game without a
// window: once with keyboard actions only, once with pointer presses, drags
// and releases only, at coordinates taken from the board's own geometry. A
// small solver finds the moves; after each one the table must match the
// solver's own model of the position.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "board.h"
#include "freecell_solver.h"
#include "game.h"
#include "theme.h"

namespace {

using namespace freecell;

constexpr uint64_t kSeed = 5;  // a deal the solver wins within its budget

struct FreeCellBoard : testing::Test {
    std::optional<Game> game;
    Board board;
    std::vector<Move> solution;

    void SetUp() override {
        auto opened = Game::open("freecell", kSeed);
        ASSERT_TRUE(opened) << opened.error().message;
        game.emplace(opened.take());
        ASSERT_EQ(game->table.slots.size(), 16u);
        CardTheme sheet;
        sheet.sheet_width = 1560;
        sheet.sheet_height = 900;
        board.setup_geometry(game->table, 1000, 800, sheet);
        auto found = solve(read_position(game->table));
        ASSERT_TRUE(found) << "no solution found for the deal";
        solution = std::move(*found);
    }

    // Plays the solution, one move at a time through `play`, checking the
    // table against the model after each.
    template <typename Play>
    void play_all(Play play) {
        Position model = read_position(game->table);
        for (const Move& m : solution) {
            auto [from, to] = slots_of(game->table, m);
            ASSERT_LT(from, 16u);
            ASSERT_LT(to, 16u);
            play(from, to, m.to == Where::Home);
            if (HasFatalFailure()) return;
            model = apply(model, m);
            ASSERT_TRUE(same_position(read_position(game->table), model))
                << "after moving from " << from << " to " << to;
            if (game->has_delayed_call()) game->run_delayed_call();
        }
        EXPECT_EQ(game->state, GameState::Won);
        EXPECT_EQ(game->table.score, "52");
        EXPECT_EQ(game->undo_stack.size(), solution.size());
    }
};

TEST_F(FreeCellBoard, ADealIsWonWithTheKeyboardAlone) {
    auto key = [&](BoardKey k, bool shift = false, bool control = false) {
        return board.key(*game, k, shift, control);
    };
    // Control+Right steps from slot to slot; End goes to the top card.
    auto go_to = [&](uint64_t slot) {
        for (int i = 0; i < 17 && !(board.cursor && board.cursor->slot == slot); ++i)
            key(BoardKey::Right, false, true);
        key(BoardKey::End);  // the top card, also when the cursor was here before the last move
        ASSERT_TRUE(board.cursor);
        ASSERT_EQ(board.cursor->slot, slot);
        ASSERT_EQ(board.cursor->index, int32_t(game->table.slots[slot].cards.size()) - 1);
    };
    int double_clicks = 0;
    play_all([&](uint64_t from, uint64_t to, bool home) {
        go_to(from);
        if (home) {
            // Control+Activate double-clicks: the script sends the card home.
            key(BoardKey::Activate, false, true);
            ++double_clicks;
            return;
        }
        key(BoardKey::Space);
        ASSERT_TRUE(board.selection);
        ASSERT_TRUE(board.show_selection);
        go_to(to);
        BoardOutcome outcome = key(BoardKey::Activate);
        ASSERT_EQ(outcome.sound, "click") << from << " to " << to;
        EXPECT_FALSE(board.selection);
    });
    EXPECT_GT(double_clicks, 0);
}

TEST_F(FreeCellBoard, ADealIsWonWithThePointerAlone) {
    // Presses one second apart: no two make a double click.
    Board::Clock::time_point clock = Board::Clock::now();
    auto top_corner = [&](uint64_t slot) {
        SlotGeom g = board.slot_geometry(game->table.slots[slot]);
        int64_t m = g.shown == 0 ? 0 : int64_t(g.shown) - 1;
        return std::pair<int32_t, int32_t>(int32_t(g.x + m * g.dx), int32_t(g.y + m * g.dy));
    };
    play_all([&](uint64_t from, uint64_t to, bool) {
        auto [fx, fy] = top_corner(from);
        const int32_t px = fx + board.card_w / 2, py = fy + board.card_h / 3;
        clock += std::chrono::seconds(1);
        board.press(*game, px, py, 1, false, clock);
        ASSERT_EQ(board.press_state, 3) << "the top card of " << from << " cannot be picked up";
        board.motion(*game, px + 20, py + 5);
        ASSERT_TRUE(board.drag);
        ASSERT_EQ(board.drag->cards.size(), 1u);
        auto [tx, ty] = top_corner(to);
        const int32_t rx = tx + board.grab_dx, ry = ty + board.grab_dy;
        board.motion(*game, rx, ry);
        ASSERT_TRUE(board.drop_ok);
        ASSERT_EQ(board.drop_slot, to);
        BoardOutcome outcome = board.release(*game, rx, ry);
        ASSERT_EQ(outcome.sound, "click") << from << " to " << to;
        EXPECT_FALSE(board.drag);
        EXPECT_EQ(board.press_state, 0);
    });
}

}  // namespace
