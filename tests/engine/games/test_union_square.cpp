// Union Square: stock 0, waste 1, sixteen piles 2-17 (four rows of four),
// foundations 18-21.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1, kPile = 2, kFoundation = 18;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

// Every pile gets a card that fits nothing of the test's cards.
void fill_piles(Game& game) {
    for (size_t p = 0; p < 16; ++p) game.table.slots[kPile + p].cards = cards("7S");
}

TEST(UnionSquare, TheDeal) {
    Game game = open("union-square", 3);
    const Table& t = game.table;
    ASSERT_EQ(t.slots.size(), 22u);
    EXPECT_EQ(t.slots[kStock].cards.size(), 88u);
    for (size_t p = 0; p < 16; ++p) {
        const Slot& pile = t.slots[kPile + p];
        ASSERT_EQ(pile.cards.size(), 1u);
        EXPECT_TRUE(pile.cards[0].face_up);
        EXPECT_EQ(pile.expansion, SlotExpansion::Normal);
        EXPECT_EQ(pile.x, 2.0 + double(p % 4));
        EXPECT_EQ(pile.y, double(p / 4));
    }
    for (size_t f = 0; f < 4; ++f) EXPECT_EQ(t.slots[kFoundation + f].x, 7.0);
    EXPECT_EQ(t.message, "Stock: 88");
}

TEST(UnionSquare, PilesGoOneWayInSuit) {
    Game game = open("union-square", 3);
    clear(game);
    fill_piles(game);
    set_piles(game, {{kStock, "#2C"},
                     {kWaste, "5H"},
                     {kPile, "6H"},
                     {kPile + 1, "4H 5H"},
                     {kPile + 2, "8H 7H"},
                     {kPile + 3, "4D"},
                     {kPile + 4, "6D"},
                     {kPile + 5, "5D"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"five of hearts down on a lone six", kWaste, 1, kPile, true},
        {"five of hearts on a pile going up to five", kWaste, 1, kPile + 1, false},
        {"six of hearts up on four-five", kPile, 1, kPile + 1, true},
        {"six of hearts down on eight-seven", kPile, 1, kPile + 2, true},
        {"six of hearts up on nothing", kPile, 1, kPile + 3, false},
        {"five of diamonds up on a lone four", kPile + 5, 1, kPile + 3, true},
        {"five of diamonds down on a lone six", kPile + 5, 1, kPile + 4, true},
        {"another suit", kPile + 4, 1, kPile, false},
        {"two cards without the option", kPile + 1, 2, kPile, false},
        {"onto the waste", kPile, 1, kWaste, false},
        {"off the stock", kStock, 1, kPile, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
}

TEST(UnionSquare, FoundationsGoUpThenDown) {
    Game game = open("union-square", 3);
    clear(game);
    fill_piles(game);
    set_piles(game, {{kStock, "#2C"},
                     {kFoundation, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH"},
                     {kFoundation + 1, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC"},
                     {kPile, "KH"},
                     {kPile + 1, "AH"},
                     {kPile + 2, "KC"},
                     {kPile + 3, "QC"},
                     {kPile + 4, "AD"}});
    EXPECT_TRUE(can_drop(game, kPile, 1, kFoundation));       // the king of hearts up
    EXPECT_FALSE(can_drop(game, kPile + 1, 1, kFoundation + 2));  // a second hearts foundation
    EXPECT_TRUE(can_drop(game, kPile + 4, 1, kFoundation + 2));
    EXPECT_FALSE(can_drop(game, kPile + 3, 1, kFoundation + 1));  // the queen before the king
    EXPECT_TRUE(can_drop(game, kPile + 2, 1, kFoundation + 1));   // the second king turns it round
    ASSERT_TRUE(drop(game, kPile + 2, 1, kFoundation + 1));
    EXPECT_TRUE(can_drop(game, kPile + 3, 1, kFoundation + 1));
    // The emptied pile took the stock's card, the waste being empty.
    EXPECT_EQ(game.table.slots[kPile + 2].cards, cards("2C"));
    EXPECT_EQ(game.table.score, "26");
}

TEST(UnionSquare, GapsFillFromWasteThenStockThenByThePlayer) {
    Game game = open("union-square", 3);
    clear(game);
    fill_piles(game);
    set_piles(game, {{kStock, "#9D #10D"}, {kWaste, "JD"}, {kPile, "6H"}, {kPile + 1, "5H"}, {kPile + 2, "7H"}});
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kPile + 1, 1, kPile));
    EXPECT_EQ(game.table.slots[kPile + 1].cards, cards("JD"));
    game_test::expect_undo_redo_exact(game, before);
    EXPECT_FALSE(can_drop(game, kPile + 2, 1, kPile));  // six-five goes down now
    // With the waste empty the stock's top card fills the gap.
    set_piles(game, {{kPile + 3, "8H"}});
    ASSERT_TRUE(drop(game, kPile + 2, 1, kPile + 3));
    EXPECT_EQ(game.table.slots[kPile + 2].cards, cards("10D"));
    EXPECT_EQ(game.table.message, "Stock: 1");
    // With both gone a gap stays open for any single card.
    set_piles(game, {{kStock, ""}});
    ASSERT_TRUE(drop(game, kPile + 2, 1, kPile + 1));
    EXPECT_TRUE(game.table.slots[kPile + 2].cards.empty());
    EXPECT_TRUE(can_drop(game, kPile, 1, kPile + 2));
}

TEST(UnionSquare, WholePilesTurnOverOntoAnother) {
    Game game = open("union-square", 3);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(3), std::nullopt);
    clear(game);
    fill_piles(game);
    set_piles(game, {{kStock, "#2C"}, {kPile, "9S 10S"}, {kPile + 1, "7S 8S"}, {kPile + 2, "5S 6S"}});
    // The pile lands turned over, its top card first: the eight of
    // seven-eight would follow the ten, the six of five-six the eight.
    EXPECT_FALSE(can_drop(game, kPile + 1, 2, kPile));
    EXPECT_FALSE(can_drop(game, kPile + 2, 2, kPile + 1));
    set_piles(game, {{kPile + 1, "8S 7S"}});  // going down to the seven
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kPile + 2, 2, kPile + 1));
    EXPECT_EQ(game.table.slots[kPile + 1].cards, cards("8S 7S 6S 5S"));
    EXPECT_EQ(game.table.slots[kPile + 2].cards, cards("2C"));  // refilled from the stock
    game_test::expect_undo_redo_exact(game, before);
    // Queen-jack turned over continues nine-ten upwards.
    set_piles(game, {{kPile + 3, "QS JS"}});
    ASSERT_TRUE(drop(game, kPile + 3, 2, kPile));
    EXPECT_EQ(game.table.slots[kPile].cards, cards("9S 10S JS QS"));
    // A pile never moves as a whole into a gap.
    set_piles(game, {{kPile + 4, ""}, {kPile + 5, "3D 4D"}});
    EXPECT_FALSE(can_drop(game, kPile + 5, 2, kPile + 4));
}

