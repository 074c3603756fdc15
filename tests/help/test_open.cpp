// help::open: where the page file lands, what it holds, and each failure's
// text. The opener is a fake (or a fake "xdg-open" on PATH): no browser starts.
#include "help.h"
#include "help_test_util.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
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
        for (const char* name : {"HOME", "XDG_CACHE_HOME", "TMPDIR", "PATH"}) {
            const char* value = std::getenv(name);
            saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        root = help_test::make_temp_dir("vornelle-help");
        ASSERT_FALSE(root.empty());
        setenv("HOME", root.c_str(), 1);
        unsetenv("XDG_CACHE_HOME");
        cache = root / ".cache" / "vornelle-solitaire" / "help";
    }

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
        return [this, answer](const std::string& path) {
            opened.push_back(path);
            return answer;
        };
    }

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
    ASSERT_EQ(opened, std::vector<std::string>{file.string()});
    const std::string text = help_test::read(file);
    EXPECT_EQ(help_test::count(text, "@START@"), 0u);
    EXPECT_EQ(help_test::count(text, "data-start=\"klondike\""), 1u);
    // Otherwise the document itself, byte for byte.
    std::string expected(help::document());
    expected.replace(expected.find("@START@"), 7, "klondike");
    EXPECT_EQ(text, expected);
}

TEST_F(HelpOpen, AnUnknownPageStillWritesItsFile) {
    EXPECT_EQ(help::open("no-such-page", recorder()), std::nullopt);
    EXPECT_TRUE(fs::is_regular_file(cache / "no-such-page.html"));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(HelpOpen, TheFileIsReplacedOnEveryOpening) {
    help_test::write(cache / "index.html", std::string(400000, 'x'));
    EXPECT_EQ(help::open("index", recorder()), std::nullopt);
    EXPECT_EQ(help_test::read(cache / "index.html").size(), help::document().size() - 7 + 5);
}

TEST_F(HelpOpen, CacheFolderFollowsTheEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<fs::path> expected;
    };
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

TEST_F(HelpOpen, WithoutHomeEachPageIsAFreshPrivateFileInTheTemporaryFolder) {
    // The temporary folder is everyone's: a link planted under the page's
    // plain name must not lead the page over someone else's file.
    const fs::path temp = root / "tmp";
    fs::create_directory(temp);
    help_test::write(root / "victim", "precious");
    fs::create_symlink(root / "victim", temp / "credits.html");
    unsetenv("HOME");
    setenv("TMPDIR", temp.c_str(), 1);

    for (int i = 0; i < 2; ++i) EXPECT_EQ(help::open("credits", recorder()), std::nullopt);
    EXPECT_EQ(help_test::read(root / "victim"), "precious");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0], opened[1]);
    std::string expected(help::document());
    expected.replace(expected.find("@START@"), 7, "credits");
    for (const fs::path file : opened) {
        EXPECT_EQ(file.parent_path(), temp);
        EXPECT_TRUE(std::regex_match(file.filename().string(), std::regex("vornelle-help-credits-\\w{6}\\.html")))
            << file;
        const fs::file_status status = fs::symlink_status(file);
        EXPECT_EQ(status.type(), fs::file_type::regular) << file;
        EXPECT_EQ(status.permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << file;
        EXPECT_EQ(help_test::read(file), expected);
    }

    // A page id still cannot reach out of the folder.
    std::optional<std::string> error = help::open("../escape", recorder());
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->ends_with(": " + system_text(EINVAL))) << *error;
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 2);  // tmp and victim
}

TEST_F(HelpOpen, AFolderBlockedByAFileIsAnErrorAndNothingIsOpened) {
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
    fs::create_directories(cache);
    std::optional<std::string> error = help::open("../../escape", recorder());
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, (cache / "../../escape.html").string() + ": " + system_text(EINVAL));
    EXPECT_FALSE(fs::exists(root / ".cache" / "escape.html"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(HelpOpen, MarkupInAPageIdIsEscapedInTheDocument) {
    EXPECT_EQ(help::open("a\"b<c>&d", recorder()), std::nullopt);
    const std::string text = help_test::read(cache / "a\"b<c>&d.html");
    EXPECT_EQ(help_test::count(text, "data-start=\"a&quot;b&lt;c&gt;&amp;d\""), 1u);
}

TEST_F(HelpOpen, AFailingOpenerGivesTheBrowserErrorAndLeavesTheFile) {
    std::optional<std::string> error = help::open("klondike", recorder("xdg-open ended with status 3."));
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "No web browser could be started.\n\nxdg-open ended with status 3.");
    EXPECT_TRUE(fs::is_regular_file(cache / "klondike.html"));
}

// The real opener, with a stand-in "xdg-open" first on PATH.
class DefaultOpener : public HelpOpen {
protected:
    void SetUp() override {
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
    setenv("PATH", bin.c_str(), 1);
    EXPECT_EQ(help::open_with_default_app("/x.html"), system_text(ENOENT));
}

TEST_F(DefaultOpener, AnOpenerThatKeepsRunningCountsAsStarted) {
    install("sleep 4");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(help::open_with_default_app("/x.html"), std::nullopt);
    // It did not wait for the stand-in to end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3500));
}

TEST_F(DefaultOpener, HelpOpenReportsTheBrowserError) {
    install("exit 1");
    std::optional<std::string> error = help::open("index");
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "No web browser could be started.\n\nxdg-open ended with status 1.");
    EXPECT_EQ(help_test::read(root / "args"), (cache / "index.html").string() + "\n");
}
