// Napoleons Tomb: the layout, the seven and six foundations, the cells, the
// stock with its two redeals, scoring, the end and the hints.
// Slots: stock 0, waste 1, corner foundations 2-5, the tomb 6, cells 7-10.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

// Checks the rules of one solitaire by opening it with a fixed seed and looking at the table after
// drops, clicks and deals. The layout and stock tests use the dealt cards; the others empty the
// table and lay out small positions by slot number, so that one rule at a time decides the
// outcome. Moves go through the game, which updates score, message and state, while hints are
// asked of its rules with the table as it stands.
constexpr size_t kStock = 0, kWaste = 1, kTomb = 6;

// Takes the cards out of the slots and leaves the rest of the game as it was. set_piles replaces
// just the slots it names, so dealt cards would stay in the others without this.
void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(NapoleonsTomb, TheBlockOfNineAndTheStock) {
    Game game = open("napoleons-tomb", 14);
    ASSERT_EQ(game.table.slots.size(), 11u);
    // Entry i belongs to slot i. Stock and waste share column 4, the corners and the tomb form an
    // X in columns 0 to 2, and the cells fill the places between the corners.
    const std::pair<double, double> at[] = {{4, 0}, {4, 1}, {0, 0}, {2, 0}, {0, 2}, {2, 2},
                                            {1, 1}, {1, 0}, {0, 1}, {2, 1}, {1, 2}};
    for (size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(game.table.slots[i].x, at[i].first) << i;
        EXPECT_EQ(game.table.slots[i].y, at[i].second) << i;
    }
    // The four cells take one card each from the 52, which leaves 48.
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 48u);
    for (size_t cell = 7; cell <= 10; ++cell) {
        ASSERT_EQ(game.table.slots[cell].cards.size(), 1u);
        EXPECT_TRUE(game.table.slots[cell].cards[0].face_up);
    }
    EXPECT_EQ(game.table.width, 5);
    EXPECT_EQ(game.table.height, 3);
    EXPECT_EQ(game.table.message, "Stock left: 48   Redeals left: 2");
    EXPECT_EQ(game.table.score, "0");
}

TEST(NapoleonsTomb, WhereCardsMayGo) {
    Game game = open("napoleons-tomb", 14);
    clear(game);
    // The top cards decide: corner 3 waits for a nine, corner 5 has run from seven to king, and
    // the tomb has just reached an ace. Slots 2, 4 and 10 stay empty for the cases that need an
    // open place.
    set_piles(game, {{kWaste, "2C 9D"}, {3, "7S 8D"}, {5, "7C 8C 9C 10C JC QC KC"},
                     {kTomb, "6S 5S 4S 3S 2S AS"}, {7, "7H"}, {8, "6C"}, {9, "KD"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"a seven starts a corner", 7, 1, 2, true},
        {"a seven is no six", 7, 1, kTomb, false},
        {"a six after the tomb's ace", 8, 1, kTomb, true},
        {"a six does not start a corner", 8, 1, 2, false},
        {"a nine of any suit on an eight", kWaste, 1, 3, true},
        {"nothing on a finished corner", 9, 1, 5, false},
        {"the waste card into an empty cell", kWaste, 1, 10, true},
        {"two waste cards", kWaste, 2, 10, false},
        {"from cell to cell", 7, 1, 10, false},
        {"onto a full cell", kWaste, 1, 9, false},
        {"off a foundation", 3, 1, 10, false},
        {"off the stock", kStock, 1, 10, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kWaste, 1, 3));
    // The score counts foundation cards: 2 + 7 + 6 = 15 lie there before the drop, and the nine
    // makes 16.
    EXPECT_EQ(game.table.score, "16");
    expect_undo_redo_exact(game, before);

    // The tomb goes from six to ace four times and then is full.
    set_piles(game, {{kTomb, "6S 5S 4S 3S 2S AS 6H 5H 4H 3H 2H AH 6D 5D 4D 3D 2D AD 6C 5C 4C 3C 2C AC"},
                     {8, "6C"}});
    // An ace is on top, which took this six in the cases above, so it is the count of 24 cards
    // that refuses it now.
    EXPECT_FALSE(can_drop(game, 8, 1, kTomb));
}

TEST(NapoleonsTomb, ThreePassesThroughTheStock) {
    Game game = open("napoleons-tomb", 14);
    const Table before = game.table;
    ASSERT_TRUE(game.click(kStock));
    expect_undo_redo_exact(game, before);
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 1u);
    EXPECT_TRUE(game.table.slots[kWaste].cards[0].face_up);
    // The click has already dealt one card, and the undo and redo check left it dealt.
    int deals = 1;
    // The bound of 500 turns a stock that can be dealt without end into a failed count instead of
    // a hang.
    while (game.dealable && deals < 500) {
        game.deal();
        ++deals;
        // Deals 1 to 48 empty the stock; deal 49 turns the waste over, which brings back 48 cards
        // and uses up a redeal.
        if (deals == 49) {
            EXPECT_EQ(game.table.message, "Stock left: 48   Redeals left: 1");
        }
    }
    // Three passes of 48 single cards and two turnovers make 146.
    EXPECT_EQ(deals, 3 * 48 + 2);
    EXPECT_EQ(game.table.message, "Stock left: 0   Redeals left: 0");
    // Searching from position 0 matches just the start of the text, so npos means that the hint
    // does not begin with Deal.
    EXPECT_EQ(game.rules.hint(game.table).rfind("Deal", 0), std::string::npos);
}

