// Command ids through the window's `action` callback: menus as synchronised,
// each fixed id's effect, the prefixed forms, new deals, restarts, switching
// games and their statistics, and the dialog that blocks every command.
#include "shell_fixture.h"

#include <QSignalSpy>

namespace {

using Row = MenuItemData;
// The expected rows below are positional: shortcut, id, label, kind, checked, enabled. The last
// two are easily swapped: "Deal three" with false, true is an unchosen radio entry that can still
// be picked.
constexpr auto Cmd = MenuItemKind::Command;
constexpr auto Chk = MenuItemKind::Check;
constexpr auto Rad = MenuItemKind::Radio;
constexpr auto Sub = MenuItemKind::Submenu;
// Rows are compared whole, so a separator matches only with empty texts and both flags false.
const Row sep{{}, {}, {}, MenuItemKind::Separator, false, false};

// Each test begins with a visible window on an unplayed Klondike deal and with sound off; the
// expected menus, seeds and zero statistics below rely on that start.
struct Commands : ShellTest {
    void SetUp() override {
        ShellTest::SetUp();
        start({}, "sound=false\n");
        show();
    }
    // Fakes a finished win without playing it. The start time is cleared so that the given time
    // stands alone as the elapsed time, with no running clock behind it.
    void win_after(std::chrono::milliseconds time) {
        app().game.state = GameState::Won;
        app().game.clock_start.reset();
        app().game.elapsed = time;
    }
    // Runs the event loop until `close` ends it or 300 ms pass; true when closed.
    bool closes_on(std::string_view id) {
        // A string_view need not end in a null character, so its length is passed along with the
        // pointer.
        return loop_ends_after([&] { window().action(QString::fromUtf8(id.data(), id.size())); });
    }
};

}  // namespace

TEST_F(Commands, MenusOfAFreshKlondikeDeal) {
    const auto& menus = window().menus();
    // This must be an ASSERT: the checks below index up to menus[4], which would be out of range
    // if a menu were absent.
    ASSERT_EQ(menus.size(), 5u);
    EXPECT_EQ(menus[0], (MenuData{"Game",
                                  {{"Ctrl+N", "new-game", "New Game", Cmd, false, true},
                                   {"", "restart", "Restart", Cmd, false, false},
                                   {"", "statistics", "Statistics", Cmd, false, true},
                                   {"Ctrl+O", "select-game", QString::fromUtf8("Select Game\u2026"), Cmd, false, true},
                                   {"", "recent", "Recently Played", Sub, false, true},
                                   sep,
                                   {"Ctrl+W", "close", "Close", Cmd, false, true}}}));
    EXPECT_EQ(menus[1], (MenuData{"View",
                                  {{"F11", "fullscreen", "Fullscreen", Chk, false, true},
                                   {"", "toggle-toolbar", "Toolbar", Chk, true, true},
                                   {"", "toggle-statusbar", "Statusbar", Chk, true, true},
                                   sep,
                                   {"", "card-style", "Card Style", Sub, false, true}}}));
    // Undo and Redo are disabled because no move has been made yet; Sound is unchecked because
    // SetUp starts with sound=false.
    EXPECT_EQ(menus[2], (MenuData{"Control",
                                  {{"Ctrl+Z", "undo", "Undo Move", Cmd, false, false},
                                   {"Shift+Ctrl+Z", "redo", "Redo Move", Cmd, false, false},
                                   {"Ctrl+D", "deal", "Deal", Cmd, false, true},
                                   {"Ctrl+H", "hint", "Hint", Cmd, false, true},
                                   sep,
                                   {"", "toggle-click-to-move", "Click to Move", Chk, false, true},
                                   {"", "toggle-sound", "Sound", Chk, false, true}}}));
    // The number in an option id is the option's index. Entries 0 and 1 exclude each other as
    // radio rows, while entry 2 is an independent check.
    EXPECT_EQ(menus[3], (MenuData{"Klondike",
                                  {{"", "option:0", "Deal one", Rad, true, true},
                                   {"", "option:1", "Deal three", Rad, false, true},
                                   {"", "option:2", "Limit passes through the stock", Chk, false, true}}}));
    EXPECT_EQ(menus[4], (MenuData{"Help",
                                  {{"F1", "help", "Contents", Cmd, false, true},
                                   {"Shift+F1", "help-game", "Help on Klondike", Cmd, false, true},
                                   {"Ctrl+?", "shortcuts", "Keyboard Shortcuts", Cmd, false, true},
                                   sep,
                                   {"", "about", "About", Cmd, false, true}}}));
    // The game dealt at startup already counts as recently played, without any switch.
    EXPECT_EQ(window().recent_items(),
              (std::vector<Row>{{"", "game:klondike", "Klondike", Cmd, false, true}}));
    const auto& styles = window().card_style_items();
    ASSERT_EQ(styles.size(), theme::theme_files().size());
    // Adding the bools counts the checked rows, so a list with no current design or with two of
    // them fails alike.
    int checked = 0;
    for (const Row& row : styles) {
        EXPECT_EQ(row.kind, Rad);
        checked += row.checked;
    }
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(styles[0].id.startsWith("theme:"));
    EXPECT_EQ(window().time_text(), "00:00:00");
    EXPECT_EQ(window().status_message(), QString::fromStdString(app().game.table.message));
    EXPECT_FALSE(window().can_restart());
}

