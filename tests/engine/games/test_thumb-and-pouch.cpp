// Thumb and Pouch: stock 0, waste 1, foundations 2-5, tableau 6-12. Builds
// down on any other suit; a pile's top card or all its face-up cards move.
#include <gtest/gtest.h>

#include "game.h"
#include "game_fixture.h"
#include "hint_play.h"
#include "honest_end.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

// Checks the Thumb and Pouch rules, from the deal through legal moves to a win, a loss and play by
// the hints. Most tests clear an opened deal and set only the piles they need, so unset tableau
// piles are empty and accept cards. Moves made by drop or double_click turn up cards and test for
// the end by themselves. The last two tests play whole deals from fixed seeds, which keeps them
// repeatable.
constexpr size_t kStock = 0, kWaste = 1, kFoundation = 2, kTableau = 6;

// Also removes the cards already on the waste and foundations, so nothing from the deal stays in a
// test's position.
void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(ThumbAndPouch, DealsLikeKlondikeAndTurnsTheStockOnce) {
    Game game = open("thumb-and-pouch", 3);
    ASSERT_EQ(game.table.slots.size(), 13u);
    for (size_t pile = 0; pile < 7; ++pile) {
        const std::vector<Card>& cards = game.table.slots[kTableau + pile].cards;
        ASSERT_EQ(cards.size(), pile + 1);
        // Pile p holds p + 1 cards and only its last one, the top, is face up.
        for (size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i].face_up, i == pile);
    }
    EXPECT_EQ(game.table.message, "Cards in stock: 24");
    // The deal uses 1 + 2 + ... + 7 = 28 cards, so 24 clicks empty the stock. One more is refused,
    // as the waste is not turned over.
    for (int i = 0; i < 24; ++i) ASSERT_TRUE(game.click(kStock));
    EXPECT_FALSE(game.dealable);
    EXPECT_FALSE(game.click(kStock));
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 24u);
}

TEST(ThumbAndPouch, WhereCardsMayGo) {
    Game game = open("thumb-and-pouch", 3);
    clear(game);
    // Offsets 5 and 6 stay empty for the cases that move into an empty pile.
    set_piles(game, {{kStock, "#2C"},
                     {kWaste, "6S"},
                     {kFoundation, "AD 2D 3D"},
                     {kTableau, "7H"},
                     {kTableau + 1, "7S"},
                     {kTableau + 2, "#KC 9H 8C 7D"},
                     {kTableau + 3, "10C"},
                     {kTableau + 4, "8S"}});
    // An empty pile takes a six, so it is not kept for kings. The three of diamonds is refused by
    // the same kind of pile, which shows that the foundation holds on to it. The run of nine,
    // eight and seven moves whole or by its top card alone, never as two cards while the option is
    // off.
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    } cases[] = {
        {"six of spades onto the seven of hearts", kWaste, 1, kTableau, true},
        {"six of spades onto the seven of spades", kWaste, 1, kTableau + 1, false},
        {"waste card into an empty pile", kWaste, 1, kTableau + 5, true},
        {"all face-up cards onto a ten of another suit", kTableau + 2, 3, kTableau + 3, true},
        {"all face-up cards into an empty pile", kTableau + 2, 3, kTableau + 5, true},
        {"only part of the face-up cards", kTableau + 2, 2, kTableau + 5, false},
        {"the top card alone onto the eight of spades", kTableau + 2, 1, kTableau + 4, true},
        {"three of diamonds back from the foundation", kFoundation, 1, kTableau + 5, false},
        {"the face-down card as well", kTableau + 2, 4, kTableau + 5, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    auto options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Move partial runs");
    EXPECT_FALSE(options[0].value);
    // The same two cards refused above become a legal move once the option is on.
    game.set_option(0, true);
    clear(game);
    // Both nines are black, so the two targets show that suit and not colour decides: the eight of
    // clubs goes on spades but not on clubs.
    set_piles(game, {{kStock, "#2C"}, {kTableau + 2, "#KC 9H 8C 7D"}, {kTableau + 4, "9S"}, {kTableau + 6, "9C"}});
    EXPECT_TRUE(can_drop(game, kTableau + 2, 2, kTableau + 5));   // part of the face-up cards
    EXPECT_TRUE(can_drop(game, kTableau + 2, 2, kTableau + 4));   // eight of clubs on the nine of spades
    EXPECT_FALSE(can_drop(game, kTableau + 2, 2, kTableau + 6));  // but not on the nine of clubs
}

TEST(ThumbAndPouch, MovingTheFaceUpCardsTurnsUpTheNextAndTheLastCardWins) {
    Game game = open("thumb-and-pouch", 3);
    clear(game);
    set_piles(game, {{kStock, "#2C"}, {kTableau, "#5D 9H 8C"}, {kTableau + 1, "10S"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, kTableau, 2, kTableau + 1));
    // Compares with a face-up five, so the check fails if the card is left face down.
    EXPECT_EQ(game.table.slots[kTableau].cards, game_test::cards("5D"));

    Game won = open("thumb-and-pouch", 3);
    clear(won);
    // Puts 51 cards home, all but the king of spades, which waits on the waste as the last card.
    for (uint8_t suit = 0; suit < 4; ++suit)
        for (uint8_t rank = 1; rank <= 13; ++rank)
            if (!(suit == 3 && rank == 13)) won.table.slots[kFoundation + suit].cards.push_back(Card{true, suit, rank});
    set_piles(won, {{kWaste, "KS"}});
    won.start_playing();
    won.double_click(kWaste);
    EXPECT_EQ(won.state, GameState::Won);
    EXPECT_EQ(won.table.score, "52");
}

TEST(ThumbAndPouch, LostWhenTheStockIsGoneAndNothingMoves) {
    Game game = open("thumb-and-pouch", 3);
    clear(game);
    // Built so that the two of hearts is the only move. No pile is empty for the kings, and the
    // ten, eight, six and four of diamonds are neither next to each other in rank nor of different
    // suits.
    set_piles(game, {{kWaste, "KD 2H"},
                     {kFoundation, "AH"},
                     {kTableau, "KC"},
                     {kTableau + 1, "KH"},
                     {kTableau + 2, "KS"},
                     {kTableau + 3, "#5S 10D"},
                     {kTableau + 4, "#6S 8D"},
                     {kTableau + 5, "#7S 6D"},
                     {kTableau + 6, "#8S 4D"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of hearts onto the ace of hearts.");
    game.start_playing();
    // Uncovers the king of diamonds, which has nowhere to go. The drop itself finds the loss, with
    // no separate end test.
    ASSERT_TRUE(drop(game, kWaste, 1, kFoundation));
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

// Following the hints: every hint names a legal move, and a hint without a
// move comes only when the game has ended.
TEST(ThumbAndPouch, HintsNameLegalMoves) {
    // Added up over the three deals, so that one short game does not fail the test.
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("thumb-and-pouch", seed);
        moves += game_test::play_hints(game, 150, "Deal a new card from the stock.");
    }
    // Guards against an empty success: hints that stop after a few moves would name no illegal
    // move either.
    EXPECT_GT(moves, 20);
}

// Deals 13, 16 and 34 once ended Lost where shifting cards between like
// places dug out a card for home (16 and 34 are then won); the line and the
// rules of thumb must not undo each other's moves either.
TEST(ThumbAndPouch, FollowingTheHintsNoLossWhileALineDigsOutACard) {
    for (uint64_t seed : {13u, 16u, 34u}) game_test::expect_honest_end("thumb-and-pouch", seed, 400);
}

}  // namespace
