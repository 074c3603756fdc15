#pragma once
// The player's history as kept in the settings file: the game being played
// and the recently played games ("game", "recent-games"), each game's option
// choices ("<id>.options") and each game's statistics ("<id>.statistics").
//
// Loading a game joins these records with the engine; the shell does it in
// this order:
//   1. refuse a name that is not one of rules::game_files (known_game), so a
//      stored or typed id never reaches the script loader;
//   2. create the game from the name and clock_seed();
//   3. flags = stored_options(settings, name, number of the game's options);
//      when there are flags, hand them to the rules host and deal again with
//      a new clock_seed() so the first deal reflects them.

#include "settings.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One game's statistics. Times are whole seconds, 0 meaning none yet.
struct Statistic {
    std::uint32_t wins = 0;
    std::uint32_t played = 0;
    std::uint32_t best = 0;
    std::uint32_t worst = 0;

    bool operator==(const Statistic&) const = default;
};

// How a game was left, as the statistics count it.
struct LeftGame {
    bool started = false;  // false: dealt and never played, so it counts nothing
    bool won = false;
    std::chrono::nanoseconds play_time{0};
};

namespace records {

inline constexpr std::size_t recent_limit = 5;

// `ids` is any list of game ids, such as rules::game_files().
template <class Ids>
bool known_game(const Ids& ids, std::string_view id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// The stored "recent-games" list: the ids as written, empty pieces dropped.
std::vector<std::string> parse_recent(std::string_view value);
// Moves `id` to the front of `recent` (at most five entries), stores it as
// "game" and the list as "recent-games", and saves.
void remember_game(Settings& settings, std::vector<std::string>& recent, std::string_view id);

// "1,0,1": one piece per option, in the game's option order.
std::string options_string(const std::vector<bool>& flags);
// Stores the options of game `id` and saves.
void save_options(Settings& settings, std::string_view id, const std::vector<bool>& flags);
// The stored options of game `id` when there are exactly `option_count` of
// them; only the piece "1" is on. Nothing when absent or of another length.
std::optional<std::vector<bool>> stored_options(const Settings& settings, std::string_view id,
                                                std::size_t option_count);

// The "wins,played,best,worst" form. Reading never fails: a piece that is
// not a plain decimal number within 32 bits reads as 0.
Statistic parse_statistic(std::string_view value);
std::string format_statistic(const Statistic& statistic);
Statistic statistic(const Settings& settings, std::string_view id);
// Stores the statistics of game `id` and saves.
void set_statistic(Settings& settings, std::string_view id, const Statistic& statistic);

// A winning time in whole seconds, rounded half up; 0 means too short to count.
std::uint32_t win_seconds(std::chrono::nanoseconds play_time);
// The statistic after one more game was left in the given way.
Statistic count_game(Statistic statistic, const LeftGame& game);
// Counts a game that is being left in the statistics of `id` and saves; a
// game that was never started changes nothing. The game is counted on top
// of the statistics in the file at the time of the save, so games counted by
// another running instance are kept. set_statistic, a reset, replaces them.
void record_statistic(Settings& settings, std::string_view id, const LeftGame& game);

// The seed of every fresh deal: nanoseconds since the Unix epoch.
std::uint64_t clock_seed();
std::uint64_t clock_seed_at(std::chrono::system_clock::time_point now);

}  // namespace records
