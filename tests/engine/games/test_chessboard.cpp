// Chessboard: foundations 0-3, tableau 4-13.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "hints_to_end.h"
#include "hint_play.h"

namespace {

using game_test::clear_table;
using game_test::can_drop;
using game_test::cards;
using game_test::drop;
using game_test::open;
using game_test::set_piles;

// Checks the opening layout: four empty foundations and ten face-up piles.
TEST(Chessboard, TenPilesAndNoBaseYet) {
    Game game = open("chessboard", 7);
    ASSERT_EQ(game.table.slots.size(), 14u);
    for (size_t f = 0; f < 4; ++f) EXPECT_TRUE(game.table.slots[f].cards.empty());
    for (size_t i = 0; i < 10; ++i) {
        const Slot& pile = game.table.slots[4 + i];
        // The first pile and the sixth get the two cards left over: 2 piles of 6 and 8 of 5 make
        // 52.
        EXPECT_EQ(pile.cards.size(), (i == 0 || i == 5) ? 6u : 5u) << "pile " << i;
        EXPECT_EQ(pile.expansion, SlotExpansion::Expanded);
        for (const Card& c : pile.cards) EXPECT_TRUE(c.face_up);
    }
    EXPECT_EQ(game.table.message, "Foundations: 0/52  Base: none");
    EXPECT_EQ(game.table.score, "0");
    EXPECT_FALSE(game.dealable);
    // The hint starts a foundation.
    EXPECT_TRUE(game.rules.hint(game.table).ends_with(" onto an empty foundation."));
}

// Checks single-card moves on one fixed table. Slots 12 and 13 and the four foundations are left
// empty, so they can serve as targets.
TEST(Chessboard, MovesInSuitUpOrDownRoundTheCorner) {
    Game game = open("chessboard", 1);
    clear_table(game);
    set_piles(game, {{4, "KH"}, {5, "5C AH"}, {6, "9S"}, {7, "10S 8S"}, {8, "KD"}, {9, "QD 2D"},
                     {10, "AD"}, {11, "9H"}});
    struct Case {
        const char* what;
        size_t from, n, to;
        bool allowed;
    };
    const Case cases[] = {
        {"ace on king of its suit", 5, 1, 4, true},
        {"king on ace of its suit", 4, 1, 5, true},
        {"eight on nine of its suit", 7, 1, 6, true},
        {"nine on eight of its suit", 6, 1, 7, true},
        {"nine of hearts on the eight of spades", 11, 1, 7, false},
        {"two ranks apart", 9, 1, 8, false},
        {"any card into an empty pile", 9, 1, 12, true},
        {"any rank starts the first foundation", 11, 1, 0, true},
        {"two cards at once", 7, 2, 12, false},
    };
    // Ace and king count as neighbours, in both directions. That does not stretch to two steps:
    // the two of diamonds is refused on the king of diamonds because the ace lies between them.
    // The same two may go into empty pile 12, but the pair from pile 7 may not, since cards move
    // one at a time.
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, c.n, c.to), c.allowed) << c.what;
}

// Follows the base from unset, through the first card home, and back to unset by undo.
TEST(Chessboard, TheFirstFoundationCardSetsTheBase) {
    Game game = open("chessboard", 2);
    clear_table(game);
    // Each automatic move is set up here: the king of hearts is on top of pile 5 and goes at once,
    // while the ace of hearts is held under the queen of clubs until she leaves.
    set_piles(game, {{4, "QD QH"}, {5, "3C KH"}, {6, "JS"}, {7, "2C AH QC"}});
    game.start_playing();
    const Table before = game.table;
    ASSERT_TRUE(drop(game, 4, 1, 0));
    // The king of hearts follows the queen home by itself; the queen of
    // diamonds, a base card, waits.
    EXPECT_EQ(game.table.slots[0].cards, cards("QH KH"));
    EXPECT_EQ(game.table.slots[4].cards, cards("QD"));
    EXPECT_EQ(game.table.slots[5].cards, cards("3C"));
    EXPECT_EQ(game.table.message, "Foundations: 2/52  Base: Queen");
    EXPECT_FALSE(can_drop(game, 6, 1, 1));  // a jack may not start a foundation now
    // The queen of diamonds has the base rank, so she may start a foundation, but she does not go
    // up by herself as the king of hearts did.
    EXPECT_TRUE(can_drop(game, 4, 1, 1));
    ASSERT_TRUE(drop(game, 7, 1, 1));       // the queen of clubs starts another
    EXPECT_EQ(game.table.slots[0].cards, cards("QH KH AH"));  // round the corner, by itself
    EXPECT_EQ(game.table.slots[7].cards, cards("2C"));
    // Each undo takes back a drop together with the automatic moves it set off, so two undos
    // return four cards: the two queens, the king and the ace of hearts.
    game.undo();
    game.undo();
    EXPECT_EQ(game.table, before);
    EXPECT_EQ(game.table.message, "Foundations: 0/52  Base: none");
    // The base belongs to what undo restores, so the jack refused above is allowed again.
    EXPECT_TRUE(can_drop(game, 6, 1, 1));  // any rank again
}

