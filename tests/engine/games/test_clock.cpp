// Clock: slot n is the pile of rank n + 1 (0 = one o'clock ... 11 = twelve
// o'clock); slot 12 is the kings' pile in the center.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using namespace game_test;

constexpr size_t kKings = 12;

// Checks the dial, with 13 piles of 4 making 52 cards, and that only the top card of the center
// pile starts face up.
TEST(Clock, ThirteenPilesOfFourFaceDownAndTheCenterCardUp) {
    Game game = open("clock", 5);
    ASSERT_EQ(game.table.slots.size(), 13u);
    // Column and row of each slot on a five by five grid, in slot order: one o'clock is at column
    // 3, row 0, twelve o'clock at column 2, row 0, and the kings are in the middle at (2, 2).
    const double places[13][2] = {{3, 0}, {4, 1}, {4, 2}, {4, 3}, {3, 4}, {2, 4}, {1, 4},
                                  {0, 3}, {0, 2}, {0, 1}, {1, 0}, {2, 0}, {2, 2}};
    for (size_t i = 0; i < 13; ++i) {
        const Slot& pile = game.table.slots[i];
        ASSERT_EQ(pile.cards.size(), 4u);
        EXPECT_EQ(pile.x, places[i][0]);
        EXPECT_EQ(pile.y, places[i][1]);
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(pile.cards[k].face_up, i == kKings && k == 3);
    }
    EXPECT_EQ(game.table.message, "Cards home: 0/52  Kings out: 0/4");
    EXPECT_EQ(game.table.score, "0");
    EXPECT_FALSE(game.dealable);
    // Nothing is waiting to run, because automatic play is an option and it is off here.
    EXPECT_FALSE(game.has_delayed_call());
}

// Plays two moves by hand, first as a drop and then as a click, with the second one ending the
// game.
TEST(Clock, TheFaceUpCardGoesUnderItsPileAndThatPileTurnsUpTheNext) {
    Game game = open("clock", 5);
    clear_table(game);
    // The three belongs in slot 2, since a slot holds the rank one above its index.
    set_piles(game, {{kKings, "#2C #4S 3D"}, {2, "#7H #8H #9H #10H"}});
    EXPECT_TRUE(can_drop(game, kKings, 1, 2));
    EXPECT_FALSE(can_drop(game, kKings, 1, 3));
    EXPECT_FALSE(game.drag_valid(2, 3));  // only the face-up card moves
    EXPECT_EQ(game.rules.hint(game.table), "Move the three of diamonds onto the three o'clock pile.");
    game.start_playing();
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kKings, 1, 2));
    // The moved card goes in at the front, which is the bottom of the pile, and the old top card,
    // the ten of hearts, turns up.
    EXPECT_EQ(game.table.slots[2].cards, cards("3D #7H #8H #9H 10H"));
    EXPECT_EQ(game.table.slots[kKings].cards, cards("#2C #4S"));
    EXPECT_EQ(game.table.score, "1");
    expect_undo_redo_exact(game, before);
    // The kings' pile now has only face-down cards, so a click there has nothing to move.
    EXPECT_FALSE(game.click(kKings));  // the next card to move is on the three pile
    EXPECT_EQ(game.state, GameState::Playing);

    // The ten goes to an empty pile with nothing to turn up: play ends, lost.
    ASSERT_TRUE(game.click(2));
    EXPECT_EQ(game.table.slots[9].cards, cards("10H"));
    // Cards are still face down elsewhere, but with none turned up there is no next move.
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "The game is over. Start a new game.");
}

// Twelve piles hold their four cards face up, 48 in all, and the kings' pile holds the rest.
// Moving the last king is all that remains.
TEST(Clock, TheFourthKingWithEveryCardUpWins) {
    Game game = open("clock", 5);
    const char* const ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q"};
    for (size_t i = 0; i < 12; ++i) {
        std::string pile;
        for (const char* suit : {"C", "D", "H", "S"}) pile += std::string(ranks[i]) + suit + " ";
        game.table.slots[i].cards = cards(pile);
    }
    set_piles(game, {{kKings, "KC KD KH KS"}});  // the last king just turned up
    game.start_playing();
    ASSERT_TRUE(game.click(kKings));
    // The king of spades goes from the top to the bottom of its own pile, so the order changes
    // while the count stays at four.
    EXPECT_EQ(game.table.slots[kKings].cards, cards("KS KC KD KH"));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
    EXPECT_EQ(game.table.message, "Cards home: 52/52  Kings out: 4/4");
}

// Lets the delayed calls play a whole game, then checks what must hold whether it was won or lost.
TEST(Clock, AutoPlayRunsTheWholeGameByItself) {
    Game game = open("clock", 5);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(5), std::nullopt);
    // The deal itself must leave the first call waiting, or run_delayed would have nothing to
    // start from.
    ASSERT_TRUE(game.has_delayed_call());
    run_delayed(game, 100);
    EXPECT_FALSE(game.has_delayed_call());
    EXPECT_TRUE(game.state == GameState::Won || game.state == GameState::Lost);
    size_t up = 0;
    for (const Slot& slot : game.table.slots)
        for (const Card& c : slot.cards) up += c.face_up;
    // At the end no turned-up card is waiting to move, so the face-up cards are exactly the cards
    // home, which is what the score counts.
    EXPECT_EQ(game.table.score, std::to_string(up));
    EXPECT_EQ(total_cards(game.table), 52u);
    // Every face-up card lies in the pile of its rank.
    for (size_t i = 0; i < 13; ++i)
        for (const Card& c : game.table.slots[i].cards)
            if (c.face_up) {
                // Slot 12 must show only rank 13, the kings.
                EXPECT_EQ(c.rank, i + 1);
            }
}

}  // namespace
