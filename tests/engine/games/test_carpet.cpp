// Carpet: stock 0, waste 1, foundations 2-5, carpet cells 6-25 (rows of five).
#include <gtest/gtest.h>

#include <algorithm>

#include "game_fixture.h"
#include "games/hint_play.h"

namespace {

using namespace game_test;

// Indexes into game.table.slots. The tests below write foundations and carpet cells as plain
// numbers, so a new slot order would have to be carried into those literals as well.
constexpr size_t kStock = 0, kWaste = 1;

// Checks the deal by slot and by count: 4 aces, 20 carpet cards and 28 in the stock make 52. Then
// it clicks through the whole stock to show that there is a single pass.
TEST(Carpet, AcesHomeTwentyCardsInTheCarpetAndTheRestInTheStock) {
    Game game = open("carpet", 8);
    ASSERT_EQ(game.table.slots.size(), 26u);
    for (size_t f = 2; f <= 5; ++f) {
        ASSERT_EQ(game.table.slots[f].cards.size(), 1u);
        EXPECT_EQ(game.table.slots[f].cards[0].rank, 1);
    }
    for (size_t c = 6; c < 26; ++c) {
        ASSERT_EQ(game.table.slots[c].cards.size(), 1u);
        EXPECT_TRUE(game.table.slots[c].cards[0].face_up);
        // Cells run row by row from slot 6. Slot 13 gives c - 6 = 7, so column 7 % 5 = 2 and x =
        // 3. The row below uses integer division, 7 / 5 = 1, so y = 2.
        EXPECT_EQ(game.table.slots[c].x, 1.0 + static_cast<double>((c - 6) % 5));
        EXPECT_EQ(game.table.slots[c].y, 1.0 + static_cast<double>((c - 6) / 5));
    }
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 28u);
    EXPECT_EQ(game.table.message, "Foundations: 4/52  Stock: 28");
    EXPECT_EQ(game.table.score, "4");

    int deals = 0;
    // The limit of 40 lies above the 28 deals expected, so a game that stayed dealable would fail
    // on the count instead of looping for ever.
    while (game.dealable && deals < 40) {
        ASSERT_TRUE(game.click(kStock));
        ++deals;
    }
    EXPECT_EQ(deals, 28);  // one pass, no redeal
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 28u);
    EXPECT_FALSE(game.click(kStock));
}

// Tries single drops against one fixed position. can_drop only asks, so the cases share the table
// and their order does not matter.
TEST(Carpet, WhereCardsMayGo) {
    Game game = open("carpet", 8);
    clear_table(game);
    // A leading # marks a face-down card and the last card named is the top one. Slot 8 is not
    // listed and so stays empty after clear_table: it is the hole that the cases aim at.
    set_piles(game, {{kStock, "#9S"}, {kWaste, "KD 3C"}, {2, "AC 2C"}, {3, "AD"}, {6, "2D"}, {7, "5H"}});
    struct Case {
        size_t from, to;
        bool allowed;
        const char* what;
    } cases[] = {
        {kWaste, 2, true, "waste card home in suit"},
        {kWaste, 3, false, "waste card home off suit"},
        {kWaste, 8, true, "waste card into a hole"},
        {6, 3, true, "carpet card home"},
        {6, 8, false, "carpet card into a hole"},
        {7, 6, false, "carpet card onto a carpet card"},
        {kWaste, 6, false, "waste card onto a carpet card"},
        {6, kWaste, false, "onto the waste"},
    };
    // With the three of clubs on top of the waste, foundation 2 (ace and two of clubs) takes it
    // and foundation 3 (ace of diamonds) refuses it. The hole takes it too, but refuses the two of
    // diamonds, because holes are filled from the waste and not from other cells.
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, 1, c.to), c.allowed) << c.what;
    // The second argument is an index into the pile. Index 0 of the waste is the king of diamonds,
    // which lies under the three of clubs and may not be dragged.
    EXPECT_FALSE(game.drag_valid(kWaste, 0));
    EXPECT_FALSE(game.drag_valid(kStock, 0));
}

