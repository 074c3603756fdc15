// Kings Audience: antechamber cells 0-15, royal piles 16-19, jack foundations
// 20-23, stock 24, waste 25.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using namespace game_test;

// The slot whose top card is named name, or the table's slot count.
size_t slot_of(const Game& game, const std::string& name) {
    // Slots are scanned from 0 up, so if two tops share a name, the lower slot wins. A face-down
    // stock top is passed over, while the waste's top can be found like any cell.
    for (size_t s = 0; s < game.table.slots.size(); ++s) {
        const auto& cards = game.table.slots[s].cards;
        if (!cards.empty() && cards.back().face_up && card_name(cards.back()) == name) return s;
    }
    // One past the last index means not found, so a caller must not index slots with it.
    return game.table.slots.size();
}

// "Move X onto Y." split into X and Y; empty strings for another sentence.
std::pair<std::string, std::string> move_hint(const std::string& hint) {
    const std::string prefix = "Move ", middle = " onto ";
    size_t at = hint.find(middle);
    // Searching with rfind from position 0 matches the prefix at the very start or not at all.
    // That test comes first, so back() is not reached for an empty hint.
    if (hint.rfind(prefix, 0) != 0 || at == std::string::npos || hint.back() != '.') return {};
    // In "Move the ten of clubs onto the jack of clubs." the middle starts at 21, so X is the 16
    // characters from 5 and Y the 17 from 27, without the full stop. Both keep their "the", which
    // slot_of needs to match card_name.
    return {hint.substr(prefix.size(), at - prefix.size()), hint.substr(at + middle.size(), hint.size() - 1 - at - middle.size())};
}

constexpr size_t kStock = 24, kWaste = 25;

// Every antechamber cell holds the five of clubs unless the test says
// otherwise; the chamber, stock and waste are empty.
void set_audience(Game& game, const std::vector<std::pair<size_t, std::string_view>>& piles) {
    // Clearing every slot first lets a test call this again in the middle of a game without cards
    // left over from the last position.
    for (Slot& slot : game.table.slots) slot.cards.clear();
    // A five neither pairs nor fits a foundation that wants a ten, so the filler offers no move.
    // It also keeps the cells occupied, since an empty one would be refilled from the waste or
    // stock.
    for (size_t cell = 0; cell < 16; ++cell) game.table.slots[cell].cards = cards("5C");
    // The test's own piles come last so that they replace the filler in the cells they name.
    set_piles(game, piles);
}

TEST(KingsAudience, SixteenCellsAroundAnEmptyChamber) {
    Game game = open("kings-audience", 3);
    ASSERT_EQ(game.table.slots.size(), 26u);
    for (size_t cell = 0; cell < 16; ++cell) {
        const Slot& slot = game.table.slots[cell];
        ASSERT_EQ(slot.cards.size(), 1u);
        EXPECT_TRUE(slot.cards[0].face_up);
        // The cells lie on the rim of a 5 by 5 grid, which has 25 - 9 = 16 places; the nine inside
        // are the chamber.
        EXPECT_TRUE(slot.x == 0 || slot.x == 4 || slot.y == 0 || slot.y == 4) << cell;
    }
    for (size_t pile = 16; pile < 24; ++pile) EXPECT_TRUE(game.table.slots[pile].cards.empty());
    EXPECT_EQ(game.table.slots[16].x, 1.0);
    EXPECT_EQ(game.table.slots[20].x, 2.0);
    EXPECT_EQ(game.table.slots[20].y, 1.0);
    // One deck less the sixteen cells: 52 - 16 = 36.
    EXPECT_EQ(game.table.slots[kStock].cards.size(), 36u);
    EXPECT_EQ(game.table.score, "0");
    EXPECT_EQ(game.table.message, "Stock left: 36");
    // All the cells are full, so the card dealt stays in the waste.
    ASSERT_TRUE(game.click(kStock));
    EXPECT_EQ(game.table.slots[kWaste].cards.size(), 1u);
    EXPECT_TRUE(game.table.slots[kWaste].cards[0].face_up);
}

