#pragma once
// A drag as the board makes it, for the benchmarks that play moves.
#include <cstddef>
#include <vector>

#include "game.h"

namespace bench {

// Drags the top `count` cards of `from` onto `to`: the undo snapshot taken
// before the cards are lifted, the drop, the cards put back when the script
// refuses, and the end test after it (unless `end_test` is false). True when
// the script took the move.
inline bool drag(Game& game, size_t from, size_t count, size_t to, bool end_test = true) {
    std::vector<Card>& cards = game.table.slots.at(from).cards;
    if (count == 0 || count > cards.size()) return false;
    Table before = game.table;
    std::vector<Card> lifted(cards.end() - static_cast<std::ptrdiff_t>(count), cards.end());
    cards.resize(cards.size() - count);
    game.record_move_from(std::move(before));
    bool taken = game.rules.button_released(game.table, from, lifted, to);
    if (taken) {
        game.end_move();
    } else {
        std::vector<Card>& back = game.table.slots[from].cards;
        back.insert(back.end(), lifted.begin(), lifted.end());
        game.discard_move();
    }
    if (end_test) game.test_end_of_game();
    return taken;
}

}  // namespace bench
