// Bakers Game: cells 0-3, foundations 4-7, tableau 8-15.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "hint_follow.h"
#include "hint_play.h"

namespace {

using game_test::clear_table;
using game_test::can_drop;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

size_t home_cards(const Game& game) {
    size_t n = 0;
    for (size_t f = 4; f < 8; ++f) n += game.table.slots[f].cards.size();
    return n;
}

TEST(BakersGame, DealsTheWholeDeckFaceUpIntoEightPiles) {
    Game game = open("bakers-game", 3);
    ASSERT_EQ(game.table.slots.size(), 16u);
    EXPECT_EQ(game_test::total_cards(game.table), 52u);
    const size_t home = home_cards(game);  // aces that went home at once
    for (size_t i = 0; i < 8; ++i) {
        const Slot& pile = game.table.slots[8 + i];
        const size_t dealt = i < 4 ? 7u : 6u;
        EXPECT_LE(pile.cards.size(), dealt);
        EXPECT_GE(pile.cards.size() + home, dealt);
        EXPECT_EQ(pile.expansion, SlotExpansion::Expanded);
        for (const Card& c : pile.cards) EXPECT_TRUE(c.face_up);
    }
    for (size_t cell = 0; cell < 4; ++cell) EXPECT_TRUE(game.table.slots[cell].cards.empty());
    EXPECT_EQ(game.table.message, "Foundations: " + std::to_string(home) + "/52  Free cells: 4");
    EXPECT_EQ(game.table.score, std::to_string(home));
    EXPECT_FALSE(game.dealable);
}

TEST(BakersGame, BuildsDownInSuit) {
    Game game = open("bakers-game", 1);
    clear_table(game);
    set_piles(game, {{0, "9H"}, {4, "AS 2S"}, {8, "KC 7D 6D 5D"}, {9, "8D"}, {10, "4C 8H"},
                     {12, "3S"}, {13, "10H"}, {14, "QC 2H"}, {15, "10S"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"three of spades home", 12, 1, 4, true},
        {"two onto an empty foundation", 14, 1, 5, false},
        {"seven-to-five run of diamonds onto the eight", 8, 3, 9, true},
        {"a broken run", 8, 4, 11, false},
        {"nine of hearts from a cell onto the ten of hearts", 0, 1, 13, true},
        {"nine of hearts onto the ten of spades", 0, 1, 15, false},
        {"any card into an empty pile", 10, 1, 11, true},
        {"a run into an empty pile", 8, 3, 11, true},
        {"a top card into a free cell", 10, 1, 1, true},
        {"two cards into a free cell", 8, 2, 1, false},
        {"from one cell to another", 0, 1, 1, false},
        {"a card off a foundation", 4, 1, 12, false},
        {"onto its own pile", 9, 1, 9, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
}

// A run moves as a unit when single-card moves through the free cells and
// the empty piles (not the source or the target) could carry it.
TEST(BakersGame, RunLengthFollowsCellsAndEmptyPiles) {
    struct Case {
        int free_cells;
        int spare_piles;  // empty piles besides the target
        size_t run;
        bool onto_empty;
        bool whole_pile;  // the run is the whole source pile
        bool allowed;
    };
    const Case cases[] = {
        {0, 0, 1, false, false, true},  {0, 0, 2, false, false, false}, {1, 0, 2, false, false, true},
        {1, 0, 3, false, false, false}, {3, 0, 4, false, false, true},  {0, 1, 2, false, false, true},
        {0, 1, 3, false, false, false}, {1, 1, 4, false, false, true},  {1, 1, 5, false, false, false},
        {1, 0, 2, true, false, true},   {1, 0, 3, true, false, false},  {1, 1, 4, true, false, true},
        // Lifting a whole pile does not make the source an extra empty pile.
        {0, 0, 2, false, true, false},  {1, 0, 2, false, true, true},   {0, 0, 2, true, true, false},
        {1, 0, 2, true, true, true},
    };
    const char* run_of[] = {"", "5H", "6H 5H", "7H 6H 5H", "8H 7H 6H 5H", "9H 8H 7H 6H 5H"};
    const char* onto[] = {"", "6H", "7H", "8H", "9H", "10H"};
    for (const Case& c : cases) {
        Game game = open("bakers-game", 2);
        clear_table(game);
        for (int cell = c.free_cells; cell < 4; ++cell) set_piles(game, {{static_cast<size_t>(cell), "KC"}});
        std::string source = c.whole_pile ? run_of[c.run] : std::string("QD ") + run_of[c.run];
        game.table.slots[8].cards = game_test::cards(source);
        if (!c.onto_empty) set_piles(game, {{9, onto[c.run]}});
        for (int pile = c.spare_piles; pile < 6; ++pile) set_piles(game, {{10 + static_cast<size_t>(pile), "KS"}});
        EXPECT_EQ(can_drop(game, 8, c.run, 9), c.allowed)
            << c.free_cells << " cells, " << c.spare_piles << " piles, run " << c.run
            << (c.onto_empty ? " to an empty pile" : "") << (c.whole_pile ? ", whole pile" : "");
    }
}

TEST(BakersGame, KingsOnlyOption) {
    Game game = open("bakers-game", 4);
    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].text, "Kings only in empty piles");
    EXPECT_EQ(options[1].text, "Allow moving cards back from foundations");
    EXPECT_FALSE(options[0].value || options[1].value);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(4), std::nullopt);
    clear_table(game);
    // One free cell and two empty piles: the empty piles no longer help a run.
    set_piles(game, {{0, "KC"}, {1, "KC"}, {2, "KC"}, {8, "QC 3H 2H"}, {9, "4H"}, {10, "KD QD JD"},
                     {11, "5C"}, {12, "5C"}, {13, "5C"}});
    EXPECT_TRUE(can_drop(game, 8, 2, 9));
    EXPECT_FALSE(can_drop(game, 8, 1, 14));   // a two may not fill an empty pile
    EXPECT_FALSE(can_drop(game, 10, 3, 14));  // three cards with one free cell
    EXPECT_FALSE(can_drop(game, 10, 2, 14));  // a queen may not head it
    set_piles(game, {{10, "KD QD"}});
    EXPECT_TRUE(can_drop(game, 10, 2, 14));
    set_piles(game, {{3, "KC"}});
    EXPECT_FALSE(can_drop(game, 8, 2, 9));
    EXPECT_FALSE(can_drop(game, 10, 2, 14));
    EXPECT_FALSE(can_drop(game, 10, 1, 14));  // the queen alone is no king
}

TEST(BakersGame, TakeBackOptionLetsFoundationCardsReturnAndStopsAutoplay) {
    Game game = open("bakers-game", 4);
    game.set_option(1, true);
    ASSERT_EQ(game.deal_with_seed(4), std::nullopt);
    EXPECT_EQ(home_cards(game), 0u);  // no ace went home by itself
    clear_table(game);
    set_piles(game, {{4, "AH 2H 3H"}, {8, "5H"}, {9, "QS"}, {10, "KC"}, {11, "2D 4H"}, {12, "AS"}});
    EXPECT_FALSE(can_drop(game, 4, 1, 8));  // the three of hearts is not one below the five
    EXPECT_FALSE(can_drop(game, 4, 1, 5));  // nor from one foundation to another
    game.start_playing();
    ASSERT_TRUE(drop(game, 4, 1, 11));
    EXPECT_EQ(game.table.slots[11].cards, game_test::cards("2D 4H 3H"));
    EXPECT_EQ(game.table.slots[4].cards, game_test::cards("AH 2H"));
    EXPECT_EQ(game.table.slots[12].cards, game_test::cards("AS"));  // the ace waits for the player
    EXPECT_EQ(game.table.score, "2");
}

TEST(BakersGame, SafeCardsGoHomeByThemselves) {
    Game game = open("bakers-game", 5);
    clear_table(game);
    set_piles(game, {{4, "AC 2C 3C"}, {5, "AD 2D"}, {6, "AH 2H"}, {7, "AS 2S 3S"},
                     {8, "4C 3D 9S"}, {9, "10S"}, {10, "5H 3H"}, {11, "KD"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 8, 1, 9));
    // The three of diamonds comes up and goes home, then the three of hearts;
    // then the four of clubs is no more than one above every other suit. The
    // five of hearts is not: the diamonds stand at three.
    EXPECT_EQ(game.table.slots[5].cards, game_test::cards("AD 2D 3D"));
    EXPECT_EQ(game.table.slots[6].cards, game_test::cards("AH 2H 3H"));
    EXPECT_EQ(game.table.slots[4].cards, game_test::cards("AC 2C 3C 4C"));
    EXPECT_TRUE(game.table.slots[8].cards.empty());
    EXPECT_EQ(game.table.slots[10].cards, game_test::cards("5H"));
    EXPECT_EQ(game.table.score, "13");
    EXPECT_EQ(game.table.message, "Foundations: 13/52  Free cells: 4");
}

TEST(BakersGame, TheLastCardHomeWinsAndAStuckTableLoses) {
    Game game = open("bakers-game", 6);
    clear_table(game);
    const std::string ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    const char suits[] = {'C', 'D', 'H', 'S'};
    for (size_t s = 0; s < 4; ++s) {
        std::string pile;
        for (size_t r = 0; r < (s == 3 ? 12u : 13u); ++r) pile += ranks[r] + suits[s] + " ";
        game.table.slots[4 + s].cards = game_test::cards(pile);
    }
    set_piles(game, {{0, "KS"}});
    game.start_playing();
    EXPECT_FALSE(drop(game, 0, 1, 4));
    EXPECT_EQ(game.state, GameState::Playing);
    ASSERT_TRUE(drop(game, 0, 1, 7));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    Game stuck = open("bakers-game", 6);
    clear_table(stuck);
    // Full cells; one move left, the ten of diamonds onto the jack.
    set_piles(stuck, {{0, "KH"}, {1, "KD"}, {2, "KC"}, {3, "KS"}, {8, "JD"}, {9, "4S 10D"}, {10, "7H"},
                      {11, "2C"}, {12, "9C"}, {13, "5H"}, {14, "QC"}, {15, "3D"}});
    stuck.start_playing();
    // One move is left, but no card can ever go home: the game is over now.
    EXPECT_TRUE(can_drop(stuck, 9, 1, 8));
    stuck.test_end_of_game();
    EXPECT_EQ(stuck.state, GameState::Lost);
    EXPECT_EQ(stuck.rules.hint(stuck.table), "No moves are left. Undo some moves or start a new game.");
}

// The two of spades lies under the six, the cells are full and four piles
// are empty. Any card may fill an empty pile, so the six can go there and
// the two home; with kings only in empty piles nothing can move at all, and
// the game is over at once.
TEST(BakersGame, EmptyPilesThatTakeOnlyKingsCannotHoldACardDugOut) {
    for (const bool kings_only : {false, true}) {
        SCOPED_TRACE(kings_only);
        Game game = open("bakers-game", 8);
        game.set_option(0, kings_only);
        ASSERT_EQ(game.deal_with_seed(8), std::nullopt);
        clear_table(game);
        set_piles(game, {{0, "9H"}, {1, "9D"}, {2, "9C"}, {3, "QS"}, {4, "AC 2C 3C 4C 5C 6C 7C"},
                         {5, "AD 2D 3D 4D 5D 6D 7D"}, {6, "AH 2H 3H 4H 5H 6H 7H"}, {7, "AS"},
                         {8, "2S 6S"}, {9, "8C JS"}, {10, "8D 3S"}, {11, "8H 8S"}});
        game.start_playing();
        game.test_end_of_game();
        EXPECT_EQ(game.state, kings_only ? GameState::Lost : GameState::Playing);
    }
}

// Seed 3 once sent one card back and forth for ever.
TEST(BakersGame, FollowingTheHintsNeverComesBackToAPosition) {
    for (uint64_t seed : {3u, 1u}) {
        SCOPED_TRACE(seed);
        Game game = open("bakers-game", seed);
        game_test::expect_hints_end_the_game(game, 200);
    }
}

// Seed 7 came back to a position after 14 hinted moves, when the look-ahead
// could see neither a card home nor a line up the finer order: the hint now
// never leads to a position the game has been in. The first hinted moves are
// played from their texts, which costs no search.
TEST(BakersGame, HintsDoNotLeadBackWhenTheNextCardHomeIsOutOfSight) {
#ifdef VORNELLE_SANITIZE
    GTEST_SKIP() << "a hint here sees the look-ahead's whole cap several times";
#endif
    Game game = open("bakers-game", 7);
    game.start_playing();
    for (const char* hint : {
        "Move the queen of clubs onto the king of clubs.",
        "Move the king of hearts onto an empty free cell.",
        "Move the two of spades onto an empty free cell.",
        "Move the ten of diamonds onto an empty free cell.",
        "Move the three of spades onto the two of spades.",
        "Move the queen of diamonds onto an empty free cell.",
        "Move the queen of spades onto an empty free cell.",
        "Move the ten of diamonds onto the jack of diamonds.",
        "Move the jack of clubs onto the queen of clubs.",
        "Move the seven of spades onto the eight of spades.",
        "Move the nine of diamonds onto the ten of diamonds.",
        "Move the jack of hearts onto an empty free cell."})
        ASSERT_TRUE(game_test::play_move_hint(game, hint)) << hint;
    const game_test::HintRun run = game_test::follow_hints(game, 3);
    EXPECT_FALSE(run.repeated) << "after " << run.moves << " moves: " << run.last_hint;
    EXPECT_FALSE(run.refused) << "after " << run.moves << " moves: " << run.last_hint;
}

TEST(BakersGame, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("bakers-game", seed);
        moves += game_test::play_hints(game, 80);
    }
    EXPECT_GT(moves, 15);
}

}  // namespace
