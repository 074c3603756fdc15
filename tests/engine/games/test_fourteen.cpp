// Fourteen: tableau piles 0-11 (two rows of six), discard pile 12.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

// Checks Fourteen, where the top cards of two piles leave together when their ranks add up to 14.
// Tests clear the dealt table through put_piles, lay out a few piles, then drag or click one top
// card onto another. The outcome is read from the piles, the discard pile, the score, the state
// and the hint.
constexpr size_t kDiscard = 12;

// Empties all thirteen slots first, because set_piles leaves unnamed slots alone and leftover
// dealt cards could offer pairs the test doesn't expect.
void put_piles(Game& game, std::vector<std::pair<size_t, std::string_view>> piles) {
    for (size_t i = 0; i < 12; ++i) set_piles(game, {{i, ""}});
    set_piles(game, {{kDiscard, ""}});
    set_piles(game, piles);
}

TEST(Fourteen, DealsTheWholeDeckFaceUpAcrossTwelvePiles) {
    Game game = open("fourteen", 5);
    ASSERT_EQ(game.table.slots.size(), 13u);
    for (size_t i = 0; i < 12; ++i) {
        const Slot& pile = game.table.slots[i];
        // Four piles of five and eight of four make 52.
        EXPECT_EQ(pile.cards.size(), i < 4 ? 5u : 4u) << i;
        EXPECT_EQ(pile.expansion, SlotExpansion::Expanded);
        for (const Card& c : pile.cards) EXPECT_TRUE(c.face_up);
        // Six piles to a row: pile 7 sits at x 1 in the second row.
        EXPECT_EQ(pile.x, static_cast<double>(i % 6));
        EXPECT_EQ(pile.y, i < 6 ? 0.0 : 2.5);
    }
    EXPECT_TRUE(game.table.slots[kDiscard].cards.empty());
    EXPECT_FALSE(game.dealable);
    EXPECT_EQ(game.table.message, "Cards left: 52");
}

TEST(Fourteen, TopCardsOfTwoPilesMakingFourteenGo) {
    struct Case {
        const char* a;
        const char* b;
        size_t count;
        bool legal;
    };
    // Aces count 1 and kings 13, so king and ace make 14, while queen and three make 15 and six
    // and seven 13. Suits don't matter.
    const Case cases[] = {
        {"2C KH", "3D AS", 1, true},  {"2C 7H", "3D 7S", 1, true},   {"2C 4H", "3D 10S", 1, true},
        {"2C QH", "3D 3S", 1, false}, {"KH 2C", "3D AS", 2, false},  // only the top card
        {"2C 6H", "3D 7S", 1, false},
    };
    for (const Case& c : cases) {
        Game game = open("fourteen", 1);
        put_piles(game, {{0, c.a}, {7, c.b}});
        EXPECT_EQ(can_drop(game, 0, c.count, 7), c.legal) << c.a << " / " << c.b;
        // Copied before the drop, so that undo can be compared with the exact earlier table.
        const Table before = game.table;
        EXPECT_EQ(drop(game, 0, c.count, 7), c.legal) << c.a << " / " << c.b;
        if (c.legal) {
            EXPECT_EQ(game.table.slots[0].cards, game_test::cards("2C"));
            EXPECT_EQ(game.table.slots[7].cards, game_test::cards("3D"));
            EXPECT_EQ(game.table.slots[kDiscard].cards.size(), 2u);
            EXPECT_EQ(game.table.score, "2");
            expect_undo_redo_exact(game, before);
        }
    }
    Game game = open("fourteen", 1);
    put_piles(game, {{0, "KH"}, {1, "AS"}});
    EXPECT_FALSE(can_drop(game, 0, 1, kDiscard));
    // The first click only selects and returns false. The selection has to last until the next
    // click, which completes the pair.
    EXPECT_FALSE(game.click(0));  // picks the king
    EXPECT_TRUE(game.click(1));   // and the ace goes with it
}

TEST(Fourteen, WinsWhenEmptyAndLosesWhenNoTopsMakeFourteen) {
    Game game = open("fourteen", 1);
    put_piles(game, {{3, "8D"}, {10, "6C"}});
    // Fifty filler cards stand in for earlier pairs, so the last pair brings the score to 52.
    game.table.slots[kDiscard].cards.assign(50, card("2C"));
    ASSERT_TRUE(drop(game, 3, 1, 10));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    Game stuck = open("fourteen", 1);
    put_piles(stuck, {{0, "9C 8D"}, {1, "9D 6C"}});
    // Eight and six go, baring two nines that add up to 18, with the other piles empty.
    ASSERT_TRUE(drop(stuck, 0, 1, 1));  // two nines come up
    EXPECT_EQ(stuck.state, GameState::Lost);
}

TEST(Fourteen, HintTakesThePairThatUncoversAPartner) {
    Game game = open("fourteen", 1);
    // Both eights can go with the six; only the eight over the five turns up
    // a card with a partner (the nine).
    put_piles(game, {{0, "JS 8H"}, {1, "5D 8C"}, {2, "6S"}, {3, "9H"}});
    // Taking the eight of clubs bares the five, and 5 and 9 make 14. The eight of hearts would
    // bare a jack, and no three shows.
    EXPECT_EQ(game.rules.hint(game.table), "Move the eight of clubs onto the six of spades.");
    put_piles(game, {{0, "8H"}, {1, "5D"}});
    // Eight and five make only 13.
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

}  // namespace
