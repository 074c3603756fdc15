// Union Square: stock 0, waste 1, sixteen piles 2-17 (four rows of four),
// foundations 18-21.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "game_fixture.h"
#include "games/hints_to_end.h"

namespace {

using game_test::can_drop;
using game_test::card;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1, kPile = 2, kFoundation = 18;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

// Every pile gets a card that fits nothing of the test's cards.
void fill_piles(Game& game) {
    for (size_t p = 0; p < 16; ++p) game.table.slots[kPile + p].cards = cards("7S");
}

// A small model of the game, quick enough to search a whole deal for a win
// (the default rules: single cards only). Cards are suit * 16 + rank; piles
// keep their bottom card first, the stock its top card last.
struct Model {
    static constexpr int kFromWaste = -1, kDeal = -2, kHome = 16;
    struct Move {
        int from;  // a pile 0-15, kFromWaste, or kDeal
        int to;    // a pile 0-15 or kHome
    };

    std::array<std::vector<uint8_t>, 16> piles;
    std::vector<uint8_t> stock, waste;
    std::array<int, 4> home{};  // cards on each suit's foundation

    static Model from(const Table& t) {
        Model m;
        auto code = [](const Card& c) { return static_cast<uint8_t>(c.suit * 16 + c.rank); };
        for (size_t p = 0; p < 16; ++p)
            for (const Card& c : t.slots[kPile + p].cards) m.piles[p].push_back(code(c));
        for (const Card& c : t.slots[kStock].cards) m.stock.push_back(code(c));
        for (const Card& c : t.slots[kWaste].cards) m.waste.push_back(code(c));
        for (size_t f = 0; f < 4; ++f)
            if (!t.slots[kFoundation + f].cards.empty())
                m.home[t.slots[kFoundation + f].cards[0].suit] = int(t.slots[kFoundation + f].cards.size());
        return m;
    }

    // Up from the ace to the king, the second king, down to the second ace.
    bool goes_home(uint8_t c) const {
        const int n = home[c / 16];
        return n < 26 && c % 16 == (n < 13 ? n + 1 : n == 13 ? 13 : 26 - n);
    }
    bool fits(int pile, uint8_t c) const {
        const std::vector<uint8_t>& p = piles[size_t(pile)];
        if (p.empty()) return stock.empty() && waste.empty();
        const int top = p.back(), step = int(c) - top;
        if (c / 16 != top / 16 || (step != 1 && step != -1)) return false;
        return p.size() == 1 || top - int(p[p.size() - 2]) == step;
    }
    std::vector<uint8_t>* source(int from) { return from == kFromWaste ? &waste : &piles[size_t(from)]; }
    bool won() const { return home[0] + home[1] + home[2] + home[3] == 104; }

    void play(const Move& m) {
        if (m.from == kDeal) {
            waste.push_back(stock.back());
            stock.pop_back();
        } else {
            std::vector<uint8_t>& from = *source(m.from);
            const uint8_t c = from.back();
            from.pop_back();
            if (m.to == kHome) ++home[c / 16];
            else piles[size_t(m.to)].push_back(c);
        }
        for (std::vector<uint8_t>& p : piles) {
            std::vector<uint8_t>& refill = waste.empty() ? stock : waste;
            if (p.empty() && !refill.empty()) {
                p.push_back(refill.back());
                refill.pop_back();
            }
        }
    }

    // Home first, then the moves that empty a pile (it takes a fresh card),
    // then the waste and the other piles, Deal last. A lone card never moves
    // into a gap: that only reorders the piles.
    std::vector<Move> moves() const {
        std::vector<Move> home_moves, emptying, others;
        auto add = [&](int from, const std::vector<uint8_t>& cards) {
            if (cards.empty()) return;
            if (goes_home(cards.back())) home_moves.push_back({from, kHome});
            for (int to = 0; to < 16; ++to) {
                if (to == from || !fits(to, cards.back())) continue;
                if (piles[size_t(to)].empty() && from != kFromWaste && cards.size() == 1) continue;
                (from != kFromWaste && cards.size() == 1 ? emptying : others).push_back({from, to});
            }
        };
        add(kFromWaste, waste);
        for (int p = 0; p < 16; ++p) add(p, piles[size_t(p)]);
        home_moves.insert(home_moves.end(), emptying.begin(), emptying.end());
        home_moves.insert(home_moves.end(), others.begin(), others.end());
        if (!stock.empty()) home_moves.push_back({kDeal, 0});
        return home_moves;
    }

