// Forty Thieves: stock 0, waste 1, foundations 2-9, tableau 10-19.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1, kFoundation = 2, kTableau = 10;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

// Fills the tableau piles from `first` on with a card that takes nothing.
void fill_tableau(Game& game, size_t first) {
    for (size_t p = first; p < 10; ++p) game.table.slots[kTableau + p].cards = cards("2C");
}

TEST(FortyThieves, TheDeal) {
    Game game = open("forty-thieves", 3);
    const Table& t = game.table;
    ASSERT_EQ(t.slots.size(), 20u);
    EXPECT_EQ(t.slots[kStock].cards.size(), 64u);
    for (const Card& c : t.slots[kStock].cards) EXPECT_FALSE(c.face_up);
    for (size_t f = 0; f < 8; ++f) EXPECT_TRUE(t.slots[kFoundation + f].cards.empty());
    for (size_t p = 0; p < 10; ++p) {
        const Slot& pile = t.slots[kTableau + p];
        ASSERT_EQ(pile.cards.size(), 4u);
        for (const Card& c : pile.cards) EXPECT_TRUE(c.face_up);
        EXPECT_EQ(pile.expansion, SlotExpansion::Expanded);
    }
    EXPECT_EQ(t.score, "0");
    EXPECT_EQ(t.message, "Cards in stock: 64");
    EXPECT_TRUE(game.dealable);
}

TEST(FortyThieves, WhereCardsMayGo) {
    Game game = open("forty-thieves", 3);
    clear(game);
    set_piles(game, {{kStock, "#KC"},
                     {kWaste, "5D 9H"},
                     {kFoundation, "AS 2S"},
                     {kTableau, "KD 10H 9H 8H"},
                     {kTableau + 1, "10H"},
                     {kTableau + 2, "JH"},
                     {kTableau + 3, "3S"},
                     {kTableau + 4, "AD"}});
    fill_tableau(game, 6);  // pile 15 stays empty
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"nine of hearts from the waste onto the jack", kWaste, 1, kTableau + 2, false},
        {"run of two with one empty pile", kTableau, 2, kTableau + 1, true},
        {"run of three with one empty pile", kTableau, 3, kTableau + 2, false},
        {"run of two into the only empty pile", kTableau, 2, kTableau + 5, false},
        {"one card into the empty pile", kTableau, 1, kTableau + 5, true},
        {"three of spades home", kTableau + 3, 1, kFoundation, true},
        {"ace to an empty foundation", kTableau + 4, 1, kFoundation + 1, true},
        {"ace onto a started foundation", kTableau + 4, 1, kFoundation, false},
        {"three on an empty foundation", kTableau + 3, 1, kFoundation + 1, false},
        {"off a foundation", kFoundation, 1, kTableau + 3, false},
        {"broken group", kTableau, 4, kTableau + 5, false},
        {"onto the waste", kTableau + 3, 1, kWaste, false},
        {"off the stock", kStock, 1, kTableau + 5, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    // Same suit only: the ten of hearts takes the nine of hearts, not the nine
    // of spades.
    set_piles(game, {{kTableau + 2, "10H"}, {kTableau + 3, "9S"}});
    EXPECT_TRUE(can_drop(game, kWaste, 1, kTableau + 2));
    EXPECT_FALSE(can_drop(game, kTableau + 3, 1, kTableau + 2));

    // Two empty piles let four cards move onto a card, not five.
    set_piles(game, {{kTableau + 6, ""}, {kTableau + 1, "QH"}, {kTableau, "QH JH 10H 9H 8H"}, {kTableau + 7, "KH"}});
    EXPECT_TRUE(can_drop(game, kTableau, 4, kTableau + 1));
    EXPECT_FALSE(can_drop(game, kTableau, 5, kTableau + 7));
    set_piles(game, {{kTableau + 8, ""}});
    EXPECT_TRUE(can_drop(game, kTableau, 5, kTableau + 7));
}

TEST(FortyThieves, OnePassThroughTheStock) {
    Game game = open("forty-thieves", 8);
    const std::vector<Card> stock = game.table.slots[kStock].cards;
    ASSERT_TRUE(game.click(kStock));
    ASSERT_EQ(game.table.slots[kWaste].cards.size(), 1u);
    EXPECT_EQ(game.table.slots[kWaste].cards[0], (Card{true, stock.back().suit, stock.back().rank}));
    EXPECT_EQ(game.table.message, "Cards in stock: 63");
    while (game.dealable) game.deal();
    EXPECT_TRUE(game.table.slots[kStock].cards.empty());
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 64u);
    EXPECT_FALSE(game.click(kStock));  // no redeal
    EXPECT_EQ(game.undo_stack.size(), 64u);
    EXPECT_TRUE(game.rules.options(game.table).empty());
}

TEST(FortyThieves, DoubleClickSendsHomeAndTheLastCardWins) {
    Game game = open("forty-thieves", 3);
    clear(game);
    const char* suits = "CDHS";
    for (size_t f = 0; f < 8; ++f)
        for (int rank = 1; rank <= 13; ++rank)
            if (!(f == 7 && rank == 13))
                game.table.slots[kFoundation + f].cards.push_back(card(std::to_string(rank) + suits[f % 4]));
    set_piles(game, {{kTableau + 4, "KS"}});
    game.start_playing();
    EXPECT_FALSE(drop(game, kTableau + 4, 1, kFoundation + 6));
    game.double_click(kTableau + 4);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "104");
}

