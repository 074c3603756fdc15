// Board input through the window: dialogs blocking it, repaints merged,
// autoplay chains, the end of a game announced once, a drag with real mouse
// events, and the resize timer.
#include "shell_fixture.h"

#include "scripts/test_loader.h"

#include <QQuickItem>
#include <QSignalSpy>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Slot 0 holds face-down cards; a double click turns one onto slot 1 and
// keeps turning one every delayed call until slot 0 is empty, which ends the
// game (won or lost as `won-answer` says).
constexpr const char* kChainScript = R"(
(define won-answer #t)
(define fail-deal #f)
(define (new-game)
  (if fail-deal (error "no cards today"))
  (clear-table)
  (set! DECK (make-standard-deck))
  (add-pile 0 0 'normal 'stock)
  (add-pile 1 0 'expanded 'waste)
  (deal-face-down! 0 4)
  (list 3 2))
(define (step)
  (add-card! 1 (make-visible (remove-card! 0)))
  (if (not (empty-slot? 0)) (delayed-call step)))
(define (button-double-clicked slot)
  (and (= slot 0) (not (empty-slot? 0)) (begin (step) #t)))
(define (game-over) (not (empty-slot? 0)))
(define (winning-game) won-answer)
(set-lambda new-game (lambda (s c) #t) (lambda (a b c) #f) (lambda (s) #f)
            button-double-clicked game-over winning-game (lambda () #f) (lambda () '())
            (lambda (o) #t) (lambda () #f))
)";

struct BoardInput : ShellTest {
    void SetUp() override {
        ShellTest::SetUp();
        start();
        show();
    }
    void load_chain_game(bool won = true) {
        auto opened = Game::open("chain", 7, test_loader({{"chain", kChainScript}}));
        ASSERT_TRUE(opened) << opened.error().message;
        app().game = opened.take();
        if (!won) {
            ASSERT_TRUE(app().game.rules.interp->eval_str("(set! won-answer #f)"));
        }
        ui().refresh_board(true);
        ui().sync();
    }
    // The centre of the top card of a slot (or of the empty slot), in the
    // board area's logical pixels (the offscreen platform's scale is 1).
    QPointF top_of(std::size_t slot) {
        const Slot& s = app().game.table.slots.at(slot);
        SlotGeom g = app().board.slot_geometry(s);
        std::int64_t last = g.shown > 0 ? static_cast<std::int64_t>(g.shown) - 1 : 0;
        return {g.x + g.dx * last + app().board.card_w / 2.0, g.y + g.dy * last + app().board.card_h / 2.0};
    }
    QPoint in_window(QPointF board_point) {
        QQuickItem* area = window().quick_window()->findChild<QQuickItem*>("boardArea");
        return area->mapToScene(board_point).toPoint();
    }
    std::size_t cards_on(std::size_t slot) { return app().game.table.slots.at(slot).cards.size(); }
};

}  // namespace

TEST_F(BoardInput, AutoplayChainsOneCallAtATimeThenAnnouncesTheWinOnce) {
    load_chain_game();
    QSignalSpy painted(&window(), &AppWindow::board_image_changed);
    QPointF stock = top_of(0);
    window().board_press(float(stock.x()), float(stock.y()), 2, false);  // the middle button double-clicks
    window().board_release(float(stock.x()), float(stock.y()));
    EXPECT_EQ(cards_on(1), 1u);
    EXPECT_TRUE(ui().autoplay_timer.isActive());
    EXPECT_FALSE(app().dialog);

    ASSERT_TRUE(QTest::qWaitFor([&] { return cards_on(1) == 2; }, 1000));
    EXPECT_FALSE(app().dialog);  // not while calls are pending
    ASSERT_TRUE(QTest::qWaitFor([&] { return app().dialog.has_value(); }, 1000));
    EXPECT_EQ(cards_on(1), 4u);
    EXPECT_EQ(app().game.state, GameState::Won);
    EXPECT_EQ(app().dialog, DialogKind::GameOver);
    EXPECT_EQ(window().message_text(), "Congratulations, you have won!");
    EXPECT_EQ(window().message_buttons(), (std::vector<DialogButton>{{"close", "Close"}, {"new-game", "New Game"}}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"victory"}));
    EXPECT_GE(painted.count(), 4);  // each step is painted

    ui().after_move(false);  // announced once per game
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(BoardInput, ALossOffersUndoAndIsAnnouncedAgainAfterUndo) {
    load_chain_game(false);
    app().game.start_playing();
    app().game.state = GameState::Lost;
    ui().after_move(false);
    EXPECT_EQ(sounds, (std::vector<std::string>{"splat"}));
    EXPECT_EQ(window().message_text(), "There are no more moves");
    EXPECT_EQ(window().message_buttons(),
              (std::vector<DialogButton>{{"undo", "Undo Move"}, {"close", "Close"}, {"restart", "Restart"},
                                         {"new-game", "New Game"}}));
    window().dialog_response("undo");
    EXPECT_FALSE(app().dialog);
    EXPECT_FALSE(app().game_over_shown);
    app().game.state = GameState::Lost;
    ui().after_move(false);
    EXPECT_EQ(sounds.size(), 2u);

    // With sound off the dialog still opens, silently.
    window().dialog_response("undo");
    app().sound_enabled = false;
    app().game.state = GameState::Lost;
    ui().after_move(false);
    EXPECT_EQ(sounds.size(), 2u);
    EXPECT_EQ(app().dialog, DialogKind::GameOver);
}

TEST_F(BoardInput, TheEndOfAGameWaitsForTheChooserStatisticsAndShortcuts) {
    for (const char* opener : {"select-game", "statistics", "shortcuts"}) {
        SCOPED_TRACE(opener);
        sounds.clear();
        load_chain_game();
        window().action(opener);
        app().game.state = GameState::Won;
        ui().after_move(false);
        EXPECT_TRUE(sounds.empty());
        EXPECT_FALSE(window().message_visible());
        if (std::string_view(opener) == "select-game")
            window().chooser_response(false, 0);
        else if (std::string_view(opener) == "statistics")
            window().stats_response(false);
        else
            window().shortcuts_close();
        EXPECT_EQ(app().dialog, DialogKind::GameOver);
        EXPECT_TRUE(window().message_visible());
        EXPECT_EQ(sounds, (std::vector<std::string>{"victory"}));
        window().dialog_response("new-game");
    }
}

TEST_F(BoardInput, AutoplayWaitsUntilTheGestureEnds) {
    load_chain_game();
    QPointF stock = top_of(0);
    window().board_press(float(stock.x()), float(stock.y()), 2, false);
    window().board_release(float(stock.x()), float(stock.y()));
    ASSERT_EQ(cards_on(1), 1u);
    app().board.press_state = 2;  // as while cards are dragged
    QTest::qWait(200);
    EXPECT_EQ(cards_on(1), 1u);
    EXPECT_TRUE(ui().autoplay_timer.isActive());
    app().board.press_state = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return cards_on(1) == 4; }, 1000));
}

TEST_F(BoardInput, UndoStopsTheChain) {
    load_chain_game();
    QPointF stock = top_of(0);
    window().board_press(float(stock.x()), float(stock.y()), 2, false);
    ASSERT_TRUE(app().game.has_delayed_call());
    window().action("undo");
    EXPECT_FALSE(ui().autoplay_timer.isActive());
    EXPECT_FALSE(app().game.has_delayed_call());
    EXPECT_EQ(cards_on(1), 0u);
    QTest::qWait(120);
    EXPECT_EQ(cards_on(1), 0u);
}

TEST_F(BoardInput, ADialogBlocksPressReleaseMotionAndKeysButNotCancel) {
    ui().show_dialog(DialogKind::Hint, "hint", {{"ok", "OK"}});
    // Whatever the start still had to draw is drawn before the board is
    // looked at: only what the input below could change is compared.
    ShellTest::settle();
    const qint64 image = window().board_image().cacheKey();
    const auto table = app().game.table;
    QPointF stock = top_of(0);
    window().board_press(float(stock.x()), float(stock.y()), 1, true);
    EXPECT_TRUE(ui().long_press_timer.isActive());  // the timer still runs
    window().board_motion(float(stock.x()) + 50, float(stock.y()) + 50);
    window().board_release(float(stock.x()), float(stock.y()));
    EXPECT_TRUE(window().board_key("right", false, false));
    EXPECT_FALSE(window().board_key("tab", false, false));
    ShellTest::settle();
    EXPECT_EQ(app().game.table, table);
    EXPECT_EQ(app().game.state, GameState::NotStarted);
    EXPECT_FALSE(app().board.cursor_visible);
    EXPECT_EQ(window().board_image().cacheKey(), image);
    EXPECT_TRUE(sounds.empty());

    app().board.selection = SlotCard{6, 0};
    app().board.show_selection = true;
    app().board.pointer_shape = 2;
    window().board_cancel();
    EXPECT_FALSE(app().board.selection);
    EXPECT_EQ(window().board_cursor(), BoardCursor::Default);
    EXPECT_NE(window().board_image().cacheKey(), image);
}

TEST_F(BoardInput, KeysMoveTheCursorAndAreTaken) {
    QSignalSpy painted(&window(), &AppWindow::board_image_changed);
    EXPECT_TRUE(window().board_key("right", false, false));
    EXPECT_TRUE(app().board.cursor_visible);
    EXPECT_EQ(painted.count(), 1);
}

TEST_F(BoardInput, RepaintRequestsMerge) {
    QSignalSpy painted(&window(), &AppWindow::board_image_changed);
    ui().request_repaint();
    ui().request_repaint();
    EXPECT_TRUE(ui().repaint_pending);
    ShellTest::settle();
    EXPECT_EQ(painted.count(), 1);
    EXPECT_FALSE(ui().repaint_pending);
}

TEST_F(BoardInput, ClickToMoveToggleDropsTheShownSelection) {
    app().board.selection = SlotCard{6, 0};
    app().board.show_selection = true;
    QSignalSpy painted(&window(), &AppWindow::board_image_changed);
    window().action("toggle-click-to-move");
    EXPECT_FALSE(app().board.selection);
    EXPECT_EQ(painted.count(), 1);
}

// A size change after a quiet spell (a maximise) is painted sharp at once;
// one that follows it while the size keeps changing (a border dragged)
// stretches the last pictures until the size rests, then renders them once.
TEST_F(BoardInput, ANewSizeIsSharpAtOnceAndSizesInARowWaitUntilTheSizeRests) {
    QQuickWindow* quick = window().quick_window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui().resize_timer.isActive(); }, 3000));  // the window's first size rests
    ui().resize_timer.setInterval(std::chrono::seconds(1));  // the second size surely comes within it
    QSignalSpy painted(&window(), &AppWindow::board_image_changed);
    quick->resize(1600, 1000);
    ShellTest::settle();
    EXPECT_EQ(static_cast<std::int32_t>(app().card_images->width), app().board.card_w);
    EXPECT_EQ(window().board_image().width(), std::lround(window().board_width()));
    EXPECT_GE(painted.count(), 1);

    ASSERT_TRUE(ui().resize_timer.isActive());
    const std::uint32_t width = app().card_images->width;
    quick->resize(1100, 700);
    ShellTest::settle();
    EXPECT_EQ(app().card_images->width, width);  // stretched for now
    EXPECT_TRUE(ui().resize_timer.isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return app().card_images->width != width; }, 3000));
    EXPECT_EQ(static_cast<std::int32_t>(app().card_images->width), app().board.card_w);
    EXPECT_EQ(window().board_image().width(), std::lround(window().board_width()));
}