// With this option the base is fixed at the ace and suits no longer run round the corner.
TEST(Chessboard, FortressRulesOption) {
    Game game = open("chessboard", 3);
    std::vector<GameOption> options = game.rules.options(game.table);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].text, "Fortress rules");
    game.set_option(0, true);
    // A new deal is made after setting the option, and the checks on the base read that deal.
    ASSERT_EQ(game.deal_with_seed(3), std::nullopt);
    // Only the text from "Base" on is compared, because aces may go home by themselves during the
    // deal and change the count before it. The loop below skips empty foundations for the same
    // reason.
    EXPECT_EQ(game.table.message.substr(game.table.message.find("Base")), "Base: Ace");
    for (size_t f = 0; f < 4; ++f)
        if (!game.table.slots[f].cards.empty()) {
            EXPECT_EQ(game.table.slots[f].cards.front().rank, 1);
        }
    clear_table(game);
    set_piles(game, {{4, "KH"}, {5, "5C AH"}, {6, "9S"}, {7, "10S 8S"}, {8, "QD"}});
    EXPECT_FALSE(can_drop(game, 5, 1, 4));  // no ace on a king
    EXPECT_FALSE(can_drop(game, 4, 1, 5));  // no king on an ace
    EXPECT_TRUE(can_drop(game, 7, 1, 6));
    EXPECT_FALSE(can_drop(game, 8, 1, 0));  // only aces start foundations
    game.start_playing();
    // The eight goes on the nine only to make a move: the ace of hearts was already on top of pile
    // 5, and goes home after the drop.
    ASSERT_TRUE(drop(game, 7, 1, 6));
    EXPECT_EQ(game.table.slots[0].cards, cards("AH"));  // the ace went up by itself
}

// Builds a game one card from the end, then one where the last useful move has just been made.
TEST(Chessboard, WinAndLoss) {
    Game game = open("chessboard", 4);
    clear_table(game);
    // Base five: each foundation holds five to king, ace to four.
    const std::string ranks[] = {"5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2", "3", "4"};
    const char suits[] = {'C', 'D', 'H', 'S'};
    for (size_t s = 0; s < 4; ++s) {
        std::string pile;
        // Suit index 2 is hearts, which stops after twelve cards, at the three. That makes 51
        // cards home and leaves the four of hearts, placed on pile 9, as the winning card.
        for (size_t r = 0; r < (s == 2 ? 12u : 13u); ++r) pile += ranks[r] + suits[s] + " ";
        game.table.slots[s].cards = cards(pile);
    }
    set_piles(game, {{9, "4H"}});
    game.start_playing();
    game.double_click(9);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    Game stuck = open("chessboard", 4);
    clear_table(stuck);
    // After the nine of diamonds goes on the ten, the tops are clubs 3, J and 9, diamonds 9,
    // hearts Q, 3 and 6, spades 6, 3 and Q. No two of one suit are neighbours, no pile is empty,
    // and the foundations want the eight of clubs or another seven, so the game is lost.
    set_piles(stuck, {{0, "7C"}, {4, "3C 9D"}, {5, "4D 10D"}, {6, "QH"}, {7, "6S"}, {8, "3H"}, {9, "6H"},
                      {10, "3S"}, {11, "QS"}, {12, "JC"}, {13, "9C"}});
    stuck.start_playing();
    ASSERT_TRUE(drop(stuck, 4, 1, 5));
    EXPECT_EQ(stuck.state, GameState::Lost);
}

TEST(Chessboard, HintsNameLegalMoves) {
    int moves = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        Game game = open("chessboard", seed);
        moves += game_test::play_hints(game, 80);
    }
    // The count is a sum over three deals, so a single deal may stop early without failing the
    // test.
    EXPECT_GT(moves, 15);
}

// Play by the hints ends in a win or a loss without ever coming back to a
// position.
TEST(Chessboard, PlayByTheHintsEnds) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Game game = open("chessboard", seed);
        const game_test::HintPlay follow = game_test::play_hints_to_end(game, 400);
        EXPECT_FALSE(follow.repeated) << "seed " << seed << ": " << follow.last_hint;
        // A repeated position fails in each build, but reaching the end is only required when play
        // is not trimmed.
        if (!game_test::kTrimmedPlay) {
            EXPECT_TRUE(follow.ended) << "seed " << seed << ": " << follow.last_hint;
        }
    }
}

}  // namespace
