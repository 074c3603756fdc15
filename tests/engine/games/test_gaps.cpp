// Gaps: slot 13 * row + column, four rows of thirteen.
#include <gtest/gtest.h>

#include <sstream>

#include "game_fixture.h"

namespace {

using namespace game_test;

// The slot whose top card is named name, or the table's slot count.
size_t slot_of(const Game& game, const std::string& name) {
    // A card lying under another or face down is not found, since just the last card of each slot
    // is compared and it must be face up. The slot count that comes back for a missing card is no
    // valid index, so check it before using it on slots.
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
    // The order of these tests matters: an empty hint fails the prefix test first, so back() is
    // not called on an empty string, where it would be undefined.
    if (hint.rfind(prefix, 0) != 0 || at == std::string::npos || hint.back() != '.') return {};
    // The second length leaves out the closing period. In "Move X onto Y." the size is 14 and at
    // is 6, so X is the 1 character from 5, and Y is the 14 - 1 - 6 - 6 = 1 character from 12.
    return {hint.substr(prefix.size(), at - prefix.size()), hint.substr(at + middle.size(), hint.size() - 1 - at - middle.size())};
}

// Four rows of thirteen names, "_" for a gap.
void set_grid(Game& game, const std::vector<std::string>& rows) {
    // Writes the cards straight into the slots, without a move. A test that wants the position
    // judged must make a move afterwards or call test_end_of_game.
    for (size_t r = 0; r < rows.size(); ++r) {
        std::istringstream in(rows[r]);
        std::string name;
        // The column limit is tested before the next name is read, so names past the thirteenth
        // are ignored. A row that is too short leaves its remaining slots as they were, which is
        // why gaps have to be written out as "_".
        for (size_t c = 0; c < 13 && in >> name; ++c)
            game.table.slots[13 * r + c].cards = name == "_" ? std::vector<Card>{} : cards(name);
    }
}

// One move from a dead end: the queen of diamonds in slot 25 fits the gap in slot 23, after the
// jack. The other gaps, slots 12, 38 and 51, already follow kings, and slot 25 will follow the
// king of clubs once the queen has left.
const std::vector<std::string> kNearlyDone = {
    "2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KD _",
    "2D 3D 4D 5D 6D 7D 8D 9D 10D JD _ KC QD",
    "2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH _",
    "2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS KS _",
};

TEST(Gaps, DealsFourRowsAndTakesTheAcesOut) {
    Game game = open("gaps", 9);
    ASSERT_EQ(game.table.slots.size(), 52u);
    size_t gaps = 0;
    for (size_t i = 0; i < 52; ++i) {
        const Slot& slot = game.table.slots[i];
        // The column gives x and the row gives y; slot 14, for example, lies at x 1, y 1. The
        // division is done in whole numbers before the cast, so y has no fraction.
        EXPECT_EQ(slot.x, static_cast<double>(i % 13));
        EXPECT_EQ(slot.y, static_cast<double>(i / 13));
        if (slot.cards.empty()) {
            ++gaps;
            continue;
        }
        ASSERT_EQ(slot.cards.size(), 1u);
        EXPECT_TRUE(slot.cards[0].face_up);
        // Rank 1 is the ace. Four aces out of 52 cards leave 48, which matches the four gaps
        // counted below.
        EXPECT_NE(slot.cards[0].rank, 1);
    }
    EXPECT_EQ(gaps, 4u);
    EXPECT_EQ(game.table.message, "Redeals left: 2");
    EXPECT_TRUE(game.dealable);
}

TEST(Gaps, AGapTakesTheNextCardOfItsLeftNeighborOrATwoAtTheLeftEnd) {
    Game game = open("gaps", 9);
    // The gaps are slots 2, 13, 41 and 42. They cover the different kinds: after a card that has a
    // successor, at the left end of a row, after a king, and after another gap.
    set_grid(game, {"2H 3H _ 9C 9D 9S 10C 10D 10S JC JD JS 4H",
                    "_ 5H 6H 7H 8H 9H 10H JH QH KH 3C 4C 5C",
                    "6C 7C 8C 2C 2D 3D 4D 5D 6D 7D 8D QC KC",
                    "QS KS _ _ 2S 3S 4S 5S 6S 7S 8S 9S 10H"});
    struct Case {
        size_t from, to;
        bool allowed;
        const char* what;
    } cases[] = {
        {12, 2, true, "the next heart after the three"},
        {14, 2, false, "a heart two ranks up"},
        {29, 13, true, "a two into a gap at the left end"},
        {12, 13, false, "a four into a gap at the left end"},
        {12, 41, false, "the gap after a king"},
        {30, 41, false, "a two after a king"},
        {38, 43, false, "onto a card"},
    };
    // Each drop is only asked about and not made, so the cases all see the same grid and their
    // order does not matter.
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, 1, c.to), c.allowed) << c.what;
    // Nothing fits the gap after the gap.
    for (size_t from = 0; from < 52; ++from)
        if (!game.table.slots[from].cards.empty()) {
            EXPECT_FALSE(can_drop(game, from, 1, 42)) << from;
        }

    // The twos could legally go to the left end in slot 13 as well, so this also fixes which of
    // several legal moves the hint prefers.
    EXPECT_EQ(game.rules.hint(game.table), "Move the four of hearts onto the gap after the three of hearts.");
    game.start_playing();
    const Table before = game.table;
    ASSERT_TRUE(game.click(12));  // a click sends the card to its gap
    EXPECT_EQ(game.table.slots[2].cards, cards("4H"));
    EXPECT_TRUE(game.table.slots[12].cards.empty());
    expect_undo_redo_exact(game, before);
    EXPECT_FALSE(game.click(14));  // the six of hearts fits no gap
}

