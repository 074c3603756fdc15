// Accordion: the row is slots 0-51 (thirteen to a line); the stock, with the
// stock option, is slot 52.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using namespace game_test;

// The slot whose top card is named name, or the table's slot count.
size_t slot_of(const Game& game, const std::string& name) {
    for (size_t s = 0; s < game.table.slots.size(); ++s) {
        const auto& cards = game.table.slots[s].cards;
        if (!cards.empty() && cards.back().face_up && card_name(cards.back()) == name) return s;
    }
    return game.table.slots.size();
}

// "Move X onto Y." split into X and Y; empty strings for another sentence.
std::pair<std::string, std::string> move_hint(const std::string& hint) {
    const std::string prefix = "Move ", middle = " onto ";
    size_t at = hint.find(middle);
    if (hint.rfind(prefix, 0) != 0 || at == std::string::npos || hint.back() != '.') return {};
    return {hint.substr(prefix.size(), at - prefix.size()), hint.substr(at + middle.size(), hint.size() - 1 - at - middle.size())};
}

void set_row(Game& game, const std::vector<std::string_view>& piles) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
    for (size_t i = 0; i < piles.size(); ++i) game.table.slots[i].cards = cards(piles[i]);
}

TEST(Accordion, DealsTheDeckInOneRowOfFiftyTwoPiles) {
    Game game = open("accordion", 2);
    ASSERT_EQ(game.table.slots.size(), 52u);
    for (size_t i = 0; i < 52; ++i) {
        const Slot& slot = game.table.slots[i];
        ASSERT_EQ(slot.cards.size(), 1u);
        EXPECT_TRUE(slot.cards[0].face_up);
        EXPECT_EQ(slot.x, static_cast<double>(i % 13));
        EXPECT_EQ(slot.y, static_cast<double>(1 + i / 13));
    }
    EXPECT_EQ(game.table.message, "Piles left: 52");
    EXPECT_EQ(game.table.score, "0");
    EXPECT_FALSE(game.dealable);
}

TEST(Accordion, APileGoesOneOrThreePlacesLeftOntoAMatchingCard) {
    Game game = open("accordion", 2);
    set_row(game, {"3H", "9C", "2D", "KH", "9D 3C", "2H"});
    struct Case {
        size_t from, to;
        bool allowed;
        const char* what;
    } cases[] = {
        {1, 0, false, "nine on three of another suit"},
        {3, 0, true, "same suit three places left"},
        {4, 1, true, "same suit three places left, off a pile of two"},
        {4, 3, false, "no match one place left"},
        {5, 2, true, "same rank three places left"},
        {5, 3, false, "a match two places left"},
        {5, 4, false, "no match one place left"},
        {0, 3, false, "rightwards"},
        {5, 6, false, "into an empty place"},
    };
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, 1, c.to), c.allowed) << c.what;
    EXPECT_FALSE(game.drag_valid(4, 0));  // the pile follows its top card; it is not lifted whole
}

TEST(Accordion, TheWholePileMovesAndTheRowClosesUp) {
    Game game = open("accordion", 2);
    set_row(game, {"3H", "9C", "2D", "KH", "9D 3C", "2H"});
    const Table before = game.table;
    game.start_playing();
    ASSERT_TRUE(drop(game, 4, 1, 1));
    EXPECT_EQ(game.table.slots[1].cards, cards("9C 9D 3C"));
    EXPECT_EQ(game.table.slots[4].cards, cards("2H"));
    EXPECT_TRUE(game.table.slots[5].cards.empty());
    EXPECT_EQ(game.table.message, "Piles left: 5");
    EXPECT_EQ(game.table.score, "47");
    expect_undo_redo_exact(game, before);

    // A double click takes the long jump when both are open.
    set_row(game, {"5S", "9H", "5D", "5C"});
    game.double_click(3);
    EXPECT_EQ(game.table.slots[0].cards, cards("5S 5C"));
    EXPECT_EQ(game.table.slots[2].cards, cards("5D"));
    EXPECT_TRUE(game.table.slots[3].cards.empty());
    game.double_click(1);  // nine of hearts matches nothing
    EXPECT_EQ(game.table.slots[1].cards, cards("9H"));
}

TEST(Accordion, OnePileWinsAndAStuckRowLoses) {
    Game game = open("accordion", 2);
    set_row(game, {"AH", "2S 2H"});
    game.start_playing();
    ASSERT_TRUE(drop(game, 1, 1, 0));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "51");

    Game lost = open("accordion", 2);
    set_row(lost, {"AH", "2S", "3S"});
    lost.start_playing();
    ASSERT_TRUE(drop(lost, 2, 1, 1));
    EXPECT_EQ(lost.state, GameState::Lost);
}

TEST(Accordion, TheHintPrefersAMoveThatOpensAnother) {
    Game game = open("accordion", 2);
    // The six of clubs onto the eight of clubs leaves no move; the eight of
    // clubs onto the eight of spades leaves the six of clubs a match.
    set_row(game, {"AS", "2D", "8S", "8C", "6C"});
    EXPECT_EQ(game.rules.hint(game.table), "Move the eight of clubs onto the eight of spades.");
    set_row(game, {"AS", "2D", "3H"});
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
}

TEST(Accordion, TheStockOptionDealsCardsToTheEndOfTheRow) {
    Game game = open("accordion", 2);
    game.set_option(0, true);
    ASSERT_EQ(game.deal_with_seed(2), std::nullopt);
    ASSERT_EQ(game.table.slots.size(), 53u);
    EXPECT_EQ(game.table.slots[52].cards.size(), 52u);
    EXPECT_EQ(game.table.slots[52].x, 0.0);
    EXPECT_EQ(game.table.slots[52].y, 0.0);
    for (size_t i = 0; i < 52; ++i) EXPECT_TRUE(game.table.slots[i].cards.empty());
    EXPECT_TRUE(game.dealable);
    EXPECT_EQ(game.table.score, "0");
    const Card next = game.table.slots[52].cards.back();
    ASSERT_TRUE(game.click(52));
    game.deal();
    EXPECT_EQ(game.table.slots[0].cards, (std::vector<Card>{Card{true, next.suit, next.rank}}));
    EXPECT_EQ(game.table.slots[1].cards.size(), 1u);
    EXPECT_EQ(game.table.message, "Piles left: 2   Stock left: 50");
    EXPECT_NE(game.state, GameState::Lost);  // a stock left is never a lost game
}

// Plays deals by their hints: each names a legal move, and the game ends.
TEST(Accordion, FollowingTheHintsPlaysLegalMovesToTheEnd) {
    for (uint64_t seed : {1, 2, 3}) {
        Game game = open("accordion", seed);
        game.start_playing();
        int moves = 0;
        for (int step = 0; step < 60 && game.state == GameState::Playing; ++step) {
            const std::string hint = game.rules.hint(game.table);
            auto [what, where] = move_hint(hint);
            ASSERT_FALSE(what.empty()) << hint;
            ASSERT_TRUE(drop(game, slot_of(game, what), 1, slot_of(game, where))) << hint;
            ++moves;
        }
        EXPECT_EQ(moves, 52 - static_cast<int>(std::stoi(game.table.message.substr(12)))) << game.table.message;
        EXPECT_TRUE(game.state == GameState::Won || game.state == GameState::Lost) << "seed " << seed;
        EXPECT_EQ(total_cards(game.table), 52u);
    }
}

}  // namespace