// What one frame put on screen showed: the window's width and, as laid out
// for that frame, the widths of the bars and of the board area, and whether
// the board picture shown was painted for the board area's size.
struct FrameShown {
    int window = 0;
    std::vector<int> rows;  // menu bar, toolbar, board area, status bar
    bool board_sharp = false;
};

// Maximising: the very first frame of the new size shows the bars and the
// board laid out across the new width, the board painted sharp for it (not
// the old picture stretched, nor the old layout in a corner of the window),
// and every frame after it too. Qt queues the resize event, while the
// window's size is already the new one: a frame asked for before that event
// is delivered (an expose, the clock's repaint) is made at the new size too.
struct MaximiseFrames : BoardInput, ::testing::WithParamInterface<bool> {};

TEST_P(MaximiseFrames, EveryFrameOfANewSizeShowsTheBarsAndASharpBoardAcrossIt) {
    const bool frame_before_resize_event = GetParam();
    QQuickWindow* quick = window().quick_window();
    std::vector<QQuickItem*> rows;
    for (const char* name : {"menuBarRow", "toolbarRow", "boardArea", "statusBarRow"}) {
        rows.push_back(quick->findChild<QQuickItem*>(name));
        ASSERT_TRUE(rows.back()) << name;
    }
    window().action("game:klondike");
    QTest::qWait(150);  // a quiet spell: the next size change is a new one
    ShellTest::settle();

    std::vector<FrameShown> frames;
    QMetaObject::Connection watch = QObject::connect(
        quick, &QQuickWindow::frameSwapped, quick,
        [&] {
            FrameShown frame{quick->width(), {}, false};
            for (QQuickItem* row : rows) frame.rows.push_back(int(row->width()));
            const QImage& board = window().board_image();
            frame.board_sharp = board.width() == std::lround(window().board_width()) &&
                                board.height() == std::lround(window().board_height()) &&
                                window().board_image_on_screen() == board.cacheKey();
            frames.push_back(frame);
        },
        Qt::DirectConnection);
    quick->resize(1920, 1061);
    if (frame_before_resize_event) {
        ASSERT_EQ(quick->width(), 1920);
        window().set_time_text(QStringLiteral("00:00:07"));  // something to draw anew
        QEvent update(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(quick, &update);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frames.empty(); }, 3000));
    ShellTest::settle();
    QObject::disconnect(watch);

    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(frames[i].window, 1920);
        EXPECT_EQ(frames[i].rows, std::vector<int>(4, 1920));
        EXPECT_TRUE(frames[i].board_sharp);
    }
    // The frame as drawn: along the right edge, the menu bar's bottom line,
    // the table from its top to its bottom, then the status bar.
    const QImage shot = quick->grabWindow();
    ASSERT_EQ(shot.width(), 1920);
    auto right_edge = [&](QQuickItem* row, double y) {
        return shot.pixelColor(1919, int(row->mapToScene(QPointF(0, y)).y()));
    };
    const QColor bar_colour = quick->color();
    EXPECT_EQ(right_edge(rows[0], rows[0]->height() - 1), QColor(0xde, 0xdd, 0xdc));
    EXPECT_NE(right_edge(rows[2], 1), bar_colour);
    EXPECT_NE(right_edge(rows[2], rows[2]->height() - 2), bar_colour);
    EXPECT_EQ(right_edge(rows[3], rows[3]->height() - 1), bar_colour);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, MaximiseFrames, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "FrameAskedBeforeTheResizeEvent" : "ResizeEventFirst");
});

