// Gypsy: the deal, alternating-colour building with runs, foundation cards
// taken back, the Deal onto every pile, double-click home, the end.
// Slots: stock 0, foundations 1-8, tableau 9-16.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game_fixture.h"
#include "games/hint_play.h"
#include "games/hint_walk.h"
#include "games/honest_end.h"
#include "games/lookahead_moves.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kFirstHome = 1, kFirstPile = 9, kPiles = 8;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

std::string suit_up(char suit, int to = 13) {
    static const char* const names[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    std::string out;
    for (int r = 1; r <= to; ++r) out += std::string(names[r]) + suit + " ";
    return out;
}

TEST(Gypsy, DealsEightPilesOfThreeAndAStockOfEighty) {
    Game game = open("gypsy", 9);
    ASSERT_EQ(game.table.slots.size(), 17u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 80u);
    for (size_t i = 0; i < kPiles; ++i) {
        const Slot& home = game.table.slots[kFirstHome + i];
        const Slot& pile = game.table.slots[kFirstPile + i];
        EXPECT_TRUE(home.cards.empty());
        EXPECT_EQ(home.x, 2.0 + i);
        EXPECT_EQ(pile.x, 2.0 + i);
        EXPECT_EQ(pile.y, 1.0);
        ASSERT_EQ(pile.cards.size(), 3u);
        EXPECT_FALSE(pile.cards[0].face_up);
        EXPECT_FALSE(pile.cards[1].face_up);
        EXPECT_TRUE(pile.cards[2].face_up);
    }
    std::map<std::pair<int, int>, int> seen;
    for (const Slot& slot : game.table.slots)
        for (const Card& c : slot.cards) ++seen[{c.suit, c.rank}];
    EXPECT_EQ(seen.size(), 52u);
    for (const auto& [card, n] : seen) EXPECT_EQ(n, 2);
    EXPECT_EQ(game.table.score, "0");
    EXPECT_EQ(game.table.message, "Deals left: 10");
    EXPECT_TRUE(game.dealable);
}

TEST(Gypsy, WhereCardsMayGo) {
    Game game = open("gypsy", 9);
    clear(game);
    set_piles(game, {{kStock, "#2C"},
                     {1, "AH 2H"},
                     {9, "#5C 9S 8H 7C"},
                     {10, "10D"},
                     {11, "8D"},
                     {12, "3S"},
                     {13, "3H"},
                     {14, "KS QH 5S"},
                     {16, "6D"}});  // pile 15 is empty
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"a run of three onto a ten of the other colour", 9, 3, 10, true},
        {"eight onto a ten", 9, 2, 10, false},
        {"seven of clubs onto a red eight", 9, 1, 11, true},
        {"a face-down card", 9, 4, 15, false},
        {"two cards out of order", 14, 2, 15, false},
        {"black five onto a red six", 14, 1, 16, true},
        {"a run into the empty pile", 9, 3, 15, true},
        {"three of hearts home onto its two", 13, 1, 1, true},
        {"three of hearts onto an empty foundation", 13, 1, 2, false},
        {"two cards onto a foundation", 9, 2, 1, false},
        {"a foundation card back onto a black three", 1, 1, 12, true},
        {"a foundation card onto a red card", 1, 1, 13, false},
        {"off the stock", kStock, 1, 15, false},
        {"onto the stock", 13, 1, kStock, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    const Table before = game.table;
    ASSERT_TRUE(drop(game, 9, 3, 10));
    EXPECT_EQ(game.table.slots[9].cards, game_test::cards("5C"));
    expect_undo_redo_exact(game, before);
    ASSERT_TRUE(drop(game, 13, 1, 1));
    EXPECT_EQ(game.table.score, "3");
}

TEST(Gypsy, TenDealsOntoEveryPileEmptyOnesIncluded) {
    Game game = open("gypsy", 9);
    game.table.slots[kFirstPile + 3].cards.clear();
    const Table before = game.table;
    ASSERT_TRUE(game.click(kStock));
    expect_undo_redo_exact(game, before);
    for (size_t i = 0; i < kPiles; ++i)
        EXPECT_EQ(game.table.slots[kFirstPile + i].cards.size(), i == 3 ? 1u : 4u);
    EXPECT_EQ(game.table.message, "Deals left: 9");
    int deals = 1;
    while (game.dealable && deals < 20) {
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 10);
    EXPECT_EQ(game.table.message, "Deals left: 0");
    EXPECT_FALSE(game.click(kStock));
}

TEST(Gypsy, DoubleClickSendsACardHomeAndTheLastOneWins) {
    Game game = open("gypsy", 9);
    clear(game);
    const char suits[] = "CDHSCDH";
    for (size_t f = 0; f < 7; ++f) set_piles(game, {{kFirstHome + f, suit_up(suits[f])}});
    set_piles(game, {{8, suit_up('S', 11)}, {10, "KS"}, {12, "QS"}});
    game.start_playing();
    game.double_click(10);  // the king does not fit yet
    EXPECT_EQ(game.table.slots[10].cards.size(), 1u);
    game.double_click(12);
    EXPECT_EQ(game.state, GameState::Playing);
    game.double_click(10);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "104");
}