    // The piles in any order count as one position.
    uint64_t key() const {
        std::array<const std::vector<uint8_t>*, 16> sorted;
        for (size_t p = 0; p < 16; ++p) sorted[p] = &piles[p];
        std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return *a < *b; });
        uint64_t h = 1469598103934665603ull;
        auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        for (const auto* p : sorted) {
            for (uint8_t c : *p) mix(c);
            mix(255);
        }
        for (uint8_t c : waste) mix(c);
        mix(stock.size() + 1000);
        return h;
    }
};

// Depth first through the model for a line of moves that wins, looking at
// no more than `budget` positions; empty when none was found.
struct Solver {
    std::unordered_set<uint64_t> seen;
    std::vector<Model::Move> line;
    long budget;

    bool solve(const Model& m) {
        if (m.won()) return true;
        if (--budget < 0 || !seen.insert(m.key()).second) return false;
        for (const Model::Move& move : m.moves()) {
            Model next = m;
            next.play(move);
            line.push_back(move);
            if (solve(next)) return true;
            line.pop_back();
            if (budget < 0) return false;
        }
        return false;
    }
};

std::vector<Model::Move> winning_line(const Table& t, long budget) {
    Solver solver{{}, {}, budget};
    return solver.solve(Model::from(t)) ? solver.line : std::vector<Model::Move>{};
}

// The first n cards of a suit's foundation: up from the ace, then down.
std::vector<Card> foundation(char suit, int n) {
    std::vector<Card> out;
    for (int k = 0; k < n; ++k) out.push_back(card(std::to_string(k < 13 ? k + 1 : 26 - k) + suit));
    return out;
}

TEST(UnionSquare, TheDeal) {
    Game game = open("union-square", 3);
    const Table& t = game.table;
    ASSERT_EQ(t.slots.size(), 22u);
    EXPECT_EQ(t.slots[kStock].cards.size(), 88u);
    for (size_t p = 0; p < 16; ++p) {
        const Slot& pile = t.slots[kPile + p];
        ASSERT_EQ(pile.cards.size(), 1u);
        EXPECT_TRUE(pile.cards[0].face_up);
        EXPECT_EQ(pile.expansion, SlotExpansion::Normal);
        EXPECT_EQ(pile.x, 2.0 + double(p % 4));
        EXPECT_EQ(pile.y, double(p / 4));
    }
    for (size_t f = 0; f < 4; ++f) EXPECT_EQ(t.slots[kFoundation + f].x, 7.0);
    EXPECT_EQ(t.message, "Stock: 88");
}

