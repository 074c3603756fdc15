// Valentine: stock 0, waste 1, piles 2-5.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game_fixture.h"
#include "game_search.h"
#include "hints_to_end.h"

namespace {

using namespace game_test;

constexpr size_t kStock = 0, kWaste = 1, kPile = 2;

const char* const kTurn = "Turn a card from the stock.";
const char* const kRedeal = "Redeal: the piles go under the stock and the waste card starts the first pile.";
const char* const kOver =
    "No line of play in sight adds to the runs: the game is over. Undo some moves or start a new game.";

// Some line of play from the table raises the score, as a search of 3,000
// positions finds: far more than the game's own look-ahead sees.
void expect_score_can_rise(Game& game) {
    game_test::Progress score{game_test::Progress::Kind::Score, {}, {}};
    score.bind(game);
    const game_test::SearchResult up = game_test::search_progress(game, score, 3000);
    EXPECT_EQ(up.answer, game_test::Answer::Yes) << game_test::show(game.table);
}

TEST(Valentine, DealsFourCardsAndTurnsOneAtATime) {
    Game game = open("valentine", 6);
    ASSERT_EQ(game.table.slots.size(), 6u);
    EXPECT_EQ(slot_sizes(game.table), (std::vector<size_t>{48, 0, 1, 1, 1, 1}));
    for (size_t p = kPile; p < kPile + 4; ++p) EXPECT_TRUE(game.table.slots[p].cards[0].face_up);
    EXPECT_EQ(game.table.message, "Cards in stock: 48   Redeals: 0");
    ASSERT_TRUE(game.dealable);
    ASSERT_TRUE(game.click(kStock));
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 1u);
    EXPECT_TRUE(game.table.slots[kWaste].cards[0].face_up);
}

TEST(Valentine, BuildingDownInSuit) {
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"the waste card on the card above it in suit", kWaste, 1, kPile, true},
        {"the waste card on another suit", kWaste, 1, kPile + 1, false},
        {"a run onto the card above its lowest card", kPile + 2, 2, kPile + 3, true},
        {"part of a run", kPile + 2, 1, kPile + 3, false},
        {"no wrap from ace to king", kPile + 1, 1, kPile + 3, false},
        {"onto the waste", kPile + 2, 1, kWaste, false},
        {"onto the stock", kWaste, 1, kStock, false},
    };
    for (const Case& c : cases) {
        Game game = open("valentine", 1);
        clear_table(game);
        set_piles(game, {{kStock, "#2C"}, {kWaste, "9H"}, {kPile, "10H"}, {kPile + 1, "KS AS"},
                         {kPile + 2, "5D 4D"}, {kPile + 3, "QC 6D"}});
        EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
        const Table before = game.table;
        EXPECT_EQ(drop(game, c.from, c.n, c.to), c.allowed) << c.what;
        if (c.allowed) expect_undo_redo_exact(game, before);
    }
}

TEST(Valentine, EmptyPilesTakeTheWasteCard) {
    Game game = open("valentine", 1);
    clear_table(game);
    set_piles(game, {{kStock, "#JD #3C"}, {kPile, "KH"}, {kPile + 1, "8S 7S"}, {kPile + 2, "9S"}, {kPile + 3, "2D"}});
    // The pile emptied by a move stays empty while the waste is empty...
    ASSERT_TRUE(drop(game, kPile + 2, 1, kPile + 1) == false);
    ASSERT_TRUE(drop(game, kPile + 1, 2, kPile + 2));
    EXPECT_TRUE(game.table.slots[kPile + 1].cards.empty());
    // ... and takes the next card turned.
    ASSERT_TRUE(game.click(kStock));
    EXPECT_TRUE(game.table.slots[kWaste].cards.empty());
    EXPECT_EQ(game.table.slots[kPile + 1].cards, cards("3C"));
}

TEST(Valentine, RedealPutsThePilesUnderTheStock) {
    Game game = open("valentine", 1);
    clear_table(game);
    set_piles(game, {{kStock, "#4C #5C"}, {kWaste, "JD"}, {kPile, "KH QH"}, {kPile + 1, "8S"},
                     {kPile + 2, "9S"}, {kPile + 3, "2D"}});
    ASSERT_TRUE(game.dealable);
    game.deal();
    // Stock bottom first: the last pile's top card at the very bottom, the
    // first pile's bottom card first of them to come back.
    EXPECT_EQ(game.table.slots[kStock].cards, cards("#2D #9S #8S #QH"));
    EXPECT_EQ(game.table.slots[kPile].cards, cards("JD"));
    EXPECT_EQ(game.table.slots[kPile + 1].cards, cards("5C"));
    EXPECT_EQ(game.table.slots[kPile + 2].cards, cards("4C"));
    EXPECT_EQ(game.table.slots[kPile + 3].cards, cards("KH"));
    EXPECT_TRUE(game.table.slots[kWaste].cards.empty());
    EXPECT_EQ(game.table.message, "Cards in stock: 4   Redeals: 1");
    EXPECT_EQ(game.table.score, "1");
}

