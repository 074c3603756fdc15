// Agnes: stock 0, foundations 1-4, tableau 5-11. The card dealt onto the
// first foundation sets the base rank; foundations and tableau build round
// the corner.
#include <gtest/gtest.h>

#include "game.h"
#include "game_fixture.h"
#include "game_search.h"
#include "hint_play.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::open;

constexpr size_t kStock = 0, kFoundation = 1, kTableau = 5;
constexpr uint8_t C = 0, D = 1, H = 2, S = 3;
constexpr uint8_t kAce = 1, kQueen = 12, kKing = 13;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

// The rank k steps above the base rank, going round from King to Ace.
uint8_t above(uint8_t base, int k) { return static_cast<uint8_t>((base - 1 + k) % 13 + 1); }

Card up(uint8_t rank, uint8_t suit) { return Card{true, suit, rank}; }

TEST(Agnes, TheTriangleFaceUpTheBaseCardAndTheDeals) {
    Game game = open("agnes", 3);
    ASSERT_EQ(game.table.slots.size(), 12u);
    for (size_t pile = 0; pile < 7; ++pile) {
        const std::vector<Card>& cards = game.table.slots[kTableau + pile].cards;
        ASSERT_EQ(cards.size(), pile + 1);
        for (const Card& c : cards) EXPECT_TRUE(c.face_up);
    }
    ASSERT_EQ(game.table.slots[kFoundation].cards.size(), 1u);
    EXPECT_TRUE(game.table.slots[kFoundation].cards[0].face_up);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 23u);
    EXPECT_EQ(game.table.score, "1");
    EXPECT_EQ(game.table.message, "Foundations: 1/52  Stock: 23");

    // Three deals of seven, then the last two go to the first two piles.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.click(kStock));
    EXPECT_EQ(game.table.slots[kTableau + 6].cards.size(), 10u);
    ASSERT_TRUE(game.dealable);
    game.deal();
    EXPECT_EQ(game.table.slots[kTableau].cards.size(), 5u);
    EXPECT_EQ(game.table.slots[kTableau + 1].cards.size(), 6u);
    EXPECT_EQ(game.table.slots[kTableau + 2].cards.size(), 6u);  // 3 dealt + 3 deals, none of the last
    EXPECT_FALSE(game.dealable);
    EXPECT_EQ(game.table.message, "Foundations: 1/52  Stock: 0");
}

