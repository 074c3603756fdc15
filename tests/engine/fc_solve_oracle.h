#pragma once
// fc-solve (Debian's freecell-solver-bin) as an oracle for the games it
// knows: a position of our table is written as its board text, solved within
// a bound of iterations, and a solution is played back on our table by the
// cards it moves (our scripts send some cards home by themselves, so a move
// of a card already home is passed over). A position our game calls Lost
// must have no solution; a deal's solution must play to Won.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "back_and_forth.h"
#include "game_fixture.h"
#include "game_search.h"

namespace fc_oracle {

using game_test::Action;

// Our game and the preset of fc-solve that plays by its rule card.
struct Preset {
    const char* game;
    const char* name;  // fc-solve --game
};

inline const std::vector<Preset>& presets() {
    static const std::vector<Preset> table = {
        {"freecell", "freecell"},                      // 4 cells, alternate colours, any card to a space
        {"bakers-game", "bakers_game"},                // 4 cells, in suit, any card to a space
        {"eight-off", "eight_off"},                    // 8 cells, in suit, kings to a space
        {"seahaven", "seahaven_towers"},               // 4 cells, 10 piles, in suit, kings to a space
        {"beleaguered-castle", "beleaguered_castle"},  // no cells, by rank, any card to a space
        {"streets-and-alleys", "streets_and_alleys"},  // the same, aces dealt with the rest
    };
    return table;
}

inline const char* preset_of(const std::string& game) {
    for (const Preset& p : presets())
        if (game == p.game) return p.name;
    return nullptr;
}

// The slots of the table by their role.
struct Layout {
    std::vector<size_t> cells, foundations, tableau;

