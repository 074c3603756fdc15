// Auld Lang Syne: stock 0, foundations 1-4, tableau 5-8.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using namespace game_test;

// The slot whose top card is named name, or the table's slot count.
size_t slot_of(const Game& game, const std::string& name) {
    // The scan relies on a card being on top of one slot at most and returns the first match.
    // Buried cards and a face-down top never match, so the stock can't be taken for a source.
    for (size_t s = 0; s < game.table.slots.size(); ++s) {
        const auto& cards = game.table.slots[s].cards;
        if (!cards.empty() && cards.back().face_up && card_name(cards.back()) == name) return s;
    }
    return game.table.slots.size();
}

// "Move X onto Y." split into X and Y; empty strings for another sentence.
std::pair<std::string, std::string> move_hint(const std::string& hint) {
    // For "Move the two of spades onto the ace of clubs." the middle starts at 22, so the first
    // part is the 17 characters from 5 and the second the 16 from 28, which leaves the full stop
    // out.
    const std::string prefix = "Move ", middle = " onto ";
    size_t at = hint.find(middle);
    // The prefix test runs first, so an empty hint is turned away before back() is called on it.
    // The deal hint also contains " onto " and is rejected by its first word.
    if (hint.rfind(prefix, 0) != 0 || at == std::string::npos || hint.back() != '.') return {};
    return {hint.substr(prefix.size(), at - prefix.size()), hint.substr(at + middle.size(), hint.size() - 1 - at - middle.size())};
}

TEST(AuldLangSyne, TheAcesStartTheFoundationsAndOneRowIsDealt) {
    Game game = open("auld-lang-syne", 3);
    ASSERT_EQ(game.table.slots.size(), 9u);
    for (size_t f = 1; f <= 4; ++f) {
        ASSERT_EQ(game.table.slots[f].cards.size(), 1u);
        EXPECT_EQ(game.table.slots[f].cards[0].rank, 1);
        EXPECT_TRUE(game.table.slots[f].cards[0].face_up);
    }
    for (size_t t = 5; t <= 8; ++t) {
        ASSERT_EQ(game.table.slots[t].cards.size(), 1u);
        EXPECT_TRUE(game.table.slots[t].cards[0].face_up);
        EXPECT_NE(game.table.slots[t].cards[0].rank, 1);
        EXPECT_EQ(game.table.slots[t].expansion, SlotExpansion::Expanded);
    }
    // 52 cards less four aces and four dealt leave 44, which is eleven rows of four.
    EXPECT_EQ(game.table.slots[0].cards.size(), 44u);
    EXPECT_EQ(game.table.message, "Foundations: 4/52  Deals left: 11");
    EXPECT_EQ(game.table.score, "4");

    // Every deal covers each pile with one more card, eleven times.
    int deals = 0;
    // The bound ends the loop even if dealable stays true; the count of 11 would then fail.
    while (game.dealable && deals < 20) {
        game.deal();
        ++deals;
    }
    EXPECT_EQ(deals, 11);
    for (size_t t = 5; t <= 8; ++t) EXPECT_EQ(game.table.slots[t].cards.size(), 12u);
    EXPECT_EQ(game.table.message, "Foundations: 4/52  Deals left: 0");
}

TEST(AuldLangSyne, FoundationsBuildUpRegardlessOfSuitOrInSuitByOption) {
    Game game = open("auld-lang-syne", 3);
    clear_table(game);
    set_piles(game, {{0, "#9C"}, {1, "AC 2D"}, {2, "AD"}, {5, "KS 3H"}, {6, "2S"}, {7, "AH"}, {8, "3D"}});
    struct Case {
        size_t from, to;
        bool regardless, in_suit;
        const char* what;
    } cases[] = {
        {5, 1, true, false, "three of hearts on the two of diamonds"},
        {8, 1, true, true, "three of diamonds on the two of diamonds"},
        {5, 2, false, false, "three on an ace"},
        {6, 2, true, false, "two of spades on the ace of diamonds"},
        {7, 3, true, true, "an ace on an empty foundation"},
        {6, 3, false, false, "a two on an empty foundation"},
        {6, 5, false, false, "onto another pile"},
        {1, 3, false, false, "off a foundation"},
    };
    // The same table of cases serves both rules: the three of hearts on the two of diamonds and
    // the two of spades on the ace of diamonds are the ones whose answer changes with the option.
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, 1, c.to), c.regardless) << c.what;
    // Index 0 in pile 5 is the king under the three of hearts, and in slot 0 the face-down stock
    // card.
    EXPECT_FALSE(game.drag_valid(5, 0));
    EXPECT_FALSE(game.drag_valid(0, 0));

    game.set_option(1, true);  // Build in suit
    // Dealing again replaces the table, so the position has to be laid out a second time.
    ASSERT_EQ(game.deal_with_seed(3), std::nullopt);
    clear_table(game);
    set_piles(game, {{0, "#9C"}, {1, "AC 2D"}, {2, "AD"}, {5, "KS 3H"}, {6, "2S"}, {7, "AH"}, {8, "3D"}});
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, 1, c.to), c.in_suit) << c.what << " (in suit)";
}