// Plays the two sources of a hole in turn: the waste while it has a card, then the stock. The
// second half checks the option that fills holes without a click.
TEST(Carpet, AClickOnAHoleFillsItFromTheWasteOrElseTheStock) {
    Game game = open("carpet", 8);
    clear_table(game);
    set_piles(game, {{kStock, "#9S #8S"}, {kWaste, "KD"}, {2, "AC"}, {6, "2D"}});
    game.start_playing();
    // Taken after start_playing and just before the click, so that it is the exact table one undo
    // has to bring back.
    const Table before = game.table;
    ASSERT_TRUE(game.click(8));
    EXPECT_EQ(game.table.slots[8].cards, cards("KD"));
    expect_undo_redo_exact(game, before);
    // The undo and redo check ends with the move made again, so the king is in cell 8 and the
    // waste is empty. This second hole therefore draws on the stock, whose top card, the eight of
    // spades, arrives face up.
    ASSERT_TRUE(game.click(9));
    EXPECT_EQ(game.table.slots[9].cards, cards("8S"));
    EXPECT_FALSE(game.click(6));  // not a hole

    // With the option, holes fill by themselves after a move.
    game.set_option(1, true);
    // The option is set before this new deal, which gives the rest of the test a fresh game to
    // build on. A result of nullopt means that the deal went through.
    ASSERT_EQ(game.deal_with_seed(8), std::nullopt);
    clear_table(game);
    set_piles(game, {{kStock, "#9S #8S"}, {kWaste, "KD"}, {2, "AC"}, {6, "2C"}});
    // The other 19 cells get a filler card, so the cell left by the two of clubs is the only hole.
    // The king of diamonds must then land in slot 6 and nowhere else.
    for (size_t c = 7; c < 26; ++c) game.table.slots[c].cards = cards("QH");
    game.double_click(6);
    EXPECT_EQ(game.table.slots[2].cards, cards("AC 2C"));
    EXPECT_EQ(game.table.slots[6].cards, cards("KD"));
    // One hole takes one card: the waste gives its king and the stock is not needed.
    EXPECT_TRUE(game.table.slots[kWaste].cards.empty());
}

