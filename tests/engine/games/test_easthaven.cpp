// Easthaven: stock 0, foundations 1-4, tableau 5-11; no waste, the Deal
// action gives every pile a card.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game.h"
#include "game_fixture.h"
#include "game_search.h"
#include "hint_play.h"
#include "klondike_family.h"
#include "lookahead_moves.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kFoundation = 1, kTableau = 5;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(Easthaven, SevenPilesOfThreeAndADealForEveryPile) {
    Game game = open("easthaven", 3);
    ASSERT_EQ(game.table.slots.size(), 12u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 31u);
    for (size_t pile = 0; pile < 7; ++pile) {
        const std::vector<Card>& cards = game.table.slots[kTableau + pile].cards;
        ASSERT_EQ(cards.size(), 3u);
        EXPECT_FALSE(cards[0].face_up);
        EXPECT_FALSE(cards[1].face_up);
        EXPECT_TRUE(cards[2].face_up);
    }
    EXPECT_EQ(game.table.message, "Cards in stock: 31");

    game.table.slots[kTableau + 6].cards.clear();  // an empty pile gets its card too
    for (int deal = 0; deal < 4; ++deal) {
        ASSERT_TRUE(game.click(kStock));
        for (size_t pile = 0; pile < 6; ++pile)
            EXPECT_EQ(game.table.slots[kTableau + pile].cards.size(), 4u + deal);
        EXPECT_EQ(game.table.slots[kTableau + 6].cards.size(), 1u + deal);
        EXPECT_TRUE(game.table.slots[kTableau].cards.back().face_up);
    }
    ASSERT_TRUE(game.dealable);
    game.deal();  // the last three cards go to the three leftmost piles
    EXPECT_EQ(game.table.slots[kTableau + 2].cards.size(), 8u);
    EXPECT_EQ(game.table.slots[kTableau + 3].cards.size(), 7u);
    EXPECT_FALSE(game.dealable);
    EXPECT_FALSE(game.click(kStock));
    EXPECT_EQ(game.table.message, "Cards in stock: 0");
}

