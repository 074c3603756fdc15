// Labyrinth: stock 0, foundations 1-4, grid 5-52 (cell of row r, column c is
// slot 5 + 8r + c; row 0 is the top row).
#include <gtest/gtest.h>

#include <algorithm>

#include "game_fixture.h"
#include "games/hint_play.h"

namespace {

using namespace game_test;

constexpr size_t kStock = 0;
constexpr size_t at(size_t row, size_t col) { return 5 + 8 * row + col; }

// Leaves foundations 1 to 4 alone, so the aces dealt at the start stay in place and each test can
// build on them from the twos.
void clear_grid(Game& game) {
    for (size_t slot = at(0, 0); slot <= at(5, 7); ++slot) game.table.slots[slot].cards.clear();
    game.table.slots[kStock].cards.clear();
}

TEST(Labyrinth, AcesHomeOneRowDealtAndEachDealAddsARow) {
    Game game = open("labyrinth", 4);
    ASSERT_EQ(game.table.slots.size(), 53u);
    // Indexing the string picks one suit letter, so slot 1 holds clubs, 2 diamonds, 3 hearts and 4
    // spades. The tests below name foundations by these numbers.
    for (size_t f = 1; f <= 4; ++f) EXPECT_EQ(game.table.slots[f].cards, cards(std::string("A") + "CDHS"[f - 1]));
    for (size_t col = 0; col < 8; ++col) {
        ASSERT_EQ(game.table.slots[at(0, col)].cards.size(), 1u);
        EXPECT_TRUE(game.table.slots[at(0, col)].cards[0].face_up);
        EXPECT_EQ(game.table.slots[at(0, col)].y, 1.0);
        EXPECT_TRUE(game.table.slots[at(1, col)].cards.empty());
    }
    // 52 cards less the four aces and the eight of the first row.
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 40u);
    EXPECT_EQ(game.table.score, "4");
    EXPECT_EQ(game.table.message, "Stock left: 40");
    ASSERT_TRUE(game.click(kStock));
    for (size_t col = 0; col < 8; ++col) EXPECT_EQ(game.table.slots[at(1, col)].cards.size(), 1u);
    int deals = 1;
    // The count starts at 1 for the click above. The 40 stock cards last five deals of eight, and
    // the bound of 10 ends the loop even if dealable stays true.
    while (game.dealable && deals < 10) {
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 5);  // six rows hold the 48 cards
    EXPECT_TRUE(game.table.slots[kStock].cards.empty());
    EXPECT_EQ(game.table.slots[at(5, 7)].cards.size(), 1u);
}

TEST(Labyrinth, ACardIsFreeInTheTopRowOrNextToAGapAboveOrBelow) {
    Game game = open("labyrinth", 4);
    clear_grid(game);
    // The last card named is the top of a pile, so the six of clubs leaves the stock before the
    // five. The two of diamonds has 2C above and 9S below, while the two of hearts has nothing
    // below it in row 2.
    set_piles(game, {{kStock, "#5C #6C"},
                     {at(0, 0), "2C"}, {at(0, 1), "9D"},
                     {at(1, 0), "2D"}, {at(1, 1), "2H"},
                     {at(2, 0), "9S"}, {at(5, 3), "2S"}, {at(4, 3), "9H"}});
    // Each two would fit the ace of its own suit, so those cases turn on position alone. The nine
    // of spades is the reverse: row 3 below it is empty, but foundation 4 wants the two.
    struct Case {
        size_t from, to;
        bool allowed;
        const char* what;
    } cases[] = {
        {at(0, 0), 1, true, "a top-row card"},
        {at(0, 0), 2, false, "onto another suit"},
        {at(1, 0), 2, false, "a card with cards above and below"},
        {at(1, 1), 3, true, "a card with a gap below"},
        {at(5, 3), 4, true, "a card in the bottom row"},
        {at(2, 0), 4, false, "a free card that does not fit"},
        {at(0, 1), at(0, 2), false, "into a gap"},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, 1, c.to), c.allowed) << c.what;

    // Top-row gaps refill from the stock at once, left to right.
    game.start_playing();
    // Copied before the double click, so the undo check covers the refill as well as the card sent
    // home.
    const Table before = game.table;
    game.double_click(at(0, 0));
    EXPECT_EQ(game.table.slots[1].cards, cards("AC 2C"));
    EXPECT_EQ(game.table.slots[at(0, 0)].cards, cards("6C"));
    EXPECT_EQ(game.table.slots[at(0, 2)].cards, cards("5C"));
    // The two stock cards went to columns 0 and 2, as column 1 still holds the nine of diamonds.
    // Nothing is left for column 3.
    EXPECT_TRUE(game.table.slots[at(0, 3)].cards.empty());
    EXPECT_EQ(game.table.score, "5");
    EXPECT_EQ(game.table.message, "Stock left: 0");
    expect_undo_redo_exact(game, before);
    // The six of clubs dealt into the top row has closed the gap that the two of clubs left above
    // this card.
    game.double_click(at(1, 0));  // still blocked
    EXPECT_EQ(game.table.slots[at(1, 0)].cards, cards("2D"));
}

