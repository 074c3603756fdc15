/*
 * Turns a slot's placement word into its fan kind and sorts the kinds by direction and by how many
 * cards they show.
 */
#include "card.h"

namespace card {

SlotExpansion expansion_for(std::string_view word) {
    struct Entry {
        std::string_view word;
        SlotExpansion expansion;
    };
    static constexpr Entry table[] = {
        {"expanded", SlotExpansion::Expanded},
        {"expanded-right", SlotExpansion::ExpandedRight},
        {"partially-expanded", SlotExpansion::PartiallyExpanded},
        {"partially-expanded-right", SlotExpansion::PartiallyExpandedRight},
    };
    // Only an exact match counts: "Expanded" or an empty word falls through to Normal.
    for (const Entry& e : table)
        if (e.word == word) return e.expansion;
    return SlotExpansion::Normal;
}

bool fans_down(SlotExpansion e) {
    return e == SlotExpansion::Expanded || e == SlotExpansion::PartiallyExpanded;
}

bool fans_right(SlotExpansion e) {
    return e == SlotExpansion::ExpandedRight || e == SlotExpansion::PartiallyExpandedRight;
}

// Cuts across the two direction tests: PartiallyExpandedRight passes both this and fans_right.
bool is_partial(SlotExpansion e) {
    return e == SlotExpansion::PartiallyExpanded || e == SlotExpansion::PartiallyExpandedRight;
}

}  // namespace card