// The board at a new card size is painted as soon as the pictures it shows
// are rendered, as at start-up; the others follow once that frame is on
// screen. Rendering all 65 first kept a large window blurred for a third of
// a second after it was maximised.
TEST_F(BoardInput, AfterAResizeThePicturesShownAreRenderedFirst) {
    const std::uint32_t width = app().card_images->width;
    std::vector<bool> complete_when_painted;
    QMetaObject::Connection watch = QObject::connect(&window(), &AppWindow::board_image_changed, [&] {
        if (app().card_images->width != width) complete_when_painted.push_back(app().card_images->complete());
    });
    window().quick_window()->resize(1920, 1061);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app().card_images->width != width && app().card_images->complete(); },
                                2000));
    QObject::disconnect(watch);
    ASSERT_FALSE(complete_when_painted.empty());
    EXPECT_FALSE(complete_when_painted.front());
    EXPECT_EQ(window().board_image().width(), 1920);
}

// Real mouse events: FreeCell's top card of the first column dragged to the
// first free cell, then undone and redone through the toolbar's commands.
TEST_F(BoardInput, DragAndDropWithTheMouse) {
    window().action("game:freecell");
    ASSERT_FALSE(app().game.deal_with_seed(1));  // the same deal every run
    ui().refresh_board(true);
    QQuickWindow* quick = window().quick_window();
    const QPoint from = in_window(top_of(8));
    const QPoint to = in_window(top_of(0));
    const std::size_t column = cards_on(8);

    QTest::mousePress(quick, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseMove(quick, from + (to - from) * i / 10);
        QTest::qWait(2);
    }
    ShellTest::settle();
    EXPECT_TRUE(app().board.drag);
    EXPECT_TRUE(window().drag_layer_visible());
    EXPECT_EQ(window().board_cursor(), BoardCursor::Grabbing);
    QTest::mouseRelease(quick, Qt::LeftButton, {}, to);
    ShellTest::settle();

    EXPECT_FALSE(window().drag_layer_visible());
    EXPECT_EQ(cards_on(0), 1u);
    EXPECT_EQ(cards_on(8), column - 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{"click"}));
    EXPECT_TRUE(window().can_undo());
    EXPECT_EQ(app().game.state, GameState::Playing);

    window().action("undo");
    EXPECT_EQ(cards_on(8), column);
    window().action("redo");
    EXPECT_EQ(cards_on(0), 1u);
}

