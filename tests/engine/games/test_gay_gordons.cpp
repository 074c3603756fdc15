// Gay Gordons: reserve 0 (two cards fanned right), discard pile 1, tableau
// piles 2-11.
#include <gtest/gtest.h>

#include <set>

#include "game_fixture.h"

namespace {

using namespace game_test;

// kPile is the first of ten tableau piles, so the tests below write kPile + n for the others, up
// to slot 11.
constexpr size_t kReserve = 0, kDiscard = 1, kPile = 2;

TEST(GayGordons, DealLetsTheJacksPair) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Game game = open("gay-gordons", seed);
        ASSERT_EQ(game.table.slots.size(), 12u);
        EXPECT_EQ(slot_sizes(game.table), (std::vector<size_t>{2, 0, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}));
        EXPECT_EQ(game.table.slots[kReserve].expansion, SlotExpansion::ExpandedRight);
        // Highest number of jacks found in one tableau pile of this deal.
        int most = 0;
        for (size_t p = kPile; p < kPile + 10; ++p) {
            int jacks = 0;
            for (const Card& c : game.table.slots[p].cards) {
                EXPECT_TRUE(c.face_up);
                jacks += c.rank == 11;
            }
            most = std::max(most, jacks);
        }
        // Jacks pair only with each other. With three in one pile, the fourth could take one of
        // them, and the two left would lie one over the other in the same pile with no partner
        // elsewhere.
        EXPECT_LT(most, 3) << seed;
        if (game.table.slots[kReserve].cards.back().rank == 11) {
            // The limit is tighter when the upper reserve card is a jack: then no pile may hold
            // even two.
            EXPECT_LT(most, 2) << seed;
        }
    }
}

TEST(GayGordons, WhatPairs) {
    struct Case {
        const char* top;
        const char* dragged;
        bool allowed;
    };
    // Number cards pair when their ranks add up to 11, whatever the suits: 5 + 6 passes with two
    // clubs, while 5 + 5 and 4 + 6 fail. Jacks go with jacks, and a king goes with a queen of
    // another suit. The ace and queen, at 1 + 12, show that no other total is accepted.
    const Case cases[] = {
        {"AS", "10H", true}, {"5C", "6C", true},  {"2D", "9S", true},  {"5C", "5D", false},
        {"10H", "AS", true}, {"4C", "6D", false}, {"JC", "JD", true},  {"JC", "QD", false},
        {"KH", "QS", true},  {"QS", "KH", true},  {"KH", "QH", false}, {"KH", "KS", false},
        {"10C", "JC", false}, {"AC", "QD", false},
    };
    for (const Case& c : cases) {
        // An allowed pair leaves the table, so each case starts from a new game.
        Game game = open("gay-gordons", 1);
        clear_table(game);
        set_piles(game, {{kPile, c.top}, {kPile + 1, c.dragged}});
        EXPECT_EQ(can_drop(game, kPile + 1, 1, kPile), c.allowed) << c.dragged << " on " << c.top;
        const Table before = game.table;
        EXPECT_EQ(drop(game, kPile + 1, 1, kPile), c.allowed) << c.dragged << " on " << c.top;
        if (c.allowed) {
            // Both cards of a pair go to the discard pile, and the score counts cards, not pairs.
            EXPECT_EQ(game.table.slots[kDiscard].cards.size(), 2u);
            EXPECT_EQ(game.table.score, "2");
            expect_undo_redo_exact(game, before);
        }
    }
}

TEST(GayGordons, OnlyTheUpperReserveCardIsAvailable) {
    Game game = open("gay-gordons", 1);
    clear_table(game);
    set_piles(game, {{kReserve, "3H 4S"}, {kPile, "7D"}, {kPile + 1, "8C"}});
    EXPECT_FALSE(can_drop(game, kReserve, 2, kPile));
    EXPECT_FALSE(can_drop(game, kPile + 1, 1, kReserve));  // the three lies under the four
    EXPECT_FALSE(can_drop(game, kPile, 1, kDiscard));
    ASSERT_TRUE(drop(game, kReserve, 1, kPile));  // four and seven make eleven
    EXPECT_EQ(game.table.slots[kReserve].cards, cards("3H"));
    // The four has gone, so the three is now the upper reserve card. The eight that was refused
    // above may be dropped on it, since 8 + 3 is 11.
    ASSERT_TRUE(drop(game, kPile + 1, 1, kReserve));
    EXPECT_TRUE(game.table.slots[kReserve].cards.empty());
    // The count is 52 less the four discarded cards. It does not come from the cards on this
    // table, which is empty by now.
    EXPECT_EQ(game.table.message, "Cards left: 48");
}

TEST(GayGordons, WinLossAndHints) {
    Game game = open("gay-gordons", 1);
    clear_table(game);
    std::string gone;
    for (int i = 0; i < 50; ++i) gone += "2C ";  // stand-ins for the cards already paired
    set_piles(game, {{kDiscard, gone}, {kPile + 3, "KD"}, {kPile + 8, "QC"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the king of diamonds onto the queen of clubs.");
    game.start_playing();
    // The hint names the king as the card to move, but the queen is dragged here: a pair works in
    // both directions. It brings the discard pile from 50 to 52 cards, which wins.
    ASSERT_TRUE(drop(game, kPile + 8, 1, kPile + 3));
    EXPECT_EQ(game.state, GameState::Won);

    Game lost = open("gay-gordons", 1);
    clear_table(lost);
    // Each "2C " is three characters long, so 3 * 48 characters hold 48 cards. With the four on
    // the piles that makes 52.
    set_piles(lost, {{kDiscard, gone.substr(0, 3 * 48)}, {kPile, "QD KD"}, {kPile + 1, "2S"}, {kPile + 2, "9H"}});
    lost.start_playing();
    ASSERT_TRUE(drop(lost, kPile + 1, 1, kPile + 2));
    EXPECT_EQ(lost.state, GameState::Lost);  // a king on the queen of its own suit

    Game hints = open("gay-gordons", 1);
    clear_table(hints);
    // 3+8 uncovers the five of spades, whose partner (a six) shows.
    set_piles(hints, {{kReserve, "AC 4D"}, {kPile, "JS 2H"}, {kPile + 1, "9D"}, {kPile + 2, "5S 3C"},
                      {kPile + 3, "8H"}, {kPile + 4, "6C"}});
    EXPECT_EQ(hints.rules.hint(hints.table), "Move the three of clubs onto the eight of hearts.");
    // Only the named pile is replaced. With the six gone, uncovering the five of spades no longer
    // helps, and the hint changes to the other pair of number cards.
    set_piles(hints, {{kPile + 4, "KS"}});
    EXPECT_EQ(hints.rules.hint(hints.table), "Move the two of hearts onto the nine of diamonds.");
    // Three pairs show now: 7 + 4, 3 + 8, and the queen of diamonds with the king of spades. The
    // seven and four uncover two cards, the jack and the ace; the others uncover one and none.
    set_piles(hints, {{kReserve, "AC 4D"}, {kPile, "JS 7H"}, {kPile + 1, "QD"}});
    EXPECT_EQ(hints.rules.hint(hints.table), "Move the seven of hearts onto the four of diamonds.");
}

}  // namespace
