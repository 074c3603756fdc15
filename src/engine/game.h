#pragma once
// One running game: its rules host, the card table, undo and redo, the move
// in progress, the play clock, the deal seed and the game's state.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card.h"
#include "rules.h"

enum class GameState : uint8_t {
    NotStarted = 0,  // after every deal; the clock is stopped at zero
    Playing = 1,     // the clock runs
    Lost = 2,
    Won = 3,
};

// What a game holds. Game adds what it does with it, and keeps its rules
// host pointed at its own undo history when it moves.
struct GameParts {
    using Clock = std::chrono::steady_clock;

    SchemeRules rules;  // declared first: the snapshots below hold its values
    Table table;
    std::vector<Snapshot> undo_stack;  // newest last
    std::vector<Snapshot> redo_stack;  // newest last
    std::optional<Snapshot> pending;   // the state before the move in progress
    Clock::duration elapsed{};         // play time of earlier runs of the clock
    std::optional<Clock::time_point> clock_start;
    uint64_t seed = 0;
    bool dealable = false;  // the Deal action is enabled
    GameState state = GameState::NotStarted;
};

struct Game : GameParts {
    Game() { link_history(); }
    Game(Game&& other) noexcept : GameParts(std::move(other)) { link_history(); }
    Game& operator=(Game&& other) noexcept {
        GameParts::operator=(std::move(other));
        link_history();
        return *this;
    }

    // Loads the game's script and deals from `seed`; the error text when the
    // script cannot be loaded or the deal fails.
    static scheme::Expected<Game> open(std::string_view id, uint64_t seed,
                                       scheme::Loader loader = rules::source);

    // A fresh deal from `seed`: state NotStarted, empty histories, clock at
    // zero. The error text when the script fails to deal.
    std::optional<std::string> deal_with_seed(uint64_t seed);
    void start_playing();
    // The script's Deal action, recorded as one move.
    void deal();
    // The hint's text: the script's while the game is in play; once it has
    // ended, that it has, so that no hint names a move after the end.
    std::string hint();
    // A click or double-click on a slot; click reports whether a move was made.
    bool click(size_t slot);
    void double_click(size_t slot);
    // May the cards of `slot` from `index` up be lifted?
    bool drag_valid(size_t slot, size_t index);

    void record_move();
    void record_move_from(Table before);
    void end_move();
    void discard_move();
    void test_end_of_game();

    void undo();
    void redo();
    // Puts `snapshot` on the table and returns the one it replaced.
    Snapshot restore(Snapshot snapshot);

    // Sets option `index` (clearing the rest of its radio group when true).
    void set_option(size_t index, bool value);

    bool has_delayed_call() const;
    void run_delayed_call();
    void cancel_delayed_call();

    bool scores_disabled() const;
    Clock::duration play_time() const;

private:
    // The rules host lends the undo history to the scripts with the table:
    // the positions the game has been in.
    void link_history() { rules.history = &undo_stack; }
    void update_dealable();
    Snapshot snapshot();
};
