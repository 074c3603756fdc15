// Spider: the deal, which cards move where, the Deal action and its limits,
// completed runs going home by themselves, score, end of game and options.
// Slots: stock 0, foundations 1-8, tableau 9-18.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "game_fixture.h"
#include "games/hint_play.h"
#include "games/hint_walk.h"

namespace {

using game_test::can_drop;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::set_piles;

constexpr size_t kStock = 0, kFirstHome = 1, kFirstPile = 9, kPiles = 10;

void clear(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

// Cards from king down to ace of one suit, bottom first ("KS QS ... AS").
std::string run_of(char suit, int from = 13, int to = 1) {
    static const char* const names[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    std::string out;
    for (int r = from; r >= to; --r) out += std::string(names[r]) + suit + " ";
    return out;
}

std::map<std::pair<int, int>, int> census(const Table& table) {
    std::map<std::pair<int, int>, int> seen;
    for (const Slot& slot : table.slots)
        for (const Card& c : slot.cards) ++seen[{c.suit, c.rank}];
    return seen;
}

// The move the script's hint names, as (from count to), asked of the script
// itself: with two decks the names in a hint can fit several cards.
std::optional<std::array<size_t, 3>> hinted_move(Game& game) {
    std::optional<scheme::Value> move = game.rules.call_named(game.table, "spider-hint-move");
    if (!move) return std::nullopt;
    std::optional<std::vector<scheme::Value>> parts = move->to_vec();
    if (!parts || parts->size() != 3) return std::nullopt;
    std::array<size_t, 3> out{};
    for (size_t i = 0; i < 3; ++i) out[i] = static_cast<size_t>((*parts)[i].as_int());
    return out;
}

TEST(Spider, DealsTenPilesAndAStockOfFifty) {
    Game game = open("spider", 4);
    ASSERT_EQ(game.table.slots.size(), 19u);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 50u);
    for (const Card& c : game.table.slots[kStock].cards) EXPECT_FALSE(c.face_up);
    for (size_t f = kFirstHome; f < kFirstPile; ++f) EXPECT_TRUE(game.table.slots[f].cards.empty());
    for (size_t i = 0; i < kPiles; ++i) {
        const Slot& pile = game.table.slots[kFirstPile + i];
        ASSERT_EQ(pile.cards.size(), i < 4 ? 6u : 5u) << "pile " << i;
        EXPECT_EQ(pile.expansion, SlotExpansion::Expanded);
        for (size_t k = 0; k + 1 < pile.cards.size(); ++k) EXPECT_FALSE(pile.cards[k].face_up);
        EXPECT_TRUE(pile.cards.back().face_up);
    }
    // Two of every card of the four suits.
    auto seen = census(game.table);
    EXPECT_EQ(seen.size(), 52u);
    for (const auto& [card, n] : seen) EXPECT_EQ(n, 2);
    EXPECT_EQ(game.table.score, "500");
    EXPECT_EQ(game.table.message, "Runs completed: 0/8   Deals left: 5");
    EXPECT_TRUE(game.dealable);
    EXPECT_EQ(game.table.width, 10);
}

TEST(Spider, WhereCardsMayGo) {
    Game game = open("spider", 4);
    clear(game);
    set_piles(game, {{kStock, "#5C #6C"},
                     {9, "#2D 9S 8S 7S"},   // a run of spades on a face-down card
                     {10, "8H"},
                     {11, "KC QD"},         // queen of another suit on the king
                     {12, "AH"},
                     {13, "10D"},
                     {14, "#3C 9C 7S"},     // the seven does not fit the nine
                     {15, "4S"},
                     {16, "KH"},
                     {17, "5H"}});          // pile 18 is empty
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"seven on any eight", 9, 1, 10, true},
        {"eight-seven of spades on an eight", 9, 2, 10, false},
        {"eight-seven of spades on a ten", 9, 2, 13, false},
        {"nine-eight-seven of spades on a ten of another suit", 9, 3, 13, true},
        {"run into the empty pile", 9, 3, 18, true},
        {"part of a run", 9, 2, 18, true},
        {"face-down card with the run", 9, 4, 18, false},
        {"two cards of different suits", 11, 2, 18, false},
        {"nothing on an ace", 15, 1, 12, false},
        {"queen on the king of another suit", 11, 1, 16, true},
        {"king into the empty pile", 16, 1, 18, true},
        {"four on a five of another suit", 15, 1, 17, true},
        {"not one lower", 17, 1, 9, false},
        {"single card onto a foundation", 12, 1, 1, false},
        {"onto the stock", 12, 1, kStock, false},
        {"off the stock", kStock, 1, 18, false},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;

    // A drop turns up the card it uncovers and costs a point.
    const Table before = game.table;
    ASSERT_TRUE(drop(game, 14, 1, 10));
    EXPECT_EQ(game.table.slots[14].cards.back(), game_test::card("9C"));
    ASSERT_TRUE(drop(game, 9, 3, 18));
    EXPECT_EQ(game.table.slots[9].cards, game_test::cards("2D"));
    EXPECT_EQ(game.table.score, "498");
    game.undo();
    game.undo();
    EXPECT_EQ(game.table, before);
}

TEST(Spider, DealingNeedsEveryPileFilledAndEndsWithTheStock) {
    Game game = open("spider", 8);
    const Table before = game.table;
    ASSERT_TRUE(game.click(kStock));
    expect_undo_redo_exact(game, before);
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 40u);
    for (size_t i = 0; i < kPiles; ++i) {
        const Slot& pile = before.slots[kFirstPile + i];
        const Slot& now = game.table.slots[kFirstPile + i];
        ASSERT_EQ(now.cards.size(), pile.cards.size() + 1);
        EXPECT_TRUE(now.cards.back().face_up);
        EXPECT_TRUE(now.cards[now.cards.size() - 2].face_up);
    }
    EXPECT_EQ(game.table.score, "499");
    EXPECT_EQ(game.table.message, "Runs completed: 0/8   Deals left: 4");

