// The library's searches (search.scm, with their loops in the host) on a
// tiny game whose lines can be worked out by hand: what they answer, by
// named parts or by position, at the cap, under a floor, near a lower goal,
// the guided search's best line and its weight on a line's length, the
// choice among the shortest lines by where they lead, the positions a hint
// keeps away from, and a game procedure that fails inside the search.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host.h"
#include "rules.h"

namespace {

// Slot 0 is home, 1 to 3 are piles. A move (from to) moves the top card of a
// pile: home when it is the next rank up (an ace first), onto pile 1 or 2
// always, onto pile 3 only when it is empty. The measure counts cards home;
// the finer one takes one off for each card on pile 2.
constexpr std::string_view kGame = R"(
(define (home-next? card)
  (= (car card) (+ 1 (length (get-cards 0)))))
(define (fits? card to)
  (cond ((= to 0) (home-next? card))
        ((= to 3) (null? (get-cards 3)))
        (else #t)))
(define tiny-all-moves
  '((1 0) (1 2) (1 3) (2 0) (2 1) (2 3) (3 0) (3 1) (3 2)))
(define (tiny-moves)
  (filter (lambda (move)
            (let ((cards (get-cards (car move))))
              (and (pair? cards) (fits? (car cards) (cadr move)))))
          tiny-all-moves))
(define (tiny-play! move)
  (let ((cards (get-cards (car move))))
    (set-cards! (car move) (cdr cards))
    (set-cards! (cadr move) (cons (car cards) (get-cards (cadr move))))))
(define (home) (length (get-cards 0)))
(define (home-less-pile-2) (- (* 10 (home)) (length (get-cards 2))))
(define tiny-slots '(0 1 2 3))
(define tiny (searcher 'slots tiny-slots 'moves tiny-moves 'play tiny-play! 'measure home 'cap 1000))
(define (deal! . piles)
  (for-each (lambda (slot cards) (set-cards! slot (map (lambda (r) (list r 3 #t)) cards)))
            '(0 1 2 3) piles)
  #t)
(define (measure-after line measure)
  (with-search-position (current-position)
                        (lambda () (for-each tiny-play! line) (measure))))
)";

struct SearchTest : testing::Test {
    scheme::Interp interp{rules::source, std::make_unique<Host>()};
    Host& host = *interp.host<Host>();

    void SetUp() override {
        host::install(interp);
        for (std::string_view library : rules::kLibraryScripts) ASSERT_TRUE(interp.load_file(library)) << library;
        for (int id = 0; id < 4; ++id)
            ASSERT_EQ(run("(add-slot '(" + std::to_string(id) + " () (normal (0 0))))"), "()");
        ASSERT_EQ(run(std::string(kGame) + " 'loaded"), "loaded");
    }
    // The write form of the last value, or "error: " and the message.
    std::string run(std::string_view text) {
        scheme::Result r = interp.eval_str(text);
        return r ? r.value().repr() : "error: " + r.message();
    }
    void expect_all(std::initializer_list<std::pair<const char*, const char*>> cases) {
        for (auto [expr, expected] : cases) EXPECT_EQ(run(expr), expected) << expr;
    }
};

// Pile 1 holds 2 over the ace: the ace goes home once the 2 is off, which
// either pile takes; the first pile tried is pile 2.
TEST_F(SearchTest, TheShortestLineAndItsFirstMove) {
    ASSERT_EQ(run("(deal! '() '(2 1) '() '())"), "#t");
    expect_all({
        {"(search-progress-line tiny)", "((1 2) (1 0))"},
        {"(search-progress tiny)", "(1 2)"},
        {"(search-progress-line tiny 'goal 1)", "((1 2) (1 0) (2 0))"},
        {"(progress-possible? tiny)", "#t"},
        // The table is never touched.
        {"(list (get-cards 0) (get-cards 1) (get-cards 2))", "(() ((2 3 #t) (1 3 #t)) ())"},
    });
    // Of single moves that gain, the one that gains most.
    ASSERT_EQ(run("(deal! '() '(1) '() '())"), "#t");
    EXPECT_EQ(run("(search-progress-line tiny 'measure (lambda () (+ (home) (length (get-cards 3)))))"),
              "((1 0))");
    EXPECT_EQ(run("(search-progress-line tiny 'measure (lambda () (+ (home) (* 2 (length (get-cards 3))))))"),
              "((1 3))");
}

// Parts given with a call change the searcher's own for that call only: a
// call answers as a searcher built with those parts would, and the searcher
// is the same afterwards. A call without a searcher is an error.
TEST_F(SearchTest, PartsGivenWithACallChangeTheSearchersOwn) {
    ASSERT_EQ(run("(deal! '() '(3 2 1) '() '())"), "#t");
    ASSERT_EQ(run("(define (tiny-with . parts) (apply searcher 'slots tiny-slots 'moves tiny-moves "
                  "'play tiny-play! 'measure home 'cap 1000 parts)) 'ok"),
              "ok");
    const std::pair<const char*, const char*> cases[] = {
        {"(search-progress tiny 'goal 1 'cap 5)", "(search-progress (tiny-with 'goal 1 'cap 5))"},
        {"(search-progress tiny 'measure home-less-pile-2 'floor 0)",
         "(search-progress (tiny-with 'measure home-less-pile-2 'floor 0))"},
        {"(list (search-progress-line tiny 'goal 1 'near 0) search-near-line)",
         "(list (search-progress-line (tiny-with 'goal 1 'near 0)) search-near-line)"},
        {"(search-progress-guided tiny 'estimate (lambda () 0) 'goal 5 'best-line #t)",
         "(search-progress-guided (tiny-with 'estimate (lambda () 0) 'goal 5 'best-line #t))"},
        {"(climb-move tiny 'measure home-less-pile-2)", "(climb-move (tiny-with 'measure home-less-pile-2))"},
    };
    const std::string plain = run("(search-progress-line tiny)");
    for (auto [call, built] : cases) {
        const std::string answer = run(call);
        EXPECT_FALSE(answer.starts_with("error")) << call << ": " << answer;
        EXPECT_EQ(answer, run(built)) << call;
        EXPECT_EQ(run("(search-progress-line tiny)"), plain) << "after " << call;
    }
    EXPECT_EQ(run("(search-progress tiny-slots tiny-moves tiny-play! home 1 #f 5)"),
              "error: A search takes a searcher first, then parts by name");
}

// No ace anywhere: a search that sees every position says so; one that the
// cap stops first cannot tell. The guided search counts the moves it tries.
TEST_F(SearchTest, ExhaustedOrUnknownAtTheCap) {
    ASSERT_EQ(run("(deal! '() '(3 2) '() '())"), "#t");
    expect_all({
        {"(search-progress tiny)", "exhausted"},
        {"(progress-possible? tiny)", "#f"},
        {"(search-progress tiny 'cap 3)", "unknown"},
        {"(search-progress-guided tiny 'estimate (lambda () 0))", "exhausted"},
        {"(search-progress-guided tiny 'estimate (lambda () 0) 'cap 3)", "unknown"},
    });
}

// The 3 must make room on pile 3, then the 2 has only pile 2 to go to: a
// search that may not lower the finer measure finds no line home.
TEST_F(SearchTest, AFloorKeepsTheSearchAboveIt) {
    ASSERT_EQ(run("(deal! '() '(3 2 1) '() '(4))"), "#t");
    expect_all({
        {"(search-progress-line tiny 'measure home-less-pile-2)", "((1 2) (1 2) (1 0))"},
        {"(search-progress-line tiny 'measure home-less-pile-2 'floor 0)", "exhausted"},
        {"(search-progress-guided tiny 'measure home-less-pile-2 'estimate (lambda () 0) 'floor 0)", "exhausted"},
        {"(climb-move tiny 'measure home-less-pile-2)", "(1 2)"},
    });
}

// With a lower goal as near, the one search also leaves the line that goal
// would have given; #f when none is in sight.
TEST_F(SearchTest, NearLeavesTheLineToTheLowerGoal) {
    ASSERT_EQ(run("(deal! '() '(2 1) '() '())"), "#t");
    const char* near = "(list (search-progress-line tiny 'goal 1 'near 0) search-near-line)";
    EXPECT_EQ(run(near), "(((1 2) (1 0) (2 0)) ((1 2) (1 0)))");
    EXPECT_EQ(run("(search-progress-line tiny 'goal 0)"), "((1 2) (1 0))");
    // One move gains at once: near takes it, the deeper search goes on.
    ASSERT_EQ(run("(deal! '() '(1) '(3 2) '())"), "#t");
    EXPECT_EQ(run(near), "(((1 0) (2 1) (2 0)) ((1 0)))");
    ASSERT_EQ(run("(deal! '() '(3 2) '() '())"), "#t");
    EXPECT_EQ(run(near), "(exhausted #f)");
    EXPECT_EQ(run("(begin (search-progress tiny) search-near-line)"), "#f");
}

// Short of its goal, the guided search asked for its best line gives the
// line to the highest measure it saw above the start's.
TEST_F(SearchTest, TheGuidedSearchsBestLine) {
    ASSERT_EQ(run("(deal! '() '(2 1) '(4) '())"), "#t");
    EXPECT_EQ(run("(search-progress-guided tiny 'estimate (lambda () 0) 'goal 5)"), "exhausted");
    std::string line = run("(search-progress-guided tiny 'estimate (lambda () 0) 'goal 5 'best-line #t)");
    ASSERT_TRUE(line.starts_with("((")) << line;
    EXPECT_EQ(run("(measure-after " + std::string("'") + line + " home)"), "2");
    // Nothing above the start's measure seen: the answer as it is.
    EXPECT_EQ(run("(search-progress-guided tiny 'estimate (lambda () 0) 'goal 5 'best-line #t 'cap 3)"), "unknown");
    ASSERT_EQ(run("(deal! '() '(3) '() '())"), "#t");
    EXPECT_EQ(run("(search-progress-guided tiny 'estimate (lambda () 0) 'goal 5 'best-line #t)"), "exhausted");
}

// A hint keeps away from positions it is given: no line starts with a move
// to one, but a line may pass through one further on.
TEST_F(SearchTest, AvoidTurnsAwayAFirstMoveOnly) {
    ASSERT_EQ(run("(deal! '() '(3 2 1) '() '())"), "#t");
    const char* pile_2_taken = "(lambda (p) (pair? (vector-ref p 2)))";
    const std::pair<const char*, const char*> cases[] = {
        {"(search-progress-line tiny)", "((1 2) (1 2) (1 0))"},
        {"(search-progress-line tiny)", "((1 3) (1 2) (1 0))"},
        {"(search-progress-guided tiny 'estimate (lambda () 0) 'best-line #t)", "((1 3) (1 2) (1 0))"},
        {"(fresh-move tiny 'measure (lambda () (length (get-cards 3))))", "(1 3)"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string avoid = i == 0 ? "#f" : pile_2_taken;
        EXPECT_EQ(run("(with-search-avoid " + avoid + " (lambda () " + cases[i].first + "))"), cases[i].second)
            << cases[i].first << " avoiding " << avoid;
    }
    expect_all({
        {"(with-search-avoid (lambda (p) #t) (lambda () (search-progress tiny)))", "exhausted"},
        // Only the hint's guided search keeps away.
        {"(with-search-avoid (lambda (p) #t) (lambda () (search-progress-guided tiny 'estimate (lambda () 0))))",
         "((1 3) (1 2) (1 0))"},
        {"(search-avoid)", "#f"},
    });
}

// A game procedure that fails, or runs away, inside a search: the search
// ends with its error, and the host reads the table again.
TEST_F(SearchTest, AFailureInsideTheSearchGivesTheTableBack) {
    ASSERT_EQ(run("(deal! '() '(2 1) '() '())"), "#t");
    ASSERT_EQ(run("(define (failing-play! move) (tiny-play! move) (if (equal? move '(1 0)) (car '()))) "
                  "(define (endless-play! move) (tiny-play! move) (if (equal? move '(1 0)) (let loop () (loop)))) "
                  "'defined"),
              "defined");
    struct Case {
        const char* call;
        uint64_t budget;
    };
    const Case cases[] = {
        {"(search-progress tiny 'play failing-play!)", scheme::kStepBudget},
        {"(search-progress-guided tiny 'play failing-play! 'estimate (lambda () 0))", scheme::kStepBudget},
        {"(search-progress tiny 'measure (lambda () (if (pair? (get-cards 3)) 'three 0)))", scheme::kStepBudget},
        {"(search-progress tiny 'moves (lambda () 'none))", scheme::kStepBudget},
        {"(search-progress-guided tiny 'estimate (lambda () (if (pair? (get-cards 2)) \"far\" 0)))",
         scheme::kStepBudget},
        {"(search-progress-guided tiny 'estimate (lambda () 0) 'depth-weight 'far)", scheme::kStepBudget},
        {"(search-progress-guided tiny 'estimate (lambda () 0) 'depth-weight -1)", scheme::kStepBudget},
        {"(search-progress tiny 'onward (lambda () (car '())))", scheme::kStepBudget},
        {"(search-progress tiny 'onward (lambda () #f) 'onward-cap 'many)", scheme::kStepBudget},
        {"(search-progress tiny 'play endless-play!)", 200000},
        {"(search-progress-guided tiny 'play endless-play! 'estimate (lambda () 0))", 200000},
    };
    for (const Case& c : cases) {
        interp.step_budget = c.budget;
        std::string answer = run(c.call);
        interp.step_budget = scheme::kStepBudget;
        EXPECT_TRUE(answer.starts_with("error: ")) << c.call << ": " << answer;
        EXPECT_FALSE(host.search) << c.call;
        EXPECT_EQ(run("(list (get-cards 0) (get-cards 1) (get-cards 2) (get-cards 3))"),
                  "(() ((2 3 #t) (1 3 #t)) () ())")
            << c.call;
        EXPECT_EQ(run("(search-progress-line tiny)"), "((1 2) (1 0))") << "after " << c.call;
    }
}

// Four cards over the ace and no estimate to tell positions apart: newest
// first, the guided search follows one line down and finds a long way home;
// with each move of a line counted as farther, it finds a shortest one, as
// the breadth-first search does. A weight of 0 is no weight.
TEST_F(SearchTest, TheGuidedSearchWeighsTheLinesLength) {
    ASSERT_EQ(run("(deal! '() '(4 3 2 1) '() '())"), "#t");
    const std::string guided = "(search-progress-guided tiny 'estimate (lambda () 0)";
    struct Case {
        std::string call;
        const char* moves;
    };
    const Case cases[] = {
        {"(search-progress-line tiny)", "4"},
        {guided + ")", "5"},
        {guided + " 'depth-weight 0)", "5"},
        {guided + " 'depth-weight 1)", "4"},
        {guided + " 'depth-weight 1/2)", "4"},
    };
    for (const Case& c : cases) {
        const std::string line = run(c.call);
        ASSERT_TRUE(line.starts_with("((")) << c.call << ": " << line;
        EXPECT_EQ(run("(length '" + line + ")"), c.moves) << c.call << ": " << line;
        EXPECT_EQ(run("(measure-after '" + line + " home)"), "1") << c.call << ": " << line;
    }
}

// The 2 over the ace goes onto pile 2 or into the empty pile 3, then the ace
// home: two lines of two moves, pile 2 first. Where onward turns the first
// line's end down, the other line as long is taken if onward takes its end,
// else the first; the look through the rest of that level stops at
// onward-cap positions. A single move home, and a shortest line whose end
// onward takes, are the answer as before; no longer line is taken.
TEST_F(SearchTest, OnwardChoosesAmongTheShortestLinesByTheirEnds) {
    ASSERT_EQ(run("(deal! '() '(2 1) '() '())"), "#t");
    ASSERT_EQ(run("(define (pile-2-empty?) (null? (get-cards 2))) 'ok"), "ok");
    expect_all({
        {"(search-progress-line tiny 'onward pile-2-empty?)", "((1 3) (1 0))"},
        {"(search-progress tiny 'onward pile-2-empty?)", "(1 3)"},
        {"(search-progress-line tiny 'onward (lambda () #t))", "((1 2) (1 0))"},
        {"(search-progress-line tiny 'onward (lambda () #f))", "((1 2) (1 0))"},
        {"(search-progress-line tiny 'onward #f)", "((1 2) (1 0))"},
        {"(search-progress-line tiny 'onward pile-2-empty? 'onward-cap 3)", "((1 2) (1 0))"},
        {"(search-progress-line tiny 'onward pile-2-empty? 'cap 3 'onward-cap 100)", "((1 3) (1 0))"},
    });
    // Only a line of three moves (the 4 into pile 3 first) ends with pile 3
    // holding the 4 alone.
    ASSERT_EQ(run("(deal! '() '(2 1) '(4) '())"), "#t");
    EXPECT_EQ(run("(search-progress-line tiny 'onward (lambda () (equal? (map car (get-cards 3)) '(4))))"),
              "((1 2) (1 0))");
    ASSERT_EQ(run("(deal! '() '(1) '(3) '())"), "#t");
    EXPECT_EQ(run("(search-progress-line tiny 'onward (lambda () #f))"), "((1 0))");
    ASSERT_EQ(run("(deal! '() '(3 2) '() '())"), "#t");
    EXPECT_EQ(run("(search-progress tiny 'onward (lambda () #f))"), "exhausted");
}

}  // namespace
