// Wall: courses from the back at slots 0-7, 8-14, 15-22 and 23-29; stock 30,
// waste 31, discard pile 32.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "game_search.h"

namespace {

using namespace game_test;

// The slot whose top card is named name, or the table's slot count.
size_t slot_of(const Game& game, const std::string& name) {
    // Only face-up top cards are compared, so the card on a face-down stock is never matched.
    // Waste and discard pile are searched as well as the wall, which lets a hint's waste card be
    // found by the same call. In a full deck a name occurs once, so the first match is the only
    // one.
    for (size_t s = 0; s < game.table.slots.size(); ++s) {
        const auto& cards = game.table.slots[s].cards;
        if (!cards.empty() && cards.back().face_up && card_name(cards.back()) == name) return s;
    }
    return game.table.slots.size();
}

constexpr size_t kStock = 30, kWaste = 31, kDiscard = 32;

// The courses hold 8, 7, 8 and 7 bricks, 30 in all, which leaves 52 - 30 = 22 cards for the stock.
TEST(Wall, ThirtyBricksInFourCoursesAndTwentyTwoInTheStock) {
    Game game = open("wall", 3);
    ASSERT_EQ(game.table.slots.size(), 33u);
    // Every second course is shifted half a unit to the right and each course starts half a unit
    // lower than the one behind it, so neighbouring courses overlap. Halves are exact in a double,
    // so plain equality works here.
    const double xs[4] = {0, 0.5, 0, 0.5}, ys[4] = {0, 0.5, 1, 1.5};
    const size_t firsts[4] = {0, 8, 15, 23};
    for (size_t course = 0; course < 4; ++course) {
        const Slot& first = game.table.slots[firsts[course]];
        EXPECT_EQ(first.x, xs[course]);
        EXPECT_EQ(first.y, ys[course]);
    }
    for (size_t slot = 0; slot < 30; ++slot) {
        ASSERT_EQ(game.table.slots[slot].cards.size(), 1u);
        EXPECT_TRUE(game.table.slots[slot].cards[0].face_up);
        EXPECT_EQ(game.drag_valid(slot, 0), slot >= 23) << slot;  // only the front course is free
    }
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 22u);
    EXPECT_EQ(game.table.slots[kStock].x, 2.0);
    EXPECT_EQ(game.table.slots[kStock].y, 2.5);
    EXPECT_EQ(game.table.score, "0");
    EXPECT_EQ(game.table.message, "Stock left: 22   Redeals left: 2");
}

TEST(Wall, PairsOfThirteenAndKingsLeaveTheWall) {
    Game game = open("wall", 3);
    clear_table(game);
    // The seven of spades in slot 15 lies under the six in slot 23. That gives both sixes a
    // partner they must not take yet, while the seven of clubs in slot 24 is free for either.
    set_piles(game, {{23, "6H"}, {24, "7C"}, {25, "KD"}, {15, "7S"}, {kWaste, "6D"}, {kStock, "#2C"}});
    struct Case {
        size_t from, to;
        bool allowed;
        const char* what;
    } cases[] = {
        {23, 24, true, "a six and a seven, both free"},
        {23, 15, false, "a pair where one covers the other"},
        {kWaste, 24, true, "the waste six with a free seven"},
        {kWaste, 15, false, "the waste six with a covered seven"},
        {24, kWaste, true, "a free seven onto the waste six"},
        {23, kWaste, false, "a six onto a six"},
        {25, kDiscard, true, "a free king alone"},
        {24, kDiscard, false, "a seven alone"},
    };
    // All eight questions are put to the same table. Pairs count by their sum, 6 + 7 = 13, and
    // work in both directions between wall and waste, while the king is 13 by itself and goes
    // straight to the discard pile.
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, 1, c.to), c.allowed) << c.what;

    game.start_playing();
    const Table before = game.table;
    ASSERT_TRUE(drop(game, 23, 1, 24));
    // Dropping a brick on its partner does not stack them: both cards go to the discard pile and
    // both slots are left empty.
    EXPECT_EQ(game.table.slots[kDiscard].cards.size(), 2u);
    EXPECT_TRUE(game.table.slots[23].cards.empty());
    EXPECT_TRUE(game.table.slots[24].cards.empty());
    EXPECT_TRUE(game.drag_valid(15, 0));  // the seven of spades is uncovered now
    // The score counts the bricks gone: 26 were never there, two just left.
    EXPECT_EQ(game.table.score, "28");
    EXPECT_EQ(game.table.message, "Stock left: 1   Redeals left: 2");
    // The copy was taken before the drop, so undoing must bring back both bricks together with the
    // score and message.
    expect_undo_redo_exact(game, before);
    ASSERT_TRUE(game.click(25));  // a click removes a free king
    EXPECT_TRUE(game.table.slots[25].cards.empty());
    EXPECT_EQ(game.table.slots[kDiscard].cards.back(), game_test::card("KD"));
}

TEST(Wall, TheStockTurnsOverAsOftenAsTheOptionAllows) {
    struct Case {
        size_t option;
        // Without redeals the 22 stock cards are turned once. With two redeals there are three
        // passes of 22 and two steps that only turn the waste over, 66 + 2 = 68. The third option
        // never runs out, so its 200 is the limit of the loop below.
        int deals;
    } cases[] = {{0, 22}, {1, 22 * 3 + 2}, {2, 200}};
    for (const Case& c : cases) {
        Game game = open("wall", 3);
        game.set_option(c.option, true);
        // The option is set first and the same seed dealt again, so each case counts its turns
        // from a fresh deal of the same cards.
        ASSERT_EQ(game.deal_with_seed(3), std::nullopt);
        int deals = 0;
        while (game.dealable && deals < 200) {
            game.deal();
            ++deals;
        }
        EXPECT_EQ(deals, c.deals) << "option " << c.option;
    }
}

