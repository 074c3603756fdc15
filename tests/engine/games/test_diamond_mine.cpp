// Diamond Mine: the deal, where cards may go (diamonds only home, nothing on
// a diamond), the round-the-corner foundation, the double win condition,
// scoring, the end and the choice of a first diamond.
// Slots: foundation 0, tableau 1-13.
#include <gtest/gtest.h>

#include <set>

#include "game_fixture.h"
#include "games/hint_walk.h"
#include "games/honest_end.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

std::string run_of(char suit, int from = 13, int to = 1) {
    static const char* const names[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    std::string out;
    for (int r = from; r >= to; --r) out += std::string(names[r]) + suit + " ";
    return out;
}

TEST(DiamondMine, DealsThirteenPilesOfFour) {
    Game game = open("diamond-mine", 13);
    ASSERT_EQ(game.table.slots.size(), 14u);
    EXPECT_TRUE(game.table.slots[0].cards.empty());
    EXPECT_EQ(game.table.slots[0].x, 6.0);
    std::set<std::pair<int, int>> seen;
    for (size_t i = 1; i <= 13; ++i) {
        const std::vector<Card>& pile = game.table.slots[i].cards;
        ASSERT_EQ(pile.size(), 4u);
        for (size_t k = 0; k < 3; ++k) EXPECT_FALSE(pile[k].face_up);
        EXPECT_TRUE(pile[3].face_up);
        for (const Card& c : pile) seen.insert({c.suit, c.rank});
    }
    EXPECT_EQ(seen.size(), 52u);
    EXPECT_EQ(game.table.message, "Diamonds: 0/13  Suits sorted: 0/3");
    EXPECT_EQ(game.table.score, "0");
    EXPECT_FALSE(game.dealable);
}

TEST(DiamondMine, WhereCardsMayGo) {
    Game game = open("diamond-mine", 13);
    clear(game);
    set_piles(game, {{1, "#2C 9S 8H 7C"}, {2, "10D"}, {3, "10C"}, {4, "5D 4S"}, {5, "8S"}, {7, "KH"}, {8, "6D"},
                     {9, "JD"}});  // pile 6 is empty
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"a run of mixed suits onto a ten", 1, 3, 3, true},
        {"a run onto a diamond", 1, 3, 2, false},
        {"seven onto an eight of another suit", 1, 1, 5, true},
        {"a run into the empty pile", 1, 3, 6, true},
        {"a diamond into the empty pile", 2, 1, 6, false},
        {"a diamond onto a card one higher", 8, 1, 5, false},
        {"any diamond starts the foundation", 2, 1, 0, true},
        {"a diamond with a card on it", 4, 2, 6, false},
        {"a card off a diamond into the empty pile", 4, 1, 6, true},
        {"a king only into the empty pile", 7, 1, 3, false},
        {"a club onto the foundation", 3, 1, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    const Table before = game.table;
    ASSERT_TRUE(drop(game, 2, 1, 0));
    expect_undo_redo_exact(game, before);
    EXPECT_FALSE(can_drop(game, 8, 1, 0));  // the six does not follow the ten
    EXPECT_TRUE(can_drop(game, 9, 1, 0));
    EXPECT_FALSE(game.drag_valid(0, 0));    // nothing comes back
    game.double_click(9);
    EXPECT_EQ(game.table.slots[0].cards.size(), 2u);
    EXPECT_EQ(game.table.message, "Diamonds: 2/13  Suits sorted: 0/3");
}

TEST(DiamondMine, TheFoundationTurnsTheCorner) {
    Game game = open("diamond-mine", 13);
    clear(game);
    set_piles(game, {{0, "QD KD"}, {1, "AD"}, {2, "2D"}});
    EXPECT_FALSE(can_drop(game, 2, 1, 0));
    ASSERT_TRUE(drop(game, 1, 1, 0));
    EXPECT_TRUE(can_drop(game, 2, 1, 0));
}

TEST(DiamondMine, WonWithTheDiamondsHomeAndThreeSortedSuits) {
    Game game = open("diamond-mine", 13);
    clear(game);
    set_piles(game, {{0, "3D 4D 5D 6D 7D 8D 9D 10D JD QD KD AD"}, {2, run_of('C')}, {5, run_of('H')},
                     {9, run_of('S')}, {11, "2D"}});
    game.start_playing();
    game.double_click(11);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
    EXPECT_EQ(game.table.message, "Diamonds: 13/13  Suits sorted: 3/3");
}

TEST(DiamondMine, DiamondsHomeIsNotEnough) {
    Game game = open("diamond-mine", 13);
    clear(game);
    set_piles(game, {{0, run_of('D')}, {1, run_of('C', 13, 2)}, {2, "AC"}, {3, run_of('H')}, {4, "KS"},
                     {5, run_of('S', 12, 1)}});
    ASSERT_TRUE(drop(game, 2, 1, 1));  // clubs sorted
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.table.score, "39");
    ASSERT_TRUE(drop(game, 5, 12, 4));  // spades sorted too
    EXPECT_EQ(game.state, GameState::Won);

    // Stuck before the suits are sorted: lost.
    Game stuck = open("diamond-mine", 13);
    clear(stuck);
    set_piles(stuck, {{0, run_of('D')}, {1, "KC"}, {2, "KH"}, {3, "QC"}});
    ASSERT_TRUE(drop(stuck, 3, 1, 1));
    EXPECT_EQ(stuck.state, GameState::Lost);
}