TEST(UnionSquare, HintsLossAndWin) {
    Game game = open("union-square", 3);
    clear(game);
    fill_piles(game);
    set_piles(game, {{kStock, "#2C"}, {kWaste, "9D"}, {kFoundation, "AH"}, {kPile, "2H"}, {kPile + 1, "10D"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of hearts onto the ace of hearts.");
    set_piles(game, {{kPile, "5C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of diamonds onto the ten of diamonds.");
    set_piles(game, {{kWaste, "2D"}, {kPile + 2, "6C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the five of clubs onto the six of clubs.");
    set_piles(game, {{kPile + 2, "KD"}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card from the stock.");

    set_piles(game, {{kStock, ""}});
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");

    game.undo();
    clear(game);
    const char* suits = "CDHS";
    for (size_t f = 0; f < 4; ++f)
        for (int k = 0; k < 26; ++k)
            if (!(f == 3 && k == 25))
                game.table.slots[kFoundation + f].cards.push_back(card(std::to_string(k < 13 ? k + 1 : 26 - k) + suits[f]));
    set_piles(game, {{kPile + 7, "AS"}});
    game.double_click(kPile + 7);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "104");
}

// The four of hearts lies under two cards that must both move before it
// can go home: the game goes on.
TEST(UnionSquare, APileThatTakesTwoMovesToFreeAHomeCardKeepsTheGameGoing) {
    Game game = open("union-square", 3);
    clear(game);
    fill_piles(game);
    set_piles(game, {{kFoundation, "AH 2H 3H"}, {kPile, "4H 5H 6H"}, {kPile + 1, "8H 7H"}, {kPile + 2, "7H 6H"}});
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_NE(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
    ASSERT_TRUE(drop(game, kPile, 1, kPile + 1));
    EXPECT_EQ(game.state, GameState::Playing);
    ASSERT_TRUE(drop(game, kPile, 1, kPile + 2));
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Move the four of hearts onto the three of hearts.");
}

// With the stock and the waste gone, a lone card moved into a gap changes
// nothing: such a position has ended.
TEST(UnionSquare, ALoneCardShuttlingBetweenGapsDoesNotKeepTheGameGoing) {
    Game game = open("union-square", 3);
    clear(game);
    fill_piles(game);
    set_piles(game, {{kFoundation, "AH 2H 3H"}, {kPile, ""}, {kPile + 1, "9C"}});
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

}  // namespace
