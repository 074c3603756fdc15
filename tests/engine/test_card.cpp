/*
 * Pins down the memory layout of a card, the exact words that choose how a slot spreads its cards,
 * and the empty state of a new slot and table.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "card.h"

// Copying out the raw bytes checks the order of the members in memory: swapping suit and rank
// would give 1, 12, 2 and fail.
TEST(Card, IsThreeBytesFaceUpSuitRank) {
    Card card{true, 2, 12};
    unsigned char bytes[3];
    std::memcpy(bytes, &card, sizeof bytes);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(bytes[2], 12);
}

// Matching is exact: a different case, a trailing space or an unknown word falls back to Normal.
TEST(Card, PlacementWordSelectsExpansion) {
    struct Case {
        const char* word;
        SlotExpansion expansion;
    } cases[] = {
        {"normal", SlotExpansion::Normal},
        {"expanded", SlotExpansion::Expanded},
        {"expanded-right", SlotExpansion::ExpandedRight},
        {"partially-expanded", SlotExpansion::PartiallyExpanded},
        {"partially-expanded-right", SlotExpansion::PartiallyExpandedRight},
        {"Expanded", SlotExpansion::Normal},  // case-sensitive
        {"expanded ", SlotExpansion::Normal},
        {"", SlotExpansion::Normal},
        {"tableau", SlotExpansion::Normal},
    };
    for (const Case& c : cases) EXPECT_EQ(card::expansion_for(c.word), c.expansion) << c.word;
}

TEST(Card, NewSlotAndTableAreEmpty) {
    Slot slot;
    EXPECT_FALSE(slot.x_expansion);
    EXPECT_FALSE(slot.y_expansion);
    EXPECT_EQ(slot.expansion, SlotExpansion::Normal);
    EXPECT_EQ(slot.visible, 0u);
    EXPECT_TRUE(slot.cards.empty());
    Table table;
    EXPECT_TRUE(table.slots.empty());
    EXPECT_EQ(table.width, 0.0);
    EXPECT_EQ(table.height, 0.0);
}