TEST(Gaps, ARedealKeepsTheRunsAndLeavesOneGapAfterEach) {
    Game game = open("gaps", 9);
    set_grid(game, {"2H 3H 4H 9C 9D 9S 10C 10D 10S JC JD JS _",
                    "_ 5H 6H 7H 8H 9H 10H JH QH KH 3C 4C 5C",
                    "2C 7C 8C 6C 2D 3D 4D 5D 6D 7D 8D QC KC",
                    "QS KS _ _ 2S 3S 4S 5S 6S 7S 8S 9S 10H"});
    const Table before = game.table;
    game.start_playing();
    ASSERT_TRUE(game.dealable);
    game.deal();
    // Length of the ordered run at the left of each row: 2H 3H 4H gives 3, the gap at the start of
    // the second row gives 0, the two of clubs before a seven gives 1, and a row starting with a
    // queen gives 0.
    const size_t runs[] = {3, 0, 1, 0};
    for (size_t r = 0; r < 4; ++r)
        for (size_t c = 0; c < 13; ++c) {
            const auto& cell = game.table.slots[13 * r + c].cards;
            // Cards inside a run must stay exactly where they were. Past the run the new cards
            // depend on the shuffle, so the test checks just that the cell at c == runs[r] is
            // empty and the others are filled; the gaps are slots 3, 13, 27 and 39.
            if (c < runs[r]) EXPECT_EQ(cell, before.slots[13 * r + c].cards) << r << "," << c;
            else EXPECT_EQ(cell.empty(), c == runs[r]) << r << "," << c;
        }
    EXPECT_EQ(total_cards(game.table), 48u);
    // The score is the sum of the run lengths, 3 + 0 + 1 + 0.
    EXPECT_EQ(game.table.score, "4");
    EXPECT_TRUE(game.table.message.ends_with("Redeals left: 1"));
    expect_undo_redo_exact(game, before);
    // The undo and redo check has to leave the first redeal in force, or this second one would not
    // bring the count down to 0.
    game.deal();
    EXPECT_FALSE(game.dealable);
    EXPECT_TRUE(game.table.message.ends_with("Redeals left: 0"));

    game.set_option(0, true);  // Unlimited redeals
    ASSERT_EQ(game.deal_with_seed(9), std::nullopt);
    // Five redeals go well past the usual two, so a limit still in force would show up here.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(game.dealable);
        game.deal();
    }
    EXPECT_TRUE(game.table.message.ends_with("Redeals left: unlimited"));
}

