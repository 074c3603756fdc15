// Eagle Wing: stock 0, waste 1, foundations 2-5, wings 6-9 and 11-14, the
// trunk 10.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "game_search.h"
#include "hints_to_end.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1, kFoundation = 2, kTrunk = 10;
constexpr size_t kWings[] = {6, 7, 8, 9, 11, 12, 13, 14};

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(EagleWing, TheDeal) {
    Game game = open("eagle-wing", 3);
    const Table& t = game.table;
    ASSERT_EQ(t.slots.size(), 15u);
    EXPECT_EQ(t.slots[kStock].cards.size(), 30u);
    EXPECT_EQ(t.slots[kTrunk].cards.size(), 13u);
    EXPECT_EQ(t.slots[kTrunk].x, 4.0);
    for (const Card& c : t.slots[kTrunk].cards) EXPECT_FALSE(c.face_up);
    for (size_t wing : kWings) {
        ASSERT_EQ(t.slots[wing].cards.size(), 1u);
        EXPECT_TRUE(t.slots[wing].cards[0].face_up);
    }
    ASSERT_EQ(t.slots[kFoundation].cards.size(), 1u);
    EXPECT_EQ(t.score, "1");
    EXPECT_EQ(t.message, "Foundations: 1/52  Trunk: 13  Pass: 1/3");
}

TEST(EagleWing, TheTrunkFeedsTheWingsUntilItsLastCard) {
    Game game = open("eagle-wing", 3);
    clear(game);
    // Base rank ten.
    set_piles(game, {{kStock, "#2C"},
                     {kWaste, "5H"},
                     {kFoundation, "10S"},
                     {kTrunk, "#3D #4D #9C"},
                     {kWings[0], "JS"},
                     {kWings[1], "10H"},
                     {kWings[2], "9S"}});
    for (size_t i = 3; i < 8; ++i) game.table.slots[kWings[i]].cards = cards("2H");
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"jack of spades home", kWings[0], 1, kFoundation, true},
        {"ten of hearts starts a foundation", kWings[1], 1, kFoundation + 1, true},
        {"nine on an empty foundation", kWings[2], 1, kFoundation + 1, false},
        {"face-down trunk card", kTrunk, 1, kFoundation + 1, false},
        {"nothing builds on a wing", kWings[1], 1, kWings[0], false},
        {"waste card onto a wing", kWaste, 1, kWings[3], false},
        {"onto the trunk", kWaste, 1, kTrunk, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    const Table before = game.table;
    ASSERT_TRUE(drop(game, kWings[0], 1, kFoundation));
    EXPECT_EQ(game.table.slots[kWings[0]].cards, cards("9C"));
    EXPECT_EQ(game.table.slots[kTrunk].cards, cards("#3D #4D"));
    game_test::expect_undo_redo_exact(game, before);
    game.double_click(kWings[1]);  // the ten of hearts home; the trunk's last card turns up
    EXPECT_EQ(game.table.slots[kWings[1]].cards, cards("4D"));
    EXPECT_EQ(game.table.slots[kTrunk].cards, cards("3D"));
    set_piles(game, {{kWings[2], "QS"}});
    game.double_click(kWings[2]);  // the last card stays in the trunk
    EXPECT_TRUE(game.table.slots[kWings[2]].cards.empty());
    EXPECT_EQ(game.table.slots[kTrunk].cards, cards("3D"));
    EXPECT_EQ(game.table.message, "Foundations: 4/52  Trunk: 1  Pass: 1/3");
}

TEST(EagleWing, EmptyWingsTakeTheWasteOrTheTrunksLastCard) {
    Game game = open("eagle-wing", 3);
    clear(game);
    set_piles(game, {{kStock, "#2C"}, {kWaste, "5H"}, {kFoundation, "10S"}, {kTrunk, "4D"}, {kWings[0], "JS"}});
    for (size_t i = 2; i < 8; ++i) game.table.slots[kWings[i]].cards = cards("2H");
    EXPECT_TRUE(can_drop(game, kWaste, 1, kWings[1]));
    EXPECT_TRUE(can_drop(game, kTrunk, 1, kWings[1]));
    EXPECT_FALSE(can_drop(game, kWings[0], 1, kWings[1]));
    EXPECT_TRUE(drop(game, kTrunk, 1, kWings[1]));
    EXPECT_TRUE(game.table.slots[kTrunk].cards.empty());
    EXPECT_TRUE(can_drop(game, kWaste, 1, kWings[0]) == false);  // the wing holds a card
}