TEST_F(Commands, AfterAMoveAndAfterTheEnd) {
    play_a_move();
    EXPECT_TRUE(window().can_undo());
    EXPECT_TRUE(window().can_restart());
    EXPECT_TRUE(window().menus()[2].items[0].enabled);
    // The state is written behind the window's back, so sync() has to carry it into the menus
    // before they are read.
    app().game.state = GameState::Lost;
    ui().sync();
    EXPECT_FALSE(window().menus()[2].items[3].enabled);  // no hint on an ended game
    EXPECT_TRUE(window().can_restart());
}

TEST_F(Commands, GameWithoutOptionsShowsOneDisabledRow) {
    window().action("game:freecell");
    ASSERT_EQ(app().game_id(), "freecell");
    // The placeholder row has an empty id and is disabled, so the menu is never empty yet offers
    // nothing to trigger.
    EXPECT_EQ(window().menus()[3],
              (MenuData{"Freecell", {{"", "", "No options", Cmd, false, false}}}));
    EXPECT_EQ(window().recent_items().size(), 2u);
    // The newest game comes first, so Freecell moves ahead of the Klondike entry from startup.
    EXPECT_EQ(window().recent_items()[0].id, "game:freecell");
}

TEST_F(Commands, TogglesFlipStoreAndShow) {
    struct Case {
        const char* id;
        const char* key;
        std::function<bool()> state;
    };
    // The lambdas read the live value on each call. The two bars are read from the window, while
    // sound and click-to-move are read from the application and its board.
    std::vector<Case> cases{
        {"toggle-toolbar", "show-toolbar", [&] { return window().show_toolbar(); }},
        {"toggle-statusbar", "show-statusbar", [&] { return window().show_statusbar(); }},
        {"toggle-sound", "sound", [&] { return app().sound_enabled; }},
        {"toggle-click-to-move", "click-to-move", [&] { return app().board.click_to_move; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        bool before = c.state();
        window().action(c.id);
        EXPECT_EQ(c.state(), !before);
        // The stored value is the opposite of the earlier state: sound starts false, so the
        // settings must now hold "sound=true" and a line end.
        EXPECT_NE(settings_text().find(std::string(c.key) + "=" + (before ? "false" : "true") + "\n"),
                  std::string::npos);
        // The second press checks the way back and leaves the setting as the next case expects it.
        window().action(c.id);
        EXPECT_EQ(c.state(), before);
    }
}

TEST_F(Commands, FullscreenIsShownButNotStored) {
    // The whole settings text is compared after both toggles, so a fullscreen entry under whatever
    // key would show up.
    std::string stored = settings_text();
    window().action("fullscreen");
    EXPECT_TRUE(app().fullscreen);
    EXPECT_TRUE(window().fullscreen());
    EXPECT_TRUE(window().menus()[1].items[0].checked);
    window().action("fullscreen");
    EXPECT_FALSE(window().fullscreen());
    EXPECT_EQ(settings_text(), stored);
}

// A design is loaded and rendered away from the window's thread: the pick
// returns with the old design still on the table (the window goes on
// drawing, the menu closed), and once the new one is ready the board shows
// it with every picture, each the very picture a render here gives.
TEST_F(Commands, CardDesigns) {
    // The first design's pictures must be finished before the board image is noted; otherwise
    // their arrival could change the image and be mistaken for the new design's effect.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app().card_images && app().card_images->complete(); }, 5000));
    const std::string first = app().theme.name;
    // A QImage's cacheKey changes when its contents are modified, so an equal key later means the
    // board was not redrawn in between.
    const qint64 shown = window().board_image().cacheKey();
    window().action("theme:poker-wide.svgz");  // wider cards than the first design's
    EXPECT_EQ(app().theme.name, first);
    EXPECT_EQ(window().board_image().cacheKey(), shown);
    EXPECT_TRUE(app().card_images->complete());
    // The choice is stored only once the design has loaded, so nothing is written at the moment of
    // the pick.
    EXPECT_EQ(settings_text().find("card-theme="), std::string::npos);

    // qWaitFor processes events while it waits, which gives the finished design the chance to
    // reach the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app().theme.name == "poker-wide.svgz"; }, 5000));
    EXPECT_NE(window().board_image().cacheKey(), shown);
    EXPECT_NE(settings_text().find("card-theme=poker-wide.svgz\n"), std::string::npos);
    for (const Row& row : window().card_style_items()) EXPECT_EQ(row.checked, row.id == "theme:poker-wide.svgz");
    const CardImages& images = *app().card_images;
    ASSERT_TRUE(images.complete());
    // The board's card size has to follow the wider design, or layout and pictures would disagree.
    EXPECT_EQ(std::int32_t(images.width), app().board.card_w);
    EXPECT_EQ(std::int32_t(images.height), app().board.card_h);
    // A direct render at the same size serves as the reference for comparing each picture.
    const CardImages here = app().theme.render(images.width, images.height);
    for (int i = 0; i < picture_count; ++i) EXPECT_EQ(images.cards[i], here.cards[i]) << "picture " << i;

    // Picks in quick succession: the last one stays.
    window().action("theme:sepia.svgz");
    window().action("theme:ivory.svgz");
    ASSERT_TRUE(QTest::qWaitFor([&] { return app().theme.name == "ivory.svgz"; }, 5000));
    // The extra wait gives a late result from the sepia pick time to arrive; without it, a late
    // overwrite of ivory would go unnoticed.
    QTest::qWait(50);
    EXPECT_EQ(app().theme.name, "ivory.svgz");
    EXPECT_NE(settings_text().find("card-theme=ivory.svgz\n"), std::string::npos);

    // Unknown names keep the design but still repaint.
    for (const char* id : {"theme:nope.svgz", "theme:", "theme:Ivory.svgz"}) {
        // A fresh spy per id starts counting at zero. The count is read right after the action
        // with no wait, so the repaint must happen within the call. "Ivory.svgz" shows that names
        // are case-sensitive.
        QSignalSpy painted(&window(), &AppWindow::board_image_changed);
        window().action(id);
        EXPECT_EQ(app().theme.name, "ivory.svgz") << id;
        EXPECT_EQ(painted.count(), 1) << id;
    }
    EXPECT_NE(settings_text().find("card-theme=ivory.svgz\n"), std::string::npos);

    // Closing while a design is on its way waits for it and drops it.
    window().action("theme:sepia.svgz");
    // No events are processed between the pick and this destruction, so the program is torn down
    // with the design still pending.
    program.reset();
}

TEST_F(Commands, GameIds) {
    // The seed identifies the deal throughout these tests: an unchanged seed means no new cards
    // were dealt.
    const std::uint64_t seed = app().game.seed;
    window().action("game:klondike");  // the game being played: nothing at all
    EXPECT_EQ(app().game.seed, seed);

    window().action("game:nope");
    EXPECT_EQ(app().game_id(), "klondike");
    EXPECT_EQ(app().game.seed, seed);
    EXPECT_EQ(app().dialog, DialogKind::Error);
    // The message is built from the id with its first letter raised, "nope" becoming "Nope".
    EXPECT_TRUE(window().message_text().startsWith("Nope could not be loaded.\n\n"));
    EXPECT_EQ(window().message_buttons(), (std::vector<DialogButton>{{"close", "Close"}}));
    // The error dialog must be closed first, since an open dialog would block the switch to
    // Freecell below.
    window().dialog_response("close");
    EXPECT_FALSE(app().dialog);
    EXPECT_FALSE(window().message_visible());

    window().action("game:freecell");
    EXPECT_EQ(app().game_id(), "freecell");
    // The failed "nope" does not appear in the recent list; only games that really loaded are
    // there, newest first.
    EXPECT_NE(settings_text().find("game=freecell\nrecent-games=freecell,klondike\n"), std::string::npos);
}

TEST_F(Commands, OptionIds) {
    std::uint64_t seed = app().game.seed;
    // The ids cover no number, a bare sign, a negative, trailing text, one past the last index 2,
    // and a number too large for an integer. None may deal again.
    for (const char* id : {"option:", "option:+", "option:-1", "option:1x", "option:3", "option:99999999999999999999",
                           "option:0"}) {  // option 0 is the radio entry already chosen
        window().action(id);
        EXPECT_EQ(app().game.seed, seed) << id;
    }
    EXPECT_EQ(settings_text().find("klondike.options"), std::string::npos);

    // A started game is needed here: changing an option deals anew, and only a started game is
    // then counted as played.
    app().game.start_playing();
    // A leading plus is accepted, so "+1" means index 1. Choosing it also clears its radio
    // partner, turning 1,0,0 into 0,1,0.
    window().action("option:+1");
    EXPECT_NE(settings_text().find("klondike.options=0,1,0\n"), std::string::npos);
    EXPECT_EQ(app().game.state, GameState::NotStarted);  // a new deal follows
    EXPECT_EQ(app().statistic().played, 1u);
    EXPECT_TRUE(window().menus()[3].items[1].checked);

    // The check entry flips only its own place: 0,1,0 becomes 0,1,1 and then returns, with the
    // radio choice untouched.
    window().action("option:2");
    EXPECT_NE(settings_text().find("klondike.options=0,1,1\n"), std::string::npos);
    window().action("option:2");
    EXPECT_NE(settings_text().find("klondike.options=0,1,0\n"), std::string::npos);
}

TEST_F(Commands, UndoRedoAndTheGameOverFlag) {
    play_a_move();
    app().game_over_shown = true;
    window().action("undo");
    EXPECT_TRUE(app().game.undo_stack.empty());
    EXPECT_EQ(app().game.redo_stack.size(), 1u);
    // Undo leads back out of an ended position, so the flag is cleared and a later end can be
    // announced again.
    EXPECT_FALSE(app().game_over_shown);
    EXPECT_TRUE(window().can_redo());
    app().game_over_shown = true;
    window().action("redo");
    EXPECT_EQ(app().game.undo_stack.size(), 1u);
    EXPECT_TRUE(app().game_over_shown);  // redo leaves it
}

TEST_F(Commands, RestartNewGameAndTheirStatistics) {
    const auto dealt = app().game.table;
    play_a_move();
    const std::uint64_t seed = app().game.seed;
    window().action("restart");
    EXPECT_EQ(app().game.seed, seed);
    EXPECT_EQ(app().game.state, GameState::NotStarted);
    EXPECT_EQ(app().game.table.slots, dealt.slots);
    // The abandoned attempt had a move in it, yet restarting the same deal counts nothing.
    EXPECT_EQ(app().statistic(), Statistic{});

    window().action("new-game");  // never started: counts nothing
    EXPECT_EQ(app().statistic(), Statistic{});
    EXPECT_NE(app().game.seed, seed);

    play_a_move();
    window().action("new-game");
    // The fields are wins, games played, best and worst time in seconds. Leaving a started game
    // adds to the games played only.
    EXPECT_EQ(app().statistic(), (Statistic{0, 1, 0, 0}));

    // 59500 ms is rounded to the nearest second, giving 60. As the first win it sets both the best
    // and the worst time.
    win_after(std::chrono::milliseconds(59500));
    window().action("new-game");
    EXPECT_EQ(app().statistic(), (Statistic{1, 2, 60, 60}));
    // 400 ms rounds to 0 seconds. The win still counts, going from 1 of 2 to 2 of 3, but the zero
    // does not replace the best time of 60.
    win_after(std::chrono::milliseconds(400));
    window().action("new-game");
    EXPECT_EQ(app().statistic(), (Statistic{2, 3, 60, 60}));
    app().game.state = GameState::Lost;
    window().action("new-game");
    EXPECT_EQ(app().statistic(), (Statistic{2, 4, 60, 60}));
}

TEST_F(Commands, SwitchingCountsTheOldGameUnderItsOwnId) {
    play_a_move();
    window().action("game:freecell");
    // Klondike's figures are read by id because app().statistic() now refers to Freecell, which
    // must still be at zero.
    EXPECT_EQ(records::statistic(app().settings, "klondike"), (Statistic{0, 1, 0, 0}));
    EXPECT_EQ(app().statistic(), Statistic{});
    EXPECT_FALSE(app().game_over_shown);

    // The chooser deals even the game being played afresh.
    app().game.start_playing();
    std::uint64_t seed = app().game.seed;
    window().action("select-game");
    EXPECT_EQ(app().dialog, DialogKind::Chooser);
    // The chooser opens with the current game selected; its row is an index into ui().games.
    int row = window().chooser_index();
    EXPECT_EQ(ui().games[static_cast<std::size_t>(row)], "freecell");
    window().chooser_response(true, row);
    EXPECT_FALSE(app().dialog);
    EXPECT_NE(app().game.seed, seed);
    EXPECT_EQ(app().statistic(), (Statistic{0, 1, 0, 0}));

    // Rows outside the list only close the chooser.
    for (int bad : {-1, static_cast<int>(ui().games.size())}) {
        // The two bad rows lie just outside the list at either end. The seed is read again each
        // round, so each check stands by itself.
        window().action("select-game");
        seed = app().game.seed;
        window().chooser_response(true, bad);
        EXPECT_FALSE(window().chooser_visible());
        EXPECT_EQ(app().game.seed, seed);
    }
}

TEST_F(Commands, DealOnlyWhenDealable) {
    window().action("game:freecell");
    // The test means something only while Freecell has nothing to deal, so this is checked first.
    ASSERT_FALSE(app().game.dealable);
    // This marker text would be overwritten by a window update, so finding it intact proves the
    // command stopped early.
    window().set_status_message("untouched");
    window().action("deal");
    EXPECT_EQ(window().status_message(), "untouched");  // not even a window update
    EXPECT_TRUE(app().game.undo_stack.empty());
}

TEST_F(Commands, HintStartsTheGameAndShowsTheText) {
    window().action("hint");
    EXPECT_EQ(app().game.state, GameState::Playing);
    EXPECT_EQ(app().dialog, DialogKind::Hint);
    EXPECT_TRUE(window().message_visible());
    EXPECT_FALSE(window().message_text().isEmpty());
    EXPECT_EQ(window().message_buttons(), (std::vector<DialogButton>{{"ok", "OK"}}));
    // "default" is not the id of the OK button, yet it must close the dialog too.
    window().dialog_response("default");
    EXPECT_FALSE(app().dialog);

    app().game.state = GameState::Won;
    window().action("hint");
    EXPECT_FALSE(app().dialog);
}

TEST_F(Commands, ShortcutsStatisticsAndAbout) {
    window().action("shortcuts");
    EXPECT_EQ(app().dialog, DialogKind::Shortcuts);
    EXPECT_TRUE(window().shortcuts_visible());
    window().shortcuts_close();
    EXPECT_FALSE(app().dialog);
    EXPECT_FALSE(window().shortcuts_visible());

    // One win in three games gives 33%, 75 seconds show as 1:15, and 3600 seconds as 60:00,
    // because minutes do not carry over into hours.
    app().set_statistic({1, 3, 75, 3600});
    window().action("statistics");
    EXPECT_EQ(app().dialog, DialogKind::Statistics);
    EXPECT_EQ(window().stats_percentage(), "33%");
    EXPECT_EQ(window().stats_best(), "1:15");
    EXPECT_EQ(window().stats_worst(), "60:00");
    window().stats_response(true);  // reset keeps the dialog open with zeros
    EXPECT_TRUE(window().stats_visible());
    // With no games played there is no ratio to compute, so the text is N/A rather than 0%.
    EXPECT_EQ(window().stats_percentage(), "N/A");
    EXPECT_EQ(app().statistic(), Statistic{});
    window().stats_response(false);
    EXPECT_FALSE(app().dialog);

    window().action("about");
    EXPECT_EQ(app().dialog, DialogKind::About);
    EXPECT_TRUE(window().message_text().startsWith("Vornelle Solitaire 0.5.0"));
    window().dialog_response("dismiss");
    EXPECT_FALSE(app().dialog);
}

TEST_F(Commands, CloseEndsTheEventLoop) {
    EXPECT_TRUE(closes_on("close"));
}

// Under any dialog every id is logged and does nothing.
TEST_F(Commands, ADialogBlocksEveryCommand) {
    // The program from SetUp runs without input logging, so it is replaced by one started with the
    // flag.
    program.reset();
    start({"--log-input"}, "sound=false\n");
    show();
    // With a move made, undo and restart would have a visible effect if they got through.
    play_a_move();
    // The dialog is opened directly, and the reference values are taken afterwards, so they
    // describe the state the commands must leave alone.
    ui().show_dialog(DialogKind::Hint, "hint", {{"ok", "OK"}});
    const std::string stored = settings_text();
    const std::uint64_t seed = app().game.seed;
    const auto table = app().game.table;
    const std::vector<std::string> ids{
        "new-game", "restart", "select-game", "statistics", "undo", "redo", "deal", "hint", "about", "fullscreen",
        "toggle-toolbar", "toggle-statusbar", "toggle-sound", "toggle-click-to-move", "help", "help-game",
        "shortcuts", "theme:sepia.svgz", "game:freecell", "option:1", "no-such-command"};
    for (const std::string& id : ids) window().action(QString::fromStdString(id));
    // Close is blocked as well, so the loop runs out its time limit; that also lets delayed
    // effects of the earlier ids surface before the checks.
    EXPECT_FALSE(closes_on("close"));
    EXPECT_EQ(app().dialog, DialogKind::Hint);
    EXPECT_EQ(settings_text(), stored);
    EXPECT_EQ(app().game.seed, seed);
    EXPECT_EQ(app().game.table, table);
    EXPECT_EQ(app().game_id(), "klondike");
    EXPECT_FALSE(app().fullscreen);
    EXPECT_FALSE(window().chooser_visible() || window().stats_visible() || window().shortcuts_visible());
    std::string log = log_text();
    // The line end in the pattern keeps "help" from being satisfied by the entry for "help-game".
    // Even the unknown id must be logged.
    for (const std::string& id : ids) EXPECT_NE(log.find("  action " + id + "\n"), std::string::npos) << id;
    EXPECT_NE(log.find("  action close\n"), std::string::npos);
}
