// The rules host: loading, callback calls and their error lines, dealing,
// options, hints, and the embedded script table.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "rules.h"
#include "scripts/test_loader.h"

namespace {

using scheme::Value;

// Every callback answers through a global the tests can change.
constexpr const char* kScript = R"(
(define size '(7 3.1))
(define new-games 0)
(define starts 0)
(define over-answer #t)
(define fail-new-game #f)
(define opts '())
(define applied #f)
(define hint-answer #f)
(define seen #f)
(define dropped #f)
(define (new-game)
  (set! new-games (+ new-games 1))
  (if fail-new-game (error "boom"))
  (add-slot (list 0 '() '(normal (0 0))))
  (update-score new-games)
  (set-statusbar-message-c (number->string (marrowick-random 1000000)))
  size)
(define (start-game) (set! starts (+ starts 1)))
(define (game-over) (if (eq? over-answer 'fail) (error "over") over-answer))
(define (pressed slot cards) (set! seen (list slot cards)) #t)
(define (released from cards to) (set! seen (list from cards to)) #f)
(define (clicked slot) (set-statusbar-message-c "changed") (error "boom" slot))
(define (get-options) (if (eq? opts 'fail) (error "no options") opts))
(define (apply-options o) (set! applied o))
(define (hint) (if (eq? hint-answer 'fail) (error "no") hint-answer))
(define (droppable a b c) (set! dropped #t) #t)
(define (ok . args) #t)
(set-lambda new-game pressed released clicked ok game-over ok hint get-options apply-options ok droppable)
)";

// Each test gets its own interpreter and table, so globals changed in one test do not reach the
// next. The script is loaded under the name "t", which is why the expected error lines begin with
// "t: ".
struct RulesTest : testing::Test {
    SchemeRules rules;
    Table table;

    // A fatal failure here makes gtest skip the test body, so no test runs on a default-built
    // rules object.
    void SetUp() override {
        auto loaded = SchemeRules::load("t", test_loader({{"t", kScript}}));
        ASSERT_TRUE(loaded) << loaded.error().message;
        rules = loaded.take();
    }
    // Changes a script global between calls. The assertion returns from this helper alone, so a
    // failed evaluation is recorded but the calling test still runs on.
    void set(std::string_view text) { ASSERT_TRUE(rules.interp->eval_str(text)); }
    // Gives the printed form of a value, so a whole list can be compared as one string. A failure
    // comes back as text beginning with "error: " and shows up in the comparison instead of ending
    // the test.
    std::string eval(std::string_view text) {
        auto r = rules.interp->eval_str(text);
        return r ? r.value().repr() : "error: " + r.message();
    }
};

// Loading checks the callbacks in the order of set-lambda and names the first one that is no
// procedure. An error raised by any script on the way also fails the load, under the name of the
// script that raised it.
TEST(RulesLoad, ErrorsNameTheGameAndTheCallback) {
    const std::string ok = "(define (ok . a) #t) ";
    struct Case {
        std::string script;
        std::string error;
    };
    // The position of the gap decides the name: 5 in fourth place is button-clicked, and eight
    // arguments leave the ninth, get-options, empty. Feature 1 asks for droppable after the eleven
    // basic callbacks, feature 4 for dealable. With 5 both are wanted, so a twelfth argument fills
    // droppable and dealable is the one missing. In the last case set-lambda has succeeded, yet
    // the later error still fails the load.
    const Case cases[] = {
        {"(define x 1)", "t: new-game is not a procedure"},
        {ok + "(set-lambda ok ok ok 5 ok ok ok ok ok ok ok)", "t: button-clicked is not a procedure"},
        {ok + "(set-lambda ok ok ok ok ok ok ok ok)", "t: get-options is not a procedure"},
        {ok + "(set-features 1) (set-lambda ok ok ok ok ok ok ok ok ok ok ok)", "t: droppable is not a procedure"},
        {ok + "(set-features 4) (set-lambda ok ok ok ok ok ok ok ok ok ok ok)", "t: dealable is not a procedure"},
        {ok + "(set-features 5) (set-lambda ok ok ok ok ok ok ok ok ok ok ok ok)",
         "t: dealable is not a procedure"},
        {ok + "(set-lambda ok ok ok ok ok ok ok ok ok ok ok) (error \"bad\" 'script)", "t: bad script"},
    };
    for (const Case& c : cases) {
        auto loaded = SchemeRules::load("t", test_loader({{"t", c.script}}));
        ASSERT_FALSE(loaded) << c.script;
        EXPECT_EQ(loaded.error().message, c.error) << c.script;
    }

    auto missing = SchemeRules::load("no-such-game", test_loader({}));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "cannot find no-such-game");

    // The loader replaces the library with one that fails. The game script itself is good, so the
    // message has to carry the library's file name and not "t".
    auto broken_library = SchemeRules::load("t", test_loader({{"api", "(error \"api broke\")"}, {"t", kScript}}));
    ASSERT_FALSE(broken_library);
    EXPECT_EQ(broken_library.error().message, "api.scm: api broke");

    // Only the start is compared, the script name and the line, which leaves the reader free to
    // word the rest.
    auto syntax = SchemeRules::load("t", test_loader({{"t", "(define x"}}));
    ASSERT_FALSE(syntax);
    EXPECT_EQ(syntax.error().message.rfind("t:1: ", 0), 0u) << syntax.error().message;

    auto loaded = SchemeRules::load("t", test_loader({{"t", ok + "(set-lambda ok ok ok ok ok ok ok ok ok ok ok)"}}));
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_EQ(loaded.value().name, "t");
    EXPECT_EQ(loaded.value().title, "T");
}

// A deal takes the table size from the result of new-game. A missing or non-numeric entry counts
// as 1, as does each side when the result is no proper list; zero, negative and NaN sizes are
// raised to 0.1.
TEST_F(RulesTest, TableSizeFromNewGame) {
    struct Case {
        const char* size;
        double width, height;
    };
    // In (7 . 3) the 7 is readable, but the pair is no list, so both sides fall back to 1. In ("a"
    // 2) only the bad entry falls back, giving 1 by 2.
    const Case cases[] = {
        {"'(7 3.1)", 7.0, 3.1}, {"'(0 -2)", 0.1, 0.1},   {"'(7)", 7.0, 1.0},       {"5", 1.0, 1.0},
        {"'(7 . 3)", 1.0, 1.0}, {"'(\"a\" 2)", 1.0, 2.0}, {"'(+nan 0.5)", 0.1, 0.5}, {"'()", 1.0, 1.0},
    };
    for (const Case& c : cases) {
        set(std::string("(set! size ") + c.size + ")");
        ASSERT_EQ(rules.new_game(table, 1), std::nullopt) << c.size;
        EXPECT_EQ(table.width, c.width) << c.size;
        EXPECT_EQ(table.height, c.height) << c.size;
    }
}

// A list whose tail leads back to itself would keep a plain walk to its end going forever. Such a
// result must be treated like any other value that is no list.
TEST_F(RulesTest, CircularResultsAreNoLists) {
    set("(begin (set! size (list 7 3)) (set-cdr! (cdr size) size))");
    // The size now reads 7, 3, 7, 3 and so on. Its first two entries are good numbers, so getting
    // 1 by 1 shows that the shape is checked before the entries are used.
    ASSERT_EQ(rules.new_game(table, 1), std::nullopt);
    EXPECT_EQ(table.width, 1.0);
    EXPECT_EQ(table.height, 1.0);
    set("(begin (set! opts (list (list \"a\" #t))) (set-cdr! opts opts))");
    EXPECT_TRUE(rules.options(table).empty());
    // No flag can be written into a circular list, but apply-options is still called with it. The
    // check uses eq?, which compares identity and does not walk the list.
    rules.set_options(table, {false});
    EXPECT_EQ(eval("(eq? applied opts)"), "#t");
    set("(begin (set! hint-answer (list 0 \"x\")) (set-cdr! (cdr hint-answer) hint-answer))");
    EXPECT_EQ(rules.hint(table), "This game is unable to provide a hint.");
}

// The three old slots and the pending delayed call both belong to the previous game. One slot
// afterwards, not four, shows that new-game started from an empty table, and the delayed call must
// not fire into the new deal.
TEST_F(RulesTest, DealingStartsFromAnEmptyTableAndRunsStartGame) {
    table.slots.resize(3);
    table.message = "old";
    set("(delayed-call (lambda () 1))");
    ASSERT_EQ(rules.new_game(table, 1), std::nullopt);
    EXPECT_EQ(table.slots.size(), 1u);
    EXPECT_EQ(table.score, "1");
    EXPECT_FALSE(rules.host().delayed);
    EXPECT_EQ(eval("(list new-games starts)"), "(1 1)");
    // Between calls the host holds its own empty table again.
    EXPECT_TRUE(rules.host().table.slots.empty());
}

// The detail goes to stderr while the caller gets only the short message. Width and height end at
// 0, not at the fallback of 1, because no size was ever returned.
TEST_F(RulesTest, AFailedDealReturnsItsErrorAndLeavesAnEmptyTable) {
    set("(set! fail-new-game #t)");
    testing::internal::CaptureStderr();
    EXPECT_EQ(rules.new_game(table, 1), "t: new-game failed");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "t: error in new-game: boom\n");
    EXPECT_TRUE(table.slots.empty());
    EXPECT_EQ(table.width, 0.0);
    EXPECT_EQ(table.height, 0.0);
}

// A game-over answer of #f straight after dealing rejects the deal, and the whole sequence of
// new-game and start-game is run again. The limit keeps a script that rejects everything from
// looping forever.
TEST_F(RulesTest, RejectedDealsAreRetriedAHundredTimes) {
    set("(set! over-answer #f)");
    ASSERT_EQ(rules.new_game(table, 7), std::nullopt);
    EXPECT_EQ(eval("(list new-games starts)"), "(100 100)");
    EXPECT_EQ(table.score, "100");  // the 100th deal is kept
    // Each attempt adds one slot, so without clearing the table in between there would be 100
    // here.
    EXPECT_EQ(table.slots.size(), 1u);

    // One seed gives one final deal: each attempt continues the sequence.
    std::string message = table.message;
    ASSERT_EQ(rules.new_game(table, 7), std::nullopt);
    EXPECT_EQ(table.message, message);

    set("(begin (set! new-games 0) (set! over-answer 'fail))");
    testing::internal::CaptureStderr();
    // An error in game-over is not a rejection: the deal is kept after one attempt, and the error
    // is reported once.
    ASSERT_EQ(rules.new_game(table, 7), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "t: error in game-over: over\n");
    EXPECT_EQ(eval("new-games"), "1");
}

// The message holds a random number drawn during new-game and stands for the deal. Returning to 42
// after dealing 43 shows that nothing of the earlier sequence carries over.
TEST_F(RulesTest, TheSeedFixesTheDeal) {
    ASSERT_EQ(rules.new_game(table, 42), std::nullopt);
    std::string first = table.message;
    ASSERT_EQ(rules.new_game(table, 43), std::nullopt);
    EXPECT_NE(table.message, first);
    ASSERT_EQ(rules.new_game(table, 42), std::nullopt);
    EXPECT_EQ(table.message, first);
}

// An entry is an option only if it is a list that starts with a string, so (x #t) is passed over.
// Any value but #f counts as on, such as the 1 of "three", and a missing value counts as off.
// Groups are numbered as they open.
TEST_F(RulesTest, OptionsAndGroups) {
    set(R"((set! opts (list 'begin-exclusive (list "one" #t) (list "two" #f) 'end-exclusive
                        (list 'x #t) (list "three" 1) (list "four") #t (list "five" #t) '()
                        'begin-exclusive (list "six" #f))))");
    std::vector<GameOption> options = rules.options(table);
    struct Expected {
        const char* text;
        std::optional<uint32_t> group;
        bool value;
    };
    // The bare #t before "five" opens a group just as begin-exclusive does, which puts "five" in
    // group 1 and "six" in group 2.
    const Expected expected[] = {
        {"one", 0, true},  {"two", 0, false},  {"three", std::nullopt, true}, {"four", std::nullopt, false},
        {"five", 1, true}, {"six", 2, false},
    };
    // The sizes must agree before the loop, since it indexes both lists with the same counter.
    ASSERT_EQ(options.size(), std::size(expected));
    for (size_t i = 0; i < options.size(); ++i) {
        EXPECT_EQ(options[i].text, expected[i].text);
        EXPECT_EQ(options[i].group, expected[i].group) << expected[i].text;
        EXPECT_EQ(options[i].value, expected[i].value) << expected[i].text;
    }

    set("(set! opts 'not-a-list)");
    EXPECT_TRUE(rules.options(table).empty());
    set("(set! opts 'fail)");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(rules.options(table).empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "t: error in get-options: no options\n");
}

// Flags are matched to options by position, counting the same entries that reading the options
// yields. If the two counted differently, every flag after the first difference would land on the
// wrong option.
TEST_F(RulesTest, SetOptionsWritesFlagsOnTheOptionsTheyWereReadFrom) {
    // (x #t) is no option: it must not take a flag.
    set(R"((set! opts (list 'begin-exclusive (list "one" #t) (list "two" #f) 'end-exclusive
                        (list 'x #t) (list "three" 1) (list "four"))))");
    // The four flags go to "one", "two", "three" and "four". The last has no place for a value, so
    // it uses up its flag and stays as it is.
    rules.set_options(table, {false, true, false, true});
    EXPECT_EQ(eval("opts"), "(begin-exclusive (\"one\" #f) (\"two\" #t) end-exclusive (x #t) (\"three\" #f) (\"four\"))");
    // The script gets back its own list, changed in place, and not a copy.
    EXPECT_EQ(eval("(eq? applied opts)"), "#t");

    // Fewer flags than options leave the rest alone.
    rules.set_options(table, {true});
    EXPECT_EQ(eval("opts"), "(begin-exclusive (\"one\" #t) (\"two\" #t) end-exclusive (x #t) (\"three\" #f) (\"four\"))");

    set("(begin (set! applied #f) (set! opts 'fail))");
    testing::internal::CaptureStderr();
    // When get-options fails there is no list to write to, so apply-options must not be called and
    // its marker stays #f.
    rules.set_options(table, {true});
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(eval("applied"), "#f");
}

// An answer starts with an exact integer: 0 takes one string as the whole text, 1 and 2 take two
// strings and build a move sentence. Further entries are ignored, but the answer must be a proper
// list, so a dotted tail is refused. #f has a text of its own, meaning the script offers no hints.
TEST_F(RulesTest, HintTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"'(0 \"Deal a card.\")", "Deal a card."},
        {"'(1 \"the ace\" \"the two\")", "Move the ace onto the two."},
        {"'(2 \"a\" \"b\" extra)", "Move a onto b."},
        {"#f", "This game does not have hint support yet."},
        {"'(0 5)", "This game is unable to provide a hint."},
        {"'(3 \"a\" \"b\")", "This game is unable to provide a hint."},
        {"'(0.0 \"x\")", "This game is unable to provide a hint."},
        {"'(1 \"a\")", "This game is unable to provide a hint."},
        {"\"text\"", "This game is unable to provide a hint."},
        {"'(0 \"x\" . 1)", "This game is unable to provide a hint."},
    };
    for (auto [answer, text] : cases) {
        set(std::string("(set! hint-answer ") + answer + ")");
        EXPECT_EQ(rules.hint(table), text) << answer;
    }
    set("(set! hint-answer 'fail)");
    testing::internal::CaptureStderr();
    EXPECT_EQ(rules.hint(table), "This game is unable to provide a hint.");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "t: error in hint: no\n");
}

// There is no rollback: what a callback did to the table before its error remains. The caller only
// learns that there is no result, and stderr gets the reason.
TEST_F(RulesTest, ScriptErrorsAreReportedAndTheirChangesStay) {
    ASSERT_EQ(rules.new_game(table, 1), std::nullopt);
    testing::internal::CaptureStderr();
    EXPECT_EQ(rules.call(table, Callback::ButtonClicked, {Value::integer(3)}), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "t: error in button-clicked: boom 3\n");
    EXPECT_EQ(table.message, "changed");
    // The swap of tables has to be undone on the error path too, or the host would go on holding
    // the player's table.
    EXPECT_TRUE(rules.host().table.slots.empty());

    set("(define not-proc 5)");
    testing::internal::CaptureStderr();
    EXPECT_EQ(rules.call_named(table, "nothing-here"), std::nullopt);
    EXPECT_EQ(rules.call_named(table, "not-proc"), std::nullopt);
    // Here a value is applied directly and no name is looked up, so the report says "delayed call"
    // where a callback name would stand.
    rules.run(table, Value::symbol("oops"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "t: error in nothing-here: nothing-here is not defined\n"
              "t: error in not-proc: Wrong type to apply: 5\n"
              "t: error in delayed call: Wrong type to apply: oops\n");

    // A callback that holds no procedure gives no result, silently.
    rules.host().lambdas[size_t(Callback::Hint)] = Value::integer(1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(rules.call(table, Callback::Hint), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Card fields are face-up, suit, rank, while the script sees rank, suit, face-up. Card{true, 1, 2}
// is last in the vector and so on top, and it arrives first, as (2 1 #t).
TEST_F(RulesTest, MovesPassCardsTopFirst) {
    ASSERT_EQ(rules.new_game(table, 1), std::nullopt);
    const std::vector<Card> cards = {Card{false, 0, 1}, Card{true, 1, 2}};  // bottom first
    EXPECT_TRUE(rules.button_pressed(table, 0, cards));
    EXPECT_EQ(eval("seen"), "(0 ((2 1 #t) (1 0 #f)))");
    EXPECT_FALSE(rules.button_released(table, 0, cards, 4));
    EXPECT_EQ(eval("seen"), "(0 ((2 1 #t) (1 0 #f)) 4)");
    // Without the droppable feature the script is not asked.
    EXPECT_FALSE(rules.droppable(table, 0, cards, 1));
    EXPECT_EQ(eval("dropped"), "#f");
    // Turning the feature on afterwards is not enough. The script did pass droppable to
    // set-lambda, but the feature was off then, so the callback has to be filled in by hand below.
    rules.host().features = kFeatureDroppable;
    EXPECT_FALSE(rules.droppable(table, 0, cards, 1));  // its callback is still unset
    rules.host().lambdas[size_t(Callback::Droppable)] = *rules.interp->global("droppable");
    EXPECT_TRUE(rules.droppable(table, 0, cards, 1));
    EXPECT_EQ(eval("dropped"), "#t");
}

// The state is a list of score, flip counter, message and a further list that is empty here.
// Evaluating text between calls works on the host's own table, so the score and message found in
// the player's table at the end were put there by the restore.
TEST_F(RulesTest, SavedStateComesFromTheLibrary) {
    ASSERT_EQ(rules.new_game(table, 1), std::nullopt);
    set("(begin (set-score! 12) (set! FLIP-COUNTER 2) (set! STATUSBAR-MESSAGE \"m\"))");
    Value state = rules.save_state(table);
    EXPECT_EQ(state.repr(), "(12 2 \"m\" ())");
    set("(begin (set-score! 0) (set! FLIP-COUNTER 0))");
    rules.restore_state(table, state);
    EXPECT_EQ(eval("(list (get-score) FLIP-COUNTER STATUSBAR-MESSAGE)"), "(12 2 \"m\")");
    EXPECT_EQ(table.score, "12");
    EXPECT_EQ(table.message, "m");

    // A failing save gives the empty list, without a report; restoring it
    // does nothing.
    set("(define (get-score) (error \"no score\"))");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(rules.save_state(table).is_nil());
    rules.restore_state(table, Value::nil());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(table.score, "12");
}

// A step limit ends a script that would loop forever, and the caller sees the same outcome as for
// any other script error. The limit is lowered to 100000 to keep the test quick.
TEST_F(RulesTest, ARunawayScriptEndsWithAnErrorAndTheGameGoesOn) {
    ASSERT_EQ(rules.new_game(table, 1), std::nullopt);
    rules.interp->step_budget = 100000;
    set("(define (endless . args) (let loop () (loop)))");
    // It takes any number of arguments, so it can stand in for callbacks of different arity.
    const Value endless = *rules.interp->global("endless");
    const std::string too_long = "Evaluation too long (more than 100000 steps)";
    struct Case {
        Callback callback;
        std::function<bool()> call;  // true when the call came back with no result
    };
    const Case cases[] = {
        {Callback::ButtonClicked, [&] { return !rules.call(table, Callback::ButtonClicked, {Value::integer(0)}); }},
        {Callback::ButtonPressed, [&] { return !rules.button_pressed(table, 0, {}); }},
        {Callback::GameOver, [&] { return !rules.call(table, Callback::GameOver); }},
        {Callback::Hint, [&] { return rules.hint(table) == rules::kNoHint; }},
        {Callback::NewGame, [&] { return rules.new_game(table, 2) == "t: new-game failed"; }},
    };
    for (const Case& c : cases) {
        const std::string name(host::callback_name(c.callback));
        // The real callback is put back after each case, because the last part of the test deals
        // and presses with the script's own procedures.
        Value kept = rules.host().lambdas[size_t(c.callback)];
        rules.host().lambdas[size_t(c.callback)] = endless;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(c.call()) << name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "t: error in " + name + ": " + too_long + "\n");
        rules.host().lambdas[size_t(c.callback)] = kept;
    }

    testing::internal::CaptureStderr();
    rules.run(table, endless);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "t: error in delayed call: " + too_long + "\n");
    set("(define (save-variables . args) (endless))");
    EXPECT_TRUE(rules.save_state(table).is_nil());

    // The game goes on as before.
    rules.interp->step_budget = scheme::kStepBudget;
    ASSERT_EQ(rules.new_game(table, 1), std::nullopt);
    EXPECT_TRUE(rules.button_pressed(table, 0, {}));
    EXPECT_EQ(eval("seen"), "(0 ())");
}

#ifndef VORNELLE_SANITIZE  // the sanitizer's allocator reserves far more address space than any limit
// Running out of memory must end the callback with an error like any other, and leave the
// interpreter able to run the next one.
TEST_F(RulesTest, AScriptThatRunsOutOfMemoryFailsAndTheGameGoesOn) {
    ASSERT_EQ(rules.new_game(table, 1), std::nullopt);
    set("(define (clicked slot) (let grow ((l '())) (grow (cons (make-vector 1000 slot) l))))");
    // Every new vector stays reachable through the growing list, so collecting garbage cannot free
    // any of them.
    rules.host().lambdas[size_t(Callback::ButtonClicked)] = *rules.interp->global("clicked");
    // In a child whose address space may grow by 256 MiB only; its error
    // lines and answers come back through a pipe.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    // The limit and the exhausted memory stay in the child, so the test process and later tests
    // are not affected.
    pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        // With stderr on the pipe, the error line and the answers written below reach the parent
        // as one stream, in order.
        dup2(out[1], 2);
        long pages = 0;
        // The first number in statm is the size of the address space in pages. With 4096-byte
        // pages, 5000 of them make 20,480,000 bytes, and adding 256 MiB gives a limit of
        // 288,915,456.
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (size_t(256) << 20);
        // Without a known size or a working limit the script could eat the machine's memory, so
        // the child gives up with its own exit code. _exit skips the exit handlers and stdio
        // buffers inherited from the parent.
        if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        bool clicked = rules.call(table, Callback::ButtonClicked, {Value::integer(0)}).has_value();
        // This runs in the same process after the failed click, and so shows that the interpreter
        // still works.
        bool pressed = rules.button_pressed(table, 0, {});
        std::string answers = std::string(clicked ? "clicked" : "no click") + (pressed ? ", pressed\n" : "\n");
        _exit(write(2, answers.data(), answers.size()) == static_cast<ssize_t>(answers.size()) ? 0 : 4);
    }
    // The parent's copy of the write end has to go first, or the read loop below would never see
    // the end of the pipe.
    close(out[1]);
    std::string got;
    char buffer[4096];
    // The pipe is drained before waiting for the child; in the other order, a child blocked on a
    // full pipe would never exit.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(got, "t: error in button-clicked: Out of memory\nno click, pressed\n");
}
#endif

// The part after the last slash is looked up, with one ".scm" removed if present. So "klondike/"
// leaves an empty name, "klondike.scm.scm" still has an ending left over, and "Klondike" fails
// because case matters.
TEST(RulesScripts, SourceFindsARecordByTheLastPartOfAPath) {
    auto klondike = rules::source("klondike.scm");
    ASSERT_TRUE(klondike);
    for (const char* path : {"klondike", "games/klondike", "/a/b/klondike.scm"}) EXPECT_EQ(rules::source(path), klondike);
    for (const char* path : {"", ".scm", "klondike/", "Klondike", "klondike.scm.scm", "no-such-game"})
        EXPECT_FALSE(rules::source(path)) << path;
    EXPECT_TRUE(rules::source("api"));
}

TEST(RulesScripts, GameListHoldsEveryGameButTheLibrarySortedByTitle) {
    std::vector<std::string> games = rules::game_files();
    EXPECT_EQ(std::count(games.begin(), games.end(), "api"), 0);
    EXPECT_NE(std::find(games.begin(), games.end(), "klondike"), games.end());
    EXPECT_NE(std::find(games.begin(), games.end(), "freecell"), games.end());
    for (const std::string& id : games) EXPECT_TRUE(rules::source(id)) << id;
    // The list must already be in title order, so sorting it again changes nothing. In the example
    // below, "-" and "_" both count as blanks: "b_a" and "b-a" have equal keys and keep their
    // order, and "spider-three-decks" comes before "spiderette".
    EXPECT_EQ(rules::sort_by_title(games), games);

    // A key that is a prefix sorts first; a blank sorts before a letter;
    // equal keys keep their order.
    EXPECT_EQ(rules::sort_by_title({"spider-three-decks", "spider", "spiderette", "b_a", "b-a", "Aa"}),
              (std::vector<std::string>{"Aa", "b_a", "b-a", "spider", "spider-three-decks", "spiderette"}));
}

}  // namespace