TEST(AuldLangSyne, TamOShanterDealsTheAcesWithTheRest) {
    Game game = open("auld-lang-syne", 3);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(3), std::nullopt);
    for (size_t f = 1; f <= 4; ++f) EXPECT_TRUE(game.table.slots[f].cards.empty());
    EXPECT_EQ(game.table.slots[0].cards.size(), 48u);
    // With no ace set aside, 48 cards stay in the stock, enough for twelve deals.
    EXPECT_EQ(game.table.message, "Foundations: 0/52  Deals left: 12");
}

TEST(AuldLangSyne, DoubleClickSendsHomeTheLastCardWinsAndAnEmptyStockLoses) {
    Game game = open("auld-lang-syne", 3);
    clear_table(game);
    set_piles(game, {{1, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC"},
                     {2, "AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD QD KD"},
                     {3, "AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH QH KH"},
                     {4, "AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS QS"},
                     {6, "KS"}});
    game.start_playing();
    // Copied after play has started, so the undo check compares against the position just before
    // the double click.
    const Table before = game.table;
    game.double_click(6);
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");
    expect_undo_redo_exact(game, before);

    Game lost = open("auld-lang-syne", 3);
    clear_table(lost);
    set_piles(lost, {{1, "AC 2H"}, {2, "AD"}, {3, "AH"}, {4, "AS"}, {5, "5C 4C"}, {6, "KS 3S"}, {0, "#9H #9D #9S #9C"}});
    lost.start_playing();
    EXPECT_EQ(lost.rules.hint(lost.table), "Move the three of spades onto the two of hearts.");
    // The hinted move is passed over on purpose: the deal buries the playable three of spades.
    lost.deal();  // four nines cover the piles; nothing fits and the stock is out
    EXPECT_EQ(lost.state, GameState::Lost);
}

TEST(AuldLangSyne, TheHintPrefersACardThatUncoversAnotherPlay) {
    Game game = open("auld-lang-syne", 3);
    clear_table(game);
    set_piles(game, {{1, "AC"}, {2, "AD"}, {3, "AH"}, {4, "AS"}, {5, "9H 2D"}, {6, "3C 2S"}, {0, "#9C"}});
    // Either two fits an ace, but the two of spades uncovers the three of clubs, which can follow
    // it; under the two of diamonds lies only a nine.
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of spades onto the ace of clubs.");
    set_piles(game, {{5, ""}, {6, "9C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card onto each pile.");
}

// Plays deals by their hints: each names a legal move, and the game ends.
TEST(AuldLangSyne, FollowingTheHintsPlaysLegalMovesToTheEnd) {
    for (uint64_t seed : {1, 2, 3}) {
        Game game = open("auld-lang-syne", seed);
        game.start_playing();
        int moves = 0;
        // At most 48 cards can go home and 11 deals be made, 59 steps, so a game still running
        // after 200 fails the state check below.
        for (int step = 0; step < 200 && game.state == GameState::Playing; ++step) {
            const std::string hint = game.rules.hint(game.table);
            auto [what, where] = move_hint(hint);
            if (hint == "Deal a new card onto each pile.") {
                ASSERT_TRUE(game.dealable);
                game.deal();
                continue;
            }
            ASSERT_FALSE(what.empty()) << hint;
            size_t from = slot_of(game, what);
            // An empty foundation has no top card to look up, so the search for one starts at slot
            // 1.
            size_t to = where == "an empty foundation" ? 1 : slot_of(game, where);
            while (where == "an empty foundation" && to < 5 && !game.table.slots[to].cards.empty()) ++to;
            ASSERT_TRUE(drop(game, from, 1, to)) << hint;
            ++moves;
        }
        // Deals are not counted, so hints that did nothing but deal would fail here.
        EXPECT_GT(moves, 0);
        EXPECT_TRUE(game.state == GameState::Won || game.state == GameState::Lost) << "seed " << seed;
        EXPECT_EQ(total_cards(game.table), 52u);
    }
}

}  // namespace