// A card dragged over one free cell after another: every pushed frame shows
// the current highlight in the board image item, and no frame the window
// was given is painted over afterwards, though frames are reused.
TEST_F(BoardInput, FramesPushedDuringADragStayAsTheyWere) {
    window().action("game:freecell");
    ASSERT_FALSE(app().game.deal_with_seed(1));
    ui().refresh_board(true);
    auto* item = window().quick_window()->findChild<QQuickItem*>("boardImage");
    ASSERT_TRUE(item);
    QQuickWindow* quick = window().quick_window();
    const QPoint from = in_window(top_of(8));
    QTest::mousePress(quick, Qt::LeftButton, {}, from);
    QTest::mouseMove(quick, from + QPoint(0, 40));
    ShellTest::settle();
    ASSERT_TRUE(app().board.drag);

    std::vector<std::pair<QImage, QImage>> pushed;  // as held, and a deep copy
    for (int round = 0; round < 3; ++round)
        for (std::size_t cell : {0, 1, 2, 3}) {
            QTest::mouseMove(quick, in_window(top_of(cell)) + QPoint(4, 4));
            ShellTest::settle();
            ASSERT_TRUE(app().board.drop_ok) << "round " << round << " cell " << cell << " drag " << bool(app().board.drag);
            ASSERT_EQ(app().board.drop_slot, cell);
            const QImage shown = window().board_image();
            EXPECT_EQ(item->property("image").value<QImage>().cacheKey(), shown.cacheKey());
            if (round == 0) pushed.emplace_back(shown, shown.copy());
        }
    QTest::mouseRelease(quick, Qt::LeftButton, {}, from + QPoint(0, 40));
    ShellTest::settle();
    for (const auto& [held, copy] : pushed) EXPECT_EQ(held, copy);
}