TEST(KingsAudience, PairsEnterTogetherAndJackPilesBuildDownInSuit) {
    Game game = open("kings-audience", 3);
    set_audience(game, {{0, "KH"}, {1, "QH"}, {2, "JS"}, {3, "AS"}, {4, "10S"}, {5, "QD"}, {6, "9C"},
                        {20, "AC JC"}, {kWaste, "10C"}});
    struct Case {
        size_t from, to;
        bool allowed;
        const char* what;
    } cases[] = {
        {0, 16, true, "king to an empty royal pile, its queen free"},
        {1, 16, true, "queen to an empty royal pile, its king free"},
        {0, 1, true, "king onto its queen"},
        {5, 16, false, "queen whose king is not free"},
        {0, 21, false, "king to a jack foundation"},
        {2, 21, true, "jack to an empty jack foundation, its ace free"},
        {3, 2, true, "ace onto its jack"},
        {2, 16, false, "jack to a royal pile"},
        {0, 2, false, "king onto a jack"},
        {kWaste, 20, true, "ten of clubs onto the jack of clubs"},
        {4, 20, false, "ten of spades onto the jack of clubs"},
        {6, 20, false, "nine onto a jack"},
        {4, 21, false, "ten to an empty jack foundation"},
        {6, 7, false, "one cell onto another"},
    };
    // No case plays its move, so all of them are judged against the one position set above.
    for (const Case& c : cases) EXPECT_EQ(can_drop(game, c.from, 1, c.to), c.allowed) << c.what;
    EXPECT_FALSE(game.drag_valid(kStock, 0));
    EXPECT_FALSE(game.drag_valid(20, 1));
}

TEST(KingsAudience, EmptiedCellsRefillFromTheWasteThenTheStock) {
    Game game = open("kings-audience", 3);
    set_audience(game, {{0, "KH"}, {1, "QH"}, {kWaste, "10C"}, {kStock, "#2D #3D"}});
    game.start_playing();
    // Copied ahead of the drop, so the undo check below covers the refilled cells as well as the
    // pair.
    const Table before = game.table;
    // Dropping the king on the queen's cell sends both to the first royal pile, queen below. That
    // empties two cells: cell 0 takes the waste's only card, and cell 1 then has to take the
    // stock's top, the last one listed.
    ASSERT_TRUE(drop(game, 0, 1, 1));
    EXPECT_EQ(game.table.slots[16].cards, cards("QH KH"));
    EXPECT_EQ(game.table.slots[0].cards, cards("10C"));
    EXPECT_EQ(game.table.slots[1].cards, cards("3D"));
    EXPECT_TRUE(game.table.slots[kWaste].cards.empty());
    EXPECT_EQ(game.table.score, "2");
    EXPECT_EQ(game.table.message, "Stock left: 1");
    expect_undo_redo_exact(game, before);

    // A double click makes the jack-ace pair, then builds the ten on it.
    set_audience(game, {{2, "AS"}, {kWaste, "JS"}, {5, "10S"}, {20, "AC JC"}, {kStock, "#2D #3D #4D"}});
    // The jack comes from the waste and leaves it empty, so the ace's cell is filled from the
    // stock.
    game.double_click(kWaste);
    EXPECT_EQ(game.table.slots[21].cards, cards("AS JS"));
    EXPECT_EQ(game.table.slots[2].cards, cards("4D"));
    game.double_click(5);
    EXPECT_EQ(game.table.slots[21].cards, cards("AS JS 10S"));
    EXPECT_EQ(game.table.slots[5].cards, cards("3D"));
    // The score counts the cards in the chamber: two clubs and three spades.
    EXPECT_EQ(game.table.score, "5");
}

