// Start-up from the settings file, the input log, and the statistics counted
// when the program ends.
#include "shell_fixture.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

using StartUp = ShellTest;

TEST_F(StartUp, NoSettingsFileGivesDefaultsAndWritesTheGame) {
    start();
    EXPECT_EQ(settings_text(), "game=klondike\nrecent-games=klondike\n");
    EXPECT_EQ(app().theme.name, "anglo.svgz");
    EXPECT_EQ(app().game_id(), "klondike");
    EXPECT_TRUE(app().show_toolbar);
    EXPECT_TRUE(app().show_statusbar);
    EXPECT_TRUE(app().sound_enabled);
    EXPECT_FALSE(app().board.click_to_move);
    EXPECT_EQ(app().game.state, GameState::NotStarted);
    EXPECT_EQ(window().window_title(), QString::fromUtf8("Vornelle Solitaire \u2014 Klondike"));
}

TEST_F(StartUp, StoredGameDesignAndSwitchesAreRestored) {
    start({}, "card-theme=sepia.svgz\ngame=freecell\nrecent-games=klondike\nclick-to-move=true\n"
              "show-toolbar=True\nshow-statusbar=false\nsound=1\n");
    EXPECT_EQ(app().theme.name, "sepia.svgz");
    EXPECT_EQ(app().game_id(), "freecell");
    EXPECT_EQ(app().recent, (std::vector<std::string>{"freecell", "klondike"}));
    EXPECT_TRUE(app().board.click_to_move);
    // Only the exact text "true" switches on.
    EXPECT_FALSE(app().show_toolbar);
    EXPECT_FALSE(app().show_statusbar);
    EXPECT_FALSE(app().sound_enabled);
    EXPECT_FALSE(window().show_toolbar());
}

TEST_F(StartUp, UnknownDesignShowsAngloAndKeepsTheStoredName) {
    start({}, "card-theme=no-such.svgz\n");
    EXPECT_EQ(app().theme.name, "anglo.svgz");
    EXPECT_NE(settings_text().find("card-theme=no-such.svgz\n"), std::string::npos);
    int checked = 0;
    for (const MenuItemData& row : window().card_style_items()) checked += row.checked;
    EXPECT_EQ(checked, 1);
}

// Stored ids that are no game (unknown, path-like, empty) never reach the
// script loader: Klondike is dealt and remembered in their place.
TEST_F(StartUp, StoredIdsThatAreNoGameFallBackToKlondike) {
    for (std::string id : {"no-such-game", "../../klondike", "/etc/passwd", "klondike.scm", "Klondike", ""}) {
        SCOPED_TRACE(id);
        program.reset();
        start({}, "game=" + id + "\nrecent-games=freecell," + id + "\n");
        EXPECT_EQ(app().game_id(), "klondike");
        std::vector<std::string> expected{"klondike", "freecell"};
        if (!id.empty()) expected.push_back(id);
        EXPECT_EQ(app().recent, expected);
    }
}

TEST_F(StartUp, KlondikeFallbackIgnoresItsStoredOptions) {
    // The stored game fails to load; Klondike's stored options (all three
    // set, which no radio group allows) are not applied to the fallback.
    start({}, "game=nothing\nklondike.options=1,1,1\n");
    EXPECT_EQ(app().game_id(), "klondike");
    auto options = app().game.rules.options(app().game.table);
    ASSERT_EQ(options.size(), 3u);
    EXPECT_TRUE(options[0].value);
    EXPECT_FALSE(options[1].value);
}

TEST_F(StartUp, StoredOptionsOfTheRightCountAreApplied) {
    start({}, "game=klondike\nklondike.options=0,1,1\n");
    auto options = app().game.rules.options(app().game.table);
    ASSERT_EQ(options.size(), 3u);
    EXPECT_FALSE(options[0].value);
    EXPECT_TRUE(options[1].value);
    EXPECT_TRUE(options[2].value);
}

