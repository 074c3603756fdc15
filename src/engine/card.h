#pragma once
// The records every part of the game engine shares: a card, a slot (one pile
// on the table) with its fan kind, and the card table itself. They are plain
// data; the rules host, the game state, the designs and the board work on them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every Qt header defines the keyword macro `slots`, which would swallow the
// table's field of that name. Define Qt's keyword macros now and drop that one
// (Qt's own headers use Q_SLOTS; so must any class declared after this).
#include <QtCore/qobjectdefs.h>
#undef slots

// One playing card: three bytes in this order. The shell hashes the bytes of
// every card to notice changes of the table, so the layout is part of the format.
struct Card {
    bool face_up = false;
    uint8_t suit = 0;  // 0 clubs, 1 diamonds, 2 hearts, 3 spades
    uint8_t rank = 0;  // 1 ace .. 13 king; 14 an ace played high; 0 a joker

    bool operator==(const Card&) const = default;
};
static_assert(sizeof(Card) == 3 && alignof(Card) == 1);

// How a slot shows its cards.
enum class SlotExpansion : uint64_t {
    Normal = 0,                  // only the top card
    Expanded = 1,                // all cards, fanned downwards
    ExpandedRight = 2,           // all cards, fanned to the right
    PartiallyExpanded = 3,       // the top `Slot::visible` cards, downwards
    PartiallyExpandedRight = 4,  // the top `Slot::visible` cards, to the right
};

// One pile position on the table. Its index in `Table::slots` is its id.
struct Slot {
    std::optional<double> x_expansion;  // fan factor override, right-fanned kinds
    std::optional<double> y_expansion;  // fan factor override, down-fanned kinds
    SlotExpansion expansion = SlotExpansion::Normal;
    uint64_t visible = 0;     // fanned top cards of the partial kinds; 0 means all
    std::vector<Card> cards;  // bottom card first
    double x = 0;             // column on the table, in card cells
    double y = 0;             // row on the table, in card cells

    bool operator==(const Slot&) const = default;
};

// The card table of one game.
struct Table {
    std::vector<Slot> slots;
    std::string score;    // shown as the score
    std::string message;  // shown in the status bar
    double width = 0;     // in card cells
    double height = 0;

    bool operator==(const Table&) const = default;
};

namespace card {

// The fan kind a slot's placement word selects: compared byte for byte, any
// other word is Normal.
SlotExpansion expansion_for(std::string_view placement_word);

// True for the two kinds that fan downwards, and for the two that fan right.
bool fans_down(SlotExpansion e);
bool fans_right(SlotExpansion e);
bool is_partial(SlotExpansion e);

}  // namespace card
