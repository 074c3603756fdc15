// Klondike: stock 0, waste 1, foundations 2-5, tableau 6-12. The end of the
// game and the hint; the rest is played in test_play.cpp.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game.h"
#include "game_fixture.h"
#include "hint_play.h"
#include "klondike_family.h"
#include "lookahead_moves.h"

namespace {

using game_test::open;
using game_test::set_piles;

// The checked build plays too few steps to use it.
[[maybe_unused]] size_t cards_home(const Game& game) {
    size_t n = 0;
    for (size_t f = 2; f < 6; ++f) n += game.table.slots[f].cards.size();
    return n;
}

// Seed 4 played by the hints came to this position: the four of clubs lies
// under a run that can move onto the four of spades, and then every card
// can go home. Moving part of a run to free a card for a foundation keeps
// the game going, the hint offers it, and the hints then win the game.
TEST(Klondike, MovingPartOfARunToFreeACardForAFoundationKeepsTheGameGoing) {
    Game game = open("klondike", 4);
    game_test::clear_table(game);
    set_piles(game, {{1, "KD 3S 9D KH 5C 10S 8C"},
                     {2, "AH 2H 3H 4H"},
                     {3, "AC 2C 3C"},
                     {6, "KC QD JS 10D 9C 8H"},
                     {7, "JC 10H 9S 8D 7C 6H 5S"},
                     {8, "KS"},
                     {9, "#JD #2D #QH 4C 3D 2S"},
                     {10, "#6D 4S"},
                     {11, "#AS #AD #5D QC JH 10C 9H 8S 7D 6S"},
                     {12, "#5H #QS #7S #4D 7H 6C"}});
    game.start_playing();
    game.test_end_of_game();
    ASSERT_EQ(game.state, GameState::Playing);
    EXPECT_TRUE(game.dealable);
    EXPECT_EQ(game.rules.hint(game.table), "Move the three of diamonds onto the four of spades.");
    game_test::play_hints(game, 400, std::vector<std::string>{"Deal a new card from the stock.",
                                                              "Turn the waste back over into the stock."});
#ifndef VORNELLE_SANITIZE  // there play_hints stops after a few steps
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(cards_home(game), 52u);
#else
    EXPECT_EQ(game.state, GameState::Playing);
#endif
}

// When nothing can go home any more, the game ends Lost even with cards in
// the stock, and then Deal is off and the hint says so.
TEST(Klondike, LostWithCardsInTheStockTurnsDealOff) {
    klondike_family::expect_lost_with_deal_off("klondike", "#2C #QS");
}

// A card taken back from a foundation that lets a run move on and turn up a
// card keeps the game going; the hints take that line and win.
TEST(Klondike, TakingACardBackFromAFoundationCanKeepTheGameGoing) {
    klondike_family::check_return_line("klondike", {{2, 3, 4, 5}, {6, 7, 8, 9, 10, 11, 12}},
                                       klondike_family::Line::FaceDown, "Move the six of diamonds onto the seven of clubs.");
}

// A line that takes two cards back, one onto the other, before a run can
// move on and turn up a card: the hints follow it to its end, and never send
// the first card straight home again once it is back on the tableau. The
// card turned up (the ace of hearts) goes home, then the four of spades
// under it, the five and the two cards taken back follow; the eight is left.
TEST(Klondike, HintsFollowALineThatTakesTwoCardsBack) {
    Game game = open("klondike", 4);
    game_test::clear_table(game);
    set_piles(game, {{2, "AC 2C 3C 4C 5C 6C 7C"},
                     {3, "AD 2D 3D 4D 5D 6D"},
                     {5, "AS 2S 3S"},
                     {6, "8D"},
                     {7, "#4S #AH 5S"}});
    game.start_playing();
    const char* const hints[] = {
        "Move the seven of clubs onto the eight of diamonds.",
        "Move the six of diamonds onto the seven of clubs.",
        "Move the five of spades onto the six of diamonds.",
    };
    for (const char* hint : hints) {
        game.test_end_of_game();
        ASSERT_EQ(game.state, GameState::Playing) << hint;
        ASSERT_EQ(game.rules.hint(game.table), hint);
        ASSERT_TRUE(game_test::play_move_hint(game, hint)) << hint;
    }
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(klondike_family::follow_move_hints(game, 10), 5);
    EXPECT_EQ(game.state, GameState::Lost);
    EXPECT_EQ(game.table.score, "19");
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

// Deal 18 by the hints comes to where a stock card fits only by going back
// to a position it has been in: the game now ends there.
TEST(Klondike, HintsNeverDealRoundAndRound) { klondike_family::expect_hints_end_without_repeat("klondike", 18); }

// The look-ahead of the games built on Klondike's moves files the piles by
// the rank of the card each takes and asks the rules only about those: along
// the hints of a deal of each, its moves are exactly the drags onto a tableau
// pile that the board takes (a pile of the wrong rank left out, say a King
// on an Ace in Agnes, which builds round the corner, or an empty pile that
// takes any card, shows here).
using lookahead::MoveKey;

long slot_itself(Game&, size_t slot) { return static_cast<long>(slot); }

// Every drag from the waste, a foundation or a tableau pile onto a tableau
// pile that the board takes.
std::set<MoveKey> board_moves(Game& game) {
    const std::optional<scheme::Value> types = game.rules.call_named(game.table, "pile-types");
    const std::vector<scheme::Value> roles = types ? types->to_vec().value_or(std::vector<scheme::Value>{})
                                                   : std::vector<scheme::Value>{};
    EXPECT_EQ(roles.size(), game.table.slots.size());
    auto role = [&](size_t slot) { return slot < roles.size() ? roles[slot].repr() : std::string(); };
    std::set<MoveKey> out;
    for (size_t from = 0; from < roles.size(); ++from) {
        if (role(from) == "stock") continue;
        const size_t most = role(from) == "tableau" ? game.table.slots[from].cards.size() : 1;
        for (size_t n = 1; n <= most; ++n)
            for (size_t to = 0; to < roles.size(); ++to)
                if (to != from && role(to) == "tableau" && game_test::can_drop(game, from, n, to))
                    out.insert({from, n, static_cast<long>(to)});
    }
    return out;
}

TEST(Klondike, TheLookAheadTriesEveryDragOntoATableauPileAlongTheHints) {
    struct Case {
        const char* id;
        uint64_t seed;
        const char* procedure;
    };
    const Case cases[] = {
        {"klondike", 18, "search-moves"}, {"saratoga", 7, "search-moves"},       {"jumbo", 1, "search-moves"},
        {"hamilton", 8, "search-moves"},  {"agnes", 3, "moves-between-piles"},
    };
    const std::vector<std::string> deals = {"Deal a new card from the stock.",
                                            "Deal the next three cards from the stock.",
                                            "Turn the waste back over into the stock.",
                                            "Deal a new card onto every pile."};
    for (const Case& c : cases) {
        Game game = open(c.id, c.seed);
        game.start_playing();
        int checked = 0;
        for (int step = 0; step < 30 && game.state == GameState::Playing; ++step) {
            EXPECT_EQ(lookahead::script_moves(game, c.procedure, slot_itself), board_moves(game))
                << c.id << " step " << step;
            ++checked;
            if (game_test::play_hints(game, 2, deals) == 0) break;
        }
        EXPECT_GT(checked, 5) << c.id;
    }
}

}  // namespace
