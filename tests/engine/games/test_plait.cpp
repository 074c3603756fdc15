// Plait: stock 0, waste 1, foundations 2-9, the plait 10, corners 11-14,
// side cells 15-22 (four on the left, then four on the right).
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1, kFoundation = 2, kPlait = 10, kCorner = 11, kSide = 15;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(Plait, TheDeal) {
    Game game = open("plait", 3);
    const Table& t = game.table;
    ASSERT_EQ(t.slots.size(), 23u);
    EXPECT_EQ(t.slots[kStock].cards.size(), 71u);
    EXPECT_EQ(t.slots[kPlait].cards.size(), 20u);
    EXPECT_EQ(t.slots[kPlait].expansion, SlotExpansion::Expanded);
    for (size_t c = 0; c < 12; ++c) EXPECT_EQ(t.slots[kCorner + c].cards.size(), 1u);
    ASSERT_EQ(t.slots[kFoundation].cards.size(), 1u);
    const Card base = t.slots[kFoundation].cards[0];
    EXPECT_TRUE(base.face_up);
    const double corners[][2] = {{4, 1}, {6, 1}, {4, 4}, {6, 4}};
    for (size_t c = 0; c < 4; ++c) {
        EXPECT_EQ(t.slots[kCorner + c].x, corners[c][0]);
        EXPECT_EQ(t.slots[kCorner + c].y, corners[c][1]);
    }
    EXPECT_EQ(t.slots[kSide].x, 2.0);
    EXPECT_EQ(t.slots[kSide + 4].x, 8.0);
    EXPECT_EQ(t.score, "1");
    EXPECT_EQ(t.message, "Base: " + std::string(game_test::kRanks[base.rank]) +
                             "  Stock: 71  Redeals left: 2");
}

TEST(Plait, WhereCardsMayGo) {
    Game game = open("plait", 3);
    clear(game);
    // Base rank queen: spades have gone round to the ace.
    set_piles(game, {{kStock, "#3C"},
                     {kWaste, "9D"},
                     {kFoundation, "QS KS AS"},
                     {kPlait, "5C QH"},
                     {kCorner, "2S"},
                     {kCorner + 1, "QD"},
                     {kSide, "KC"},
                     {kSide + 1, "3S"}});
    for (size_t s = 2; s < 8; ++s) game.table.slots[kSide + s].cards = cards("8H");
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"two of spades after the ace", kCorner, 1, kFoundation, true},
        {"three of spades too early", kSide + 1, 1, kFoundation, false},
        {"plait queen starts a foundation", kPlait, 1, kFoundation + 1, true},
        {"corner queen starts a foundation", kCorner + 1, 1, kFoundation + 1, true},
        {"king on an empty foundation", kSide, 1, kFoundation + 1, false},
        {"waste card into an empty corner while the plait has cards", kWaste, 1, kCorner + 2, false},
        {"plait card into an empty side cell", kPlait, 1, kCorner + 2, false},
        {"corner card onto a side cell", kCorner, 1, kSide + 1, false},
        {"onto the plait", kCorner, 1, kPlait, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    // Side cells take the waste's card whenever they are empty.
    set_piles(game, {{kSide + 2, ""}});
    EXPECT_TRUE(can_drop(game, kWaste, 1, kSide + 2));
    EXPECT_FALSE(can_drop(game, kPlait, 1, kSide + 2));
    EXPECT_FALSE(can_drop(game, kCorner + 1, 1, kSide + 2));
}

TEST(Plait, CornersRefillFromThePlaitThenFromTheWaste) {
    Game game = open("plait", 3);
    clear(game);
    set_piles(game, {{kStock, "#3C"},
                     {kWaste, "9D"},
                     {kFoundation, "QS KS AS"},
                     {kPlait, "5C 7H"},
                     {kCorner, "2S"}});
    for (size_t c = 1; c < 12; ++c) game.table.slots[kCorner + c].cards = cards("8H");
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kCorner, 1, kFoundation));
    EXPECT_EQ(game.table.slots[kCorner].cards, cards("7H"));
    EXPECT_EQ(game.table.slots[kPlait].cards, cards("5C"));
    game_test::expect_undo_redo_exact(game, before);
    set_piles(game, {{kPlait, ""}, {kCorner, "3S"}});
    game.double_click(kCorner);
    EXPECT_TRUE(game.table.slots[kCorner].cards.empty());
    ASSERT_TRUE(drop(game, kWaste, 1, kCorner));
    EXPECT_EQ(game.table.slots[kCorner].cards, cards("9D"));
}

TEST(Plait, ThreePasses) {
    Game game = open("plait", 4);
    int deals = 0;
    while (game.dealable && deals < 500) {
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 3 * 71 + 2);
    EXPECT_FALSE(game.click(kStock));
    EXPECT_NE(game.table.message.find("Redeals left: 0"), std::string::npos);
    EXPECT_TRUE(game.rules.options(game.table).empty());
}

