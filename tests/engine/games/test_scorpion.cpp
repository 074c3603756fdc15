// Scorpion: the deal, moves of any face-up card with what lies on it, the
// one-time deal of the stock, finished suits going home, score and the end.
// Slots: stock 0, foundations 1-4, tableau 5-11.
#include <gtest/gtest.h>

#include <set>

#include "game_fixture.h"
#include "games/hint_walk.h"
#include "games/honest_end.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kFirstHome = 1, kFirstPile = 5;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

std::string run_of(char suit, int from = 13, int to = 1) {
    static const char* const names[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    std::string out;
    for (int r = from; r >= to; --r) out += std::string(names[r]) + suit + " ";
    return out;
}

TEST(Scorpion, DealsSevenPilesOfSevenAndKeepsThreeBack) {
    Game game = open("scorpion", 5);
    ASSERT_EQ(game.table.slots.size(), 12u);
    const std::vector<Card>& stock = game.table.slots[kStock].cards;
    ASSERT_EQ(stock.size(), 3u);
    for (const Card& c : stock) EXPECT_FALSE(c.face_up);
    std::set<std::pair<int, int>> seen;
    int pairs = 0;
    for (size_t i = 0; i < 7; ++i) {
        const std::vector<Card>& pile = game.table.slots[kFirstPile + i].cards;
        ASSERT_EQ(pile.size(), 7u);
        for (size_t k = 0; k < 7; ++k) {
            EXPECT_EQ(pile[k].face_up, i >= 4 || k >= 3) << "pile " << i << " card " << k;
            if (k > 0 && pile[k].face_up && pile[k - 1].face_up && pile[k].suit == pile[k - 1].suit &&
                pile[k].rank + 1 == pile[k - 1].rank)
                ++pairs;
        }
    }
    for (const Slot& slot : game.table.slots)
        for (const Card& c : slot.cards) seen.insert({c.suit, c.rank});
    EXPECT_EQ(seen.size(), 52u);
    EXPECT_EQ(game.table.score, std::to_string(pairs));
    EXPECT_TRUE(game.dealable);
}

TEST(Scorpion, AnyFaceUpCardMovesWithWhatLiesOnIt) {
    Game game = open("scorpion", 5);
    clear(game);
    set_piles(game, {{kStock, "#2S #3S #4S"},
                     {5, "#2D #3D #4D 9S 5H 8C"},
                     {6, "10S"},
                     {7, "6H"},
                     {8, "KC"},
                     {9, "QC JD"},
                     {11, "KD AH"}});  // pile 10 is empty
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"nine of spades with two unordered cards onto the ten", 5, 3, 6, true},
        {"five of hearts with the eight onto the six of hearts", 5, 2, 7, true},
        {"eight of clubs onto the six of hearts", 5, 1, 7, false},
        {"a face-down card", 5, 4, 10, false},
        {"queen of clubs with the jack onto its king", 9, 2, 8, true},
        {"jack of diamonds onto the king of clubs", 9, 1, 8, false},
        {"a king into the empty pile", 8, 1, 10, true},
        {"a king with a card on it into the empty pile", 11, 2, 10, true},
        {"a queen into the empty pile", 9, 2, 10, false},
        {"onto another suit", 7, 1, 8, false},
        {"a card onto a foundation", 7, 1, kFirstHome, false},
        {"off the stock", kStock, 1, 10, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    const Table before = game.table;
    ASSERT_TRUE(drop(game, 5, 3, 6));
    EXPECT_EQ(game.table.slots[5].cards, game_test::cards("#2D #3D 4D"));
    EXPECT_EQ(game.table.slots[6].cards, game_test::cards("10S 9S 5H 8C"));
    EXPECT_EQ(game.table.score, "1");  // the nine on the ten
    expect_undo_redo_exact(game, before);
}

TEST(Scorpion, TheStockIsDealtOnceOntoTheFirstThreePiles) {
    Game game = open("scorpion", 5);
    game.table.slots[kFirstPile + 1].cards.clear();  // an empty pile gets its card too
    EXPECT_EQ(game.table.message, "Stock left: 3");
    const Table before = game.table;
    ASSERT_TRUE(game.click(kStock));
    expect_undo_redo_exact(game, before);
    EXPECT_TRUE(game.table.slots[kStock].cards.empty());
    EXPECT_EQ(game.table.message, "Stock left: 0");
    const size_t grown[] = {8, 1, 8, 7, 7, 7, 7};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(game.table.slots[kFirstPile + i].cards.size(), grown[i]) << "pile " << i;
        EXPECT_TRUE(game.table.slots[kFirstPile + i].cards.back().face_up);
    }
    EXPECT_FALSE(game.dealable);
    EXPECT_FALSE(game.click(kStock));
}

