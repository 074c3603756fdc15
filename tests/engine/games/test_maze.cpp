// Maze: cell p is slot p (row p / 9, column p % 9); the cells form a ring.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game_fixture.h"
#include "game_search.h"

namespace {

using namespace game_test;

// The slot whose top card is named name, or the table's slot count.
size_t slot_of(const Game& game, const std::string& name) {
    for (size_t s = 0; s < game.table.slots.size(); ++s) {
        const auto& cards = game.table.slots[s].cards;
        if (!cards.empty() && cards.back().face_up && card_name(cards.back()) == name) return s;
    }
    return game.table.slots.size();
}

// "Move X onto Y." split into X and Y; empty strings for another sentence.
std::pair<std::string, std::string> move_hint(const std::string& hint) {
    const std::string prefix = "Move ", middle = " onto ";
    size_t at = hint.find(middle);
    if (hint.rfind(prefix, 0) != 0 || at == std::string::npos || hint.back() != '.') return {};
    return {hint.substr(prefix.size(), at - prefix.size()), hint.substr(at + middle.size(), hint.size() - 1 - at - middle.size())};
}

void set_cells(Game& game, const std::vector<std::pair<size_t, std::string_view>>& cells) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
    set_piles(game, cells);
}

// Every cell at once, in reading order ("" for a gap).
void set_ring(Game& game, const char* const (&ring)[54]) {
    std::vector<std::pair<size_t, std::string_view>> cells;
    for (size_t p = 0; p < 54; ++p) cells.emplace_back(p, ring[p]);
    set_cells(game, cells);
}

TEST(Maze, DealsFortyEightCardsWithSixGapsAndNoKings) {
    Game game = open("maze", 6);
    ASSERT_EQ(game.table.slots.size(), 54u);
    size_t gaps = 0;
    for (size_t p = 0; p < 54; ++p) {
        const Slot& slot = game.table.slots[p];
        EXPECT_EQ(slot.x, static_cast<double>(p % 9));
        EXPECT_EQ(slot.y, static_cast<double>(p / 9));
        if (slot.cards.empty()) {
            ++gaps;
            continue;
        }
        EXPECT_TRUE(slot.cards[0].face_up);
        EXPECT_NE(slot.cards[0].rank, 13);
    }
    EXPECT_TRUE(game.table.slots[8].cards.empty());
    EXPECT_TRUE(game.table.slots[17].cards.empty());
    EXPECT_EQ(gaps, 6u);
    EXPECT_EQ(game.table.message, "");
    EXPECT_FALSE(game.dealable);
}

TEST(Maze, AGapTakesTheNextCardOfItsSuitTheOneBeforeOrAnAceAfterAQueen) {
    Game game = open("maze", 6);
    set_cells(game, {{0, "5H"}, {2, "8S"}, {10, "6H"}, {11, "7S"}, {20, "4H"},
                     {30, "QC"}, {32, "2C"}, {40, "AD"}, {41, "9S"}});
    struct Case {
        size_t from, to;
        bool allowed;
        const char* what;
    } cases[] = {
        {10, 1, true, "the card after the one before the gap"},
        {11, 1, true, "the card before the one after the gap"},
        {41, 1, false, "a card that is neither"},
        {40, 31, true, "an ace after a queen"},
        {32, 31, false, "a two after a queen"},
        {40, 1, false, "an ace after a five"},
        {20, 53, true, "round the ring: the last cell comes before the first"},
        {10, 0, false, "onto a card"},
        {11, 12, false, "into the gap the card leaves beside"},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, 1, c.to), c.allowed) << c.what;

    game.start_playing();
    const Table before = game.table;
    ASSERT_TRUE(game.click(10));  // a click moves the card to a gap it fits
    EXPECT_EQ(game.table.slots[1].cards, cards("6H"));
    EXPECT_TRUE(game.table.slots[10].cards.empty());
    expect_undo_redo_exact(game, before);
    EXPECT_FALSE(game.click(32));  // the two of clubs fits no gap
}

TEST(Maze, FourRunsAroundTheRingWin) {
    Game game = open("maze", 6);
    const char* const ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q"};
    std::vector<std::string> ring;
    for (const char* suit : {"C", "D", "H", "S"})
        for (const char* rank : ranks) ring.push_back(std::string(rank) + suit);
    ring.pop_back();                          // the queen of spades
    ring.insert(ring.begin() + 5, "QS");      // ... lies among the clubs
    for (Slot& slot : game.table.slots) slot.cards.clear();
    for (size_t p = 0; p < ring.size(); ++p) game.table.slots[p].cards = cards(ring[p]);
    game.start_playing();
    ASSERT_TRUE(drop(game, 5, 1, 48));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "44");
    // Once the game is won the hint names no move (it once went on naming
    // moves between the runs).
    EXPECT_NE(game_test::read_hint(game.hint()).kind, game_test::HintAction::Kind::Move) << game.hint();
}

