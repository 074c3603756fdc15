// Kansas: stock 0, up foundations 1-4, down foundations 5-8, columns 9-16.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game_fixture.h"
#include "hint_play.h"
#include "hint_walk.h"
#include "honest_end.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kUp = 1, kDown = 5, kColumn = 9;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(Kansas, TheDeal) {
    Game game = open("kansas", 3);
    const Table& t = game.table;
    ASSERT_EQ(t.slots.size(), 17u);
    EXPECT_EQ(t.slots[kStock].cards.size(), 96u);
    for (size_t c = 0; c < 8; ++c) {
        ASSERT_EQ(t.slots[kColumn + c].cards.size(), 1u);
        EXPECT_TRUE(t.slots[kColumn + c].cards[0].face_up);
        EXPECT_EQ(t.slots[kColumn + c].expansion, SlotExpansion::Expanded);
    }
    EXPECT_EQ(t.score, "0");
    EXPECT_EQ(t.message, "Deals left: 12");
    EXPECT_TRUE(game.dealable);
}

TEST(Kansas, WhereCardsMayGo) {
    Game game = open("kansas", 3);
    clear(game);
    set_piles(game, {{kStock, "#2C"},
                     {kUp, "AH"},
                     {kDown, "KS QS"},
                     {kColumn, "9D 4C 8H 2H"},
                     {kColumn + 1, "9H"},
                     {kColumn + 2, "AH"},
                     {kColumn + 3, "KS"},
                     {kColumn + 4, "JS"},
                     {kColumn + 5, "AS"},
                     {kColumn + 6, "KH"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"two of hearts up on the ace", kColumn, 1, kUp, true},
        {"second ace of hearts to the up row", kColumn + 2, 1, kUp + 1, false},
        {"ace of spades starts an up foundation", kColumn + 5, 1, kUp + 1, true},
        {"jack of spades down on the queen", kColumn + 4, 1, kDown, true},
        {"second king of spades to the down row", kColumn + 3, 1, kDown + 1, false},
        {"king of hearts starts a down foundation", kColumn + 6, 1, kDown + 1, true},
        {"king to the up row", kColumn + 6, 1, kUp + 1, false},
        {"eight of hearts with the two on it onto the nine", kColumn, 2, kColumn + 1, true},
        {"four of clubs with unordered cards, no five of clubs", kColumn, 3, kColumn + 1, false},
        {"a group into an empty column", kColumn, 3, kColumn + 7, true},
        {"the whole column into an empty one", kColumn, 4, kColumn + 7, true},
        {"a group to a foundation", kColumn, 2, kUp, false},
        {"off a foundation", kDown, 1, kColumn + 7, false},
        {"onto the stock", kColumn + 1, 1, kStock, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
}

TEST(Kansas, EachDealCoversEveryColumn) {
    Game game = open("kansas", 12);
    clear(game);
    set_piles(game, {{kStock, "#2C #3C #4C #5C #6C #7C #8C #9C #10C"}, {kColumn, "KD"}});
    const Table before = game.table;
    ASSERT_TRUE(game.click(kStock));
    // The top card of the stock to the first column, empty ones too.
    EXPECT_EQ(game.table.slots[kColumn].cards, cards("KD 10C"));
    EXPECT_EQ(game.table.slots[kColumn + 7].cards, cards("3C"));
    EXPECT_EQ(game.table.slots[kStock].cards, cards("#2C"));
    EXPECT_EQ(game.table.score, "0");
    EXPECT_EQ(game.table.message, "Deals left: 1");
    game_test::expect_undo_redo_exact(game, before);
    game.deal();
    EXPECT_EQ(game.table.slots[kColumn].cards, cards("KD 10C 2C"));
    EXPECT_FALSE(game.dealable);
    EXPECT_FALSE(game.click(kStock));

    Game full = open("kansas", 12);
    int deals = 0;
    while (full.dealable && deals < 100) {
        full.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 12);
    EXPECT_EQ(game_test::total_cards(full.table), 104u);
}

TEST(Kansas, HintsLossAndWin) {
    Game game = open("kansas", 3);
    clear(game);
    set_piles(game, {{kStock, "#2C"},
                     {kUp, "AH"},
                     {kColumn, "3H 7S 9C"},
                     {kColumn + 1, "8C"},
                     {kColumn + 2, "2H"}});
    for (size_t c = 3; c < 8; ++c) game.table.slots[kColumn + c].cards = cards("QD");
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of hearts onto the ace of hearts.");
    set_piles(game, {{kColumn + 2, "10C"}});
    // The nine of clubs joins its ten; the seven of spades it uncovers is of
    // no use to a foundation, but the move still lengthens a run.
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of clubs onto the ten of clubs.");
    set_piles(game, {{kColumn, "2H 9C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of clubs onto the ten of clubs.");
    set_piles(game, {{kColumn + 2, "4D"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the eight of clubs onto the nine of clubs.");
    set_piles(game, {{kColumn + 1, "5S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal a card onto every column.");

    // Stock out, and the only move would put the eight of clubs back and
    // forth: lost.
    set_piles(game, {{kStock, ""}, {kColumn, "9C 8C"}, {kColumn + 1, "9C"}});
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
    game.undo();
    // The nine may join the ten, but that brings no card home: still lost.
    set_piles(game, {{kColumn, "9C 8C"}, {kColumn + 1, "10C"}});
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
    game.undo();
    // Under the nine lies the two of hearts the foundation wants.
    set_piles(game, {{kColumn, "2H 9C 8C"}, {kColumn + 1, "10C"}});
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of clubs onto the ten of clubs.");

    clear(game);
    const char* suits = "CDHS";
    for (size_t s = 0; s < 4; ++s)
        for (int rank = 1; rank <= 13; ++rank) {
            game.table.slots[kUp + s].cards.push_back(card(std::to_string(rank) + suits[s]));
            if (!(s == 0 && rank == 13))
                game.table.slots[kDown + s].cards.push_back(card(std::to_string(14 - rank) + suits[s]));
        }
    set_piles(game, {{kColumn + 5, "AC"}});
    game.double_click(kColumn + 5);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "104");
}

// A card on top of a column goes home though its twin lies deeper in the
// same column: only a top card goes home, so the hint can name it. The
// hint's first search once left such moves out and named the first step of
// a longer line instead.
TEST(Kansas, HintSendsACardHomeWhoseTwinLiesBelowIt) {
    Game game = open("kansas", 3);
    clear(game);
    set_piles(game, {{kUp, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H"},
                     {kUp + 1, "AS"},
                     {kColumn, "JH 4D JH"},
                     {kColumn + 1, "2S 9C"},
                     {kColumn + 2, "10C"}});
    for (size_t c = 3; c < 8; ++c) game.table.slots[kColumn + c].cards = cards("QD");
    EXPECT_EQ(game.rules.hint(game.table), "Move the jack of hearts onto the ten of hearts.");
}

// Following the hints never comes back to a position: seed 1 once sent the
// four of hearts to an empty column and back (its 34th and 35th hints), seed
// 2 a run between the two jacks of clubs (its 79th and 80th); seeds 32 and 46
// came round after 133 and 188 hints, when the hint's first search still left
// out the moves home of cards with a twin below them.
TEST(Kansas, FollowingTheHintsNeverComesBack) {
    struct Case {
        uint64_t seed;
        int steps;
    };
#ifdef VORNELLE_SANITIZE
    const Case deals[] = {{1, 20}};
#else
    const Case deals[] = {{1, 90}, {2, 90}, {32, 220}, {46, 220}};
#endif
    for (const auto [seed, steps] : deals) {
        Game game = open("kansas", seed);
        game.start_playing();
        std::set<std::string> seen;
        for (int step = 0; step < steps && game.state == GameState::Playing; ++step) {
            ASSERT_TRUE(seen.insert(game_test::position_key(game.table)).second)
                << "seed " << seed << ": position came round again at step " << step;
            const std::string hint = game.rules.hint(game.table);
            if (hint == "Deal a card onto every column.") {
                ASSERT_TRUE(game.dealable);
                game.deal();
            } else if (hint.rfind("Move ", 0) == 0) {
                ASSERT_TRUE(game_test::play_move_hint(game, hint)) << "seed " << seed << ": " << hint;
            } else {
                break;
            }
        }
    }
}

// Deals 1 and 7 once ended with a hint that gave up while 168 and 185 moves
// were legal; a run moved into an empty column then freed a card for home.
TEST(Kansas, FollowingTheHintsFindsTheLineUnderARun) {
    for (uint64_t seed : {1u, 7u}) game_test::expect_honest_end("kansas", seed, 400);
}

}  // namespace
