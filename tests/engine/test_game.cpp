// Game state: moves, undo and redo, the end of the game, the clock, options
// and delayed calls, on a tiny game built on the shared library.
#include <gtest/gtest.h>

#include <thread>

#include "game.h"
#include "scripts/test_loader.h"

namespace {

using scheme::Value;

// Three face-down cards on slot 0; a click turns the top one onto slot 1.
// Globals let the tests refuse moves, force the end and choose the outcome.
constexpr const char* kScript = R"(
(def-save-var moves 0)
(define refuse #f)
(define force-over #f)
(define won-answer #t)
(define fail-deal #f)
(define applied 0)
(define radio '(#t #f #f))
(define check #t)
(define (new-game)
  (if fail-deal (error "cannot deal"))
  (clear-table)
  (set! DECK (make-standard-deck))
  (add-pile 0 0 'normal 'stock)
  (add-pile 1 0 'expanded 'waste)
  (deal-face-down! 0 3)
  (set! moves 0)
  (list 2 1))
(define (turn-one)
  (add-card! 1 (make-visible (remove-card! 0)))
  (set! moves (+ moves 1))
  (set-score! moves)
  (set-statusbar-message (string-append "Moves: " (number->string moves))))
(define (button-clicked slot)
  (and (not refuse) (= slot 0) (not (empty-slot? 0))
       (begin (turn-one) #t)))
(define (button-double-clicked slot)
  (and (>= (card-count 0) 2)
       (begin (turn-one) (delayed-call turn-one) #t)))
(define (game-over) (and (not force-over) (not (empty-slot? 0))))
(define (winning-game) won-answer)
(define (dealable) (not (empty-slot? 0)))
(define (do-deal-next-cards) (button-clicked 0))
(define (get-options)
  (list 'begin-exclusive (list "a" (car radio)) (list "b" (cadr radio)) (list "c" (caddr radio))
        'end-exclusive (list "d" check)))
(define (apply-options options)
  (set! applied (+ applied 1))
  (set! radio (map (lambda (label) (option-value options label)) '("a" "b" "c")))
  (set! check (option-value options "d")))
(set-features dealable-feature)
(set-lambda new-game (lambda (s c) (all-face-up? c)) (lambda (a b c) #f) button-clicked
            button-double-clicked game-over winning-game (lambda () #f) get-options apply-options
            (lambda () #f) dealable)
)";

struct GameTest : testing::Test {
    std::optional<Game> game;

    void SetUp() override {
        auto opened = Game::open("tiny", 5, test_loader({{"tiny", kScript}}));
        ASSERT_TRUE(opened) << opened.error().message;
        game.emplace(opened.take());
    }
    void set(std::string_view text) { ASSERT_TRUE(game->rules.interp->eval_str(text)); }
    std::string eval(std::string_view text) {
        auto r = game->rules.interp->eval_str(text);
        return r ? r.value().repr() : "error: " + r.message();
    }
};

// The positions the game has been in are its undo history and the table:
// position-age counts the moves since the game was last in one. Undo forgets
// the position it takes back, redo brings it back, and a new deal forgets all.
TEST_F(GameTest, ThePositionsAGameHasBeenInFollowUndoAndRedo) {
    set("(define (age-of position) (position-age position '(0 1)))");
    auto position = [&] { return *game->rules.call_named(game->table, "current-position"); };
    auto age = [&](const Value& p) { return game->rules.call_named(game->table, "age-of", {p})->repr(); };
    const Value dealt = position();
    ASSERT_TRUE(game->click(0));
    const Value one = position();
    ASSERT_TRUE(game->click(0));
    EXPECT_EQ(age(dealt), "2");
    EXPECT_EQ(age(one), "1");
    EXPECT_EQ(age(position()), "0");
    game->undo();
    EXPECT_EQ(age(dealt), "1");
    EXPECT_EQ(age(one), "0");
    game->undo();
    EXPECT_EQ(age(dealt), "0");
    EXPECT_EQ(age(one), "#f");
    game->redo();
    EXPECT_EQ(age(dealt), "1");
    EXPECT_EQ(age(one), "0");
    // A move after undo: the undone position counts once again.
    ASSERT_TRUE(game->click(0));
    EXPECT_EQ(age(dealt), "2");
    EXPECT_EQ(age(one), "1");
    // A moved game keeps lending its own history.
    Game moved = std::move(*game);
    game.emplace(std::move(moved));
    EXPECT_EQ(age(dealt), "2");
    ASSERT_FALSE(game->deal_with_seed(5));
    EXPECT_EQ(age(dealt), "0");
    EXPECT_EQ(age(one), "#f");
}

TEST_F(GameTest, ADealStartsClean) {
    EXPECT_EQ(game->state, GameState::NotStarted);
    EXPECT_EQ(game->seed, 5u);
    EXPECT_EQ(game->play_time(), Game::Clock::duration::zero());
    EXPECT_TRUE(game->undo_stack.empty());
    EXPECT_TRUE(game->redo_stack.empty());
    EXPECT_FALSE(game->pending);
    EXPECT_TRUE(game->dealable);
    EXPECT_EQ(game->table.width, 2.0);
    EXPECT_EQ(game->table.slots[0].cards.size(), 3u);

    game->start_playing();
    ASSERT_TRUE(game->click(0));
    game->redo_stack.push_back(game->undo_stack.back());
    ASSERT_EQ(game->deal_with_seed(9), std::nullopt);
    EXPECT_EQ(game->state, GameState::NotStarted);
    EXPECT_EQ(game->seed, 9u);
    EXPECT_FALSE(game->clock_start);
    EXPECT_TRUE(game->undo_stack.empty());
    EXPECT_TRUE(game->redo_stack.empty());
    EXPECT_EQ(eval("moves"), "0");
}

TEST_F(GameTest, UndoAndRedoRestoreTheExactTableAndScriptState) {
    game->start_playing();
    const Table start = game->table;
    ASSERT_TRUE(game->click(0));
    const Table after_one = game->table;
    ASSERT_TRUE(game->click(0));
    const Table after_two = game->table;
    EXPECT_EQ(after_two.score, "2");
    EXPECT_EQ(after_two.message, "Moves: 2");
    EXPECT_EQ(game->undo_stack.size(), 2u);

    game->undo();
    EXPECT_EQ(game->table, after_one);
    EXPECT_EQ(eval("(list moves (get-score) STATUSBAR-MESSAGE)"), "(1 1 \"Moves: 1\")");
    game->undo();
    EXPECT_EQ(game->table, start);
    EXPECT_EQ(eval("moves"), "0");
    EXPECT_EQ(game->redo_stack.size(), 2u);
    game->undo();  // nothing left to undo
    EXPECT_EQ(game->table, start);
    EXPECT_EQ(game->state, GameState::Playing);

    game->redo();
    EXPECT_EQ(game->table, after_one);
    EXPECT_EQ(eval("moves"), "1");
    game->redo();
    EXPECT_EQ(game->table, after_two);
    EXPECT_EQ(eval("(list moves (get-score) STATUSBAR-MESSAGE)"), "(2 2 \"Moves: 2\")");
    EXPECT_TRUE(game->redo_stack.empty());

    // An accepted move empties the redo list.
    game->undo();
    ASSERT_EQ(game->redo_stack.size(), 1u);
    ASSERT_TRUE(game->click(0));
    EXPECT_TRUE(game->redo_stack.empty());
}

TEST_F(GameTest, ARefusedClickRecordsNothingButStillTestsTheEnd) {
    game->start_playing();
    set("(begin (set! refuse #t) (set! force-over #t))");
    EXPECT_FALSE(game->click(0));
    EXPECT_TRUE(game->undo_stack.empty());
    EXPECT_FALSE(game->pending);
    EXPECT_EQ(game->state, GameState::Won);
}

TEST_F(GameTest, TheWinningMoveEndsTheGameAndUndoReopensIt) {
    game->start_playing();
    ASSERT_TRUE(game->click(0));
    ASSERT_TRUE(game->click(0));
    EXPECT_EQ(game->state, GameState::Playing);
    ASSERT_TRUE(game->click(0));  // slot 0 is empty: game over, and won
    EXPECT_EQ(game->state, GameState::Won);
    EXPECT_FALSE(game->clock_start);
    const auto first_run = game->elapsed;
    EXPECT_EQ(game->play_time(), first_run);

    game->undo();
    EXPECT_EQ(game->state, GameState::Playing);
    EXPECT_TRUE(game->clock_start);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    game->redo();
    EXPECT_EQ(game->state, GameState::Won);
    EXPECT_GT(game->elapsed, first_run);

    // Undo from an ended game with nothing to undo still reopens it.
    set("(set! won-answer #f)");
    game->undo_stack.clear();
    game->undo();
    EXPECT_EQ(game->state, GameState::Playing);
    game->redo_stack.clear();
    ASSERT_EQ(game->deal_with_seed(5), std::nullopt);
    set("(set! force-over #t)");
    game->test_end_of_game();
    EXPECT_EQ(game->state, GameState::Lost);  // ended before it started: the clock stays at zero
    EXPECT_EQ(game->play_time(), Game::Clock::duration::zero());
}

// The verdict is a fact of the position: the end test never sees the
// positions the game has been in (an end test that ends the game where it
// has been before would end a game a player only took a card back in), while
// the hint does, and game-ended? answers as the engine's own end test does.
TEST_F(GameTest, OnlyTheHintSeesWhereTheGameHasBeen) {
    set("(define dealt #f)"
        "(define (remember-deal!) (set! dealt (current-position)))"
        "(define (been-dealt?) (and (position-age dealt '(0 1)) #t))"
        "(define (game-over) (and (not (been-dealt?)) (not force-over) (not (empty-slot? 0))))"
        "(define (hint) (hint-text (if (been-dealt?) \"been\" \"never\")))"
        "(set-lambda! 'game-over game-over)"
        "(set-lambda! 'hint hint)");
    game->rules.call_named(game->table, "remember-deal!");
    auto ended = [&] { return game->rules.call_named(game->table, "game-ended?")->repr(); };
    game->start_playing();
    ASSERT_TRUE(game->click(0));
    ASSERT_TRUE(game->click(0));
    // The deal is two moves back: only the hint knows it.
    EXPECT_EQ(game->state, GameState::Playing);
    EXPECT_EQ(game->hint(), "been");
    EXPECT_EQ(ended(), "#f");
    set("(set! force-over #t)");
    EXPECT_EQ(ended(), "#t");
    set("(set! force-over #f)");

    // A hint with no move left says the game is over only where it is.
    set("(define (hint) (no-move-hint))"
        "(set-lambda! 'hint hint)");
    EXPECT_EQ(game->hint(), "Nothing useful is in sight, but the game can still go on: try a move of your own.");
    set("(set! force-over #t)");
    EXPECT_EQ(game->rules.hint(game->table), "No moves are left. Undo some moves or start a new game.");
}

// Once the game has ended it offers no Deal, whatever its stock holds, and its
// hint says it is over instead of asking the script; undo reopens both.
TEST_F(GameTest, AnEndedGameOffersNoDealAndItsHintSaysSo) {
    set("(define (hint) (hint-text \"Deal a card.\"))"
        "(set-lambda! 'hint hint)");
    game->start_playing();
    ASSERT_TRUE(game->click(0));
    ASSERT_TRUE(game->dealable);
    set("(set! force-over #t)");
    ASSERT_TRUE(game->click(0));
    ASSERT_EQ(game->state, GameState::Won);
    EXPECT_FALSE(game->table.slots[0].cards.empty());
    EXPECT_FALSE(game->dealable);
    EXPECT_EQ(game->hint(), "The game is won. Start a new game.");
    set("(set! won-answer #f)");
    game->undo();
    set("(set! force-over #f)");
    game->undo();
    EXPECT_EQ(game->state, GameState::Playing);
    EXPECT_TRUE(game->dealable);
    EXPECT_EQ(game->hint(), "Deal a card.");
    set("(set! force-over #t)");
    game->test_end_of_game();
    ASSERT_EQ(game->state, GameState::Lost);
    EXPECT_FALSE(game->dealable);
    EXPECT_EQ(game->hint(), "No moves are left. Undo some moves or start a new game.");
}

TEST_F(GameTest, DealIsOneUndoableMove) {
    game->deal();
    EXPECT_EQ(game->state, GameState::Playing);
    EXPECT_EQ(game->undo_stack.size(), 1u);
    EXPECT_EQ(game->table.slots[1].cards.size(), 1u);
    EXPECT_TRUE(game->dealable);
    game->deal();
    game->deal();
    EXPECT_FALSE(game->dealable);  // the stock is empty
    game->undo();
    EXPECT_TRUE(game->dealable);
}

TEST(GameDeal, ADealWithoutTheScriptProcedureIsStillRecorded) {
    const char* script = R"(
(define (ok . a) #t)
(define (new-game) (clear-table) (add-pile 0 0 'normal) (list 1 1))
(set-lambda new-game ok ok ok ok ok ok ok ok ok ok))";
    auto opened = Game::open("nodeal", 1, test_loader({{"nodeal", script}}));
    ASSERT_TRUE(opened) << opened.error().message;
    Game game = opened.take();
    EXPECT_FALSE(game.dealable);
    testing::internal::CaptureStderr();
    game.deal();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "nodeal: error in do-deal-next-cards: do-deal-next-cards is not defined\n");
    EXPECT_EQ(game.undo_stack.size(), 1u);
}

TEST_F(GameTest, AFailedDealKeepsAConsistentEmptyTable) {
    set("(set! fail-deal #t)");
    testing::internal::CaptureStderr();
    EXPECT_EQ(game->deal_with_seed(3), "tiny: new-game failed");
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(game->table.slots.empty());
    EXPECT_EQ(game->table.width, 0.0);
    EXPECT_EQ(game->state, GameState::NotStarted);
    EXPECT_TRUE(game->dealable);  // kept from the last good deal
    EXPECT_FALSE(game->drag_valid(0, 0));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game->click(0));  // the script fails on the missing slot
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(game->undo_stack.empty());

    testing::internal::CaptureStderr();
    auto failed = Game::open("broken", 1, test_loader({{"broken", std::string(kScript) + "(set! fail-deal #t)"}}));
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "broken: new-game failed");
}

TEST_F(GameTest, DragValidAsksTheScriptOnlyForCards) {
    EXPECT_FALSE(game->drag_valid(0, 2));  // a face-down card
    EXPECT_FALSE(game->drag_valid(0, 3));  // no cards at all
    EXPECT_FALSE(game->drag_valid(7, 0));  // no such slot
    ASSERT_TRUE(game->click(0));
    EXPECT_TRUE(game->drag_valid(1, 0));
}

TEST_F(GameTest, UndoTakesBackAMoveWithItsDelayedCalls) {
    game->start_playing();
    const Table before = game->table;
    game->double_click(0);
    EXPECT_TRUE(game->has_delayed_call());
    EXPECT_EQ(game->table.slots[1].cards.size(), 1u);
    game->run_delayed_call();
    EXPECT_FALSE(game->has_delayed_call());
    EXPECT_EQ(game->table.slots[1].cards.size(), 2u);
    EXPECT_EQ(game->undo_stack.size(), 1u);
    game->undo();
    EXPECT_EQ(game->table, before);

    game->double_click(0);
    game->cancel_delayed_call();
    EXPECT_FALSE(game->has_delayed_call());
    game->run_delayed_call();  // nothing pending: nothing happens
    EXPECT_EQ(game->table.slots[1].cards.size(), 1u);
}

TEST_F(GameTest, SettingARadioOptionClearsOnlyItsGroup) {
    game->set_option(2, true);
    EXPECT_EQ(eval("(list radio check)"), "((#f #f #t) #t)");
    game->set_option(1, false);
    EXPECT_EQ(eval("(list radio check)"), "((#f #f #t) #t)");
    game->set_option(2, false);
    EXPECT_EQ(eval("(list radio check)"), "((#f #f #f) #t)");
    game->set_option(3, false);
    EXPECT_EQ(eval("(list radio check)"), "((#f #f #f) #f)");
    EXPECT_EQ(eval("applied"), "4");
    game->set_option(4, true);  // past the last option
    EXPECT_EQ(eval("applied"), "4");

    std::vector<GameOption> options = game->rules.options(game->table);
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(options[0].group, 0u);
    EXPECT_EQ(options[3].group, std::nullopt);
}

TEST_F(GameTest, ScoresDisabledFollowsTheFeatureWord) {
    EXPECT_FALSE(game->scores_disabled());
    set("(set-features scores-disabled)");
    EXPECT_TRUE(game->scores_disabled());
    EXPECT_TRUE(game->rules.host().features & kFeatureDealable);
}

TEST_F(GameTest, TheClockRunsOnlyWhilePlaying) {
    EXPECT_EQ(game->play_time(), Game::Clock::duration::zero());
    game->start_playing();
    auto started = game->clock_start;
    game->start_playing();  // already playing: nothing changes
    EXPECT_EQ(game->clock_start, started);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GT(game->play_time(), Game::Clock::duration::zero());
}

}  // namespace
