#pragma once
// A small FreeCell solver for the tests that play whole deals through the
// engine. FreeCell slots: cells 0-3, foundations 4-7, tableau 8-15. Single-card
// moves only; after every move the cards the script sends home on its own go
// home in the model too, so the model can be compared with the table.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "card.h"

namespace freecell {

struct Position {
    std::array<Card, 4> cells{};    // rank 0: empty
    std::array<uint8_t, 4> home{};  // top rank per suit
    std::array<std::vector<Card>, 8> piles;
};

enum class Where : uint8_t { Home, Cell, Pile };
struct Move {
    Card card;
    Where to;
    uint8_t pile;
};

inline bool red(const Card& c) { return c.suit == 1 || c.suit == 2; }
inline bool fits_on(const Card& c, const Card& onto) { return c.rank + 1 == onto.rank && red(c) != red(onto); }
inline bool fits_home(const Position& p, const Card& c) { return p.home[c.suit] + 1 == c.rank; }

// The script's rule for sending cards home by itself: aces and twos, and
// cards whose lower cards of the other colour are all home.
inline bool safe_home(const Position& p, const Card& c) {
    if (c.rank <= 2) return true;
    for (uint8_t s = 0; s < 4; ++s)
        if (red(Card{true, s, 1}) != red(c) && p.home[s] + 1 < c.rank) return false;
    return true;
}

inline void auto_play(Position& p) {
    for (bool moved = true; moved;) {
        moved = false;
        for (Card& c : p.cells)
            if (c.rank && fits_home(p, c) && safe_home(p, c)) {
                p.home[c.suit] = c.rank;
                c = Card{};
                moved = true;
            }
        for (auto& pile : p.piles)
            if (!pile.empty() && fits_home(p, pile.back()) && safe_home(p, pile.back())) {
                p.home[pile.back().suit] = pile.back().rank;
                pile.pop_back();
                moved = true;
            }
    }
}

inline Position apply(Position p, const Move& m) {
    bool taken = false;
    for (Card& c : p.cells)
        if (!taken && c.rank && c == m.card) c = Card{}, taken = true;
    for (auto& pile : p.piles)
        if (!taken && !pile.empty() && pile.back() == m.card) pile.pop_back(), taken = true;
    if (m.to == Where::Home) p.home[m.card.suit] = m.card.rank;
    if (m.to == Where::Cell) *std::find(p.cells.begin(), p.cells.end(), Card{}) = m.card;
    if (m.to == Where::Pile) p.piles[m.pile].push_back(m.card);
    auto_play(p);
    return p;
}

inline std::vector<Move> legal_moves(const Position& p) {
    std::vector<Card> tops;
    for (const Card& c : p.cells)
        if (c.rank) tops.push_back(c);
    for (const auto& pile : p.piles)
        if (!pile.empty()) tops.push_back(pile.back());
    const bool free_cell = std::find(p.cells.begin(), p.cells.end(), Card{}) != p.cells.end();
    std::vector<Move> moves;
    for (const Card& c : tops) {
        const bool in_cell = std::find(p.cells.begin(), p.cells.end(), c) != p.cells.end();
        if (fits_home(p, c)) moves.push_back({c, Where::Home, 0});
        bool to_empty = false;  // one empty pile is as good as another
        for (uint8_t i = 0; i < 8; ++i) {
            const auto& pile = p.piles[i];
            if (!pile.empty() && pile.back() == c) continue;
            if (pile.empty() ? !to_empty : fits_on(c, pile.back())) {
                to_empty = to_empty || pile.empty();
                moves.push_back({c, Where::Pile, i});
            }
        }
        if (!in_cell && free_cell) moves.push_back({c, Where::Cell, 0});
    }
    return moves;
}

// The same for positions that differ only in the order of cells and piles.
inline std::string key_of(const Position& p) {
    std::string key(p.home.begin(), p.home.end());
    std::string cells;
    for (const Card& c : p.cells) cells += char(c.rank * 4 + c.suit);
    std::sort(cells.begin(), cells.end());
    std::vector<std::string> piles;
    for (const auto& pile : p.piles) {
        std::string s;
        for (const Card& c : pile) s += char(c.rank * 4 + c.suit);
        piles.push_back(s);
    }
    std::sort(piles.begin(), piles.end());
    key += cells;
    for (const std::string& s : piles) key += s + '|';
    return key;
}

inline int estimate(const Position& p) {
    int home = p.home[0] + p.home[1] + p.home[2] + p.home[3];
    int cells = 0, disorder = 0;
    for (const Card& c : p.cells) cells += c.rank != 0;
    for (const auto& pile : p.piles)
        for (size_t i = 1; i < pile.size(); ++i) disorder += !fits_on(pile[i], pile[i - 1]);
    return (52 - home) * 4 + cells * 2 + disorder * 3;
}

// Best-first search; the moves of a solution, or nothing within the budget.
inline std::optional<std::vector<Move>> solve(const Position& start) {
    struct Node {
        Position position;
        int parent;
        Move move;
    };
    std::vector<Node> nodes{{start, -1, {}}};
    using Entry = std::pair<int, int>;  // estimate, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    std::unordered_set<std::string> seen{key_of(start)};
    open.push({estimate(start), 0});
    while (!open.empty() && nodes.size() < 200000) {
        const int index = open.top().second;
        open.pop();
        if (estimate(nodes[index].position) == 0) {
            std::vector<Move> path;
            for (int n = index; nodes[n].parent >= 0; n = nodes[n].parent) path.push_back(nodes[n].move);
            std::reverse(path.begin(), path.end());
            return path;
        }
        for (const Move& m : legal_moves(nodes[index].position)) {
            Position next = apply(nodes[index].position, m);
            if (!seen.insert(key_of(next)).second) continue;
            nodes.push_back({std::move(next), index, m});
            open.push({estimate(nodes.back().position), int(nodes.size() - 1)});
        }
    }
    return std::nullopt;
}

inline Position read_position(const Table& table) {
    Position p;
    for (size_t i = 0; i < 4; ++i)
        p.cells[i] = table.slots[i].cards.empty() ? Card{} : table.slots[i].cards.back();
    for (size_t f = 4; f < 8; ++f)
        if (!table.slots[f].cards.empty())
            p.home[table.slots[f].cards.back().suit] = table.slots[f].cards.back().rank;
    for (size_t i = 0; i < 8; ++i) p.piles[i] = table.slots[8 + i].cards;
    return p;
}

inline bool same_position(const Position& a, const Position& b) {
    auto sorted = [](std::array<Card, 4> c) {
        std::sort(c.begin(), c.end(), [](const Card& x, const Card& y) {
            return std::pair(x.rank, x.suit) < std::pair(y.rank, y.suit);
        });
        return c;
    };
    return a.home == b.home && a.piles == b.piles && sorted(a.cells) == sorted(b.cells);
}

// The engine slots a model move takes its card from and puts it on; 99 where
// the table has no such slot.
inline std::pair<uint64_t, uint64_t> slots_of(const Table& table, const Move& m) {
    uint64_t from = 99, to = 99;
    for (uint64_t s = 0; s < 16; ++s)
        if ((s < 4 || s >= 8) && !table.slots[s].cards.empty() && table.slots[s].cards.back() == m.card) from = s;
    if (m.to == Where::Pile) to = 8 + m.pile;
    if (m.to == Where::Cell)
        for (uint64_t s = 0; s < 4 && to == 99; ++s)
            if (table.slots[s].cards.empty()) to = s;
    if (m.to == Where::Home)
        for (uint64_t s = 4; s < 8 && to == 99; ++s) {
            const auto& cards = table.slots[s].cards;
            if (cards.empty() ? m.card.rank == 1 : cards.back().suit == m.card.suit) to = s;
        }
    return {from, to};
}

}  // namespace freecell
