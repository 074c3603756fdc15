// Jumbo: stock 0, waste 1, foundations 2-9, tableau 10-18; two decks, one
// redeal.
#include <gtest/gtest.h>

#include <map>

#include "game.h"
#include "game_fixture.h"
#include "hint_play.h"
#include "hints_to_end.h"
#include "klondike_family.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1, kFoundation = 2, kTableau = 10;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(Jumbo, DealsTwoDecksOntoNinePiles) {
    Game game = open("jumbo", 6);
    ASSERT_EQ(game.table.slots.size(), 19u);
    std::map<std::pair<int, int>, int> seen;
    for (const Slot& slot : game.table.slots)
        for (const Card& c : slot.cards) ++seen[{c.rank, c.suit}];
    EXPECT_EQ(seen.size(), 52u);
    for (const auto& [card, n] : seen) EXPECT_EQ(n, 2);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 59u);
    for (size_t pile = 0; pile < 9; ++pile) {
        const std::vector<Card>& cards = game.table.slots[kTableau + pile].cards;
        ASSERT_EQ(cards.size(), pile + 1);
        for (size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i].face_up, i == pile);
    }
    EXPECT_EQ(game.table.message, "Stock left: 59   Redeals left: 1");
    EXPECT_GE(game.table.width, 10);
}

TEST(Jumbo, TheStockIsTurnedOverOnce) {
    Game game = open("jumbo", 6);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 59; ++i) ASSERT_TRUE(game.click(kStock));
        EXPECT_EQ(game.table.slots[kWaste].cards.size(), 59u);
        if (pass == 0) {
            EXPECT_TRUE(game.dealable);
            ASSERT_TRUE(game.click(kStock));
            EXPECT_EQ(game.table.message, "Stock left: 59   Redeals left: 0");
        }
    }
    EXPECT_FALSE(game.dealable);
    EXPECT_FALSE(game.click(kStock));
}

TEST(Jumbo, Options) {
    Game game = open("jumbo", 6);
    auto options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].text, "Deal three");
    EXPECT_EQ(options[1].text, "Open deal");
    game.set_option(0, true);
    game.set_option(1, true);
    ASSERT_EQ(game.deal_with_seed(6), std::nullopt);
    for (size_t pile = 0; pile < 9; ++pile)
        for (const Card& c : game.table.slots[kTableau + pile].cards) EXPECT_TRUE(c.face_up);
    game.deal();
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 3u);
    EXPECT_EQ(game.table.slots[kWaste].expansion, SlotExpansion::PartiallyExpandedRight);
}