TEST_F(StartUp, RecentListKeepsFiveWithTheCurrentGameFirst) {
    start({}, "game=freecell\nrecent-games=a,,b,freecell,c,a,d,e\n");
    EXPECT_EQ(app().recent, (std::vector<std::string>{"freecell", "a", "b", "c", "a"}));
    EXPECT_NE(settings_text().find("recent-games=freecell,a,b,c,a\n"), std::string::npos);
}

TEST_F(StartUp, WithoutHomeNothingIsWrittenAndNothingLogged) {
    unsetenv("HOME");
    start({"--log-input"});
    show();
    ui().action("toggle-sound");
    EXPECT_EQ(app().game_id(), "klondike");
    EXPECT_FALSE(ui().input_log.file);
    EXPECT_FALSE(std::filesystem::exists(home / ".config"));
}

TEST_F(StartUp, UnreadableSettingsAreKeptAside) {
    std::string bad = "game=freecell\n\xff\xfe statistics\n";
    start({}, bad);
    EXPECT_EQ(app().game_id(), "klondike");
    EXPECT_EQ(read(config / "settings.ini.bad"), bad);
    EXPECT_EQ(settings_text(), "game=klondike\nrecent-games=klondike\n");
}

TEST_F(StartUp, InputLogRecordsEventsWithTheirTexts) {
    start({"--other", "--log-input", "--log-input"});
    show();
    ASSERT_TRUE(ui().input_log.file);
    window().board_press(10.5f, 20.5f, 1, false);  // ties round to even
    window().board_motion(11.5f, 20.f);
    window().board_release(12.f, 20.f);
    window().board_cancel();
    window().board_key("tab", false, false);  // not a board key: no line
    window().board_key("left", true, true);
    window().action("toggle-toolbar");
    window().dialog_response("ok");
    ui().input_log.file.reset();
    std::string log = read(config / "input-log.txt");
    std::vector<std::string> messages;
    for (std::size_t pos = 0; pos < log.size();) {
        std::size_t end = log.find('\n', pos);
        messages.push_back(log.substr(pos + 11, end - pos - 11));
        pos = end + 1;
    }
    ASSERT_GE(messages.size(), 2u);
    EXPECT_TRUE(messages[0].starts_with("Vornelle Solitaire 0.5.0 on "));
    EXPECT_TRUE(messages[1].starts_with("scale factor "));
    std::vector<std::string> events(messages.begin() + 2, messages.end());
    EXPECT_EQ(events, (std::vector<std::string>{"press   mouse  button 1 at 10,20", "move    to 12,20",
                                                "release at 12,20", "cancel", "key left +shift +ctrl",
                                                "action toggle-toolbar", "dialog response ok"}));
}