    explicit Layout(Game& game) {
        const std::vector<std::string> types = game_test::pile_types(game);
        for (size_t i = 0; i < types.size(); ++i) {
            if (types[i] == "foundation") foundations.push_back(i);
            else if (types[i] == "tableau") tableau.push_back(i);
            else cells.push_back(i);
        }
    }
};

inline std::string card_text(const Card& c) {
    static const char ranks[] = "0A23456789TJQK";
    static const char suits[] = "CDHS";
    return std::string{ranks[c.rank % 14], suits[c.suit & 3]};
}

// fc-solve's board text for the table: the foundations' top ranks by suit,
// the cells in order ("-" for an empty one), then each tableau pile bottom
// first.
inline std::string board_text(const Table& table, const Layout& layout) {
    static const char ranks[] = "0A23456789TJQK";
    int home[4] = {0, 0, 0, 0};
    for (size_t f : layout.foundations)
        for (const Card& c : table.slots[f].cards) home[c.suit & 3] = std::max<int>(home[c.suit & 3], c.rank);
    std::string out = "Foundations:";
    for (auto [letter, suit] : {std::pair{'H', 2}, {'C', 0}, {'D', 1}, {'S', 3}})
        out += std::string(" ") + letter + "-" + ranks[home[suit]];
    out += "\nFreecells:";
    for (size_t s : layout.cells)
        out += " " + (table.slots[s].cards.empty() ? std::string("-") : card_text(table.slots[s].cards.back()));
    out += "\n";
    for (size_t s : layout.tableau) {
        out += ":";
        for (const Card& c : table.slots[s].cards) out += " " + card_text(c);
        out += "\n";
    }
    return out;
}

// One move of a solution, read against fc-solve's position before it.
struct Move {
    std::vector<std::string> cards;  // the cards moved, bottom first ("TS")
    enum class To : uint8_t { Home, Cell, Pile } to = To::Home;
    size_t pile = 0;        // To::Pile: fc-solve's pile index
    std::string onto;       // To::Pile: the top card there before the move, "" when empty
    std::string text;       // fc-solve's words
};

struct Solution {
    enum class Verdict : uint8_t { Solved, Unsolvable, Unknown, Failed } verdict = Verdict::Failed;
    std::vector<Move> moves;
    std::string error;  // Failed: why
};

inline bool installed() { return std::system("fc-solve --version > /dev/null 2>&1") == 0; }

// Reads fc-solve's "-p -t -sam" output: the positions, each followed by the
// move made from it.
inline Solution read_output(const std::string& out, long max_iterations) {
    Solution sol;
    if (out.find("This game is solveable.") != std::string::npos) {
        sol.verdict = Solution::Verdict::Solved;
    } else if (out.find("I could not solve this game.") != std::string::npos) {
        // The same words when the iterations ran out: tell by the count.
        const size_t at = out.find("Total number of states checked is ");
        const long checked = at == std::string::npos ? max_iterations : std::atol(out.c_str() + at + 34);
        sol.verdict = checked >= max_iterations ? Solution::Verdict::Unknown : Solution::Verdict::Unsolvable;
        return sol;
    } else if (out.find("Iterations count exceeded") != std::string::npos) {
        sol.verdict = Solution::Verdict::Unknown;
        return sol;
    } else {
        sol.error = "fc-solve said: " + out.substr(0, 300);
        return sol;
    }
    std::vector<std::string> cells;
    std::vector<std::vector<std::string>> piles;
    size_t pos = 0;
    while (pos < out.size()) {
        size_t end = out.find('\n', pos);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(pos, end - pos);
        pos = end + 1;
        if (line.rfind("Foundations:", 0) == 0) {
            cells.clear();
            piles.clear();
        } else if (line.rfind("Freecells:", 0) == 0) {
            for (size_t i = 10; i < line.size(); i += 4) {
                std::string cell = line.substr(i, 4);
                cell.erase(0, cell.find_first_not_of(' '));
                cell.erase(cell.find_last_not_of(' ') + 1);
                cells.push_back(cell);
            }
        } else if (line.rfind(":", 0) == 0) {
            std::vector<std::string> pile;
            for (size_t i = 1; i < line.size();) {
                while (i < line.size() && line[i] == ' ') ++i;
                const size_t j = line.find(' ', i);
                const std::string card = line.substr(i, j == std::string::npos ? std::string::npos : j - i);
                if (!card.empty()) pile.push_back(card);
                i = j == std::string::npos ? line.size() : j;
            }
            piles.push_back(pile);
        } else if (line.rfind("Move ", 0) == 0) {
            Move m;
            m.text = line;
            int count = 1, from = -1, to = -1;
            char what[16] = {}, where[16] = {};
            if (std::sscanf(line.c_str(), "Move %d cards from stack %d to stack %d", &count, &from, &to) == 3) {
                std::snprintf(what, sizeof what, "stack");
                std::snprintf(where, sizeof where, "stack");
            } else if (std::sscanf(line.c_str(), "Move a card from %15s %d to %15s %d", what, &from, where, &to) >= 3) {
                count = 1;
            } else {
                sol.verdict = Solution::Verdict::Failed;
                sol.error = "a move not understood: " + line;
                return sol;
            }
            const std::string source = what, target = where;
            if (source == "stack" && from >= 0 && static_cast<size_t>(from) < piles.size() &&
                piles[from].size() >= static_cast<size_t>(count)) {
                m.cards.assign(piles[from].end() - count, piles[from].end());
            } else if (source == "freecell" && from >= 0 && static_cast<size_t>(from) < cells.size()) {
                m.cards = {cells[from]};
            }
            if (m.cards.empty() || m.cards.front().empty()) {
                sol.verdict = Solution::Verdict::Failed;
                sol.error = "no card to move for: " + line;
                return sol;
            }
            if (target == "the") m.to = Move::To::Home;  // "to the foundations"
            else if (target == "freecell") m.to = Move::To::Cell;
            else {
                m.to = Move::To::Pile;
                m.pile = static_cast<size_t>(to);
                if (to >= 0 && static_cast<size_t>(to) < piles.size() && !piles[to].empty()) m.onto = piles[to].back();
            }
            sol.moves.push_back(std::move(m));
        }
    }
    return sol;
}

// Runs fc-solve on the table with its game's preset, at most
// `max_iterations` positions checked.
inline Solution solve(const std::string& preset, const std::string& board, long max_iterations) {
    Solution sol;
    char path[] = "/tmp/vornelle-board-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        sol.error = "cannot make a temporary file";
        return sol;
    }
    const bool written = ::write(fd, board.data(), board.size()) == static_cast<ssize_t>(board.size());
    ::close(fd);
    if (!written) {
        ::unlink(path);
        sol.error = "cannot write the board";
        return sol;
    }
    const std::string command = "fc-solve -g " + preset + " -mi " + std::to_string(max_iterations) +
                                " -p -t -sam " + path + " 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
        pclose(pipe);
    }
    ::unlink(path);
    return read_output(out, max_iterations);
}