// A dialog opened from the keyboard in the middle of a drag takes the
// release; the drag must end when the dialog opens, or the card is left
// hanging once the dialog closes and follows the pointer with no button held.
TEST_F(BoardInput, ADialogOpenedDuringADragEndsTheDrag) {
    struct Case {
        const char* what;
        Qt::Key open;
        Qt::KeyboardModifiers modifiers;
        Qt::Key close;
    } cases[] = {
        {"Select Game", Qt::Key_O, Qt::ControlModifier, Qt::Key_Escape},
        {"Hint", Qt::Key_H, Qt::ControlModifier, Qt::Key_Return},
        {"Keyboard Shortcuts", Qt::Key_F1, Qt::ControlModifier, Qt::Key_Escape},
    };
    QQuickWindow* quick = window().quick_window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(app().game.deal_with_seed(1));
        ui().refresh_board(true);
        app().board.last_press.primary = false;  // the case before pressed the same card
        const Table before = app().game.table;
        const QPoint from = in_window(top_of(6));
        QTest::mousePress(quick, Qt::LeftButton, {}, from);
        QTest::mouseMove(quick, from + QPoint(0, 20));
        QTest::mouseMove(quick, from + QPoint(0, 40));
        ShellTest::settle();
        ASSERT_TRUE(app().board.drag);

        QTest::keyClick(quick, c.open, c.modifiers);
        ASSERT_TRUE(app().dialog);
        EXPECT_FALSE(app().board.drag);
        EXPECT_FALSE(window().drag_layer_visible());
        QTest::mouseRelease(quick, Qt::LeftButton, {}, from + QPoint(0, 40));
        QTest::keyClick(quick, c.close);
        ASSERT_FALSE(app().dialog);

        QTest::mouseMove(quick, from + QPoint(80, 120));
        ShellTest::settle();
        EXPECT_FALSE(app().board.drag);
        EXPECT_FALSE(window().drag_layer_visible());
        EXPECT_EQ(app().game.table, before);
        EXPECT_FALSE(window().can_undo());
        EXPECT_NE(window().board_cursor(), BoardCursor::Grabbing);
    }
}

