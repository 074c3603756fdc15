// Games with a stock: once a game has ended, Deal is off and the hint no
// longer asks for it; while dealing can still bring a card into play, games
// whose loss needs an empty stock do not end. Each game is played by its own
// hints over several deals, the way a player following them would.
#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"
#include "hint_play.h"

namespace {

using namespace game_test;

bool asks_to_deal(const std::string& hint) {
    return hint.rfind("Deal", 0) == 0 || hint.rfind("Turn the waste", 0) == 0;
}

// Follows the hints until the game ends or the hint names nothing to do.
void follow_hints(Game& game) {
    game.start_playing();
    for (int step = 0; step < 600 && game.state == GameState::Playing; ++step) {
        const std::string hint = game.rules.hint(game.table);
        if (asks_to_deal(hint)) {
            ASSERT_TRUE(game.dealable) << "step " << step << ": " << hint;
            game.deal();
        } else if (hint.rfind("Move ", 0) == 0) {
            ASSERT_TRUE(play_move_hint(game, hint)) << "step " << step << ": " << hint;
            run_delayed(game);
        } else {
            return;
        }
    }
}

struct Case {
    const char* id;
    size_t stock;  // the stock's slot
    bool ends_only_on_an_empty_stock;
};

class EndAndDeal : public testing::TestWithParam<Case> {};

TEST_P(EndAndDeal, AnEndedGameOffersNoDeal) {
    const Case c = GetParam();
#ifdef VORNELLE_SANITIZE
    const uint64_t seeds = 2;
#else
    const uint64_t seeds = 8;
#endif
    for (uint64_t seed = 1; seed <= seeds; ++seed) {
        Game game = open(c.id, seed);
        follow_hints(game);
        if (game.state != GameState::Lost) continue;
        const std::string hint = game.rules.hint(game.table);
        EXPECT_FALSE(game.dealable) << c.id << " seed " << seed;
        EXPECT_FALSE(asks_to_deal(hint)) << c.id << " seed " << seed << ": " << hint;
        if (c.ends_only_on_an_empty_stock) {
            EXPECT_TRUE(game.table.slots[c.stock].cards.empty()) << c.id << " seed " << seed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(StockGames, EndAndDeal,
                         testing::Values(Case{"forty-thieves", 0, true}, Case{"lady-jane", 0, true},
                                         Case{"zebra", 0, true}, Case{"backbone", 0, true},
                                         Case{"glenwood", 0, false}, Case{"plait", 0, false},
                                         Case{"osmosis", 8, false}, Case{"peek", 8, false}),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.id;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
