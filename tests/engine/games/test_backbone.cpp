// Backbone: stock 0, waste 1, foundations 2-9, ribs 10-13 and 16-19, the
// backbone's columns 14 and 15, the tail 20.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "hints_to_end.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

// Slots are addressed by these numbers throughout. A card's slot is its place on the table, so the
// order here must match the order in which the game builds its slots.
constexpr size_t kStock = 0, kWaste = 1, kFoundation = 2, kLeftColumn = 14, kRightColumn = 15, kTail = 20;
// The ribs are not one run of slots: 14 and 15, the two columns, lie between the fourth and the
// fifth. kRibs[4] is therefore slot 16, and kRib arithmetic such as kRibs[0] + 4 would hit a
// column.
constexpr size_t kRibs[] = {10, 11, 12, 13, 16, 17, 18, 19};

// Empties the piles but keeps the slots, so the slot numbers stay valid for the set_piles call
// that follows.
void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(Backbone, TheDeal) {
    Game game = open("backbone", 3);
    const Table& t = game.table;
    ASSERT_EQ(t.slots.size(), 21u);
    // Two packs are accounted for: 73 in the stock, 11 in each column, one on the tail and one on
    // each of the eight ribs make 104.
    EXPECT_EQ(t.slots[kStock].cards.size(), 73u);
    EXPECT_EQ(t.slots[kLeftColumn].cards.size(), 11u);
    EXPECT_EQ(t.slots[kRightColumn].cards.size(), 11u);
    EXPECT_EQ(t.slots[kLeftColumn].x, 4.0);
    EXPECT_EQ(t.slots[kRightColumn].x, 5.0);
    EXPECT_EQ(t.slots[kTail].cards.size(), 1u);
    // Halfway between the columns at 4.0 and 5.0, so the tail lies across both.
    EXPECT_EQ(t.slots[kTail].x, 4.5);
    for (size_t rib : kRibs) {
        ASSERT_EQ(t.slots[rib].cards.size(), 1u);
        EXPECT_TRUE(t.slots[rib].cards[0].face_up);
    }
    for (const Card& c : t.slots[kLeftColumn].cards) EXPECT_TRUE(c.face_up);
    EXPECT_EQ(t.message, "Foundations: 0/104  Stock: 73  Pass: 1/2");

    // The option is set before dealing again, since it changes the layout: each column loses one
    // card and the stock gains both, 73 + 2 = 75.
    game.set_option(0, true);  // short backbone
    ASSERT_EQ(game.deal_with_seed(3), std::nullopt);
    EXPECT_EQ(game.table.slots[kLeftColumn].cards.size(), 10u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 75u);
}