TEST(Gypsy, LostWhenTheStockIsOutAndNothingUsefulIsLeft) {
    for (bool stock_left : {false, true}) {
        Game game = open("gypsy", 9);
        clear(game);
        set_piles(game, {{9, "KS"}, {10, "QH"}, {11, "5C"}, {12, "9D"}, {13, "8D 7S"}});
        if (stock_left) set_piles(game, {{kStock, "#AC #2C #3C #4C #5C #6C #7C #8C"}});
        ASSERT_TRUE(drop(game, 10, 1, 9));
        EXPECT_EQ(game.state, stock_left ? GameState::Playing : GameState::Lost);
        EXPECT_EQ(game.rules.hint(game.table), stock_left
                                                   ? "Deal a new row of cards from the stock."
                                                   : "No moves are left. Undo some moves or start a new game.");
    }
}

// Cards still to turn up do not keep a deal going when no line of moves can
// ever bring a card home (no ace is left to start a foundation): the game
// ends at the move that makes it so, though moves that turn cards remain.
// With an ace under the five instead, the same move leaves it in play.
TEST(Gypsy, LostWhenNoLineBringsACardHomeThoughCardsAreStillToTurn) {
    struct Case {
        const char* under_five;  // the card the five of clubs lies on
        GameState state;
        const char* hint;
    };
    const Case cases[] = {
        {"#3D", GameState::Lost, "No moves are left. Undo some moves or start a new game."},
        {"#AS", GameState::Playing, "Move the five of clubs onto an empty tableau pile."},
    };
    for (const Case& c : cases) {
        Game game = open("gypsy", 9);
        clear(game);
        set_piles(game, {{9, "KS"}, {10, "KC"}, {11, "#2D QH"}, {12, std::string(c.under_five) + " 5C"}});
        ASSERT_TRUE(drop(game, 11, 1, 9));
        EXPECT_EQ(game.state, c.state) << c.under_five;
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.under_five;
    }
}

TEST(Gypsy, HintsInOrder) {
    Game game = open("gypsy", 9);
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, std::string>> piles;
        const char* hint;
    };
    const Case cases[] = {
        {"a card home first", {{9, "#2C 8D"}, {10, "9S"}, {11, "AH"}},
         "Move the ace of hearts onto an empty foundation."},
        {"then turn up a card", {{9, "#2C 8D"}, {10, "9S"}, {11, "4H"}},
         "Move the eight of diamonds onto the nine of spades."},
        {"then empty a pile", {{9, "KC 8D"}, {10, "9S"}, {11, "4H"}, {12, "5C"}},
         "Move the four of hearts onto the five of clubs."},
    };
    for (const Case& c : cases) {
        clear(game);
        set_piles(game, {{kStock, "#KD #KD #KS #KS #KC #KC #KH #KH"}});  // a stock to deal: the deal goes on
        for (const auto& [slot, names] : c.piles) set_piles(game, {{slot, names}});
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.what;
    }
}

