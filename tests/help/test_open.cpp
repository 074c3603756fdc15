// help::open: where the page file lands, what it holds, and each failure's
// text. The opener is a fake (or a fake "xdg-open" on PATH): no browser starts.
#include "help.h"
#include "help_test_util.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A temporary folder and the environment variables help::open reads, put
// back afterwards.
class HelpOpen : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before anything is changed. A variable that is not set is kept as nullopt, apart
        // from one set to an empty text, and the value is copied because a later setenv may
        // invalidate the pointer getenv gave.
        for (const char* name : {"HOME", "XDG_CACHE_HOME", "TMPDIR", "PATH"}) {
            const char* value = std::getenv(name);
            saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        root = help_test::make_temp_dir("vornelle-help");
        ASSERT_FALSE(root.empty());
        setenv("HOME", root.c_str(), 1);
        // With this one unset, HOME alone decides where the pages go, and cache below is the
        // folder that follows from it. No test writes to the real home.
        unsetenv("XDG_CACHE_HOME");
        cache = root / ".cache" / "vornelle-solitaire" / "help";
    }

    // Runs even if SetUp or the test stopped at an ASSERT, so the changed variables do not leak
    // into the tests that follow in the same process.
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        fs::remove_all(root);
    }

    // An opener that records the paths it is given and answers `answer`.
    help::Opener recorder(std::optional<std::string> answer = std::nullopt) {
        // The answer is captured by value, as the parameter is gone by the time the opener runs;
        // opened is reached through this, so the opener must not outlive the test. nullopt means
        // that the page was opened.
        return [this, answer](const std::string& path) {
            opened.push_back(path);
            return answer;
        };
    }

    // Takes the wording from the system library, so the expected messages need not be spelt out
    // and may differ between platforms.
    static std::string system_text(int code) { return std::generic_category().message(code); }

    fs::path root;
    fs::path cache;
    std::vector<std::string> opened;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

}  // namespace

TEST_F(HelpOpen, KlondikeIsWrittenWithItsStartPageAndHandedOver) {
    EXPECT_EQ(help::open("klondike", recorder()), std::nullopt);
    const fs::path file = cache / "klondike.html";
    // The opener is called once, with the full path of the page file.
    ASSERT_EQ(opened, std::vector<std::string>{file.string()});
    const std::string text = help_test::read(file);
    EXPECT_EQ(help_test::count(text, "@START@"), 0u);
    EXPECT_EQ(help_test::count(text, "data-start=\"klondike\""), 1u);
    // Otherwise the document itself, byte for byte.
    std::string expected(help::document());
    // 7 is the length of "@START@".
    expected.replace(expected.find("@START@"), 7, "klondike");
    EXPECT_EQ(text, expected);
}