TEST(UnionSquare, PilesGoOneWayInSuit) {
    Game game = open("union-square", 3);
    clear(game);
    fill_piles(game);
    set_piles(game, {{kStock, "#2C"},
                     {kWaste, "5H"},
                     {kPile, "6H"},
                     {kPile + 1, "4H 5H"},
                     {kPile + 2, "8H 7H"},
                     {kPile + 3, "4D"},
                     {kPile + 4, "6D"},
                     {kPile + 5, "5D"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"five of hearts down on a lone six", kWaste, 1, kPile, true},
        {"five of hearts on a pile going up to five", kWaste, 1, kPile + 1, false},
        {"six of hearts up on four-five", kPile, 1, kPile + 1, true},
        {"six of hearts down on eight-seven", kPile, 1, kPile + 2, true},
        {"six of hearts up on nothing", kPile, 1, kPile + 3, false},
        {"five of diamonds up on a lone four", kPile + 5, 1, kPile + 3, true},
        {"five of diamonds down on a lone six", kPile + 5, 1, kPile + 4, true},
        {"another suit", kPile + 4, 1, kPile, false},
        {"two cards without the option", kPile + 1, 2, kPile, false},
        {"onto the waste", kPile, 1, kWaste, false},
        {"off the stock", kStock, 1, kPile, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
}

TEST(UnionSquare, FoundationsGoUpThenDown) {
    Game game = open("union-square", 3);
    clear(game);
    fill_piles(game);
    set_piles(game, {{kStock, "#2C"},
                     {kFoundation, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH"},
                     {kFoundation + 1, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC"},
                     {kPile, "KH"},
                     {kPile + 1, "AH"},
                     {kPile + 2, "KC"},
                     {kPile + 3, "QC"},
                     {kPile + 4, "AD"}});
    EXPECT_TRUE(can_drop(game, kPile, 1, kFoundation));       // the king of hearts up
    EXPECT_FALSE(can_drop(game, kPile + 1, 1, kFoundation + 2));  // a second hearts foundation
    EXPECT_TRUE(can_drop(game, kPile + 4, 1, kFoundation + 2));
    EXPECT_FALSE(can_drop(game, kPile + 3, 1, kFoundation + 1));  // the queen before the king
    EXPECT_TRUE(can_drop(game, kPile + 2, 1, kFoundation + 1));   // the second king turns it round
    ASSERT_TRUE(drop(game, kPile + 2, 1, kFoundation + 1));
    EXPECT_TRUE(can_drop(game, kPile + 3, 1, kFoundation + 1));
    // The emptied pile took the stock's card, the waste being empty.
    EXPECT_EQ(game.table.slots[kPile + 2].cards, cards("2C"));
    EXPECT_EQ(game.table.score, "26");
}

TEST(UnionSquare, GapsFillFromWasteThenStockThenByThePlayer) {
    Game game = open("union-square", 3);
    clear(game);
    fill_piles(game);
    set_piles(game, {{kStock, "#9D #10D"}, {kWaste, "JD"}, {kPile, "6H"}, {kPile + 1, "5H"}, {kPile + 2, "7H"}});
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kPile + 1, 1, kPile));
    EXPECT_EQ(game.table.slots[kPile + 1].cards, cards("JD"));
    game_test::expect_undo_redo_exact(game, before);
    EXPECT_FALSE(can_drop(game, kPile + 2, 1, kPile));  // six-five goes down now
    // With the waste empty the stock's top card fills the gap.
    set_piles(game, {{kPile + 3, "8H"}});
    ASSERT_TRUE(drop(game, kPile + 2, 1, kPile + 3));
    EXPECT_EQ(game.table.slots[kPile + 2].cards, cards("10D"));
    EXPECT_EQ(game.table.message, "Stock: 1");
    // With both gone a gap stays open for any single card.
    set_piles(game, {{kStock, ""}});
    ASSERT_TRUE(drop(game, kPile + 2, 1, kPile + 1));
    EXPECT_TRUE(game.table.slots[kPile + 2].cards.empty());
    EXPECT_TRUE(can_drop(game, kPile, 1, kPile + 2));
}

TEST(UnionSquare, WholePilesTurnOverOntoAnother) {
    Game game = open("union-square", 3);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(3), std::nullopt);
    clear(game);
    fill_piles(game);
    set_piles(game, {{kStock, "#2C"}, {kPile, "9S 10S"}, {kPile + 1, "7S 8S"}, {kPile + 2, "5S 6S"}});
    // The pile lands turned over, its top card first: the eight of
    // seven-eight would follow the ten, the six of five-six the eight.
    EXPECT_FALSE(can_drop(game, kPile + 1, 2, kPile));
    EXPECT_FALSE(can_drop(game, kPile + 2, 2, kPile + 1));
    set_piles(game, {{kPile + 1, "8S 7S"}});  // going down to the seven
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kPile + 2, 2, kPile + 1));
    EXPECT_EQ(game.table.slots[kPile + 1].cards, cards("8S 7S 6S 5S"));
    EXPECT_EQ(game.table.slots[kPile + 2].cards, cards("2C"));  // refilled from the stock
    game_test::expect_undo_redo_exact(game, before);
    // Queen-jack turned over continues nine-ten upwards.
    set_piles(game, {{kPile + 3, "QS JS"}});
    ASSERT_TRUE(drop(game, kPile + 3, 2, kPile));
    EXPECT_EQ(game.table.slots[kPile].cards, cards("9S 10S JS QS"));
    // A pile never moves as a whole into a gap.
    set_piles(game, {{kPile + 4, ""}, {kPile + 5, "3D 4D"}});
    EXPECT_FALSE(can_drop(game, kPile + 5, 2, kPile + 4));
}

