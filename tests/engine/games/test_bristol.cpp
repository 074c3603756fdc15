// Bristol: the fans with their kings at the bottom, the reserves fed by the
// stock, building regardless of suit, the Belvedere option and the end.
// Slots: stock 0, reserves 1-3, foundations 4-7, fans 8-15.
#include <gtest/gtest.h>

#include <set>

#include "game_fixture.h"
#include "games/hint_walk.h"
#include "honest_end.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

size_t cards_on_table(const Table& table) {
    std::set<std::pair<int, int>> seen;
    for (const Slot& slot : table.slots)
        for (const Card& c : slot.cards) seen.insert({c.suit, c.rank});
    return seen.size();
}

TEST(Bristol, DealsFansWithKingsAtTheBottom) {
    int kings_in_fans = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Game game = open("bristol", seed);
        ASSERT_EQ(game.table.slots.size(), 16u);
        EXPECT_EQ(game.table.slots[kStock].cards.size(), 25u);
        for (size_t r = 1; r <= 3; ++r) {
            ASSERT_EQ(game.table.slots[r].cards.size(), 1u);
            EXPECT_TRUE(game.table.slots[r].cards[0].face_up);
        }
        for (size_t f = 4; f <= 7; ++f) EXPECT_TRUE(game.table.slots[f].cards.empty());
        for (size_t fan = 8; fan <= 15; ++fan) {
            const std::vector<Card>& cards = game.table.slots[fan].cards;
            ASSERT_EQ(cards.size(), 3u);
            bool above_other = false;
            for (const Card& c : cards) {
                EXPECT_TRUE(c.face_up);
                if (c.rank == 13) {
                    ++kings_in_fans;
                    EXPECT_FALSE(above_other) << "seed " << seed << " fan " << fan;
                } else {
                    above_other = true;
                }
            }
        }
        EXPECT_EQ(cards_on_table(game.table), 52u);
        EXPECT_EQ(game.table.message, "Foundations: 0/52  Stock: 25");
    }
    EXPECT_GT(kings_in_fans, 10);  // the check above had kings to look at
}

TEST(Bristol, WhereCardsMayGo) {
    Game game = open("bristol", 3);
    clear(game);
    set_piles(game, {{kStock, "#2C #3C"}, {1, "9H 5D"}, {2, "AS"}, {4, "AC 2D"}, {8, "KC 7S"}, {9, "6H"},
                     {10, "3S"}});  // reserve 3 and fans 11-15 are empty
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"six of any suit onto a seven", 9, 1, 8, true},
        {"two fan cards at once", 8, 2, 11, false},
        {"into an empty fan", 9, 1, 11, false},
        {"a reserve card onto a fan", 1, 1, 9, true},
        {"an ace from a reserve starts a foundation", 2, 1, 5, true},
        {"three of any suit onto a two", 10, 1, 4, true},
        {"onto a reserve", 9, 1, 3, false},
        {"onto a card of another reserve", 10, 1, 2, false},
        {"off a foundation", 4, 1, 10, false},
        {"off the stock", kStock, 1, 9, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
    const Table before = game.table;
    ASSERT_TRUE(drop(game, 10, 1, 4));
    EXPECT_EQ(game.table.message, "Foundations: 3/52  Stock: 2");
    EXPECT_EQ(game.table.score, "3");
    expect_undo_redo_exact(game, before);
}

TEST(Bristol, DealsCoverTheReservesAndTheLastCardGoesFirst) {
    Game game = open("bristol", 3);
    game.table.slots[2].cards.clear();  // an empty reserve gets its card too
    const Table before = game.table;
    ASSERT_TRUE(game.click(kStock));
    expect_undo_redo_exact(game, before);
    EXPECT_EQ(game.table.slots[1].cards.size(), 2u);
    EXPECT_EQ(game.table.slots[2].cards.size(), 1u);
    EXPECT_EQ(game.table.slots[3].cards.size(), 2u);
    int deals = 1;
    while (game.dealable && deals < 20) {
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 9);
    EXPECT_EQ(game.table.slots[1].cards.size(), 10u);
    EXPECT_EQ(game.table.slots[2].cards.size(), 8u);
    EXPECT_EQ(game.table.slots[3].cards.size(), 9u);
    EXPECT_FALSE(game.click(kStock));
}

TEST(Bristol, WonWithEveryCardHomeLostWhenStuck) {
    Game game = open("bristol", 3);
    clear(game);
    set_piles(game, {{4, "AC 2D 3H 4S 5C 6D 7H 8S 9C 10D JH QS KC"}, {5, "AD 2H 3S 4C 5D 6H 7S 8C 9D 10H JS QC KD"},
                     {6, "AH 2S 3C 4D 5H 6S 7C 8D 9H 10S JC QD KH"}, {7, "AS 2C 3D 4H 5S 6C 7D 8H 9S 10C JD QH"},
                     {3, "KS"}});
    game.start_playing();
    game.double_click(3);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    for (bool stock_left : {false, true}) {
        Game stuck = open("bristol", 3);
        clear(stuck);
        set_piles(stuck, {{1, "5C"}, {8, "KC 9D"}, {9, "8H"}, {10, "9C 8S"}, {11, "KD 9S"}});
        if (stock_left) set_piles(stuck, {{kStock, "#2C"}});
        ASSERT_TRUE(drop(stuck, 9, 1, 8));
        // The eight of hearts could go on to the other nine, but only to shift it about.
        EXPECT_TRUE(can_drop(stuck, 8, 1, 11));
        EXPECT_EQ(stuck.state, stock_left ? GameState::Playing : GameState::Lost);
    }
}