TEST(EagleWing, ThreePassesAndTheWingOption) {
    Game game = open("eagle-wing", 4);
    int deals = 0;
    while (game.dealable && deals < 200) {
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 3 * 30 + 2);
    EXPECT_TRUE(game.table.message.ends_with("Pass: 3/3")) << game.table.message;

    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Build on the wings");
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(4), std::nullopt);
    EXPECT_EQ(game.table.slots[kWings[0]].expansion, SlotExpansion::Expanded);
    clear(game);
    set_piles(game, {{kStock, "#2C"},
                     {kWaste, "8S"},
                     {kFoundation, "10S"},
                     {kTrunk, "#3D #4D #9C"},
                     {kWings[0], "JS 10H"},
                     {kWings[1], "10S 9S"},
                     {kWings[2], "9H"},
                     {kWings[3], "QS JS 10S"}});
    EXPECT_TRUE(can_drop(game, kWings[2], 1, kWings[0]));   // down in suit
    EXPECT_TRUE(can_drop(game, kWaste, 1, kWings[1]));      // from the waste
    EXPECT_FALSE(can_drop(game, kWings[1], 1, kWings[0]));  // another suit
    EXPECT_FALSE(can_drop(game, kWings[1], 2, kWings[0]));  // one card at a time
    set_piles(game, {{kWings[2], "9S"}});
    EXPECT_FALSE(can_drop(game, kWings[2], 1, kWings[3]));  // three is the most
    // With nothing else to do, the hint builds on a wing.
    for (size_t i = 4; i < 8; ++i) game.table.slots[kWings[i]].cards = cards("2H");
    set_piles(game, {{kStock, ""}, {kWaste, ""}, {kWings[1], "QD 9H"},
                     {kFoundation + 1, "10C"}, {kFoundation + 2, "10D"}, {kFoundation + 3, "10H"}});
    // The ten of hearts on the foundation is this position's twin, so the
    // hint names the wing.
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of hearts onto the ten of hearts on the first reserve.");
}

