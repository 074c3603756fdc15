// Helsinki: reserve cells 0-3, discard pile 4, tableau piles 5-12.
#include <gtest/gtest.h>

#include <set>

#include "game_fixture.h"

namespace {

using namespace game_test;

// Checks a patience game in which two uncovered cards of equal rank leave together for the discard
// pile. After the deal test, the tests clear a dealt table and lay out small positions by hand, so
// the seed no longer decides the cards. Moves go through can_drop and drop, and their effects are
// read back from slots, score, message and state. A later set_piles call replaces just the piles
// it names and builds on the position already there.
constexpr size_t kDiscard = 4, kPile = 5;

// Everything but the given cards lies on the discard pile.
std::string all_but(const std::set<std::string>& kept) {
    // Names are separated by spaces, as set_piles reads them. Keeping back QH and QS leaves 50
    // names.
    std::string out;
    for (const char* s : {"C", "D", "H", "S"})
        for (const char* r : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"}) {
            std::string name = std::string(r) + s;
            if (!kept.count(name)) out += name + " ";
        }
    return out;
}

TEST(Helsinki, DealKeepsRanksApartInEachPile) {
    for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
        Game game = open("helsinki", seed);
        ASSERT_EQ(game.table.slots.size(), 13u);
        EXPECT_EQ(slot_sizes(game.table), (std::vector<size_t>{1, 1, 1, 1, 0, 6, 6, 6, 6, 6, 6, 6, 6}));
        std::set<std::pair<int, int>> seen;
        for (size_t p = kPile; p < kPile + 8; ++p) {
            std::set<int> ranks;
            for (const Card& c : game.table.slots[p].cards) {
                EXPECT_TRUE(c.face_up);
                ranks.insert(c.rank);
            }
            // Six cards must give six different ranks; a repeated rank would shrink the set.
            EXPECT_EQ(ranks.size(), 6u) << "seed " << seed << " pile " << p;
        }
        for (const Slot& slot : game.table.slots)
            for (const Card& c : slot.cards) seen.insert({c.rank, c.suit});
        // The slot sizes add up to 4 + 0 + 8 * 6 = 52, so 52 distinct cards also rules out
        // duplicates.
        EXPECT_EQ(seen.size(), 52u);
        EXPECT_EQ(game.table.message, "Cards left: 52");
        EXPECT_FALSE(game.dealable);
    }
}

TEST(Helsinki, PairsOfOneRankGo) {
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"two pile tops of one rank", kPile, 1, kPile + 1, true},
        {"a pile top onto a reserve card", kPile, 1, 0, true},
        {"a reserve card onto a pile top", 0, 1, kPile, true},
        {"two reserve cards", 1, 1, 2, true},
        {"different ranks", kPile, 1, kPile + 2, false},
        {"a covered card", kPile + 2, 2, kPile + 3, false},
        {"onto the discard pile", kPile, 1, kDiscard, false},
        {"into an empty pile", kPile, 1, kPile + 4, false},
    };
    for (const Case& c : cases) {
        Game game = open("helsinki", 1);
        clear_table(game);
        // The nine of clubs matches the nine of diamonds, but a move of two cards starts at the
        // seven beneath it and is refused.
        set_piles(game, {{0, "7H"}, {1, "4C"}, {2, "4D"}, {kPile, "2S 7C"}, {kPile + 1, "7D"},
                         {kPile + 2, "7S 9C"}, {kPile + 3, "9D"}});
        EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
        const Table before = game.table;
        EXPECT_EQ(drop(game, c.from, c.n, c.to), c.allowed) << c.what;
        if (c.allowed) {
            EXPECT_EQ(game.table.slots[kDiscard].cards.size(), 2u) << c.what;
            EXPECT_EQ(game.table.score, "2");
            // This is 52 less the two discarded cards. Seven cards remain on this small table, so
            // the message does not count those.
            EXPECT_EQ(game.table.message, "Cards left: 50");
            expect_undo_redo_exact(game, before);
        }
    }
}

TEST(Helsinki, WonWhenTheLastPairGoesLostWhenNoRanksMatch) {
    Game game = open("helsinki", 1);
    clear_table(game);
    set_piles(game, {{kDiscard, all_but({"QH", "QS"})}, {3, "QH"}, {kPile + 7, "QS"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 3, 1, kPile + 7));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    Game lost = open("helsinki", 1);
    clear_table(lost);
    // The 48 discarded cards and these four make up the pack. A three does not go with a queen, so
    // the drop below fails.
    set_piles(lost, {{kDiscard, all_but({"QH", "QS", "2C", "3C"})}, {0, "QH"}, {kPile, "2C QS"}, {kPile + 1, "3C"}});
    lost.start_playing();
    EXPECT_FALSE(drop(lost, kPile + 1, 1, kPile));
    EXPECT_EQ(lost.state, GameState::Playing);  // the queens still pair
    // The two now covers the queen of spades. The uncovered cards are a queen, a two and a three,
    // with no pair.
    set_piles(lost, {{kPile, "QS 2C"}});
    ASSERT_FALSE(lost.click(kPile));  // a click removes nothing here; the end test runs
    EXPECT_EQ(lost.state, GameState::Lost);
}

TEST(Helsinki, HintsPreferPileTopsThatOpenAPair) {
    Game game = open("helsinki", 1);
    clear_table(game);
    // 5C+5D opens nothing; 8C+8S uncovers the jack of clubs, whose partner
    // shows on another pile.
    set_piles(game, {{0, "5H"}, {kPile, "KC 5C"}, {kPile + 1, "2D 5D"}, {kPile + 2, "JC 8C"},
                     {kPile + 3, "8S"}, {kPile + 4, "JD"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the eight of clubs onto the eight of spades.");
    // Without the jack, the eights open nothing either. The fives on two piles then come before
    // the five in the reserve.
    set_piles(game, {{kPile + 2, "3C 8C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the five of clubs onto the five of diamonds.");
    // No two pile tops match any more, so the reserve card is the one partner left for the five of
    // clubs.
    set_piles(game, {{kPile + 1, "2D 6D"}, {kPile + 3, "9S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the five of clubs onto the five of hearts.");
}

}  // namespace
