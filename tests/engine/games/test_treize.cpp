// Treize: stock 0, waste 1, discard pile 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::cards;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1, kDiscard = 2;

TEST(Treize, TheWholeDeckStartsInTheStock) {
    Game game = open("treize", 3);
    ASSERT_EQ(game.table.slots.size(), 3u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 52u);
    for (const Card& c : game.table.slots[kStock].cards) EXPECT_FALSE(c.face_up);
    EXPECT_EQ(game.table.slots[kDiscard].x, 3.0);
    // As wide as other games of one row, so the cards are drawn their usual size.
    EXPECT_EQ(game.table.width, 7);
    EXPECT_TRUE(game.dealable);
    EXPECT_EQ(game.table.message, "Called: none   Pass: 1   Cards left: 52");
    EXPECT_EQ(game.rules.hint(game.table), "Deal the next card and call the next rank.");
}

TEST(Treize, EachDealCallsTheNextRankAndHitsGoAway) {
    Game game = open("treize", 1);
    set_piles(game, {{kStock, "#9S #5C #2D #AH"}, {kWaste, ""}, {kDiscard, ""}});
    game.deal();  // ace called, ace turned: a hit
    EXPECT_EQ(game.table.slots[kDiscard].cards, cards("AH"));
    EXPECT_TRUE(game.table.slots[kWaste].cards.empty());
    const Table before = game.table;
    game.deal();  // two: a hit
    expect_undo_redo_exact(game, before);
    game.deal();  // three called, a five turned
    EXPECT_EQ(game.table.slots[kWaste].cards, cards("5C"));
    EXPECT_EQ(game.table.score, "2");
    EXPECT_EQ(game.table.message, "Called: 3   Pass: 1   Cards left: 2");
    EXPECT_FALSE(game.click(kWaste));  // no hit waits there
}

TEST(Treize, TheWasteTurnsOverAndTheCallsGoOn) {
    Game game = open("treize", 1);
    set_piles(game, {{kStock, "#5C #4D #2D"}, {kWaste, ""}, {kDiscard, ""}});
    game.deal();  // ace: the two misses
    game.deal();  // two: the four misses
    game.deal();  // three: the five misses
    EXPECT_TRUE(game.table.slots[kStock].cards.empty());
    EXPECT_TRUE(game.dealable);
    EXPECT_EQ(game.rules.hint(game.table), "Turn the waste over to start the next pass.");
    ASSERT_TRUE(game.click(kStock));
    EXPECT_EQ(game.table.slots[kStock].cards, cards("#5C #4D #2D"));  // in the order first dealt
    EXPECT_EQ(game.table.message, "Called: 3   Pass: 2   Cards left: 3");
    game.deal();  // four: the two misses
    game.deal();  // five: the four misses
    game.deal();  // six: the five misses
    EXPECT_EQ(game.table.slots[kDiscard].cards.size(), 0u);
    // Three cards meet other calls in every pass: the four of diamonds meets
    // the four in the sixth.
    EXPECT_EQ(game.state, GameState::Playing);
    for (int i = 0; i < 4 * 4 && game.table.slots[kDiscard].cards.empty(); ++i) game.deal();
    EXPECT_EQ(game.table.slots[kDiscard].cards, cards("4D"));
    EXPECT_EQ(game.table.message, "Called: 4   Pass: 6   Cards left: 2");
}

// When the cards left are a multiple of thirteen, a pass without a hit
// brings every card back to the call it met: the game is lost, Deal is off
// and the hint says so. A pass with a hit before it does not count.
TEST(Treize, APassWithoutAHitEndsTheGameOnlyWhenNothingNewCanCome) {
    // Thirteen cards, each one rank above the call it meets (the ace last).
    const char* const thirteen = "#AH #KC #QC #JC #10C #9C #8C #7C #6C #5C #4C #3C #2C";
    Game game = open("treize", 1);
    set_piles(game, {{kStock, thirteen}, {kWaste, ""}, {kDiscard, ""}});
    game.start_playing();
    for (int i = 0; i < 13; ++i) game.deal();
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_FALSE(game.dealable);
    EXPECT_EQ(game.rules.hint(game.table), "No hit can come any more. Start a new game.");
    game.undo();
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_TRUE(game.dealable);

    // Fourteen cards: the next pass calls each card one rank on, so it goes on.
    Game more = open("treize", 1);
    const std::string fourteen = "#KD " + std::string(thirteen);
    set_piles(more, {{kStock, fourteen}, {kWaste, ""}, {kDiscard, ""}});
    more.start_playing();
    for (int i = 0; i < 14; ++i) more.deal();
    EXPECT_EQ(more.state, GameState::Playing);
    EXPECT_TRUE(more.dealable);
}

