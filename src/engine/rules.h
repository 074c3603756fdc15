#pragma once
// The rules host: one interpreter per loaded game, running the shared library
// script and the game's script, and typed calls of the script's callbacks.
// Also the table of embedded scripts and the list of games.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card.h"
#include "host.h"
#include "scheme/mod.h"
#include "scheme/value.h"

// One entry of a game's options menu.
struct GameOption {
    std::string text;
    std::optional<uint32_t> group;  // radio group; absent for a check box
    bool value = false;
};

namespace rules {

// The script loader: the embedded script named by the last part of `path`
// ("klondike", "klondike.scm" and "dir/klondike" all name klondike.scm).
std::optional<std::string> source(std::string_view path);

// The library scripts, loaded in this order before every game's own; they
// are no games.
inline constexpr std::string_view kLibraryScripts[] = {"api.scm", "search.scm"};

// Every game id, sorted by lower-case display title.
std::vector<std::string> game_files();
// `ids` in the order of game_files: a stable sort by lower-case display title.
std::vector<std::string> sort_by_title(std::vector<std::string> ids);

// Writes one line to standard error.
void report(std::string_view message);

// Evaluated before every move to save the script's state.
inline constexpr std::string_view kSaveExpression =
    "(list (get-score) FLIP-COUNTER STATUSBAR-MESSAGE (save-variables variable-list))";

// The fixed texts of SchemeRules::hint.
inline constexpr std::string_view kNoHint = "This game is unable to provide a hint.";
inline constexpr std::string_view kNoHintSupport = "This game does not have hint support yet.";
// The hint once a game has ended (Game::hint).
inline constexpr std::string_view kWonHint = "The game is won. Start a new game.";
inline constexpr std::string_view kLostHint = "No moves are left. Undo some moves or start a new game.";

}  // namespace rules

struct SchemeRules {
    std::unique_ptr<scheme::Interp> interp;  // holds the Host as its host object
    std::string name;                        // the game id
    std::string title;                       // its display title
    // The game's undo history (the game owns it and keeps this pointed at
    // it); null for rules without a game. It is lent to the hint and to named
    // procedures, never to the end test or the other callbacks.
    const std::vector<Snapshot>* history = nullptr;

    // Loads the library scripts and then the game's script through `loader` into a new
    // interpreter; the error text when a script fails or lacks a callback.
    static scheme::Expected<SchemeRules> load(std::string_view id, scheme::Loader loader = rules::source);

    Host& host() const { return *interp->host<Host>(); }

    // The callback's result, absent when it is no procedure or fails (the
    // failure is reported). The game's table is lent to the script meanwhile.
    std::optional<scheme::Value> call(Table& table, Callback callback, scheme::Args args = {});
    // The same for a global procedure of the scripts.
    std::optional<scheme::Value> call_named(Table& table, std::string_view name, scheme::Args args = {});
    // Runs a delayed call; its result is ignored.
    void run(Table& table, const scheme::Value& delayed);

    // The script's state (the empty list when saving fails), and restoring it.
    scheme::Value save_state(Table& table);
    void restore_state(Table& table, const scheme::Value& state);

    // Deals from `seed` into `table` (up to 100 attempts while the script
    // rejects the deal); the error text when "new-game" fails.
    std::optional<std::string> new_game(Table& table, uint64_t seed);

    std::vector<GameOption> options(Table& table);
    // One flag per option, in the order options() gives them.
    void set_options(Table& table, const std::vector<bool>& flags);
    // The text to show for a hint; always a sentence.
    std::string hint(Table& table);

    // cards are bottom first, as the engine stores them.
    bool button_pressed(Table& table, size_t slot, const std::vector<Card>& cards);
    bool button_released(Table& table, size_t from, const std::vector<Card>& cards, size_t to);
    bool droppable(Table& table, size_t from, const std::vector<Card>& cards, size_t to);

private:
    std::optional<scheme::Value> apply(Table& table, const scheme::Value& proc, scheme::Args args,
                                       std::string_view what, const std::vector<Snapshot>* lent_history);
};
