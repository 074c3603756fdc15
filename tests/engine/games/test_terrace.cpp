// Terrace: the terrace 0, stock 1, waste 2, foundations 3-10, tableau 11-19.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "hint_play.h"
#include "honest_end.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

// Checks the Terrace rules by laying cards straight into the slots, then asking the engine what it
// allows, what it hints and when the game is over. Most tests open a numbered deal, clear it and
// set only the piles they need, so the base rank comes from the cards placed on the foundations.
// The last card of a pile is its top, and a pile's slot is its group's first number plus an
// offset. Played moves fill gaps and notice the win by themselves, while a position that was only
// set needs test_end_of_game before its state means anything.
constexpr size_t kTerrace = 0, kStock = 1, kWaste = 2, kFoundation = 3, kTableau = 11;

// Empties the slots but keeps the slots themselves and the rest of the table. A pile that a test
// does not set afterwards is therefore an empty pile, which counts as a gap in the tableau.
void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(Terrace, TheDealWaitsForTheBaseCard) {
    Game game = open("terrace", 3);
    const Table& t = game.table;
    ASSERT_EQ(t.slots.size(), 20u);
    EXPECT_EQ(t.slots[kTerrace].cards.size(), 11u);
    EXPECT_EQ(t.slots[kTerrace].expansion, SlotExpansion::ExpandedRight);
    EXPECT_EQ(t.slots[kTerrace].x_expansion, 0.5);
    for (const Card& c : t.slots[kTerrace].cards) EXPECT_TRUE(c.face_up);
    // Two decks make 104 cards: 11 on the terrace and 4 on the tableau leave 89.
    EXPECT_EQ(t.slots[kStock].cards.size(), 89u);
    for (size_t p = 0; p < 9; ++p) EXPECT_EQ(t.slots[kTableau + p].cards.size(), p < 4 ? 1u : 0u);
    EXPECT_EQ(t.message, "Choose the base card: play one of the four tableau cards to a foundation.");
    EXPECT_FALSE(game.dealable);
    EXPECT_FALSE(game.click(kStock));
    // Only the four cards may move, and only to a foundation.
    EXPECT_FALSE(can_drop(game, kTerrace, 1, kFoundation));
    EXPECT_FALSE(can_drop(game, kTableau, 1, kTableau + 5));

    // The choice: the card goes home, its gap and the five empty piles are
    // dealt from the stock.
    const Card chosen = t.slots[kTableau + 2].cards[0];
    // Copied before the drop because t refers to the live table, whose stock shrinks with the
    // move.
    const std::vector<Card> stock = t.slots[kStock].cards;
    ASSERT_TRUE(drop(game, kTableau + 2, 1, kFoundation + 5));
    for (size_t p = 0; p < 9; ++p) EXPECT_EQ(game.table.slots[kTableau + p].cards.size(), 1u);
    // The back of the vector is the top of the stock. The gap at offset 2 is filled first, before
    // the empty piles 4 to 8, and the card is turned face up. Six cards leave the stock, so 89
    // becomes 83.
    EXPECT_EQ(game.table.slots[kTableau + 2].cards[0], (Card{true, stock.back().suit, stock.back().rank}));
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 83u);
    EXPECT_EQ(game.table.message,
              "Base: " + std::string(game_test::kRanks[chosen.rank]) + "  Stock: 83");
    EXPECT_TRUE(game.dealable);
    EXPECT_EQ(game.table.score, "1");
}

