// Klondike and FreeCell played through Game alone, as the board would drive
// them: every move keeps the 52 cards, undo and redo restore the exact table,
// the scripts' hints name legal moves, and won games are recognised.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "freecell_solver.h"
#include "game.h"
#include "game_fixture.h"
#include "games/hint_play.h"
#include "scripts/test_loader.h"

namespace {

using game_test::card_name;
using game_test::drop;
using game_test::expect_undo_redo_exact;
using game_test::open;
using game_test::play_move_hint;

// Every card of one deck once, wherever it lies.
void expect_one_deck(const Table& table) {
    std::set<std::pair<int, int>> seen;
    size_t count = 0;
    for (const Slot& slot : table.slots)
        for (const Card& c : slot.cards) {
            ++count;
            EXPECT_TRUE(c.rank >= 1 && c.rank <= 13 && c.suit <= 3);
            seen.insert({c.rank, c.suit});
        }
    EXPECT_EQ(count, 52u);
    EXPECT_EQ(seen.size(), 52u);
}


// --- Klondike: stock 0, waste 1, foundations 2-5, tableau 6-12.

TEST(PlayKlondike, FollowingTheHintsKeepsTheDeckAndUndoIsExact) {
#ifdef VORNELLE_SANITIZE
    const uint64_t seeds[] = {1};  // the checked build is many times slower
#else
    const uint64_t seeds[] = {1, 2, 3};
#endif
    for (uint64_t seed : seeds) {
        Game game = open("klondike", seed);
        ASSERT_EQ(game.table.slots.size(), 13u);
        expect_one_deck(game.table);
        for (size_t pile = 0; pile < 7; ++pile) {
            const Slot& slot = game.table.slots[6 + pile];
            ASSERT_EQ(slot.cards.size(), pile + 1);
            EXPECT_TRUE(slot.cards.back().face_up);
            EXPECT_EQ(slot.expansion, SlotExpansion::Expanded);
        }
        EXPECT_EQ(game.table.slots[0].cards.size(), 24u);
        EXPECT_EQ(game.table.message, "Stock left: 24");
        EXPECT_TRUE(game.dealable);

        // Play until won, out of moves, or a whole pass of the stock brings
        // nothing to play.
        int moves = 0;
        for (int deals_in_a_row = 0; deals_in_a_row < 26 && game.state != GameState::Won;) {
            const Table before = game.table;
            std::string hint = game.rules.hint(game.table);
            if (hint == "Deal a new card from the stock." || hint == "Turn the waste back over into the stock.") {
                ASSERT_TRUE(game.dealable);
                game.deal();
                ++deals_in_a_row;
            } else if (hint.rfind("Move ", 0) == 0) {
                ASSERT_TRUE(play_move_hint(game, hint)) << "seed " << seed << ": " << hint;
                ++moves;
                deals_in_a_row = 0;
            } else {
                EXPECT_EQ(hint, "No moves are left. Undo some moves or start a new game.");
                break;
            }
            expect_one_deck(game.table);
            expect_undo_redo_exact(game, before);
            int home = 0;
            for (size_t f = 2; f < 6; ++f) home += static_cast<int>(game.table.slots[f].cards.size());
            EXPECT_EQ(game.table.score, std::to_string(home));
        }
        EXPECT_GT(moves, 5) << "seed " << seed;
    }
}

// Following the hints always comes to an end, dealing one or three: the
// hint offers every move the end test counts as useful before it asks for a
// deal, and the end test counts only stock cards that can still come up.
TEST(PlayKlondike, FollowingTheHintsEndsTheGame) {
#ifdef VORNELLE_SANITIZE
    const uint64_t seeds[] = {1};
#else
    const uint64_t seeds[] = {1, 2, 6};
#endif
    for (bool three : {false, true})
        for (uint64_t seed : seeds) {
            Game game = open("klondike", seed);
            game.set_option(three ? 1 : 0, true);
            ASSERT_EQ(game.deal_with_seed(seed), std::nullopt);
            game.start_playing();
            int steps = 0;
            for (; steps < 3000 && game.state == GameState::Playing; ++steps) {
                std::string hint = game.rules.hint(game.table);
                if (hint.rfind("Move ", 0) == 0) {
                    ASSERT_TRUE(play_move_hint(game, hint)) << hint;
                } else if (hint.rfind("Deal ", 0) == 0 || hint.rfind("Turn ", 0) == 0) {
                    ASSERT_TRUE(game.dealable) << hint;
                    game.deal();
                } else {
                    game.test_end_of_game();
                    EXPECT_NE(game.state, GameState::Playing) << "seed " << seed << ": " << hint;
                    break;
                }
            }
            EXPECT_NE(game.state, GameState::Playing)
                << "seed " << seed << (three ? " dealing three" : " dealing one") << " after " << steps;
        }
}

TEST(PlayKlondike, StockWasteAndOptions) {
    Game game = open("klondike", 7);
    // A click on the stock deals one card; the waste turns back when empty.
    for (int i = 0; i < 24; ++i) ASSERT_TRUE(game.click(0));
    EXPECT_TRUE(game.table.slots[0].cards.empty());
    EXPECT_EQ(game.table.slots[1].cards.size(), 24u);
    const Card last_dealt = game.table.slots[1].cards.back();
    const Card first_dealt = game.table.slots[1].cards.front();
    ASSERT_TRUE(game.click(0));
    EXPECT_EQ(game.table.slots[0].cards.back(), (Card{false, first_dealt.suit, first_dealt.rank}));
    EXPECT_EQ(game.table.slots[0].cards.front(), (Card{false, last_dealt.suit, last_dealt.rank}));
    EXPECT_FALSE(game.click(3));  // a click elsewhere changes nothing

    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].text, "Deal one");
    EXPECT_EQ(options[1].text, "Deal three");
    EXPECT_EQ(options[1].group, 0u);
    EXPECT_EQ(options[2].group, std::nullopt);

    // Deal three, with passes limited to three.
    game.set_option(1, true);
    game.set_option(2, true);
    ASSERT_EQ(game.deal_with_seed(7), std::nullopt);
    options = game.rules.options(game.table);
    EXPECT_FALSE(options[0].value);
    EXPECT_TRUE(options[1].value && options[2].value);
    EXPECT_EQ(game.table.slots[1].expansion, SlotExpansion::PartiallyExpandedRight);
    EXPECT_EQ(game.table.slots[1].visible, 3u);
    int deals = 0;
    while (game.dealable && deals < 100) {
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 3 * 8 + 2);  // three passes of eight deals and two turns of the waste
    expect_one_deck(game.table);

    // Deal one with the limit: a single pass.
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(7), std::nullopt);
    deals = 0;
    while (game.dealable && deals < 100) {
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 24);
}

