// Spider Three Decks: three decks, thirteen piles of six, twelve runs.
// Slots: stock 0, foundations 1-12, tableau 13-25.
#include <gtest/gtest.h>

#include <map>

#include "game_fixture.h"
#include "games/hint_play.h"

namespace {

using game_test::drop;
using game_test::open;
using game_test::set_piles;

// Checks a spider game played with 156 cards, from the opening deal through the six later deals,
// the last run and the options for fewer suits. The tests open a game from a seed, and some then
// empty the slots and write a position by hand to reach a state that play would take long to find.
// The two helpers turn a suit into the text of a run and count cards by suit. The last test
// compares the hint with the game state after the end check, since the two must agree.
constexpr size_t kStock = 0, kFirstHome = 1, kFirstPile = 13, kPiles = 13;

// Ranks index the name table directly, so both bounds must lie in 1 to 13. Cards come out from
// high to low, so run_of('S', 13, 2) gives the twelve spades from king to two, waiting for an ace.
std::string run_of(char suit, int from = 13, int to = 1) {
    static const char* const names[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    std::string out;
    for (int r = from; r >= to; --r) out += std::string(names[r]) + suit + " ";
    return out;
}

// A suit with no cards gets no entry, so comparing the whole map also proves that no other suit
// was dealt.
std::map<int, int> per_suit(const Table& table) {
    std::map<int, int> out;
    for (const Slot& slot : table.slots)
        for (const Card& c : slot.cards) ++out[c.suit];
    return out;
}

TEST(SpiderThreeDecks, DealsThirteenPilesOfSix) {
    Game game = open("spider-three-decks", 3);
    ASSERT_EQ(game.table.slots.size(), 26u);
    // Thirteen piles of six take 78 of the 156 cards, which leaves 78 here.
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 78u);
    for (size_t f = 0; f < 12; ++f) EXPECT_EQ(game.table.slots[kFirstHome + f].x, 1.0 + f);
    for (size_t i = 0; i < kPiles; ++i) {
        const std::vector<Card>& pile = game.table.slots[kFirstPile + i].cards;
        ASSERT_EQ(pile.size(), 6u);
        for (size_t k = 0; k < 5; ++k) EXPECT_FALSE(pile[k].face_up);
        EXPECT_TRUE(pile[5].face_up);
    }
    std::map<std::pair<int, int>, int> seen;
    for (const Slot& slot : game.table.slots)
        for (const Card& c : slot.cards) ++seen[{c.suit, c.rank}];
    // 52 different cards with three copies each account for all 156, so nothing is missing or
    // doubled.
    EXPECT_EQ(seen.size(), 52u);
    for (const auto& [card, n] : seen) EXPECT_EQ(n, 3);
    EXPECT_EQ(game.table.score, "500");
    EXPECT_EQ(game.table.message, "Runs completed: 0/12   Deals left: 6");
    EXPECT_EQ(game.table.width, 13);
}

TEST(SpiderThreeDecks, SixDealsOfThirteen) {
    Game game = open("spider-three-decks", 3);
    int deals = 0;
    // The limit of 10 ends the loop even if dealing never switches off; the count below then
    // fails.
    while (game.dealable && deals < 10) {
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 6);
    // Each deal adds one card to each pile, so 6 + 6 = 12, and the 78 stock cards last exactly six
    // rounds.
    for (size_t i = 0; i < kPiles; ++i) EXPECT_EQ(game.table.slots[kFirstPile + i].cards.size(), 12u);
    // With no run finished, six deals bring 500 down to 494, one point each.
    EXPECT_EQ(game.table.score, "494");
    EXPECT_EQ(game.table.message, "Runs completed: 0/12   Deals left: 0");
}

TEST(SpiderThreeDecks, TwelveRunsWin) {
    Game game = open("spider-three-decks", 3);
    for (Slot& slot : game.table.slots) slot.cards.clear();
    // Eleven letters for eleven full foundations: three runs each of clubs, diamonds and hearts,
    // but only two of spades. The third spade run is the one finished on the tableau.
    const char suits[] = "CDHSCDHSCDH";
    for (size_t f = 0; f < 11; ++f) set_piles(game, {{kFirstHome + f, run_of(suits[f])}});
    set_piles(game, {{kFirstPile + 4, run_of('S', 13, 2)}, {kFirstPile + 9, "AS"}});
    // The ace completes king to ace on pile 17, and the run leaves for slot 12, the one foundation
    // still empty.
    ASSERT_TRUE(drop(game, kFirstPile + 9, 1, kFirstPile + 4));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.slots[12].cards.size(), 13u);
    EXPECT_EQ(game.table.message, "Runs completed: 12/12   Deals left: 0");
}