TEST(Scorpion, FinishedSuitsGoHomeAndTheLastOneWins) {
    Game game = open("scorpion", 5);
    clear(game);
    set_piles(game, {{1, run_of('C')}, {2, run_of('D')}, {5, "#9H " + run_of('S', 13, 2)}, {6, "AS"},
                     {7, run_of('H', 13, 10)}, {8, run_of('H', 8, 1) + " 9H"}});
    // Not yet: the hearts are split.
    const Table before = game.table;
    ASSERT_TRUE(drop(game, 6, 1, 5));
    EXPECT_EQ(game.table.slots[3].cards.size(), 13u);
    EXPECT_EQ(game.table.slots[5].cards, game_test::cards("9H"));
    // 39 home, and three hearts and seven hearts lie on their successors.
    EXPECT_EQ(game.table.score, "49");
    expect_undo_redo_exact(game, before);
    EXPECT_EQ(game.state, GameState::Playing);
}

TEST(Scorpion, WonWhenAllSuitsAreHome) {
    Game game = open("scorpion", 5);
    clear(game);
    set_piles(game, {{1, run_of('C')}, {2, run_of('D')}, {3, run_of('S')}, {5, run_of('H', 13, 9)},
                     {6, run_of('H', 8, 1)}});
    ASSERT_TRUE(drop(game, 6, 8, 5));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
}

TEST(Scorpion, LostWhenOnlyAKingCanShuttle) {
    for (bool stock_left : {false, true}) {
        Game game = open("scorpion", 5);
        clear(game);
        set_piles(game, {{5, "KS"}, {7, "3H"}, {8, "5C"}, {9, "2H"}, {10, "9D"}, {11, "#4C 7D"}});
        if (stock_left) set_piles(game, {{kStock, "#AC #2C #3C"}});
        ASSERT_TRUE(drop(game, 9, 1, 7));
        EXPECT_EQ(game.state, stock_left ? GameState::Playing : GameState::Lost);
        EXPECT_EQ(game.rules.hint(game.table), stock_left
                                                   ? "Deal the three stock cards onto the first three piles."
                                                   : "No moves are left. Undo some moves or start a new game.");
    }
}