TEST(PlayKlondike, WhereCardsMayGo) {
    Game game = open("klondike", 3);
    const uint8_t C = 0, D = 1, H = 2, S = 3;
    auto up = [](uint8_t rank, uint8_t suit) { return Card{true, suit, rank}; };
    Table table = game.table;
    for (Slot& slot : table.slots) slot.cards.clear();
    table.slots[0].cards = {Card{false, C, 9}};                   // stock
    table.slots[1].cards = {up(4, D), up(5, H)};                  // waste
    table.slots[2].cards = {up(1, C)};                            // foundations: the ace of clubs,
    table.slots[5].cards = {up(1, S), up(2, S), up(3, S), up(4, S), up(5, S)};  // spades to five
    table.slots[6].cards = {Card{false, D, 2}, up(6, S)};         // tableau
    table.slots[7].cards = {up(6, D)};
    table.slots[8].cards = {up(13, S), up(12, H), up(11, C)};
    table.slots[9].cards = {up(12, C), up(11, H)};

    struct Case {
        const char* what;
        size_t from;
        std::vector<Card> cards;  // bottom first
        size_t to;
        bool allowed;
    };
    const Case cases[] = {
        {"red five on black six", 1, {up(5, H)}, 6, true},
        {"red five on red six", 1, {up(5, H)}, 7, false},
        {"two cards off the waste", 1, {up(4, D), up(5, H)}, 6, false},
        {"jack on the queen of its colour", 8, {up(11, C)}, 9, false},
        {"king run into an empty pile", 8, {up(13, S), up(12, H), up(11, C)}, 10, true},
        {"queen run into an empty pile", 9, {up(12, C), up(11, H)}, 10, false},
        {"broken run", 8, {up(13, S), up(11, C)}, 10, false},
        {"face-down card", 6, {Card{false, D, 2}, up(6, S)}, 10, false},
        {"two of clubs on its ace", 6, {up(2, C)}, 2, true},
        {"two of diamonds on the ace of clubs", 6, {up(2, D)}, 2, false},
        {"ace on an empty foundation", 6, {up(1, H)}, 3, true},
        {"two on an empty foundation", 6, {up(2, H)}, 3, false},
        {"ace from the foundation onto a six", 2, {up(1, C)}, 7, false},
        {"five from the foundation onto a red six", 5, {up(5, S)}, 7, true},
        {"onto the stock", 1, {up(5, H)}, 0, false},
        {"onto the waste", 6, {up(6, S)}, 1, false},
        {"off the stock", 0, {up(9, C)}, 6, false},
        {"onto its own pile", 7, {up(6, D)}, 7, false},
    };
    for (const Case& c : cases) {
        Table probe = table;
        EXPECT_EQ(game.rules.droppable(probe, c.from, c.cards, c.to), c.allowed) << c.what;
    }
}