TEST(SpiderThreeDecks, FewerSuitsFillThreeDecksWithCopies) {
    Game game = open("spider-three-decks", 3);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(3), std::nullopt);
    EXPECT_EQ(per_suit(game.table), (std::map<int, int>{{3, 156}}));
    game.set_option(1, true);
    ASSERT_EQ(game.deal_with_seed(3), std::nullopt);
    EXPECT_EQ(per_suit(game.table), (std::map<int, int>{{2, 78}, {3, 78}}));
}

// Deal 1 where its hints once said that no moves were left while the game
// went on: the stock is out and the search for a line that finishes a run
// runs out of room. Either the hint names a move the board accepts, or the
// game has ended and the hint says so.
TEST(SpiderThreeDecks, NoMovesIsSaidOnlyOnceTheGameHasEnded) {
    Game game = open("spider-three-decks", 1);
    for (Slot& slot : game.table.slots) slot.cards.clear();
    set_piles(game, {{13, "#4C #4C #8D #10D #4H 5D 4S 3S 2S AS QH 9S 8S 7C 6C 5S 4S 3C 2C AD"},
                     {14, "7D KC QD 5H 4S KS QS JS"},
                     {15, "#4D #KD #KD 10S AS 10S 9S 8H 7C"},
                     {16, "#8S #3H #6C #6S 9D 4H 3C 4C 3H 2H AH 10H 9H 6H QH JD 10D 4H 3D 2H AH"},
                     {17, "#5C #10C #KS #QD #6H 9D 8H 7S 2C AC AC KS QS JC 10C"},
                     {18, "#JS #9C #5C #3S KH QH JC"},
                     {19, "#2D #6D #2S KC"},
                     {20, "#JH #3S #10S #2S #2D KC QC 8H 7C 6C 5C"},
                     {21, "#QC #10C #JH #6H 9H 9C 8S 7S 6S 5H 7H 8D 7H"},
                     {22, "#JD #8C #2D #AH JH 10H 9C 7D 6D 5H 5S 4D 3C KH"},
                     {23, "#8C #9H #KH #AC QS AD 8C 7H 2C AS AD"},
                     {24, "#3D #6S #QC #5S #JS 5D KD QD JD 10D 9D 8D 7S 7D 6D 5D 4D 3H 3D"},
                     {25, "2H JC 10H 9S"}});
    // Guards the long layout above against a lost or extra card. The stock and foundations stay
    // empty, so the piles must hold the full 156.
    ASSERT_EQ(game_test::total_cards(game.table), 156u);
    game.start_playing();
    // The position was written straight into the slots, so the end check is run by hand before the
    // state and hint are compared.
    game.test_end_of_game();
    const std::string hint = game.rules.hint(game.table);
    if (game.state == GameState::Playing) {
        // In play, the hint names a move, or says it sees nothing useful
        // where the search runs out of room before it can tell.
        if (hint != "Nothing useful is in sight, but the game can still go on: try a move of your own.") {
            EXPECT_TRUE(game_test::play_move_hint(game, hint)) << hint;
        }
    } else {
        EXPECT_EQ(game.state, GameState::Lost);
        EXPECT_EQ(hint, "No moves are left. Undo some moves or start a new game.");
    }
}

}  // namespace
