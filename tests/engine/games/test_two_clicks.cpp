// The pairing games take a pair by two clicks as well as by a drag, whether
// click-to-move is on or not: the first click picks a card, the second click,
// on its partner, does what dragging the first card there would do.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "game_fixture.h"

namespace {

using namespace game_test;

// Two single top cards that the game lets one drag onto the other, and a
// third top card that is no partner of the first; searched over the slots.
struct Pairing {
    size_t first, partner;
    std::optional<size_t> stranger;
};

std::optional<Pairing> find_pairing(Game& game) {
    const size_t slots = game.table.slots.size();
    for (size_t a = 0; a < slots; ++a) {
        if (game.table.slots[a].cards.empty()) continue;
        for (size_t b = 0; b < slots; ++b) {
            if (b == a || game.table.slots[b].cards.empty() || !can_drop(game, a, 1, b)) continue;
            Pairing found{a, b, std::nullopt};
            for (size_t c = 0; c < slots; ++c)
                if (c != a && c != b && !game.table.slots[c].cards.empty() && !can_drop(game, a, 1, c) &&
                    game.drag_valid(c, game.table.slots[c].cards.size() - 1))
                    found.stranger = c;
            return found;
        }
    }
    return std::nullopt;
}

class TwoClicks : public testing::TestWithParam<const char*> {};

TEST_P(TwoClicks, FirstClickPicksSecondClickOnThePartnerMoves) {
    const std::string id = GetParam();
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Game game = open(id, seed);
        std::optional<Pairing> pairing = find_pairing(game);
        if (!pairing) continue;

        // What the drag makes of this position.
        Game dragged = open(id, seed);
        ASSERT_TRUE(drop(dragged, pairing->first, 1, pairing->partner));

        const Table dealt = game.table;
        EXPECT_FALSE(game.click(pairing->first)) << id << " seed " << seed;
        EXPECT_EQ(game.table, dealt) << "a first click only picks the card";
        if (pairing->stranger) {
            // A click on a card that is no partner picks that card instead.
            EXPECT_FALSE(game.click(*pairing->stranger));
            EXPECT_EQ(game.table, dealt);
            EXPECT_FALSE(game.click(pairing->partner) && game.table == dragged.table)
                << id << ": the pick was not forgotten";
            game = open(id, seed);
            EXPECT_FALSE(game.click(pairing->first));
        }
        EXPECT_TRUE(game.click(pairing->partner)) << id << " seed " << seed;
        EXPECT_EQ(game.table, dragged.table) << id << " seed " << seed;
        game.undo();
        EXPECT_EQ(game.table, dealt);
        return;
    }
    FAIL() << id << ": no deal of the first twenty offers a pair to click";
}

INSTANTIATE_TEST_SUITE_P(PairingGames, TwoClicks,
                         testing::Values("cover", "helsinki", "gay-gordons", "jamestown", "monte-carlo",
                                         "fourteen", "isabel", "neighbor"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