// With the clock running, the status bar is painted anew every second and
// the scene then reports a resting pointer again where it is. The log keeps
// real motion only.
TEST_F(StartUp, InputLogLeavesOutAPointerAtRest) {
    start({"--log-input"}, "sound=false\n");
    show();
    play_a_move();  // the clock runs
    QQuickWindow* quick = window().quick_window();
    auto* area = quick->findChild<QQuickItem*>(QStringLiteral("boardArea"));
    ASSERT_TRUE(area);
    const QPointF origin = area->mapToScene(QPointF(0, 0));
    auto hover = [&](int x, int y) {
        const QPointF at = origin + QPointF(x, y);
        QMouseEvent event(QEvent::MouseMove, at, quick->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(quick, &event);
    };
    hover(300, 400);
    hover(301, 400);
    hover(300, 400);
    QTest::qWait(2600);  // two or three new clock texts
    hover(300, 400);
    std::string log = log_text();
    std::vector<std::string> moves;
    for (std::size_t pos = log.find("  move "); pos != std::string::npos; pos = log.find("  move ", pos + 1))
        moves.push_back(log.substr(pos + 2, log.find('\n', pos) - pos - 2));
    EXPECT_EQ(moves, (std::vector<std::string>{"move    to 300,400", "move    to 301,400", "move    to 300,400"}))
        << log;
}

TEST_F(StartUp, FinishCountsAStartedGameOnly) {
    start();
    shell::finish(*program);
    EXPECT_EQ(app().statistic(), Statistic{});

    app().game.start_playing();
    shell::finish(*program);
    EXPECT_EQ(app().statistic(), (Statistic{0, 1, 0, 0}));
    EXPECT_NE(settings_text().find("klondike.statistics=0,1,0,0\n"), std::string::npos);

    app().game.state = GameState::Won;
    app().game.clock_start.reset();
    app().game.elapsed = std::chrono::milliseconds(59500);
    shell::finish(*program);
    EXPECT_EQ(app().statistic(), (Statistic{1, 2, 60, 60}));
    app().game.elapsed = std::chrono::milliseconds(400);
    shell::finish(*program);
    EXPECT_EQ(app().statistic(), (Statistic{2, 3, 60, 60}));
}

TEST_F(StartUp, ClockStartsAndShowsTheGameTime) {
    start();
    show();
    EXPECT_EQ(window().time_text(), "00:00:00");
    app().game.start_playing();
    app().game.clock_start = Game::Clock::now() - std::chrono::seconds(3 * 3600 + 5 * 60 + 9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().time_text() == "03:05:09"; }, 2000));
}

// The window's first frame already shows the felt colour over the whole
// board area and the bars around it, never black; the card pictures and the
// board picture come after it, so their work cannot hold that frame back.
TEST_F(StartUp, FirstFrameShowsTheFeltAndTheBarsBeforeTheBoard) {
    start();
    QQuickWindow* quick = window().quick_window();
    QImage first;
    bool pictures_at_first = true;
    QObject::connect(
        quick, &QQuickWindow::frameSwapped, quick,
        [&] {
            if (!first.isNull()) return;
            first = quick->screen()->grabWindow(quick->winId()).toImage().convertToFormat(QImage::Format_RGB32);
            pictures_at_first = app().card_images.has_value() || !window().board_image().isNull();
        },
        Qt::DirectConnection);
    show();
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(pictures_at_first);

    auto* area = quick->findChild<QQuickItem*>(QStringLiteral("boardArea"));
    ASSERT_TRUE(area);
    QRect board = area->mapRectToScene(QRectF(0, 0, area->width(), area->height())).toRect();
    ASSERT_GT(board.top(), 0);                 // the menu bar and toolbar above
    ASSERT_LT(board.bottom(), first.height() - 1);  // the status bar below
    ASSERT_EQ(first.size(), QSize(1024, 640));
    int off_felt = 0;
    for (int y = board.top(); y <= board.bottom(); ++y)
        for (int x = board.left(); x <= board.right(); ++x)
            off_felt += first.pixel(x, y) != qRgb(0x00, 0x4f, 0x0f);
    EXPECT_EQ(off_felt, 0);
    // The bars are drawn in that frame: neither black nor the felt.
    for (QPoint bar : {QPoint(board.center().x(), board.top() / 2), QPoint(board.center().x(), board.bottom() + 4)}) {
        QRgb c = first.pixel(bar);
        EXPECT_NE(c, qRgb(0, 0, 0)) << bar.x() << "," << bar.y();
        EXPECT_NE(c, qRgb(0x00, 0x4f, 0x0f)) << bar.x() << "," << bar.y();
    }

    // A later frame shows the dealt cards on the board.
    QImage later = quick->grabWindow().convertToFormat(QImage::Format_RGB32);
    int card_pixels = 0;
    for (int y = board.top(); y <= board.bottom(); y += 3)
        for (int x = board.left(); x <= board.right(); x += 3) card_pixels += qGreen(later.pixel(x, y)) > 0xc0;
    EXPECT_GT(card_pixels, 100);
}