    // An empty pile blocks the deal.
    Table blocked = game.table;
    game.table.slots[12].cards.clear();
    game.test_end_of_game();
    EXPECT_FALSE(game.dealable);
    EXPECT_FALSE(game.click(kStock));
    game.deal();
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 40u);
    EXPECT_NE(game.rules.hint(game.table), "Deal a new row of cards from the stock.");

    game.table = blocked;
    game.test_end_of_game();
    int deals = 0;
    while (game.dealable && deals < 20) {
        // Moves may have emptied nothing: every deal goes to every pile.
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 4);
    EXPECT_TRUE(game.table.slots[kStock].cards.empty());
    EXPECT_EQ(game.table.message.substr(game.table.message.size() - 13), "Deals left: 0");
}

TEST(Spider, ACompletedRunGoesHomeAndScoresAHundred) {
    Game game = open("spider", 4);
    clear(game);
    set_piles(game, {{kStock, "#5C"},
                     {9, "#4D " + run_of('H', 13, 2)},
                     {10, "AH"},
                     {11, "9C"}});
    const Table before = game.table;
    ASSERT_TRUE(drop(game, 10, 1, 9));
    EXPECT_EQ(game.table.slots[kFirstHome].cards.size(), 13u);
    EXPECT_EQ(game.table.slots[kFirstHome].cards.back(), game_test::card("AH"));
    EXPECT_EQ(game.table.slots[9].cards, game_test::cards("4D"));  // turned up
    EXPECT_EQ(game.table.score, "599");
    EXPECT_EQ(game.table.message, "Runs completed: 1/8   Deals left: 1");
    expect_undo_redo_exact(game, before);
    // Nothing comes back from a foundation.
    EXPECT_FALSE(game.drag_valid(kFirstHome, 12));
    EXPECT_FALSE(game.drag_valid(kFirstHome, 0));
}