TEST(Backbone, TheTailOpensTheColumns) {
    Game game = open("backbone", 3);
    clear(game);
    // The last card in a string is the top one. The two of spades could go home on its ace at
    // once, so only the seven of hearts on the tail holds it back.
    set_piles(game, {{kStock, "#KC"},
                     {kWaste, "5H"},
                     {kFoundation, "AS"},
                     {kLeftColumn, "9C 2S"},
                     {kRightColumn, "QD 6H"},
                     {kTail, "7H"},
                     {kRibs[0], "8H"},
                     {kRibs[1], "7D"},
                     {kRibs[2], "6H 5H"},
                     {kRibs[3], "AH"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    // The waste five is refused on the third rib because a five of hearts already tops it; the six
    // lies underneath. The fifth rib was left empty by clear, so it takes the same card.
    const Case cases[] = {
        {"column card while the tail lies there", kLeftColumn, 1, kFoundation, false},
        {"tail onto a rib in suit", kTail, 1, kRibs[0], true},
        {"waste card down in suit", kWaste, 1, kRibs[2], false},
        {"two cards off a rib", kRibs[2], 2, kRibs[0], false},
        {"waste five into an empty rib", kWaste, 1, kRibs[4], true},
        {"rib card on another suit", kRibs[1], 1, kRibs[0], false},
        {"ace to an empty foundation", kRibs[3], 1, kFoundation + 1, true},
        {"onto the tail", kRibs[1], 1, kTail, false},
        {"onto a column", kRibs[1], 1, kLeftColumn, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    // Moving the tail card away is what opens both columns for the checks below.
    ASSERT_TRUE(drop(game, kTail, 1, kRibs[0]));
    EXPECT_TRUE(can_drop(game, kLeftColumn, 1, kFoundation));  // the two of spades home
    // The six of hearts is free now, but the seven on this rib is a diamond, so suit still
    // decides.
    EXPECT_TRUE(can_drop(game, kRightColumn, 1, kRibs[1]) == false);
    EXPECT_TRUE(can_drop(game, kRightColumn, 1, kRibs[4]));  // into an empty rib
    game.double_click(kLeftColumn);
    EXPECT_EQ(game.table.slots[kFoundation].cards, cards("AS 2S"));
    EXPECT_EQ(game.table.slots[kLeftColumn].cards, cards("9C"));
}

TEST(Backbone, TwoPassesUnlessUnlimited) {
    Game game = open("backbone", 5);
    int deals = 0;
    // The cap of 300 ends the loop even if Deal never turns off.
    while (game.dealable && deals < 300) {
        game.deal();
        ++deals;
    }
    // 73 cards, one deal to turn the waste back over, then 73 cards again.
    EXPECT_EQ(deals, 73 + 1 + 73);
    EXPECT_EQ(game.table.message.substr(game.table.message.size() - 9), "Pass: 2/2");
    EXPECT_FALSE(game.click(kStock));

    game.set_option(1, true);
    ASSERT_EQ(game.deal_with_seed(5), std::nullopt);
    // A pass costs 74 deals, 73 cards and the turn, so three full rounds end just as the fourth
    // pass begins.
    for (deals = 0; deals < 3 * 74; ++deals) game.deal();
    EXPECT_TRUE(game.dealable);
    EXPECT_EQ(game.table.message.substr(game.table.message.size() - 7), "Pass: 4");
}

TEST(Backbone, HintsLossAndWin) {
    Game game = open("backbone", 3);
    clear(game);
    // Several moves are open at once here. Each step below takes away the one just hinted, which
    // shows the order of preference: tail, card home, waste card onto a rib, deal.
    set_piles(game, {{kStock, "#KC"},
                     {kWaste, "4D"},
                     {kFoundation, "AS"},
                     {kLeftColumn, "9C 2S"},
                     {kRightColumn, "QD JC"},
                     {kTail, "9H"},
                     {kRibs[0], "10H"},
                     {kRibs[1], "5D"}});
    // Kings fill the other six ribs, so no hint can name an empty one.
    for (size_t i = 2; i < 8; ++i) game.table.slots[kRibs[i]].cards = cards("KH");
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of hearts onto the ten of hearts.");
    // The nine is removed rather than played, so the ten of hearts still tops its rib.
    set_piles(game, {{kTail, ""}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of spades onto the ace of spades.");
    set_piles(game, {{kLeftColumn, "9C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the four of diamonds onto the five of diamonds.");
    // No nine of diamonds is on the table, so the eight has nowhere to go and only dealing is
    // left.
    set_piles(game, {{kWaste, "8D"}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card from the stock.");
    set_piles(game, {{kStock, ""}, {kWaste, ""}});
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
    // An empty rib would still take a backbone card, but no card could go
    // home after it: still lost.
    game.undo();
    set_piles(game, {{kRibs[7], ""}});
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
    // With the two of spades under the nine, that move opens a way home.
    game.undo();
    // The nine of clubs takes the only empty rib and the two of spades follows its ace home. The
    // jack of clubs could take that rib too, but the two would then stay buried.
    set_piles(game, {{kLeftColumn, "2S 9C"}, {kRibs[7], ""}});
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of clubs onto an empty rib.");
    set_piles(game, {{kRibs[7], "KH"}});

    game.undo();
    clear(game);
    const char* suits = "CDHS";
    // Suits repeat after four foundations, so f == 5 is the second diamond pile. It stops at the
    // queen, which leaves 103 cards home and the king of diamonds as the last.
    for (size_t f = 0; f < 8; ++f)
        for (int rank = 1; rank <= (f == 5 ? 12 : 13); ++rank)
            game.table.slots[kFoundation + f].cards.push_back(card(std::to_string(rank) + suits[f % 4]));
    set_piles(game, {{kRightColumn, "KD"}});
    game.double_click(kRightColumn);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "104");
}

// The hints follow the line the look-ahead found before any rule of thumb:
// in deal 53, with the stock spent, the line's first move set the six of
// spades into an empty rib, and the rule "empty a rib onto another pile"
// put it straight back, for ever.
TEST(Backbone, PlayByTheHintsNeverComesBack) {
    const std::vector<std::string> deal_hints = {"Deal a new card from the stock.",
                                                 "Turn the waste back over into the stock."};
    Game game = open("backbone", 53);
    const game_test::HintPlay play = game_test::play_hints_to_end(game, 600, deal_hints);
    EXPECT_FALSE(play.repeated) << play.last_hint;
    // A trimmed run need only avoid repeating a position; reaching the end is asked of the full
    // run alone.
    if (!game_test::kTrimmedPlay) {
        EXPECT_TRUE(play.ended) << play.last_hint;
    }
}

}  // namespace