TEST(Terrace, WhereCardsMayGo) {
    Game game = open("terrace", 3);
    clear(game);
    // Base rank four.
    set_piles(game, {{kTerrace, "9S 5D"},
                     {kStock, "#2C"},
                     {kWaste, "6S"},
                     {kFoundation, "4C"},
                     {kTableau, "7H"},
                     {kTableau + 1, "4H"},
                     {kTableau + 2, "3S"},
                     {kTableau + 3, "AD"},
                     {kTableau + 4, "KC"},
                     {kTableau + 5, "4D"},
                     {kTableau + 6, "QH JS"}});
    // Offsets 7 and 8 are filled too, so no tableau pile is a gap that would change what may move.
    for (size_t p = 7; p < 9; ++p) game.table.slots[kTableau + p].cards = cards("9C");
    // n counts cards from the top of the from pile; what names the case when its check fails.
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    // Several refusals hang on a single rule. The three of spades fits the four of hearts by rank
    // and colour, but nothing builds below the base rank. The queen of hearts would fit the king
    // of clubs, so it is the count of two that stops that move. The king on the ace shows that
    // tableau ranks wrap.
    const Case cases[] = {
        {"terrace five of diamonds on the four of clubs", kTerrace, 1, kFoundation, true},
        {"terrace card onto the tableau", kTerrace, 1, kTableau + 1, false},
        {"another four starts a foundation", kTableau + 5, 1, kFoundation + 1, true},
        {"a five on an empty foundation", kTerrace, 1, kFoundation + 1, false},
        {"waste six on the red seven", kWaste, 1, kTableau, true},
        {"black three on the red four of the base rank", kTableau + 2, 1, kTableau + 1, false},
        {"black king on the red ace", kTableau + 4, 1, kTableau + 3, true},
        {"two cards", kTableau + 6, 2, kTableau + 4, false},
        {"black jack on a black nine", kTableau + 6, 1, kTableau + 7, false},
        {"onto the terrace", kWaste, 1, kTerrace, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
}

TEST(Terrace, GapsFillFromTheWasteThenTheStock) {
    Game game = open("terrace", 3);
    clear(game);
    set_piles(game, {{kTerrace, "9S"},
                     {kStock, "#2C #QD"},
                     {kWaste, "10H"},
                     {kFoundation, "4C"},
                     {kTableau, "5D"},
                     {kTableau + 1, "6H"}});
    // The other piles are filled so that the pile played from is the only gap.
    for (size_t p = 2; p < 9; ++p) game.table.slots[kTableau + p].cards = cards("9C");
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kTableau, 1, kFoundation));
    // The ten comes from the waste although the stock has cards too: the waste is used first.
    EXPECT_EQ(game.table.slots[kTableau].cards, cards("10H"));
    game_test::expect_undo_redo_exact(game, before);
    game.double_click(kTableau + 1);  // the six of hearts does not follow the red five
    EXPECT_EQ(game.table.slots[kTableau + 1].cards, cards("6H"));
    // With the waste empty, the stock's top card fills the gap.
    ASSERT_TRUE(drop(game, kTableau + 2, 1, kTableau));
    // The nine of clubs went onto the red ten, leaving this gap. The queen lay face down in the
    // stock and compares equal to a face-up card here, so filling a gap also turns the card.
    EXPECT_EQ(game.table.slots[kTableau + 2].cards, cards("QD"));
    EXPECT_EQ(game.table.message, "Base: four  Stock: 1");
}

TEST(Terrace, HintsLossAndWin) {
    Game game = open("terrace", 3);
    clear(game);
    // Choosing: the terrace's ranks sit closest above the eight.
    set_piles(game, {{kTerrace, "9S 10D 9H JC"}, {kStock, "#2C"}, {kTableau, "KH"}, {kTableau + 1, "8C"},
                     {kTableau + 2, "2D"}, {kTableau + 3, "10S"}});
    // From the eight, the terrace's cards are 1, 2, 1 and 3 ranks up. From the king they are 9,
    // 10, 9 and 11 up, counting past the king to the ace.
    EXPECT_EQ(game.rules.hint(game.table), "Move the eight of clubs onto an empty foundation.");

    // Base rank eight.
    set_piles(game, {{kFoundation, "8D"}, {kTerrace, "9H JC 9S"}, {kTableau, "9C JD"}, {kTableau + 1, "KH"},
                     {kTableau + 3, "QS"}});
    // Offset 2 still holds the two of diamonds from the layout above, so no pile is empty when the
    // steps begin.
    for (size_t p = 4; p < 9; ++p) game.table.slots[kTableau + p].cards = cards("5C");
    struct Step {
        size_t slot;
        const char* cards;
        const char* hint;
    };
    // The steps build on each other: each replaces one slot and leaves the rest as the earlier
    // steps made it. In the second, moving the jack of diamonds bares the nine of clubs, which
    // fits the eight of diamonds. In the fourth, the four of clubs replaces the queen of spades,
    // so the jack has no place left and only dealing remains.
    const Step steps[] = {
        {kTerrace, "9H JC 9S", "Move the nine of spades onto the eight of diamonds."},
        {kTerrace, "9H JC", "Move the jack of diamonds onto the queen of spades."},
        {kTableau, "JD", "Move the jack of diamonds onto the queen of spades."},  // opens a gap
        {kTableau + 3, "4C", "Deal a new card from the stock."},
        {kWaste, "10S", "Move the ten of spades onto the jack of diamonds."},
        {kWaste, "3D", "Move the three of diamonds onto the four of clubs."},
        {kWaste, "3S", "Deal a new card from the stock."},
        {kWaste, "3D", "Move the three of diamonds onto the four of clubs."},
    };
    for (const Step& step : steps) {
        set_piles(game, {{step.slot, step.cards}});
        EXPECT_EQ(game.rules.hint(game.table), step.hint);
    }
    game.start_playing();
    // The three of diamonds fits the four of clubs, and the nine of clubs
    // under it then goes home.
    set_piles(game, {{kStock, ""}, {kWaste, "9C 3D"}});
    // Setting piles plays no move, so the end of the game has to be tested by hand.
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Playing);
    // A black three does not fit the black four, and with the stock empty no other card can turn
    // up.
    set_piles(game, {{kWaste, "3S"}});
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");

    // The same game, just lost, is stepped back and laid out anew for the win.
    game.undo();
    clear(game);
    // Maps each suit to one of the other colour, 0 with 1 and 2 with 3, so that the foundations
    // alternate colours.
    const uint8_t partner[] = {1, 0, 3, 2};
    for (size_t f = 0; f < 8; ++f)
        for (int k = 0; k < (f == 7 ? 12 : 13); ++k) {
            // Each foundation runs from the eight round to the seven: k = 0 gives rank 8, k = 5
            // the king, k = 6 the ace and k = 12 the seven. The last one stops at k = 11, a six,
            // so the seven of spades is the only card of the 104 still to come.
            uint8_t suit = uint8_t(f % 4);
            game.table.slots[kFoundation + f].cards.push_back(
                Card{true, k % 2 ? partner[suit] : suit, uint8_t((7 + k) % 13 + 1)});
        }
    set_piles(game, {{kTableau, "7S"}});
    game.double_click(kTableau);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "104");
}

