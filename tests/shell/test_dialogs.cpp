// The dialogs' content and answers through the shell: the statistics texts,
// the About message, the game chooser, and what every message-dialog answer
// does, also when the answer comes from a click on the real dialog.
#include "shell_fixture.h"

#include <QQuickItem>
#include <functional>

namespace {

using Buttons = Ui::Buttons;
// The first string of each pair is the id that comes back as the answer, the second the label on
// the button. The tests send and look up the ids.
const Buttons won_buttons{{"close", "Close"}, {"new-game", "New Game"}};
const Buttons lost_buttons{{"undo", "Undo Move"}, {"close", "Close"}, {"restart", "Restart"}, {"new-game", "New Game"}};

struct Dialogs : ShellTest {
    void SetUp() override {
        ShellTest::SetUp();
        // The option makes the shell write answers to the log, which AnswersAreLogged reads back.
        start({"--log-input"}, "sound=false\n");
        show();
    }
    // Asks both the app's record and the window's four dialogs, so a dialog closed on one side but
    // still open on the other counts as shown.
    bool nothing_shown() {
        return !app().dialog && !window().message_visible() && !window().chooser_visible() &&
               !window().stats_visible() && !window().shortcuts_visible();
    }
    // Sends the answer from inside the event loop; true when it ended the loop.
    bool answer_quits(const QString& id) {
        return loop_ends_after([&] { window().dialog_response(id); });
    }
};

}  // namespace

TEST_F(Dialogs, StatisticsTexts) {
    struct Case {
        Statistic stored;
        const char* wins;
        const char* total;
        const char* percentage;
        const char* best;
        const char* worst;
    };
    // Stored values are wins, games played, best and worst time in seconds. Percentages round to
    // the nearest whole, halves up: 1 of 8 is 12.5, shown as 13%. No games played gives N/A rather
    // than a division by zero, and a time of 0 means none yet. Minutes never turn into hours: 3600
    // is 60:00, and the largest 32-bit value, 4294967295, is 71582788 * 60 + 15.
    const Case cases[] = {
        {{0, 0, 0, 0}, "0", "0", "N/A", "N/A", "N/A"},
        {{1, 3, 75, 3600}, "1", "3", "33%", "1:15", "60:00"},
        {{2, 3, 5, 61}, "2", "3", "67%", "0:05", "1:01"},
        {{1, 8, 59, 600}, "1", "8", "13%", "0:59", "10:00"},
        {{3, 3, 60, 119}, "3", "3", "100%", "1:00", "1:59"},
        {{1, 200, 4294967295u, 4294967295u}, "1", "200", "1%", "71582788:15", "71582788:15"},  // 0.5 rounds up
        {{0, 7, 0, 0}, "0", "7", "0%", "N/A", "N/A"},
    };
    for (const Case& c : cases) {
        app().set_statistic(c.stored);
        window().action("statistics");
        EXPECT_EQ(app().dialog, DialogKind::Statistics);
        EXPECT_TRUE(window().stats_visible());
        EXPECT_EQ(window().stats_game(), "Klondike");
        EXPECT_EQ(window().stats_wins(), c.wins);
        EXPECT_EQ(window().stats_total(), c.total);
        EXPECT_EQ(window().stats_percentage(), c.percentage) << c.stored.wins << "/" << c.stored.played;
        EXPECT_EQ(window().stats_best(), c.best);
        EXPECT_EQ(window().stats_worst(), c.worst);
        // Closes the dialog so that the next case opens it afresh with its own numbers.
        window().stats_response(false);
        EXPECT_TRUE(nothing_shown());
    }
}

TEST_F(Dialogs, AboutTextAndItsAnswers) {
    window().action("about");
    EXPECT_EQ(app().dialog, DialogKind::About);
    const QStringList paragraphs = window().message_text().split("\n\n");
    ASSERT_EQ(paragraphs.size(), 4);
    EXPECT_EQ(paragraphs[0], "Vornelle Solitaire 0.5.0");
    for (const QString& p : paragraphs) {
        EXPECT_FALSE(p.trimmed().isEmpty());
        // A line break left after the split means a stray one in the text: "a\n\n\nb" splits into
        // "a" and "\nb", and the second fails here.
        EXPECT_FALSE(p.contains('\n'));
    }
    EXPECT_EQ(window().message_buttons(), (std::vector<DialogButton>{{"credits", "Credits"}, {"close", "Close"}}));
    const std::uint64_t seed = app().game.seed;
    // "default" and "dismiss" are not ids of any button here, yet they must close the dialog as
    // the buttons do. An unchanged seed shows that no answer dealt a new game.
    for (const char* answer : {"close", "default", "dismiss", "credits"}) {
        window().action("about");
        EXPECT_FALSE(answer_quits(answer)) << answer;
        EXPECT_TRUE(nothing_shown()) << answer;
        EXPECT_EQ(app().game.seed, seed) << answer;
    }
}

// Answers that close the dialog and leave the game as it was.
TEST_F(Dialogs, HintAndErrorAnswersOnlyClose) {
    // With a move made, an answer that dealt, restarted or undid by mistake would change the table
    // and be noticed.
    play_a_move();
    const auto table = app().game.table;
    for (const char* answer : {"ok", "default", "dismiss", "close"}) {
        for (DialogKind kind : {DialogKind::Hint, DialogKind::Error}) {
            ui().show_dialog(kind, "text", {{"ok", "OK"}});
            EXPECT_FALSE(answer_quits(answer)) << answer;
            EXPECT_TRUE(nothing_shown()) << answer;
            EXPECT_EQ(app().game.table, table) << answer;
        }
    }
}

