// Peek: reserves 0-3 (open, fanned right), foundations 4-7, stock 8, waste 9.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using namespace game_test;

// Tests a game in which a card may join a lower foundation row once its rank lies in the row
// above, and the top row takes its own suit in any order. The reserve is open, so the tests can
// also check that a hint notices a card blocked by what lies under it. Positions are laid out by
// slot number, then dropped, double-clicked or passed to the hint rules.
constexpr size_t kStock = 8, kWaste = 9;

TEST(Peek, DealsTheReserveOpen) {
    Game game = open("peek", 6);
    ASSERT_EQ(game.table.slots.size(), 10u);
    EXPECT_EQ(game.table.width, 10.5);
    for (size_t r = 0; r < 4; ++r) {
        const Slot& pile = game.table.slots[r];
        ASSERT_EQ(pile.cards.size(), 4u);
        for (const Card& c : pile.cards) EXPECT_TRUE(c.face_up);
        EXPECT_EQ(pile.expansion, SlotExpansion::ExpandedRight);
        EXPECT_EQ(game.table.slots[4 + r].x, 2.0);
    }
    EXPECT_EQ(game.table.slots[4].cards.size(), 1u);
    // 52 cards less 16 in the reserve and one base card leave 35.
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 35u);
    EXPECT_EQ(game.table.slots[kStock].x, 9.0);
    EXPECT_EQ(game.table.score, "1");
    EXPECT_EQ(game.table.message, "Stock left: 35");
}

TEST(Peek, OnlyTheTopReserveCardPlaysByTheOsmosisRule) {
    Game game = open("peek", 6);
    for (Slot& slot : game.table.slots) slot.cards.clear();
    // The upper row holds a nine and a three. The three of clubs on pile 1 may therefore join the
    // clubs, while the four on pile 0 may not, and it also pins the three beneath it.
    set_piles(game, {{4, "9D 3D"}, {5, "9C"}, {0, "3C 4C"}, {1, "4D 3C"}, {kStock, "#2S"}});
    EXPECT_FALSE(game.drag_valid(0, 0));
    EXPECT_FALSE(can_drop(game, 0, 1, 5));  // no four in the row above
    EXPECT_TRUE(can_drop(game, 1, 1, 5));
    EXPECT_FALSE(can_drop(game, 0, 1, 4));  // a club is not the base suit
    game.start_playing();
    game.double_click(1);
    EXPECT_EQ(game.table.slots[5].cards, cards("9C 3C"));
    EXPECT_EQ(game.table.slots[1].cards, cards("4D"));  // nothing to turn over
    // Three foundation cards were laid out, and the played three of clubs makes four.
    EXPECT_EQ(game.table.score, "4");
}

TEST(Peek, TheDealHintWarnsOfABlockedReservePile) {
    Game game = open("peek", 6);
    for (Slot& slot : game.table.slots) slot.cards.clear();
    // The seven of clubs waits for the seven of diamonds, which lies under it.
    set_piles(game, {{4, "9D"}, {5, "9C"}, {0, "7D 7C"}, {kStock, "#10D"}});
    EXPECT_EQ(game.rules.hint(game.table),
              "Deal the next three cards from the stock; beware, the seven of clubs lies above a card its row "
              "waits for, so this deal is blocked.");
    // The other way round the pile is fine.
    set_piles(game, {{0, "7C 7D"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the seven of diamonds onto the nine of diamonds.");
    // The seven of diamonds now lies in the upper row, which opens the club row to a seven.
    set_piles(game, {{0, "7C"}, {4, "9D 7D"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the seven of clubs onto the nine of clubs.");
}

TEST(Peek, TheLastCardHomeWins) {
    Game game = open("peek", 6);
    for (Slot& slot : game.table.slots) slot.cards.clear();
    // The foundations hold 51 cards, and the king of clubs may follow because the diamond row
    // above has its king.
    set_piles(game, {{4, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH"},
                     {5, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS KS"},
                     {6, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD"},
                     {7, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC"},
                     {kWaste, "KC"}});
    game.start_playing();
    game.double_click(kWaste);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
}

}  // namespace
