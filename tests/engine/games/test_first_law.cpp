// First Law: stock 0, piles 1-4, discard pile 5.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "game_search.h"
#include "hints_to_end.h"

namespace {

using namespace game_test;

constexpr size_t kStock = 0, kDiscard = 5;

std::string filler(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "2C ";
    return out;
}

TEST(FirstLaw, EverythingStartsInTheStock) {
    Game game = open("first-law", 3);
    ASSERT_EQ(game.table.slots.size(), 6u);
    EXPECT_EQ(slot_sizes(game.table), (std::vector<size_t>{52, 0, 0, 0, 0, 0}));
    EXPECT_EQ(game.table.message, "Cards in stock: 52   Pass: 1");
    EXPECT_EQ(game.state, GameState::NotStarted);
    EXPECT_TRUE(game.dealable);
    std::vector<Card> stock = game.table.slots[kStock].cards;
    ASSERT_TRUE(game.click(kStock));
    for (size_t p = 1; p <= 4; ++p) {
        ASSERT_EQ(game.table.slots[p].cards.size(), 1u);
        const Card dealt = stock[stock.size() - p];  // the top card goes to the leftmost pile
        EXPECT_EQ(game.table.slots[p].cards[0], (Card{true, dealt.suit, dealt.rank}));
    }
}

TEST(FirstLaw, EqualCardsMoveLeft) {
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"a seven onto a seven to its left", 3, 1, 1, true},
        {"a seven onto a seven to its right", 1, 1, 3, false},
        {"a pair of nines onto a nine to its left", 4, 2, 2, true},
        {"one of a pair of nines", 4, 1, 2, false},
        {"a seven onto a nine", 3, 1, 2, false},
        {"onto the discard pile", 3, 1, kDiscard, false},
    };
    for (const Case& c : cases) {
        Game game = open("first-law", 1);
        clear_table(game);
        set_piles(game, {{kStock, "#3C #3D #3H #3S"}, {1, "4D 7C"}, {2, "9S"}, {3, "7H"}, {4, "KC 9H 9D"}});
        EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
        const Table before = game.table;
        EXPECT_EQ(drop(game, c.from, c.n, c.to), c.allowed) << c.what;
        if (c.allowed) expect_undo_redo_exact(game, before);
    }
}

TEST(FirstLaw, FourOfAKindLeave) {
    // Stacked on one pile.
    Game game = open("first-law", 1);
    clear_table(game);
    set_piles(game, {{kStock, "#2D #6C #8H #JS"}, {1, "4D 7C 7D"}, {2, "9S"}, {3, "KD 7H 7S"}, {4, "5H"}});
    ASSERT_TRUE(drop(game, 3, 2, 1));
    EXPECT_EQ(game.table.slots[1].cards, cards("4D"));
    EXPECT_EQ(game.table.slots[kDiscard].cards.size(), 4u);
    EXPECT_EQ(game.table.score, "1");

    // As the four pile tops, right after a deal.
    set_piles(game, {{kStock, "#QS #QH #QD #QC"}});
    ASSERT_TRUE(game.click(kStock));
    EXPECT_EQ(game.table.slots[kDiscard].cards.size(), 8u);
    EXPECT_EQ(slot_sizes(game.table), (std::vector<size_t>{0, 1, 1, 1, 1, 8}));
    EXPECT_EQ(game.table.score, "2");
}

TEST(FirstLaw, GatheringKeepsTheOrderAndARepeatLoses) {
    Game game = open("first-law", 1);
    clear_table(game);
    const char* layout[4] = {"AC 2C", "3D", "", "4H 5S 6S"};
    auto lay_out = [&] {
        set_piles(game, {{1, layout[0]}, {2, layout[1]}, {3, layout[2]}, {4, layout[3]}, {kDiscard, filler(45)}});
    };
    lay_out();
    game.start_playing();
    ASSERT_TRUE(game.dealable);
    ASSERT_TRUE(game.click(kStock));
    // The bottom card of the rightmost pile comes first, the leftmost pile's
    // top card last.
    EXPECT_EQ(game.table.slots[kStock].cards, cards("#2C #AC #3D #6S #5S #4H"));
    EXPECT_EQ(game.table.message, "Cards in stock: 6   Pass: 2");
    EXPECT_EQ(game.state, GameState::Playing);

    // The same piles gathered again give the same order: the deal would loop.
    set_piles(game, {{kStock, ""}});
    lay_out();
    ASSERT_TRUE(game.click(kStock));
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_FALSE(game.dealable);
}

TEST(FirstLaw, WonWhenTheLastSetLeaves) {
    Game game = open("first-law", 1);
    clear_table(game);
    set_piles(game, {{kStock, "#KS #KH #KD #KC"}, {kDiscard, filler(48)}});
    game.start_playing();
    ASSERT_TRUE(game.click(kStock));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "13");
    EXPECT_EQ(game.rules.hint(game.table), "Every set is out: the game is over.");
}

// Piles that gather back into the order the deal began with would replay
// the first pass: that counts as a repeat.
TEST(FirstLaw, GatheringBackTheDealsOrderLoses) {
    Game game = open("first-law", 2);
    const std::vector<Card> dealt = game.table.slots[kStock].cards;  // bottom first
    clear_table(game);
    // One pile whose bottom card is the deal's top card gathers into the
    // deal's order.
    std::vector<Card>& pile = game.table.slots[4].cards;
    for (auto c = dealt.rbegin(); c != dealt.rend(); ++c) pile.push_back(Card{true, c->suit, c->rank});
    game.start_playing();
    ASSERT_TRUE(game.click(kStock));
    EXPECT_EQ(game.table.slots[kStock].cards, dealt);
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_FALSE(game.dealable);
}

// Followed to the end, the hints never bring a layout back: playing every
// move at once led seed 2 round to a layout of an earlier pass, and so to a
// repeated order; the hint holds a move back when that is coming. The ended
// game says it is over rather than asking for Deal, and Deal is off.
TEST(FirstLaw, HintsNeverBringALayoutBackAndSayWhenItIsOver) {
    const std::vector<std::string> deal_hints = {
        "Deal a card onto each pile.",
        "Gather the piles into the stock. If the same order keeps coming back, holding back a move can break the cycle."};
    for (uint64_t seed : {2u, 5u}) {
        Game game = open("first-law", seed);
        const HintPlay play = play_hints_to_end(game, 3000, deal_hints);
        EXPECT_FALSE(play.repeated) << "seed " << seed << ", " << play.moves << " steps: " << play.last_hint;
        if (kTrimmedPlay) continue;
        ASSERT_TRUE(play.ended) << "seed " << seed << ": " << play.last_hint;
        const std::string hint = game.rules.hint(game.table);
        EXPECT_EQ(read_hint(hint).kind, HintAction::Kind::Over) << "seed " << seed << ": " << hint;
        EXPECT_FALSE(game.dealable) << "seed " << seed;
    }
}

TEST(FirstLaw, HintsPreferCompletingASet) {
    Game game = open("first-law", 1);
    clear_table(game);
    set_piles(game, {{kStock, "#3C #3D #3H #3S"}, {1, "5C"}, {2, "JS 5D"}, {3, "9C 9D 9H"}, {4, "9S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of spades onto the nine of hearts.");
    set_piles(game, {{4, "4S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the five of diamonds onto the five of clubs.");
    set_piles(game, {{2, "JS"}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal a card onto each pile.");
    set_piles(game, {{kStock, ""}});
    EXPECT_NE(game.rules.hint(game.table).find("holding back a move"), std::string::npos);
}

}  // namespace