TEST_F(Dialogs, EndOfGameCloseQuitsAndEveryOtherAnswerDealsAnew) {
    ui().show_dialog(DialogKind::GameOver, "Congratulations, you have won!", won_buttons);
    EXPECT_TRUE(answer_quits("close"));
    // Undo and Restart keep the deal, so LostGameUndoAndRestart covers them instead.
    for (const char* answer : {"new-game", "default", "dismiss"}) {
        // A move in each round takes the game past its fresh deal, so NotStarted below has to come
        // from the answer.
        play_a_move();
        const std::uint64_t seed = app().game.seed;
        ui().show_dialog(DialogKind::GameOver, "There are no more moves", lost_buttons);
        EXPECT_FALSE(answer_quits(answer)) << answer;
        EXPECT_TRUE(nothing_shown()) << answer;
        EXPECT_NE(app().game.seed, seed) << answer;
        EXPECT_EQ(app().game.state, GameState::NotStarted) << answer;
    }
}

TEST_F(Dialogs, LostGameUndoAndRestart) {
    // Copies of the table before any move and after the first of two: Undo must lead back to the
    // second copy, Restart to the first.
    const auto dealt = app().game.table;
    play_a_move();
    const auto moved = app().game.table;
    play_a_move();
    const std::uint64_t seed = app().game.seed;
    ui().show_dialog(DialogKind::GameOver, "There are no more moves", lost_buttons);
    window().dialog_response("undo");
    EXPECT_TRUE(nothing_shown());
    EXPECT_EQ(app().game.table, moved);

    // Undo closed the dialog, so it is shown again. One move still stands on the table for Restart
    // to take back.
    ui().show_dialog(DialogKind::GameOver, "There are no more moves", lost_buttons);
    window().dialog_response("restart");
    EXPECT_TRUE(nothing_shown());
    EXPECT_EQ(app().game.seed, seed);
    EXPECT_EQ(app().game.table.slots, dealt.slots);
}

TEST_F(Dialogs, AnAnswerWithNoDialogOpenStillActs) {
    const std::uint64_t seed = app().game.seed;
    // The action follows from the answer's id alone; no dialog has to be open.
    window().dialog_response("new-game");
    EXPECT_NE(app().game.seed, seed);
    EXPECT_TRUE(nothing_shown());
    EXPECT_TRUE(answer_quits("quit"));
}

TEST_F(Dialogs, AnswersAreLogged) {
    ui().show_dialog(DialogKind::Hint, "text", {{"ok", "OK"}});
    window().dialog_response("ok");
    // The closing newline is part of the search, so a longer answer that merely begins with "ok"
    // would not match.
    EXPECT_NE(log_text().find("  dialog response ok\n"), std::string::npos) << log_text();
}

TEST_F(Dialogs, ChooserOpensOnTheCurrentGameAndSwitches) {
    window().action("select-game");
    EXPECT_EQ(app().dialog, DialogKind::Chooser);
    EXPECT_TRUE(window().chooser_visible());
    const QStringList names = window().game_names();
    ASSERT_EQ(std::size_t(names.size()), ui().games.size());
    // Switching needs a second game to go to.
    ASSERT_GE(names.size(), 2);
    EXPECT_EQ(names[window().chooser_index()], "Klondike");
    // indexOf gives -1 for a missing name, and the assertion below stops the test before that
    // could be used as a choice.
    const int freecell = int(names.indexOf(QString::fromStdString(theme::display_name("freecell"))));
    ASSERT_GE(freecell, 0);

    // With false the choice is dropped, even though the index names another game.
    window().chooser_response(false, freecell);
    EXPECT_TRUE(nothing_shown());
    EXPECT_EQ(app().game_id(), "klondike");

    // One before the first row and one past the last: accepting either closes the chooser and
    // keeps the game.
    for (int out_of_range : {-1, int(names.size())}) {
        window().action("select-game");
        window().chooser_response(true, out_of_range);
        EXPECT_TRUE(nothing_shown());
        EXPECT_EQ(app().game_id(), "klondike");
    }

    window().action("select-game");
    window().set_chooser_index(freecell);
    window().chooser_response(true, window().chooser_index());
    EXPECT_TRUE(nothing_shown());
    EXPECT_EQ(app().game_id(), "freecell");
    window().action("select-game");
    EXPECT_EQ(window().chooser_index(), freecell);
}

// The whole way round: a click on the real dialog's button reaches the shell.
TEST_F(Dialogs, ClickingRestartOnTheLostDialogDealsTheSameGame) {
    const auto dealt = app().game.table;
    play_a_move();
    ui().show_dialog(DialogKind::GameOver, "There are no more moves", lost_buttons);
    // Lets the dialog's items come into being and take their places before they are searched for
    // and clicked.
    settle();
    QQuickWindow* quick = window().quick_window();
    QList<QQuickItem*> buttons;
    // A std::function, since the lambda has to call itself by name. It follows childItems(), the
    // visual tree, because an item's QObject parent need not be the item it is drawn in.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
        if (it->objectName() == "messageButton" && it->property("buttonId").toString() == "restart") buttons << it;
        for (QQuickItem* child : it->childItems()) walk(child);
    };
    walk(quick->contentItem());
    // Exactly one match, so the click below cannot land on a different button than intended.
    ASSERT_EQ(buttons.size(), 1);
    // The click takes window coordinates, hence the mapping from the button's own: half its width
    // across and 21 down from its top edge.
    const QPoint at = buttons[0]->mapToScene(QPointF(buttons[0]->width() / 2, 21)).toPoint();
    QTest::mouseClick(quick, Qt::LeftButton, {}, at);
    settle();
    EXPECT_TRUE(nothing_shown());
    EXPECT_EQ(app().game.table.slots, dealt.slots);
    EXPECT_EQ(app().game.state, GameState::NotStarted);
}