TEST(DiamondMine, Hints) {
    Game game = open("diamond-mine", 13);
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, std::string>> piles;
        const char* hint;
    };
    const Case cases[] = {
        {"the first diamond whose successor is nearest the top",
         {{1, "5D 2C 3C 4D"}, {2, "9D"}, {3, "10D"}, {4, "6C"}},
         "Move the nine of diamonds onto the empty foundation."},
        {"the next diamond", {{0, "9D"}, {1, "#2C 8H"}, {2, "9C"}, {3, "10D"}},
         "Move the ten of diamonds onto the nine of diamonds."},
        {"turn up a card that may be a diamond", {{1, "#2D 8H"}, {2, "9C"}, {3, "7S"}, {4, "8S"}},
         "Move the eight of hearts onto the nine of clubs."},
        {"uncover a diamond", {{1, "5D 8H"}, {2, "9C"}, {3, "7S"}, {4, "8S"}},
         "Move the eight of hearts onto the nine of clubs."},
        // Over while cards can still move: nothing they do brings the goal closer.
        {"no diamond left to come home, only clubs to join", {{1, "9H 8C"}, {2, "9C"}, {3, "KS"}},
         "No more diamonds can come home. Undo some moves or start a new game."},
        {"the next diamond under a later one", {{0, "9D"}, {1, "#2C 10D JD"}, {2, "9C"}, {3, "8H"}},
         "No more diamonds can come home. Undo some moves or start a new game."},
        {"the next diamond face down under a later one", {{0, "9D"}, {1, "#10D QD"}, {2, "9C"}, {3, "#JD 8H"}},
         "No more diamonds can come home. Undo some moves or start a new game."},
        // Dead too, but the clubs can be split among the empty piles in more
        // ways than the search sees, and no proof here reaches it: it plays on.
        {"the diamonds home, a suit missing", {{0, run_of('D')}, {1, run_of('C')}, {2, "KH"}},
         "Nothing useful is in sight, but the game can still go on: try a move of your own."},
    };
    for (const Case& c : cases) {
        clear(game);
        for (const auto& [slot, names] : c.piles) set_piles(game, {{slot, names}});
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.what;
    }
}

// The only way on: the lone eight of spades leaves its pile, and the king
// then moves into the space and turns up the card under it. Nothing else
// can move: diamonds wait for the ten, aces lie where nothing fits. The game
// goes on while that card may be the ten; where the deal has another card
// there, no diamond can ever come home and the game is over at once.
void lay_out_one_way_on(Game& game, const char* under_the_king) {
    clear(game);
    set_piles(game, {{0, "9D"}, {1, "8S"}, {2, "9H"}, {3, under_the_king}, {4, "2D"}, {5, "3D"}, {6, "4D"},
                     {7, "5D"}, {8, "6D"}, {9, "7D"}, {10, "8D"}, {11, "AC"}, {12, "AH"}, {13, "AS"}});
    game.start_playing();
    game.test_end_of_game();
}

TEST(DiamondMine, EmptyingAPileThatLetsACardTurnUpKeepsTheGameGoing) {
    Game game = open("diamond-mine", 13);
    lay_out_one_way_on(game, "#10D KH");
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Move the eight of spades onto the nine of hearts.");
    ASSERT_TRUE(drop(game, 1, 1, 2));
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Move the king of hearts onto an empty tableau pile.");
    ASSERT_TRUE(drop(game, 3, 1, 1));
    ASSERT_TRUE(game.table.slots[3].cards.back().face_up);
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Move the ten of diamonds onto the nine of diamonds.");
    game.double_click(3);
    // The jack of diamonds is nowhere: nothing more can come home.
    EXPECT_EQ(game.table.slots[0].cards.size(), 2u);
    EXPECT_EQ(game.state, GameState::Lost);

    Game dead = open("diamond-mine", 13);
    lay_out_one_way_on(dead, "#4C KH");
    EXPECT_EQ(dead.state, GameState::Lost);
}

// Where random play of deal 6 left off: the two of diamonds, next for the
// foundation, lies face down under the seven of diamonds, so no diamond can
// come home again, though cards can still go back and forth and a card can
// still turn up. The game is over.
TEST(DiamondMine, ADealWhoseNextDiamondIsWalledInEnds) {
    Game game = open("diamond-mine", 6);
    clear(game);
    set_piles(game, {{0, "AD"},
                     {1, "#AH #2D #7S 7D"},
                     {2, "#4S #9S 9D"},
                     {3, "#3H #5H #6D KD"},
                     {4, "#3S #KH 8H"},
                     {5, "8C 7H 6C"},
                     {6, "#5D #7C #9H KS QH JC"},
                     {7, "#QC #3C 4H"},
                     {8, "#QD #JD AC"},
                     {9, "#2C #2S #3D 6H"},
                     {10, "#4C #5S #4D KC QS JS 10S"},
                     {11, "#8D #8S 10C"},
                     {12, "#2H #5C #10H AS"},
                     {13, "#10D #JH #9C 6S"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 5, 2, 4));
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No more diamonds can come home. Undo some moves or start a new game.");
}

// Deal 3 is over after its first diamond comes home (no other can follow),
// so one hinted move is all a walk can ask of every deal.
TEST(DiamondMine, FollowingTheHintsNeverGoesInCircles) {
    game_test::expect_hint_walks_end("diamond-mine", "diamond-hint-move", 0);
}

// Deal 202 ended Lost by its hints at a score of 4 while four moves finished
// a suit in its pile (score 17): the end test counted only diamonds while
// any were out, and asked the hint, which aims above the best the deal has
// reached. The score the rules count is the progress now.
TEST(DiamondMine, HintPlayEndsOnlyWhereTheScoreCanRiseNoMore) {
    game_test::expect_honest_end("diamond-mine", 202, 300, 3000, game_test::Progress::Kind::Score);
}

}  // namespace