TEST(Gaps, OrderedRowsWinAndBlockedGapsWithoutRedealsLose) {
    Game game = open("gaps", 9);
    std::vector<std::string> rows = kNearlyDone;
    rows[0] = "2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC _ KC";
    rows[1] = "2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD _";
    set_grid(game, rows);
    game.start_playing();
    // The king of clubs moves from slot 12 to slot 11, behind its queen. That completes the last
    // of four runs of twelve cards, hence the score of 48.
    ASSERT_TRUE(drop(game, 12, 1, 11));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "48");

    Game lost = open("gaps", 9);
    lost.start_playing();
    // Both redeals are used up first, because a game with a redeal left is not lost when its gaps
    // are blocked. The grid is set afterwards, as dealing would shuffle it.
    lost.deal();
    lost.deal();
    set_grid(lost, kNearlyDone);
    ASSERT_EQ(lost.state, GameState::Playing);
    ASSERT_TRUE(drop(lost, 25, 1, 23));  // the queen of diamonds; every gap then follows a king
    EXPECT_EQ(lost.state, GameState::Lost);
    EXPECT_EQ(lost.rules.hint(lost.table), "No moves are left. Undo some moves or start a new game.");

    // With no redeal left a gap that can still be filled is not enough: the
    // king of diamonds may move after the queen, but no fill ever lengthens
    // a run, so the deal is over.
    Game dead = open("gaps", 9);
    dead.start_playing();
    dead.deal();
    dead.deal();
    // The diamond run stops at the nine in slot 20, because slot 21 holds the jack and is no gap.
    // The king in slot 51 could still go to slot 24 behind the queen, but that is outside the run.
    set_grid(dead, {"2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC _",
                    "2D 3D 4D 5D 6D 7D 8D 9D JD 10D QD _ _",
                    "2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH _",
                    "2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS KS KD"});
    // No move is made from this grid, so the check for the end has to be called by hand.
    dead.test_end_of_game();
    EXPECT_EQ(dead.state, GameState::Lost);
    EXPECT_EQ(dead.rules.hint(dead.table), "No moves are left. Undo some moves or start a new game.");
}

// Plays deals by their hints: each names a legal move, and the game ends.
TEST(Gaps, FollowingTheHintsPlaysLegalMovesToTheEnd) {
    for (uint64_t seed : {1, 2, 3}) {
        Game game = open("gaps", seed);
        game.start_playing();
        int moves = 0;
        // The cap keeps hints that go round in circles from hanging the test. Such a game would
        // still be Playing after 600 steps and fail the check on the final state.
        for (int step = 0; step < 600 && game.state == GameState::Playing; ++step) {
            const std::string hint = game.rules.hint(game.table);
            // This sentence has no "Move X onto Y." form, so it must be handled before move_hint,
            // which would return empty strings for it.
            if (hint == "Redeal the cards that are not in order.") {
                ASSERT_TRUE(game.dealable);
                game.deal();
                continue;
            }
            auto [what, where] = move_hint(hint);
            ASSERT_FALSE(what.empty()) << hint;
            const std::string after = "the gap after ", start = "the gap at the start of row ";
            // A gap is named by its left neighbor, so the target is the slot after that card. A
            // gap at the left end is named by its row, counted from 1: row 3 gives 13 * (3 - 1) =
            // slot 26.
            size_t to = where.rfind(after, 0) == 0 ? slot_of(game, where.substr(after.size())) + 1
                                                   : 13 * (std::stoul(where.substr(start.size())) - 1);
            ASSERT_TRUE(drop(game, slot_of(game, what), 1, to)) << hint;
            ++moves;
        }
        EXPECT_GT(moves, 0);
        EXPECT_TRUE(game.state == GameState::Won || game.state == GameState::Lost) << "seed " << seed;
    }
}

}  // namespace