TEST(FortyThieves, LostWhenTheStockIsOutAndNothingUsefulIsLeft) {
    Game game = open("forty-thieves", 3);
    clear(game);
    // The eight of clubs could only shift between the two nines of clubs.
    set_piles(game, {{kWaste, "QD"},
                     {kFoundation, "AS"},
                     {kTableau, "5D 9C 8C"},
                     {kTableau + 1, "6H 9C"},
                     {kTableau + 2, "4H"}});
    fill_tableau(game, 3);
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");

    // An empty pile lets the clubs shift round the piles for ever, but none
    // of them can bring a card home: the deal is still over.
    game.undo();
    set_piles(game, {{kTableau + 2, ""}});
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);

    // With the two of spades under the nine, the empty pile opens a way home:
    // the nine of clubs off it; and where the waste's card covers it, that
    // one. Where no card can come home, the hint says so as the end does.
    game.undo();
    set_piles(game, {{kTableau + 1, "6H 2S 9C"}, {kTableau + 2, ""}});
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of clubs from the second tableau pile onto an empty tableau pile.");
    set_piles(game, {{kWaste, "2S QD"}, {kTableau, "10C 9C"}, {kTableau + 1, "9C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the queen of diamonds onto an empty tableau pile.");
    set_piles(game, {{kWaste, "QD"}});
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
    set_piles(game, {{kTableau, "5D 9C 8C"}, {kTableau + 1, "6H 9C"}, {kTableau + 2, "4H"}});

    // A card still in the stock that fits keeps the game going.
    game.undo();
    set_piles(game, {{kStock, "#KC #3H"}});
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card from the stock.");
}

// Stock done, so only the waste's top card plays. Each card the foundations
// want lies under cards that need an empty pile to go to, and the deal has
// one: the queen of hearts and five of spades on the seven of diamonds want
// two at the same moment. Cards may shift round the piles for ever, yet no
// line brings a card home: the deal is over. Where the lone five of diamonds
// is an eight of clubs instead, it goes onto the nine, a second pile is
// empty, and the seven of diamonds comes home.
TEST(FortyThieves, OneEmptyPileAtATimeCannotDigOutAWantedCard) {
    struct Case {
        const char* last_pile;
        GameState state;
    };
    const Case cases[] = {{"5D", GameState::Lost}, {"8C", GameState::Playing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last_pile);
        Game game = open("forty-thieves", 3);
        clear(game);
        set_piles(game, {{kWaste, "6S 2C 6H 2S 7H 9D 6S 3C AH 8D 9D 7D 4S 7S 6H KD QD 9S 3S 10S QC 6C 10S KC 8D "
                                  "10H 9H 8C 10H KH 5S QS 6C 5H 8S 7H 8H KC 8S 10D QD JH QS 4C QC JD 10D KS 8H 9S"},
                         {kFoundation, "AD 2D 3D"},
                         {kFoundation + 1, "AS 2S 3S"},
                         {kFoundation + 2, "AH 2H 3H 4H 5H"},
                         {kFoundation + 3, "AD 2D 3D 4D 5D 6D"},
                         {kFoundation + 4, "AC 2C 3C 4C 5C"},
                         {kFoundation + 7, "AC"},
                         {kTableau, "9H 2H 7S 8C 7C"},
                         {kTableau + 1, "JS QH JH"},
                         {kTableau + 3, "5C 9C KS"},
                         {kTableau + 4, "7D 5S QH"},
                         {kTableau + 5, "KD AS 3H JS"},
                         {kTableau + 6, "6D 4S JC 10C"},
                         {kTableau + 7, "4H JD 4D JC 10C 9C"},
                         {kTableau + 8, "KH 7C"},
                         {kTableau + 9, c.last_pile}});
        game.start_playing();
        game.test_end_of_game();
        EXPECT_EQ(game.state, c.state);
        const bool over = game.rules.hint(game.table) == "No moves are left. Undo some moves or start a new game.";
        EXPECT_EQ(over, c.state == GameState::Lost);
    }
}

TEST(FortyThieves, HintsFollowTheirOrder) {
    Game game = open("forty-thieves", 3);
    clear(game);
    set_piles(game, {{kStock, "#KC"},
                     {kWaste, "4H"},
                     {kFoundation, "AS"},
                     {kTableau, "9D 2S"},
                     {kTableau + 1, "5H"},
                     {kTableau + 2, "7C 6D"},
                     {kTableau + 3, "7D"},
                     {kTableau + 4, "QC"}});
    fill_tableau(game, 5);
    struct Step {
        size_t slot;
        const char* cards;
        const char* hint;
    };
    const Step steps[] = {
        {kTableau + 4, "QC", "Move the two of spades onto the ace of spades."},
        {kTableau, "9D 3S", "Move the four of hearts onto the five of hearts."},
        {kWaste, "4C", "Move the six of diamonds onto the seven of diamonds."},
        {kTableau + 3, "7S", "Deal a new card from the stock."},
        {kTableau + 9, "", "Move the three of spades onto an empty tableau pile."},
    };
    for (const Step& step : steps) {
        set_piles(game, {{step.slot, step.cards}});
        EXPECT_EQ(game.rules.hint(game.table), step.hint);
    }
    // The hint names a legal move, and undo takes it back exactly.
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kTableau, 1, kTableau + 9));
    game_test::expect_undo_redo_exact(game, before);
}

}  // namespace