TEST(Valentine, ScoreWinAndHints) {
    Game game = open("valentine", 1);
    clear_table(game);
    const char* runs[4] = {"KC QC JC 10C 9C 8C 7C 6C 5C 4C 3C 2C AC", "KD QD JD 10D 9D 8D 7D 6D 5D 4D 3D 2D AD",
                           "KH QH JH 10H 9H 8H 7H 6H 5H 4H 3H 2H", "KS QS JS 10S 9S 8S 7S 6S 5S 4S 3S 2S AS"};
    set_piles(game, {{kPile, runs[0]}, {kPile + 1, runs[1]}, {kPile + 2, runs[2]}, {kPile + 3, runs[3]},
                     {kWaste, "AH"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the ace of hearts onto the two of hearts.");
    game.start_playing();
    game.double_click(kWaste);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    Game hints = open("valentine", 1);
    clear_table(hints);
    set_piles(hints, {{kStock, "#2C"}, {kPile, "QH JH"}, {kPile + 1, "10H"}, {kPile + 2, "KD QD"}, {kPile + 3, "JD 10D"}});
    EXPECT_EQ(hints.rules.hint(hints.table), "Move the jack of diamonds onto the queen of diamonds.");
    set_piles(hints, {{kPile + 3, "AC"}});
    EXPECT_EQ(hints.rules.hint(hints.table), "Move the ten of hearts onto the jack of hearts.");
    set_piles(hints, {{kPile + 1, "10S"}, {kStock, "#JD"}});  // the jack, turned, fits the queen
    EXPECT_EQ(hints.rules.hint(hints.table), "Turn a card from the stock.");
    // The waste card fits nowhere; a redeal deals the king of hearts onto a
    // pile of its own.
    set_piles(hints, {{kStock, "#KH"}, {kWaste, "3H"}, {kPile, "4S"}, {kPile + 1, "9S"}, {kPile + 2, "5D"},
                      {kPile + 3, "7C"}});
    EXPECT_EQ(hints.rules.hint(hints.table).rfind("Redeal", 0), 0u);
    set_piles(hints, {{kStock, "#2C"}});  // nothing can raise the score again
    EXPECT_EQ(hints.rules.hint(hints.table), kOver);
}

// A deal goes on while some line of turns, moves and redeals can still raise
// the score, and ends when the cards could only go round and round.
TEST(Valentine, EndsWhenTheScoreCanRiseNoMore) {
    struct Case {
        const char* what;
        const char* stock;
        const char* waste;
        const char* piles[4];
        bool playing;
        const char* hint;
    };
    const Case cases[] = {
        {"no card ever fits another and the king lies in a pile", "#2H #4S", "", {"KH", "9S", "5D", "7C"}, false,
         kOver},
        {"the king comes round again from the stock", "#2H #KH", "", {"4S", "9S", "5D", "7C"}, true, kTurn},
        {"the queen of hearts is turned next and fits the king", "#2H #QH", "", {"KH", "9S", "5D", "7C"}, true,
         kTurn},
        {"the waste card fits the king", "#2H", "QH", {"KH", "9S", "5D", "7C"}, true,
         "Move the queen of hearts onto the king of hearts."},
    };
    for (const Case& c : cases) {
        Game game = open("valentine", 3);
        clear_table(game);
        set_piles(game, {{kStock, c.stock}, {kWaste, c.waste}});
        for (size_t i = 0; i < 4; ++i) set_piles(game, {{kPile + i, c.piles[i]}});
        game.start_playing();
        game.test_end_of_game();
        EXPECT_EQ(game.state == GameState::Playing, c.playing) << c.what;
        EXPECT_EQ(game.dealable, c.playing) << c.what;  // Deal is off once the game has ended
        EXPECT_EQ(game.rules.hint(game.table), c.hint) << c.what;
    }
}

// On the fourteenth deal no card ever fits another: dealing only turns the
// whole deck round, and used to go on for ever. Play by the hints and play by
// Deal alone both end it, without a position coming round again; undone, the
// game plays on.
TEST(Valentine, ADeadDealEnds) {
    Game game = open("valentine", 14);
    const game_test::HintPlay play = game_test::play_hints_to_end(game, 60, {kTurn, kRedeal});
    EXPECT_FALSE(play.repeated) << play.last_hint;
    EXPECT_EQ(game.state, GameState::Lost) << play.last_hint;
    EXPECT_FALSE(game.dealable);
    EXPECT_EQ(game.rules.hint(game.table), kOver);
    game.undo();
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_TRUE(game.dealable);

    Game dealt = open("valentine", 14);
    std::set<std::string> seen;
    for (int deals = 0; deals < 60 && dealt.state != GameState::Lost; ++deals) {
        ASSERT_TRUE(seen.insert(game_test::position_key(dealt.table)).second) << "after " << deals << " deals";
        ASSERT_TRUE(dealt.dealable);
        dealt.deal();
    }
    EXPECT_EQ(dealt.state, GameState::Lost);
}

// Seed 4 turned four cards without a place for any and was declared lost,
// though a few redeals bring the cards round to where they build again: a
// search that runs out of room proves nothing, so play goes on, and a line
// to a higher score is there to find.
TEST(Valentine, PlayGoesOnWhereTheSearchCannotTell) {
    Game game = open("valentine", 4);
    const game_test::HintPlay play = game_test::play_hints_to_end(game, 6, {kTurn, kRedeal});
    ASSERT_EQ(play.moves, 6) << play.last_hint;
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_TRUE(game.dealable);
    EXPECT_NE(game.rules.hint(game.table), kOver);
    // A line of 46 moves, found among some 2,500 positions, raises the score.
    if (game_test::kTrimmedPlay) return;  // too far for the checked build
    expect_score_can_rise(game);
}

// Random play of deal 34 came back to this position (Deal the only move)
// after it had turned the ten of clubs here before, and the game was
// declared lost because Deal leads back to where the game has been. Yet
// there the player may choose otherwise: two Deals on, the six of hearts
// turned fits the seven, and a line of some forty moves raises the score,
// farther than the look-ahead sees. Passing a position again proves nothing;
// the game plays on, and the hint offers the turn.
TEST(Valentine, ComingBackToAPositionIsNoLoss) {
    const char* const stock =
        "#3D #9D #JH #6D #6C #JD #5S #8S #QD #10D #AD #3C #6S #7S #QH #7C #5D #KC #7D #5C #9S #QS #10H #4D #3S #4H "
        "#8H #AC #2D #AS #5H #8C #9H #9C #KS #3H #2C #KD #4C #8D #4S #JC #2H #6H #7H #2S #10S #10C";
    Game game = open("valentine", 34);
    clear_table(game);
    auto lay_out = [&] {
        set_piles(game, {{kStock, stock}, {kWaste, ""}, {kPile, "AH"}, {kPile + 1, "JS"}, {kPile + 2, "KH"},
                         {kPile + 3, "QC"}});
    };
    lay_out();
    game.start_playing();
    // The ten of clubs turned, then a redeal: the game has been where Deal
    // leads from the layout.
    game.deal();
    ASSERT_EQ(game.table.slots[kWaste].cards, cards("10C"));
    game.deal();
    ASSERT_EQ(game.table.slots[kPile + 3].cards, cards("7H"));
    lay_out();
    game.test_end_of_game();
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_TRUE(game.dealable);
    EXPECT_EQ(game.rules.hint(game.table), kTurn);
    if (game_test::kTrimmedPlay) return;  // too far for the checked build
    expect_score_can_rise(game);
}

// Deals 8, 15 and 20 build runs that a redeal takes apart again, and
// their turns and redeals bring the cards back round to where the game has
// been. Followed for hundreds of moves, the hints never lead back to a
// position, and the game stays in play while a line up is in sight.
TEST(Valentine, HintsNeverComeRound) {
    for (uint64_t seed : {8u, 15u, 20u}) {
        SCOPED_TRACE(seed);
        Game game = open("valentine", seed);
        const game_test::HintPlay play = game_test::play_hints_to_end(game, 280, {kTurn, kRedeal});
        EXPECT_FALSE(play.repeated) << "after " << play.moves << " moves: " << play.last_hint;
        EXPECT_EQ(game.state, GameState::Playing) << "after " << play.moves << " moves: " << play.last_hint;
    }
}

// Deal 215 ends after its first turn and redeal. The card knows no forced
// loss, but the end is no reading of the past: every position play can
// reach from there is seen, and none scores higher, so none is won.
TEST(Valentine, Deal215EndsWhereNoPositionPlayCanReachScoresHigher) {
    Game game = open("valentine", 215);
    game.deal();
    game.deal();
    ASSERT_EQ(game.state, GameState::Lost);
    game_test::Progress score{game_test::Progress::Kind::Score, {}, {}};
    score.bind(game);
    const game_test::SearchResult up = game_test::search_progress(game, score, 20000);
    EXPECT_EQ(up.answer, game_test::Answer::No) << up.nodes << " positions\n" << game_test::show(game.table);
}

}  // namespace