TEST(Spider, TheLastRunWinsAndAStuckTableLoses) {
    Game game = open("spider", 4);
    clear(game);
    const char suits[] = "CDHSCDH";
    for (size_t f = 0; f < 7; ++f) set_piles(game, {{kFirstHome + f, run_of(suits[f])}});
    set_piles(game, {{9, run_of('S', 13, 2)}, {10, "AS"}});
    ASSERT_TRUE(drop(game, 10, 1, 9));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.message, "Runs completed: 8/8   Deals left: 0");

    // Stock gone; the only move left shifts an ace about.
    Game stuck = open("spider", 4);
    clear(stuck);
    set_piles(stuck, {{9, "AS"}, {10, "2H"}, {11, "AC"}, {12, "AD"}, {13, "AC"},
                      {14, "AD"}, {15, "AH"}, {16, "AS"}, {17, "AH"}, {18, "AC"}});
    ASSERT_TRUE(drop(stuck, 9, 1, 10));
    EXPECT_EQ(stuck.state, GameState::Lost);
    EXPECT_EQ(stuck.rules.hint(stuck.table), "No moves are left. Undo some moves or start a new game.");

    // The same table with cards in the stock: fill the pile, then deal.
    Game waiting = open("spider", 4);
    clear(waiting);
    set_piles(waiting, {{kStock, "#5C #5C #5C #5C #5C #5C #5C #5C #5C #5C"},
                        {9, "AS"}, {10, "2H"}, {11, "AC"}, {12, "AD"}, {13, "AC"},
                        {14, "AD"}, {15, "AH"}, {16, "AS"}, {17, "AH"}, {18, "AC"}});
    ASSERT_TRUE(drop(waiting, 9, 1, 10));
    EXPECT_EQ(waiting.state, GameState::Playing);
    EXPECT_FALSE(waiting.dealable);
    EXPECT_EQ(waiting.rules.hint(waiting.table),
              "Move the ace of spades from the second tableau pile onto an empty tableau pile.");
    // Splitting a run of one suit is left to the player.
    set_piles(waiting, {{10, "2S AS"}});
    EXPECT_EQ(waiting.rules.hint(waiting.table), "Fill the empty tableau piles, then deal from the stock.");
}

// Once the stock is of no more use, the game ends only when no line of moves
// can finish another run, however the moves look one at a time.
TEST(Spider, EndsOnlyWhenNoLineOfMovesFinishesARun) {
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, std::string>> piles;
        GameState state;
    };
    // Aces that nothing can join fill the piles the case leaves free, but
    // pile 13, which stays empty.
    const std::pair<size_t, const char*> aces[] = {{12, "AC"}, {14, "AD"}, {15, "AS"},
                                                   {16, "AC"}, {17, "AD"}, {18, "AS"}};
    const Case cases[] = {
        {"the sevens swap suits through the empty pile, then the hearts go home",
         {{9, "KH QH JH 10H 9H"}, {10, "8H 7S"}, {11, "8S " + run_of('H', 7, 1)}},
         GameState::Playing},
        {"only a seven can go back and forth", {{9, "KH"}, {10, "8D"}, {11, "7S"}, {12, ""}}, GameState::Lost},
        {"three cards cannot fill ten piles for the deal",
         {{kStock, "#5C #5C #5C #5C #5C #5C #5C #5C #5C #5C"}, {9, "AS"}, {10, "AH"}, {11, "3C"}},
         GameState::Lost},
    };
    for (const Case& c : cases) {
        Game game = open("spider", 4);
        clear(game);
        for (const auto& [slot, ace] : aces) set_piles(game, {{slot, ace}});
        for (const auto& [slot, names] : c.piles) set_piles(game, {{slot, names}});
        game.start_playing();
        game.test_end_of_game();
        EXPECT_EQ(game.state, c.state) << c.what;
        EXPECT_FALSE(game.dealable) << c.what;
        const std::string hint = game.rules.hint(game.table);
        if (c.state == GameState::Lost)
            EXPECT_EQ(hint, "No moves are left. Undo some moves or start a new game.") << c.what;
        else
            EXPECT_EQ(hint, "Move the seven of spades onto an empty tableau pile.") << c.what;
    }
}

