// Westhaven: ten piles of three, a stock dealt onto every pile (or, with
// the option, to a waste), foundations that keep their cards.
// Slots: stock 0, foundations 1-4, tableau 5-14; with "Stock to waste":
// stock 0, waste 1, foundations 2-5, tableau 6-15.
#include <gtest/gtest.h>

#include <set>

#include "game_fixture.h"
#include "games/hint_walk.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

// The slots themselves stay, so the slot numbers remain valid for set_piles; only their cards go,
// the stock's included.
void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

// Writes a suit from the ace up to rank to, in the notation set_piles reads: suit_up('S', 12)
// gives "AS 2S" and so on up to "QS". The unused first name lets a rank index the table directly,
// so to must not exceed 13.
std::string suit_up(char suit, int to = 13) {
    static const char* const names[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    std::string out;
    for (int r = 1; r <= to; ++r) out += std::string(names[r]) + suit + " ";
    return out;
}

TEST(Westhaven, DealsTenPilesOfThree) {
    Game game = open("westhaven", 12);
    ASSERT_EQ(game.table.slots.size(), 15u);
    EXPECT_EQ(game.table.slots[0].cards.size(), 22u);
    for (size_t f = 0; f < 4; ++f) EXPECT_EQ(game.table.slots[1 + f].x, 6.0 + f);
    for (size_t i = 0; i < 10; ++i) {
        const std::vector<Card>& pile = game.table.slots[5 + i].cards;
        ASSERT_EQ(pile.size(), 3u);
        EXPECT_FALSE(pile[0].face_up || pile[1].face_up);
        EXPECT_TRUE(pile[2].face_up);
    }
    // A set drops duplicates, so 52 different pairs of suit and rank mean that no card is missing
    // or dealt twice.
    std::set<std::pair<int, int>> seen;
    for (const Slot& slot : game.table.slots)
        for (const Card& c : slot.cards) seen.insert({c.suit, c.rank});
    EXPECT_EQ(seen.size(), 52u);
    // The 22 stock cards go out as 10, 10 and 2, and the short last round counts as a deal.
    EXPECT_EQ(game.table.message, "Deals left: 3");
    EXPECT_TRUE(game.rules.options(game.table).size() == 1 && !game.rules.options(game.table)[0].value);
}

TEST(Westhaven, TwoDealsOfTenAndALastOfTwo) {
    Game game = open("westhaven", 12);
    // Slot 9 is the fifth pile, index 4 in the size check below.
    game.table.slots[9].cards.clear();  // empty piles get their card too
    int deals = 0;
    while (game.dealable && deals < 10) {
        ASSERT_TRUE(game.click(0));
        ++deals;
    }
    EXPECT_EQ(deals, 3);
    // The last deal's two cards reach only the first two piles. Pile 0 ends with 3 + 3 = 6 cards,
    // pile 5 with 3 + 2 = 5, and the emptied pile 4 with 0 + 2 = 2.
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(game.table.slots[5 + i].cards.size(), (i == 4 ? 0u : 3u) + (i < 2 ? 3u : 2u)) << "pile " << i;
    EXPECT_EQ(game.table.message, "Deals left: 0");
}

TEST(Westhaven, WhereCardsMayGo) {
    Game game = open("westhaven", 12);
    clear(game);
    // The jack, ten and nine alternate in colour above a face-down four, and slot 9 is left empty
    // to take part of that run.
    set_piles(game, {{1, "AC 2C"}, {5, "#4D JS 10H 9C"}, {6, "QD"}, {7, "3C"}, {8, "10D"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"a run onto a red queen", 5, 3, 6, true},
        {"part of a run into an empty pile", 5, 2, 9, true},
        {"nine onto a red ten", 5, 1, 8, true},
        {"three of clubs home", 7, 1, 1, true},
        {"nothing comes back from a foundation", 1, 1, 8, false},
        {"red ten onto a red queen", 8, 1, 6, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
    const Table before = game.table;
    ASSERT_TRUE(drop(game, 5, 3, 6));
    // The four was laid face down and is expected face up: moving the whole run off it turns it
    // over.
    EXPECT_EQ(game.table.slots[5].cards, game_test::cards("4D"));
    expect_undo_redo_exact(game, before);
}

TEST(Westhaven, StockToWasteTurnsOneCardAtATimeOnce) {
    Game game = open("westhaven", 12);
    game.set_option(0, true);
    // The new layout comes with the next deal: from here there are 16 slots, and foundations and
    // tableau are numbered one higher than without the option.
    ASSERT_EQ(game.deal_with_seed(12), std::nullopt);
    ASSERT_EQ(game.table.slots.size(), 16u);
    EXPECT_EQ(game.table.slots[1].x, 1.0);
    EXPECT_TRUE(game.table.slots[1].cards.empty());
    EXPECT_EQ(game.table.message, "Deals left: 22");
    EXPECT_EQ(game.rules.hint(game.table).empty(), false);
    const Card top = game.table.slots[0].cards.back();
    ASSERT_TRUE(game.click(0));
    // The card lay face down in the stock, so the expected card is built anew as face up, with the
    // same suit and rank.
    EXPECT_EQ(game.table.slots[1].cards, (std::vector<Card>{Card{true, top.suit, top.rank}}));
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(game.table.slots[6 + i].cards.size(), 3u);
    // Starts at 1 because the click above has already turned a card.
    int deals = 1;
    while (game.dealable && deals < 40) {
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 22);
    EXPECT_FALSE(game.click(0));  // no second pass

    // The waste card plays to the tableau and home.
    clear(game);
    // The ace is on top of the waste and hides the five. Once the ace has gone home, the five
    // becomes playable and fits the black six.
    set_piles(game, {{1, "5H AS"}, {6, "6S"}});
    EXPECT_TRUE(can_drop(game, 1, 1, 2));
    EXPECT_FALSE(can_drop(game, 1, 2, 6));
    ASSERT_TRUE(drop(game, 1, 1, 2));
    EXPECT_TRUE(can_drop(game, 1, 1, 6));
}

TEST(Westhaven, WonWhenAllCardsAreHomeLostWhenStuck) {
    Game game = open("westhaven", 12);
    clear(game);
    // Three full suits and twelve spades make 51 cards, so the king of spades in slot 9 is the
    // only one left to bring home.
    set_piles(game, {{1, suit_up('C')}, {2, suit_up('D')}, {3, suit_up('H')}, {4, suit_up('S', 12)}, {9, "KS"}});
    game.start_playing();
    game.double_click(9);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    Game stuck = open("westhaven", 12);
    clear(stuck);
    // The stock is empty and the only ace lies face down under the five, so progress depends on
    // freeing it.
    set_piles(stuck, {{5, "KS"}, {6, "QH"}, {7, "#AC 5C"}, {8, "4C"}});
    ASSERT_TRUE(drop(stuck, 6, 1, 5));
    EXPECT_EQ(stuck.state, GameState::Playing);  // the five can still uncover the ace
    // Slot 9 is an empty pile. Taking the five there turns up the ace, which can still go home, so
    // the game is not lost yet.
    ASSERT_TRUE(drop(stuck, 7, 1, 9));
    EXPECT_EQ(stuck.state, GameState::Playing);
    stuck.double_click(7);
    // Empty piles would still accept cards at this point, so the loss does not wait until every
    // legal move is gone.
    EXPECT_EQ(stuck.state, GameState::Lost);  // no two of clubs to follow it
}

TEST(Westhaven, FollowingTheHintsWinsThisDeal) {
    Game game = open("westhaven", 1);
#ifdef VORNELLE_SANITIZE
    // The checked build is many times slower: the first part of the game.
    game_test::HintWalk walk = game_test::walk_hints(game, "gypsy-hint-move", 30);
    EXPECT_FALSE(walk.repeated);
#else
    game_test::HintWalk walk = game_test::walk_hints(game, "gypsy-hint-move");
    EXPECT_FALSE(walk.repeated);
    // Three deals are the whole stock, so the hints play this game through to its end without
    // coming back to an earlier position.
    EXPECT_EQ(walk.deals, 3);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
#endif
}

}  // namespace
