// Hopscotch: stock 0, hand 1, foundations 2-5 (steps of 1 to 4), waste piles 6-9.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using namespace game_test;

// Checks a patience game whose four foundations count upwards by 1, 2, 3 and 4, passing from king
// back to ace. A card turned from the stock waits in the hand until it goes to a foundation or a
// waste pile; waste tops may go to a foundation but not to another waste pile. The tests set up
// positions directly, move cards with drop, click or double_click, and compare the state, the
// status line or the hint text.
constexpr size_t kStock = 0, kHand = 1, kFound = 2, kWaste = 6;

TEST(Hopscotch, BaseCardsStartTheFoundations) {
    Game game = open("hopscotch", 5);
    ASSERT_EQ(game.table.slots.size(), 10u);
    // The four base cards are taken out before the stock is formed: 48 + 4 = 52.
    EXPECT_EQ(slot_sizes(game.table), (std::vector<size_t>{48, 0, 1, 1, 1, 1, 0, 0, 0, 0}));
    for (size_t f = 0; f < 4; ++f) {
        const Card& base = game.table.slots[kFound + f].cards.at(0);
        EXPECT_EQ(base.rank, f + 1);
        EXPECT_TRUE(base.face_up);
    }
    // The next ranks are base plus step: 1 + 1, 2 + 2, 3 + 3 and 4 + 4.
    EXPECT_EQ(game.table.message, "Cards in stock: 48   Next: 2, 4, 6, 8");
    EXPECT_EQ(game.table.score, "0");
    EXPECT_TRUE(game.dealable);
}

TEST(Hopscotch, EachFoundationCountsByItsOwnStep) {
    // The full sequences, from the base card to the king.
    const char* sequences[4] = {"A 2 3 4 5 6 7 8 9 10 J Q K", "2 4 6 8 10 Q A 3 5 7 9 J K",
                                "3 6 9 Q 2 5 8 J A 4 7 10 K", "4 8 Q 3 7 J 2 6 10 A 5 9 K"};
    const char* suits = "CDHS";
    // Ranks past 13 wrap round. On the fourth foundation the queen is followed by 12 + 4 - 13 = 3.
    for (size_t f = 0; f < 4; ++f) {
        Game game = open("hopscotch", 1);
        clear_table(game);
        std::vector<std::string> ranks;
        std::istringstream in(sequences[f]);
        // Splitting at spaces keeps "10" together as one rank.
        for (std::string r; in >> r;) ranks.push_back(r);
        set_piles(game, {{kFound + f, ranks[0] + suits[f]}});
        for (size_t i = 1; i < ranks.size(); ++i) {
            // The look-ahead below is skipped for the king, so this is the card that gets dropped
            // in the last round. The hand holds hearts throughout while the base suits vary, which
            // shows that suit does not matter.
            set_piles(game, {{kHand, ranks[i] + "H"}});
            // The card one further along the sequence does not fit yet.
            if (i + 1 < ranks.size()) {
                set_piles(game, {{kHand, ranks[i + 1] + "H"}});
                EXPECT_FALSE(can_drop(game, kHand, 1, kFound + f)) << sequences[f] << " at " << i;
                set_piles(game, {{kHand, ranks[i] + "H"}});
            }
            ASSERT_TRUE(drop(game, kHand, 1, kFound + f)) << sequences[f] << " at " << i;
        }
        // After its king a foundation takes nothing.
        EXPECT_EQ(game.table.slots[kFound + f].cards.size(), 13u);
        // Counting on from the king by 1 to 4 would give ace, two, three or four. Refusing them
        // shows that the sequence stops at the king instead of wrapping again.
        for (const char* r : {"AH", "2H", "3H", "4H", "KH"}) {
            set_piles(game, {{kHand, r}});
            EXPECT_FALSE(can_drop(game, kHand, 1, kFound + f)) << r;
        }
    }
}