// Once the stock is out, a card still to be turned up keeps the game in play
// only where turning it leads on to a finished run: then it is what the hint
// names. The twin differs in the hidden card alone, and nothing it could do
// finishes a run: the game is lost at once, with the card still face down.
TEST(Spider, ACardLeftToTurnUpKeepsTheGameInPlayOnlyWhereItHelps) {
    struct Case {
        const char* hidden;
        GameState state;
        const char* hint;
    };
    const Case cases[] = {
        {"#AH", GameState::Playing, "Move the eight of diamonds onto the nine of clubs."},
        {"#3C", GameState::Lost, "No moves are left. Undo some moves or start a new game."},
    };
    auto lay_out = [](const std::string& hidden) {
        Game game = open("spider", 4);
        clear(game);
        set_piles(game, {{9, hidden + " 8D"}, {10, run_of('H', 13, 2)}, {11, "9C"}, {12, "KH"}, {13, "KD"},
                         {14, "KS"}, {15, "KC"}, {16, "KH"}, {17, "KD"}, {18, "KS"}});
        game.start_playing();
        return game;
    };
    for (const Case& c : cases) {
        Game game = lay_out(c.hidden);
        game.test_end_of_game();
        EXPECT_EQ(game.state, c.state) << c.hidden;
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.hidden;
        EXPECT_FALSE(game.table.slots[9].cards.front().face_up) << c.hidden;
    }
    // Played: the ace turns up, goes on the two and takes the hearts home;
    // nothing else can be finished.
    Game game = lay_out("#AH");
    ASSERT_TRUE(drop(game, 9, 1, 11));
    EXPECT_EQ(game.state, GameState::Playing);
    ASSERT_TRUE(drop(game, 9, 1, 10));
    EXPECT_EQ(game.table.slots[kFirstHome].cards.size(), 13u);
    EXPECT_EQ(game.state, GameState::Lost);
}

