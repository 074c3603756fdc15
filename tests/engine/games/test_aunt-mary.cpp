// Aunt Mary: stock 0, waste 1, foundations 2-5, tableau 6-11; six piles of
// six with the face-up cards in an upside-down triangle, one pass.
#include <gtest/gtest.h>

#include "game.h"
#include "game_fixture.h"
#include "hint_play.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1, kFoundation = 2, kTableau = 6;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(AuntMary, SixPilesOfSixTheFirstAllFaceUp) {
    Game game = open("aunt-mary", 4);
    ASSERT_EQ(game.table.slots.size(), 12u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 16u);
    for (size_t pile = 0; pile < 6; ++pile) {
        const std::vector<Card>& cards = game.table.slots[kTableau + pile].cards;
        ASSERT_EQ(cards.size(), 6u);
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(cards[i].face_up, i >= pile) << pile << " " << i;
    }
    EXPECT_EQ(game.table.message, "Foundations: 0/52  Stock: 16");
    EXPECT_FLOAT_EQ(game.table.width, 6);
}

TEST(AuntMary, TheWasteTurnsOverOnceOrThreeAtATimeWithoutLimit) {
    Game game = open("aunt-mary", 4);
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(game.click(kStock));
    EXPECT_TRUE(game.dealable);
    ASSERT_TRUE(game.click(kStock));  // the waste turns over, first card dealt on top
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 16u);
    EXPECT_TRUE(game.table.slots[kWaste].cards.empty());
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(game.click(kStock));
    EXPECT_FALSE(game.dealable);
    EXPECT_FALSE(game.click(kStock));

    auto options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Deal three");
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(4), std::nullopt);
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < 6; ++i) ASSERT_TRUE(game.click(kStock));  // 5 threes and the last one
        EXPECT_TRUE(game.table.slots[kStock].cards.empty());
        EXPECT_TRUE(game.dealable);
        ASSERT_TRUE(game.click(kStock));
        EXPECT_EQ(game.table.slots[kStock].cards.size(), 16u);
    }
}

TEST(AuntMary, WhereCardsMayGo) {
    Game game = open("aunt-mary", 4);
    clear(game);
    set_piles(game, {{kStock, "#2C"},
                     {kWaste, "5H"},
                     {kFoundation, "AS 2S"},
                     {kTableau, "6C 10D 9S"},
                     {kTableau + 1, "KC QH JS"},
                     {kTableau + 2, "6H"},
                     {kTableau + 3, "10H"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    } cases[] = {
        {"red five on the black six", kWaste, 1, kTableau, false},  // covered by the ten
        {"red five on the red six", kWaste, 1, kTableau + 2, false},
        {"nine of spades on the ten of hearts", kTableau, 1, kTableau + 3, true},
        {"ten and nine on the black jack", kTableau, 2, kTableau + 1, true},
        {"six, ten and nine together", kTableau, 3, kTableau + 4, false},
        {"king run into an empty pile", kTableau + 1, 3, kTableau + 4, true},
        {"the nine alone into an empty pile", kTableau, 1, kTableau + 4, true},
        {"the waste card into an empty pile", kWaste, 1, kTableau + 4, true},
        {"two of spades back from the foundation", kFoundation, 1, kTableau + 3, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
}

TEST(AuntMary, WonOrLost) {
    Game game = open("aunt-mary", 4);
    clear(game);
    set_piles(game, {{kWaste, "QS 3C"},
                     {kFoundation, "AC 2C"},
                     {kTableau, "KS"},
                     {kTableau + 1, "#5D 9H"},
                     {kTableau + 2, "#4D 7S"},
                     {kTableau + 3, "#3D JD"},
                     {kTableau + 4, "#2D 4H"},
                     {kTableau + 5, "#AD 2H"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, kWaste, 1, kFoundation));
    // The queen of spades fits nowhere, but the waste may still be turned over.
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_TRUE(game.dealable);
    EXPECT_EQ(game.rules.hint(game.table), "Turn the waste back over into the stock.");
    game.deal();
    game.deal();
    EXPECT_EQ(game.state, GameState::Lost);  // the turn is used and nothing can go home
    EXPECT_FALSE(game.dealable);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
    game.undo();
    game.undo();
    game.undo();
    set_piles(game, {{kTableau, "KD"}});
    ASSERT_TRUE(drop(game, kWaste, 1, kFoundation));
    EXPECT_EQ(game.state, GameState::Playing);  // now it fits on the red king

    Game won = open("aunt-mary", 4);
    clear(won);
    for (uint8_t suit = 0; suit < 4; ++suit)
        for (uint8_t rank = 1; rank <= 13; ++rank)
            if (!(suit == 0 && rank == 13)) won.table.slots[kFoundation + suit].cards.push_back(Card{true, suit, rank});
    set_piles(won, {{kTableau + 2, "KC"}});
    won.start_playing();
    won.double_click(kTableau + 2);
    EXPECT_EQ(won.state, GameState::Won);
}

// Following the hints: every hint names a legal move, and a hint without a
// move comes only when the game has ended.
TEST(AuntMary, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("aunt-mary", seed);
        moves += game_test::play_hints(
            game, 150, std::vector<std::string>{"Deal a new card from the stock.", "Turn the waste back over into the stock."});
    }
    EXPECT_GT(moves, 20);
}

}  // namespace