TEST(EagleWing, HintsLossAndWin) {
    Game game = open("eagle-wing", 3);
    clear(game);
    set_piles(game, {{kStock, "#2C"}, {kWaste, "QS"}, {kFoundation, "10S"}, {kTrunk, "#3D #4D #9C"},
                     {kWings[0], "JS"}});
    for (size_t i = 1; i < 8; ++i) game.table.slots[kWings[i]].cards = cards("2H");
    EXPECT_EQ(game.rules.hint(game.table), "Move the jack of spades onto the ten of spades.");
    set_piles(game, {{kFoundation, "10S JS"}, {kWings[0], "3H"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the queen of spades onto the jack of spades.");
    set_piles(game, {{kWaste, "KH"}, {kStock, "#10C"}});  // the ten of clubs starts a foundation
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card from the stock.");
    set_piles(game, {{kTrunk, "4D"}, {kWings[0], ""}, {kWaste, "KS"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the king of spades onto an empty wing.");

    // The stock is out; the queen of spades comes up again after a redeal.
    game.start_playing();
    set_piles(game, {{kStock, ""}, {kTrunk, ""}, {kWings[0], "3H"}, {kWaste, "QS KH"}});
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Turn the waste back over into the stock.");
    set_piles(game, {{kWaste, "KH"}});
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);

    game.undo();
    clear(game);
    const char* suits = "CDHS";
    for (size_t s = 0; s < 4; ++s)
        for (int k = 0; k < (s == 2 ? 12 : 13); ++k)
            game.table.slots[kFoundation + s].cards.push_back(card(std::to_string((9 + k) % 13 + 1) + suits[s]));
    set_piles(game, {{kWings[5], "9H"}});
    game.double_click(kWings[5]);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
}

const std::vector<std::string> kDealHints = {"Deal a new card from the stock.",
                                              "Turn the waste back over into the stock."};

// Deals a lone card through the stock until the third pass has begun, and
// leaves the stock and waste empty for the case to fill.
void start_last_pass(Game& game) {
    clear(game);
    set_piles(game, {{kStock, "#JS"}, {kFoundation, "10S"}});
    game.start_playing();
    game.test_end_of_game();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(game.dealable) << i;
        game.deal();
    }
    ASSERT_TRUE(game.table.message.ends_with("Pass: 3/3")) << game.table.message;
    set_piles(game, {{kStock, ""}, {kWaste, ""}});
}

// Whether a card the foundations take can still come into play decides the
// end; once it has come, Deal is off even with cards in the stock, and the
// hint says the game is over.
TEST(EagleWing, TheGameEndsWhenNoCardCanGoHomeAgain) {
    struct Case {
        const char* what;
        bool last_pass;
        const char* stock;
        const char* waste;
        size_t empty_wings;  // the trunk is out, so the empty wings take the waste's cards
        const char* hint;    // "" for a hint that says the game is over
    };
    const Case cases[] = {
        {"the jack of spades deep in the stock", false, "#JS #4H #5H", "6H", 0, "Deal a new card from the stock."},
        {"the jack under two cards, passes left", false, "", "JS 4H 5H", 0,
         "Turn the waste back over into the stock."},
        {"nothing the foundations take anywhere", false, "#4H #5H", "6H", 0, ""},
        {"the jack under two cards, two wings free", true, "#4H", "JS 5H 6H", 2,
         "Move the six of hearts onto an empty wing."},
        {"the jack under two cards, one wing free", true, "#4H", "JS 5H 6H", 1, ""},
        {"the jack under two cards, no wing free", true, "", "JS 5H 6H", 0, ""},
    };
    for (const Case& c : cases) {
        Game game = open("eagle-wing", 3);
        if (c.last_pass) start_last_pass(game);
        clear(game);
        set_piles(game, {{kStock, c.stock}, {kWaste, c.waste}, {kFoundation, "10S"}});
        for (size_t i = c.empty_wings; i < 8; ++i) game.table.slots[kWings[i]].cards = cards("2D");
        game.start_playing();
        game.test_end_of_game();
        const std::string hint = game.rules.hint(game.table);
        if (*c.hint) {
            EXPECT_EQ(game.state, GameState::Playing) << c.what;
            EXPECT_EQ(hint, c.hint) << c.what;
        } else {
            EXPECT_EQ(game.state, GameState::Lost) << c.what;
            EXPECT_FALSE(game.dealable) << c.what;
            EXPECT_EQ(game_test::read_hint(hint).kind, game_test::HintAction::Kind::Over) << c.what << ": " << hint;
        }
    }
}

// Deals played by their hints end; one that ends with cards in the stock
// has Deal off and says it is over, and no line of play left could have
// sent another card home.
TEST(EagleWing, HintedDealsEndWithDealOffAndNothingLeftToPlay) {
    for (uint64_t seed : {1u, 2u}) {
        Game game = open("eagle-wing", seed);
        const game_test::HintPlay play = game_test::play_hints_to_end(game, 400, kDealHints);
        EXPECT_FALSE(play.repeated) << "seed " << seed;
        if (game_test::kTrimmedPlay) continue;
        ASSERT_TRUE(play.ended) << "seed " << seed << ": " << play.last_hint;
        if (game.state != GameState::Lost) continue;
        EXPECT_FALSE(game.dealable) << "seed " << seed;
        const std::string hint = game.rules.hint(game.table);
        EXPECT_EQ(game_test::read_hint(hint).kind, game_test::HintAction::Kind::Over) << "seed " << seed << ": " << hint;
        game_test::Progress progress;
        progress.bind(game);
        EXPECT_NE(game_test::search_progress(game, progress, 200).answer, game_test::Answer::Yes) << "seed " << seed;
    }
}

}  // namespace