// Where a card named as fc-solve names it lies on the table: its slot and
// its index there, or nothing.
inline std::optional<std::pair<size_t, size_t>> find_card(const Table& table, const std::string& name) {
    for (size_t s = 0; s < table.slots.size(); ++s)
        for (size_t i = 0; i < table.slots[s].cards.size(); ++i)
            if (card_text(table.slots[s].cards[i]) == name) return std::pair{s, i};
    return std::nullopt;
}

// Moves the top `n` cards of `from` onto `to` by single drags through the
// empty cells and empty tableau piles, as a run move stands for. True when
// every drag was taken.
inline bool move_run(Game& game, const Layout& layout, size_t from, size_t n, size_t to,
                     std::vector<std::string>& log) {
    auto drag = [&](size_t a, size_t count, size_t b) {
        const Action act{Action::Kind::Drag, a, count, b};
        log.push_back(game_test::describe(act, game.table));
        return game_test::apply(game, act);
    };
    if (n == 1) return drag(from, 1, to);
    std::vector<size_t> cells, spaces;
    for (size_t s : layout.cells)
        if (game.table.slots[s].cards.empty()) cells.push_back(s);
    for (size_t s : layout.tableau)
        if (s != from && s != to && game.table.slots[s].cards.empty()) spaces.push_back(s);
    if (!spaces.empty()) {
        // Half through a space, the rest straight, the half on top.
        const size_t space = spaces.back();
        const size_t part = n / 2;
        return move_run(game, layout, from, part, space, log) && move_run(game, layout, from, n - part, to, log) &&
               move_run(game, layout, space, part, to, log);
    }
    if (cells.size() + 1 < n) return false;
    for (size_t i = 0; i + 1 < n; ++i)
        if (!drag(from, 1, cells[i])) return false;
    if (!drag(from, 1, to)) return false;
    for (size_t i = n - 1; i-- > 0;)
        if (!drag(cells[i], 1, to)) return false;
    return true;
}

// Plays fc-solve's moves on the game's table. A move of cards our script has
// already sent home is passed over; a run is dragged whole where the game
// takes it, else card by card. Empty when every move was made; else what
// went wrong.
inline std::string replay(Game& game, const std::vector<Move>& moves, std::vector<std::string>& log) {
    const Layout layout(game);
    bool said_lost = game.state == GameState::Lost;
    for (size_t i = 0; i < moves.size(); ++i) {
        const Move& m = moves[i];
        auto where = find_card(game.table, m.cards.front());
        if (!where) return "move " + std::to_string(i) + " (" + m.text + "): no " + m.cards.front() + " on the table";
        const auto [from, index] = *where;
        const bool home = std::find(layout.foundations.begin(), layout.foundations.end(), from) !=
                          layout.foundations.end();
        if (home) continue;
        const size_t n = game.table.slots[from].cards.size() - index;
        std::vector<size_t> targets;
        switch (m.to) {
            case Move::To::Home: targets = layout.foundations; break;
            case Move::To::Cell:
                for (size_t s : layout.cells)
                    if (game.table.slots[s].cards.empty()) targets.push_back(s);
                break;
            case Move::To::Pile:
                for (size_t s : layout.tableau) {
                    const auto& cards = game.table.slots[s].cards;
                    if (m.onto.empty() ? cards.empty() : !cards.empty() && card_text(cards.back()) == m.onto)
                        targets.push_back(s);
                }
                // fc-solve's own empty pile first, where ours is empty too.
                if (m.onto.empty() && m.pile < layout.tableau.size())
                    std::stable_partition(targets.begin(), targets.end(),
                                          [&](size_t s) { return s == layout.tableau[m.pile]; });
                break;
        }
        bool done = false;
        for (size_t to : targets) {
            const Action act{Action::Kind::Drag, from, n, to};
            const std::string text = game_test::describe(act, game.table);
            if (game_test::apply(game, act)) {
                log.push_back(text);
                done = true;
                break;
            }
        }
        if (!done && n > 1 && m.to == Move::To::Pile && !targets.empty())
            done = move_run(game, layout, from, n, targets.front(), log);
        if (done && game.state == GameState::Lost && !said_lost) log.push_back("(the game says Lost here)");
        said_lost = said_lost || game.state == GameState::Lost;
        if (!done)
            return "move " + std::to_string(i) + " (" + m.text + ", " + std::to_string(n) + " cards from slot " +
                   std::to_string(from) + ") is refused\n" + game_test::show(game.table);
    }
    return "";
}

