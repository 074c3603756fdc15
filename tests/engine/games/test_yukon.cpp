// Yukon: foundations 0-3, tableau 4-10; no stock. Any face-up card moves
// with everything on it.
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

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(Yukon, DealsEveryCardToTheTableau) {
    Game game = open("yukon", 2);
    ASSERT_EQ(game.table.slots.size(), 11u);
    for (size_t pile = 0; pile < 7; ++pile) {
        const std::vector<Card>& cards = game.table.slots[kTableau + pile].cards;
        ASSERT_EQ(cards.size(), pile == 0 ? 1u : pile + 5);
        for (size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i].face_up, i >= pile) << pile << " " << i;
    }
    EXPECT_EQ(game.table.message, "Face-down cards left: 21");
    EXPECT_FALSE(game.dealable);
}

TEST(Yukon, AnyFaceUpCardMovesWithWhatLiesOnIt) {
    Game game = open("yukon", 2);
    clear(game);
    set_piles(game, {{kFoundation, "AC 2C"},
                     {kTableau, "#4D 8S 2H JD 3C"},
                     {kTableau + 1, "9H"},
                     {kTableau + 2, "9S"},
                     {kTableau + 3, "QS KH 5D"},
                     {kTableau + 4, "3H"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool build_by_suit;
        bool allowed;
    } cases[] = {
        {"black eight and three cards onto the red nine", kTableau, 4, kTableau + 1, false, true},
        {"black eight onto the black nine", kTableau, 4, kTableau + 2, false, false},
        {"by suit: black eight onto the nine of spades", kTableau, 4, kTableau + 2, true, true},
        {"by suit: onto the nine of hearts", kTableau, 4, kTableau + 1, true, false},
        {"the face-down card too", kTableau, 5, kTableau + 1, false, false},
        {"king with the five on it into an empty pile", kTableau + 3, 2, kTableau + 5, false, true},
        {"queen group into an empty pile", kTableau + 3, 3, kTableau + 5, false, false},
        {"three of clubs home", kTableau, 1, kFoundation, false, true},
        {"jack and three home together", kTableau, 2, kFoundation, false, false},
        {"two of clubs back from the foundation", kFoundation, 1, kTableau + 4, false, false},
    };
    for (const Case& c : cases) {
        game.set_option(0, c.build_by_suit);
        EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
    }
    game.set_option(0, false);
    game.start_playing();
    ASSERT_TRUE(drop(game, kTableau, 4, kTableau + 1));
    EXPECT_EQ(game.table.slots[kTableau].cards, game_test::cards("4D"));  // turned up
    EXPECT_EQ(game.table.message, "Face-down cards left: 0");
}

TEST(Yukon, HintsTurnUpTheDeepestPileFirst) {
    Game game = open("yukon", 2);
    clear(game);
    // The ace under the first pile keeps the game in play.
    set_piles(game, {{kTableau, "#AD 8S"}, {kTableau + 1, "9H"}, {kTableau + 2, "#5D #6D 8C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the eight of clubs onto the nine of hearts.");
    set_piles(game, {{kTableau + 2, "KC"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the eight of spades onto the nine of hearts.");
    set_piles(game, {{kTableau, "#AD KS"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the king of spades onto an empty tableau pile.");
}

TEST(Yukon, WonOrLost) {
    Game game = open("yukon", 2);
    clear(game);
    // Only moves between two places the group fits are left: the game is lost.
    set_piles(game, {{kFoundation, "AH"},
                     {kTableau, "2H"},
                     {kTableau + 1, "KS QH"},
                     {kTableau + 2, "KC"},
                     {kTableau + 3, "#3D 10S"},
                     {kTableau + 4, "#4D 7C"},
                     {kTableau + 5, "#5D 5S"},
                     {kTableau + 6, "#6D 3S"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, kTableau, 1, kFoundation));
    EXPECT_EQ(game.state, GameState::Lost);

    Game won = open("yukon", 2);
    clear(won);
    for (uint8_t suit = 0; suit < 4; ++suit)
        for (uint8_t rank = 1; rank <= 13; ++rank)
            if (!(suit == 3 && rank == 13)) won.table.slots[kFoundation + suit].cards.push_back(Card{true, suit, rank});
    set_piles(won, {{kTableau + 6, "KS"}});
    won.start_playing();
    won.double_click(kTableau + 6);
    EXPECT_EQ(won.state, GameState::Won);
    EXPECT_EQ(won.table.score, "52");
}

// A move that turns up a card keeps the game going only when some line of
// moves can still bring a card home; building by suit or not.
TEST(Yukon, EndsWhenNoLineOfMovesBringsACardHome) {
    struct Case {
        const char* what;
        bool build_by_suit;
        const char* queen;     // where the jack of hearts may go
        const char* covered;   // the card under the jack
        GameState state;
    };
    const Case cases[] = {
        {"an ace comes up", false, "QS", "#AS", GameState::Playing},
        {"a two comes up and nothing else can move", false, "QS", "#2S", GameState::Lost},
        {"by suit: an ace comes up", true, "QH", "#AS", GameState::Playing},
        {"by suit: a two comes up and nothing else can move", true, "QH", "#2S", GameState::Lost},
    };
    for (const Case& c : cases) {
        Game game = open("yukon", 2);
        game.set_option(0, c.build_by_suit);
        clear(game);
        set_piles(game, {{kTableau, std::string(c.covered) + " JH"}, {kTableau + 1, c.queen},
                         {kTableau + 2, "#3S 8D"}, {kTableau + 3, "#4S 5C"}});
        game.start_playing();
        game.test_end_of_game();
        EXPECT_EQ(game.state, c.state) << c.what;
        // The jack can still move, but where no card can go home the hint
        // agrees with the end test (it named the move after the loss).
        EXPECT_EQ(game.rules.hint(game.table),
                  c.state == GameState::Lost
                      ? std::string("No moves are left. Undo some moves or start a new game.")
                      : "Move the jack of hearts onto the queen of " +
                            std::string(c.build_by_suit ? "hearts." : "spades."))
            << c.what;
    }
}

// Following the hints: every hint names a legal move, and a hint without a
// move comes only when the game has ended.
TEST(Yukon, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("yukon", seed);
        moves += game_test::play_hints(game, 150);
    }
    EXPECT_GT(moves, 20);
}

}  // namespace
