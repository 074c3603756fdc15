// Aunt Mary: stock 0, waste 1, foundations 2-5, tableau 6-11; six piles of
// six with the face-up cards in an upside-down triangle, one pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "game.h"
#include "game_fixture.h"
#include "hint_play.h"
#include "klondike_family.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kWaste = 1, kFoundation = 2, kTableau = 6;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

TEST(AuntMary, SixPilesOfSixTheFirstAllFaceUp) {
    Game game = open("aunt-mary", 4);
    ASSERT_EQ(game.table.slots.size(), 12u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 16u);
    for (size_t pile = 0; pile < 6; ++pile) {
        const std::vector<Card>& cards = game.table.slots[kTableau + pile].cards;
        ASSERT_EQ(cards.size(), 6u);
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(cards[i].face_up, i >= pile) << pile << " " << i;
    }
    EXPECT_EQ(game.table.message, "Foundations: 0/52  Stock: 16");
    EXPECT_FLOAT_EQ(game.table.width, 6);
}

TEST(AuntMary, TheWasteTurnsOverOnceOrThreeAtATimeWithoutLimit) {
    Game game = open("aunt-mary", 4);
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(game.click(kStock));
    EXPECT_TRUE(game.dealable);
    ASSERT_TRUE(game.click(kStock));  // the waste turns over, first card dealt on top
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 16u);
    EXPECT_TRUE(game.table.slots[kWaste].cards.empty());
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(game.click(kStock));
    EXPECT_FALSE(game.dealable);
    EXPECT_FALSE(game.click(kStock));

    auto options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Deal three");
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(4), std::nullopt);
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < 6; ++i) ASSERT_TRUE(game.click(kStock));  // 5 threes and the last one
        EXPECT_TRUE(game.table.slots[kStock].cards.empty());
        EXPECT_TRUE(game.dealable);
        ASSERT_TRUE(game.click(kStock));
        EXPECT_EQ(game.table.slots[kStock].cards.size(), 16u);
    }
}

