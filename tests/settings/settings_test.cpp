/*
 * Checks how settings text is parsed, written back and kept on disk, and what happens to a
 * settings file that cannot be used. The first tests work on strings and maps in memory: parse
 * fills the map, serialise writes it back in normal form, and small tables cover UTF-8, switches
 * and the choice of folder. The rest run load and save against a temporary home folder and compare
 * the bytes left on disk. They share one pattern: write a file, load it, change a value, save,
 * then look at the file, at any copy kept aside and at the text sent to standard error. Load must
 * come before the change, since it returns a new object, and the capture of standard error must
 * start before the call whose message is checked.
 */
#include "file_size_limit.h"
#include "settings.h"
#include "temp_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

using Map = std::map<std::string, std::string, std::less<>>;

// One row of the parser table. The name becomes part of the test's name, so it must be unique in
// the table and hold just letters, digits and underscores.
struct ParseCase {
    const char* name;
    std::string text;
    Map expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ParseCase. Without it a failing row would be shown as raw bytes instead of by its name.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

// The whole map is compared, so a key too many fails the row just as a missing one does.
TEST_P(ParseTable, ReadsKeysAndValues) {
    EXPECT_EQ(settings::parse(GetParam().text).values, GetParam().expected);
}

// A line is split at its first "=": "game=a=b" gives the key "game" and the value "a=b". Trace of
// stray_carriage_returns: the text splits into "sound=true", an empty line, "game=" and "x"; the
// empty line and "x" have no "=" and are dropped, which leaves two entries.
INSTANTIATE_TEST_SUITE_P(
    Settings, ParseTable,
    ::testing::Values(
        ParseCase{"spaces_around_key_and_value", "  sound =  false  \n", {{"sound", "false"}}},
        ParseCase{"tabs", "\tgame\t=\tklondike\t\n", {{"game", "klondike"}}},
        ParseCase{"equals_in_value", "game=a=b\n", {{"game", "a=b"}}},
        ParseCase{"empty_key", "=x\n", {{"", "x"}}},
        ParseCase{"empty_value", "sound=\n", {{"sound", ""}}},
        ParseCase{"line_without_equals_dropped", "# a comment\nsound=true\n", {{"sound", "true"}}},
        ParseCase{"last_duplicate_wins", "card-theme=a.svgz\ncard-theme=b.svgz\n", {{"card-theme", "b.svgz"}}},
        ParseCase{"crlf", "game=klondike\r\nsound=false\r\n", {{"game", "klondike"}, {"sound", "false"}}},
        // A lone carriage return ends a line too.
        ParseCase{"stray_carriage_returns", "sound=true\r\r\ngame=\rx\r", {{"sound", "true"}, {"game", ""}}},
        ParseCase{"carriage_returns_only", "game=klondike\rklondike.statistics=3,10,60,200\rsound=false",
                  {{"game", "klondike"}, {"klondike.statistics", "3,10,60,200"}, {"sound", "false"}}},
        ParseCase{"mixed_line_ends", "a=1\r\nb=2\rc=3\n\rd=4\r\n", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}},
        ParseCase{"no_final_line_feed", "game=klondike", {{"game", "klondike"}}},
        ParseCase{"blank_lines", "\n\ngame=x\n\n", {{"game", "x"}}},
        ParseCase{"empty_text", "", {}},
        ParseCase{"byte_order_mark", "\xEF\xBB\xBFgame=klondike\n", {{"game", "klondike"}}},
        // U+00A0, U+3000, U+2003, U+0085 and U+2028 are white space ...
        ParseCase{"unicode_white_space",
                  "\xC2\xA0game\xE3\x80\x80=\xE2\x80\x83klondike\xC2\x85\n"
                  "\xE2\x80\xA8sound=true\n",
                  {{"game", "klondike"}, {"sound", "true"}}},
        // ... U+200B (zero width space) and U+00E9 are not.
        ParseCase{"other_characters_kept", "\xE2\x80\x8Bk\xC3\xA9y=\xC3\xA9\xE2\x80\x8B\n",
                  {{"\xE2\x80\x8Bk\xC3\xA9y", "\xC3\xA9\xE2\x80\x8B"}}},
        ParseCase{"all_white_space_line", " \t = \xC2\xA0\n", {{"", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsText, SerialisesInByteOrder) {
    Settings settings;
    // The keys go in from last to first, so the sorted output below cannot come from the order of
    // insertion.
    for (const char* key : {"sound", "show-toolbar", "show-statusbar", "recent-games", "klondike.statistics",
                            "klondike.options", "game", "click-to-move", "card-theme"})
        settings.set_string(key, "v");
    // The first byte, 0xC3, sorts after "s" when bytes compare as unsigned; as signed values it
    // would be negative and come first.
    settings.set_string("\xC3\xA9", "after every ASCII key");
    // "Z" is 0x5A and "c" is 0x63, so a comparison that ignored case would put this entry last
    // among the ASCII keys.
    settings.set_string("Z", "before lower case");
    // An empty key is a real entry: it is written as "=x", which parse reads back as the same
    // entry.
    settings.set_string("", "x");
    EXPECT_EQ(settings::serialise(settings),
              "=x\n"
              "Z=before lower case\n"
              "card-theme=v\nclick-to-move=v\ngame=v\nklondike.options=v\nklondike.statistics=v\n"
              "recent-games=v\nshow-statusbar=v\nshow-toolbar=v\nsound=v\n"
              "\xC3\xA9=after every ASCII key\n");
}

TEST(SettingsText, RoundTripNormalisesLines) {
    // Of the five lines, "no equals" is dropped and the last "sound=" replaces the earlier "false"
    // with an empty value. Three entries remain, sorted, without padding and with plain line
    // feeds.
    Settings settings = settings::parse("  sound =  false  \r\n=x\nno equals\ngame=a=b\r\nsound=\n");
    EXPECT_EQ(settings::serialise(settings), "=x\ngame=a=b\nsound=\n");
}

TEST(SettingsText, Utf8Validation) {
    struct Case {
        // A std::string rather than a char pointer, so that a zero byte can be part of the text.
        // "nul\0byte" is built with its length of 8; without the length it would end after "nul"
        // and the row would test nothing new.
        std::string text;
        bool valid;
    };
    // The rows sit on both sides of the limits: F4 8F BF BF is the last code point, F4 90 80 80
    // the one after it. In new rows, mind that a hex escape takes in every hex digit that follows:
    // "\x82game" works because "g" is not one.
    const Case cases[] = {
        {"", true},
        {"plain ascii", true},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x82\xA1", true},  // é € 🂡
        {"\xF4\x8F\xBF\xBF", true},                      // U+10FFFF
        {std::string("nul\0byte", 8), true},
        {"\xFF", false},
        {"\x80", false},                 // continuation without a lead
        {"\xC0\xAF", false},             // overlong "/"
        {"\xE0\x80\xAF", false},         // overlong
        {"\xED\xA0\x80", false},         // surrogate
        {"\xF4\x90\x80\x80", false},     // above U+10FFFF
        {"\xE2\x82", false},             // cut short at the end
        {"\xE2\x82game=x", false},       // cut short in the middle
        {"game=klondike\n\xFE\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(settings::is_valid_utf8(c.text), c.valid) << c.text;
}

TEST(SettingsValues, SwitchIsOnOnlyForTrue) {
    Settings settings = settings::parse("a=true\nb=True\nc=1\nd=\ne=yes\nf=false\n");
    EXPECT_TRUE(settings.is_true("a", false));
    // The fallback passed here is true, so a false result must come from the stored value: a key
    // that is present but not exactly "true" is off, even when it is empty.
    for (const char* key : {"b", "c", "d", "e", "f"}) EXPECT_FALSE(settings.is_true(key, true)) << key;
    EXPECT_TRUE(settings.is_true("absent", true));
    EXPECT_FALSE(settings.is_true("absent", false));
    settings.set_bool("b", true);
    settings.set_bool("a", false);
    EXPECT_EQ(*settings.find("b"), "true");
    EXPECT_EQ(*settings.find("a"), "false");
    EXPECT_EQ(settings.find("absent"), nullptr);
}

TEST(SettingsLocation, FromEnvironment) {
    struct Case {
        // A null pointer stands for an unset variable. An unset, an empty and a relative XDG value
        // all lead to the folder under the home.
        const char* xdg;
        const char* home;
        // Empty when there is no folder to use. That is so whenever the home is unset or empty,
        // even beside an absolute XDG value such as "/cfg".
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {nullptr, "/home/ann", fs::path("/home/ann/.config/vornelle-solitaire")},
        {"/cfg", "/home/ann", fs::path("/cfg/vornelle-solitaire")},
        {"", "/home/ann", fs::path("/home/ann/.config/vornelle-solitaire")},
        {"relative/cfg", "/home/ann", fs::path("/home/ann/.config/vornelle-solitaire")},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "", std::nullopt},
        {"/cfg", nullptr, std::nullopt},
        {"/cfg", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings::config_dir_for(c.xdg, c.home), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

// Adds the two paths the file tests look at to the temporary home, whose config folder and read
// and write helpers they use.
class SettingsFile : public TempHome {
protected:
    fs::path file() const { return config / "settings.ini"; }
    // The first name for a kept copy. When it is taken, the next ones are settings.ini.bad.2,
    // settings.ini.bad.3 and so on, up to settings::kept_copy_limit.
    fs::path aside() const { return config / "settings.ini.bad"; }
};

TEST_F(SettingsFile, MissingFileIsEmptyAndSaveCreatesIt) {
    Settings settings = Settings::load();
    EXPECT_TRUE(settings.values.empty());
    EXPECT_FALSE(settings.keep_file);
    // Loading alone must not create the folder; that is left to the first save.
    EXPECT_FALSE(fs::exists(config));
    settings.set_string("game", "klondike");
    settings.save();
    EXPECT_EQ(read(file()), "game=klondike\n");
    // Nothing else is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(fs::directory_iterator(config), fs::directory_iterator()), 1);
}

TEST_F(SettingsFile, XdgConfigHomeIsUsedWhenAbsolute) {
    fs::path xdg = home / "xdg";
    setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    Settings settings;
    settings.set_string("game", "spider");
    settings.save();
    EXPECT_EQ(read(xdg / "vornelle-solitaire" / "settings.ini"), "game=spider\n");
    // Load has to choose the same folder as save, or the settings would be written to one place
    // and looked for in another.
    EXPECT_EQ(Settings::load().values, settings.values);
}

TEST_F(SettingsFile, LoadThenSaveRewritesWhole) {
    // One file with everything that a save normalises: a byte order mark, padding, CRLF line ends,
    // a comment, a duplicate key and no final line end. The unknown key zz must survive, since a
    // save rewrites the file from the map alone.
    write(file(), "\xEF\xBB\xBF  sound =  false  \r\nzz=unknown key kept\r\n# comment\r\ncard-theme=a\r\ncard-theme=b");
    Settings settings = Settings::load();
    settings.set_bool("show-toolbar", false);
    settings.save();
    EXPECT_EQ(read(file()), "card-theme=b\nshow-toolbar=false\nsound=false\nzz=unknown key kept\n");
    EXPECT_FALSE(fs::exists(aside()));
}

TEST_F(SettingsFile, SaveReplacesLongerContent) {
    // The old file has 10006 bytes and the new text 14, so writing over the start without cutting
    // off the rest would leave a tail of "x".
    write(file(), "game=" + std::string(10000, 'x') + "\n");
    Settings settings;
    settings.set_string("game", "klondike");
    settings.save();
    EXPECT_EQ(read(file()), "game=klondike\n");
}

TEST_F(SettingsFile, InvalidUtf8IsKeptAside) {
    // The first line is sound and the bad bytes are in the second, yet nothing is taken from the
    // file: one invalid sequence rejects it whole.
    const std::string original = "klondike.statistics=12,40,95,600\ngame=\xC0\xAF\n";
    write(file(), original);
    Settings settings = Settings::load();
    EXPECT_TRUE(settings.values.empty());
    // The flag stays false because the move worked: the name settings.ini is free, so a save
    // destroys nothing.
    EXPECT_FALSE(settings.keep_file);
    EXPECT_EQ(read(aside()), original);
    EXPECT_FALSE(fs::exists(file()));
    // The save that every start makes no longer destroys the old file.
    settings.set_string("game", "klondike");
    settings.save();
    EXPECT_EQ(read(file()), "game=klondike\n");
    EXPECT_EQ(read(aside()), original);
}

TEST_F(SettingsFile, UnreadableFileIsKeptAside) {
    // A folder where the file should be cannot be read as text.
    fs::create_directories(file() / "inside");
    Settings settings = Settings::load();
    EXPECT_TRUE(settings.values.empty());
    EXPECT_FALSE(settings.keep_file);
    // The folder is moved with its content, not emptied or replaced.
    EXPECT_TRUE(fs::is_directory(aside() / "inside"));
    settings.set_string("game", "klondike");
    settings.save();
    EXPECT_EQ(read(file()), "game=klondike\n");
}

TEST_F(SettingsFile, FileThatCannotBeMovedAsideIsNeverSavedOver) {
    const std::string original = "game=\xFF\n";
    write(file(), original);
    // Every name for a kept copy is taken, and none of them may be replaced.
    for (int n = 1; n <= settings::kept_copy_limit; ++n) write(settings::kept_copy_name(file(), n), "kept");
    ::testing::internal::CaptureStderr();
    Settings settings = Settings::load();
    EXPECT_TRUE(settings.values.empty());
    // With no name left, the bad file stays where it is, and this flag makes later saves leave it
    // alone.
    EXPECT_TRUE(settings.keep_file);
    settings.set_string("game", "klondike");
    settings.save();
    settings.save();
    // The capture covers the load and both saves, so the comparison below also proves that the
    // message is not repeated.
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(read(file()), original);
    for (int n = 1; n <= settings::kept_copy_limit; ++n) EXPECT_EQ(read(settings::kept_copy_name(file(), n)), "kept");
    // The player is told once why nothing they change is kept.
    EXPECT_EQ(said, "settings: " + file().string() +
                        " cannot be read and cannot be moved aside (settings.ini.bad to settings.ini.bad.100 all "
                        "exist); nothing is saved until it is moved or removed\n");
}

// The file was fine at the start and became unreadable before a save (an
// editor, a broken copy): it is kept, never written over.
TEST_F(SettingsFile, AFileThatTurnedUnreadableBeforeASaveIsKept) {
    // Invalid UTF-8 again, but written after a good load, so save has to look at the file on disk
    // again rather than rely on what load found.
    const std::string turned = "klondike.statistics=12,40,95,600\ngame=\xFF\n";
    struct Case {
        const char* what;
        bool names_free;
    };
    for (const Case c : {Case{"moved aside", true}, Case{"no name left to move it to", false}}) {
        SCOPED_TRACE(c.what);
        // Both cases run in one fixture, so the files of the first, the kept copy included, must
        // go before the second starts.
        fs::remove_all(config);
        write(file(), "game=spider\n");
        Settings settings = Settings::load();
        write(file(), turned);
        if (!c.names_free)
            for (int n = 1; n <= settings::kept_copy_limit; ++n) write(settings::kept_copy_name(file(), n), "kept");
        settings.set_string("sound", "false");
        ::testing::internal::CaptureStderr();
        settings.save();
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (c.names_free) {
            EXPECT_EQ(read(aside()), turned);
            // The new file is built from the map: the "spider" loaded earlier and the new sound
            // entry, with nothing from the text that was moved aside.
            EXPECT_EQ(read(file()), "game=spider\nsound=false\n");
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(read(file()), turned);
            EXPECT_EQ(said, "settings: could not save " + file().string() +
                                " (it cannot be read and cannot be moved aside: settings.ini.bad to "
                                "settings.ini.bad.100 all exist); the file on disk is unchanged\n");
        }
    }
}

TEST_F(SettingsFile, AnEarlierKeptCopyIsNeverReplaced) {
    // Three starts, each finding a settings file it cannot read: each lands
    // under a name of its own and the first one, with the statistics, stays.
    const std::string bad[] = {"klondike.statistics=12,40,95,600\n\xFF\n", "\xFE second\n", "\xFD third\n"};
    // Each round ends with a good file on disk, which the next round overwrites with bad text. The
    // kept copies pile up, so the second and third load find the earlier names taken.
    for (const std::string& text : bad) {
        write(file(), text);
        Settings settings = Settings::load();
        EXPECT_FALSE(settings.keep_file);
        settings.set_string("game", "klondike");
        settings.save();
    }
    EXPECT_EQ(read(aside()), bad[0]);
    EXPECT_EQ(read(config / "settings.ini.bad.2"), bad[1]);
    EXPECT_EQ(read(config / "settings.ini.bad.3"), bad[2]);
    EXPECT_EQ(read(file()), "game=klondike\n");
}

TEST_F(SettingsFile, AFileAboveTheSizeCapIsKeptAsideUnread) {
    struct Case {
        const char* name;
        // Three times 2 to the 30th is 3221225472, too much for a 32-bit int, hence the cast
        // before the shift in the last row.
        std::uintmax_t size;
        bool loads;
    };
    const Case cases[] = {
        {"at the cap", settings::max_file_size, true},
        {"one byte more", settings::max_file_size + 1, false},
        {"3 GiB, sparse", std::uintmax_t(3) << 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(config);
        // A real line, then zero bytes (one line without "=") up to the size.
        write(file(), "game=freecell\n");
        fs::resize_file(file(), c.size);
        Settings settings = Settings::load();
        EXPECT_FALSE(settings.keep_file);
        if (c.loads) {
            EXPECT_EQ(settings.values, (Map{{"game", "freecell"}}));
            EXPECT_FALSE(fs::exists(aside()));
        } else {
            EXPECT_TRUE(settings.values.empty());
            EXPECT_FALSE(fs::exists(file()));
            ASSERT_TRUE(fs::exists(aside()));
            // Comparing the size shows that the file was moved whole without reading 3 GiB back.
            EXPECT_EQ(fs::file_size(aside()), c.size);
        }
    }
}

TEST_F(SettingsFile, ASaveTheNextStartWouldRefuseKeepsTheOldFileAndSaysSoOnce) {
    struct Case {
        const char* name;
        std::size_t file_size;
        std::string key, value;
        std::string reason;
    };
    const std::string cap = std::to_string(settings::max_file_size);
    const Case cases[] = {
        // The new entry "klondike.options=1,0\n" is 21 bytes.
        {"growing past the cap", settings::max_file_size, "klondike.options", "1,0",
         "the file would be " + std::to_string(settings::max_file_size + 21) + " bytes, more than the " + cap +
             " a start reads"},
        {"a value that is not UTF-8", 100, "card-theme", "\xFF.svgz", "a key or value is not UTF-8 text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(config);
        // "game=freecell" and one long key of its own up to the size.
        const std::string head = "game=freecell\n", filler = "=x\n";
        // The key is padded to reach the exact size: for 100 bytes, 14 of head, 83 times "k" and 3
        // of filler. The text is already in normal form, so saving it unchanged would give the
        // same size and the new entry alone takes it past the cap.
        const std::string original = head + std::string(c.file_size - head.size() - filler.size(), 'k') + filler;
        write(file(), original);
        Settings settings = Settings::load();
        ASSERT_EQ(settings.values.size(), 2u);
        // The map accepts any bytes; it is save that must refuse the value that is not UTF-8.
        settings.set_string(c.key, c.value);
        ::testing::internal::CaptureStderr();
        settings.save();
        settings.save();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(read(file()), original);
        EXPECT_EQ(said, "settings: could not save " + file().string() + " (" + c.reason +
                            "); the file on disk is unchanged\n");
        // The next start still finds the player's settings.
        EXPECT_EQ(Settings::load().values.at("game"), "freecell");
        EXPECT_FALSE(fs::exists(aside()));
    }
}

TEST_F(SettingsFile, AFolderThatCannotBeMadeKeepsTheMapAndSaysSoOnce) {
    // The folder's place is taken by a file: neither folder nor file can be made.
    write(home / ".config" / "vornelle-solitaire", "not a folder");
    Settings settings;
    settings.set_string("game", "klondike");
    ::testing::internal::CaptureStderr();
    settings.save();
    settings.save();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(read(home / ".config" / "vornelle-solitaire"), "not a folder");
    EXPECT_EQ(settings.values.size(), 1u);
    // Only the start is compared, because the reason in the brackets may be worded by the system.
    EXPECT_TRUE(said.starts_with("settings: could not save " + file().string() + " (")) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(SettingsFile, AShortWriteKeepsTheOldFileWhole) {
    const std::string original = "game=spider\nklondike.statistics=12,40,95,600\n";
    write(file(), original);
    Settings settings = Settings::load();
    for (int i = 0; i < 2000; ++i) settings.set_string("key" + std::to_string(i), "some value");
    // Makes sure that the text is well above the 4096 bytes allowed below, so the write must stop
    // partway. Each entry takes at least 16 bytes, as in "key0=some value" with its line feed, so
    // 2000 of them give over 32000.
    ASSERT_GT(settings::serialise(settings).size(), 4096u * 4);

    ::testing::internal::CaptureStderr();
    {
        // The inner braces end the limit's lifetime before the files are checked and before the
        // later save that has to succeed.
        FileSizeLimit full(4096);
        settings.save();
        settings.save();
    }
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(read(file()), original);
    // No cut-off temporary file is left beside it either.
    EXPECT_EQ(std::distance(fs::directory_iterator(config), fs::directory_iterator()), 1);
    EXPECT_TRUE(said.starts_with("settings: could not save " + file().string() + " (")) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    // With room again the next save goes through, and a later failure is
    // said again.
    ::testing::internal::CaptureStderr();
    settings.save();
    EXPECT_EQ(read(file()), settings::serialise(settings));
    {
        FileSizeLimit full(4096);
        settings.set_string("game", "klondike");
        settings.save();
    }
    said = ::testing::internal::GetCapturedStderr();
    // This capture also spans the save that worked, so one line means that success is silent and
    // that it made the next failure be reported again.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // "klondike" was set just before the failed save, so the disk still holds the "spider" of the
    // last good one.
    EXPECT_EQ(Settings::load().values.at("game"), "spider");
}

TEST_F(SettingsFile, NoHomeMeansNoFile) {
    unsetenv("HOME");
    EXPECT_EQ(settings::config_path(), std::nullopt);
    Settings settings = Settings::load();
    EXPECT_TRUE(settings.values.empty());
    settings.set_string("game", "klondike");
    settings.save();
    EXPECT_FALSE(fs::exists(home / ".config"));
    // An absolute XDG folder does not help while HOME is unset: the save must still write nothing.
    setenv("XDG_CONFIG_HOME", (home / "xdg").c_str(), 1);
    settings.save();
    setenv("HOME", "", 1);
    settings.save();
    EXPECT_TRUE(fs::is_empty(home));
    // An empty HOME joined with ".config" would give a relative path, so a stray file would land
    // in the working directory, outside the temporary home checked above.
    EXPECT_FALSE(fs::exists(".config/vornelle-solitaire/settings.ini"));
}

}  // namespace
