/*
 * Converts the player's history between structs or lists and the text values in the settings map.
 * Readers fetch a value with Settings::find and parse it leniently, so a malformed entry turns
 * into zeros or nothing instead of an error; writers format the value, store it under its key and
 * save at once. Statistics are written in two ways: set_statistic replaces the stored value, while
 * record_statistic passes on a function that updates whatever value it is given. No state is kept
 * here; the caller owns the recent list.
 */
#include "records.h"

#include <cmath>
#include <limits>

namespace {

constexpr std::uint32_t counter_max = std::numeric_limits<std::uint32_t>::max();

std::string options_key(std::string_view id) {
    return std::string(id) + ".options";
}

std::string statistics_key(std::string_view id) {
    return std::string(id) + ".statistics";
}

// Splits at every ",", keeping empty pieces: "" is one empty piece.
std::vector<std::string_view> split_commas(std::string_view value) {
    // The pieces are views into the characters of `value`, so they must not outlive it.
    std::vector<std::string_view> pieces;
    for (;;) {
        std::size_t comma = value.find(',');
        // Without a comma this takes the whole rest, so the last piece is stored before the
        // return: "1,,0" gives "1", "" and "0".
        pieces.push_back(value.substr(0, comma));
        if (comma == std::string_view::npos) return pieces;
        value.remove_prefix(comma + 1);
    }
}

std::string join_commas(const std::vector<std::string>& pieces) {
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) text += ',';
        text += pieces[i];
    }
    return text;
}

// An optional "+" and one or more ASCII digits, at most 4294967295; else 0.
std::uint32_t parse_counter(std::string_view piece) {
    piece = settings::trim(piece);
    if (piece.starts_with('+')) piece.remove_prefix(1);
    if (piece.empty()) return 0;
    std::uint64_t value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') return 0;
        // Checking after each digit keeps `value` within 32 bits before the next multiplication,
        // so a long run of digits cannot wrap the 64-bit sum. 4294967296 reads as 0, not as the
        // maximum.
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > counter_max) return 0;
    }
    return static_cast<std::uint32_t>(value);
}

// Counters stop at their largest value instead of wrapping to 0.
std::uint32_t plus_one(std::uint32_t counter) {
    return counter == counter_max ? counter : counter + 1;
}

}  // namespace

namespace records {

std::vector<std::string> parse_recent(std::string_view value) {
    std::vector<std::string> recent;
    // An empty value splits into one empty piece, so this test is also what makes it an empty
    // list.
    for (std::string_view piece : split_commas(value))
        if (!piece.empty()) recent.emplace_back(piece);
    return recent;
}

void remember_game(Settings& settings, std::vector<std::string>& recent, std::string_view id) {
    // Erasing first moves a known game instead of listing it twice: a,b,c with c played becomes
    // c,a,b. `id` must not view a string inside `recent`, which changes before `id` is copied.
    std::erase(recent, id);
    recent.insert(recent.begin(), std::string(id));
    if (recent.size() > recent_limit) recent.resize(recent_limit);
    settings.set_string("game", id);
    settings.set_string("recent-games", join_commas(recent));
    settings.save();
}

std::string options_string(const std::vector<bool>& flags) {
    std::string text;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (i > 0) text += ',';
        text += flags[i] ? '1' : '0';
    }
    return text;
}

void save_options(Settings& settings, std::string_view id, const std::vector<bool>& flags) {
    settings.set_string(options_key(id), options_string(flags));
    settings.save();
}

std::optional<std::vector<bool>> stored_options(const Settings& settings, std::string_view id,
                                                std::size_t option_count) {
    const std::string* value = settings.find(options_key(id));
    if (value == nullptr) return std::nullopt;
    std::vector<std::string_view> pieces = split_commas(*value);
    // Even an empty value counts as one piece, so an `option_count` of 0 always gives nothing.
    if (pieces.size() != option_count) return std::nullopt;
    std::vector<bool> flags;
    for (std::string_view piece : pieces) flags.push_back(piece == "1");
    return flags;
}

Statistic parse_statistic(std::string_view value) {
    std::vector<std::string_view> pieces = split_commas(value);
    // This also drops whatever follows the fourth piece.
    pieces.resize(4);  // missing pieces are empty and read as 0
    return {parse_counter(pieces[0]), parse_counter(pieces[1]), parse_counter(pieces[2]),
            parse_counter(pieces[3])};
}

std::string format_statistic(const Statistic& statistic) {
    return std::to_string(statistic.wins) + ',' + std::to_string(statistic.played) + ',' +
           std::to_string(statistic.best) + ',' + std::to_string(statistic.worst);
}

Statistic statistic(const Settings& settings, std::string_view id) {
    const std::string* value = settings.find(statistics_key(id));
    return parse_statistic(value ? std::string_view(*value) : std::string_view());
}

void set_statistic(Settings& settings, std::string_view id, const Statistic& statistic) {
    settings.set_string(statistics_key(id), format_statistic(statistic));
    settings.save();
}

std::uint32_t win_seconds(std::chrono::nanoseconds play_time) {
    // Adding a half and truncating in the cast below rounds half up: 1.5 s becomes 2, 0.4 s
    // becomes 0.
    double seconds = std::chrono::duration<double>(play_time).count() + 0.5;
    if (!(seconds > 0)) return 0;
    // Both range checks must come before the cast, since converting a double outside the target's
    // range is undefined.
    if (seconds >= static_cast<double>(counter_max)) return counter_max;
    return static_cast<std::uint32_t>(seconds);
}

Statistic count_game(Statistic statistic, const LeftGame& game) {
    if (!game.started) return statistic;
    statistic.played = plus_one(statistic.played);
    if (!game.won) return statistic;
    statistic.wins = plus_one(statistic.wins);
    std::uint32_t time = win_seconds(game.play_time);
    // A win that rounds to 0 still counts as won and played, but sets no time, because 0 stands
    // for none.
    if (time > 0) {
        // Without the test for 0, no time could ever beat an unset best. A win of 90 s turns
        // "0,3,0,0" into "1,4,90,90".
        if (statistic.best == 0 || statistic.best > time) statistic.best = time;
        if (time > statistic.worst) statistic.worst = time;
    }
    return statistic;
}

void record_statistic(Settings& settings, std::string_view id, const LeftGame& game) {
    if (!game.started) return;
    // Counted into whatever the file holds when it is saved, so the games
    // another running instance counted meanwhile stay counted.
    settings.apply(statistics_key(id), [game](const std::string* stored) {
        // This runs at once on the value in memory and again on the file's value during a save, so
        // it must depend only on `stored` and its own copy of `game`. After a failed save it stays
        // queued, outliving this call.
        return format_statistic(count_game(parse_statistic(stored ? std::string_view(*stored) : ""), game));
    });
    settings.save();
}

std::uint64_t clock_seed() {
    return clock_seed_at(std::chrono::system_clock::now());
}

std::uint64_t clock_seed_at(std::chrono::system_clock::time_point now) {
    auto since_epoch = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch());
    // A clock set before 1970 gives a negative count; it gets a fixed seed, so deals then repeat.
    if (since_epoch.count() < 0) return 0x5EED;
    return static_cast<std::uint64_t>(since_epoch.count());
}

}  // namespace records