TEST(Easthaven, WhereCardsMayGoWithAndWithoutTheKingsOption) {
    Game game = open("easthaven", 3);
    clear(game);
    set_piles(game, {{kStock, "#2C"},
                     {kFoundation, "AS 2S 3S"},
                     {kTableau, "#4D 9H 8C 7D"},
                     {kTableau + 1, "10S"},
                     {kTableau + 2, "4H"},
                     {kTableau + 3, "KC QD"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool kings_only;
        bool allowed;
    } cases[] = {
        {"a run onto a fitting ten", kTableau, 3, kTableau + 1, false, true},
        {"part of a run into an empty pile", kTableau, 2, kTableau + 4, false, true},
        {"the same with kings only", kTableau, 2, kTableau + 4, true, false},
        {"a king run with kings only", kTableau + 3, 2, kTableau + 4, true, true},
        {"the face-down card too", kTableau, 4, kTableau + 4, false, false},
        {"three of spades back onto the red four", kFoundation, 1, kTableau + 2, false, true},
        {"seven of diamonds onto the black ten", kTableau, 1, kTableau + 1, false, false},
    };
    for (const Case& c : cases) {
        game.set_option(0, c.kings_only);
        EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
    }
    game.set_option(0, false);
    game.start_playing();
    ASSERT_TRUE(drop(game, kTableau, 3, kTableau + 1));
    EXPECT_EQ(game.table.slots[kTableau].cards, game_test::cards("4D"));
}

TEST(Easthaven, HintsThenWinOrLoss) {
    Game game = open("easthaven", 3);
    clear(game);
    set_piles(game, {{kStock, "#2C"}, {kTableau, "#4D 9H"}, {kTableau + 1, "10S"}, {kTableau + 2, "10C 9D"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of hearts onto the ten of spades.");
    set_piles(game, {{kTableau, "9H"}, {kTableau + 1, "#3S 10S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of hearts onto the ten of spades.");  // empties a pile
    set_piles(game, {{kTableau + 1, "#3S JS"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the jack of spades onto an empty tableau pile.");
    set_piles(game, {{kTableau + 1, "JS"}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card onto every pile.");

    clear(game);
    set_piles(game, {{kFoundation, "AH"},
                     {kTableau, "2H"},
                     {kTableau + 1, "KS"},
                     {kTableau + 2, "KC"},
                     {kTableau + 3, "9D"},
                     {kTableau + 4, "7S"},
                     {kTableau + 5, "4S"},
                     {kTableau + 6, "JD"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, kTableau, 1, kFoundation));
    // One pile is empty but moving a lone king into it helps nothing.
    EXPECT_EQ(game.state, GameState::Lost);
    game.undo();
    set_piles(game, {{kStock, "#QH"}});
    ASSERT_TRUE(drop(game, kTableau, 1, kFoundation));
    EXPECT_EQ(game.state, GameState::Playing);

    Game won = open("easthaven", 3);
    clear(won);
    for (uint8_t suit = 0; suit < 4; ++suit)
        for (uint8_t rank = 1; rank <= 13; ++rank)
            if (!(suit == 0 && rank == 13)) won.table.slots[kFoundation + suit].cards.push_back(Card{true, suit, rank});
    set_piles(won, {{kTableau + 3, "KC"}});
    won.start_playing();
    won.double_click(kTableau + 3);
    EXPECT_EQ(won.state, GameState::Won);
    EXPECT_EQ(won.table.score, "52");
}

// Taking a card back from a foundation can keep the game going here too.
TEST(Easthaven, TakingACardBackFromAFoundationCanKeepTheGameGoing) {
    klondike_family::check_return_line("easthaven", {{1, 2, 3, 4}, {5, 6, 7, 8, 9, 10, 11}},
                                       klondike_family::Line::FaceDown, "Move the six of diamonds onto the seven of clubs.");
}

// With the stock out, the eight of clubs can come back from its foundation
// for the lone seven of diamonds to join it, which empties a pile, and go
// home again once the seven leaves it: the empty pile frees no card, so
// once the eight is home the game is over. The hints send it home and
// end the game there.
TEST(Easthaven, ACardTakenBackAndSentHomeAgainEndsTheGame) {
    Game game = open("easthaven", 3);
    clear(game);
    set_piles(game, {{kFoundation, "AC 2C 3C 4C 5C 6C 7C"},
                     {kFoundation + 1, "AD 2D 3D 4D 5D"},
                     {kFoundation + 2, "AH"},
                     {kFoundation + 3, "AS"},
                     {kTableau, "9H 8C 7D"},
                     {kTableau + 2, "#6D KS KD"},
                     {kTableau + 3, "#2H KC KH"},
                     {kTableau + 4, "#9C QH QD"},
                     {kTableau + 5, "10D"},
                     {kTableau + 6, "3S"}});
    game.start_playing();
    game.test_end_of_game();
    ASSERT_EQ(game.state, GameState::Playing);
    for (const char* hint : {"Move the seven of diamonds onto an empty tableau pile.",
                             "Move the eight of clubs onto the seven of clubs."}) {
        ASSERT_EQ(game.rules.hint(game.table), hint);
        ASSERT_TRUE(game_test::play_move_hint(game, hint)) << hint;
    }
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_FALSE(game.dealable);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

size_t cards_home(const Game& game) {
    size_t n = 0;
    for (size_t f = kFoundation; f < kFoundation + 4; ++f) n += game.table.slots[f].cards.size();
    return n;
}

// Where deals 18, 32, 41 and 56 came to, played by their hints, once the
// stock was out; from there the hints went round: a card sent home, taken
// back for a lone card to join it and sent home again when the lone card
// left. Following the hints from each now never comes back to a position
// and ends the game, with more cards home where a short line brings one:
// deal 41 needs five moves, the three of clubs taken back among them, which
// is further than the search looks. Positions are told apart by the table
// alone, not by the script's record of the most cards home: the hints from
// the first position once came back to it after three moves.
TEST(Easthaven, HintsWithTheStockOutNeverGoRound) {
    struct Case {
        klondike_family::Piles piles;
        bool more_home;
    };
    const std::vector<Case> cases = {
        {{{1, "AD 2D 3D"},
         {2, "AC 2C 3C 4C 5C 6C 7C"},
         {3, "AH 2H 3H 4H 5H"},
         {4, "AS 2S 3S 4S"},
         {5, "KC"},
         {6, "KD QS JD 10C 9H 8C 7D"},
         {7, "QH 5D"},
         {8, "KS QD JC 10D 9S 8D"},
         {9, "4D 10H 9C 8H 7S 6D"},
         {11, "#10S #QC KH JS 6H 5S 9D 8S 7H 6S JH"}}, true},
        {{{1, "AC 2C 3C 4C 5C"},
         {2, "AD 2D 3D 4D 5D 6D"},
         {3, "AH"},
         {4, "AS 2S 3S"},
         {5, "KH QS"},
         {6, "10C 9H 8S 7D 6C 5H 4S 3H"},
         {8, "JH KD QC"},
         {9, "4H"},
         {10, "#2H KS QD JC 10H 9C"},
         {11, "JD 10S 9D 8C 7H 6S KC QH 8H 7S 6H 5S JS 10D 9S 8D 7C"}}, true},
        {{{1, "AS 2S 3S 4S 5S"},
         {2, "AD 2D 3D 4D"},
         {3, "AC 2C 3C"},
         {5, "KH QS JH 10S 9H 8C 7D 6C 5H"},
         {6, "KC QD JC 10H"},
         {7, "KS QH JS 10D 9S 8D 7C 6H 5C 4H"},
         {8, "7S 6D"},
         {9, "2H"},
         {10, "#8H #AH KD QC JD 10C 9D"},
         {11, "#9C #4C 8S 7H 6S 5D 3H"}}, false},
        {{{1, "AC 2C 3C 4C 5C 6C 7C 8C 9C"},
         {2, "AS 2S 3S 4S 5S 6S"},
         {3, "AD 2D 3D 4D 5D"},
         {4, "AH 2H 3H 4H 5H"},
         {5, "KC"},
         {6, "KD QS JH 10S 9D 8S 7D"},
         {7, "7H"},
         {9, "KH QC JD 10C 9H"},
         {10, "#QD KS QH JC 10D 9S 8D"},
         {11, "8H 7S 6D 6H JS 10H"}}, true},
    };
#ifdef VORNELLE_SANITIZE
    const size_t played = 1;  // the checked build is many times slower
#else
    const size_t played = cases.size();
#endif
    for (size_t i = 0; i < played; ++i) {
        Game game = open("easthaven", 1);
        clear(game);
        set_piles(game, cases[i].piles);
        ASSERT_EQ(game_test::total_cards(game.table), 52u) << i;
        const size_t home = cards_home(game);
        game.start_playing();
        game.test_end_of_game();
        std::set<std::string> seen;
        for (int step = 0; step < 80 && game.state == GameState::Playing; ++step) {
            ASSERT_TRUE(seen.insert(game_test::search_key(game)).second)
                << "position " << i << " came round again after " << step << " hints";
            const std::string hint = game.rules.hint(game.table);
            ASSERT_TRUE(game_test::play_move_hint(game, hint)) << "position " << i << ", step " << step << ": " << hint;
        }
        EXPECT_NE(game.state, GameState::Playing) << i;
        EXPECT_GE(cards_home(game), home + (cases[i].more_home ? 1 : 0)) << i;
    }
}

// Where deals 18, 26, 32 and 40, played by their hints, and deal 10, played
// by random moves, came to with the stock out: the first search runs out of
// room there, yet a line of five to nine moves, cards taken back from the
// foundations among them, still brings another card home. The game goes on
// and its hints, never coming back to a position, follow that line until
// the card is home.
TEST(Easthaven, ALineHomeBeyondTheFirstSearchKeepsTheGameGoing) {
    const std::vector<klondike_family::Piles> cases = {
        {{1, "AD 2D 3D 4D 5D 6D 7D 8D"},
         {2, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC"},
         {3, "AH 2H 3H 4H 5H"},
         {4, "AS 2S 3S 4S"},
         {5, "10H"},
         {6, "KD QS JD"},
         {7, "10D 9S 8H 7S"},
         {8, "KS QD"},
         {9, "KC QH"},
         {10, "9H"},
         {11, "#10S #QC KH JS 6H 5S 9D 8S 7H 6S JH"}},
        {{1, "AS 2S 3S 4S 5S 6S 7S 8S"},
         {2, "AD 2D 3D"},
         {3, "AH 2H 3H 4H 5H"},
         {5, "6H 5C"},
         {6, "KC"},
         {7, "KH QS JD 10C 9H 8C 7D 6C 5D 4C"},
         {8, "KD QC JH 10S 9D"},
         {9, "JS 10D 9C 8D"},
         {10, "#AC QH JC 10H 9S 8H 7H"},
         {11, "#KS QD 2C 4D 7C 6D 3C"}},
        {{1, "AC 2C 3C 4C 5C 6C"},
         {2, "AD 2D 3D 4D 5D 6D 7D"},
         {3, "AH"},
         {4, "AS 2S 3S"},
         {5, "KH QS"},
         {6, "10C 9H 8S"},
         {7, "QD JC 10H 9C"},
         {8, "JH KD"},
         {9, "4H"},
         {10, "#2H #KS 9S 8D 7C QC 5H 4S 3H"},
         {11, "JD 10S 9D 8C 7H 6S KC QH 8H 7S 6H 5S JS 10D"}},
        {{1, "AD 2D 3D 4D"},
         {2, "AH 2H 3H 4H"},
         {3, "AS 2S 3S 4S 5S 6S"},
         {4, "AC 2C 3C 4C 5C 6C 7C"},
         {5, "6D"},
         {6, "#9H KH QS JH 10S 9D 8C 7D"},
         {7, "QH JC 10H"},
         {8, "#9C KD"},
         {9, "#KC #QD 8D JD 10C"},
         {10, "#5D QC 5H 8S 7H"},
         {11, "#7S #6H KS JS 10D 9S 8H"}},
        {{1, "AD 2D 3D"},
         {2, "AH 2H 3H"},
         {4, "AS 2S 3S 4S 5S 6S 7S 8S"},
         {5, "#AC #6H KH QS 9H KC 10C KS QD JC 10H"},
         {6, "#2C KD 9C 4D QC"},
         {7, "#7H #6C QH JS"},
         {8, "#10D 9D"},
         {9, "#4H #10S 8D 7C 6D JH 9S 7D"},
         {10, "5D 5C"},
         {11, "#8H #3C JD 8C 5H 4C"}},
    };
#ifdef VORNELLE_SANITIZE
    const size_t played = 1;  // the checked build is many times slower
#else
    const size_t played = cases.size();
#endif
    for (size_t i = 0; i < played; ++i) {
        Game game = open("easthaven", 1);
        clear(game);
        set_piles(game, cases[i]);
        ASSERT_EQ(game_test::total_cards(game.table), 52u) << i;
        const size_t home = cards_home(game);
        game.start_playing();
        game.test_end_of_game();
        std::set<std::string> seen;
        for (int step = 0; step < 20 && game.state == GameState::Playing && cards_home(game) <= home; ++step) {
            ASSERT_TRUE(seen.insert(game_test::search_key(game)).second)
                << "position " << i << " came round again after " << step << " hints";
            const std::string hint = game.rules.hint(game.table);
            ASSERT_TRUE(game_test::play_move_hint(game, hint)) << "position " << i << ", step " << step << ": " << hint;
        }
        EXPECT_NE(game.state, GameState::Lost) << i;
        EXPECT_TRUE(game.state == GameState::Won || cards_home(game) > home) << i;
    }
}

// Clubs are home to the three, and the four of clubs lies under the two of
// hearts, which fits only a black three: the three of spades lies face
// down and the three of clubs is home. Taken back onto the four of hearts,
// the three of clubs could take the two and bring the four up, but it could
// not go home again while the two lay on it, and the two would have nowhere
// else to go; no other card the foundations want can come up at all. The
// deal is over where it stands, though cards can still be taken back and
// runs moved about (where deal 8, played by its hints, came to).
TEST(Easthaven, ACardThatCouldOnlyLieOnOneTakenBackFromItsOwnFoundationEndsTheDeal) {
    Game game = open("easthaven", 1);
    clear(game);
    set_piles(game, {{kFoundation, "AC 2C 3C"},
                     {kFoundation + 1, "AS 2S"},
                     {kFoundation + 2, "AD"},
                     {kTableau, "4S 3H 5S 6S 5D"},
                     {kTableau + 1, "KS QH JC 10H 9C 8D 7C KH"},
                     {kTableau + 2, "KC QD QC 3D"},
                     {kTableau + 3, "#AH #4D 7H 6C 5H 4C 2H"},
                     {kTableau + 4, "#2D #6H KD QS JD 10C 9H 8S 9S"},
                     {kTableau + 5, "#JH #3S 7S 6D JS 10D 8H 10S 9D"},
                     {kTableau + 6, "8C 7D 5C 4H"}});
    ASSERT_EQ(game_test::total_cards(game.table), 52u);
    game.start_playing();
    ASSERT_TRUE(can_drop(game, kFoundation, 1, kTableau + 6));  // moves remain
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

// Where deal 41, played by its hints, ends: long runs, no empty pile.
klondike_family::Piles deal_41_end() {
    return {{1, "AS 2S 3S 4S 5S"},
            {2, "AD 2D 3D 4D"},
            {3, "AC 2C"},
            {5, "KH QS JH 10S 9H 8C 7D 6C"},
            {6, "4H"},
            {7, "5H 7S 3C 2H KC QD"},
            {8, "#5C #7C 6D"},
            {9, "6H"},
            {10, "#8H #AH KD KS QH JS 10D 9S 8D"},
            {11, "#9C #4C 8S 7H 6S 5D 3H JC 10H QC JD 10C 9D"}};
}

// Where deals 41 and 32, played by their hints, end: no pile is empty, and
// freeing the card the foundations want takes two empty piles at once in
// deal 41 (a King on the ace of hearts, a King's run on that King) and six
// cards back from the foundations in deal 32. Both can be had, by lines of
// ten and nine moves: runs are shifted onto cards taken back until two piles
// (one in deal 32) stand empty together. The proof that no card can come
// home must hold back in both; the lines show why.
TEST(Easthaven, TheProofThatNoCardComesHomeHoldsBackWhereALongLineBringsOneHome) {
    struct Case {
        const char* deal;
        klondike_family::Piles piles;
        std::vector<game_test::Action> line;  // drags, the last one home
        const char* card;                     // the card it sends home
    };
    auto drag = [](size_t from, size_t n, size_t to) {
        return game_test::Action{game_test::Action::Kind::Drag, from, n, to};
    };
    const std::vector<Case> cases = {
        {"41",
         deal_41_end(),
         {drag(1, 1, 8), drag(6, 1, 8), drag(7, 2, 6), drag(7, 2, 8), drag(7, 1, 10), drag(7, 1, 5),
          drag(9, 1, 10), drag(10, 8, 7), drag(10, 1, 9), drag(10, 1, 4)},
         "AH"},
        {"32",
         {{1, "AC 2C 3C 4C 5C 6C 7C"},
          {2, "AD 2D 3D 4D 5D 6D 7D 8D"},
          {3, "AH"},
          {4, "AS 2S 3S"},
          {5, "KH QC"},
          {6, "10C 9H 8S"},
          {7, "5H 4S 3H"},
          {8, "JH KD QS"},
          {9, "4H"},
          {10, "#2H KS QD JC 10H 9C"},
          {11, "JD 10S 9D 8C 7H 6S KC QH 8H 7S 6H 5S JS 10D 9S"}},
         {drag(2, 1, 10), drag(2, 1, 6), drag(1, 1, 10), drag(1, 1, 6), drag(2, 1, 10), drag(1, 1, 10),
          drag(9, 1, 10), drag(7, 1, 9), drag(7, 1, 4)},
         "4S"},
    };
    for (const Case& c : cases) {
        Game game = open("easthaven", 1);
        clear(game);
        set_piles(game, c.piles);
        ASSERT_EQ(game_test::total_cards(game.table), 52u) << c.deal;
        game.start_playing();
        const std::optional<scheme::Value> over = game.rules.call_named(game.table, "no-card-can-come-home?");
        ASSERT_TRUE(over.has_value()) << c.deal;
        EXPECT_FALSE(over->truthy()) << "deal " << c.deal;
        for (size_t i = 0; i < c.line.size(); ++i) {
            const Snapshot before = game_test::capture(game);
            ASSERT_TRUE(game_test::try_action(game, c.line[i], before))
                << "deal " << c.deal << ", move " << i << "\n" << game_test::show(game.table);
        }
        const std::vector<Card>& home = game.table.slots[c.line.back().to].cards;
        const Card card = game_test::cards(c.card).front();
        ASSERT_FALSE(home.empty()) << c.deal;
        EXPECT_EQ(home.back().rank, card.rank) << c.deal;
        EXPECT_EQ(home.back().suit, card.suit) << c.deal;
    }
}

// The end game's search lists its moves from piles filed by the rank they
// take: it must list exactly the drags the board takes from a tableau pile
// or a foundation onto a tableau pile, and from a pile home, save moves
// that only change the order of the piles (into any but the first empty
// pile, a whole pile into an empty one). Empty piles count as one place,
// and so do the foundations. The first position is where deal 41, played
// by its hints, ends: long runs, a foundation to start, no empty pile; the
// second has two empty piles and cards to take back.
long target_class(Game& game, size_t slot) {
    if (slot >= kFoundation && slot < kTableau) return -1;
    return game.table.slots[slot].cards.empty() ? -2 : static_cast<long>(slot);
}

std::set<lookahead::MoveKey> board_moves(Game& game) {
    std::set<lookahead::MoveKey> out;
    for (size_t from = kFoundation; from < kTableau + 7; ++from) {
        const size_t size = game.table.slots[from].cards.size();
        const size_t most = from < kTableau ? std::min<size_t>(size, 1) : size;
        for (size_t n = 1; n <= most; ++n)
            for (size_t to = kFoundation; to < kTableau + 7; ++to) {
                const bool home = to < kTableau;
                if (to == from || (home && (from < kTableau || n != 1))) continue;
                if (!home && from >= kTableau && game.table.slots[to].cards.empty() && n == size) continue;
                if (can_drop(game, from, n, to)) out.insert({from, n, target_class(game, to)});
            }
    }
    return out;
}

TEST(Easthaven, TheEndGameSearchTriesEveryDragThatLeadsSomewhereNew) {
    const std::vector<klondike_family::Piles> positions = {
        deal_41_end(),
        {{1, "AC 2C 3C 4C 5C 6C 7C"},
         {2, "AD 2D 3D 4D 5D"},
         {3, "AH"},
         {4, "AS 2S"},
         {5, "9H 8C 7D"},
         {7, "#6D KS KD"},
         {8, "#2H KC QH JS"},
         {9, "#9C 6S 5D"},
         {10, "10D 9S 8D"}},
    };
    for (size_t i = 0; i < positions.size(); ++i)
        for (const bool kings_only : {false, true}) {
            Game game = open("easthaven", 1);
            clear(game);
            set_piles(game, positions[i]);
            game.set_option(0, kings_only);
            game.start_playing();
            const std::set<lookahead::MoveKey> board = board_moves(game);
            EXPECT_FALSE(board.empty()) << i;
            EXPECT_EQ(lookahead::script_moves(game, "endgame-moves", target_class), board)
                << "position " << i << (kings_only ? ", kings only" : "");
        }
}

// Following the hints: every hint names a legal move, and a hint without a
// move comes only when the game has ended.
TEST(Easthaven, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("easthaven", seed);
        moves += game_test::play_hints(game, 150, "Deal a new card onto every pile.");
    }
    EXPECT_GT(moves, 20);
}

}  // namespace
