// Odessa: foundations 0-3, tableau 4-10; Yukon's moves built in suit, on
// seven piles of three face down and four face up, three more on the middle.
#include <gtest/gtest.h>

#include "game.h"
#include "game_fixture.h"
#include "hint_play.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

constexpr size_t kFoundation = 0, kTableau = 4;

TEST(Odessa, DealsThreeDownFourUpAndThreeOnTheMiddle) {
    Game game = open("odessa", 6);
    ASSERT_EQ(game.table.slots.size(), 11u);
    const size_t sizes[] = {7, 7, 8, 8, 8, 7, 7};
    for (size_t pile = 0; pile < 7; ++pile) {
        const std::vector<Card>& cards = game.table.slots[kTableau + pile].cards;
        ASSERT_EQ(cards.size(), sizes[pile]);
        for (size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i].face_up, i >= 3) << pile << " " << i;
    }
    EXPECT_EQ(game.table.message, "Face-down cards left: 21");
    EXPECT_TRUE(game.rules.options(game.table).empty());
}

TEST(Odessa, BuildsInSuitAndWins) {
    Game game = open("odessa", 6);
    for (Slot& slot : game.table.slots) slot.cards.clear();
    set_piles(game, {{kTableau, "#4D 8S 2H JD"}, {kTableau + 1, "9H"}, {kTableau + 2, "9S"}, {kTableau + 3, "KC 5D"}});
    EXPECT_FALSE(can_drop(game, kTableau, 3, kTableau + 1));
    EXPECT_TRUE(can_drop(game, kTableau, 3, kTableau + 2));
    EXPECT_TRUE(can_drop(game, kTableau + 3, 2, kTableau + 4));
    EXPECT_FALSE(can_drop(game, kTableau + 3, 1, kTableau + 4));
    game.start_playing();
    ASSERT_TRUE(drop(game, kTableau, 3, kTableau + 2));
    EXPECT_EQ(game.table.slots[kTableau].cards, game_test::cards("4D"));

    Game won = open("odessa", 6);
    for (Slot& slot : won.table.slots) slot.cards.clear();
    for (uint8_t suit = 0; suit < 4; ++suit)
        for (uint8_t rank = 1; rank <= 13; ++rank)
            if (!(suit == 1 && rank == 13)) won.table.slots[kFoundation + suit].cards.push_back(Card{true, suit, rank});
    set_piles(won, {{kTableau + 2, "KD"}});
    won.start_playing();
    ASSERT_TRUE(drop(won, kTableau + 2, 1, kFoundation + 1));
    EXPECT_EQ(won.state, GameState::Won);
}

// Following the hints: every hint names a legal move, and a hint without a
// move comes only when the game has ended.
TEST(Odessa, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("odessa", seed);
        moves += game_test::play_hints(game, 150);
    }
    EXPECT_GT(moves, 20);
}

}  // namespace