TEST(Maze, NoCardThatFitsAGapLoses) {
    Game game = open("maze", 6);
    set_cells(game, {{0, "5H"}, {5, "6H"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 5, 1, 1));
    EXPECT_EQ(game.table.score, "1");
    EXPECT_EQ(game.state, GameState::Lost);
}

TEST(Maze, TheHintCompletesALinkThenBuildsInSuitAndSaysWhenNoLinkCanBeAdded) {
    Game game = open("maze", 6);
    set_cells(game, {{3, "QC"}, {40, "AD"}, {20, "5H"}, {22, "7H"}, {45, "6H"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the six of hearts onto the gap after the five of hearts.");
    set_piles(game, {{22, ""}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the six of hearts onto the gap after the five of hearts.");
    // Cards of three suits: moves are left, but none can ever add a link.
    set_piles(game, {{20, ""}});
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
}

// Where the hint says to drop its card: the gap after or before the card it
// names; the table's slot count when the hint names no move.
size_t hinted_gap(const Game& game, const std::string& where) {
    const std::string after = "the gap after ", before = "the gap before ";
    if (where.rfind(after, 0) == 0) return (slot_of(game, where.substr(after.size())) + 1) % 54;
    if (where.rfind(before, 0) == 0) return (slot_of(game, where.substr(before.size())) + 53) % 54;
    return game.table.slots.size();
}

// Follows the hints for at most `steps` moves: each must name a legal move
// and no position may come round again. Returns the moves made.
int follow_hints(Game& game, int steps) {
    game.start_playing();
    std::set<std::string> seen;
    int moves = 0;
    for (; moves < steps && game.state == GameState::Playing; ++moves) {
        std::string position;
        for (const Slot& slot : game.table.slots)
            position += slot.cards.empty() ? std::string("--") : card_name(slot.cards.back());
        EXPECT_TRUE(seen.insert(position).second) << "position came round again after " << moves << " moves";
        if (!seen.count(position) || seen.size() != static_cast<size_t>(moves) + 1) break;
        const std::string hint = game.rules.hint(game.table);
        auto [what, where] = move_hint(hint);
        if (what.empty()) {
            ADD_FAILURE() << "after " << moves << " moves the game is in play and the hint says: " << hint;
            break;
        }
        if (!drop(game, slot_of(game, what), 1, hinted_gap(game, where))) {
            ADD_FAILURE() << "after " << moves << " moves the hint names no legal move: " << hint;
            break;
        }
    }
    EXPECT_EQ(total_cards(game.table), 48u);
    return moves;
}

// Following the hints wins within `steps` moves. The sanitizer build, many
// times slower, checks only the first few hints.
void expect_hints_win(Game& game, int steps) {
#ifdef VORNELLE_SANITIZE
    follow_hints(game, 4);
    (void)steps;
#else
    const int moves = follow_hints(game, steps);
    EXPECT_EQ(game.state, GameState::Won) << "after " << moves << " moves, score " << game.table.score;
#endif
}

// Plays a deal by its hints: each names a legal move and no position comes
// round again (seed 2 once went back and forth from its 64th move).
TEST(Maze, FollowingTheHintsPlaysLegalMovesAndNeverComesBack) {
#ifdef VORNELLE_SANITIZE
    const int steps = 15;
#else
    const int steps = 90;
#endif
    Game game = open("maze", 2);
    follow_hints(game, steps);
}

// Seed 4 once came here by its hints and the hint gave up ("No move in sight
// adds a link") with the game in play: the hearts from the eight up must
// come after the seven, far past what the look-ahead sees. The hints now go
// on to positions the game has not been in, and win.
TEST(Maze, TheHintGoesOnWhereTheLookAheadSeesNoLink) {
    Game game = open("maze", 4);
    const char* const ring[54] = {
        "10C", "JC", "QC", "8H", "9H", "10H", "JH", "QH", "AS",  //
        "2S",  "3S", "4S", "5S", "6S", "7S",  "8S", "9S", "10S",  //
        "",    "",   "",   "",   "",   "JS",  "QS", "",   "AD",   //
        "2D",  "3D", "4D", "5D", "6D", "7D",  "8D", "9D", "10D",  //
        "JD",  "QD", "AH", "2H", "3H", "4H",  "5H", "6H", "7H",   //
        "AC",  "2C", "3C", "4C", "5C", "6C",  "7C", "8C", "9C"};
    set_ring(game, ring);
    game.start_playing();
    game.test_end_of_game();
    ASSERT_EQ(game.state, GameState::Playing);
    expect_hints_win(game, 120);
}

// Seed 14 once came to 41 of the 44 links by its hints and wandered for
// a thousand moves, as the missing links each wanted a run carried across
// the ring into gaps that first had to be brought beside it, beyond the
// look-ahead's sight. The hints now plan the gaps' way and the run's, and
// finish the deal.
TEST(Maze, TheHintsCarryRunsAcrossTheRingToFinish) {
    Game game = open("maze", 14);
    expect_hints_win(game, 300);
}

// Seed 14 came here by its hints, one link short of the win. The hint then
// named a move into a corner, a position whose only moves lead straight
// back here, and the next hint took it back: the hints went round. The hint
// keeps away from a corner as from a position the game has been in.
TEST(Maze, TheHintKeepsOutOfACornerWhoseMovesAllLeadBack) {
    Game game = open("maze", 14);
    const char* const ring[54] = {
        "AC", "2C", "3C", "4C", "5C", "6C",  "7C", "8C",  "9C",   //
        "10C", "JC", "QC", "",  "4S", "5S",  "6S", "7S",  "8S",   //
        "9S", "10S", "JS", "QS", "AS", "2S",  "3S", "",    "",    //
        "",   "",    "",   "AH", "2H", "3H",  "4H", "5H",  "6H",  //
        "7H", "8H",  "9H", "10H", "JH", "QH", "AD", "2D",  "3D",  //
        "4D", "5D",  "6D", "7D", "8D",  "9D", "10D", "JD", "QD"};
    set_ring(game, ring);
    follow_hints(game, 3);
}

// The positions the hint keeps away from are the game's undo history: undo
// forgets the position it takes back, so the hint may name that move again.
TEST(Maze, UndoForgetsThePositionsItTakesBack) {
    Game game = open("maze", 6);
    set_cells(game, {{0, "5H"}, {5, "9S"}, {10, "6H"}, {20, "7D"}, {22, "9D"}, {30, "3C"}, {31, "4C"}});
    game.start_playing();
    const std::string first = game.rules.hint(game.table);
    ASSERT_EQ(first, "Move the six of hearts onto the gap after the five of hearts.");
    ASSERT_TRUE(drop(game, 10, 1, 1));
    game.undo();
    EXPECT_EQ(game.rules.hint(game.table), first);
}

// Seed 20, played by its hints, came here after 1193 moves, and every move
// from here led back to a position it had been in: the hint took one, and
// play went round. Here each move is made and taken back by another move
// (not undone, so both positions stay in the game's past): the hints never
// take a move back, and once every move leads back the hint has nothing
// fresh to offer, while the game, whose verdict reads the position alone,
// plays on.
TEST(Maze, TheGamePlaysOnWhereEveryMoveLeadsBack) {
    Game game = open("maze", 20);
    const char* const ring[54] = {
        "",    "",    "2D", "3D", "4D", "5D", "6D", "",    "",     //
        "AH",  "2H",  "3H", "4H", "5H", "6H", "7H", "8H",  "9H",   //
        "10H", "JH",  "QH", "AS", "2S", "3S", "",   "",    "8C",   //
        "9C",  "10C", "JC", "QC", "AD", "7D", "8D", "9D",  "10D",  //
        "JD",  "QD",  "4S", "5S", "6S", "7S", "8S", "9S",  "10S",  //
        "JS",  "QS",  "AC", "2C", "3C", "4C", "5C", "6C",  "7C"};
    set_ring(game, ring);
    game.start_playing();
    game.test_end_of_game();
    ASSERT_EQ(game.state, GameState::Playing);
    const size_t out_and_back[][2] = {{26, 0}, {31, 1}, {32, 7}, {38, 24}, {53, 25}};
    for (const auto& [from, to] : out_and_back) {
        ASSERT_EQ(game.state, GameState::Playing);
        ASSERT_TRUE(drop(game, from, 1, to)) << from << " to " << to;
        const std::string hint = game.rules.hint(game.table);
        auto [what, where] = move_hint(hint);
        EXPECT_FALSE(slot_of(game, what) == to && hinted_gap(game, where) == from) << "the hint goes back: " << hint;
        ASSERT_TRUE(drop(game, to, 1, from)) << to << " back to " << from;
    }
    // Every move leads back to a position the game has been in, but that is
    // no loss: the verdict reads the position alone. The hint, which keeps
    // away from those positions, has nothing fresh to offer.
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Nothing useful is in sight, but the game can still go on: try a move of your own.");
    game.undo();  // forgets the last move: the way back to here is open again
    EXPECT_EQ(game.state, GameState::Playing);
}

}  // namespace