TEST(Agnes, BuildingRoundTheCorner) {
    for (uint64_t seed : {3, 4, 5, 6}) {  // a few base ranks
        Game game = open("agnes", seed);
        const uint8_t b = game.table.slots[kFoundation].cards[0].rank;
        clear(game);
        game.table.slots[kStock].cards = {Card{false, C, 5}};
        game.table.slots[kFoundation].cards = {up(above(b, 0), S), up(above(b, 1), S)};
        game.table.slots[kTableau].cards = {up(above(b, 0), H)};
        game.table.slots[kTableau + 1].cards = {up(above(b, 2), S)};
        game.table.slots[kTableau + 2].cards = {up(above(b, 3), S)};
        game.table.slots[kTableau + 3].cards = {up(kAce, C), up(kKing, C), up(kQueen, C)};
        game.table.slots[kTableau + 4].cards = {up(kAce, H), up(kKing, D)};
        game.table.slots[kTableau + 5].cards = {up(2, S), up(kAce, D)};
        struct Case {
            const char* what;
            size_t from, n, to;
            bool allowed;
        } cases[] = {
            {"a base-rank card onto an empty foundation", kTableau, 1, kFoundation + 1, true},
            {"the next spade onto the spades", kTableau + 1, 1, kFoundation, true},
            {"a spade two steps up", kTableau + 2, 1, kFoundation, false},
            {"a suited run round the corner into an empty pile", kTableau + 3, 3, kTableau + 6, true},
            {"a run of one colour and two suits", kTableau + 4, 2, kTableau + 6, false},
            {"a red king onto a red ace", kTableau + 4, 1, kTableau + 5, true},
            {"a black queen onto a red ace", kTableau + 3, 1, kTableau + 5, false},
            {"a foundation card back", kFoundation, 1, kTableau + 6, false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what << ", base " << int(b);

        // The option lets same-colour runs of two suits move together.
        game.set_option(0, true);
        EXPECT_TRUE(can_drop(game, kTableau + 4, 2, kTableau + 6));
        game.set_option(0, false);

        // A foundation goes on from the King to the Ace.
        if (b != kAce) {
            std::vector<Card>& clubs = game.table.slots[kFoundation + 3].cards;
            for (uint8_t r = b; r <= kKing; ++r) clubs.push_back(up(r, C));
            game.table.slots[kTableau + 6].cards = {up(kAce, C)};
            EXPECT_TRUE(can_drop(game, kTableau + 6, 1, kFoundation + 3)) << "base " << int(b);
        }
    }
}

TEST(Agnes, TheLastCardHomeWins) {
    Game game = open("agnes", 3);
    const uint8_t b = game.table.slots[kFoundation].cards[0].rank;
    clear(game);
    for (uint8_t suit = 0; suit < 4; ++suit)
        for (int k = 0; k < 13; ++k)
            if (!(suit == D && k == 12)) game.table.slots[kFoundation + suit].cards.push_back(up(above(b, k), suit));
    game.table.slots[kTableau + 2].cards = {up(above(b, 12), D)};
    game.start_playing();
    game.double_click(kTableau + 2);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
}

// Following the hints: every hint names a legal move, and a hint without a
// move comes only when the game has ended.
TEST(Agnes, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("agnes", seed);
        moves += game_test::play_hints(game, 150, "Deal a new card onto every pile.");
    }
    EXPECT_GT(moves, 20);
}

// With the stock out, the game goes on while some line of moves between the
// piles brings a card free to go home, however many moves it takes, and ends
// when moves only shift cards about. Seed 1 deals a queen as the base card;
// the spades are home up to the five, the other queens home too.
TEST(Agnes, WithTheStockOutTheGameEndsOnlyWhenNoLineBringsACardHome) {
    struct Case {
        const char* what;
        const char* piles[7];
        bool goes_on;
    };
    const Case cases[] = {
        // Met in play: 6C-5C-4C go onto the seven of clubs, the seven of
        // spades onto the eight, the seven of diamonds onto the eight of
        // hearts, and the emptied pile takes the clubs from the eight down,
        // which lay on the six of spades.
        {"a line of five moves to the six of spades",
         {"7D 7S 6C 5C 4C", "9C 4D 9H AC 6H", "8H", "JD 6D 9S JC 3H 3D 2H AH", "5D KD 3C 2D JH 10C 9D 8D",
          "5H 7H 4H 2C AD 6S 8C 7C", "KC KH 10H 10S JS 10D 8S"},
         true},
        // The four of clubs can go onto the five, and then nothing moves.
        {"one move, then nothing", {"6S 9H 4C", "5C", "KC 2H", "KH JD", "KD 7H", "8S", "JC"}, false},
        // The three of clubs joins the four, the two move onto the five, the
        // nine of hearts onto the ten: the six of spades is free.
        {"a line of three moves", {"6S 9H 4C", "5C", "KC 2H", "KH JD", "KD 7H", "10H 3C", "JC"}, true},
    };
    for (const Case& c : cases) {
        Game game = open("agnes", 1);
        ASSERT_EQ(game.table.slots[kFoundation].cards[0].rank, kQueen);
        clear(game);
        game_test::set_piles(game, {{kFoundation, "QC"}, {kFoundation + 1, "QH"}, {kFoundation + 2, "QD"},
                                    {kFoundation + 3, "QS KS AS 2S 3S 4S 5S"}});
        for (size_t i = 0; i < 7; ++i) game_test::set_piles(game, {{kTableau + i, c.piles[i]}});
        game.start_playing();
        game.test_end_of_game();
        if (!c.goes_on) {
            EXPECT_EQ(game.state, GameState::Lost) << c.what;
            EXPECT_FALSE(game.dealable) << c.what;
            const std::string hint = game.rules.hint(game.table);
            EXPECT_EQ(game_test::read_hint(hint).kind, game_test::HintAction::Kind::Over) << c.what << ": " << hint;
            continue;
        }
        ASSERT_EQ(game.state, GameState::Playing) << c.what;
        // The hints lead there and send the six of spades home.
        game_test::play_hints(game, 12);
        EXPECT_GE(game.table.slots[kFoundation + 3].cards.size(), 8u) << c.what;
    }
}

}  // namespace