TEST(PlayKlondike, AVariantLoadsTheGameByIdAndChangesOneRule) {
    // Any card may fill an empty pile; everything else stays Klondike.
    const char* variant = "(load \"klondike\") (define (empty-tableau-accepts? card) #t)";
    auto opened = Game::open("variant", 3, test_loader({{"variant", variant}}));
    ASSERT_TRUE(opened) << opened.error().message;
    Game game = opened.take();
    EXPECT_EQ(game.table.slots.size(), 13u);
    EXPECT_TRUE(game.dealable);
    Table table = game.table;
    table.slots[10].cards.clear();
    const std::vector<Card> queen = {Card{true, 0, 12}};
    EXPECT_TRUE(game.rules.droppable(table, 12, queen, 10));
    EXPECT_FALSE(game.rules.droppable(table, 12, queen, 2));
}

TEST(PlayKlondike, TheLastCardHomeWinsTheGame) {
    Game game = open("klondike", 3);
    // Every card home but the king of spades, which lies alone on a pile.
    Table& table = game.table;
    for (Slot& slot : table.slots) slot.cards.clear();
    for (uint8_t suit = 0; suit < 4; ++suit)
        for (uint8_t rank = 1; rank <= 13; ++rank)
            if (!(suit == 3 && rank == 13)) table.slots[2 + suit].cards.push_back(Card{true, suit, rank});
    table.slots[8].cards.push_back(Card{true, 3, 13});
    game.start_playing();
    EXPECT_FALSE(drop(game, 8, 1, 2));  // not on the clubs
    EXPECT_EQ(game.state, GameState::Playing);
    game.double_click(8);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
    EXPECT_EQ(game.undo_stack.size(), 1u);
    game.undo();
    EXPECT_EQ(game.state, GameState::Playing);
    game.redo();
    EXPECT_EQ(game.state, GameState::Won);
}

// --- FreeCell: a small solver finds a solution with single-card moves; the
// test plays it through the engine and checks every position against the
// solver's own model.

using namespace freecell;

TEST(PlayFreeCell, ASolvedDealIsWonThroughTheEngine) {
    Game game = open("freecell", 5);
    Game probe = open("freecell", 5);
    ASSERT_EQ(game.table.slots.size(), 16u);
    expect_one_deck(game.table);
    // Seven cards on the first four piles, six on the others, less what went
    // home at once.
    size_t home = 0, dealt = 0;
    for (size_t f = 4; f < 8; ++f) home += game.table.slots[f].cards.size();
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_LE(game.table.slots[8 + i].cards.size(), i < 4 ? 7u : 6u);
        EXPECT_GE(game.table.slots[8 + i].cards.size() + home, i < 4 ? 7u : 6u);
        dealt += game.table.slots[8 + i].cards.size();
    }
    EXPECT_EQ(dealt + home, 52u);
    EXPECT_EQ(game.table.message, "Free cells: 4");
    EXPECT_FALSE(game.dealable);

    Position model = read_position(game.table);
    auto solution = solve(model);
    ASSERT_TRUE(solution) << "no solution found for the deal";
    int hints_checked = 0;
    for (const Move& m : *solution) {
        // The hint of every position names a legal move.
        std::string hint = game.rules.hint(game.table);
        if (hint.rfind("Move ", 0) == 0) {
            probe.table = game.table;
            probe.rules.restore_state(probe.table, game.rules.save_state(game.table));
            EXPECT_TRUE(play_move_hint(probe, hint)) << hint;
            ++hints_checked;
        }

        const Table before = game.table;
        auto [from, to] = slots_of(game.table, m);
        ASSERT_LT(from, 16u) << card_name(m.card) << " is on no top of the table";
        ASSERT_TRUE(drop(game, from, 1, to)) << card_name(m.card) << " from " << from << " to " << to;
        model = apply(model, m);
        ASSERT_TRUE(same_position(read_position(game.table), model)) << "after " << card_name(m.card);
        expect_one_deck(game.table);
        expect_undo_redo_exact(game, before);
    }
    EXPECT_GT(hints_checked, 10);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
    EXPECT_TRUE(game.rules.hint(game.table).starts_with("No moves"));
}