// A hint asked in the middle of a drag describes the table as it lies, the
// dragged cards in their place: they go back first. Lifted off, they left
// another hint (Klondike deal 1: the four of diamonds onto the five of
// spades; deal 5: dealing a card, where a tableau move is the hint).
TEST_F(BoardInput, AHintAskedDuringADragPutsTheCardsBackFirst) {
    struct Case {
        std::uint64_t seed;
        std::size_t column;  // the tableau pile whose top card is dragged
    } cases[] = {{1, 6}, {5, 6}};
    QQuickWindow* quick = window().quick_window();
    for (const Case& c : cases) {
        SCOPED_TRACE("deal " + std::to_string(c.seed));
        ASSERT_FALSE(app().game.deal_with_seed(c.seed));
        ui().refresh_board(true);
        app().board.last_press.primary = false;  // the case before may have pressed the same card
        const Table before = app().game.table;
        const std::string expected = app().game.hint();
        const QPoint from = in_window(top_of(c.column));
        QTest::mousePress(quick, Qt::LeftButton, {}, from);
        QTest::mouseMove(quick, from + QPoint(0, 20));
        QTest::mouseMove(quick, from + QPoint(0, 40));
        ShellTest::settle();
        ASSERT_TRUE(app().board.drag);
        ASSERT_NE(app().game.table, before);  // lifted off

        QTest::keyClick(quick, Qt::Key_H, Qt::ControlModifier);
        ASSERT_EQ(app().dialog, DialogKind::Hint);
        EXPECT_EQ(window().message_text().toStdString(), expected);
        EXPECT_FALSE(app().board.drag);
        EXPECT_FALSE(window().drag_layer_visible());
        EXPECT_EQ(app().game.table, before);
        QTest::mouseRelease(quick, Qt::LeftButton, {}, from + QPoint(0, 40));
        QTest::keyClick(quick, Qt::Key_Return);
        ASSERT_FALSE(app().dialog);
        EXPECT_EQ(app().game.table, before);
        EXPECT_FALSE(window().can_undo());
    }
}

// The keyboard cursor on a card that is dragged and comes back is on that
// card again, not on the face-down card that lay under it meanwhile.
TEST_F(BoardInput, TheCursorIsBackOnACardThatSlidBack) {
    ASSERT_FALSE(app().game.deal_with_seed(1));
    ui().refresh_board(true);
    ASSERT_TRUE(window().board_key("right", false, false));
    ASSERT_TRUE(app().board.cursor_visible);
    const std::size_t column = 7;  // one face-down card under a face-up one
    ASSERT_EQ(cards_on(column), 2u);
    QQuickWindow* quick = window().quick_window();
    const QPoint from = in_window(top_of(column));
    const QPoint empty = in_window({10, window().board_height() - 10});
    QTest::mousePress(quick, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 5; ++i) {
        QTest::mouseMove(quick, from + (empty - from) * i / 5);
        ShellTest::settle();  // each step is painted
    }
    ASSERT_TRUE(app().board.drag);
    QTest::mouseRelease(quick, Qt::LeftButton, {}, empty);
    ShellTest::settle();
    ASSERT_EQ(cards_on(column), 2u);  // the card slid back
    ASSERT_TRUE(app().board.cursor);
    EXPECT_EQ(*app().board.cursor, (CursorPos{column, 1}));
    EXPECT_TRUE(app().board.cursor_visible);
}