// A foundation card comes back when that lets more cards go home: the five
// of hearts onto the six, the four of spades onto it, and the ace and two
// of spades home. Once it is back, the four goes onto it, not the five home.
TEST(Gypsy, TheHintTakesAFoundationCardBackWhenMoreCardsThenGoHome) {
    Game game = open("gypsy", 9);
    clear(game);
    set_piles(game, {{1, "AH 2H 3H 4H"}, {9, "6S"}, {10, "#AS 4S"}, {11, "KC 5H"}, {12, "KC 2S"}, {13, "KH"},
                     {14, "KH"}, {15, "KS"}, {16, "KD"}});
    ASSERT_TRUE(drop(game, 11, 1, 1));
    EXPECT_EQ(game.rules.hint(game.table), "Move the five of hearts onto the six of spades.");
    ASSERT_TRUE(drop(game, 1, 1, 9));
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Move the four of spades onto the five of hearts.");
}

// A card taken back by the player can go home again, with the six after it:
// the hint says so rather than that no moves are left.
TEST(Gypsy, TheHintSendsACardTakenBackHomeAgain) {
    Game game = open("gypsy", 9);
    clear(game);
    set_piles(game, {{1, "AH 2H 3H 4H"}, {9, "6C"}, {10, "KS 5H"}, {11, "KC"}, {12, "KC 6H"}, {13, "KH"},
                     {14, "KH"}, {15, "KS"}, {16, "KD"}});
    ASSERT_TRUE(drop(game, 10, 1, 1));
    ASSERT_TRUE(drop(game, 1, 1, 9));
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Move the five of hearts onto the four of hearts.");
    ASSERT_TRUE(drop(game, 9, 1, 1));
    EXPECT_EQ(game.rules.hint(game.table), "Move the six of hearts onto the five of hearts.");
    ASSERT_TRUE(drop(game, 12, 1, 1));
    EXPECT_EQ(game.state, GameState::Lost);
}

// Deals that once ended Lost while a short line still brought a card home.
// 42: three moves (the seven of diamonds and the king of spades into the two
// empty piles, the four of clubs home); the look for any line home went
// first among positions where a card taken back from a foundation lay on
// top, wanted again, and ran out of room there. 23 and 35: five moves, the
// first taking a card back from a foundation for a run to go onto (23: the
// jack of diamonds onto the queen of clubs, the run from the ten of clubs
// onto it, the queen of spades onto the king of diamonds, the jack and queen
// of spades home; 35: the nine of clubs back, the run from the eight of
// hearts onto it, the run from the king of spades into the pile it emptied,
// the three of diamonds and the six of hearts home); the look dug down one
// line of moves that shift runs about and ran out of room there. 27: two
// lines of two moves sent a card home (the six of hearts into the empty pile
// and the seven of spades home, or the seven of diamonds there and the ten
// of clubs home, the jack of diamonds free to follow); the hint took the
// first it met, after which no card could go home, and every line home from
// there went back to a position the game had been in. One test per deal:
// each plays a whole deal by its hints, minutes for the four together.
class GypsyDeal : public testing::TestWithParam<uint64_t> {};

TEST_P(GypsyDeal, FollowingTheHintsNoLossWhileALineHomeIsLeft) {
    game_test::expect_honest_end("gypsy", GetParam(), 400, 3000);
}

#ifdef VORNELLE_SANITIZE
const uint64_t honest_end_deals[] = {42};  // the checked build is many times slower: the normal build checks the others
#else
const uint64_t honest_end_deals[] = {42, 23, 35, 27};
#endif

