#pragma once
// Plays a deal by its hints to its end and checks the end is honest: the
// hints never lead back to a position (cards, faces and pass counter), the
// game ends, a loss leaves no short line that brings a card home or turns a
// face-down card, Deal is off after a loss and no hint asks for it after the
// end. For the tests of deals where one of these once failed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game_fixture.h"
#include "game_search.h"
#include "hint_walk.h"

namespace game_test {

// Face-down cards outside the stock and the foundations.
inline long hidden_cards(const Table& table, const std::vector<std::string>& types) {
    long n = 0;
    for (size_t i = 0; i < table.slots.size(); ++i) {
        if (i < types.size() && (types[i] == "stock" || types[i] == "foundation")) continue;
        for (const Card& c : table.slots[i].cards) n += !c.face_up;
    }
    return n;
}

// The position as the player sees it: cards, faces and the pass counter.
inline std::string seen_key(Game& game) {
    std::string key = position_key(game.table);
    const std::optional<std::vector<scheme::Value>> state = capture(game).state.to_vec();
    if (state && state->size() >= 2) key += (*state)[1].repr();
    return key;
}

// Follows the hints of deal `seed` of `id` (any hint the property tests can
// read) for at most max_steps and checks its end; `cap` bounds the search
// that looks for a line from a loss. A hint that sees nothing useful in a
// game still in play ends the walk there too: the game plays on, which is
// no false loss. By Progress::Kind::Score, progress is the score the rules
// count, and a loss may leave cards to turn that raise nothing.
inline void expect_honest_end(std::string_view id, uint64_t seed, int max_steps, size_t cap = 300,
                              Progress::Kind by = Progress::Kind::CardsOn) {
    Game game = open(id, seed);
    run_delayed(game);
    Progress progress;
    progress.kind = by;
    progress.bind(game);
    const bool by_score = by == Progress::Kind::Score;
    const std::vector<std::string> types = pile_types(game);
    std::set<std::string> seen;
    std::string hint;
    int step = 0;
    for (; step < max_steps && !(game.state == GameState::Won || game.state == GameState::Lost); ++step) {
        ASSERT_TRUE(seen.insert(seen_key(game)).second)
            << id << " seed " << seed << " step " << step << ": back to a position after \"" << hint << "\"\n"
            << show(game.table);
        hint = game.rules.hint(game.table);
        const HintAction h = read_hint(hint);
        if (h.kind == HintAction::Kind::Over || h.kind == HintAction::Kind::Unknown) {
            game.test_end_of_game();
            break;
        }
        if (h.kind == HintAction::Kind::Nothing) return;
        const std::vector<Action> actions = hint_actions(game, h);
        ASSERT_FALSE(actions.empty()) << id << " seed " << seed << " step " << step << ": " << hint;
        apply(game, actions.front());
    }
    ASSERT_NE(game.state, GameState::Playing)
        << id << " seed " << seed << " after " << step << " steps, last hint \"" << hint << "\"\n"
        << show(game.table);
    EXPECT_NE(read_hint(game.rules.hint(game.table)).kind, HintAction::Kind::Deal) << id << " seed " << seed;
    if (game.state != GameState::Lost) return;
    EXPECT_FALSE(game.dealable) << id << " seed " << seed;
    const long home = progress.measure(game.table);
    const long hidden = hidden_cards(game.table, types);
    const SearchResult found = search(game, cap, [&](const Table& t, GameState s) {
        return s == GameState::Won || progress.measure(t) > home || (!by_score && hidden_cards(t, types) < hidden);
    });
    EXPECT_NE(found.answer, Answer::Yes) << id << " seed " << seed << " ended Lost, yet "
                                         << describe(found.path, game.table) << " gets further\n"
                                         << show(game.table);
}

}  // namespace game_test