TEST(Plait, HintsLossAndWin) {
    Game game = open("plait", 3);
    clear(game);
    set_piles(game, {{kStock, "#3C"},
                     {kWaste, "4S"},
                     {kFoundation, "QS KS AS"},
                     {kPlait, "5C 9H"},
                     {kCorner, "9C"},
                     {kSide, "2S"}});
    for (size_t c = 1; c < 12; ++c)
        if (kCorner + c != kSide) game.table.slots[kCorner + c].cards = cards("8H");
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of spades onto the ace of spades.");
    set_piles(game, {{kPlait, "5C QD"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the queen of diamonds onto an empty foundation.");
    set_piles(game, {{kPlait, "5C 9H"}, {kSide, "9S"}, {kWaste, "2S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of spades onto the ace of spades.");
    // The two of spades still to come from the stock keeps the deal going.
    set_piles(game, {{kStock, "#2S"}, {kWaste, "4S"}, {kSide + 3, ""}});
    // The four of spades is two ranks from the next spade: into the side cell.
    EXPECT_EQ(game.rules.hint(game.table), "Move the four of spades onto an empty side cell.");
    set_piles(game, {{kWaste, "JH"}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card from the stock.");

    // The stock is out; the two of spades in the waste comes up again after
    // a redeal.
    set_piles(game, {{kStock, ""}, {kSide + 3, "8H"}, {kWaste, "5D 2S JH"}});
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Turn the waste back over into the stock.");
    set_piles(game, {{kWaste, "5D JH"}});
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);

    game.undo();
    clear(game);
    // Base rank five: every foundation runs five to four.
    const char* suits = "CDHS";
    for (size_t f = 0; f < 8; ++f)
        for (int k = 0; k < (f == 7 ? 12 : 13); ++k)
            game.table.slots[kFoundation + f].cards.push_back(card(std::to_string((4 + k) % 13 + 1) + suits[f % 4]));
    set_piles(game, {{kSide + 6, "4S"}});
    game.double_click(kSide + 6);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "104");
}

// Until a card goes home nothing empties the layout's cells, so the deal
// lives only while a card the foundations take can still come up: from the
// stock, from the waste after a redeal, or, on the last pass, from as deep in
// the waste as the open cells let the cards above it go. Open cells alone
// keep nothing going. The spades want their two; base rank queen.
TEST(Plait, TheDealEndsWhenNoCardTheFoundationsTakeCanComeUp) {
    const struct Case {
        const char* what;
        bool last_pass;
        const char* stock;
        const char* waste;  // bottom first
        size_t open_sides;
        bool plait_empty;  // then the empty corners take waste cards too
        bool playing;
    } cases[] = {
        {"a redeal brings the two up", false, "", "2S 5D JH", 1, false, true},
        {"the stock brings the two up", true, "#5C #2S", "5D JH", 0, false, true},
        {"nothing wanted, though a cell is open and a redeal left", false, "", "5D JH", 2, false, false},
        {"last pass: two cells free the two under two cards", true, "", "2S 5D JH", 2, false, true},
        {"last pass: one cell is not enough", true, "", "2S 5D JH", 1, false, false},
        {"last pass: an empty corner counts once the plait is out", true, "", "2S 5D JH", 1, true, true},
        {"last pass: the two on the waste", true, "", "5D JH 2S", 0, false, true},
    };
    for (const Case& c : cases) {
        Game game = open("plait", 3);
        clear(game);
        // A pass through a one-card stock, the two of spades wanted, for each
        // redeal the case has spent.
        set_piles(game, {{kStock, "#2S"}, {kFoundation, "QS KS AS"}});
        for (size_t cell = kCorner; cell < kSide + 8; ++cell) game.table.slots[cell].cards = cards("8H");
        game.start_playing();
        for (int deal = 0; deal < (c.last_pass ? 5 : 1); ++deal) game.deal();
        ASSERT_EQ(game.table.message.find("Redeals left: 0") != std::string::npos, c.last_pass) << c.what;

        set_piles(game, {{kStock, c.stock}, {kWaste, c.waste}, {kPlait, c.plait_empty ? "" : "5C 9H"}});
        for (size_t s = 0; s < c.open_sides; ++s) game.table.slots[kSide + s].cards.clear();
        if (c.plait_empty) game.table.slots[kCorner].cards.clear();
        game.start_playing();
        game.test_end_of_game();
        EXPECT_EQ(game.state, c.playing ? GameState::Playing : GameState::Lost) << c.what;
        const bool over = game.rules.hint(game.table).rfind("No moves are left", 0) == 0;
        EXPECT_EQ(over, !c.playing) << c.what << ": " << game.rules.hint(game.table);
    }
}

}  // namespace