// Deal 13 once ended Lost with cards in the stock and Deal still on.
TEST(Terrace, FollowingTheHintsPlaysWhileTheStockLasts) {
    game_test::expect_honest_end("terrace", 13, 600);
}

// Deal 26 played by the hints: stock and waste out, the gaps open, and the
// queen of diamonds the jack of spades wants lies under three cards that only
// come off through the gaps and back onto each other. No single move looks
// useful, yet the game must go on, and the hints must bring the queen home.
TEST(Terrace, GapsDigOutACardHomeOnceTheStockIsOut) {
    Game game = open("terrace", 26);
    clear(game);
    // Offsets 1 and 2 of the tableau are not set and so are the gaps; stock and waste stay empty
    // as well. Five foundations are full. The others want a red queen, a red ace and a black five,
    // and the ace and the five lie buried in the terrace.
    set_piles(game, {{kTerrace, "QD 5C AD 2S 7H 6H"},
                     {kFoundation, "KH AC 2D 3S 4H 5S 6D 7C 8H 9S 10H JS QH"},
                     {kFoundation + 1, "KC AH 2C 3H 4S 5D 6S 7D 8S 9H 10C JD QC"},
                     {kFoundation + 2, "KS AH 2C 3D 4S 5D 6C 7D 8C 9D 10C JH QS"},
                     {kFoundation + 3, "KH AC 2H 3C 4H 5S 6D 7S 8H 9C 10D JC QH"},
                     {kFoundation + 4, "KC AD 2S 3H 4C 5H 6C 7H 8C 9H 10S JD QS"},
                     {kFoundation + 5, "KD AS 2H 3C 4D 5C 6H 7C 8D 9S 10H JS"},
                     {kFoundation + 6, "KS"},
                     {kFoundation + 7, "KD AS 2D 3S 4D"},
                     {kTableau, "6S"},
                     {kTableau + 3, "JH 10S 9D 8S"},
                     {kTableau + 4, "QD JC 10D 9C"},
                     {kTableau + 5, "8D 7S"},
                     {kTableau + 6, "4C 3D"},
                     {kTableau + 7, "QC"},
                     {kTableau + 8, "5H"}});
    game.start_playing();
    game.test_end_of_game();
    ASSERT_EQ(game.state, GameState::Playing);
    // Captures by reference, so each call counts the foundations as they are at that moment.
    auto home_now = [&] {
        size_t n = 0;
        for (size_t f = 0; f < 8; ++f) n += game.table.slots[kFoundation + f].cards.size();
        return n;
    };
    const size_t home = home_now();
    // Five moves are enough: the nine and the ten go to the two gaps, the nine goes back onto the
    // ten, the jack takes the freed gap and the queen goes home. Ten steps leave room for another
    // order but stop hints that only shuffle cards about.
    for (int step = 0; step < 10 && home_now() == home; ++step) {
        const std::string hint = game.rules.hint(game.table);
        ASSERT_TRUE(game_test::play_move_hint(game, hint)) << "step " << step << ": " << hint;
        if (home_now() == home) EXPECT_EQ(game.state, GameState::Playing) << "step " << step;
    }
    // The loop also ends when its ten steps run out, so success has to be checked here.
    EXPECT_GT(home_now(), home);
}

}  // namespace