TEST(Jumbo, TwoFoundationsPerSuit) {
    Game game = open("jumbo", 6);
    clear(game);
    set_piles(game, {{kStock, "#5C"},
                     {kWaste, "AH"},
                     {kFoundation, "AH 2H"},
                     {kTableau, "#4D 2H"},
                     {kTableau + 1, "3H"},
                     {kTableau + 2, "KC QD"},
                     {kTableau + 3, "4S"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    } cases[] = {
        {"the second ace of hearts starts another foundation", kWaste, 1, kFoundation + 1, true},
        {"the second two of hearts has no foundation yet", kTableau, 1, kFoundation + 1, false},
        {"a three of hearts onto the first", kTableau + 1, 1, kFoundation, true},
        {"king run into an empty pile", kTableau + 2, 2, kTableau + 5, true},
        {"the two of hearts back onto a red three", kFoundation, 1, kTableau + 1, false},
        {"red three on the black four", kTableau + 1, 1, kTableau + 3, true},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
    game.start_playing();
    ASSERT_TRUE(drop(game, kWaste, 1, kFoundation + 1));
    ASSERT_TRUE(drop(game, kTableau, 1, kFoundation + 1));
    EXPECT_EQ(game.table.slots[kTableau].cards, game_test::cards("4D"));  // turned up
    EXPECT_EQ(game.table.score, "4");
}

TEST(Jumbo, AllHundredAndFourHomeWins) {
    Game game = open("jumbo", 6);
    clear(game);
    for (size_t f = 0; f < 8; ++f)
        for (uint8_t rank = 1; rank <= 13; ++rank)
            if (!(f == 7 && rank == 13))
                game.table.slots[kFoundation + f].cards.push_back(Card{true, static_cast<uint8_t>(f % 4), rank});
    set_piles(game, {{kTableau + 4, "KS"}});
    game.start_playing();
    game.double_click(kTableau + 4);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "104");
}

// Klondike's end-game with a line through a card taken back from a
// foundation, the second deck home on the other four foundations but for
// the high hearts and spades, on the two piles Klondike does not have.
TEST(Jumbo, TakingACardBackFromAFoundationCanKeepTheGameGoing) {
    klondike_family::check_return_line(
        "jumbo", {{2, 3, 4, 5}, {10, 11, 12, 13, 14, 15, 16}}, klondike_family::Line::FaceDown,
        "Move the six of diamonds from the second foundation onto the seven of clubs on the second tableau pile.",
        {{6, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC"},
         {7, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD"},
         {8, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH"},
         {9, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS"},
         {17, "#QH KS"},
         {18, "#QS KH"}});
}

// Deal 28's last three cards, the redeal spent: the queen of diamonds lies on
// the jack in the waste, the king on the tableau, while the other deck's
// diamonds are all home. A king of spades taken back gives the queen a place
// and the jack comes home: the twin jack already home must not hide that.
TEST(Jumbo, ACardWhoseTwinIsHomeStillCountsForTheLineHome) {
    Game game = open("jumbo", 28);
    while (game.table.slots[kStock].cards.size() > 0) ASSERT_TRUE(game.click(kStock));
    ASSERT_TRUE(game.click(kStock));  // the one redeal
    clear(game);
    const std::string diamonds = "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D";
    set_piles(game, {{kWaste, "JD QD"},
                     {kFoundation, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS KS"},
                     {kFoundation + 1, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC"},
                     {kFoundation + 2, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC"},
                     {kFoundation + 3, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS KS"},
                     {kFoundation + 4, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH"},
                     {kFoundation + 5, diamonds + " JD QD KD"},
                     {kFoundation + 6, diamonds},
                     {kFoundation + 7, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH"},
                     {kTableau + 3, "KD"}});
    game.start_playing();
    game.test_end_of_game();
    ASSERT_FALSE(game.dealable);
    EXPECT_EQ(game.state, GameState::Playing);
    const game_test::HintPlay play = game_test::play_hints_to_end(game, 20);
    EXPECT_EQ(game.state, GameState::Won) << play.last_hint;
}

// The stock and its one turn spent, the aces of clubs and diamonds lie face
// down under cards that fit nowhere. The ten of diamonds can still go onto
// the jack of spades, emptying a pile, the jack onto the queen, the king's
// run into the empty pile: moves that lead somewhere new, but never bring a
// card home, so the game is lost. With the ace of diamonds face up under
// the ten instead, moving the ten sends it home: the game goes on.
TEST(Jumbo, MovesThatCanBringNoCardHomeEndTheGame) {
    const struct {
        const char* what;
        const char* ten_pile;
        GameState state;
    } cases[] = {
        {"every ace out of reach", "10D", GameState::Lost},
        {"an ace under the ten", "AD 10D", GameState::Playing},
    };
    for (const auto& c : cases) {
        Game game = open("jumbo", 15);
        while (!game.table.slots[kStock].cards.empty()) ASSERT_TRUE(game.click(kStock));
        ASSERT_TRUE(game.click(kStock));  // the one redeal
        clear(game);
        set_piles(game, {{kWaste, "9H 2C"},
                         {kFoundation, "AH 2H"},
                         {kTableau, c.ten_pile},
                         {kTableau + 1, "KC QD"},
                         {kTableau + 2, "JS"},
                         {kTableau + 3, "#AC 5S"},
                         {kTableau + 4, "#AD 7C"}});
        klondike_family::expect_end_judged(game, c.state, c.what);
    }
}

// Following the hints, through the stock and its turning over: every hint
// names a legal move or the Deal action, and a hint without either comes
// only when the game has ended.
TEST(Jumbo, HintsNameLegalMoves) {
    const int steps = 150;  // fewer in the checked build: see play_hints
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("jumbo", seed);
        moves += game_test::play_hints(game, steps, {"Deal a new card from the stock.", "Turn the waste back over into the stock."});
    }
    EXPECT_GT(moves, 20);
}

}  // namespace