// A deal where one pile still hides a card, with the stock gone: the eights
// and tens can go back and forth between suits, and the five turned up has
// nowhere to go either, so no line finishes a run and the game is lost.
TEST(Spider, ShiftingRunsAndTurningAUselessCardDoNotKeepTheGameInPlay) {
    Game game = open("spider", 4);
    clear(game);
    set_piles(game, {{9, "#5H #7C #3S #5S #9D AH JS AC"},
                     {10, "#KC #2S #AC #3H #8H KH 6H 5D 10C 9H 8S 7H 6H 3D 2C AD"},
                     {11, "#7S #9C #QD #AH #6D JC KD QC JD 10D 9D 2H AS 4S JH"},
                     {12, "#7S #8D #JS #4C #6S QD JH QC 6C 5C"},
                     {13, "#4S #KH 3C 2S 7C 7D KS"},
                     {14, "#QS #AD #10D #8D 4H KC KS 8C 7H 6S 9S 8H"},
                     {15, "#KD #2D #10S #8C QS 6D 5D 4D 3S 6C"},
                     {16, "#5C 5H"},
                     {17, "#3D #3C #4H #5S 9H AS 7D QH JC"},
                     {18, "#10C #2C #4C #10H 10H 9C 4D 3H 2D 2H QH JD 10S 9S 8S"}});
    game.start_playing();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

// From the swap above the hints lead the hearts home, one step at a time.
TEST(Spider, HintsFindTheLineThatFinishesARun) {
    Game game = open("spider", 4);
    clear(game);
    set_piles(game, {{9, "KH QH JH 10H 9H"}, {10, "8H 7S"}, {11, "8S " + run_of('H', 7, 1)}, {12, "AC"},
                     {14, "AD"}, {15, "AS"}, {16, "AC"}, {17, "AD"}, {18, "AS"}});
    game.start_playing();
    const game_test::HintWalk walk = game_test::walk_hints(game, "spider-hint-move", 40);
    EXPECT_FALSE(walk.repeated);
    EXPECT_EQ(game.table.slots[kFirstHome].cards.size(), 13u);
    // Nothing else can be finished: the game has ended.
    EXPECT_EQ(game.state, GameState::Lost);
}

TEST(Spider, HintsFollowTheOrderOfPreference) {
    Game game = open("spider", 4);
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, std::string>> piles;
        const char* hint;
    };
    const Case cases[] = {
        {"join a run of its suit before anything else",
         {{9, "#3C 8D"}, {10, "8S"}, {11, "9C 7S"}, {12, "KH"}},
         "Move the seven of spades onto the eight of spades."},
        {"turn up a card",
         {{9, "#3C 8D"}, {10, "9H"}, {11, "KC"}, {12, "KH"}},
         "Move the eight of diamonds onto the nine of hearts."},
        {"complete a run",
         {{9, "5C"}, {10, run_of('D', 13, 2)}, {11, "AD"}, {12, "KH"}},
         "Move the ace of diamonds onto the two of diamonds."},
        {"take a card off one it does not fit",
         {{9, "KC 5H"}, {10, "6C"}, {11, "KD"}, {12, "KH"}},
         "Move the five of hearts onto the six of clubs."},
        {"a card whose twin also shows says where it lies",
         {{9, "#3C 10S"}, {10, "JD"}, {11, "KC 10S"}, {12, "KH"}},
         "Move the ten of spades from the first tableau pile onto the jack of diamonds."},
        {"so does a target whose twin also shows",
         {{9, "#3C 10S"}, {10, "KC JD"}, {11, "KC JD"}, {12, "KH"}},
         "Move the ten of spades onto the jack of diamonds on the second tableau pile."},
    };
    for (const Case& c : cases) {
        clear(game);
        set_piles(game, {{kStock, "#2C #2C #2C #2C #2C #2C #2C #2C #2C #2C"}});
        for (size_t p = 13; p < 19; ++p) set_piles(game, {{p, "KS"}});
        for (const auto& [slot, names] : c.piles) set_piles(game, {{slot, names}});
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.what;
    }
    clear(game);
    set_piles(game, {{kStock, "#2C #2C #2C #2C #2C #2C #2C #2C #2C #2C"}});
    for (size_t p = 9; p < 19; ++p) set_piles(game, {{p, "KS"}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new row of cards from the stock.");
}

// Following the hints makes progress: every hint names a legal move or the
// deal, and no position comes round twice.
TEST(Spider, FollowingTheHintsNeverGoesInCircles) {
#ifdef VORNELLE_SANITIZE
    const uint64_t seeds[] = {1};  // the checked build is many times slower
#else
    const uint64_t seeds[] = {1, 2, 3};
#endif
    for (uint64_t seed : seeds) {
        Game game = open("spider", seed);
        game.set_option(0, true);  // one suit: long games with many runs
        ASSERT_EQ(game.deal_with_seed(seed), std::nullopt);
        std::set<std::string> seen;
        int moves = 0;
        for (int step = 0; step < 400 && (game.state == GameState::NotStarted || game.state == GameState::Playing);
             ++step) {
            std::string position;
            for (const Slot& slot : game.table.slots) {
                for (const Card& c : slot.cards) position += {char(c.rank), char(c.suit), char(c.face_up)};
                position += '|';
            }
            ASSERT_TRUE(seen.insert(position).second) << "seed " << seed << " step " << step;
            std::string hint = game.rules.hint(game.table);
            if (hint == "Deal a new row of cards from the stock.") {
                ASSERT_TRUE(game.dealable);
                game.deal();
            } else if (hint.rfind("Move ", 0) == 0) {
                std::optional<std::array<size_t, 3>> move = hinted_move(game);
                ASSERT_TRUE(move) << hint;
                // The names come first; with both copies of a card face up, the
                // piles follow them.
                const auto& from = game.table.slots[(*move)[0]].cards;
                const auto& to = game.table.slots[(*move)[2]].cards;
                const std::string what = "Move " + game_test::card_name(from[from.size() - (*move)[1]]);
                const std::string where =
                    " onto " + (to.empty() ? std::string("an empty tableau pile") : game_test::card_name(to.back()));
                EXPECT_EQ(hint.rfind(what, 0), 0u) << hint;
                EXPECT_NE(hint.find(where), std::string::npos) << hint;
                ASSERT_TRUE(drop(game, (*move)[0], (*move)[1], (*move)[2])) << "seed " << seed << ": " << hint;
                ++moves;
            } else {
                break;
            }
        }
        EXPECT_GT(moves, 20) << "seed " << seed;
    }
}

// Deals 2 and 4 where their hints once said that no moves were left while
// the game went on: the stock is out and the search for a line that
// finishes a run runs out of room. Either the hint names a move the board
// accepts, or the game has ended and the hint says so.
TEST(Spider, NoMovesIsSaidOnlyOnceTheGameHasEnded) {
    const std::vector<std::vector<std::pair<size_t, std::string_view>>> positions = {
        {{9, "KD QD JD"},
         {10, "#5H #3D #7C #AC #AS 4S 3S 2D AH KH QC JC 10C 9C 3C 2S AD"},
         {11, "#KH #2C #KC #6D #4C 9C 8C 7C 6H 5D 4D 7D 6C 5D 4D 3D 2D AD"},
         {12, "#6D #8D #8C KS QH JH 10S 10D 9S 8S"},
         {13, "#8S #9H #7S #KC KS QS JS 10S JS 10H 9H 8H 7H 6C 5C 4C 3C 2C AC 5C 8D 7D 6H 5H 4H 3H 2H"},
         {14, "9S"},
         {15, "3H 2H AH"},
         {16, "KD QD JD 10D 9D 8H 7S 6S 5S 4S 3S 2S AS 6S 5S"},
         {17, "QC JC 10C QS"},
         {18, "4H 7H QH JH 10H 9D"}},
        {{9, "#2D #9H #5D #10C #QD 3H 2C AD"},
         {10, "#9D #7S #8D #10S #3D 10D 5H 4C 3S KS QH KC 8H KH QH JC 10C 9C 8C"},
         {11, "#3C #4S #6D #8H #3C KC QS JS 2S AD"},
         {12, "QS JS 7C 6C 5C 4D JH 10S"},
         {13, "#AC 7C 6C 5S 4H 7H 6S 5S KD QC 2C AS"},
         {14, "#AH #6H 5C 8S 7S 6S"},
         {15, "#9S #2D #KS KD QD JH 10H"},
         {16, "4C 3S 2S AS JD 10H"},
         {17, "#9C #JD #KH QC 9S 8S 7H 6H 5H 4H 3H 2H AH 9H 8C 4S"},
         {18, "7D 2H AC JC 10D 9D 8D 7D 6D 5D 4D 3D"}},
    };
    for (size_t i = 0; i < positions.size(); ++i) {
        Game game = open("spider", 1);
        clear(game);
        set_piles(game, positions[i]);
        ASSERT_EQ(game_test::total_cards(game.table), 104u) << "position " << i;
        game.start_playing();
        game.test_end_of_game();
        const std::string hint = game.rules.hint(game.table);
        if (game.state == GameState::Playing) {
            // In play, the hint names a move, or says it sees nothing useful
            // where the search runs out of room before it can tell.
            if (hint != "Nothing useful is in sight, but the game can still go on: try a move of your own.") {
                EXPECT_TRUE(game_test::play_move_hint(game, hint)) << "position " << i << ": " << hint;
            }
        } else {
            EXPECT_EQ(game.state, GameState::Lost) << "position " << i;
            EXPECT_EQ(hint, "No moves are left. Undo some moves or start a new game.") << "position " << i;
        }
    }
}

TEST(Spider, SuitOptions) {
    Game game = open("spider", 4);
    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].text, "One suit");
    EXPECT_EQ(options[1].text, "Two suits");
    EXPECT_EQ(options[2].text, "Four suits");
    EXPECT_TRUE(options[2].value);
    for (const GameOption& o : options) EXPECT_EQ(o.group, 0u);

    struct Case {
        size_t option;
        std::map<int, int> per_suit;  // suit -> cards
    };
    const Case cases[] = {{0, {{3, 104}}}, {1, {{2, 52}, {3, 52}}}, {2, {{0, 26}, {1, 26}, {2, 26}, {3, 26}}}};
    for (const Case& c : cases) {
        game.set_option(c.option, true);
        ASSERT_EQ(game.deal_with_seed(4), std::nullopt);
        std::map<int, int> per_suit;
        for (const auto& [card, n] : census(game.table)) per_suit[card.first] += n;
        EXPECT_EQ(per_suit, c.per_suit) << "option " << c.option;
        EXPECT_TRUE(game.rules.options(game.table)[c.option].value);
    }
}

}  // namespace