TEST(Bristol, BelvedereStartsAFoundationWithAnAce) {
    Game game = open("bristol", 3);
    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Belvedere");
    EXPECT_FALSE(options[0].value);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(3), std::nullopt);
    ASSERT_EQ(game.table.slots[4].cards.size(), 1u);
    EXPECT_EQ(game.table.slots[4].cards[0].rank, 1);
    EXPECT_TRUE(game.table.slots[4].cards[0].face_up);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 24u);
    EXPECT_EQ(cards_on_table(game.table), 52u);
    EXPECT_EQ(game.table.message, "Foundations: 1/52  Stock: 24");
}

TEST(Bristol, HintsInOrder) {
    Game game = open("bristol", 3);
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, std::string_view>> piles;
        const char* hint;
    };
    const Case cases[] = {
        {"a card home", {{kStock, "#2C"}, {1, "7D"}, {8, "9C 8H"}, {9, "AS"}}, "Move the ace of spades onto an empty foundation."},
        {"a reserve card onto a fan", {{kStock, "#2C"}, {1, "7D"}, {8, "9C 8H"}, {9, "4S"}},
         "Move the seven of diamonds onto the eight of hearts."},
        {"a fan card that uncovers a low card", {{kStock, "#2C"}, {1, "JD"}, {8, "9C 8H"}, {9, "2S 7S"}},
         "Move the seven of spades onto the eight of hearts."},
        {"otherwise deal", {{kStock, "#2C"}, {1, "JD"}, {8, "9C 8H"}, {9, "QS 7S"}}, "Deal a card onto each reserve pile."},
    };
    for (const Case& c : cases) {
        clear(game);
        set_piles(game, c.piles);
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.what;
    }
}

TEST(Bristol, FollowingTheHintsWinsThisDeal) {
    Game game = open("bristol", 1);
    game_test::HintWalk walk = game_test::walk_hints(game, "bristol-hint-move");
    EXPECT_FALSE(walk.repeated);
    EXPECT_EQ(walk.deals, 9);
    EXPECT_EQ(game.state, GameState::Won);
}

// Deal 12 once ended Lost with 29 cards home where shifting two cards off
// their one-higher cards onto others dug out a third for home.
TEST(Bristol, FollowingTheHintsNoLossWhileShiftsDigOutACard) {
    game_test::expect_honest_end("bristol", 12, 400);
}

// Random play of deal 1 stopped here with the stock out: the jack of clubs
// can go onto the queen of hearts and the queen of clubs off its reserve
// onto the king, but nothing they uncover can go home, so the deal is over.
// With the ace of clubs where the seven lies, the same two moves bring it out.
TEST(Bristol, EndsWhereNoLineBringsACardHome) {
    struct Case {
        const char* what;
        const char* third_reserve;  // bottom card first
        GameState state;
    };
    const Case cases[] = {
        {"the moves left uncover nothing wanted", "10D 2S AC 9D QS 7C QC", GameState::Lost},
        {"the queen of clubs covers the ace", "10D 2S 7C 9D QS AC QC", GameState::Playing},
    };
    for (const Case& c : cases) {
        Game game = open("bristol", 1);
        clear(game);
        set_piles(game, {{1, "10S 5C 8S"}, {2, "JS 9H 10C 4C 3D"}, {3, c.third_reserve},
                         {4, "AH 2H 3S 4H 5H 6S 7H 8D 9C 10H JH QD KS"}, {5, "AS 2D 3C 4S 5D 6C 7D 8C 9S"},
                         {6, "AD 2C 3H 4D 5S 6H 7S 8H"}, {10, "JD 6D"}, {11, "KD JC"}, {15, "KC KH QH"}});
        game.start_playing();
        game.test_end_of_game();
        EXPECT_EQ(game.state, c.state) << c.what;
        EXPECT_FALSE(game.dealable) << c.what;
        const bool over = game.rules.hint(game.table) == "No moves are left. Undo some moves or start a new game.";
        EXPECT_EQ(over, c.state == GameState::Lost) << c.what << ": " << game.rules.hint(game.table);
    }
}

// Where the search behind the end test runs out of room before it can tell,
// the game plays on and the hints walk to new positions: here the ace comes
// out only after the four of spades shifts onto the other five and the five
// of diamonds over it goes onto the six, more than a search of two positions
// sees.
TEST(Bristol, PlaysOnWhereTheSearchCannotTell) {
    Game game = open("bristol", 3);
    clear(game);
    set_piles(game, {{8, "AS 5D 4S"}, {9, "KH 6C 5C"}, {10, "KD 7S 6H"}});
    ASSERT_TRUE(game.rules.interp->eval_str("(set! search-cap 2)"));
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Playing);
    const game_test::HintWalk walk = game_test::walk_hints(game, "bristol-hint-move");
    EXPECT_FALSE(walk.repeated);
    EXPECT_EQ(game.table.slots[4].cards.size(), 1u);
    // No two comes up: the four shifting between the fives changes nothing.
    EXPECT_EQ(game.state, GameState::Lost);
}

}  // namespace