TEST(NapoleonsTomb, WonWithEveryCardHome) {
    Game game = open("napoleons-tomb", 14);
    clear(game);
    // 51 cards are home, 7 + 7 + 7 + 6 on the corners and 24 on the tomb, and the king of spades
    // in cell 9 is the last.
    set_piles(game, {{2, "7C 8C 9C 10C JC QC KC"}, {3, "7D 8D 9D 10D JD QD KD"}, {4, "7H 8H 9H 10H JH QH KH"},
                     {5, "7S 8S 9S 10S JS QS"},
                     {kTomb, "6S 5S 4S 3S 2S AS 6H 5H 4H 3H 2H AH 6D 5D 4D 3D 2D AD 6C 5C 4C 3C 2C AC"},
                     {9, "KS"}});
    game.start_playing();
    game.double_click(9);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
}

// Once the stock is out the game ends as soon as no card can reach a
// foundation any more, however the cells are filled and the waste turned:
// a waste card is reached only with no more cards above it than there are
// empty cells, or by a pass still left.
TEST(NapoleonsTomb, LostOnceTheStockIsOutAndNoCardCanGoHome) {
    struct Case {
        const char* what;
        const char* stock;
        const char* waste;  // bottom card first
        // With 2 no redeal is left; with 1 the waste can be turned over once more.
        int passes_used;
        GameState state;
        bool dealable;
    };
    const Case cases[] = {
        {"nothing left but the cells", "", "", 2, GameState::Lost, false},
        {"the waste card only fills the cell", "", "3S", 2, GameState::Lost, false},
        {"the eight comes up once the cell takes the card on it", "", "8D 3S", 2, GameState::Playing, false},
        {"two cards on the eight and one empty cell", "", "8D 3S 4S", 2, GameState::Lost, false},
        {"the last redeal brings the eight round", "", "8D 3S 4S", 1, GameState::Playing, true},
        {"a redeal is left, but nothing in the waste is wanted", "", "3S 4S", 1, GameState::Lost, false},
        {"cards are still to deal", "#3S", "4S", 2, GameState::Playing, true},
    };
    for (const Case& c : cases) {
        Game game = open("napoleons-tomb", 14);
        clear(game);
        // The corners want an eight and three sevens, the tomb a six.
        set_piles(game, {{7, "7H"}, {8, "2C"}, {9, "QD"}, {10, "KD"}, {kStock, c.stock}, {kWaste, c.waste}});
        // The counter lives in the rules' interpreter, not on the table, so laying out piles
        // cannot set it. It has to be in place before the drop, after which the state is read.
        ASSERT_TRUE(game.rules.interp->eval_str("(set! FLIP-COUNTER " + std::to_string(c.passes_used) + ")"));
        // This move makes the game judge its end. It also empties cell 7, the one free cell the
        // cases count on, and leaves corner 2 waiting for an eight.
        ASSERT_TRUE(drop(game, 7, 1, 2)) << c.what;
        EXPECT_EQ(game.state, c.state) << c.what;
        // A lost game cannot be dealt even with a redeal left, as the case with two unwanted waste
        // cards shows.
        EXPECT_EQ(game.dealable, c.dealable) << c.what;
        if (c.state == GameState::Lost)
            EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.") << c.what;
    }
}

TEST(NapoleonsTomb, Hints) {
    Game game = open("napoleons-tomb", 14);
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, std::string_view>> piles;
        const char* hint;
    };
    // With a seven on corner 2 an eight is wanted next. The nine is one step beyond that and worth
    // a cell, the queen four steps beyond and not. In the last case the cells are full, so the
    // queen cannot be lifted off the eight and another pass is the way to it.
    const Case cases[] = {
        {"a cell card home before the waste card", {{kWaste, "7D"}, {kStock, "#2C"}, {8, "7S"}},
         "Move the seven of spades onto an empty foundation."},
        {"the waste card home", {{kWaste, "7D"}, {kStock, "#2C"}, {8, "3S"}},
         "Move the seven of diamonds onto an empty foundation."},
        {"a soon-needed card into a cell", {{kWaste, "9D"}, {kStock, "#2C"}, {2, "7H"}, {8, "3S"}},
         "Move the nine of diamonds onto an empty cell."},
        {"deal rather than park a far card", {{kWaste, "QD"}, {kStock, "#2C"}, {2, "7H"}, {8, "3S"}},
         "Deal a new card from the stock."},
        {"turn the waste over for the eight under the queen",
         {{kWaste, "8C QD"}, {2, "7H"}, {7, "3S"}, {8, "3S"}, {9, "3S"}, {10, "3S"}},
         "Turn the waste back over into the stock."},
    };
    for (const Case& c : cases) {
        // The cases share one game, and piles left from the case before would change the hint.
        clear(game);
        set_piles(game, c.piles);
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.what;
    }
}

}  // namespace
