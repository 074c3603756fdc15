// Glenwood: stock 0, waste 1, foundations 2-5, reserve fans 6-9, tableau 10-13.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

// Each constant is the first slot of its group, and the tests add an offset of 0 to 3 to reach the
// other foundations, fans and piles.
constexpr size_t kStock = 0, kWaste = 1, kFoundation = 2, kReserve = 6, kTableau = 10;

// Takes away the cards but leaves the slots with their positions, and does not touch the game
// state. A test that needs the new position judged calls test_end_of_game or makes a move.
void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(Glenwood, TheDealWaitsForTheBaseCard) {
    Game game = open("glenwood", 3);
    const Table& t = game.table;
    ASSERT_EQ(t.slots.size(), 14u);
    // 36 in the stock, four fans of three and four single cards make up the 52.
    EXPECT_EQ(game_test::slot_sizes(t), (std::vector<size_t>{36, 0, 0, 0, 0, 0, 3, 3, 3, 3, 1, 1, 1, 1}));
    for (size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(t.slots[kReserve + r].expansion, SlotExpansion::ExpandedRight);
        EXPECT_EQ(t.slots[kReserve + r].x, 2.0 * double(r));
        for (const Card& c : t.slots[kReserve + r].cards) EXPECT_TRUE(c.face_up);
    }
    EXPECT_EQ(t.message, "Choose the base card: play a top reserve card to a foundation.");
    // The stock is full, yet it must stay closed until a base card is chosen. Neither a tableau
    // card on a foundation nor a reserve card on the tableau may get round that choice.
    EXPECT_FALSE(game.dealable);
    EXPECT_FALSE(game.click(kStock));
    EXPECT_FALSE(can_drop(game, kTableau, 1, kFoundation));
    EXPECT_FALSE(can_drop(game, kReserve, 1, kTableau));
    EXPECT_TRUE(game.rules.hint(game.table).ends_with("onto an empty foundation."));

    // Copied before the drop, because the drop takes this card off the fan and back() would then
    // name the card beneath it.
    const Card chosen = t.slots[kReserve + 1].cards.back();
    ASSERT_TRUE(drop(game, kReserve + 1, 1, kFoundation + 2));
    EXPECT_EQ(game.table.message, "Base: " + std::string(game_test::kRanks[chosen.rank]) + "  Redeals left: 1");
    EXPECT_TRUE(game.dealable);
    EXPECT_EQ(game.table.score, "1");
}

