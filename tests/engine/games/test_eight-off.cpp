// Eight Off: foundations 0-3, free cells 4-11, tableau 12-19.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "hint_play.h"

namespace {

using game_test::clear_table;
using game_test::can_drop;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

TEST(EightOff, DealsSixToEachPileAndFourIntoTheCells) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("eight-off", seed);
        ASSERT_EQ(game.table.slots.size(), 20u);
        EXPECT_EQ(game_test::total_cards(game.table), 52u);
        size_t home = 0, in_cells = 0, empty_cells = 0;
        for (size_t f = 0; f < 4; ++f) home += game.table.slots[f].cards.size();
        for (size_t c = 4; c < 12; ++c) {
            const size_t n = game.table.slots[c].cards.size();
            EXPECT_LE(n, c < 8 ? 1u : 0u) << "cell " << c;
            in_cells += n;
            empty_cells += n == 0;
        }
        size_t in_piles = 0;
        for (size_t p = 12; p < 20; ++p) {
            const Slot& pile = game.table.slots[p];
            EXPECT_LE(pile.cards.size(), 6u);
            EXPECT_EQ(pile.expansion, SlotExpansion::Expanded);
            for (const Card& c : pile.cards) EXPECT_TRUE(c.face_up);
            in_piles += pile.cards.size();
        }
        EXPECT_EQ(home + in_cells + in_piles, 52u);
        EXPECT_GE(in_cells + home, 4u);
        EXPECT_EQ(game.table.message,
                  "Free cells: " + std::to_string(empty_cells));
        EXPECT_FALSE(game.dealable);
    }
}

TEST(EightOff, MovesInSuitAndKingsIntoEmptyPiles) {
    Game game = open("eight-off", 1);
    clear_table(game);
    // Two free cells (4 and 5); pile 19 is empty.
    set_piles(game, {{0, "AD 2D"}, {6, "JH"}, {7, "KS"}, {8, "QC"}, {9, "2H"}, {10, "9S"}, {11, "5C"},
                     {12, "KH QH"}, {13, "5S 9D 8D 7D"}, {14, "10D"}, {15, "3D"}, {16, "7C KC QC"},
                     {17, "8S"}, {18, "6C"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"jack of hearts from a cell onto its queen", 6, 1, 12, true},
        {"three of diamonds home", 15, 1, 0, true},
        {"three cards in suit with two free cells", 13, 3, 14, true},
        {"nine of spades onto the ten of diamonds", 10, 1, 14, false},
        {"a king from a cell into an empty pile", 7, 1, 19, true},
        {"a queen from a cell into an empty pile", 8, 1, 19, false},
        {"a king-headed run into an empty pile", 16, 2, 19, true},
        {"a seven into an empty pile", 13, 1, 19, false},
        {"a top card into a free cell", 17, 1, 4, true},
        {"a run into a free cell", 16, 2, 4, false},
        {"a card into a full cell", 17, 1, 6, false},
        {"a foundation card back", 0, 1, 15, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    // With one free cell, two cards at most: the empty pile does not help.
    set_piles(game, {{4, "KD"}});
    EXPECT_FALSE(can_drop(game, 13, 3, 14));
    set_piles(game, {{13, "5S 8D 7D"}, {14, "9D"}});
    EXPECT_TRUE(can_drop(game, 13, 2, 14));
}

TEST(EightOff, AnyCardOptionOpensEmptyPiles) {
    Game game = open("eight-off", 2);
    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Any card may fill an empty pile");
    EXPECT_FALSE(options[0].value);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(2), std::nullopt);
    EXPECT_TRUE(game.rules.options(game.table)[0].value);
    clear_table(game);
    // No free cell, two empty piles besides the target: four cards may move.
    for (size_t c = 4; c < 12; ++c) game.table.slots[c].cards = game_test::cards("KC");
    set_piles(game, {{12, "QH 8D 7D 6D 5D"}, {13, "9D"}, {14, "JS"}, {15, "JS"}, {16, "JS"}, {17, "JS"}});
    EXPECT_TRUE(can_drop(game, 12, 4, 13));
    EXPECT_TRUE(can_drop(game, 12, 1, 18));  // a five fills an empty pile
    EXPECT_TRUE(can_drop(game, 12, 2, 18));  // two, with one spare empty pile
    EXPECT_FALSE(can_drop(game, 12, 3, 18));
}

TEST(EightOff, CardsNoLongerNeededGoHome) {
    Game game = open("eight-off", 3);
    clear_table(game);
    set_piles(game, {{0, "AC 2C"}, {1, "AD"}, {2, "AH"}, {3, "AS 2S"}, {12, "3C 3H 2H 9S"},
                     {13, "10S"}, {14, "2D"}, {15, "4H"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 12, 1, 13));
    // The twos go home; the three of hearts may follow the black twos; the
    // three of clubs waits for the two of diamonds, then follows it. The four
    // of hearts fits but stays: the three of spades is still out.
    EXPECT_EQ(game.table.slots[2].cards, game_test::cards("AH 2H 3H"));
    EXPECT_EQ(game.table.slots[1].cards, game_test::cards("AD 2D"));
    EXPECT_EQ(game.table.slots[0].cards, game_test::cards("AC 2C 3C"));
    EXPECT_EQ(game.table.slots[15].cards, game_test::cards("4H"));
    EXPECT_EQ(game.table.score, "10");
}

TEST(EightOff, WinAndLoss) {
    Game game = open("eight-off", 4);
    clear_table(game);
    const std::string ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    const char suits[] = {'C', 'D', 'H', 'S'};
    for (size_t s = 0; s < 4; ++s) {
        std::string pile;
        for (size_t r = 0; r < (s == 2 ? 12u : 13u); ++r) pile += ranks[r] + suits[s] + " ";
        game.table.slots[s].cards = game_test::cards(pile);
    }
    set_piles(game, {{9, "KH"}});
    game.start_playing();
    game.double_click(9);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    Game stuck = open("eight-off", 4);
    clear_table(stuck);
    set_piles(stuck, {{4, "QH"}, {5, "QD"}, {6, "QC"}, {7, "QS"}, {8, "JH"}, {9, "JC"}, {10, "JS"},
                      {11, "9H"}, {12, "JD"}, {13, "4S 10D"}, {14, "7H"}, {15, "2C"}, {16, "9C"},
                      {17, "5H"}, {18, "8S"}, {19, "3D"}});
    stuck.start_playing();
    // One move is left, but no card can ever go home: the game is over now.
    EXPECT_TRUE(can_drop(stuck, 13, 1, 12));
    stuck.test_end_of_game();
    EXPECT_EQ(stuck.state, GameState::Lost);
    EXPECT_EQ(stuck.rules.hint(stuck.table), "No moves are left. Undo some moves or start a new game.");
}

TEST(EightOff, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("eight-off", seed);
        moves += game_test::play_hints(game, 80);
    }
    EXPECT_GT(moves, 15);
}

}  // namespace