TEST(Labyrinth, TheLastResortPlaysOneBlockedCardOnce) {
    Game game = open("labyrinth", 4);
    clear_grid(game);
    // The nines fit no foundation and both twos lie between two cards, so with the stock empty no
    // ordinary move exists.
    set_piles(game, {{at(0, 0), "9C"}, {at(1, 0), "2C"}, {at(2, 0), "9H"},
                     {at(0, 1), "9D"}, {at(1, 1), "2D"}, {at(2, 1), "9S"}});
    game.start_playing();
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of clubs onto the ace of clubs.");
    ASSERT_TRUE(drop(game, at(1, 0), 1, 1));
    EXPECT_EQ(game.state, GameState::Lost);  // the two of diamonds is blocked too, and the resort is spent
    game.undo();
    // Undo gives the spent resort back, and it may now go to the other blocked two.
    EXPECT_TRUE(can_drop(game, at(1, 1), 1, 2));

    // With option 0 off, the same blocked column offers no move. The new deal refills the table,
    // so the grid is cleared and set again.
    game.set_option(0, false);
    ASSERT_EQ(game.deal_with_seed(4), std::nullopt);
    clear_grid(game);
    set_piles(game, {{at(0, 0), "9C"}, {at(1, 0), "2C"}, {at(2, 0), "9H"}});
    EXPECT_FALSE(can_drop(game, at(1, 0), 1, 1));
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

// Lifting the blocked two of clubs frees the two of diamonds below it; the
// game was stuck before the lift, so the last resort still allows the drop
// the hint names.
TEST(Labyrinth, TheLastResortIsJudgedBeforeTheCardIsLifted) {
    Game game = open("labyrinth", 4);
    clear_grid(game);
    set_piles(game, {{at(0, 0), "9C"}, {at(1, 0), "2C"}, {at(2, 0), "2D"}, {at(3, 0), "9H"}});
    game.start_playing();
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of clubs onto the ace of clubs.");
    EXPECT_TRUE(can_drop(game, at(1, 0), 1, 1));
    const Table before = game.table;
    ASSERT_TRUE(drop(game, at(1, 0), 1, 1));
    expect_undo_redo_exact(game, before);
    // The resort is spent, but the two of diamonds now has a gap above it and can go home as an
    // ordinary move.
    EXPECT_EQ(game.state, GameState::Playing);
    ASSERT_TRUE(drop(game, at(2, 0), 1, 2));  // now free
    // Only the nines of clubs and hearts remain, and neither fits a foundation.
    EXPECT_EQ(game.state, GameState::Lost);
}

TEST(Labyrinth, TheLastCardHomeWins) {
    Game game = open("labyrinth", 4);
    clear_grid(game);
    // Replaces the dealt aces with 51 cards in order, leaving the king of spades alone in the grid
    // with gaps above and below.
    set_piles(game, {{1, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC"},
                     {2, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD"},
                     {3, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH"},
                     {4, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS"},
                     {at(3, 4), "KS"}});
    game.start_playing();
    game.double_click(at(3, 4));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
}

// Seed 7 needs the last resort on a card whose lift frees a neighbor.
TEST(Labyrinth, FollowingTheHintsPlaysLegalMovesToTheEnd) {
    for (uint64_t seed : {1, 2, 3, 7}) {
        Game game = open("labyrinth", seed);
        game.start_playing();
        int moves = play_by_top_card_hints(game, {"Deal a new row of cards."});
        // Keeps a game that ended before any hint was followed from passing on the state check
        // alone.
        EXPECT_GT(moves, 0) << "seed " << seed;
        // The hints stop only when the game has ended.
        EXPECT_TRUE(game.state == GameState::Won || game.state == GameState::Lost)
            << "seed " << seed << ": " << game.rules.hint(game.table);
    }
}

}  // namespace
