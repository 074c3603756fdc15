#pragma once
// Playing a game script through Game the way the board drives it, for the
// tests of the game scripts: dealing, drags, clicks and hints, and writing
// positions by card names.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game.h"

namespace game_test {

inline const char* const kRanks[] = {"joker", "ace", "two", "three", "four",  "five", "six", "seven",
                                     "eight", "nine", "ten", "jack", "queen", "king", "ace"};
inline const char* const kSuits[] = {"clubs", "diamonds", "hearts", "spades"};

// "the queen of hearts", as the scripts' hints name cards.
inline std::string card_name(const Card& c) {
    if (c.rank == 0) return "the joker";
    return std::string("the ") + kRanks[c.rank] + " of " + kSuits[c.suit];
}

// One card from a short name: rank A 2..10 J Q K (or 1, 11..14), suit C D H S;
// a leading '#' makes it face down. "QH", "10s", "#AS".
inline Card card(std::string_view name) {
    Card c{true, 0, 0};
    if (!name.empty() && name[0] == '#') {
        c.face_up = false;
        name.remove_prefix(1);
    }
    if (name.empty()) ADD_FAILURE() << "empty card name";
    if (name.empty()) return c;
    auto suit_of = [](char s) -> int {
        switch (s | 0x20) {
            case 'c': return 0;
            case 'd': return 1;
            case 'h': return 2;
            case 's': return 3;
            default: return -1;
        }
    };
    int suit = suit_of(name.back());
    std::string_view rank = name.substr(0, name.size() - 1);
    int r = -1;
    if (rank == "A" || rank == "a") r = 1;
    else if (rank == "J" || rank == "j") r = 11;
    else if (rank == "Q" || rank == "q") r = 12;
    else if (rank == "K" || rank == "k") r = 13;
    else if (!rank.empty() && rank.find_first_not_of("0123456789") == std::string_view::npos)
        r = std::stoi(std::string(rank));
    if (suit < 0 || r < 0 || r > 14) ADD_FAILURE() << "bad card name " << name;
    if (suit < 0 || r < 0 || r > 14) return c;
    c.suit = static_cast<uint8_t>(suit);
    c.rank = static_cast<uint8_t>(r);
    return c;
}

// Cards from names separated by spaces, BOTTOM FIRST as the engine keeps
// them: cards("KS QH") is a king of spades with the queen of hearts on it.
inline std::vector<Card> cards(std::string_view names) {
    std::vector<Card> out;
    std::istringstream in{std::string(names)};
    for (std::string name; in >> name;) out.push_back(card(name));
    return out;
}

inline Game open(std::string_view id, uint64_t seed = 1) {
    auto opened = Game::open(id, seed);
    EXPECT_TRUE(opened) << id << ": " << (opened ? "" : opened.error().message);
    if (!opened) std::abort();
    return opened.take();
}

inline size_t total_cards(const Table& table) {
    size_t n = 0;
    for (const Slot& slot : table.slots) n += slot.cards.size();
    return n;
}

// Would the board let the top n cards of `from` be dragged onto `to`? Asks
// the script the way the board does, on a copy of the table.
inline bool can_drop(Game& game, size_t from, size_t n, size_t to) {
    const std::vector<Card>& cards = game.table.slots.at(from).cards;
    if (n == 0 || n > cards.size() || !game.drag_valid(from, cards.size() - n)) return false;
    Table copy = game.table;
    std::vector<Card>& pile = copy.slots[from].cards;
    std::vector<Card> lifted(pile.end() - static_cast<std::ptrdiff_t>(n), pile.end());
    pile.resize(pile.size() - n);
    return game.rules.droppable(copy, from, lifted, to);
}

// Drags the top n cards of `from` onto `to` as the board does: picked up
// when the script lets them go, dropped, returned when the script refuses.
inline bool drop(Game& game, size_t from, size_t n, size_t to) {
    std::vector<Card>& cards = game.table.slots.at(from).cards;
    if (n == 0 || n > cards.size() || !game.drag_valid(from, cards.size() - n)) return false;
    game.start_playing();
    Table before = game.table;
    std::vector<Card> lifted(cards.end() - static_cast<std::ptrdiff_t>(n), cards.end());
    cards.resize(cards.size() - n);
    game.record_move_from(std::move(before));
    bool accepted = game.rules.button_released(game.table, from, lifted, to);
    if (accepted) {
        game.end_move();
    } else {
        std::vector<Card>& back = game.table.slots[from].cards;
        back.insert(back.end(), lifted.begin(), lifted.end());
        game.discard_move();
    }
    game.test_end_of_game();
    return accepted;
}

// Runs the delayed calls a move left (autoplay), as the shell's timer does.
inline void run_delayed(Game& game, int limit = 200) {
    while (game.has_delayed_call() && limit-- > 0) game.run_delayed_call();
}

// After a move: undo gives back `before` exactly, redo the position after it.
inline void expect_undo_redo_exact(Game& game, const Table& before) {
    const Table after = game.table;
    const GameState state = game.state;
    game.undo();
    EXPECT_EQ(game.table, before);
    game.redo();
    EXPECT_EQ(game.table, after);
    EXPECT_EQ(game.state, state);
}

// Puts a position on the table: slot i gets piles[i] (bottom first); the
// other slots keep their cards. For tests that set up the case they check.
inline void set_piles(Game& game, const std::vector<std::pair<size_t, std::string_view>>& piles) {
    for (const auto& [slot, names] : piles) game.table.slots.at(slot).cards = cards(names);
}

// Takes every card off the table, for tests that lay out a position of their own.
inline void clear_table(Game& game) {
    for (Slot& slot : game.table.slots) slot.cards.clear();
}

inline std::vector<size_t> slot_sizes(const Table& table) {
    std::vector<size_t> sizes;
    for (const Slot& slot : table.slots) sizes.push_back(slot.cards.size());
    return sizes;
}

}  // namespace game_test