// Would dealing on ever bring a hit? The cards come round in a fixed cycle,
// the waste (first turned first) and then the stock (top first), the calls
// going on from `called`; thirteen rounds meet every card with every call.
bool hit_can_come(const Table& table, int called) {
    std::vector<Card> cycle = table.slots[kWaste].cards;
    const std::vector<Card>& stock = table.slots[kStock].cards;
    cycle.insert(cycle.end(), stock.rbegin(), stock.rend());
    const size_t first = table.slots[kWaste].cards.size();
    if (cycle.empty()) return false;
    for (size_t turn = 0; turn < 13 * cycle.size(); ++turn) {
        called = called % 13 + 1;
        if (cycle[(first + turn) % cycle.size()].rank == called) return true;
    }
    return false;
}

int call_from(const std::string& message) {
    const char* const names[] = {"none", "Ace", "2", "3", "4", "5", "6", "7", "8", "9", "10", "Jack", "Queen", "King"};
    const std::string prefix = "Called: ";
    const std::string name = message.substr(prefix.size(), message.find(' ', prefix.size()) - prefix.size());
    for (int r = 0; r <= 13; ++r)
        if (name == names[r]) return r;
    ADD_FAILURE() << "no call in " << message;
    return 0;
}

// Deals the old two-pass rule gave up on: dealing on either clears them, or
// ends them only where no hit can come any more.
TEST(Treize, DealsEndOnlyWhenNoHitCanCome) {
    for (uint64_t seed : {2u, 3u, 4u, 7u, 12u}) {
        Game game = open("treize", seed);
        game.start_playing();
        for (int i = 0; i < 20000 && game.state == GameState::Playing; ++i) {
            if (game.table.slots[kStock].cards.empty()) {
                EXPECT_TRUE(hit_can_come(game.table, call_from(game.table.message))) << "seed " << seed;
            }
            game.deal();
        }
        ASSERT_NE(game.state, GameState::Playing) << "seed " << seed;
        if (game.state == GameState::Lost) {
            EXPECT_FALSE(hit_can_come(game.table, call_from(game.table.message))) << "seed " << seed;
            EXPECT_FALSE(game.dealable);
        }
    }
}

// With manual hits, a hit let go by comes round again, so its pass does not
// count as one without a hit.
TEST(Treize, AMissedHitKeepsTheGameGoing) {
    Game game = open("treize", 1);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(1), std::nullopt);
    // Thirteen cards, the ace meeting its call first, the rest one rank above.
    set_piles(game, {{kStock, "#2C #KC #QC #JC #10C #9C #8C #7C #6C #5C #4C #3C #AH"}, {kWaste, ""}, {kDiscard, ""}});
    game.start_playing();
    for (int i = 0; i < 13 + 1; ++i) game.deal();  // a pass, the ace let go by, and the turn over
    EXPECT_EQ(game.state, GameState::Playing);
    game.deal();  // the ace again, called again
    EXPECT_EQ(game.rules.hint(game.table), "Move the ace of hearts onto the discard pile.");
}

TEST(Treize, TheLastHitWins) {
    Game game = open("treize", 1);
    set_piles(game, {{kStock, "#AC"}, {kWaste, ""}});
    game.table.slots[kDiscard].cards.assign(51, card("2C"));
    game.deal();
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
    EXPECT_FALSE(game.dealable);
}

TEST(Treize, ManualHitsWaitForThePlayer) {
    Game game = open("treize", 1);
    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Manual hits");
    EXPECT_FALSE(options[0].value);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(1), std::nullopt);
    set_piles(game, {{kStock, "#9S #2H #AH"}, {kWaste, ""}, {kDiscard, ""}});
    game.deal();  // ace: a hit, left on the waste
    EXPECT_EQ(game.table.slots[kWaste].cards, cards("AH"));
    EXPECT_EQ(game.rules.hint(game.table), "Move the ace of hearts onto the discard pile.");
    EXPECT_TRUE(can_drop(game, kWaste, 1, kDiscard));
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kWaste, 1, kDiscard));
    EXPECT_EQ(game.table.slots[kDiscard].cards, cards("AH"));
    expect_undo_redo_exact(game, before);
    game.deal();  // two: a hit, but the player deals on
    game.deal();
    EXPECT_FALSE(can_drop(game, kWaste, 1, kDiscard));  // the nine is no hit
    EXPECT_EQ(game.table.slots[kWaste].cards, cards("2H 9S"));  // the two was missed
}

}  // namespace
