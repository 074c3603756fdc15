// Camelot: stock 0, next card 1, discard pile 2, grid cells 3-18 row by row.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using namespace game_test;

constexpr size_t kStock = 0, kNext = 1, kDiscard = 2;

// The cell at column c, row r of the grid.
constexpr size_t cell(size_t c, size_t r) { return 3 + r * 4 + c; }

TEST(Camelot, StartsWithAnEmptyGrid) {
    Game game = open("camelot", 9);
    ASSERT_EQ(game.table.slots.size(), 19u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 52u);
    EXPECT_EQ(total_cards(game.table), 52u);
    EXPECT_EQ(game.table.slots[cell(3, 3)].x, 4.0);
    EXPECT_EQ(game.table.slots[cell(3, 3)].y, 3.0);
    EXPECT_EQ(game.table.message, "Courts placed: 0/12  Stock: 52");
    ASSERT_TRUE(game.dealable);
    ASSERT_TRUE(game.click(kStock));
    EXPECT_EQ(game.table.slots[kNext].cards.size(), 1u);
    EXPECT_TRUE(game.table.slots[kNext].cards[0].face_up);
    EXPECT_FALSE(game.dealable);  // the card must be placed first
}

TEST(Camelot, CourtsHaveFixedHomes) {
    struct Case {
        const char* card;
        size_t to;
        bool allowed;
    };
    const Case cases[] = {
        {"KH", cell(0, 0), true},  {"KH", cell(3, 3), true},  {"KH", cell(1, 0), false}, {"KH", cell(1, 1), false},
        {"QS", cell(1, 0), true},  {"QS", cell(2, 3), true},  {"QS", cell(0, 1), false}, {"QS", cell(3, 0), false},
        {"JD", cell(0, 1), true},  {"JD", cell(3, 2), true},  {"JD", cell(0, 0), false}, {"JD", cell(2, 2), false},
        {"7C", cell(0, 0), true},  {"7C", cell(2, 0), true},  {"7C", cell(1, 2), true},  {"7C", cell(3, 0), false},
        {"7C", kDiscard, false},
    };
    for (const Case& c : cases) {
        Game game = open("camelot", 1);
        clear_table(game);
        set_piles(game, {{kStock, "#2C"}, {kNext, c.card}, {cell(3, 0), "KC"}});
        EXPECT_EQ(can_drop(game, kNext, 1, c.to), c.allowed) << c.card << " to " << c.to;
        EXPECT_EQ(drop(game, kNext, 1, c.to), c.allowed) << c.card << " to " << c.to;
    }
}

// A full grid: courts at home, number cards elsewhere.
void full_grid(Game& game, const char* center[4], const char* corner_k = "KC") {
    clear_table(game);
    set_piles(game, {{kStock, "#2C #3C"},
                     {cell(0, 0), corner_k}, {cell(1, 0), "QC"}, {cell(2, 0), "QD"}, {cell(3, 0), "KD"},
                     {cell(0, 1), "JC"}, {cell(1, 1), center[0]}, {cell(2, 1), center[1]}, {cell(3, 1), "JD"},
                     {cell(0, 2), "JH"}, {cell(1, 2), center[2]}, {cell(2, 2), center[3]}, {cell(3, 2), "JS"},
                     {cell(0, 3), "KH"}, {cell(1, 3), "QH"}, {cell(2, 3), "QS"}, {cell(3, 3), "9H"}});
}

TEST(Camelot, ClearingPairsAndTens) {
    Game game = open("camelot", 1);
    const char* center[4] = {"3S", "7D", "10C", "4H"};
    full_grid(game, center);
    // The last card placed fills the grid and starts the clearing.
    set_piles(game, {{cell(3, 3), ""}, {kNext, "AH"}});
    ASSERT_TRUE(drop(game, kNext, 1, cell(3, 3)));
    EXPECT_FALSE(game.dealable);

    struct Case {
        const char* what;
        size_t from, to;
        bool allowed;
    };
    const Case cases[] = {
        {"three and seven", cell(1, 1), cell(2, 1), true},
        {"seven and three", cell(2, 1), cell(1, 1), true},
        {"a ten alone", cell(1, 2), kDiscard, true},
        {"three and four", cell(1, 1), cell(2, 2), false},
        {"a four alone", cell(2, 2), kDiscard, false},
        {"ace and queen", cell(3, 3), cell(1, 0), false},
        {"a king", cell(0, 0), kDiscard, false},
    };
    for (const Case& c : cases) {
        const Table before = game.table;
        EXPECT_EQ(can_drop(game, c.from, 1, c.to), c.allowed) << c.what;
        EXPECT_EQ(drop(game, c.from, 1, c.to), c.allowed) << c.what;
        if (c.allowed) {
            EXPECT_FALSE(game.table.slots[kDiscard].cards.back().face_up);
            expect_undo_redo_exact(game, before);
            game.undo();
        }
    }
    // A click clears a ten; then Deal goes back to filling.
    ASSERT_TRUE(game.click(cell(1, 2)));
    EXPECT_EQ(game.table.slots[kDiscard].cards.size(), 1u);
    ASSERT_TRUE(game.dealable);
    game.deal();
    EXPECT_EQ(game.table.slots[kNext].cards, cards("3C"));
    EXPECT_FALSE(can_drop(game, cell(1, 1), 1, cell(2, 1)));  // no clearing while filling
}