TEST(Wall, ClearingTheWallWinsAndNothingLeftToPairLoses) {
    Game game = open("wall", 3);
    clear_table(game);
    // One king is the last brick, with a card still in the stock: the win depends on the wall
    // alone, not on playing out the stock.
    set_piles(game, {{4, "KS"}, {kStock, "#5C"}, {kDiscard, "AC QC"}});
    game.start_playing();
    game.double_click(4);
    EXPECT_EQ(game.state, GameState::Won);
    // Thirty bricks gone account for 30 points; the finished game is expected to stand 20 above
    // that.
    EXPECT_EQ(game.table.score, "50");

    Game lost = open("wall", 3);
    lost.set_option(0, true);  // No redeals
    ASSERT_EQ(lost.deal_with_seed(3), std::nullopt);
    clear_table(lost);
    // The turned two and the five make 7, not 13, and with the stock empty and no redeal nothing
    // else can come, so this single deal must end the game.
    set_piles(lost, {{23, "5C"}, {kStock, "#2D"}});
    lost.start_playing();
    lost.deal();
    EXPECT_EQ(lost.state, GameState::Lost);

    // With redeals left, a card in the stock that will pair keeps the game open.
    Game open_game = open("wall", 3);
    clear_table(open_game);
    // Piles are written bottom first, so the two of diamonds is turned first and the eight second.
    // The eight would pair with the five, 8 + 5 = 13, but the test deals past it to see that a
    // missed pair still counts while it can come round again.
    set_piles(open_game, {{23, "5C"}, {kStock, "#8D #2D"}});
    open_game.start_playing();
    open_game.deal();
    open_game.deal();
    open_game.deal();  // the waste turns over
    EXPECT_EQ(open_game.state, GameState::Playing);
}

TEST(Wall, TheHintPrefersARemovalThatUncoversABrick) {
    Game game = open("wall", 3);
    clear_table(game);
    // Two free pairs; only the second lies on a brick.
    set_piles(game, {{23, "3S"}, {24, "10D"}, {26, "4H"}, {27, "9C"}, {19, "2C"}, {kStock, "#5C"}});
    // Both pairs make 13, 3 + 10 and 4 + 9, but slots 26 and 27 cover the brick in slot 19, so the
    // later pair is preferred.
    EXPECT_EQ(game.rules.hint(game.table), "Remove the four of hearts and the nine of clubs together.");
    // An empty string clears the slot. With nothing under either pair the preference falls away
    // and the pair in the lower slots is named.
    set_piles(game, {{19, ""}});
    EXPECT_EQ(game.rules.hint(game.table), "Remove the three of spades and the ten of diamonds together.");
    set_piles(game, {{23, ""}, {24, ""}, {26, ""}, {27, ""}, {0, "5D"}});  // two bricks left, no pair
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card from the stock.");
}

// Plays deals by their hints: each names a legal removal, and the game ends.
TEST(Wall, FollowingTheHintsPlaysLegalMovesToTheEnd) {
    for (uint64_t seed : {1, 2, 3}) {
        Game game = open("wall", seed);
        game.start_playing();
        int removals = 0;
        // The step limit keeps a game that fails to end from hanging the test; the state check
        // after the loop then reports it.
        for (int step = 0; step < 400 && game.state == GameState::Playing; ++step) {
            const std::string hint = game.rules.hint(game.table);
            if (hint == "Deal a new card from the stock." || hint == "Turn the waste back over into the stock.") {
                ASSERT_TRUE(game.dealable);
                game.deal();
                continue;
            }
            const std::string remove = "Remove ", together = " together.", joint = " and ";
            // Searching backwards from position 0 can only match at the very start, so this is a
            // test for the prefix.
            ASSERT_EQ(hint.rfind(remove, 0), 0u) << hint;
            if (hint.ends_with(together)) {
                // "Remove the four of hearts and the nine of clubs together." is cut to "the four
                // of hearts and the nine of clubs", then split at " and ". Each half keeps its
                // article, since slot_of compares it with the full card name.
                std::string pair = hint.substr(remove.size(), hint.size() - remove.size() - together.size());
                size_t at = pair.find(joint);
                ASSERT_TRUE(drop(game, slot_of(game, pair.substr(0, at)), 1, slot_of(game, pair.substr(at + joint.size()))))
                    << hint;
            } else {
                // A hint without "together" names a single card, which a click removes; the extra
                // 1 cuts the full stop.
                ASSERT_TRUE(game.click(slot_of(game, hint.substr(remove.size(), hint.size() - remove.size() - 1)))) << hint;
            }
            ++removals;
        }
        // Guards against a game that passes by dealing only, without a removal ever being tried.
        EXPECT_GT(removals, 0);
        EXPECT_TRUE(game.state == GameState::Won || game.state == GameState::Lost) << "seed " << seed;
        // Removed cards move to the discard pile, so the table still holds the whole deck at the
        // end.
        EXPECT_EQ(total_cards(game.table), 52u);
        // Won or lost, the ended game offers no Deal, whatever the stock holds.
        EXPECT_FALSE(game.dealable) << "seed " << seed;
        const std::string hint = game.rules.hint(game.table);
        EXPECT_EQ(read_hint(hint).kind, HintAction::Kind::Over) << "seed " << seed << ": " << hint;
    }
}

}  // namespace
