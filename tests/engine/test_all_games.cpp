// Every game script, played at random through the engine: the deal and every
// drag, click, double-click, Deal and autoplay step keep all cards on the
// table, no callback fails, "droppable" agrees with the drop itself, hints are
// sentences, and undoing everything gives back the deal exactly.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game_fixture.h"

namespace {

using game_test::total_cards;

#ifdef VORNELLE_SANITIZE
constexpr int kSteps = 60;  // the checked build is many times slower
const uint64_t kSeeds[] = {1};
#else
constexpr int kSteps = 200;
const uint64_t kSeeds[] = {1, 2, 3};
#endif

class AllGames : public testing::TestWithParam<std::string> {};

size_t pick(std::mt19937& rng, size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

// Picks up cards somewhere and drops them somewhere they are accepted, when
// the random choices find such a move. Returns whether a move was made.
bool random_drag(Game& game, std::mt19937& rng) {
    const size_t slots = game.table.slots.size();
    for (int attempt = 0; attempt < 8; ++attempt) {
        size_t from = pick(rng, slots);
        const size_t size = game.table.slots[from].cards.size();
        if (size == 0) continue;
        size_t index = size - 1 - pick(rng, std::min<size_t>(size, 4));
        if (!game.drag_valid(from, index)) continue;
        const size_t n = size - index;
        const size_t first = pick(rng, slots);
        for (size_t k = 0; k < slots; ++k) {
            size_t to = (first + k) % slots;
            if (to == from) continue;
            if (game.rules.host().features & kFeatureDroppable) {
                if (!game_test::can_drop(game, from, n, to)) continue;
                EXPECT_TRUE(game_test::drop(game, from, n, to))
                    << "droppable said yes, the drop refused: " << from << " -> " << to;
                return true;
            }
            if (game_test::drop(game, from, n, to)) return true;
        }
    }
    return false;
}

TEST_P(AllGames, RandomPlayKeepsTheCardsAndUndoesExactly) {
    const std::string id = GetParam();
    for (uint64_t seed : kSeeds) {
        testing::internal::CaptureStderr();
        Game game = game_test::open(id, seed);
        const Table dealt = game.table;
        const size_t cards = total_cards(game.table);
        ASSERT_GT(cards, 0u) << id;
        EXPECT_GT(game.table.width, 0);
        EXPECT_GT(game.table.height, 0);

        std::mt19937 rng(static_cast<uint32_t>(seed));
        for (int step = 0; step < kSteps && game.state != GameState::Won && game.state != GameState::Lost;
             ++step) {
            switch (pick(rng, 6)) {
                case 0: game.click(pick(rng, game.table.slots.size())); break;
                case 1: game.double_click(pick(rng, game.table.slots.size())); break;
                case 2:
                    if (game.dealable) game.deal();
                    break;
                default: random_drag(game, rng); break;
            }
            game_test::run_delayed(game);
            ASSERT_EQ(total_cards(game.table), cards) << id << " seed " << seed << " step " << step;
            if (step % 10 == 0) {
                std::string hint = game.rules.hint(game.table);
                EXPECT_FALSE(hint.empty()) << id;
                EXPECT_TRUE(hint.back() == '.' || hint.back() == '!' || hint.back() == '?')
                    << id << ": " << hint;
            }
        }
        const Table played = game.table;
        size_t moves = game.undo_stack.size();
        EXPECT_GT(moves, 0u) << id << ": random play made no move";
        while (!game.undo_stack.empty()) game.undo();
        EXPECT_EQ(game.table, dealt) << id << " seed " << seed;
        for (size_t i = 0; i < moves; ++i) game.redo();
        EXPECT_EQ(game.table, played) << id << " seed " << seed;

        std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors.find("error in"), std::string::npos) << id << ":\n" << errors;
    }
}

// The options each game offers can be switched and dealt with.
TEST_P(AllGames, EveryOptionDeals) {
    const std::string id = GetParam();
    testing::internal::CaptureStderr();
    Game game = game_test::open(id, 5);
    std::vector<GameOption> options = game.rules.options(game.table);
    for (size_t i = 0; i < options.size(); ++i) {
        game.set_option(i, !options[i].value);
        EXPECT_EQ(game.deal_with_seed(5), std::nullopt) << id << " option " << options[i].text;
        EXPECT_GT(total_cards(game.table), 0u);
        game.set_option(i, options[i].value);
    }
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("error in"), std::string::npos) << id << ":\n" << errors;
}

// The same seed deals the same table; another seed another one.
TEST_P(AllGames, TheSeedFixesTheDeal) {
    const std::string id = GetParam();
    Game a = game_test::open(id, 11);
    Game b = game_test::open(id, 11);
    Game c = game_test::open(id, 12);
    EXPECT_EQ(a.table, b.table);
    EXPECT_NE(a.table, c.table);
}

std::string test_name(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param) name += (c == '-') ? '_' : c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, AllGames, testing::ValuesIn(rules::game_files()), test_name);

}  // namespace
