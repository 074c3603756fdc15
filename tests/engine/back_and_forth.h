#pragma once
// Moves there and back: a drag followed by the drag that puts the same cards
// back, where the position comes back exactly (the cards and their faces,
// the score and the rule state the script saves, but not its records of the
// game so far). A player parks a card in a cell and takes it back; the game
// must not tell the position from the one before.
#include <optional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "game_search.h"

namespace game_test {

// The rule state of a saved state that belongs to the position: the score,
// the pass counter and the saved variables, but not the script's records of
// the game so far (history_variables) nor the status text.
inline std::string rule_state(Game& game, const Snapshot& s) {
    std::string out;
    std::optional<std::vector<scheme::Value>> state = s.state.to_vec();
    if (!state || state->size() < 4) return s.state.repr();
    out = (*state)[0].repr() + " " + (*state)[1].repr();
    const std::vector<std::string> names = saved_variables(game);
    std::optional<std::vector<scheme::Value>> values = (*state)[3].to_vec();
    for (size_t i = 0; values && i < values->size(); ++i)
        if (i >= names.size() || !history_variables().count(names[i]))
            out += " " + (i < names.size() ? names[i] : std::string("?")) + "=" + (*values)[i].repr();
    return out;
}

// The same cards with the same faces on every slot, the same score and the
// same rule state.
inline bool same_position(Game& game, const Snapshot& a, const Snapshot& b) {
    if (a.table.score != b.table.score || a.table.slots.size() != b.table.slots.size()) return false;
    for (size_t i = 0; i < a.table.slots.size(); ++i)
        if (a.table.slots[i].cards != b.table.slots[i].cards) return false;
    return rule_state(game, a) == rule_state(game, b);
}

inline Action reverse(const Action& a) { return Action{Action::Kind::Drag, a.to, a.count, a.from}; }

// Does the drag of `step`, followed by the drag of the same cards back, bring
// the position on the table back exactly? Tried with the script's callbacks
// alone; the game is left as it was.
inline bool comes_back(Game& game, const Step& step) {
    if (step.action.kind != Action::Kind::Drag || step.state != GameState::Playing) return false;
    const Snapshot root = capture(game);
    const bool dealable = game.dealable;
    const GameState state = game.state;
    put_back(game, step.after, dealable);
    const Action back = reverse(step.action);
    const bool ask = game.rules.host().features & kFeatureDroppable;
    bool back_ok = (!ask || can_drop(game, back.from, back.count, back.to)) &&
                   try_action(game, back, step.after);
    back_ok = back_ok && same_position(game, capture(game), root);
    put_back(game, root, dealable);
    game.state = state;
    return back_ok;
}

}  // namespace game_test