TEST(UnionSquare, HintsLossAndWin) {
    Game game = open("union-square", 3);
    clear(game);
    fill_piles(game);
    set_piles(game, {{kStock, "#2C"}, {kWaste, "9D"}, {kFoundation, "AH"}, {kPile, "2H"}, {kPile + 1, "10D"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of hearts onto the ace of hearts.");
    set_piles(game, {{kPile, "5C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the nine of diamonds onto the ten of diamonds.");
    set_piles(game, {{kWaste, "2D"}, {kPile + 2, "6C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the five of clubs onto the six of clubs.");
    set_piles(game, {{kPile + 2, "KD"}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card from the stock.");

    set_piles(game, {{kStock, ""}});
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");

    game.undo();
    clear(game);
    const char* suits = "CDHS";
    for (size_t f = 0; f < 4; ++f) game.table.slots[kFoundation + f].cards = foundation(suits[f], f == 3 ? 25 : 26);
    set_piles(game, {{kPile + 7, "AS"}});
    game.double_click(kPile + 7);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "104");
}

// The four of hearts lies under two cards that must both move before it
// can go home: the game goes on.
TEST(UnionSquare, APileThatTakesTwoMovesToFreeAHomeCardKeepsTheGameGoing) {
    Game game = open("union-square", 3);
    clear(game);
    fill_piles(game);
    set_piles(game, {{kFoundation, "AH 2H 3H"}, {kPile, "4H 5H 6H"}, {kPile + 1, "8H 7H"}, {kPile + 2, "7H 6H"}});
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_NE(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
    ASSERT_TRUE(drop(game, kPile, 1, kPile + 1));
    EXPECT_EQ(game.state, GameState::Playing);
    ASSERT_TRUE(drop(game, kPile, 1, kPile + 2));
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.rules.hint(game.table), "Move the four of hearts onto the three of hearts.");
}

// With the stock and the waste gone, a lone card moved into a gap changes
// nothing: such a position has ended.
TEST(UnionSquare, ALoneCardShuttlingBetweenGapsDoesNotKeepTheGameGoing) {
    Game game = open("union-square", 3);
    clear(game);
    fill_piles(game);
    set_piles(game, {{kFoundation, "AH 2H 3H"}, {kPile, ""}, {kPile + 1, "9C"}});
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

// Seeds 2, 4 and 6 can be won: along a winning line found by the model the
// game never ends Lost (the end test sees every pile that takes more than
// one move to clear), and the last move wins it.
TEST(UnionSquare, WinnableDealsStayOpenAlongAWinningLine) {
#ifdef VORNELLE_SANITIZE
    const uint64_t seeds[] = {6};  // the checked build is many times slower
#else
    const uint64_t seeds[] = {2, 4, 6};
#endif
    for (uint64_t seed : seeds) {
        Game game = open("union-square", seed);
        game.start_playing();
        const std::vector<Model::Move> line = winning_line(game.table, 300'000);
        ASSERT_FALSE(line.empty()) << "seed " << seed << ": the model found no win";
        int home = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            const Model::Move& m = line[i];
            ASSERT_EQ(game.state, GameState::Playing) << "seed " << seed << ", move " << i << ", "
                                                      << game.table.score << " cards home";
            if (m.from == Model::kDeal) {
                ASSERT_TRUE(game.dealable) << "seed " << seed << ", move " << i;
                game.deal();
                continue;
            }
            const size_t from = m.from == Model::kFromWaste ? kWaste : kPile + size_t(m.from);
            size_t to = kPile + size_t(m.to);
            if (m.to == Model::kHome) {
                ++home;
                for (to = kFoundation; to < kFoundation + 3 && !can_drop(game, from, 1, to);) ++to;
            }
            ASSERT_TRUE(drop(game, from, 1, to)) << "seed " << seed << ", move " << i;
        }
        EXPECT_EQ(home, 104);
        EXPECT_EQ(game.state, GameState::Won) << "seed " << seed;
        EXPECT_EQ(game.table.score, "104");
    }
}

// Seed 4 near its end, along a winning line: the king of clubs the clubs
// want lies under nine clubs, and the line moves the ace of clubs into one
// of four gaps. Through a gap any pile can be taken apart, so the game goes
// on, and the hints carry it to a win.
TEST(UnionSquare, ACardUnderALongRunComesOutThroughAGap) {
    Game game = open("union-square", 4);
    clear(game);
    set_piles(game, {{kPile, "3C"},
                     {kPile + 1, "2C AC"},
                     {kPile + 4, "AD"},
                     {kPile + 5, "AH"},
                     {kPile + 7, "KC QC JC 10C 9C 8C 7C 6C 5C 4C"},
                     {kPile + 8, "10H JH QH KH"},
                     {kPile + 9, "2D 3D"},
                     {kPile + 10, "2H 3H"},
                     {kPile + 11, "4H 5H 6H 7H"},
                     {kPile + 13, "6D 5D 4D"},
                     {kPile + 14, "6S 5S 4S 3S 2S AS"},
                     {kPile + 15, "8H 9H 10H JH QH KH"}});
    const std::pair<char, int> homes[] = {{'D', 20}, {'H', 9}, {'C', 13}, {'S', 20}};
    for (size_t f = 0; f < 4; ++f)
        game.table.slots[kFoundation + f].cards = foundation(homes[f].first, homes[f].second);
    ASSERT_EQ(game_test::total_cards(game.table), 104u);
    game.start_playing();
    ASSERT_TRUE(drop(game, kPile + 1, 1, kPile + 2));
    EXPECT_EQ(game.state, GameState::Playing);
    const game_test::HintPlay play = game_test::play_hints_to_end(game, 200);
    EXPECT_FALSE(play.repeated) << play.last_hint;
    if (!game_test::kTrimmedPlay) {
        EXPECT_EQ(game.state, GameState::Won) << play.last_hint;
    }
}

// With the stock and the waste gone and the four of hearts wanted under the
// five and the six: a six of clubs going back and forth between two sevens
// changes nothing, and the game is over; a place for the six of hearts from
// which the five can follow, or a gap, keeps it going.
TEST(UnionSquare, ADeadPositionEndsAndOneThatCanBeDugOutDoesNot) {
    struct Case {
        const char* what;
        std::string_view extra;  // the last pile
        GameState state;
        const char* hint;
    };
    const Case cases[] = {
        {"nothing new can happen", "KS", GameState::Lost, "No moves are left. Undo some moves or start a new game."},
        {"a lone seven of hearts", "7H", GameState::Playing, "Move the six of hearts onto the seven of hearts."},
        {"eight-seven of hearts", "8H 7H", GameState::Playing, "Move the six of hearts onto the seven of hearts."},
        {"four-five of hearts: the six fits, the five cannot follow", "4H 5H", GameState::Lost,
         "No moves are left. Undo some moves or start a new game."},
        {"a gap", "", GameState::Playing, "Move the six of hearts onto an empty pile."},
    };
    for (const Case& c : cases) {
        Game game = open("union-square", 3);
        clear(game);
        fill_piles(game);
        set_piles(game, {{kFoundation, "AH 2H 3H"}, {kPile, "4H 5H 6H"}, {kPile + 1, "7C 6C"}, {kPile + 2, "7C"},
                         {kPile + 15, c.extra}});
        ASSERT_TRUE(can_drop(game, kPile + 1, 1, kPile + 2)) << c.what;
        game.start_playing();
        game.test_end_of_game();
        EXPECT_EQ(game.state, c.state) << c.what;
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.what;
    }
}

// The stock is out and the four of hearts is wanted under the five and the
// six. A waste card that fits a pile brings a card out, but unless it opens a
// line home that leads nowhere: with nothing left to deal the game is over.
// The seven of hearts from the waste takes the run down to the four.
TEST(UnionSquare, WasteCardsThatLeadNowhereDoNotKeepTheGameGoing) {
    struct Case {
        const char* what;
        std::string_view waste;  // bottom first
        std::string_view last;   // the last pile
        GameState state;
        const char* hint;
    };
    const Case cases[] = {
        {"the seven of clubs fits the eight, then nothing does", "KD 7C", "8C", GameState::Lost,
         "No moves are left. Undo some moves or start a new game."},
        {"the seven of hearts lets the run follow it", "KD 7H", "8H", GameState::Playing,
         "Move the seven of hearts onto the eight of hearts."},
    };
    for (const Case& c : cases) {
        Game game = open("union-square", 3);
        clear(game);
        fill_piles(game);
        set_piles(game, {{kFoundation, "AH 2H 3H"}, {kPile, "4H 5H 6H"}, {kWaste, c.waste}, {kPile + 15, c.last}});
        ASSERT_TRUE(can_drop(game, kWaste, 1, kPile + 15)) << c.what;
        game.start_playing();
        game.test_end_of_game();
        EXPECT_EQ(game.state, c.state) << c.what;
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.what;
    }
}

// Following the hints from the deal never comes back to a position, every
// hint is a move the drag takes, and the game ends: seed 2 is won, seed 5
// lost, and a deal where whole piles may move ends too.
TEST(UnionSquare, FollowingTheHintsEndsTheGameWithoutGoingRound) {
    const std::pair<uint64_t, bool> deals[] = {{2, false}, {5, false}, {1, true}};
    for (const auto& [seed, whole_piles] : deals) {
        Game game = open("union-square", seed);
        game.set_option(0, whole_piles);
        ASSERT_EQ(game.deal_with_seed(seed), std::nullopt);
        const game_test::HintPlay play = game_test::play_hints_to_end(game, 600, {"Deal a new card from the stock."});
        EXPECT_FALSE(play.repeated) << "seed " << seed << ": " << play.last_hint;
        EXPECT_GT(play.moves, 20) << "seed " << seed;
        if (!game_test::kTrimmedPlay) {
            EXPECT_TRUE(play.ended) << "seed " << seed << ": " << play.last_hint;
        }
    }
}

}  // namespace