TEST(Hopscotch, WasteRulesAndStatus) {
    Game game = open("hopscotch", 1);
    clear_table(game);
    set_piles(game, {{kStock, "#9C"}, {kFound, "AC"}, {kFound + 1, "2D"}, {kFound + 2, "3H"}, {kFound + 3, "4S"},
                     {kHand, "JD"}, {kWaste, "KH 8C"}});
    EXPECT_TRUE(can_drop(game, kHand, 1, kWaste + 2));
    EXPECT_FALSE(can_drop(game, kHand, 1, kFound + 3));
    EXPECT_FALSE(can_drop(game, kWaste, 1, kWaste + 1));
    ASSERT_TRUE(drop(game, kWaste, 1, kFound + 3));  // 4 then 8 on the fourth foundation
    EXPECT_EQ(game.table.score, "1");
    // The eight moves the fourth foundation on to 8 + 4 = 12, the queen. The other three still
    // wait for their first card.
    EXPECT_EQ(game.table.message, "Cards in stock: 1   Next: 2, 4, 6, Q");
    EXPECT_FALSE(game.click(kStock));  // the hand is full
}

TEST(Hopscotch, WinAndLoss) {
    Game game = open("hopscotch", 1);
    clear_table(game);
    // Three foundations are complete and the fourth lacks its king, since 9 + 4 = 13.
    set_piles(game, {{kFound, "AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC"},
                     {kFound + 1, "2D 4D 6D 8D 10D QD AD 3D 5D 7D 9D JD KD"},
                     {kFound + 2, "3H 6H 9H QH 2H 5H 8H JH AH 4H 7H 10H KH"},
                     {kFound + 3, "4S 8S QS 3S 7S JS 2S 6S 10S AS 5S 9S"}, {kHand, "KS"}});
    game.start_playing();
    ASSERT_TRUE(game.click(kStock) == false);
    game.double_click(kHand);
    EXPECT_EQ(game.state, GameState::Won);
    // The base cards earn nothing, so a full game scores 52 - 4 = 48.
    EXPECT_EQ(game.table.score, "48");

    Game lost = open("hopscotch", 1);
    clear_table(lost);
    set_piles(lost, {{kFound, "AC"}, {kFound + 1, "2D"}, {kFound + 2, "3H"}, {kFound + 3, "4S"},
                     {kWaste, "9C"}, {kHand, "7D"}});
    lost.start_playing();
    // The stock is empty and the foundations want 2, 4, 6 and 8. With the seven placed, only a
    // nine and a seven lie on the waste, so nothing can be played.
    ASSERT_TRUE(drop(lost, kHand, 1, kWaste + 1));
    EXPECT_EQ(lost.state, GameState::Lost);  // nothing plays on its own here
}

TEST(Hopscotch, HintsKeepUrgentCardsUncovered) {
    Game game = open("hopscotch", 1);
    clear_table(game);
    set_piles(game, {{kStock, "#9C"}, {kFound, "AC"}, {kFound + 1, "2D"}, {kFound + 2, "3H"}, {kFound + 3, "4S"},
                     {kHand, "2S"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the two of spades onto the ace of clubs.");
    set_piles(game, {{kHand, "JS"}, {kWaste, "6C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the six of clubs onto the three of hearts.");
    // The jack is needed late; the five (next-but-one on the first
    // foundation) soon: the jack goes on a top needed later still, or into
    // an empty pile while two are free.
    set_piles(game, {{kWaste, "5C"}, {kWaste + 1, "KD"}});
    // The king comes last on all four foundations, so covering it with the jack delays nothing.
    EXPECT_EQ(game.rules.hint(game.table), "Move the jack of spades onto the king of diamonds.");
    // The fourth foundation needs the seven before the jack (8, Q, 3, 7, J), so the jack should
    // not cover it.
    set_piles(game, {{kWaste + 1, "7C"}});
    EXPECT_EQ(game.rules.hint(game.table), "Move the jack of spades onto an empty waste pile.");
    set_piles(game, {{kHand, ""}});
    EXPECT_EQ(game.rules.hint(game.table), "Turn a card from the stock.");
}

}  // namespace