TEST_F(HelpOpen, AnUnknownPageStillWritesItsFile) {
    // The id is not checked against the pages of the document: the file is written under the name
    // and handed over like any other.
    EXPECT_EQ(help::open("no-such-page", recorder()), std::nullopt);
    EXPECT_TRUE(fs::is_regular_file(cache / "no-such-page.html"));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(HelpOpen, TheFileIsReplacedOnEveryOpening) {
    // Filler of another length than a page, so that remains of it would show in the size.
    help_test::write(cache / "index.html", std::string(400000, 'x'));
    EXPECT_EQ(help::open("index", recorder()), std::nullopt);
    // The document loses the 7 characters of the placeholder and gains the 5 of "index".
    EXPECT_EQ(help_test::read(cache / "index.html").size(), help::document().size() - 7 + 5);
}

TEST_F(HelpOpen, CacheFolderFollowsTheEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<fs::path> expected;
    };
    // An absolute XDG_CACHE_HOME wins and needs no HOME. A relative one is ignored, which leaves
    // HOME to decide, and an empty HOME counts as none. With neither there is no cache folder.
    const std::vector<Case> cases = {
        {nullptr, "/home/ann", "/home/ann/.cache/vornelle-solitaire/help"},
        {"/var/cache/ann", "/home/ann", "/var/cache/ann/vornelle-solitaire/help"},
        {"relative/cache", "/home/ann", "/home/ann/.cache/vornelle-solitaire/help"},
        {"/var/cache/ann", nullptr, "/var/cache/ann/vornelle-solitaire/help"},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "", std::nullopt},
        {"relative", nullptr, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(help::cache_folder_for(c.xdg, c.home), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST_F(HelpOpen, WithoutHomePagesGoToAPrivateFolderAndAreReplacedAtTheirNextOpening) {
    const fs::path temp = root / "tmp";
    fs::create_directory(temp);
    unsetenv("HOME");
    setenv("TMPDIR", temp.c_str(), 1);
    // The effective user id in the name keeps users who share one temporary folder apart.
    const fs::path folder = temp / ("vornelle-solitaire-help-" + std::to_string(geteuid()));
    EXPECT_EQ(help::private_temporary_folder(), folder);

    // However often the player opens help, one file per page: none piles up.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(help::open("credits", recorder()), std::nullopt);
    EXPECT_EQ(help::open("klondike", recorder()), std::nullopt);
    EXPECT_EQ(opened, (std::vector<std::string>{(folder / "credits.html").string(), (folder / "credits.html").string(),
                                                (folder / "credits.html").string(),
                                                (folder / "klondike.html").string()}));
    // The distance between the iterators is the number of entries: one folder in temp, and in it
    // one file each for credits and klondike. A working file left behind in either would be
    // counted too.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    // Exactly the owner's rights and none for group or others. symlink_status looks at the entry
    // itself, so a link would not pass for its target.
    EXPECT_EQ(fs::symlink_status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    std::string expected(help::document());
    expected.replace(expected.find("@START@"), 7, "credits");
    EXPECT_EQ(help_test::read(folder / "credits.html"), expected);

    // A page id still cannot reach out of the folder.
    std::optional<std::string> error = help::open("../escape", recorder());
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, (folder / "../escape.html").string() + ": " + system_text(EINVAL));
    // Three openings of credits and one of klondike; the refused id added none.
    EXPECT_EQ(opened.size(), 4u);
    EXPECT_FALSE(fs::exists(temp / "escape.html"));
}

TEST_F(HelpOpen, WithoutHomeAFolderOthersCouldHavePlantedIsNotUsed) {
    // The temporary folder is everyone's: what stands under the folder's
    // name may be another user's link or a folder open to all.
    const fs::path temp = root / "tmp";
    fs::create_directory(temp);
    unsetenv("HOME");
    setenv("TMPDIR", temp.c_str(), 1);
    const fs::path folder = help::private_temporary_folder();
    const fs::path victim = root / "victim";
    fs::create_directory(victim);

    // Each plant puts something in the folder's place before help::open comes to it.
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const std::vector<Case> cases = {
        {"a link to another folder", [&] { fs::create_directory_symlink(victim, folder); }},
        {"a folder open to all", [&] {
             // The rights are set in a separate step because the umask can take some away from a
             // newly made folder.
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::all);
         }},
        {"a folder the group may read", [&] {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
         }},
        {"a plain file", [&] { help_test::write(folder, "x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before planted. For a link this removes the link only, so victim is
        // still there for the check below.
        fs::remove_all(folder);
        c.plant();
        std::optional<std::string> error = help::open("index", recorder());
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, folder.string() + ": not a folder of this user's alone");
        EXPECT_TRUE(opened.empty());
        // The refusal comes before anything is written: through the link a page would have landed
        // in victim.
        EXPECT_TRUE(fs::is_empty(victim));
        EXPECT_FALSE(fs::exists(folder / "index.html"));
    }
}

TEST_F(HelpOpen, AFolderBlockedByAFileIsAnErrorAndNothingIsOpened) {
    // A file where the first folder of the path belongs, so the folders below it cannot be made.
    // The message names the whole cache folder, not the part that is in the way.
    help_test::write(root / ".cache", "a plain file");
    std::optional<std::string> error = help::open("klondike", recorder());
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, cache.string() + ": " + system_text(ENOTDIR));
    EXPECT_TRUE(opened.empty());
}

TEST_F(HelpOpen, AFileThatCannotBeWrittenIsAnError) {
    fs::create_directories(cache / "index.html");  // a folder where the file goes
    std::optional<std::string> error = help::open("index", recorder());
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, (cache / "index.html").string() + ": " + system_text(EISDIR));
    EXPECT_TRUE(opened.empty());
}

TEST_F(HelpOpen, APageIdCannotReachOutOfTheFolder) {
    // The folders must exist for the ".." steps to lead anywhere: from the help folder, two steps
    // up is .cache, where escape.html is looked for below.
    fs::create_directories(cache);
    std::optional<std::string> error = help::open("../../escape", recorder());
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, (cache / "../../escape.html").string() + ": " + system_text(EINVAL));
    EXPECT_FALSE(fs::exists(root / ".cache" / "escape.html"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(HelpOpen, MarkupInAPageIdIsEscapedInTheDocument) {
    EXPECT_EQ(help::open("a\"b<c>&d", recorder()), std::nullopt);
    // Only the text in the document is escaped; the file name keeps the characters of the id as
    // they are.
    const std::string text = help_test::read(cache / "a\"b<c>&d.html");
    EXPECT_EQ(help_test::count(text, "data-start=\"a&quot;b&lt;c&gt;&amp;d\""), 1u);
}

TEST_F(HelpOpen, AFailingOpenerGivesTheBrowserErrorAndLeavesTheFile) {
    std::optional<std::string> error = help::open("klondike", recorder("xdg-open ended with status 3."));
    ASSERT_TRUE(error);
    // A fixed first line, an empty line, then the opener's own text.
    EXPECT_EQ(*error, "No web browser could be started.\n\nxdg-open ended with status 3.");
    // The page is written before the opener is called, and its failure does not remove it.
    EXPECT_TRUE(fs::is_regular_file(cache / "klondike.html"));
}

// The real opener, with a stand-in "xdg-open" first on PATH.
class DefaultOpener : public HelpOpen {
protected:
    void SetUp() override {
        // Comes first, because it saves the old PATH and makes root. The inherited TearDown then
        // puts PATH back.
        HelpOpen::SetUp();
        bin = root / "bin";
        fs::create_directory(bin);
        setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    }

    // Installs an "xdg-open" that writes its arguments, one per line, and
    // runs `then`.
    void install(const std::string& then) {
        const fs::path script = bin / "xdg-open";
        help_test::write(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                     (root / "args").string() + "'\n" + then + "\n");
        // The script can be started only with the execute right.
        fs::permissions(script, fs::perms::owner_all);
    }

    fs::path bin;
};

TEST_F(DefaultOpener, ThePathArrivesAsOneArgumentUntouched) {
    install("exit 0");
    const std::string path = (root / "a page; with $HOME & 'quotes'.html").string();
    EXPECT_EQ(help::open_with_default_app(path), std::nullopt);
    EXPECT_EQ(help_test::read(root / "args"), path + "\n");
}

TEST_F(DefaultOpener, AFailureStatusIsReported) {
    install("exit 4");
    EXPECT_EQ(help::open_with_default_app("/x.html"), "xdg-open ended with status 4.");
}

TEST_F(DefaultOpener, AMissingOpenerIsReportedWithTheSystemsText) {
    // Only bin is left on PATH, and it is empty because this test installs nothing, so an xdg-open
    // of the system is not found either.
    setenv("PATH", bin.c_str(), 1);
    EXPECT_EQ(help::open_with_default_app("/x.html"), system_text(ENOENT));
}

TEST_F(DefaultOpener, AnOpenerThatKeepsRunningCountsAsStarted) {
    // Longer than the limit of 3.5 seconds below, so a call that waited for the script to end
    // would fail the test.
    install("sleep 4");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(help::open_with_default_app("/x.html"), std::nullopt);
    // It did not wait for the stand-in to end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3500));
}

TEST_F(DefaultOpener, HelpOpenReportsTheBrowserError) {
    install("exit 1");
    // Without a second argument the default opener is used, so this runs the whole way from the
    // page id to the script and back to the message.
    std::optional<std::string> error = help::open("index");
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "No web browser could be started.\n\nxdg-open ended with status 1.");
    EXPECT_EQ(help_test::read(root / "args"), (cache / "index.html").string() + "\n");
}