TEST(AuntMary, WhereCardsMayGo) {
    Game game = open("aunt-mary", 4);
    clear(game);
    set_piles(game, {{kStock, "#2C"},
                     {kWaste, "5H"},
                     {kFoundation, "AS 2S"},
                     {kTableau, "6C 10D 9S"},
                     {kTableau + 1, "KC QH JS"},
                     {kTableau + 2, "6H"},
                     {kTableau + 3, "10H"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    } cases[] = {
        {"red five on the black six", kWaste, 1, kTableau, false},  // covered by the ten
        {"red five on the red six", kWaste, 1, kTableau + 2, false},
        {"nine of spades on the ten of hearts", kTableau, 1, kTableau + 3, true},
        {"ten and nine on the black jack", kTableau, 2, kTableau + 1, true},
        {"six, ten and nine together", kTableau, 3, kTableau + 4, false},
        {"king run into an empty pile", kTableau + 1, 3, kTableau + 4, true},
        {"the nine alone into an empty pile", kTableau, 1, kTableau + 4, true},
        {"the waste card into an empty pile", kWaste, 1, kTableau + 4, true},
        {"two of spades back from the foundation", kFoundation, 1, kTableau + 3, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
}

TEST(AuntMary, WonOrLost) {
    Game game = open("aunt-mary", 4);
    clear(game);
    set_piles(game, {{kWaste, "QS 3C"},
                     {kFoundation, "AC 2C"},
                     {kTableau, "KS"},
                     {kTableau + 1, "#5D 9H"},
                     {kTableau + 2, "#4D 7S"},
                     {kTableau + 3, "#3D JD"},
                     {kTableau + 4, "#2D 4H"},
                     {kTableau + 5, "#AD 2H"}});
    game.start_playing();
    ASSERT_TRUE(drop(game, kWaste, 1, kFoundation));
    // The queen of spades fits nowhere, but the waste may still be turned over.
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_TRUE(game.dealable);
    EXPECT_EQ(game.rules.hint(game.table), "Turn the waste back over into the stock.");
    game.deal();
    game.deal();
    EXPECT_EQ(game.state, GameState::Lost);  // the turn is used and nothing can go home
    EXPECT_FALSE(game.dealable);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
    game.undo();
    game.undo();
    game.undo();
    set_piles(game, {{kTableau, "KD"}});
    ASSERT_TRUE(drop(game, kWaste, 1, kFoundation));
    EXPECT_EQ(game.state, GameState::Playing);  // now it fits on the red king

    Game won = open("aunt-mary", 4);
    clear(won);
    for (uint8_t suit = 0; suit < 4; ++suit)
        for (uint8_t rank = 1; rank <= 13; ++rank)
            if (!(suit == 0 && rank == 13)) won.table.slots[kFoundation + suit].cards.push_back(Card{true, suit, rank});
    set_piles(won, {{kTableau + 2, "KC"}});
    won.start_playing();
    won.double_click(kTableau + 2);
    EXPECT_EQ(won.state, GameState::Won);
}

// Random play of deal 19 left this table with the turn used: the run from
// the eight of hearts may go onto the nine of clubs and back, freeing the
// two of spades, which can go nowhere, and the four of hearts and the three
// of spades may shift to and fro; the ace of spades lies under them all and
// the ace of hearts face down. No card can come home, so the game is lost.
// With the ace of spades home instead, the same run move lets the two
// follow it: the game goes on.
TEST(AuntMary, RunsShiftedOffACardThatCanGoNowhereEndTheGame) {
    const struct {
        const char* what;
        const char* spades_home;
        const char* first_pile;
        GameState state;
    } cases[] = {
        {"the ace of spades buried", "", "AS 8S JS 2S 8H 7S 6H 5S 4H", GameState::Lost},
        {"the ace of spades home", "AS", "8S JS 2S 8H 7S 6H 5S 4H", GameState::Playing},
    };
    for (const auto& c : cases) {
        Game game = open("aunt-mary", 19);
        for (int i = 0; i < 16; ++i) ASSERT_TRUE(game.click(kStock));
        ASSERT_TRUE(game.click(kStock));  // the one turn of the waste
        clear(game);
        set_piles(game, {{kWaste, "9S 4C 5H KS 2H 7D 6C QD 6S JD 7C 10D"},
                         {kFoundation, "AC 2C 3C"},
                         {kFoundation + 1, "AD 2D 3D"},
                         {kFoundation + 3, c.spades_home},
                         {kTableau, c.first_pile},
                         {kTableau + 1, "5C"},
                         {kTableau + 2, "#9D #KC 6D 4S 5D"},
                         {kTableau + 3, "KH QS JH 10S 9H 8C 7H"},
                         {kTableau + 4, "#8D #4D #3H #10C KD 3S"},
                         {kTableau + 5, "#AH #QC QH JC 10H 9C"}});
        klondike_family::expect_end_judged(game, c.state, c.what);
    }
}

// Following the hints: every hint names a legal move, and a hint without a
// move comes only when the game has ended.
TEST(AuntMary, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("aunt-mary", seed);
        moves += game_test::play_hints(
            game, 150, std::vector<std::string>{"Deal a new card from the stock.", "Turn the waste back over into the stock."});
    }
    EXPECT_GT(moves, 20);
}

// A small solver for the deal as deals go here (one card a turn, the waste
// turned over once), on a compact copy of the table: depth first, cards home
// first and then moves that turn up or free a card, with a set of positions
// already seen. It knows the face-down cards, as a solver may: a deal counts
// as winnable when some list of legal moves wins it.
namespace solver {

constexpr size_t kPiles = 6;
constexpr size_t kWasteSource = kPiles;  // the waste as a move's source
constexpr size_t kHome = kPiles + 1;     // the foundations as a move's target

struct Move {
    bool deal = false;  // the Deal action (a card turned, or the waste turned over)
    size_t from = 0, count = 0, to = 0;
};

struct State {
    std::array<std::vector<Card>, kPiles> piles;  // bottom first
    std::vector<Card> talon;  // stock and waste in dealing order; the first `dealt` form the waste
    size_t dealt = 0;
    bool turned = false;  // the waste has been turned over
    std::array<int, 4> home{};  // the top rank home, by suit

    const Card* waste_top() const { return dealt ? &talon[dealt - 1] : nullptr; }
    int cards_home() const { return home[0] + home[1] + home[2] + home[3]; }
};

bool red(const Card& c) { return c.suit == 1 || c.suit == 2; }
bool fits(const Card& c, const Card& onto) { return c.rank + 1 == onto.rank && red(c) != red(onto); }
bool goes_home(const State& s, const Card& c) { return c.rank == s.home[c.suit] + 1; }

// Nothing on the tableau can need the card any more: both cards of the
// other colour one rank lower are home.
bool safe_home(const State& s, const Card& c) {
    if (c.rank <= 2) return true;
    for (int suit = 0; suit < 4; ++suit)
        if ((suit == 1 || suit == 2) != red(c) && s.home[suit] < c.rank - 1) return false;
    return true;
}

// The Deal action turns a card or, once, the waste over.
bool can_deal(const State& s) { return s.dealt < s.talon.size() || (!s.turned && !s.talon.empty()); }

// Face-up cards on top of the pile that move together.
size_t run_length(const std::vector<Card>& pile) {
    size_t n = 0;
    while (n < pile.size() && pile[pile.size() - 1 - n].face_up &&
           (n == 0 || fits(pile[pile.size() - n], pile[pile.size() - 1 - n])))
        ++n;
    return n;
}

State read(const Table& table) {
    State s;
    for (size_t i = 0; i < kPiles; ++i) s.piles[i] = table.slots[6 + i].cards;
    const std::vector<Card>& stock = table.slots[0].cards;
    s.talon.assign(stock.rbegin(), stock.rend());
    for (Card& c : s.talon) c.face_up = true;  // as each is turned onto the waste
    return s;
}

void play(State& s, const Move& m) {
    if (m.deal) {
        if (s.dealt < s.talon.size()) {
            ++s.dealt;
        } else {
            s.dealt = 0;
            s.turned = true;
        }
        return;
    }
    std::vector<Card> moved;
    if (m.from == kWasteSource) {
        moved.push_back(s.talon[s.dealt - 1]);
        s.talon.erase(s.talon.begin() + static_cast<std::ptrdiff_t>(s.dealt - 1));
        --s.dealt;
    } else {
        std::vector<Card>& pile = s.piles[m.from];
        moved.assign(pile.end() - static_cast<std::ptrdiff_t>(m.count), pile.end());
        pile.resize(pile.size() - m.count);
        if (!pile.empty()) pile.back().face_up = true;
    }
    if (m.to == kHome)
        s.home[moved[0].suit] = moved[0].rank;
    else
        s.piles[m.to].insert(s.piles[m.to].end(), moved.begin(), moved.end());
}

// A card's code in a key: 1 to 125. The piles end with a code no card has:
// the queen of spades face up is '|'.
char code(const Card& c) { return static_cast<char>(c.rank + 16 * c.suit + (c.face_up ? 64 : 0)); }
constexpr char kPileEnd = 127;

// With `same_order`, piles in another order are other positions.
std::string key(const State& s, bool same_order = false) {
    std::vector<std::string> piles;
    for (const auto& pile : s.piles) {
        std::string p;
        for (const Card& c : pile) p += code(c);
        piles.push_back(p);
    }
    if (!same_order) std::sort(piles.begin(), piles.end());  // piles that differ only in their order play alike
    std::string k;
    for (const std::string& p : piles) k += p + kPileEnd;
    for (const Card& c : s.talon) k += static_cast<char>(c.rank + 16 * c.suit);
    k += static_cast<char>(s.dealt);
    k += s.turned ? 'T' : 'F';
    return k;
}

// The legal moves worth trying, best first. A safe card home is the only
// move tried; a whole pile never moves into an empty one, and one empty pile
// stands for all. With `every`, all legal moves, for checking against the game.
std::vector<Move> moves(const State& s, bool every = false) {
    std::vector<Move> home, reveal, other, deal;
    for (size_t i = 0; i < kPiles; ++i) {
        const std::vector<Card>& pile = s.piles[i];
        if (pile.empty()) continue;
        if (goes_home(s, pile.back())) {
            if (!every && safe_home(s, pile.back())) return {Move{false, i, 1, kHome}};
            home.push_back(Move{false, i, 1, kHome});
        }
        const size_t run = run_length(pile);
        for (size_t n = 1; n <= run; ++n) {
            const Card& base = pile[pile.size() - n];
            const bool uncovers = n == pile.size() || !pile[pile.size() - 1 - n].face_up;
            const bool frees = !uncovers && !fits(base, pile[pile.size() - 1 - n]);
            bool to_empty = false;
            for (size_t to = 0; to < kPiles; ++to) {
                if (to == i) continue;
                const std::vector<Card>& target = s.piles[to];
                if (target.empty()) {
                    if (!every && (n == pile.size() || to_empty)) continue;
                    to_empty = true;
                } else if (!fits(base, target.back())) {
                    continue;
                }
                (uncovers || frees ? reveal : other).push_back(Move{false, i, n, to});
            }
        }
    }
    if (const Card* w = s.waste_top()) {
        if (goes_home(s, *w)) {
            if (!every && safe_home(s, *w)) return {Move{false, kWasteSource, 1, kHome}};
            home.push_back(Move{false, kWasteSource, 1, kHome});
        }
        bool to_empty = false;
        for (size_t to = 0; to < kPiles; ++to) {
            const std::vector<Card>& target = s.piles[to];
            if (target.empty() ? every || !to_empty : fits(*w, target.back())) {
                to_empty = to_empty || target.empty();
                other.insert(other.begin(), Move{false, kWasteSource, 1, to});
            }
        }
    }
    if (can_deal(s)) deal.push_back(Move{true, 0, 0, 0});
    std::vector<Move> all = home;
    all.insert(all.end(), reveal.begin(), reveal.end());
    all.insert(all.end(), other.begin(), other.end());
    all.insert(all.end(), deal.begin(), deal.end());
    return all;
}

struct Result {
    bool won = false;
    bool exhausted = false;  // every line was tried: the deal cannot be won
    size_t positions = 0;
    std::vector<Move> line;  // the winning moves
};

// Depth first from the deal, at most `cap` positions. The path is kept on a
// stack of its own: a line of moves may be long. `plain` tries every legal
// move and tells piles in another order apart: no shortcut, to check those
// the search takes.
Result solve(const State& start, size_t cap, bool plain = false) {
    struct Frame {
        State state;
        std::vector<Move> moves;
        size_t next = 0;
    };
    Result r;
    std::unordered_set<std::string> seen{key(start, plain)};
    std::vector<Frame> path{{start, moves(start, plain), 0}};
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.state.cards_home() == 52) {
            for (size_t i = 0; i + 1 < path.size(); ++i) r.line.push_back(path[i].moves[path[i].next - 1]);
            r.won = true;
            return r;
        }
        if (top.next == top.moves.size()) {
            path.pop_back();
            continue;
        }
        State next = top.state;
        play(next, top.moves[top.next++]);
        if (!seen.insert(key(next, plain)).second) continue;
        if (++r.positions > cap) return r;
        std::vector<Move> next_moves = moves(next, plain);
        path.push_back(Frame{std::move(next), std::move(next_moves), 0});
    }
    r.exhausted = true;
    return r;
}

// Plays moves through the game as the board would; the foundation for each
// suit is the one its ace went to.
struct Replay {
    std::array<size_t, 4> homes{};
    size_t next_home = 2;

    // False when the game refuses the move.
    bool step(Game& game, const Move& m) {
        game.start_playing();
        if (m.deal) {
            if (!game.dealable) return false;
            game.deal();
            return true;
        }
        const size_t from = m.from == kWasteSource ? 1 : 6 + m.from;
        size_t to = 6 + m.to;
        if (m.to == kHome) {
            const Card& c = game.table.slots[from].cards.back();
            if (c.rank == 1) homes[c.suit] = next_home++;
            to = homes[c.suit];
        }
        return drop(game, from, m.count, to);
    }
};

void replay(Game& game, const std::vector<Move>& line) {
    Replay r;
    for (size_t i = 0; i < line.size(); ++i) ASSERT_TRUE(r.step(game, line[i])) << "move " << i;
}

// The drags the game accepts in its present position, as (from, count, to)
// of the solver, and whether Deal is on.
std::set<std::array<size_t, 3>> game_moves(Game& game) {
    std::set<std::array<size_t, 3>> out;
    for (size_t from = 1; from < 12; ++from) {
        if (from >= 2 && from < 6) continue;  // cards on the foundations stay there
        const size_t size = game.table.slots[from].cards.size();
        for (size_t n = 1; n <= size; ++n) {
            if (!game.drag_valid(from, size - n)) continue;  // asked once here, not for every target
            for (size_t to = 2; to < 12; ++to)
                if (to != from && can_drop(game, from, n, to))
                    out.insert({from == 1 ? kWasteSource : from - 6, n, to < 6 ? kHome : to - 6});
        }
    }
    return out;
}

std::string show(const State& s) {
    std::string out;
    for (const auto& pile : s.piles) {
        for (const Card& c : pile) out += (c.face_up ? " " : " #") + std::to_string(c.rank) + "CDHS"[c.suit];
        out += "\n";
    }
    out += "waste top: " + (s.dealt ? std::to_string(s.talon[s.dealt - 1].rank) + "CDHS"[s.talon[s.dealt - 1].suit] : std::string("-"));
    return out;
}

std::set<std::array<size_t, 3>> model_moves(const State& s) {
    std::set<std::array<size_t, 3>> out;
    for (const Move& m : moves(s, true))
        if (!m.deal) out.insert({m.from, m.count, m.to});
    return out;
}

}  // namespace solver

// Two positions the search must not take for one: the same cards, but the
// queen of spades covers the king of diamonds in one and holds the jack of
// hearts in the other.
TEST(AuntMary, TheSearchTellsPositionsApart) {
    auto position = [](const std::vector<std::string>& piles) {
        solver::State s;
        for (size_t i = 0; i < piles.size(); ++i) s.piles[i] = game_test::cards(piles[i]);
        s.talon = game_test::cards("2H 3H");
        return s;
    };
    const solver::State covered = position({"", "#2C", "#3C", "#4C", "KD QS", "JH"});
    const solver::State holding = position({"", "#2C", "#3C", "#4C", "KD", "QS JH"});
    EXPECT_NE(solver::key(covered), solver::key(holding));
    // Piles in another order are the same position.
    EXPECT_EQ(solver::key(holding), solver::key(position({"KD", "", "#4C", "QS JH", "#3C", "#2C"})));
}

// The search settles each of the first ten deals within its bound, wins at
// least one of them, and every list of moves it finds, played through the
// game, wins: the game never ends Lost on the way. (Under these rules the
// search finds only deal 2 winnable; the other nine are lost whatever one
// does.) The figures are noted as the test's "deals" property.
TEST(AuntMary, SearchSettlesTheFirstTenDeals) {
#ifdef VORNELLE_SANITIZE
    const std::vector<uint64_t> seeds{3, 14};  // quick to settle: the checked build is many times slower
#else
    const std::vector<uint64_t> seeds{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
#endif
    int won = 0;
    std::string figures;
    for (uint64_t seed : seeds) {
        Game game = open("aunt-mary", seed);
        const solver::Result r = solver::solve(solver::read(game.table), 100000);
        figures += " " + std::to_string(seed) + ":" + (r.won ? "won" : r.exhausted ? "lost" : "open") + "/" +
                   std::to_string(r.positions);
        EXPECT_TRUE(r.won || r.exhausted) << "seed " << seed << " not settled after " << r.positions << " positions";
        if (!r.won) continue;
        solver::replay(game, r.line);
        EXPECT_EQ(game.state, GameState::Won) << "seed " << seed << " after " << r.line.size() << " moves";
        won += game.state == GameState::Won;
    }
    RecordProperty("deals", figures);
    EXPECT_GE(won, 1) << figures;
}

// The solver plays by the game's rules: along the line that wins deal 2,
// the moves it could make in each position are exactly the drags the game
// accepts there, and it may deal exactly when the game lets it.
TEST(AuntMary, TheSolverKnowsTheGamesMoves) {
#ifdef VORNELLE_SANITIZE
    const uint64_t seed = 14;  // won after a short search: the checked build is many times slower
    const size_t most_steps = 15;
#else
    const uint64_t seed = 2;
    const size_t most_steps = 1000;
#endif
    Game game = open("aunt-mary", seed);
    solver::State s = solver::read(game.table);
    const solver::Result r = solver::solve(s, 100000);
    ASSERT_TRUE(r.won);
    const size_t steps = std::min(r.line.size(), most_steps);
    solver::Replay replay;
    for (size_t i = 0; i < steps; ++i) {
        ASSERT_EQ(solver::model_moves(s), solver::game_moves(game)) << "before move " << i << "\n" << solver::show(s);
        ASSERT_EQ(solver::can_deal(s), game.dealable) << "before move " << i;
        solver::play(s, r.line[i]);
        ASSERT_TRUE(replay.step(game, r.line[i])) << "move " << i;
    }
}

// The shortcuts the search takes (a card that nothing can need any more
// goes home at once, a whole pile does not move into an empty one, one empty
// pile stands for all, piles in another order are one position) lose no win:
// on deals where they save most, the search without them comes to the same
// verdict. In the small position the five of hearts could go home but must
// first hold the four of clubs, so that the three of clubs can go home.
TEST(AuntMary, TheSearchShortcutsLoseNoWin) {
    solver::State held;
    held.home = {2, 13, 4, 13};  // clubs, diamonds, hearts, spades
    const char* const piles[] = {"3C 4C", "KC 5H", "KH 6H 6C 5C", "QC 7H 8C 7C", "QH 8H 10C 9C", "JH 10H 9H JC"};
    for (size_t i = 0; i < solver::kPiles; ++i) held.piles[i] = game_test::cards(piles[i]);
    EXPECT_TRUE(solver::solve(held, 1000).won);
    EXPECT_TRUE(solver::solve(held, 1000, true).won);

#ifdef VORNELLE_SANITIZE
    const std::vector<uint64_t> seeds{3, 14, 28};  // small: the checked build is many times slower
#else
    const std::vector<uint64_t> seeds{1, 3, 7, 8, 14, 15, 21, 24, 28};
#endif
    for (uint64_t seed : seeds) {
        Game game = open("aunt-mary", seed);
        const solver::State start = solver::read(game.table);
        const solver::Result pruned = solver::solve(start, 100000);
        const solver::Result plain = solver::solve(start, 100000, true);
        ASSERT_TRUE(pruned.won || pruned.exhausted) << "seed " << seed;
        ASSERT_TRUE(plain.won || plain.exhausted) << "seed " << seed;
        EXPECT_EQ(pruned.won, plain.won) << "seed " << seed << ": " << pruned.positions << " and " << plain.positions
                                         << " positions";
    }
}

// Random legal play: in every position on the way the solver's moves are
// exactly the drags the game accepts and it may deal exactly when the game
// lets it. Walks start from the deal, and on deals the search wins also from
// points along the winning line, where piles have emptied and the waste has
// been turned over; the test checks that the walks saw such positions.
TEST(AuntMary, TheSolverKnowsTheGamesMovesInRandomPlay) {
#ifdef VORNELLE_SANITIZE
    const std::vector<uint64_t> seeds{3};  // a short walk from the deal: the checked build is many times slower
    const int most_steps = 12;
    const bool along_line = false;
#else
    const std::vector<uint64_t> seeds{1, 3, 5, 14, 16, 21};
    const int most_steps = 30;
    const bool along_line = true;
#endif
    struct {
        int empty_pile = 0, second_pass = 0, waste_emptied = 0, stock_out = 0;
    } seen;
    auto walk = [&](uint64_t seed, const std::vector<solver::Move>& line, size_t line_steps) {
        Game game = open("aunt-mary", seed);
        game.start_playing();
        solver::State s = solver::read(game.table);
        solver::Replay replay;
        for (size_t i = 0; i < line_steps; ++i) {
            ASSERT_TRUE(replay.step(game, line[i])) << "seed " << seed << " move " << i;
            solver::play(s, line[i]);
        }
        std::mt19937_64 rng(seed * 1000 + line_steps);
        for (int step = 0; step < most_steps && game.state == GameState::Playing; ++step) {
            const std::string where = "seed " + std::to_string(seed) + " after " + std::to_string(line_steps) +
                                      " moves of the line and " + std::to_string(step) + " more\n" + solver::show(s);
            ASSERT_EQ(solver::model_moves(s), solver::game_moves(game)) << where;
            ASSERT_EQ(solver::can_deal(s), game.dealable) << where;
            seen.empty_pile += std::any_of(s.piles.begin(), s.piles.end(), [](const auto& p) { return p.empty(); });
            seen.second_pass += s.turned;
            seen.waste_emptied += s.dealt == 0 && (s.turned || s.talon.size() < 16);
            seen.stock_out += s.dealt == s.talon.size();

            // Deal a fifth of the time while it can, else any legal move.
            const std::vector<solver::Move> all = solver::moves(s, true);
            if (all.empty()) break;
            const bool deal = all.back().deal && rng() % 5 == 0;
            const solver::Move m = deal ? all.back() : all[rng() % all.size()];
            ASSERT_TRUE(replay.step(game, m)) << where;
            solver::play(s, m);
        }
    };
    for (uint64_t seed : seeds) {
        const solver::Result r = solver::solve(solver::read(open("aunt-mary", seed).table), 100000);
        walk(seed, r.line, 0);
        if (r.won && along_line) walk(seed, r.line, r.line.size() * 3 / 4);
    }
#ifndef VORNELLE_SANITIZE  // the checked build's short walk reaches none of these
    EXPECT_GT(seen.empty_pile, 0);
    EXPECT_GT(seen.second_pass, 0);
    EXPECT_GT(seen.waste_emptied, 0);
    EXPECT_GT(seen.stock_out, 0);
#endif
}

}  // namespace
