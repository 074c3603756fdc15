// Poker: stock 0; the grid cell of row r, column c is slot 1 + 5r + c.
#include <gtest/gtest.h>

#include <functional>

#include "game_fixture.h"

namespace {

using namespace game_test;

constexpr size_t kStock = 0;
// Rows and columns count from 0, so at(0, 0) is slot 1, at(2, 3) is slot 14 and at(4, 4) is slot
// 25, the last of the 26.
constexpr size_t at(size_t row, size_t col) { return 1 + 5 * row + col; }

TEST(Poker, TheStockShowsItsTopCardAndTheGridIsEmpty) {
    Game game = open("poker", 2);
    ASSERT_EQ(game.table.slots.size(), 26u);
    const auto& stock = game.table.slots[kStock].cards;
    ASSERT_EQ(stock.size(), 52u);
    EXPECT_TRUE(stock.back().face_up);
    for (size_t i = 0; i + 1 < stock.size(); ++i) EXPECT_FALSE(stock[i].face_up);
    for (size_t r = 0; r < 5; ++r)
        for (size_t c = 0; c < 5; ++c) {
            EXPECT_TRUE(game.table.slots[at(r, c)].cards.empty());
            EXPECT_EQ(game.table.slots[at(r, c)].x, 2.0 + static_cast<double>(c));
            EXPECT_EQ(game.table.slots[at(r, c)].y, static_cast<double>(r));
        }
    EXPECT_EQ(game.table.score, "0");
    EXPECT_EQ(game.table.message, "Target: 200");
    EXPECT_FALSE(game.dealable);
}

TEST(Poker, TheCardGoesIntoAnyEmptyCellAndTheNextTurnsUp) {
    Game game = open("poker", 2);
    const Card first = game.table.slots[kStock].cards.back();
    // Index 50 lies just under the top of the 52-card stock. Both cards are copied now because the
    // drop below changes the stock.
    const Card second = game.table.slots[kStock].cards[50];
    game.start_playing();
    const Table before = game.table;
    ASSERT_TRUE(drop(game, kStock, 1, at(2, 3)));
    EXPECT_EQ(game.table.slots[at(2, 3)].cards, (std::vector<Card>{first}));
    // The copy in second was taken while that card lay face down, so the expected card is built
    // anew with face_up set.
    EXPECT_EQ(game.table.slots[kStock].cards.back(), (Card{true, second.suit, second.rank}));
    expect_undo_redo_exact(game, before);
    // This relies on the undo and redo check leaving the card placed.
    EXPECT_FALSE(can_drop(game, kStock, 1, at(2, 3)));  // taken
    EXPECT_FALSE(game.drag_valid(at(2, 3), 0));          // placed cards stay
    ASSERT_TRUE(game.click(at(0, 0)));                   // a click places the card too
    EXPECT_EQ(game.table.slots[at(0, 0)].cards.size(), 1u);
    EXPECT_FALSE(game.click(at(0, 0)));
}

TEST(Poker, EachLineScoresItsHandInAmericanOrEnglishPoints) {
    // An ace may end a straight low (A 2 3 4 5) or high (10 J Q K A), but a run through it, Q K A
    // 2 3, scores 0.
    struct Case {
        const char* four;  // row 0, columns 0-3
        const char* fifth;  // the stock card, placed in column 4
        int american, english;
    } cases[] = {
        {"10H JH QH KH", "AH", 100, 30}, {"5S 6S 7S 8S", "9S", 75, 30}, {"9C 9D 9H 9S", "2C", 50, 16},
        {"9C 9D 9H 2S", "2C", 25, 10},   {"2D 5D 9D JD", "KD", 20, 5},  {"AC 2D 3H 4S", "5C", 15, 12},
        {"10C JD QH KS", "AC", 15, 12},  {"QC KD AH 2S", "3C", 0, 0},   {"7C 7D 7H 2S", "KC", 10, 6},
        {"7C 7D 2H 2S", "KC", 5, 3},     {"7C 7D 3H 2S", "KC", 2, 1},   {"7C 9D 3H 2S", "KC", 0, 0},
    };
    for (bool english : {false, true}) {
        Game game = open("poker", 2);
        if (english) {
            // Option 1 switches to the English points. The fresh deal after it brings the lower
            // target, 70 instead of 200.
            game.set_option(1, true);
            ASSERT_EQ(game.deal_with_seed(2), std::nullopt);
            EXPECT_EQ(game.table.score, "0");
    EXPECT_EQ(game.table.message, "Target: 70");
        }
        for (const Case& c : cases) {
            // With the rest of the grid empty, each column holds at most one card, so the score is
            // that of row 0 alone.
            clear_table(game);
            std::vector<Card> row = cards(c.four);
            for (size_t col = 0; col < 4; ++col) game.table.slots[at(0, col)].cards = {row[col]};
            game.table.slots[kStock].cards = cards(std::string("#2C ") + c.fifth);
            ASSERT_TRUE(game.click(at(0, 4)));
            EXPECT_EQ(game.table.score, std::to_string(english ? c.english : c.american)) << c.four << " " << c.fifth;
        }
        // An unfinished line counts its pairs at once, but no flush or straight.
        clear_table(game);
        set_piles(game, {{at(1, 1), "7C"}, {at(3, 2), "2D"}, {at(3, 3), "3D"}, {kStock, "#9C 4D 7S"}});
        // The seven of spades joins the seven of clubs in row 1 for one pair. In its column it
        // meets only the two of diamonds, which adds nothing.
        ASSERT_TRUE(game.click(at(1, 2)));
        EXPECT_EQ(game.table.score, english ? "1" : "2");
        // The four of diamonds makes 2 3 4 in one suit, yet the score stays at the one pair.
        ASSERT_TRUE(game.click(at(3, 4)));
        EXPECT_EQ(game.table.score, english ? "1" : "2");
    }
}

// Fills the grid but the cell (4, 4); the stock holds the last card.
void fill_grid(Game& game, const std::function<std::string(size_t, size_t)>& name, const std::string& last) {
    clear_table(game);
    for (size_t r = 0; r < 5; ++r)
        for (size_t c = 0; c < 5; ++c)
            if (r < 4 || c < 4) game.table.slots[at(r, c)].cards = cards(name(r, c));
    // The three of clubs lies face down under the last card, so the stock still has a card to look
    // at after the final placement.
    game.table.slots[kStock].cards = cards("#3C " + last);
}

TEST(Poker, TheFullGridWinsAtTheTargetAndLosesBelowIt) {
    Game game = open("poker", 2);
    // Rows 0 to 3 run from 2 to 6 in four suits. Row 4 is clubs again, so it takes 7 to J to avoid
    // repeating row 0.
    const char* const ranks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J"};
    const char* const suits[] = {"C", "D", "H", "S", "C"};
    // Straight flushes in every row: far above 200.
    fill_grid(game, [&](size_t r, size_t c) { return std::string(ranks[c + (r == 4 ? 5 : 0)]) + suits[r]; }, "JC");
    game.start_playing();
    ASSERT_TRUE(game.click(at(4, 4)));
    EXPECT_EQ(game.state, GameState::Won);
    // The rows give 5 x 75, and the columns, each with four of a kind, 5 x 50: 625 in all.
    EXPECT_GE(std::stoi(game.table.score), 200);
    EXPECT_FALSE(game.table.slots[kStock].cards.back().face_up);  // the rest of the deck stays unused

    // No pair, straight or flush in any line.
    Game lost = open("poker", 2);
    const char* const even[] = {"2", "4", "6", "8", "10"};
    // Each row and column gets all five even ranks once, so no pair and no straight. The suits
    // step by two along a row, as in C H C H C, and by one down a column, so no flush either. The
    // last card, name(4, 4), is the eight of clubs.
    auto name = [&](size_t r, size_t c) { return std::string(even[(r + c) % 5]) + "CDHS"[(r + 2 * c) % 4]; };
    fill_grid(lost, name, name(4, 4));
    lost.start_playing();
    ASSERT_TRUE(lost.click(at(4, 4)));
    EXPECT_EQ(lost.table.score, "0");
    EXPECT_EQ(lost.state, GameState::Lost);
}

TEST(Poker, TheHintPicksTheCellThatGainsMost) {
    Game game = open("poker", 2);
    clear_table(game);
    // Three of a kind in row 2, and in column 5 a heart as well.
    set_piles(game, {{at(1, 0), "7C"}, {at(1, 1), "7D"}, {at(3, 4), "KH"}, {kStock, "#2C 7H"}});
    // Any free cell of row 2 makes the three sevens. Column 5 wins the tie through the king of
    // hearts there. The hint counts from 1, so this is at(1, 4).
    EXPECT_EQ(game.rules.hint(game.table), "Move the seven of hearts onto the empty cell in row 2, column 5.");
    // With no points to gain, the first cell of a column of its suit.
    set_piles(game, {{at(1, 0), ""}, {at(1, 1), ""}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the seven of hearts onto the empty cell in row 1, column 5.");
}

// Plays deals by their hints: 25 placements fill the grid and end the game.
TEST(Poker, FollowingTheHintsFillsTheGrid) {
    for (uint64_t seed : {1, 2, 3}) {
        Game game = open("poker", seed);
        game.start_playing();
        for (int step = 0; step < 25; ++step) {
            const std::string hint = game.rules.hint(game.table);
            const std::string row = "the empty cell in row ";
            size_t named = hint.find(row);
            // This must stop the test before the parsing below, as npos plus a length would wrap
            // round to a small, wrong offset.
            ASSERT_NE(named, std::string::npos) << hint;
            // stoul stops at the first character that is not a digit, so the text after the number
            // does no harm. Taking 1 off turns the hint's count into the index at() wants.
            size_t r = std::stoul(hint.substr(named + row.size())) - 1;
            size_t c = std::stoul(hint.substr(hint.find("column ") + 7)) - 1;
            ASSERT_TRUE(game.click(at(r, c))) << hint;
        }
        // Either result will do: the test asks that the hints lead to legal placements and a
        // finished game, not that they reach the target.
        EXPECT_TRUE(game.state == GameState::Won || game.state == GameState::Lost) << "seed " << seed;
        EXPECT_EQ(game.rules.hint(game.table), "The grid is full. Start a new game.");
    }
}

}  // namespace