INSTANTIATE_TEST_SUITE_P(Gypsy, GypsyDeal, testing::ValuesIn(honest_end_deals),
                         [](const testing::TestParamInfo<uint64_t>& info) {
                             return "deal_" + std::to_string(info.param);
                         });

// The searches' move list reads the piles from a table of top cards by rank
// and colour and leaves out only the moves that lead where another does: along
// the hints of a deal of each game it is exactly the drags the board takes,
// with every foundation alike, every empty pile alike, and neither a whole
// pile nor a foundation card into an empty one (a run length, an empty pile or
// a foundation card wrongly left out or let in shows here).
long gypsy_target(Game& game, size_t slot) {
    if (slot >= 1 && slot <= (game.table.slots.size() == 15 ? 4u : 8u)) return -1;
    return game.table.slots[slot].cards.empty() ? -2 : static_cast<long>(slot);
}

std::set<lookahead::MoveKey> gypsy_board_moves(Game& game) {
    std::set<lookahead::MoveKey> out;
    const size_t slots = game.table.slots.size();
    for (size_t from = 1; from < slots; ++from) {
        const size_t size = game.table.slots[from].cards.size();
        for (size_t n = 1; n <= size; ++n)
            for (size_t to = 1; to < slots; ++to) {
                const bool into_empty = gypsy_target(game, to) == -2;
                const bool left_out = into_empty && (n == size || gypsy_target(game, from) == -1);
                if (to != from && !left_out && can_drop(game, from, n, to))
                    out.insert({from, n, gypsy_target(game, to)});
            }
    }
    return out;
}

TEST(Gypsy, TheSearchesTryEveryDistinctDragAlongTheHints) {
    const std::vector<std::string> deals = {"Deal a new row of cards from the stock."};
    for (const char* id : {"gypsy", "giant", "westhaven"}) {
        Game game = open(id, 4);
        game.start_playing();
        int checked = 0;
        for (int step = 0; step < 40 && game.state == GameState::Playing; ++step) {
            EXPECT_EQ(lookahead::script_moves(game, "search-moves", gypsy_target), gypsy_board_moves(game))
                << id << " step " << step;
            ++checked;
            if (game_test::play_hints(game, 3, deals) == 0) break;
        }
        EXPECT_GT(checked, 10) << id;
    }
}

// Following the hints makes progress in every game built on these rules: no
// position comes round twice, and the game comes to an end.
TEST(Gypsy, FollowingTheHintsNeverGoesInCircles) {
#ifdef VORNELLE_SANITIZE
    const uint64_t seeds[] = {1};  // the checked build is many times slower: part of one game each
    const int steps = 30;
#else
    const uint64_t seeds[] = {1, 2};
    const int steps = 600;
#endif
    for (const char* id : {"gypsy", "giant", "westhaven"})
        for (uint64_t seed : seeds) {
            Game game = open(id, seed);
            game_test::HintWalk walk = game_test::walk_hints(game, "gypsy-hint-move", steps);
            EXPECT_FALSE(walk.repeated) << id << " seed " << seed;
            EXPECT_GT(walk.moves, 20) << id << " seed " << seed;
            // The walk ends the game, or stops where the hint sees nothing
            // useful in a deal no proof here shows dead: it plays on.
            if (steps == 600 && game.state == GameState::Playing) {
                EXPECT_EQ(game.rules.hint(game.table), "Nothing useful is in sight, but the game can still go on: try a move of your own.") << id << " seed " << seed;
            }
        }
}

// Later deals whose hint play ended Lost while a short line still sent a card
// home: 213 with 51 cards home (seven moves sent the last one home) and 206
// (six moves to a card home). The end test asked the hint, whose moves keep
// away from the positions the game has been in, so a deal ended where only
// those moves led on. The verdict now reads the position alone.
TEST(Gypsy, HintPlayOfLaterDealsLosesNoneWithALineHomeLeft) {
    for (uint64_t seed : {213, 206}) game_test::expect_honest_end("gypsy", seed, 600, 3000);
}

}  // namespace