// Line `line` of random play of a deal, with moves there and back now and then
// (see back_and_forth.h), to the end of the game or `steps` moves: half the
// time a move that brings a card home when one does.
struct RandomPlay {
    std::vector<std::string> moves;  // described; "+" marks a move there and back
};

inline RandomPlay play_random(Game& game, uint64_t line, int steps) {
    RandomPlay play;
    const Layout layout(game);
    auto home = [&](const Table& t) {
        size_t n = 0;
        for (size_t f : layout.foundations) n += t.slots[f].cards.size();
        return n;
    };
    std::mt19937 rng(static_cast<uint32_t>(line * 2654435761u + 11));
    game_test::run_delayed(game);
    game.start_playing();
    // The candidates are tried in random order until one serves, so a step
    // costs about as many tries as it takes to find one.
    auto shuffled = [&] {
        std::vector<Action> candidates = game_test::candidate_actions(game);
        std::shuffle(candidates.begin(), candidates.end(), rng);
        return candidates;
    };
    for (int step = 0; step < steps && game.state == GameState::Playing; ++step) {
        if (rng() % 4 == 0) {
            std::optional<Action> there;
            int tries = 0;
            game_test::for_each_step(game, shuffled(), [&](game_test::Step&& s) {
                if (s.action.kind == Action::Kind::Drag && game_test::comes_back(game, s)) there = s.action;
                return !there && ++tries < 12;
            });
            if (there) {
                play.moves.push_back("+ " + game_test::describe(*there, game.table));
                game_test::apply(game, *there);
                if (game.state != GameState::Playing) break;  // parking the card ended the game
                const Action back = game_test::reverse(*there);
                play.moves.push_back("+ " + game_test::describe(back, game.table));
                game_test::apply(game, back);
                if (game.state != GameState::Playing) break;
            }
        }
        const bool want_home = rng() % 2 == 0;
        const size_t now = home(game.table);
        std::optional<Action> pick;
        game_test::for_each_step(game, shuffled(), [&](game_test::Step&& s) {
            const bool better = home(s.after.table) > now;
            if (!pick || better) pick = s.action;
            return want_home && !better;
        });
        if (!pick) break;
        play.moves.push_back(game_test::describe(*pick, game.table));
        game_test::apply(game, *pick);
    }
    return play;
}

// A line fc-solve found from a position our game called Lost, played on the
// same position in play: whether it ends Won, and the drags it took.
struct Refutation {
    bool won = false;
    std::string fault;  // a move our game refused
    std::vector<std::string> drags;
};

inline Refutation refute(Game& game, const Solution& sol) {
    Refutation r;
    game.state = GameState::Playing;
    game_test::refresh_dealable(game);
    r.fault = replay(game, sol.moves, r.drags);
    r.won = game.state == GameState::Won || game_test::winning(game);
    return r;
}

// Drags written "d:FROM:INDEX:TO": the cards of slot FROM from index INDEX
// (bottom 0) up, onto slot TO. Empty when the game took every drag; else the
// first it refused.
inline std::string play_drags(Game& game, const std::string& drags) {
    size_t from = 0, index = 0, to = 0;
    for (size_t at = 0; (at = drags.find("d:", at)) != std::string::npos; at += 2) {
        if (std::sscanf(drags.c_str() + at, "d:%zu:%zu:%zu", &from, &index, &to) != 3) return "unreadable drag";
        const std::string drag = drags.substr(at, drags.find(' ', at) - at);
        if (from >= game.table.slots.size() || index >= game.table.slots[from].cards.size())
            return drag + ": no such card";
        const size_t n = game.table.slots[from].cards.size() - index;
        if (!game_test::apply(game, Action{Action::Kind::Drag, from, n, to})) return drag + " refused";
    }
    return "";
}

}  // namespace fc_oracle
