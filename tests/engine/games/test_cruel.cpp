// Cruel: the redeal spot 0, foundations 1-4, tableau 5-16.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "hint_play.h"
#include "honest_end.h"

namespace {

using game_test::clear_table;
using game_test::can_drop;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

// Puts the aces home and the given piles on the tableau, then lets the
// engine see the position as after a move.
void set_position(Game& game, const std::vector<std::pair<size_t, std::string_view>>& piles) {
    clear_table(game);
    set_piles(game, {{1, "AC"}, {2, "AD"}, {3, "AH"}, {4, "AS"}});
    set_piles(game, piles);
    game.start_playing();
    game.test_end_of_game();
}

TEST(Cruel, AcesHomeAndTwelvePilesOfFour) {
    Game game = open("cruel", 3);
    ASSERT_EQ(game.table.slots.size(), 17u);
    EXPECT_TRUE(game.table.slots[0].cards.empty());
    for (uint8_t suit = 0; suit < 4; ++suit) EXPECT_EQ(game.table.slots[1 + suit].cards, (std::vector<Card>{Card{true, suit, 1}}));
    for (size_t p = 5; p < 17; ++p) {
        ASSERT_EQ(game.table.slots[p].cards.size(), 4u);
        for (const Card& c : game.table.slots[p].cards) EXPECT_TRUE(c.face_up && c.rank > 1);
    }
    EXPECT_EQ(game.table.message, "Foundations: 4/52  Redeals: 0");
    EXPECT_EQ(game.table.score, "4");
    EXPECT_FALSE(game.dealable);  // a redeal would give the same piles
}

TEST(Cruel, OneCardAtATimeDownInSuit) {
    Game game = open("cruel", 1);
    set_position(game, {{5, "9H 8H"}, {6, "7H"}, {7, "7C"}, {8, "2D"}, {9, "6H 2H"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"seven of hearts on eight of hearts", 6, 1, 5, true},
        {"seven of clubs on eight of hearts", 7, 1, 5, false},
        {"two cards at once", 5, 2, 10, false},
        {"into an empty pile", 6, 1, 10, false},
        {"two of diamonds home", 8, 1, 2, true},
        {"two of hearts on the diamonds", 9, 1, 2, false},
        {"onto the redeal spot", 6, 1, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
}

TEST(Cruel, RedealGathersThePilesInOrderAndDealsFours) {
    Game game = open("cruel", 2);
    // The two of diamonds can still go home: the deal is not over.
    set_position(game, {{5, "2C 3C"}, {7, "4C 5C 6C 7C 8C"}, {8, "9D"}, {10, "KS 2D"}});
    EXPECT_TRUE(game.dealable);
    const Table before = game.table;
    game.deal();
    EXPECT_EQ(game.table.slots[5].cards, cards("2C 3C 4C 5C"));
    EXPECT_EQ(game.table.slots[6].cards, cards("6C 7C 8C 9D"));
    EXPECT_EQ(game.table.slots[7].cards, cards("KS 2D"));
    for (size_t p = 8; p < 17; ++p) EXPECT_TRUE(game.table.slots[p].cards.empty());
    EXPECT_EQ(game.table.message, "Foundations: 4/52  Redeals: 1");
    EXPECT_FALSE(game.dealable);  // the same piles again
    EXPECT_FALSE(game.click(0));
    game_test::expect_undo_redo_exact(game, before);
    game.undo();
    EXPECT_EQ(game.table.message, "Foundations: 4/52  Redeals: 0");
    EXPECT_TRUE(game.click(0));  // a click on the spot redeals too
    EXPECT_EQ(game.table.slots[6].cards, cards("6C 7C 8C 9D"));
}

TEST(Cruel, RedealLimitOption) {
    Game game = open("cruel", 4);
    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Perseverance-style redeal limit");
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(4), std::nullopt);
    EXPECT_EQ(game.table.message, "Foundations: 4/52  Redeals: 0 of 2");
    for (int redeal = 0; redeal < 2; ++redeal) {
        // Take a card away from the first pile so that a redeal changes things.
        std::vector<Card>& first = game.table.slots[5 + redeal].cards;
        game.table.slots[16].cards.insert(game.table.slots[16].cards.begin(), first.back());
        first.pop_back();
        game.test_end_of_game();
        ASSERT_TRUE(game.dealable) << redeal;
        game.deal();
    }
    EXPECT_EQ(game.table.message, "Foundations: 4/52  Redeals: 2 of 2");
    std::vector<Card>& first = game.table.slots[5].cards;
    game.table.slots[16].cards.insert(game.table.slots[16].cards.begin(), first.back());
    first.pop_back();
    game.test_end_of_game();
    EXPECT_FALSE(game.dealable);
}

TEST(Cruel, WinAndLoss) {
    Game game = open("cruel", 5);
    clear_table(game);
    set_piles(game, {{1, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC"},
                     {2, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD"},
                     {3, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH"},
                     {4, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS KS"},
                     {9, "KH"}});
    game.start_playing();
    game.double_click(9);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    // No card can move, but a redeal brings the two of clubs to a top.
    Game stuck = open("cruel", 5);
    set_position(stuck, {{5, "3C 4C 5C"}, {6, "2C 9H 8H 7H"}});
    EXPECT_EQ(stuck.state, GameState::Playing);
    EXPECT_TRUE(stuck.dealable);
    EXPECT_EQ(stuck.rules.hint(stuck.table), "Redeal the piles.");
    stuck.deal();
    EXPECT_EQ(stuck.table.slots[5].cards, cards("3C 4C 5C 2C"));
    EXPECT_EQ(stuck.table.slots[6].cards, cards("9H 8H 7H"));
    EXPECT_EQ(stuck.state, GameState::Playing);

    // Piles of four and one card, nothing fits after the last move: a redeal
    // would lay out the same piles, so the game is lost.
    set_position(stuck, {{5, "3C 4C 5C 6C"}, {6, "7H 8H 9H 3D"}, {7, "QS 2S"}});
    EXPECT_EQ(stuck.state, GameState::Playing);
    stuck.double_click(7);
    EXPECT_EQ(stuck.table.slots[4].cards, cards("AS 2S"));
    EXPECT_FALSE(stuck.dealable);
    EXPECT_EQ(stuck.state, GameState::Lost);
}

TEST(Cruel, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("cruel", seed);
        moves += game_test::play_hints(game, 80, "Redeal the piles.");
    }
    EXPECT_GT(moves, 15);
}

// Deals 14 and 17 once moved a card and redealt for ever with no card going
// home; a deal where no line of moves and redeals brings one home is over.
TEST(Cruel, FollowingTheHintsEndsWhereRedealsGoRound) {
    for (uint64_t seed : {14u, 17u}) game_test::expect_honest_end("cruel", seed, 600);
}

}  // namespace
