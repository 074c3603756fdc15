// Opening the help from the shell: which page each command asks for, where
// the page is written, the error dialog when it cannot be written or shown,
// and that the help's keyboard page names the menus' shortcut keys.
#include "help.h"
#include "shell_fixture.h"

#include <system_error>

namespace {

struct HelpCommands : ShellTest {
    void SetUp() override {
        ShellTest::SetUp();
        start({}, "sound=false\n");
    }
    std::filesystem::path cache() const { return home / ".cache" / "vornelle-solitaire" / "help"; }
    std::string page(const std::string& name) const { return read(cache() / (name + ".html")); }
};

// The keys of an accelerator as the help writes them: "Shift+Ctrl+Z" is
// <kbd>Shift</kbd>+<kbd>Ctrl</kbd>+<kbd>Z</kbd>.
std::string as_kbd(const QString& accelerator) {
    std::string out;
    for (const QString& key : accelerator.split('+')) {
        if (!out.empty()) out += "+";
        out += "<kbd>" + key.toStdString() + "</kbd>";
    }
    return out;
}

}  // namespace

TEST_F(HelpCommands, EachCommandWritesItsPageAndHandsItOver) {
    struct Case {
        const char* command;
        std::string page;
    };
    for (const Case& c : {Case{"help", "index"}, Case{"help-game", "klondike"}}) {
        help_pages.clear();
        ui().action(c.command);
        EXPECT_EQ(help_pages, std::vector<std::string>{(cache() / (c.page + ".html")).string()}) << c.command;
        EXPECT_NE(page(c.page).find("data-start=\"" + c.page + "\""), std::string::npos) << c.command;
        EXPECT_FALSE(app().dialog) << c.command;
    }
}

TEST_F(HelpCommands, HelpOnTheGameFollowsTheGameOnTheTable) {
    ui().switch_game("freecell");
    ASSERT_EQ(app().game_id(), "freecell");
    ui().action("help-game");
    EXPECT_EQ(help_pages, std::vector<std::string>{(cache() / "freecell.html").string()});
}

TEST_F(HelpCommands, CreditsInTheAboutDialogOpensTheCreditsPage) {
    ui().action("about");
    window().dialog_response("credits");
    EXPECT_EQ(help_pages, std::vector<std::string>{(cache() / "credits.html").string()});
    EXPECT_FALSE(app().dialog);
    EXPECT_FALSE(window().message_visible());
}

TEST_F(HelpCommands, ABrowserThatFailsShowsTheErrorDialog) {
    help_answer = "xdg-open ended with status 3.";
    ui().action("help");
    EXPECT_EQ(app().dialog, DialogKind::Error);
    EXPECT_TRUE(window().message_visible());
    EXPECT_EQ(window().message_text(),
              "The help could not be opened.\n\nNo web browser could be started.\n\nxdg-open ended with status 3.");
    EXPECT_EQ(window().message_buttons(), (std::vector<DialogButton>{{"close", "Close"}}));
    // The page was written all the same.
    EXPECT_TRUE(std::filesystem::is_regular_file(cache() / "index.html"));
    window().dialog_response("close");
    EXPECT_FALSE(app().dialog);
}

TEST_F(HelpCommands, AFolderThatCannotBeMadeShowsTheErrorAndStartsNoBrowser) {
    write(home / ".cache", "a file where the cache folder should be");
    ui().action("help-game");
    EXPECT_EQ(app().dialog, DialogKind::Error);
    EXPECT_EQ(window().message_text().toStdString(), "The help could not be opened.\n\n" + cache().string() + ": " +
                                                          std::generic_category().message(ENOTDIR));
    EXPECT_TRUE(help_pages.empty());
}

// The keyboard page must agree with the program: every key shown beside a
// menu command is named there.
TEST_F(HelpCommands, TheKeyboardPageNamesEveryMenuShortcut) {
    const std::string_view document = help::document();
    const size_t begin = document.find("id=\"keyboard\"");
    ASSERT_NE(begin, std::string_view::npos);
    const std::string_view keyboard = document.substr(begin, document.find("</article>", begin) - begin);
    bool any_shortcut = false;
    for (const MenuData& menu : window().menus()) {
        for (const MenuItemData& row : menu.items) {
            if (row.accelerator.isEmpty()) continue;
            any_shortcut = true;
            EXPECT_NE(keyboard.find(as_kbd(row.accelerator)), std::string_view::npos)
                << row.accelerator.toStdString() << " (" << row.id.toStdString() << ")";
        }
    }
    EXPECT_TRUE(any_shortcut);
}