// Full screen on and off while cards are dragged: the board area moves and
// changes size under a pointer that stays put on the screen, and the cards
// must stay under it rather than keep their old place on the board (which
// may now lie outside the window, hiding them until the pointer moves).
TEST_F(BoardInput, DraggedCardsStayUnderThePointerInAndOutOfFullScreen) {
    window().action("game:freecell");
    ASSERT_FALSE(app().game.deal_with_seed(1));
    ui().refresh_board(true);
    QQuickWindow* quick = window().quick_window();
    QQuickItem* area = quick->findChild<QQuickItem*>("boardArea");
    const QPoint from = in_window(top_of(15));  // the last column
    const QPoint held = from + QPoint(20, 60);
    QTest::mousePress(quick, Qt::LeftButton, {}, from);
    QTest::mouseMove(quick, from + QPoint(10, 30));
    QTest::mouseMove(quick, held);
    ShellTest::settle();
    ASSERT_TRUE(app().board.drag);
    const QPointF on_screen = quick->mapToGlobal(QPointF(held));

    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "into full screen" : "out of full screen");
        const QRectF before = QRectF(area->mapToScene(QPointF(0, 0)), area->size());
        window().action("fullscreen");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QRectF(area->mapToScene(QPointF(0, 0)), area->size()) != before; }, 2000));
        QTest::qWait(150);  // the resize timer renders the cards for the new size
        ShellTest::settle();
        ASSERT_TRUE(app().board.drag);
        ASSERT_TRUE(window().drag_layer_visible());
        const QPointF pointer = area->mapFromGlobal(on_screen);
        const float scale = window().scale_factor();
        EXPECT_NEAR(window().drag_layer_x() + float(app().board.grab_dx) / scale, pointer.x(), 1.0);
        EXPECT_NEAR(window().drag_layer_y() + float(app().board.grab_dy) / scale, pointer.y(), 1.0);
    }
    QTest::mouseRelease(quick, Qt::LeftButton, {}, held);
    ShellTest::settle();
    EXPECT_FALSE(app().board.drag);
}

// A touch held 500 ms on a covered card shows it whole; a release before
// that stops the timer.
TEST_F(BoardInput, LongPressRevealsACoveredCard) {
    program.reset();
    start({"--log-input"}, "game=freecell\nsound=false\n");
    show();
    const Slot& column = app().game.table.slots.at(8);
    SlotGeom g = app().board.slot_geometry(column);
    const float x = float(g.x + app().board.card_w / 2.0), y = float(g.y + 5);  // the bottom card's top edge

    window().board_press(x, y, 1, true);
    QTest::qWait(300);
    window().board_release(x, y);
    QTest::qWait(300);
    EXPECT_FALSE(app().board.revealed);

    QTest::qWait(600);  // no double tap
    window().board_press(x, y, 1, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app().board.revealed.has_value(); }, 1500));
    EXPECT_EQ(app().board.revealed->slot, 8u);
    EXPECT_EQ(app().board.revealed->index, 0u);
    window().board_release(x, y);
    ui().input_log.file.reset();
    EXPECT_EQ(read(config / "input-log.txt").find("long press") != std::string::npos, true);
}

// Pictures rendered for another scale factor are not reused: a refresh at a
// new scale renders the cards again even when not forced.
TEST_F(BoardInput, ANewScaleFactorRendersTheCardsAgain) {
    const std::uint32_t width = app().card_images->width;
    app().card_images->width = width + 7;  // as if rendered at another scale
    app().board.scale = 2.0f;
    ui().refresh_board(false);
    EXPECT_EQ(app().card_images->width, width);
    EXPECT_EQ(app().board.scale, window().scale_factor());
}

// A deal that fails closes every dialog and reports the script's error.
TEST_F(BoardInput, AFailedDealShowsItsError) {
    load_chain_game();
    window().action("shortcuts");
    window().shortcuts_close();
    ASSERT_TRUE(app().game.rules.interp->eval_str("(set! fail-deal #t)"));
    window().action("new-game");
    EXPECT_EQ(app().dialog, DialogKind::Error);
    EXPECT_FALSE(window().shortcuts_visible());
    EXPECT_TRUE(window().message_text().startsWith("This game could not be dealt.\n\n"));
    EXPECT_TRUE(window().message_text().endsWith("chain: new-game failed")) << window().message_text().toStdString();
    EXPECT_EQ(window().message_buttons(), (std::vector<DialogButton>{{"close", "Close"}}));

    // The empty table shows only the felt: no card pictures at the size of
    // the whole board.
    window().dialog_response("close");
    settle();
    ASSERT_TRUE(app().card_images);
    EXPECT_EQ(app().card_images->width, 0u);
    ASSERT_TRUE(app().game.rules.interp->eval_str("(set! fail-deal #f)"));
    window().action("new-game");
    settle();
    ASSERT_TRUE(app().card_images);
    EXPECT_GT(app().card_images->width, 0u);
}