TEST(PlayFreeCell, RunsMoveAsFarAsCellsAndEmptyPilesAllow) {
    Game game = open("freecell", 2);
    const uint8_t clubs = 0, diamonds = 1, hearts = 2, spades = 3;
    const Card filler{true, clubs, 13};
    // A run of five on pile 8, from the nine of hearts down to the five of hearts.
    const std::vector<Card> run = {Card{true, hearts, 9}, Card{true, spades, 8}, Card{true, diamonds, 7},
                                   Card{true, clubs, 6}, Card{true, hearts, 5}};
    // For a run of k cards, a card its lowest card fits on.
    const Card onto[] = {{}, Card{true, spades, 6}, Card{true, hearts, 7}, Card{true, clubs, 8},
                         Card{true, diamonds, 9}, Card{true, spades, 10}};
    struct Case {
        int free_cells;
        int empty_piles;  // besides the target
        size_t run;
        bool target_empty;
        bool allowed;
    };
    // At most (free cells + 1) * 2^(empty piles) cards; an empty target does not count.
    const Case cases[] = {
        {0, 0, 1, false, true}, {0, 0, 2, false, false}, {1, 0, 2, false, true}, {1, 0, 3, false, false},
        {3, 0, 4, false, true}, {4, 0, 5, false, true},  {3, 0, 5, false, false}, {0, 1, 2, false, true},
        {0, 1, 3, false, false}, {1, 1, 4, false, true}, {1, 1, 5, false, false}, {0, 2, 4, false, true},
        {1, 0, 2, true, true},  {1, 0, 3, true, false},  {1, 1, 4, true, true},  {1, 1, 5, true, false},
    };
    for (const Case& c : cases) {
        Table table = game.table;
        for (Slot& slot : table.slots) slot.cards.clear();
        for (int i = c.free_cells; i < 4; ++i) table.slots[i].cards = {filler};
        table.slots[8].cards = run;
        if (!c.target_empty) table.slots[9].cards = {onto[c.run]};
        for (int i = c.empty_piles; i < 6; ++i) table.slots[10 + i].cards = {filler};
        std::vector<Card> lifted(run.end() - static_cast<std::ptrdiff_t>(c.run), run.end());
        EXPECT_EQ(game.rules.droppable(table, 8, lifted, 9), c.allowed)
            << c.free_cells << " cells, " << c.empty_piles << " piles, run " << c.run
            << (c.target_empty ? " to an empty pile" : "");
    }

    // A whole pile lifted leaves its pile empty, yet that pile cannot help
    // to move it: two cards go into the only other empty pile only through
    // a free cell.
    for (int free_cells : {0, 1}) {
        Table table = game.table;
        for (Slot& slot : table.slots) slot.cards = {filler};
        for (int i = 0; i < free_cells; ++i) table.slots[i].cards.clear();
        for (size_t f = 4; f < 8; ++f) table.slots[f].cards.clear();
        table.slots[8].cards.clear();  // the two cards below are all it held
        table.slots[9].cards.clear();
        const std::vector<Card> pile = {Card{true, clubs, 6}, Card{true, hearts, 5}};
        EXPECT_EQ(game.rules.droppable(table, 8, pile, 9), free_cells == 1) << free_cells << " free cells";
    }
}

}  // namespace