// With the stock dealt, the game goes on while some line of moves can still
// raise the score: a card joined to the next of its suit is such a move,
// though the suit may lack the cards to finish. Once no card can join
// another, only pointless moves are left and the game is over.
TEST(Scorpion, EndsWhenTheScoreCanRiseNoMore) {
    struct Case {
        const char* what;
        std::string pile;  // on the first pile; the second holds the king to ten of hearts
    };
    const Case cases[] = {
        {"the nine to ace of hearts finish the suit", "#2C " + run_of('H', 9, 1)},
        {"the nine joins the ten, and the suit still lacks its low cards", "#2C 9H"},
    };
    for (const Case& c : cases) {
        Game game = open("scorpion", 5);
        clear(game);
        set_piles(game, {{5, c.pile}, {6, run_of('H', 13, 10)}, {7, "#3C 6S"}, {8, "#4C 8D"}});
        game.start_playing();
        game.test_end_of_game();
        EXPECT_EQ(game.state, GameState::Playing) << c.what;
        EXPECT_EQ(game.rules.hint(game.table), "Move the nine of hearts onto the ten of hearts.") << c.what;
    }
    Game game = open("scorpion", 5);
    clear(game);
    set_piles(game, {{5, "#2C 9H"}, {6, run_of('H', 13, 10)}, {7, "#3C 6S"}, {8, "#4C 8D"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 5, 1, 6));
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

// A king lying on the rest of its suit can only go into an empty pile, and
// the end test's search must take that step to see the suit finished.
TEST(Scorpion, AKingIntoAnEmptyPileCanLeadToAFinishedSuit) {
    struct Case {
        const char* what;
        const char* second;  // the second pile
        GameState state;
        const char* hint;
    };
    const Case cases[] = {
        {"the king goes into the empty pile, the queen to ace onto it", "", GameState::Playing,
         "Move the king of hearts onto an empty tableau pile."},
        {"no pile for the king", "2S", GameState::Lost,
         "No moves are left. Undo some moves or start a new game."},
    };
    for (const Case& c : cases) {
        Game game = open("scorpion", 5);
        clear(game);
        set_piles(game, {{5, run_of('H', 12, 1) + "KH"}, {6, c.second}, {7, "#3C 6S"}, {8, "#4C 8D"},
                         {9, "5C"}, {10, "9S"}, {11, "JD"}});
        game.start_playing();
        game.test_end_of_game();
        EXPECT_EQ(game.state, c.state) << c.what;
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.what;
    }
}

// A suit finished under a card is seen by the end test's search once that
// card moves off it.
TEST(Scorpion, ASuitUncoveredByAMoveKeepsTheGameInPlay) {
    Game game = open("scorpion", 5);
    clear(game);
    set_piles(game, {{5, run_of('H') + "5C"}, {6, "6C"}, {7, "#3C 8S"}});
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Move the five of clubs onto the six of clubs.");
}

TEST(Scorpion, HintsPreferTurningUpCards) {
    Game game = open("scorpion", 5);
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, std::string>> piles;
        const char* hint;
    };
    const Case cases[] = {
        {"turn up a card", {{5, "KS QS"}, {6, "JS"}, {7, "#2C 5D"}, {8, "6D"}},
         "Move the five of diamonds onto the six of diamonds."},
        {"extend a run from a king", {{5, "KS QS"}, {6, "JS"}, {7, "2C 5D"}, {8, "6D"}},
         "Move the jack of spades onto the queen of spades."},
        {"a king into a space, freeing face-down cards",
         {{5, "3C KS"}, {6, "#2C KH"}, {7, "2C 5D"}, {8, "6D"}},
         "Move the king of hearts onto an empty tableau pile."},
        {"any other join",
         {{5, "3C KS"}, {6, "4C"}, {7, "2C 5D"}, {8, "6D"}, {9, "KH"}, {10, "KC"}, {11, "KD"}},
         "Move the three of clubs onto the four of clubs."},
    };
    for (const Case& c : cases) {
        clear(game);
        for (const auto& [slot, names] : c.piles) set_piles(game, {{slot, names}});
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.what;
    }
}

TEST(Scorpion, FollowingTheHintsNeverGoesInCircles) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("scorpion", seed);
        game_test::HintWalk walk = game_test::walk_hints(game, "scorpion-hint-move");
        EXPECT_FALSE(walk.repeated) << "seed " << seed;
        EXPECT_EQ(walk.deals, 1) << "seed " << seed;
        EXPECT_NE(game.state, GameState::Playing) << "seed " << seed;
    }
}

// Of deals 201 to 215, 13 ended Lost by their hints while the hint still
// named a move that joined a card to the next of its suit, raising the
// score: the end test asked only whether a suit could still be finished.
// Lost now means that no line of moves raises the score, and the hint then
// names no move.
TEST(Scorpion, HintPlayEndsOnlyWhereTheScoreCanRiseNoMore) {
    for (uint64_t seed = 201; seed <= 215; ++seed) {
        game_test::expect_honest_end("scorpion", seed, 300, 3000, game_test::Progress::Kind::Score);
        Game game = open("scorpion", seed);
        game_test::run_delayed(game);
        for (int step = 0; step < 300 && game.state == GameState::Playing; ++step) {
            const std::vector<game_test::Action> actions =
                game_test::hint_actions(game, game_test::read_hint(game.rules.hint(game.table)));
            if (actions.empty()) break;
            game_test::apply(game, actions.front());
        }
        if (game.state != GameState::Lost) continue;
        EXPECT_EQ(game_test::read_hint(game.rules.hint(game.table)).kind, game_test::HintAction::Kind::Over)
            << "seed " << seed << ": " << game.rules.hint(game.table);
    }
}

}  // namespace
