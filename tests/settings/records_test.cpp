/*
 * Checks how recent games, game options and statistics are parsed, updated and kept in the
 * settings file. Table-driven tests cover the pure conversions; the fixture tests save to
 * settings.ini in a temporary configuration directory and compare its raw text or a fresh load.
 * The later fixture tests load two Settings objects from one file before either changes it, so
 * each holds a stale copy once the other saves. Their expected totals come out right only if a
 * save merges with the file instead of writing that copy back.
 */
#include "file_size_limit.h"
#include "records.h"
#include "temp_home.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <limits>
#include <string_view>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Failures show the stored form.
void PrintTo(const Statistic& statistic, std::ostream* out) {
    *out << records::format_statistic(statistic);
}

namespace {

using Ids = std::vector<std::string>;
constexpr std::uint32_t max32 = std::numeric_limits<std::uint32_t>::max();

// Only empty pieces are dropped: spaces, duplicates and unknown ids survive, and a list of seven
// is not cut. Shortening and removing duplicates of the current game belong to remember_game.
TEST(RecentGames, ParsesStoredList) {
    struct Case {
        std::string_view value;
        Ids expected;
    };
    const Case cases[] = {
        {"", {}},
        {",,,", {}},
        {"klondike", {"klondike"}},
        {"spider,,klondike", {"spider", "klondike"}},
        {",a,b,", {"a", "b"}},
        {" a , b", {" a ", " b"}},  // taken exactly as written
        {"a,a,nonexistent,b,c,d,e", {"a", "a", "nonexistent", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) EXPECT_EQ(records::parse_recent(c.value), c.expected) << c.value;
}

class Records : public TempHome {
protected:
    // Raw text, so that a test also sees key order and number format, which a load through
    // Settings would hide.
    std::string stored() const { return read(config / "settings.ini"); }
};

// The id is removed wherever it occurs, put in front, and the list is then cut to five. With a to
// g stored and g played, that gives g,a,b,c,d,e,f and then g,a,b,c,d.
TEST_F(Records, RememberGameUpdatesRecentList) {
    struct Case {
        Ids before;
        std::string_view id;
        Ids after;
    };
    const Case cases[] = {
        {{}, "klondike", {"klondike"}},
        {{"klondike"}, "klondike", {"klondike"}},
        {{"b", "a", "c", "d", "e"}, "a", {"a", "b", "c", "d", "e"}},
        {{"a", "b", "c", "d", "e"}, "f", {"f", "a", "b", "c", "d"}},
        {{"a", "b", "c", "d", "e", "f", "g"}, "x", {"x", "a", "b", "c", "d"}},
        {{"a", "b", "c", "d", "e", "f", "g"}, "g", {"g", "a", "b", "c", "d"}},
        // Every copy of the current game goes; copies of others stay.
        {{"b", "x", "b", "x"}, "x", {"x", "b", "b"}},
        {{"b", "b", "b", "b", "b"}, "a", {"a", "b", "b", "b", "b"}},
        // Exact bytes: no trimming, no case folding.
        {{" a", "A"}, "a", {"a", " a", "A"}},
    };
    for (const Case& c : cases) {
        Settings settings;
        Ids recent = c.before;
        // The caller's list is changed in place and must agree with the stored one, so both are
        // compared with the same expected value below.
        records::remember_game(settings, recent, c.id);
        EXPECT_EQ(recent, c.after) << c.id;
        EXPECT_EQ(*settings.find("game"), c.id);
        EXPECT_EQ(records::parse_recent(*settings.find("recent-games")), c.after);
    }
}

TEST_F(Records, RememberGameSavesFile) {
    Settings settings = Settings::load();
    Ids recent = records::parse_recent("spider,freecell");
    records::remember_game(settings, recent, "klondike");
    EXPECT_EQ(stored(), "game=klondike\nrecent-games=klondike,spider,freecell\n");
}

TEST(GameOptions, StringForm) {
    EXPECT_EQ(records::options_string({}), "");
    EXPECT_EQ(records::options_string({true}), "1");
    EXPECT_EQ(records::options_string({true, false, false, true}), "1,0,0,1");
}

// The number of pieces must equal the count exactly, otherwise nothing is returned. Unlike in the
// recent list, empty pieces count: "1,,0" has three. Only a piece that is exactly "1" is true, so
// " 1" and "01" are false.
TEST(GameOptions, StoredOptions) {
    struct Case {
        std::optional<std::string> value;  // nothing: key absent
        std::size_t count;
        std::optional<std::vector<bool>> expected;
    };
    const Case cases[] = {
        {std::nullopt, 2, std::nullopt},
        {"1,0", 2, std::vector<bool>{true, false}},
        {"1,0", 3, std::nullopt},
        {"1,0,1,1", 3, std::nullopt},
        {"1,,0", 3, std::vector<bool>{true, false, false}},
        {"true,1,yes, 1,1 ,01", 6, std::vector<bool>{false, true, false, false, false, false}},
        {"", 1, std::vector<bool>{false}},
        {"", 0, std::nullopt},  // an empty value is one empty piece
        {",", 2, std::vector<bool>{false, false}},
    };
    for (const Case& c : cases) {
        Settings settings;
        // An absent key stays absent here, because an empty value is a different case: for a count
        // of 1 it yields one false option.
        if (c.value) settings.set_string("freecell.options", *c.value);
        EXPECT_EQ(records::stored_options(settings, "freecell", c.count), c.expected)
            << c.value.value_or("(absent)") << " for " << c.count;
    }
}

TEST_F(Records, SaveOptionsStoresUnderGameAndSaves) {
    Settings settings;
    records::save_options(settings, "klondike", {true, false, true});
    records::save_options(settings, "aces-up", {});
    // aces-up was saved second but stands first: the expected text relies on keys being written in
    // sorted order, not in order of insertion.
    EXPECT_EQ(stored(), "aces-up.options=\nklondike.options=1,0,1\n");
    EXPECT_EQ(records::stored_options(settings, "klondike", 3), (std::vector<bool>{true, false, true}));
}

// The four numbers are wins, games played, shortest win and longest win, the times in seconds.
// Missing pieces read as 0 and extra ones are ignored.
TEST(Statistics, ParsesStoredForm) {
    struct Case {
        std::string_view value;
        Statistic expected;
    };
    // A bad piece becomes 0 without spoiling its neighbours. Overflow also gives 0 rather than the
    // maximum: 4294967295 is kept, 4294967296 is not. White space around a number is skipped,
    // including the no-break and ideographic spaces given as UTF-8 bytes. The literal is split
    // before the 5 because the hex escape would otherwise take that digit in.
    const Case cases[] = {
        {"", {0, 0, 0, 0}},
        {"4,9,61,300", {4, 9, 61, 300}},
        {" 3 , +10, 0x5 ,-1", {3, 10, 0, 0}},
        {"1,2", {1, 2, 0, 0}},
        {"1,2,3,4,5,6", {1, 2, 3, 4}},
        {"4294967295,4294967296,99999999999999999999,00000000000000000007", {max32, 0, 0, 7}},
        {"+,-,-0,++1", {0, 0, 0, 0}},
        {"1 2,1.0,1e3,\xD9\xA3", {0, 0, 0, 0}},  // the last is an Arabic-Indic three
        {"\xC2\xA0" "5\xE3\x80\x80,\t6\n,,8", {5, 6, 0, 8}},
        {",,,", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(records::parse_statistic(c.value), c.expected) << c.value;
}

TEST_F(Records, StatisticRoundTripsThroughFile) {
    Settings settings;
    EXPECT_EQ(records::statistic(settings, "klondike"), Statistic{});
    records::set_statistic(settings, "klondike", {max32, 7, 0, 4});
    EXPECT_EQ(stored(), "klondike.statistics=4294967295,7,0,4\n");
    // A fresh load proves that the values reached the file and not just the object in memory.
    EXPECT_EQ(records::statistic(Settings::load(), "klondike"), (Statistic{max32, 7, 0, 4}));
    EXPECT_EQ(records::statistic(settings, "spider"), Statistic{});
}

// Halves round up, so 59.499 s is 59 and 59.5 s is 60. Negative times become 0. The largest
// nanosecond count is about 9.2 billion seconds, beyond 32 bits, and is held at the maximum
// instead of wrapping.
TEST(Statistics, WinSeconds) {
    struct Case {
        std::chrono::nanoseconds time;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0ns, 0},
        {300ms, 0},
        {400ms, 0},
        {499'999'999ns, 0},
        {500ms, 1},
        {59'499ms, 59},
        {59'500ms, 60},
        {42s, 42},
        {-5s, 0},
        {std::chrono::nanoseconds(std::numeric_limits<std::int64_t>::max()), max32},
    };
    for (const Case& c : cases) EXPECT_EQ(records::win_seconds(c.time), c.expected) << c.time.count();
}

// A game that was never started changes nothing, even if marked as won. A best time of 0 means no
// time yet, so a first win of 42 s sets both times instead of leaving the minimum at 0. For the
// same reason a win that rounds to 0 s is counted but leaves the times alone. Counters stop at the
// maximum rather than wrap to 0.
TEST(Statistics, CountGame) {
    struct Case {
        const char* what;
        Statistic before;
        LeftGame game;
        Statistic after;
    };
    const Case cases[] = {
        {"never started", {1, 2, 3, 4}, {false, true, 10s}, {1, 2, 3, 4}},
        {"abandoned", {1, 2, 3, 4}, {true, false, 10s}, {1, 3, 3, 4}},
        {"first win", {0, 0, 0, 0}, {true, true, 42s}, {1, 1, 42, 42}},
        {"slower win", {1, 1, 42, 42}, {true, true, 50s}, {2, 2, 42, 50}},
        {"faster win", {2, 2, 42, 50}, {true, true, 30s}, {3, 3, 30, 50}},
        {"win rounds half up", {0, 0, 0, 0}, {true, true, 59'500ms}, {1, 1, 60, 60}},
        {"win too short for a time", {0, 0, 0, 0}, {true, true, 400ms}, {1, 1, 0, 0}},
        {"short win keeps times", {1, 1, 42, 42}, {true, true, 300ms}, {2, 2, 42, 42}},
        {"counters saturate", {max32, max32, 5, 5}, {true, true, 5s}, {max32, max32, 5, 5}},
        {"played saturates", {0, max32, 0, 0}, {true, false, 5s}, {0, max32, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(records::count_game(c.before, c.game), c.after) << c.what;
}

TEST_F(Records, RecordStatisticSavesOnlyStartedGames) {
    Settings settings;
    records::record_statistic(settings, "klondike", {false, false, 0s});
    EXPECT_EQ(settings.find("klondike.statistics"), nullptr);
    EXPECT_FALSE(fs::exists(config / "settings.ini"));

    // Set in memory only, in an untidy form that parses as 3,10,0,0. The win of 59.5 s then makes
    // it 4,11,60,60, and the save writes it in plain form.
    settings.set_string("klondike.statistics", " 3 , +10, 0x5 ,-1");
    records::record_statistic(settings, "klondike", {true, true, 59'500ms});
    EXPECT_EQ(stored(), "klondike.statistics=4,11,60,60\n");
}

// Two running instances of the program on one settings file, each loaded at
// its start. Every game either of them ends is counted, whichever saves
// last; a reset counts from the moment it is made.
TEST_F(Records, TwoInstancesCountEveryGameEitherEnds) {
    // The time of a lost game is ignored; only wins touch the best and worst times.
    const LeftGame lost{true, false, 10s};
    auto won = [](std::chrono::seconds time) { return LeftGame{true, true, time}; };
    struct Step {
        char instance;                // 'a' or 'b'
        std::optional<LeftGame> game;  // nothing: the player resets the statistics
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Statistic expected;
    };
    // All cases start from 2,5,80,300. Four lost games must bring played to 9; an instance writing
    // back its own count would lose the other's games. In the mixed case the wins of 60, 400 and
    // 90 s move the best time from 80 to 60 and the worst from 300 to 400. After a reset, the
    // other instance's next win starts from zero.
    const Case cases[] = {
        {"A ends 3, then B ends 1", {{'a', lost}, {'a', lost}, {'a', lost}, {'b', lost}}, {2, 9, 80, 300}},
        {"B ends 1, then A ends 3", {{'b', lost}, {'a', lost}, {'a', lost}, {'a', lost}}, {2, 9, 80, 300}},
        {"taking turns, with wins: best and worst times from both",
         {{'a', won(60s)}, {'b', won(400s)}, {'a', lost}, {'b', won(90s)}},
         {5, 9, 60, 400}},
        {"A resets, then B ends 1", {{'b', lost}, {'a', std::nullopt}, {'b', won(500s)}}, {1, 1, 500, 500}},
        {"B ends 1, then A resets", {{'b', lost}, {'a', std::nullopt}}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(config / "settings.ini", "game=klondike\nklondike.statistics=2,5,80,300\n");
        // Both must load before the first step, otherwise the second would already know the first
        // one's games and nothing would be tested.
        Settings a = Settings::load(), b = Settings::load();
        for (const Step& step : c.steps) {
            Settings& instance = step.instance == 'a' ? a : b;
            // Counting a game adds to what the file holds, while a reset replaces it.
            if (step.game)
                records::record_statistic(instance, "klondike", *step.game);
            else
                records::set_statistic(instance, "klondike", {});
            // The instance that saved shows what the file now holds.
            EXPECT_EQ(records::statistic(instance, "klondike"), records::statistic(Settings::load(), "klondike"));
        }
        EXPECT_EQ(records::statistic(Settings::load(), "klondike"), c.expected);
    }
}

TEST_F(Records, AGameCountedWhileTheDiskIsFullIsSavedOnceThereIsRoom) {
    // Larger than the room left, so B's save cannot be written.
    const std::string original = "klondike.statistics=0,5,0,0\nnotes=" + std::string(8000, 'x') + "\n";
    write(config / "settings.ini", original);
    Settings a = Settings::load(), b = Settings::load();
    const LeftGame lost{true, false, 10s};
    ::testing::internal::CaptureStderr();
    {
        // The block ends the limit before the later saves, which need the room.
        FileSizeLimit full(4096);
        records::record_statistic(b, "klondike", lost);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("could not save"), std::string::npos) << said;
    // The failed save must leave the old file whole; writing over it in place would have cut it at
    // 4096 bytes.
    EXPECT_EQ(stored(), original);
    records::record_statistic(a, "klondike", lost);
    // B still owes the game it could not save. The file goes from 5 to 6 with A's game, then to 8
    // as B adds both of its own.
    records::record_statistic(b, "klondike", lost);
    EXPECT_EQ(records::statistic(Settings::load(), "klondike"), (Statistic{0, 8, 0, 0}));
}

// Saves of two instances at the same moment: the second waits until the
// first has written, so neither starts from the file the other is about to
// replace.
TEST_F(Records, TwoInstancesSavingAtOnceLoseNoGame) {
    write(config / "settings.ini", "klondike.statistics=0,5,0,0\n");
    Settings a = Settings::load(), b = Settings::load();
    constexpr int games = 100;
    // Each thread has its own Settings, so the file is the only thing they share. Repeating the
    // save many times makes overlaps likely; a single lost update leaves the total below 205.
    auto play = [](Settings* instance) {
        for (int i = 0; i < games; ++i) records::record_statistic(*instance, "klondike", {true, false, 1s});
    };
    std::thread first(play, &a), second(play, &b);
    first.join();
    second.join();
    EXPECT_EQ(records::statistic(Settings::load(), "klondike").played, 5u + 2 * games);
}

TEST_F(Records, ALockThatIsNeverLetGoDoesNotStopTheSave) {
    write(config / "settings.ini", "klondike.statistics=0,5,0,0\n");
    Settings settings = Settings::load();
    // A flock lock belongs to the open file description, so this one blocks a lock taken through
    // another descriptor even within the same process. It is held until after the save, which
    // therefore has to stop waiting by itself and write anyway.
    int held = ::open(config.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    records::record_statistic(settings, "klondike", {true, false, 1s});
    ::close(held);
    EXPECT_EQ(stored(), "klondike.statistics=0,6,0,0\n");
}

TEST_F(Records, SettingsChangedByTwoInstancesAreAllKept) {
    write(config / "settings.ini", "game=klondike\nsound=true\n");
    Settings a = Settings::load(), b = Settings::load();
    // Each instance passes its own list, empty at first. The recent-games value is replaced as a
    // whole and not merged, which is why spider is missing from the expected text.
    Ids recent_a, recent_b;
    a.set_bool("sound", false);
    a.save();
    // B still has sound=true from its load. Saving must write only what B changed, or A's
    // sound=false would be undone.
    records::save_options(b, "spider", {true, false});
    records::remember_game(b, recent_b, "spider");
    records::remember_game(a, recent_a, "freecell");
    // Each key holds what was saved last into it; keys that only one
    // instance changed keep that change.
    EXPECT_EQ(stored(), "game=freecell\nrecent-games=freecell\nsound=false\nspider.options=1,0\n");
    // A's last save also took in spider.options, which only B had set, so its memory matches the
    // file.
    EXPECT_EQ(settings::serialise(a), stored());
}

TEST(ClockSeed, NanosecondsSinceEpoch) {
    using std::chrono::system_clock;
    EXPECT_EQ(records::clock_seed_at(system_clock::time_point{}), 0u);
    // Passing nanoseconds compiles only where the system clock ticks that finely, as in libstdc++.
    EXPECT_EQ(records::clock_seed_at(system_clock::time_point{1'700'000'000s + 123ns}),
              1'700'000'000'000'000'123u);
    // Times before the epoch give a fixed seed instead of a negative count wrapped to a huge one.
    // The epoch itself is still valid and gives 0.
    EXPECT_EQ(records::clock_seed_at(system_clock::time_point{-1ns}), 0x5EEDu);
    EXPECT_EQ(records::clock_seed_at(system_clock::time_point{-86400s}), 0x5EEDu);
    EXPECT_GT(records::clock_seed(), 0x5EEDu);
}

// Ids match as a whole and byte for byte, so case, a trailing space, a path or a file ending makes
// an id unknown.
TEST(KnownGames, OnlyListedIdsAreKnown) {
    const std::array<std::string_view, 3> ids = {"freecell", "klondike", "spider"};
    EXPECT_TRUE(records::known_game(ids, "klondike"));
    for (std::string_view id : {"", "Klondike", "klondike ", "../klondike", "api", "klondike.scm"})
        EXPECT_FALSE(records::known_game(ids, id)) << id;
    // The list may hold owned strings as well as views.
    const Ids owned = {"klondike"};
    EXPECT_TRUE(records::known_game(owned, "klondike"));
}

}  // namespace