// Covers both ways a game ends: a win when the foundations reach 52, and a loss while a card is
// still in the stock.
TEST(Carpet, TheLastCardHomeWinsAndAnEmptyStockWithNothingToPlayLoses) {
    Game game = open("carpet", 8);
    clear_table(game);
    // Three full suits and twelve spades make 51 cards, so the king of spades in cell 12 is the
    // one card missing.
    set_piles(game, {{2, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC"},
                     {3, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD"},
                     {4, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH"},
                     {5, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS"},
                     {12, "KS"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, 12, 1, 5));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    Game lost = open("carpet", 8);
    clear_table(lost);
    set_piles(lost, {{2, "AC"}, {3, "AD"}, {4, "AH"}, {5, "AS"}, {kStock, "#KH"}});
    // Repeated queens of hearts serve as dead cards: the hearts foundation stands at the ace and
    // wants a two. Only cell 6, set next, has a card that can go home.
    for (size_t c = 6; c < 26; ++c) lost.table.slots[c].cards = cards("QH");
    lost.table.slots[6].cards = cards("2S");
    lost.start_playing();
    lost.double_click(6);  // a hole opens, but the king left in the stock cannot go home
    EXPECT_EQ(lost.state, GameState::Lost);
    // The stock still holds a card here, so dealable depends on whether the game is over and not
    // just on an empty stock.
    EXPECT_FALSE(lost.dealable);
    EXPECT_EQ(lost.rules.hint(lost.table), "No moves are left. Undo some moves or start a new game.");
}

// The game ends once no card can go home again, even with cards in the
// stock: a wanted card still comes up from the stock, or from under the
// waste's top while holes can take the cards on it.
TEST(Carpet, EndsWhenNoCardCanGoHomeThoughTheStockHasCards) {
    // Each case changes the stock, the waste top or the number of holes in one full 52-card
    // position, then asks only for the end-of-game check.
    Game game = open("carpet", 1);  // random legal play of seed 1 once left this going
    clear_table(game);
    // The cards wanted next are the two of clubs, the five of diamonds, the five of hearts and the
    // four of spades. All four lie deep in the waste, under at least eight other cards, and with a
    // full carpet nothing can be lifted off them.
    set_piles(game, {{kStock, "#QH #7C"},
                     {kWaste, "10D 4S JD KC 2C 9H 5D 3C 10S 5H JS 10H 5C 8D 9D 9S 8S QS"},
                     {2, "AC"}, {3, "AD 2D 3D 4D"}, {4, "AH 2H 3H 4H"}, {5, "AS 2S 3S"}});
    const char* carpet[] = {"JC", "5S", "6C", "KH", "KD", "QC", "KS", "7H", "9C", "8H",
                            "JH", "7S", "8C", "QD", "6H", "7D", "4C", "6D", "10C", "6S"};
    for (size_t c = 0; c < 20; ++c) game.table.slots[6 + c].cards = cards(carpet[c]);
    struct Case {
        const char* what;
        const char* stock;
        const char* waste_top;  // replaces the queen of spades
        size_t holes;
        GameState state;
    } cases[] = {
        {"nothing wanted left within reach", "#QH #7C", "QS", 0, GameState::Lost},
        {"the two of clubs in the stock", "#QH #2C", "QS", 0, GameState::Playing},
        {"the four of spades under one card, no hole", "#QH #7C", "4S QS", 0, GameState::Lost},
        {"the four of spades under one card, a hole", "#QH #7C", "4S QS", 1, GameState::Playing},
        // The five of spades would go home soon after the four, which
        // cannot come up: over, though the card fits a hole.
        {"holes, and only a card that goes home later to fill one", "#QH #7C", "5S", 2, GameState::Lost},
    };
    const Table start = game.table;
    for (const Case& c : cases) {
        // The cases pop and push waste cards and clear cells, so each one has to begin from the
        // untouched position.
        game.table = start;
        set_piles(game, {{kStock, c.stock}});
        std::vector<Card>& waste = game.table.slots[kWaste].cards;
        // Takes off the queen of spades, the last card of the waste. For "4S QS" she comes back
        // with the four of spades under her, so one hole is enough to uncover it.
        waste.pop_back();
        for (const Card& card : cards(c.waste_top)) waste.push_back(card);
        // Holes open from cell 6 upwards. Two holes remove the jack of clubs and the five of
        // spades, so in the last case the five on the waste is the only one on the table.
        for (size_t h = 0; h < c.holes; ++h) game.table.slots[6 + h].cards.clear();
        // The state is not part of Table, so restoring the table does not undo a loss found by the
        // case before.
        game.state = GameState::Playing;
        // No move is made here, so the check that normally follows one has to be called directly.
        game.test_end_of_game();
        EXPECT_EQ(game.state, c.state) << c.what;
        EXPECT_EQ(game.dealable, c.state == GameState::Playing) << c.what;
        const std::string hint = game.rules.hint(game.table);
        if (c.state == GameState::Lost) {
            EXPECT_EQ(hint, "No moves are left. Undo some moves or start a new game.") << c.what;
        }
        if (c.holes > 0 && c.state == GameState::Playing) {
            EXPECT_EQ(hint, "Move the queen of spades onto a hole in the carpet.") << c.what;
        }
    }
}

// Walks down the order of the hints by replacing a few piles at a time; set_piles leaves the slots
// it does not name as they were.
TEST(Carpet, HintsPlayHomeThenFillWithALowCardThenDeal) {
    Game game = open("carpet", 8);
    clear_table(game);
    // The two of clubs in the stock keeps the deal alive once the two of
    // hearts is home.
    set_piles(game, {{kStock, "#9S #2C"}, {kWaste, "3C"}, {2, "AC"}, {3, "AD"}, {4, "AH"}, {5, "AS"}, {6, "2H"}});
    // The three of clubs could already fill a hole, yet the move home is named first.
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of hearts onto the ace of hearts.");
    set_piles(game, {{6, "9H"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the three of clubs onto a hole in the carpet.");
    // The queen of clubs could fill a hole too, but the hint prefers to deal, which brings up the
    // wanted two of spades.
    set_piles(game, {{kWaste, "QC"}, {kStock, "#2S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card from the stock.");
}

// With option 0 on, the four aces stay in the pack, so the stock grows from 28 to 32 while the
// carpet still takes 20.
TEST(Carpet, AcesNotRemovedDealsThemWithTheRest) {
    Game game = open("carpet", 8);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(8), std::nullopt);
    for (size_t f = 2; f <= 5; ++f) EXPECT_TRUE(game.table.slots[f].cards.empty());
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 32u);
    EXPECT_EQ(game.table.message, "Foundations: 0/52  Stock: 32");
}

TEST(Carpet, FollowingTheHintsPlaysLegalMovesToTheEnd) {
    for (uint64_t seed : {1, 2, 3}) {
        Game game = open("carpet", seed);
        game.start_playing();
        int moves = play_by_top_card_hints(game, {"Deal a new card from the stock."});
        // Without this, a game whose first hint could not be played would still pass if it were
        // already over.
        EXPECT_GT(moves, 0) << "seed " << seed;
        // The hints stop only when the game has ended.
        EXPECT_TRUE(game.state == GameState::Won || game.state == GameState::Lost)
            << "seed " << seed << ": " << game.rules.hint(game.table);
    }
}

}  // namespace