TEST(Camelot, NoClearingBeforeTheGridIsFull) {
    Game game = open("camelot", 1);
    clear_table(game);
    set_piles(game, {{kStock, "#2C"}, {cell(1, 1), "3S"}, {cell(2, 1), "7D"}, {cell(1, 2), "10C"}});
    EXPECT_FALSE(game.drag_valid(cell(1, 1), 0));  // nothing in the grid may be lifted yet
    EXPECT_FALSE(can_drop(game, cell(1, 1), 1, cell(2, 1)));
    EXPECT_FALSE(game.click(cell(1, 2)));
    // With the stock used up, clearing is open at any time.
    set_piles(game, {{kStock, ""}});
    EXPECT_TRUE(can_drop(game, cell(1, 1), 1, cell(2, 1)));
    EXPECT_TRUE(game.click(cell(1, 2)));
}

TEST(Camelot, WinLossAndOption) {
    Game game = open("camelot", 1);
    const char* center[4] = {"3S", "7D", "10C", "4H"};
    full_grid(game, center, "");
    set_piles(game, {{cell(3, 3), "KS"}, {kNext, "KC"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, kNext, 1, cell(0, 0)));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.message, "Courts placed: 12/12  Stock: 2");
    EXPECT_EQ(game.table.score, "12");

    // A king with no free corner: the deal is over as soon as the last
    // corner is taken while the king is the next card to come.
    Game lost = open("camelot", 1);
    clear_table(lost);
    set_piles(lost, {{kStock, "#5C #KS"}, {cell(0, 0), "KC"}, {cell(3, 0), "KD"}, {cell(0, 3), "KH"}, {kNext, "5D"}});
    lost.start_playing();
    lost.test_end_of_game();
    EXPECT_EQ(lost.state, GameState::Playing);  // the five may leave the corner to the king
    EXPECT_EQ(lost.rules.hint(lost.table), "Move the five of diamonds onto an empty center cell.");
    ASSERT_TRUE(drop(lost, kNext, 1, cell(3, 3)));
    EXPECT_EQ(lost.state, GameState::Lost);
    EXPECT_FALSE(lost.dealable);
    EXPECT_EQ(lost.rules.hint(lost.table), "No moves are left. Undo some moves or start a new game.");

    // The last cell filled: play goes on while something can be cleared.
    for (const auto& [last, state] : {std::pair{"2H", GameState::Playing}, std::pair{"5H", GameState::Lost}}) {
        Game full = open("camelot", 1);
        const char* dead[4] = {"3S", "8D", "AC", "4H"};
        full_grid(full, dead);
        set_piles(full, {{cell(3, 3), ""}, {kNext, last}});
        full.start_playing();
        ASSERT_TRUE(drop(full, kNext, 1, cell(3, 3)));
        EXPECT_EQ(full.state, state) << last;
    }

    // "Clear the board": every number card must go too.
    Game strict = open("camelot", 1);
    std::vector<GameOption> options = strict.rules.options(strict.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Clear the board");
    strict.set_option(0, true);
    ASSERT_EQ(strict.deal_with_seed(1), std::nullopt);
    full_grid(strict, center, "");
    set_piles(strict, {{kStock, ""}, {cell(3, 3), "KS"}, {kNext, "KC"}});
    strict.start_playing();
    ASSERT_TRUE(drop(strict, kNext, 1, cell(0, 0)));
    EXPECT_EQ(strict.state, GameState::Playing);
}

TEST(Camelot, HintsFillTheCentreFirst) {
    Game game = open("camelot", 1);
    clear_table(game);
    // The stock's four and six can still be cleared with the cards above.
    set_piles(game, {{kStock, "#6C #4C"}, {kNext, "6H"}, {cell(0, 0), "KC"}, {cell(3, 3), "KD"}, {cell(0, 1), "JC"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the six of hearts onto an empty center cell.");
    set_piles(game, {{cell(1, 1), "2S"}, {cell(2, 1), "3S"}, {cell(1, 2), "4S"}, {cell(2, 2), "5S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the six of hearts onto an empty king cell.");
    set_piles(game, {{kNext, "QD"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the queen of diamonds onto an empty queen cell.");
    set_piles(game, {{kNext, ""}});
    EXPECT_EQ(game.rules.hint(game.table), "Turn up the next card.");
}

}  // namespace