TEST(KingsAudience, HintsFollowTheFoundationThenJackThenKingPairsThenDeal) {
    Game game = open("kings-audience", 3);
    set_audience(game, {{0, "KH"}, {1, "QH"}, {2, "AS"}, {3, "JS"}, {4, "10C"}, {20, "AC JC"}, {kStock, "#2D"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the ten of clubs onto the jack of clubs.");
    // Each change from here on takes away the move just named, so that the next kind of hint
    // shows.
    set_piles(game, {{4, "5C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the jack of spades and the ace of spades into the chamber together.");
    set_piles(game, {{3, "5C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the king of hearts and the queen of hearts into the chamber together.");
    // The queen of hearts has lost her king and the two of diamonds in the stock fits nowhere, so
    // a stock that still holds a card is not enough for a deal hint.
    set_piles(game, {{0, "5C"}});
    EXPECT_EQ(game.rules.hint(game.table), "No moves are left. Undo some moves or start a new game.");
    set_piles(game, {{kStock, "#9C #10C #2D"}});  // the ten of clubs will come up
    EXPECT_EQ(game.rules.hint(game.table), "Deal a new card from the stock.");
}

// Dealing only changes the waste's top card, so the game ends as soon as no
// stock card would make a move with the antechamber; Deal is then off.
// Random legal play of seed 1 once left the game going here.
TEST(KingsAudience, EndsWhenNoStockCardCanEnterThoughTheStockHasCards) {
    Game game = open("kings-audience", 1);
    set_audience(game, {{0, "7D"}, {1, "9C"}, {2, "4D"}, {3, "8H"}, {4, "8D"}, {5, "5S"}, {6, "6S"},
                        {7, "6D"}, {8, "9S"}, {9, "4C"}, {10, "5D"}, {11, "9D"}, {12, "3C"}, {13, "2D"},
                        {14, "KS"}, {15, "5H"}, {18, "QD KD"}, {20, "AC JC"}, {21, "AD JD"}, {23, "AH JH"},
                        {kStock, "#7H #4H #2C"},
                        {kWaste, "7S 9H 2S 3H 10C 8C 2H 3S 3D QH QS 6H 5C AS 7C 6C 4S QC 8S 10D JS 10S 10H KH KC"}});
    struct Case {
        const char* stock;
        GameState state;
    } cases[] = {
        {"#7H #4H #2C", GameState::Lost},     // no card continues a jack or pairs with a cell
        {"#7H #10D #2C", GameState::Playing},  // the ten of diamonds continues its jack
        {"#QS #4H #2C", GameState::Playing},   // the queen of spades pairs with the king in a cell
    };
    // Three foundations want the tens of clubs, diamonds and hearts, but those in the waste lie
    // under a king that cannot move, so they don't count. In the two cases still Playing the
    // useful card is not the stock's top, so the whole stock has to be looked at.
    for (const Case& c : cases) {
        set_piles(game, {{kStock, c.stock}});
        // The case before may have left the game Lost, so the state is set back by hand.
        game.state = GameState::Playing;
        game.test_end_of_game();
        EXPECT_EQ(game.state, c.state) << c.stock;
        EXPECT_EQ(game.dealable, c.state == GameState::Playing) << c.stock;
        EXPECT_EQ(game.rules.hint(game.table) == "Deal a new card from the stock.", c.state == GameState::Playing)
            << c.stock;
    }
}

TEST(KingsAudience, AFullChamberWinsAndAnEmptyStockWithNoMoveLoses) {
    Game game = open("kings-audience", 3);
    set_audience(game, {{16, "QC KC"}, {17, "QD KD"}, {18, "QH KH"}, {19, "QS KS"},
                        {20, "AC JC 10C 9C 8C 7C 6C 5C 4C 3C 2C"},
                        {21, "AD JD 10D 9D 8D 7D 6D 5D 4D 3D 2D"},
                        {22, "AH JH 10H 9H 8H 7H 6H 5H 4H 3H 2H"},
                        {23, "AS JS 10S 9S 8S 7S 6S 5S 4S 3S"}});
    // The filler fives must go: the chamber holds 8 + 33 + 10 = 51 cards, and the two of spades is
    // the 52nd.
    for (size_t cell = 0; cell < 16; ++cell) game.table.slots[cell].cards.clear();
    game.table.slots[7].cards = cards("2S");
    game.start_playing();
    ASSERT_TRUE(drop(game, 7, 1, 23));
    EXPECT_EQ(game.state, GameState::Won);
    EXPECT_EQ(game.table.score, "52");

    Game lost = open("kings-audience", 3);
    set_audience(lost, {{kStock, "#9D"}});
    lost.start_playing();
    // The nine of diamonds meets empty foundations and a ring of fives, and the stock is now used
    // up.
    lost.deal();
    EXPECT_EQ(lost.state, GameState::Lost);
}

// Plays deals by their hints: each names a legal move, and the game ends.
TEST(KingsAudience, FollowingTheHintsPlaysLegalMovesToTheEnd) {
    for (uint64_t seed : {1, 2, 3}) {
        Game game = open("kings-audience", seed);
        game.start_playing();
        int moves = 0;
        // A deal uses up one of 36 stock cards and a move brings at least one of 52 cards into the
        // chamber, so a game stays well under 200 steps; the cap stops hints that make no headway.
        for (int step = 0; step < 200 && game.state == GameState::Playing; ++step) {
            const std::string hint = game.rules.hint(game.table);
            if (hint == "Deal a new card from the stock.") {
                ASSERT_TRUE(game.dealable);
                game.deal();
                continue;
            }
            const std::string together = " into the chamber together.";
            if (hint.ends_with(together)) {
                // The first card's name runs from 5 to " and ": for "the jack of spades" that is
                // 23 - 5 = 18 characters.
                std::string first = hint.substr(5, hint.find(" and ") - 5);
                const Table before = game.table;
                game.double_click(slot_of(game, first));
                // A pair hint names no target, so a double click plays it and a changed table
                // shows that it did something.
                ASSERT_NE(game.table, before) << hint;
            } else {
                auto [what, where] = move_hint(hint);
                // A hint that no moves are left also splits into nothing, so it fails here if the
                // game still counts as Playing.
                ASSERT_FALSE(what.empty()) << hint;
                ASSERT_TRUE(drop(game, slot_of(game, what), 1, slot_of(game, where))) << hint;
            }
            ++moves;
        }
        EXPECT_GT(moves, 0);
        EXPECT_TRUE(game.state == GameState::Won || game.state == GameState::Lost) << "seed " << seed;
        // Refills and deals must neither lose nor double a card.
        EXPECT_EQ(total_cards(game.table), 52u);
    }
}

}  // namespace