TEST(Glenwood, WhereCardsMayGo) {
    Game game = open("glenwood", 3);
    clear(game);
    // Base rank queen.
    set_piles(game, {{kStock, "#2C"},
                     {kWaste, "10C"},
                     {kFoundation, "QH KH"},
                     {kReserve, "5S AH"},
                     {kReserve + 1, "QC"},
                     {kReserve + 2, "KD JD"},
                     {kTableau, "8C 7D"},
                     {kTableau + 1, "AS"},
                     {kTableau + 2, "KH QS JH"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    // Foundations run round the corner, so the ace goes on the king. The space takes the top card
    // of a fan but refuses tableau cards, runs and, for now, the waste.
    const Case cases[] = {
        {"ace follows the king", kReserve, 1, kFoundation, true},
        {"base queen starts a foundation", kReserve + 1, 1, kFoundation + 1, true},
        {"other rank on an empty foundation", kTableau + 1, 1, kFoundation + 1, false},
        {"jack of diamonds on a black ace", kReserve + 2, 1, kTableau + 1, false},
        {"jack of diamonds on a red seven", kReserve + 2, 1, kTableau, false},
        {"reserve card into a space", kReserve + 1, 1, kTableau + 3, true},
        {"tableau card into a space", kTableau, 1, kTableau + 3, false},
        {"waste card into a space while reserves last", kWaste, 1, kTableau + 3, false},
        {"a run into a space", kTableau + 2, 2, kTableau + 3, false},
        {"onto a reserve", kTableau + 1, 1, kReserve + 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    // Runs move as a unit, round the corner too.
    set_piles(game, {{kTableau + 3, "2D"}});
    // Tableau piles build down in alternating colors. The same two-card run, queen of spades and
    // jack of hearts, is refused by the king of clubs and taken by the king of diamonds.
    EXPECT_TRUE(can_drop(game, kTableau + 1, 1, kTableau + 3));  // black ace on the red two
    set_piles(game, {{kTableau + 3, "KC"}});
    EXPECT_FALSE(can_drop(game, kTableau + 2, 2, kTableau + 3));  // the queen of spades on a black king
    set_piles(game, {{kTableau + 3, "KD"}});
    EXPECT_TRUE(can_drop(game, kTableau + 2, 2, kTableau + 3));

    // With the reserves gone the waste fills spaces.
    for (size_t r = 0; r < 4; ++r) game.table.slots[kReserve + r].cards.clear();
    set_piles(game, {{kTableau + 3, ""}});
    EXPECT_TRUE(can_drop(game, kWaste, 1, kTableau + 3));
    EXPECT_FALSE(can_drop(game, kTableau, 1, kTableau + 3));
}

TEST(Glenwood, TwoPasses) {
    Game game = open("glenwood", 5);
    // Without this first card there is no base, the game is not dealable, and the loop below would
    // end at once.
    ASSERT_TRUE(drop(game, kReserve, 1, kFoundation));
    int deals = 0;
    // The cap stops the loop if the redeals never run out.
    while (game.dealable && deals < 200) {
        game.deal();
        ++deals;
    }
    // One pass turns 36 cards, one at a time. Turning the waste over counts as a deal too, so two
    // passes take 36 + 1 + 36 = 73.
    EXPECT_EQ(deals, 2 * 36 + 1);
    EXPECT_TRUE(game.table.message.ends_with("Redeals left: 0"));
    EXPECT_FALSE(game.click(kStock));
    EXPECT_TRUE(game.rules.options(game.table).empty());
}

// With no pass left, cards can shift between the piles for ever; the game
// goes on only while some line of moves brings a card home. The jack of
// clubs waits under the six of spades, which needs a red seven.
TEST(Glenwood, WithNoPassLeftTheGameEndsWhenNoLineBringsACardHome) {
    // In the second case the seven goes to the empty pile, slot 11, the six of spades goes onto
    // it, and the jack of clubs follows the ten home. In the first case both fan cards are eights,
    // so nothing can take the six.
    const struct {
        const char* fan;
        GameState state;
        const char* hint;
    } cases[] = {
        {"8H 8D", GameState::Lost, "No moves are left. Undo some moves or start a new game."},
        {"8H 7H", GameState::Playing, "Move the seven of hearts onto an empty tableau pile."},
    };
    for (const auto& c : cases) {
        Game game = open("glenwood", 3);
        game.start_playing();
        clear(game);
        // Stock and waste stay empty after clear, so there is nothing to deal or turn over, and
        // the result depends on the moves between the piles alone.
        set_piles(game, {{kFoundation, "9H 10H"}, {kFoundation + 1, "9S"}, {kFoundation + 2, "9D"},
                         {kFoundation + 3, "9C 10C"}, {kReserve, c.fan}, {kTableau, "KC"},
                         {kTableau + 2, "QD"}, {kTableau + 3, "JC 6S"}});
        game.test_end_of_game();
        EXPECT_EQ(game.state, c.state) << c.fan;
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.fan;
    }
}

TEST(Glenwood, HintsLossAndWin) {
    Game game = open("glenwood", 3);
    clear(game);
    // The six shows three times among the top cards.
    set_piles(game, {{kStock, "#2C"},
                     {kReserve, "5S 9H"},
                     {kReserve + 1, "6C"},
                     {kReserve + 2, "KD JD"},
                     {kTableau, "6D"},
                     {kTableau + 1, "6S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the six of clubs onto an empty foundation.");

    // Base rank six from here on.
    set_piles(game, {{kFoundation, "6C"}, {kReserve + 1, ""}, {kTableau + 2, "7C"}, {kTableau + 3, "QS"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the six of diamonds onto an empty foundation.");
    // Both the jack on the queen and the eight on the nine are legal now. The jack comes from a
    // fan, and the hint puts it before the move within the tableau.
    set_piles(game, {{kTableau, "7D"}, {kTableau + 1, "8H"}, {kTableau + 2, "9S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the jack of diamonds onto the queen of spades.");
    // The four of clubs covers the place of the jack and finds no red five, which leaves the eight
    // of hearts as the move to name.
    set_piles(game, {{kReserve + 2, "KD 4C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the eight of hearts onto the nine of spades.");
    // The tableau eight is replaced by a two, so the nine of spades is free for the eight from the
    // waste.
    set_piles(game, {{kTableau + 1, "2H"}, {kWaste, "8D"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the eight of diamonds onto the nine of spades.");
    set_piles(game, {{kWaste, "2D"}, {kStock, "#7C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card from the stock.");

    // The stock is out: the seven of clubs in the waste would go home after
    // the redeal; without it nothing can be played.
    game.start_playing();
    set_piles(game, {{kStock, ""}, {kWaste, "7C 2D"}});
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Turn the waste back over into the stock.");
    // The redeal is still there, but a waste of just the two of diamonds gives it nothing useful
    // to bring up, so the game counts as lost.
    set_piles(game, {{kWaste, "2D"}});
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);

    // The undo comes before the new layout is built, so that it cannot put an earlier table in its
    // place.
    game.undo();
    clear(game);
    const char* suits = "CDHS";
    for (size_t s = 0; s < 4; ++s)
        for (int k = 0; k < (s == 1 ? 12 : 13); ++k)
            game.table.slots[kFoundation + s].cards.push_back(card(std::to_string((5 + k) % 13 + 1) + suits[s]));
    set_piles(game, {{kTableau, "5D"}});
    // The double click names no target; the game itself has to find the diamond foundation for the
    // five.
    game.double_click(kTableau);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
}

}  // namespace
