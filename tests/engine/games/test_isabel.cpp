// Isabel: tableau piles 0-12, discard pile 13.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

// Checks a patience game in which the top cards of two piles go to the discard pile when their
// ranks match, and the cards beneath them are turned up. Except for the deal and option tests,
// positions are built with put_piles and played with drop. A # before a card name means that the
// card lies face down. The end of the game is judged as part of the drop, so state can be read
// straight afterwards.
constexpr size_t kDiscard = 13;

void put_piles(Game& game, std::vector<std::pair<size_t, std::string_view>> piles) {
    // A dealt table already holds 52 cards and set_piles leaves unnamed slots as they are, so all
    // fourteen are emptied first.
    for (size_t i = 0; i < 14; ++i) set_piles(game, {{i, ""}});
    set_piles(game, piles);
}

TEST(Isabel, DealsThirteenPilesOfFourWithTheTopCardUp) {
    Game game = open("isabel", 4);
    ASSERT_EQ(game.table.slots.size(), 14u);
    for (size_t i = 0; i < 13; ++i) {
        const Slot& pile = game.table.slots[i];
        ASSERT_EQ(pile.cards.size(), 4u);
        // The last card in the vector is the top of the pile, and the only one dealt face up.
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(pile.cards[k].face_up, k == 3);
        EXPECT_EQ(pile.expansion, SlotExpansion::Expanded);
    }
    EXPECT_EQ(game.table.slots[kDiscard].x, 12.0);
    EXPECT_EQ(game.table.slots[kDiscard].y, 2.5);
    EXPECT_FALSE(game.dealable);
    EXPECT_EQ(game.table.message, "Cards left: 52");
}

TEST(Isabel, AllCardsFaceUpOption) {
    Game game = open("isabel", 4);
    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "All cards face up");
    EXPECT_FALSE(options[0].value);
    game.set_option(0, true);
    // The cards are dealt again after the option is set, from the same seed as before.
    ASSERT_EQ(game.deal_with_seed(4), std::nullopt);
    for (size_t i = 0; i < 13; ++i)
        for (const Card& c : game.table.slots[i].cards) EXPECT_TRUE(c.face_up);
}

TEST(Isabel, TopCardsOfOneRankPairAndTheCardsBelowTurnUp) {
    struct Case {
        const char* a;
        const char* b;
        size_t count;
        bool legal;
    };
    const Case cases[] = {
        {"#2C 9H", "#3D 9S", 1, true}, {"#2C KH", "#3D KD", 1, true}, {"#2C 9H", "#3D 8S", 1, false},
        {"9H #2C", "#3D 9S", 1, false},  // a face-down card
        {"9S 9H", "#3D 9D", 2, false},   // two cards at once
    };
    for (const Case& c : cases) {
        Game game = open("isabel", 1);
        put_piles(game, {{2, c.a}, {9, c.b}});
        EXPECT_EQ(can_drop(game, 2, c.count, 9), c.legal) << c.a << " / " << c.b;
        const Table before = game.table;
        EXPECT_EQ(drop(game, 2, c.count, 9), c.legal) << c.a << " / " << c.b;
        if (c.legal) {
            // The expected cards are written without the #, since taking the nine or king turns up
            // the card beneath.
            EXPECT_EQ(game.table.slots[2].cards, game_test::cards("2C"));
            EXPECT_EQ(game.table.slots[9].cards, game_test::cards("3D"));
            EXPECT_EQ(game.table.score, "2");
            // Four cards were laid out and two have gone, so the count follows the piles and is
            // not 52 less the discards.
            EXPECT_EQ(game.table.message, "Cards left: 2");
            expect_undo_redo_exact(game, before);
        }
    }
}

TEST(Isabel, WinsWhenAllPairsAreGoneAndLosesWhenNoTopsMatch) {
    Game game = open("isabel", 1);
    put_piles(game, {{0, "QH"}, {12, "QC"}});
    // Fifty copies of one card stand for the earlier discards; the two queens bring the pile to
    // 52.
    game.table.slots[kDiscard].cards.assign(50, card("2C"));
    ASSERT_TRUE(drop(game, 0, 1, 12));
    EXPECT_EQ(game.state, GameState::Won);

    Game stuck = open("isabel", 1);
    // Removing the queens turns up a five and a six. Eleven piles are empty, yet the game is lost:
    // an empty pile offers no way on here.
    put_piles(stuck, {{0, "#5C QH"}, {1, "#6C QC"}});
    ASSERT_TRUE(drop(stuck, 0, 1, 1));
    EXPECT_EQ(stuck.state, GameState::Lost);
}

TEST(Isabel, HintTakesThePairFromTheFullestPiles) {
    Game game = open("isabel", 1);
    // The nines come first in pile order but lie on piles of one and two cards. The fives top two
    // piles of three, so they are preferred.
    put_piles(game, {{0, "9C"}, {1, "#2C 9D"}, {2, "#3C #4C 5H"}, {3, "#6C #7C 5S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the five of hearts onto the five of spades.");
}

}  // namespace
