// The evaluator: special forms, procedure calls, errors, tail calls, limits,
// loading and memory.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

#include "scheme/stack.h"
#include "support.h"

namespace scheme {
namespace {

// Runs small Scheme programs through the evaluator and compares the printed result, or the error
// text, with what is expected. A table row is run by check in an interpreter of its own, while
// direct run calls in one test share the fixture's interpreter and see what earlier calls defined.
// Later tests lower the step or memory budget of an interpreter, then confirm that the failing
// call ends with an error and that the next program still works. Tests that must limit address
// space fork a child and read its answer through a pipe.
struct Case {
    const char* text;
    const char* expected;  // write form, or "ERROR: " and the message
};

class EvalTest : public ::testing::Test {
protected:
    // Runs before each test body, so direct calls to run find the core built-ins in the shared
    // interpreter.
    EvalTest() { test::install_core_builtins(interp); }
    // Definitions and mutations persist from one call to the next within a test. Several tests
    // depend on this, for example by checking afterwards which definitions took effect before an
    // error.
    std::string run(std::string_view text) { return test::run(interp, text); }
    // Compares printed text, so an unspecified value, which prints as nothing, is expected as the
    // empty string. The failing program is added to the message because a whole table shares a
    // single expectation line.
    void check(std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            // A new interpreter per row keeps rows independent of their order. Rows redefine names
            // such as quote, else and car, and would change the meaning of later rows if they
            // shared one.
            Interp fresh;
            test::install_core_builtins(fresh);
            EXPECT_EQ(test::run(fresh, c.text), c.expected) << "for " << c.text;
        }
    }
    // Used by run and by tests that call the C++ interface directly. check leaves it alone.
    Interp interp;
};

// The row (car (undefined-thing) (car 5)) fixes two orders at once: operands are evaluated before
// the argument count is checked, and the first operand fails before the second is reached. A
// dotted tail in a call is dropped, so (f 1 . 2) passes one argument. With a repeated parameter
// name the later argument wins, giving 2.
TEST_F(EvalTest, ConstantsVariablesAndApplication) {
    check({
        {"5", "5"},
        {"\"s\"", "\"s\""},
        {"#(1 x)", "#(1 x)"},
        {"'()", "()"},
        {"()", "ERROR: Missing procedure in application ()"},
        {"undefined-thing", "ERROR: Unbound variable: undefined-thing"},
        {"(5 1 2)", "ERROR: Wrong type to apply: 5 in (5 1 2)"},
        {"(\"f\" 1)", "ERROR: Wrong type to apply: \"f\" in (\"f\" 1)"},
        {"(define (f . a) a) (f 1 . 2)", "(1)"},
        {"(define (f x y) x) (f 1 2 3)", "ERROR: Wrong number of arguments to f: expected 2, got 3"},
        {"((lambda (x y) x) 1)", "ERROR: Wrong number of arguments to #<lambda>: expected 2, got 1"},
        {"(define (f a . rest) rest) (f 1)", "()"},
        {"(define (f a . rest) rest) (f)", "ERROR: Wrong number of arguments to f: expected 1, got 0"},
        {"(car 1 2)", "ERROR: Wrong number of arguments to car"},
        {"((lambda args args) 1 2)", "(1 2)"},
        {"((lambda (x x) x) 1 2)", "2"},
        {"((lambda ()))", ""},
        {"(lambda (1) 1)", "ERROR: bad parameter list"},
        {"(lambda (a . 5) 1)", "ERROR: bad parameter list"},
        {"(lambda (a) . 5)", "ERROR: bad lambda body"},
        {"(lambda)", "ERROR: missing form argument 0 in ()"},
        {"(car (undefined-thing) (car 5))", "ERROR: Unbound variable: undefined-thing"},
    });
}

// Missing form arguments are numbered from 0 after the keyword, so (if #t) lacks argument 1, while
// (if #f) just lacks its alternative and is unspecified. A lambda takes its name from define or
// let*, but not from let or set!, and a second define of the same procedure keeps the first name.
// The set! rows show that the value is evaluated before the variable is looked up.
TEST_F(EvalTest, IfDefineSetBegin) {
    check({
        {"(if #f #f)", ""},
        {"(if #t)", "ERROR: missing form argument 1 in (#t)"},
        {"(if #f)", ""},
        {"(if)", "ERROR: missing form argument 0 in ()"},
        {"(if '() 1 2)", "1"},
        {"(if 0 1 2)", "1"},
        {"(define x) x", ""},
        {"(define 5 1)", "ERROR: bad define"},
        {"(define (\"f\" x) x)", "ERROR: bad define"},
        {"(define)", "ERROR: missing form argument 0 in ()"},
        {"(define (f . args) args) (f 1 2)", "(1 2)"},
        {"(define f (lambda (x) x)) f", "#<procedure f>"},
        {"(define f (lambda (x) x)) (define g f) g", "#<procedure f>"},
        {"(let ((g (lambda (x) x))) g)", "#<procedure >"},
        {"(let* ((g (lambda (x) x))) g)", "#<procedure g>"},
        {"(define x 1) (set! x (lambda () 1)) x", "#<procedure >"},
        {"(define x 5) (define (f) (define x 1) x) (list (f) x)", "(1 5)"},
        {"(define (f) (define x 1) (define x 2) x) (f)", "2"},
        {"(set! never-defined (car 5))", "ERROR: car: expected pair, got 5"},
        {"(set! never-defined 1)", "ERROR: Unbound variable in set!: never-defined"},
        {"(set! never-defined 1) never-defined", "ERROR: Unbound variable in set!: never-defined"},
        {"(set! 5 1)", "ERROR: bad set!"},
        {"(define x 1) (set! x)", "ERROR: missing form argument 1 in (x)"},
        {"(begin)", ""},
        {"(begin 1 2 3)", "3"},
        {"(begin . 1)", "ERROR: bad begin"},
        {"(begin (define top 7)) top", "7"},
        {"(define f 1) (define (f) 2) (f)", "2"},
    });
}

// Operands after the deciding one must stay unevaluated, which the (car 5) and (car '()) rows
// would expose as errors. An improper tail counts as the end of the operands in and and or, but is
// an error in the body of when. Zero is true, so (unless 0 1) skips its body.
TEST_F(EvalTest, AndOrWhenUnless) {
    check({
        {"(and)", "#t"},
        {"(or)", "#f"},
        {"(and 1 2 3)", "3"},
        {"(and 1 #f (car 5))", "#f"},
        {"(or #f 2 (car '()))", "2"},
        {"(or #f #f)", "#f"},
        {"(and . 5)", "#t"},
        {"(or . 5)", "#f"},
        {"(when #t 1 2)", "2"},
        {"(when #f 1)", ""},
        {"(when #t)", ""},
        {"(unless #f 1 2)", "2"},
        {"(unless 0 1)", ""},
        {"(when)", "ERROR: missing form argument 0 in ()"},
        {"(when #t . 5)", "ERROR: bad body"},
    });
}

// let evaluates its values in the outer scope: with x outside as 1, y gets 1, whereas let* has
// already rebound x and y gets 2. The same rule lets (let f ((x (f))) x) call the outer f. In
// letrec the names exist before their values do, so calling b too early applies an unspecified
// value, whose empty text leaves two blanks in the message.
TEST_F(EvalTest, Let) {
    check({
        {"(let ((x 1)) (let ((x 2) (y x)) y))", "1"},
        {"(let ((x 1)) (let* ((x 2) (y x)) y))", "2"},
        {"(let ((x)) x)", ""},
        {"(let (x) x)", ""},
        {"(let ((5 1)) 5)", "ERROR: bad binding"},
        {"(let (\"a\") 1)", "ERROR: bad binding"},
        {"(let 5 7)", "7"},
        {"(let ((x 1 2 3)) x)", "1"},
        {"(let ((x 1)))", ""},
        {"(let ((x 1)) . 2)", "ERROR: bad body"},
        {"(let)", "ERROR: missing form argument 0 in ()"},
        {"(let loop ((i 0)) (if (< i 1000000) (loop (+ i 1)) i))", "1000000"},
        {"(let loop)", "ERROR: missing form argument 1 in (loop)"},
        {"(let loop ((i 0)))", ""},
        {"(let f ((i 0)) f)", "#<procedure f>"},
        {"(let f ((g (lambda () 1))) g)", "#<procedure >"},
        {"(define (f) 'outer) (let f ((x (f))) x)", "outer"},
        // The loop procedure is itself inside its body, however it is called,
        // and outside once it escapes; a parameter of its name hides it.
        {"(let loop ((n 3)) (if (= n 0) '() (cons n (loop (- n 1)))))", "(3 2 1)"},
        {"(let loop ((n 0)) (if (< n 3) (apply loop (list (+ n 1))) n))", "3"},
        {"(define f (let loop ((n 0)) (if (> n 0) n loop))) (f 7)", "7"},
        {"(define (count-to m) (let loop ((n 0)) (lambda () (if (< n m) ((loop (+ n 1))) n)))) ((count-to 3))",
         "3"},
        {"(let loop ((loop 5)) loop)", "5"},
        {"(let loop ((i 0)) (define loop 7) loop)", "7"},
        {"(let loop ((i 0)) . 5)", "ERROR: bad lambda body"},
        {"(letrec ((even? (lambda (n) (if (= n 0) #t (odd? (- n 1)))))"
         "         (odd? (lambda (n) (if (= n 0) #f (even? (- n 1))))))"
         "  (even? 10))",
         "#t"},
        {"(letrec ((a (lambda () (b))) (b (lambda () 1))) (a))", "1"},
        {"(letrec ((a (b)) (b (lambda () 1))) a)", "ERROR: Wrong type to apply:  in (b)"},
        {"(letrec* ((f (lambda () 1))) f)", "#<procedure f>"},
        {"(let* ((x 1) (x (+ x 1))) x)", "2"},
    });
}

// Clauses are checked as they are reached, so (car 5) after a taken else clause goes unnoticed,
// while the bare 5 after a false clause is an error. case tells 2 from 2.0 and does not match two
// separate literals \"s\". A clause whose data are not a list, such as (5 'no), matches nothing
// and leaves the result unspecified.
TEST_F(EvalTest, CondAndCase) {
    check({
        {"(cond (#f 1))", ""},
        {"(cond)", ""},
        {"(cond (else))", "#t"},
        {"(cond (5))", "5"},
        {"(cond (#f 1) (else 2) (#t 3))", "2"},
        {"(cond (else 1) (car 5))", "1"},
        {"(cond (7 => (lambda (x) (* x 2))))", "14"},
        {"(cond (else => (lambda (x) x)))", "#t"},
        {"(cond (7 =>))", "ERROR: missing form argument 1 in (=>)"},
        {"(cond (7 => 5))", "ERROR: Wrong type to apply: 5"},
        {"(cond 5)", "ERROR: bad cond clause"},
        {"(cond (#f 1) 5)", "ERROR: bad cond clause"},
        {"(cond (1 2 3))", "3"},
        {"(cond (1 . 2))", "ERROR: bad body"},
        {"(case 'b ((a) 1) ((b c) 2) (else 3))", "2"},
        {"(case \"s\" ((\"s\") 'same) (else 'other))", "other"},
        {"(case \"\" ((\"\") 'same) (else 'other))", "same"},
        {"(case 5 (5 'no))", ""},
        {"(case 2 ((2.0) 'real) ((2) 'int))", "int"},
        {"(case '() ((()) 'nil))", "nil"},
        {"(case 1 ((1)))", ""},
        {"(case 1 5)", "ERROR: bad case clause"},
        {"(case)", "ERROR: missing form argument 0 in ()"},
        {"(case 9 ((1) 1) (else 'e) ((9) 9))", "e"},
    });
}

// A keyword at the head of a form keeps its special meaning even when a variable of that name is
// defined, so (if 1) still fails as an if form after (define (if x) x). Elsewhere the name is an
// ordinary variable. A macro behaves alike: (car 1) expands to 7, but car passed to apply is still
// the procedure and gives 3.
TEST_F(EvalTest, KeywordsAndModules) {
    check({
        {"(define-module (a b))", ""},
        {"(use-modules (x y))", ""},
        {"(else 1)", "ERROR: Unbound variable: else"},
        {"(=> 1)", "ERROR: Unbound variable: =>"},
        {"(unquote 1)", "ERROR: Unbound variable: unquote"},
        {"(define (if x) x) (if 1)", "ERROR: missing form argument 1 in (1)"},
        {"(define else 5) (cond (else 1))", "1"},
        {"(define quote 5) quote", "5"},
        {"(defmacro car (x) 7) (list (car 1) (apply car '((3))))", "(7 3)"},
    });
}

// Steps are computed from the old values together: a = 1 and b = 2 become 2 and 1 after one pass.
// Each pass has fresh bindings, so the saved closures return 2, 1 and 0 instead of sharing the
// final 3. The row that runs set-car! on spec replaces the variable's name with 5 in the running
// code; the loop still steps i up to 3, so it must not read that name again.
TEST_F(EvalTest, DoAndWhile) {
    check({
        {"(do ((i 0 (+ i 1))) ((= i 3) 'done))", "done"},
        {"(do ((i 0 (+ i 1)) (acc '() (cons i acc))) ((= i 3) acc))", "(2 1 0)"},
        {"(do ((i 0 (+ i 1)) (x 0)) ((= i 3) x) (set! x (+ x 10)))", "30"},
        {"(do ((a 1 b) (b 2 a) (n 0 (+ n 1))) ((= n 1) (list a b)))", "(2 1)"},
        {"(define fs '())"
         "(do ((i 0 (+ i 1))) ((= i 3)) (set! fs (cons (lambda () i) fs)))"
         "(list ((car fs)) ((car (cdr fs))) ((car (cdr (cdr fs)))))",
         "(2 1 0)"},
        {"(do ((i 0)) (#t))", ""},
        {"(do ((i 0 (+ i 1))) () i)", "ERROR: missing form argument 0 in ()"},
        {"(do ((i)) (#t))", "ERROR: missing form argument 1 in (i)"},
        {"(do (5) (#t))", "ERROR: bad do"},
        {"(do)", "ERROR: missing form argument 0 in ()"},
        {"(do ())", "ERROR: missing form argument 1 in (())"},
        {"(do 5 (#t 1))", "1"},
        {"(do ((i 0 (+ i 1))) ((= i 2) (define z i) z))", "2"},
        {"(do ((i 0 (+ i 1))) ((= i 100000) i))", "100000"},
        {"(do ((x 0 y)) (#f) 1)", "ERROR: Unbound variable: y"},
        {"(define spec (list 'i 0 '(+ i 1)))"
         "(eval (list 'do (list spec) '((= i 3) i) '(set-car! spec 5)))",
         "3"},
        {"(while #f 1)", ""},
        {"(define i 0) (while (< i 3) (set! i (+ i 1)))", ""},
        {"(define i 0) (while (< i 3) (set! i (+ i 1))) i", "3"},
        {"(while)", "ERROR: missing form argument 0 in ()"},
        {"(define i 0) (while (< i 3) (set! i (+ i 1)) (car i))", "ERROR: car: expected pair, got 1"},
    });
}

// Nesting is counted: in `(a `(b ,(c ,x))) the inner quasiquote raises the level to 2, the first
// unquote lowers it to 1 and is kept as text, and the second reaches 0 and inserts 5. Parts are
// evaluated from left to right: n becomes 1, then 10 in the splice, so the last ,n sees 10 and the
// result is (1 10 10).
TEST_F(EvalTest, Quasiquote) {
    check({
        {"(define x 2) `(1 ,x ,@(list 3 4))", "(1 2 3 4)"},
        {"(define x 2) `(1 . ,x)", "(1 . 2)"},
        {"(define x 2) `#(1 ,x)", "#(1 2)"},
        {"`#(1 ,@(list 2 3) 4)", "#(1 2 3 4)"},
        {"`(1 ,@'() 2)", "(1 2)"},
        {"`(1 ,@5)", "ERROR: unquote-splicing: not a list"},
        {"`(1 ,@(cons 1 2))", "ERROR: unquote-splicing: not a list"},
        {"(define x 5) `(a `(b ,(c ,x)))", "(a (quasiquote (b (unquote (c 5)))))"},
        {"(define x 5) `(1 `(2 ,@(3 ,x)))", "(1 (quasiquote (2 (unquote-splicing (3 (unquote x))))))"},
        {"(define x 5) `(a unquote-splicing x)", "(a unquote-splicing x)"},
        {"`,@(list 1)", "(unquote-splicing (list 1))"},
        {"`x", "x"},
        {"`5", "5"},
        {"(quasiquote)", "ERROR: missing form argument 0 in ()"},
        {"`(1 (unquote))", "ERROR: missing form argument 0 in ()"},
        {"`(1 ,(car 5))", "ERROR: car: expected pair, got 5"},
        {"(define n 0) `(,(begin (set! n (+ n 1)) n) ,@(begin (set! n (* n 10)) (list n)) ,n)", "(1 10 10)"},
        {"(define x 1) `(,x . ,x)", "(1 . 1)"},
        {"`(1 ,@(list 2) . 3)", "(1 2 . 3)"},
    });
}

TEST_F(EvalTest, QuasiquoteNeverSharesTheTemplateOrTheSplicedList) {
    // The spliced list stands last in the template, where its pairs could be reused as the tail of
    // the result. Writing 9 into r must leave l as (1 2), so those pairs have to be copied.
    EXPECT_EQ(run("(define l (list 1 2)) (define r `(0 ,@l)) (set-car! (cdr r) 9) (list l r)"),
              "((1 2) (0 9 2))");
    // The template is part of the procedure's code. If the first call returned the template
    // itself, set-car! would alter the code and the second call would yield (z b).
    EXPECT_EQ(run("(define (f) `(a b)) (set-car! (f) 'z) (f)"), "(a b)");
    // A list inserted by unquote is inserted itself, not copied.
    EXPECT_EQ(run("(define l (list 1)) (define r `(0 ,l)) (eq? (car (cdr r)) l)"), "#t");
}

// Macros live apart from variables, so m can be the variable 1 and a macro giving 2 in the same
// expression. They are looked up when the call runs: g may use later before it is defined, and a
// macro defined inside f is visible outside once f has run. For swap!, t holds 1, p becomes 2 and
// q becomes 1.
TEST_F(EvalTest, Macros) {
    check({
        {"(defmacro my-if (test a b) (list 'cond (list test a) (list 'else b))) (my-if #f 1 2)", "2"},
        {"(defmacro m (x) x)", ""},
        {"(define n 0) (define-macro (twice e) (list 'begin e e)) (twice (set! n (+ n 1))) n", "2"},
        {"(defmacro m (a) a) (m 1 2)", "ERROR: Wrong number of arguments to m: expected 1, got 2"},
        {"(defmacro m (a) a) (m . 5)", "ERROR: bad macro call"},
        {"(defmacro 5 (x) x)", "ERROR: bad defmacro"},
        {"(defmacro)", "ERROR: missing form argument 0 in ()"},
        {"(defmacro m)", "ERROR: missing form argument 1 in (m)"},
        {"(define-macro m 1)", "ERROR: bad define-macro"},
        {"(define-macro (5 x) x)", "ERROR: bad define-macro"},
        {"(define-macro)", "ERROR: missing form argument 0 in ()"},
        {"(defmacro-public swap! (a b) `(let ((t ,a)) (set! ,a ,b) (set! ,b t)))"
         "(define p 1) (define q 2) (swap! p q) (list p q)",
         "(2 1)"},
        {"(define (f) (defmacro inner (x) `(list ,x ,x))) (f) (inner 3)", "(3 3)"},
        {"(define (g) (later 4)) (defmacro later (x) `(+ ,x 1)) (g)", "5"},
        {"(defmacro m args `(list ,@args)) (m 1 2 3)", "(1 2 3)"},
        {"(defmacro m (x) (car 5)) (m 1)", "ERROR: car: expected pair, got 5"},
        {"(defmacro m (x) x) m", "ERROR: Unbound variable: m"},
        {"(define m 1) (defmacro m (x) 2) (list m (m 0))", "(1 2)"},
    });
}

TEST_F(EvalTest, MacrosExpandAtEveryUse) {
    // The macro body itself counts, so passes i = 0, 1 and 2 give 3. An expansion cached after the
    // first pass would leave the count at 1.
    EXPECT_EQ(run("(define count 0)"
                  "(defmacro counted (x) (set! count (+ count 1)) x)"
                  "(do ((i 0 (+ i 1))) ((= i 3)) (counted i))"
                  "count"),
              "3");
}

// Covers calls made from C++, where failures come back in the Result. Type errors here lack the \"
// in (form)\" part seen in evaluated calls, because no source form surrounds the call.
TEST_F(EvalTest, ApplyAndGlobals) {
    // Folds both outcomes into one string, so successes and failures can be compared in the same
    // way. Arguments are moved into the call and cannot be used afterwards.
    auto check_apply = [&](const Value& proc, Args args, const std::string& expected) {
        Result r = interp.apply(proc, std::move(args));
        EXPECT_EQ(r ? r.value().repr() : "ERROR: " + r.message(), expected);
    };
    check_apply(Value::integer(5), {}, "ERROR: Wrong type to apply: 5");
    check_apply(Value::string("s"), {}, "ERROR: Wrong type to apply: \"s\"");
    ASSERT_TRUE(interp.eval_str("(define (add a b) (+ a b)) (define (none))").ok());
    // global returns an optional, and the star reads it without a check. This is sound here
    // because the definitions above were asserted to have succeeded.
    check_apply(*interp.global("add"), {Value::integer(1), Value::integer(2)}, "3");
    check_apply(*interp.global("add"), {Value::integer(1)},
                "ERROR: Wrong number of arguments to add: expected 2, got 1");
    // An empty body yields the unspecified value, which prints as nothing.
    check_apply(*interp.global("none"), {}, "");
    check_apply(*interp.global("car"), {Value::integer(1), Value::integer(2)},
                "ERROR: Wrong number of arguments to car");
    // An unknown name gives an empty optional instead of an error.
    EXPECT_FALSE(interp.global("a-name-never-used-anywhere").has_value());
    // Redefining car must affect a later call by that name: it now acts as cdr, and (1 2) gives
    // (2).
    EXPECT_EQ(run("(define car cdr) (car '(1 2))"), "(2)");
}

TEST_F(EvalTest, EvalStrReadsEverythingBeforeEvaluating) {
    // Text without forms succeeds with the unspecified value.
    EXPECT_TRUE(interp.eval_str("").value().is_unspecified());
    // Evaluation stops at the failing form but does not undo earlier ones. The next two lines
    // check both halves: a and b are kept, and c was not reached.
    EXPECT_EQ(run("(define a 1) (define b 2) (car 5) (define c 3)"), "ERROR: car: expected pair, got 5");
    EXPECT_EQ(run("(list a b)"), "(1 2)");
    EXPECT_EQ(run("c"), "ERROR: Unbound variable: c");
    // The list left open at the end makes reading fail, so even the complete form before it must
    // have no effect. The next line confirms this by finding d unbound.
    EXPECT_EQ(run("(define d 1) ("), "ERROR: <eval>:1: unterminated list");
    EXPECT_EQ(run("d"), "ERROR: Unbound variable: d");
}

TEST_F(EvalTest, DeepRecursionFailsAndTheInterpreterStaysUsable) {
    // The addition waits for the inner call, so each level stays open until n reaches 0. This
    // makes the argument a direct measure of recursion depth.
    ASSERT_TRUE(interp.eval_str("(define (deep n) (if (= n 0) 0 (+ 1 (deep (- n 1)))))").ok());
    EXPECT_EQ(run("(deep 1000000)"), "ERROR: Stack overflow (recursion too deep)");
    // An error leaves through hundreds of thousands of nested evaluations, and each must give its
    // level back. A count left above zero would shrink the depth available to later calls.
    EXPECT_EQ(interp.depth, 0u);
    EXPECT_EQ(run("(deep 10000)"), "10000");
    // The same count of 1000000 that overflowed above succeeds here, since a call in tail position
    // replaces the current one instead of nesting in it.
    EXPECT_EQ(run("(define (loop n) (if (= n 0) 'done (loop (- n 1)))) (loop 1000000)"), "done");
    EXPECT_EQ(interp.depth, 0u);
}

TEST_F(EvalTest, RecursionJustBelowTheLimitSucceeds) {
    // Each level nests one evaluation (the argument of +) besides the call.
    ASSERT_TRUE(interp.eval_str("(define (deep n) (if (= n 0) 0 (+ 1 (deep (- n 1)))))").ok());
    // At one nested evaluation per level this needs about 190000 of the 200000 levels allowed, so
    // a change that nests a second evaluation per level would make it fail.
    EXPECT_EQ(run("(deep 190000)"), "190000");
}

TEST_F(EvalTest, DeeplyNestedSourceDoesNotOverflow) {
    // Builds 300000 nested calls around one list, which is past the limit of 200000. The closing
    // parentheses match, so depth is the sole reason for the rejection.
    std::string text;
    for (int i = 0; i < 300000; ++i) text += "(car ";
    text += "'(1)";
    for (int i = 0; i < 300000; ++i) text += ')';
    // The reader goes no deeper than the evaluator could.
    EXPECT_EQ(run(text), "ERROR: <eval>:1: nesting deeper than 200000 levels");
    EXPECT_EQ(run("(+ 1 2)"), "3");
}

TEST_F(EvalTest, MutatingTheRunningCodeIsSafe) {
    // The first argument cuts the argument list it belongs to; the walk has
    // already moved past it, and nothing is freed under it.
    interp.register_builtin("eval-code", [](Interp& in, Args&) { return in.eval(*in.global("code")); }, 0, 0);
    // The walk goes on to 2 and 3 although the list has been cut before them. The result starts
    // with a blank because set-cdr! gives an unspecified value, which prints as nothing before the
    // separator.
    EXPECT_EQ(run("(define code (list 'list '(set-cdr! (cdr code) '()) 2 3)) (eval-code)"), "( 2 3)");
    // Shows that the cut really happened in the stored list. The quoted empty list is printed in
    // its long form, (quote ()).
    EXPECT_EQ(run("code"), "(list (set-cdr! (cdr code) (quote ())))");
    // A body that replaces the procedure's own definition keeps running.
    EXPECT_EQ(run("(define (f) (set! f 0) (list 1 2)) (f)"), "(1 2)");
}

// In the first row c is (begin F 1), and (cdr c) is the pair holding the running form F. F
// replaces that pair's tail with 0, so when F returns the evaluator finds a number where the rest
// of the body should be. and and or treat such a tail as the end, as they do for a literal dotted
// tail, and return the value just computed.
TEST_F(EvalTest, CodeThatCutsItsOwnBodyWhileItRunsFailsOrEnds) {
    // Each form runs as code a list whose tail its first form replaces: with
    // a number or a string the body is no list any more (an error), with the
    // empty list the body ends there (the value of the form just run).
    check({
        {"(define c (list 'begin '(set-cdr! (cdr c) 0) 1)) (eval c)", "ERROR: bad begin"},
        {"(define c (list 'begin '(set-cdr! (cdr c) \"abc\") 1)) (eval c)", "ERROR: bad begin"},
        {"(define c (list 'begin '(begin (set-cdr! (cdr c) '()) 7) 1)) (eval c)", "7"},
        {"(define c (list 'let '() '(set-cdr! (cdr (cdr c)) 0) 1)) (eval c)", "ERROR: bad body"},
        {"(define c (list 'let* '() '(set-cdr! (cdr (cdr c)) \"abc\") 1)) (eval c)", "ERROR: bad body"},
        {"(define c (list 'letrec '() '(set-cdr! (cdr (cdr c)) 0) 1)) (eval c)", "ERROR: bad body"},
        {"(define c (list 'let '() '(begin (set-cdr! (cdr (cdr c)) '()) 7) 1)) (eval c)", "7"},
        {"(define c (list 'when #t '(set-cdr! (cdr (cdr c)) 0) 1)) (eval c)", "ERROR: bad body"},
        {"(define c (list 'unless #f '(set-cdr! (cdr (cdr c)) 0) 1)) (eval c)", "ERROR: bad body"},
        {"(define c (list 'cond (list #t '(set-cdr! (cdr (car (cdr c))) 0) 1))) (eval c)", "ERROR: bad body"},
        {"(define c (list 'case 1 (list '(1) '(set-cdr! (cdr (car (cdr (cdr c)))) 0) 1))) (eval c)",
         "ERROR: bad body"},
        {"(define c (list 'and 1 '(begin (set-cdr! (cdr (cdr c)) 0) 5) 1)) (eval c)", "5"},
        {"(define c (list 'or #f '(begin (set-cdr! (cdr (cdr c)) \"abc\") #f) 1)) (eval c)", "#f"},
        {"(define c (list 'or #f '(begin (set-cdr! (cdr (cdr c)) '()) 3) 1)) (eval c)", "3"},
        // Inside a procedure body, a named let and a do loop.
        {"(define c (list 'begin '(set-cdr! (cdr c) 0) 1)) (define (f) (eval c) 2) (f)", "ERROR: bad begin"},
        {"(define c (list 'begin '(set-cdr! (cdr c) 0) 1)) (let loop ((i 0)) (eval c))", "ERROR: bad begin"},
        {"(define c (list 'when #t '(set-cdr! (cdr (cdr c)) 0) 1)) (do ((i 0)) (#f) (eval c))",
         "ERROR: bad body"},
        // No eval at all: a macro that keeps the form it returns.
        {"(define f (list 'begin '(set-cdr! (cdr f) 0) 1)) (define-macro (m) f) (m)", "ERROR: bad begin"},
        {"(define f (list 'let '() '(set-cdr! (cdr (cdr f)) \"abc\") 1)) (define-macro (m) f) (m)",
         "ERROR: bad body"},
    });
}

TEST(StepBudget, EndlessEvaluationEndsWithAnErrorAndTheNextFormRuns) {
    // Tail calls, repeated expansion and loops stay at a constant depth, so the nesting limit
    // cannot stop them. In the last three programs the final pair, which holds 1, is made its own
    // tail, and the body turns into an endless run of 1s.
    const char* endless[] = {
        "(let loop () (loop))",
        "(define (f) (f)) (f)",
        "(define-macro (m) '(m)) (m)",
        "(while #t)",
        "(do () (#f))",
        "(define c (list 'begin '(set-cdr! (cdr (cdr c)) (cdr (cdr c))) 1)) (eval c)",
        "(define c (list 'and '(set-cdr! (cdr (cdr c)) (cdr (cdr c))) 1)) (eval c)",
        "(define c (list 'let '() '(set-cdr! (cdr (cdr (cdr c))) (cdr (cdr (cdr c)))) 1)) (eval c)",
    };
    for (const char* text : endless) {
        Interp in;
        test::install_core_builtins(in);
        // Set after the built-ins are installed, so the small budget applies to the program under
        // test.
        in.step_budget = 20000;
        EXPECT_EQ(test::run(in, text), "ERROR: Evaluation too long (more than 20000 steps)") << "for " << text;
        EXPECT_EQ(in.depth, 0u);
        // The budget is still 20000 here. The next call succeeds because it starts counting anew,
        // not because the limit was lifted.
        EXPECT_EQ(test::run(in, "(+ 1 2)"), "3") << "after " << text;
    }
}

// The step budget is what the games' scripts are measured against: however
// the evaluator does its work, a program takes the steps it always took.
TEST(StepBudget, ProgramsTakeTheirStepsWhateverTheEvaluatorDoes) {
    // The counts are exact, so charging a step more or less in a special form, a call or a
    // built-in shows up here. Each program is one top-level form, so its count covers the whole
    // program.
    const std::pair<const char*, uint64_t> cases[] = {
        {"(let loop ((i 0) (acc '())) (if (< i 100) (loop (+ i 1) (cons i acc)) (length acc)))", 1927},
        {"(let f ((n 5)) (if (= n 0) 1 (* n (f (- n 1)))))", 95},
        {"(apply + (let loop ((n 0)) (if (< n 3) (apply loop (list (+ n 1))) (list n n))))", 95},
        {"(let loop ((l (iota 20)) (out '()))"
         "  (if (null? l) (reverse out) (loop (cdr l) (if (even? (car l)) (cons (car l) out) out))))",
         488},
        {"((lambda () (define (g x) (* x x))"
         "  (let loop ((i 0) (s 0)) (if (< i 50) (loop (+ i 1) (+ s (g i))) s))))",
         1242},
        {"(let* ((v (make-vector 10 0)) (w (vector-set! v 3 7)))"
         "  (do ((i 0 (+ i 1)) (s 0 (+ s (vector-ref v i)))) ((= i 10) s)))",
         190},
        {"(letrec ((ev? (lambda (n) (if (= n 0) #t (od? (- n 1)))))"
         "         (od? (lambda (n) (if (= n 0) #f (ev? (- n 1))))))"
         "  (ev? 30))",
         394},
        {"(sort (list 5 3 9 1 7 2 8) <)", 102},
        {"(let ((h (make-hash-table))) (hash-set! h 'a 1)"
         "  (and (hash-ref h 'a) (or #f (case 3 ((1 2) 'low) ((3 4) 'mid) (else 'high)))))",
         37},
        {"(let ((x 0)) (while (< x 20) (set! x (+ x 1))) `(a ,x ,@(list 1 2)))", 212},
    };
    for (const auto& [text, steps] : cases) {
        Interp in;
        // Runs with what a plain Interp provides. A failing program stops the test here, since the
        // steps of a run cut short by an error would say nothing about its cost.
        ASSERT_TRUE(in.eval_str(text).ok()) << text;
        EXPECT_EQ(in.steps_taken(), steps) << text;
    }
}

TEST(StepBudget, EachCallFromOutsideHasABudgetOfItsOwn) {
    // Measures one run of count first and derives the limit from it, so the test does not depend
    // on how many steps a single pass costs.
    Interp in;
    test::install_core_builtins(in);
    ASSERT_TRUE(in.eval_str("(define (count n) (if (> n 0) (count (- n 1)) 'done))").ok());
    ASSERT_EQ(test::run(in, "(count 1000)"), "done");
    const uint64_t one_count = in.steps_taken();
    // Guards the measurement: counting down from 1000 must take more than 1000 steps, otherwise
    // the derived budget would prove little.
    ASSERT_GT(one_count, 1000u);
    // Leaves room for one run but not two. If one run took 10000 steps, the budget would be 15000
    // and a second run in the same call would reach 20000.
    in.step_budget = one_count * 3 / 2;
    // Every top-level form, and every procedure applied from outside, starts
    // afresh ...
    EXPECT_EQ(test::run(in, "(count 1000) (count 1000)"), "done");
    Value count = *in.global("count");
    // Calling the procedure twice from C++ would exceed the budget if both calls drew on the same
    // count.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(in.apply(count, {Value::integer(1000)}).value().repr(), "done");
    // ... while whatever one call runs counts against its budget.
    const std::string spent = "ERROR: Evaluation too long (more than " + std::to_string(in.step_budget) + " steps)";
    EXPECT_EQ(test::run(in, "(begin (count 1000) (count 1000))"), spent);
    // Going through eval or apply inside the program must not start a new count, or a program
    // could escape its limit by wrapping its work in them.
    EXPECT_EQ(test::run(in, "(list (eval '(count 1000)) (apply count '(1000)))"), spent);
}

// (make-string-of n): a string of at least n characters, made by doubling.
const char* const kMakeStringOf =
    "(define (make-string-of n) (let loop ((s \"x\")) (if (< (string-length s) n) (loop (string-append s s)) s)))";

TEST(StepBudget, TheWorkOfBuiltInsCountsAgainstTheBudget) {
    // Each pass does thousands of steps' worth of copying, building, walking
    // or comparing inside built-in procedures, in a handful of evaluator
    // steps; so the loop ends after a few dozen passes, not thousands.
    struct Shape {
        // Runs before the budget is lowered, so that building large data does not use up what the
        // loop is measured against. It may be empty.
        const char* setup;
        // One expression whose result is dropped. The loop evaluates it again and again until the
        // budget is spent.
        const char* pass;
    };
    // make-string-of doubles from one character, so asking for 320000 gives 524288, the first
    // power of two that is large enough, while 65536 is hit exactly. Most of each pass's work
    // happens inside a built-in, so a built-in that charged too little would let its row exceed
    // the pass limit.
    const Shape shapes[] = {
        {"(define l (iota 5000))", "(append l '())"},
        {"(define l (iota 5000))", "(apply + l)"},
        {"(define l (iota 5000))", "(length l)"},
        {"(define l (iota 5000))", "(list-ref l 4999)"},
        {"(define l (iota 5000)) (define m (iota 5000))", "(equal? l m)"},
        {"(define l (iota 5000))", "(member -1 l)"},
        {"(define l (iota 5000))", "(sort l <)"},
        {"(define l (iota 5000))", "(map 1+ l)"},
        {"(define l (iota 5000)) (define m (iota 5000))", "(map + l m)"},
        {"(define l (iota 5000))", "(for-each 1+ l)"},
        {"(define l (iota 5000))", "(append-map list l)"},
        {"(define l (iota 5000))", "(filter odd? l)"},
        {"(define l (iota 5000))", "(find negative? l)"},
        {"(define l (iota 5000))", "(any negative? l)"},
        {"(define l (iota 5000))", "(every number? l)"},
        {"(define l (iota 5000))", "(list->vector l)"},
        {"(define l (iota 5000))", "(format #f \"~a\" l)"},
        {"(define h (make-hash-table)) (define l (iota 5000))", "(hash-ref h l)"},
        {"", "(make-vector 20000 0)"},
        {"(define v (make-vector 20000 0))", "(vector-fill! v 1)"},
        {"(define s (make-string-of 320000))", "(string-append s \"x\")"},
        {"(define s (make-string-of 320000)) (define t (string-append s \"\"))", "(string=? s t)"},
        {"(define s (make-string-of 320000))", "(string-length s)"},
        // Text printed, parsed or hashed on its own, not inside a list.
        {"(define s (make-string-of 65536)) (define h (make-hash-table))", "(hash-ref h s)"},
        {"(define s (make-string-of 65536)) (define h (make-hash-table))", "(hash-set! h s 1)"},
        {"(define s (make-string-of 65536))", "(format #f \"~s\" s)"},
        {"(define s (make-string-of 65536))", "(format #f \"~a\" s)"},
        {"(define d (let loop ((d \"1\")) (if (< (string-length d) 65536) (loop (string-append d d)) d)))",
         "(string->number d)"},
    };
    for (const Shape& shape : shapes) {
        Interp in;
        ASSERT_TRUE(in.eval_str(kMakeStringOf).ok());
        // Looks for ERROR at the start of the result only, so setup that prints something else, or
        // nothing, is accepted.
        ASSERT_EQ(test::run(in, shape.setup).rfind("ERROR", 0), std::string::npos) << shape.setup;
        in.step_budget = 200000;
        // passes is a global, so it can still be read after the loop has failed. It is raised
        // before the work is done, which means the pass that runs out of budget is counted too.
        // The loop calls itself in tail position, so depth plays no part.
        const std::string loop = std::string("(define passes 0) (let loop () (set! passes (+ passes 1)) ") +
                                 shape.pass + " (loop))";
        EXPECT_EQ(test::run(in, loop), "ERROR: Evaluation too long (more than 200000 steps)") << shape.pass;
        // Fewer than 100 passes out of 200000 steps means that a pass costs more than 2000 steps
        // on average, far above the handful the evaluator itself needs.
        EXPECT_LT(std::stoi(test::run(in, "passes")), 100) << shape.pass;
        EXPECT_EQ(test::run(in, "(+ 1 2)"), "3") << "after " << shape.pass;
    }
}

TEST(StepBudget, LoopsWhoseCostGrowsEachPassEnd) {
    // Today a pass over n elements costs about n steps, so n passes cost
    // n*n/2: the budget ends the loop after some hundreds of passes.
    const char* growing[] = {
        "(let loop ((l '())) (set! passes (+ passes 1)) (loop (append l (list 1))))",
        "(define-macro (g . args) (set! passes (+ passes 1)) `(g 1 ,@args)) (g)",
        "(let loop ((s \"\")) (set! passes (+ passes 1)) (loop (string-append s \"abcdefghijklmnopqrstuvwxyz\")))",
        "(let loop ((v (vector))) (set! passes (+ passes 1)) (loop (list->vector (cons 1 (vector->list v)))))",
        "(let loop ((l '())) (set! passes (+ passes 1)) (loop (cons 1 (reverse l))))",
    };
    // With about n steps for pass n, 447 passes add up to roughly 447 * 447 / 2, which is close to
    // 100000. The bound of 2000 leaves room for cheaper charging, yet still fails if the growing
    // work is hardly charged.
    for (const char* text : growing) {
        Interp in;
        in.step_budget = 100000;
        // Defined in a call of its own, so the counter outlives the loop that fails.
        ASSERT_TRUE(in.eval_str("(define passes 0)").ok());
        EXPECT_EQ(test::run(in, text), "ERROR: Evaluation too long (more than 100000 steps)") << text;
        EXPECT_LT(std::stoi(test::run(in, "passes")), 2000) << text;
        EXPECT_EQ(in.depth, 0u);
        EXPECT_EQ(test::run(in, "(+ 1 2)"), "3") << "after " << text;
    }
}

// Standard error goes to a scratch file while an object of this lives.
struct CapturedStderr {
    // A second descriptor for the original standard error, kept so that the destructor can put it
    // back.
    int saved = dup(2);
    // Null when no scratch file could be made. The other members test for this, and standard error
    // then stays where it was.
    FILE* scratch = std::tmpfile();
    CapturedStderr() {
        // Text buffered earlier belongs to the old destination. Without this flush it would land
        // in the scratch file and be counted.
        std::fflush(stderr);
        if (scratch) dup2(fileno(scratch), 2);
    }
    ~CapturedStderr() {
        // Pushes out what is still buffered while descriptor 2 refers to the scratch file.
        // Restoring first would send captured text to the real standard error.
        std::fflush(stderr);
        dup2(saved, 2);
        // Descriptor 2 now refers to the original again, so the spare copy would otherwise leak
        // once per object.
        close(saved);
        if (scratch) std::fclose(scratch);
    }
    // Flushes first, because buffered text is not yet in the file. Seeking to the end yields the
    // size, and as the descriptors share one offset, later writes simply continue from there.
    // Returns -1 without a scratch file.
    long bytes() const {
        std::fflush(stderr);
        return scratch ? static_cast<long>(lseek(fileno(scratch), 0, SEEK_END)) : -1;
    }
};

TEST(StepBudget, ALoopThatWritesEndsHavingWrittenAtMostAByteAStep) {
    // Each pass writes 4 KiB in a handful of evaluator steps: writing must
    // cost the budget, or the loop fills the disk before it ends.
    const char* writers[] = {
        "(let loop () (format #t \"~a\" s) (loop))",
        "(let loop () (format #t \"~s~%\" s) (loop))",
        "(let loop () (display s) (loop))",
        "(let loop () (write (list s s)) (newline) (loop))",
    };
    // The environment belongs to the whole process, so the setting is removed again after the loop
    // to keep it from reaching later tests.
    setenv("VORNELLE_SCHEME_DEBUG", "", 1);
    for (const char* text : writers) {
        Interp in;
        ASSERT_TRUE(in.eval_str(kMakeStringOf).ok());
        ASSERT_TRUE(in.eval_str("(define s (make-string-of 4096))").ok());
        in.step_budget = 20000;
        // Created after the setup and destroyed at the end of each round, so every writer is
        // measured alone and from an empty file.
        CapturedStderr captured;
        ASSERT_NE(captured.scratch, nullptr);
        EXPECT_EQ(test::run(in, text), "ERROR: Evaluation too long (more than 20000 steps)") << text;
        // The lower bound proves that output really reached the file and went past the first
        // string; without it, a program that wrote nothing would pass too.
        EXPECT_GT(captured.bytes(), 4096) << text;
        // At one step per byte, four passes of 4096 bytes make 16384, and a fifth would reach
        // 20480, beyond the budget. Output must therefore be charged no later than it is written.
        EXPECT_LE(captured.bytes(), 20000) << text;
    }
    unsetenv("VORNELLE_SCHEME_DEBUG");
}

TEST(StepBudget, QuasiquoteOfATemplateThatLoopsThroughItsCarsEnds) {
    // Expanding such a template recursed without end, eating gigabytes of
    // stack; it meets the nesting limit as a deep evaluation does.
    const char* loops[] = {
        "(define x (list 1)) (set-car! x x) (eval (list 'quasiquote x))",
        "(define x (list 1 2)) (set-car! (cdr x) x) (eval (list 'quasiquote x))",
        "(define v (vector 1)) (vector-set! v 0 v) (eval (list 'quasiquote v))",
        "(define x (list 'quasiquote 1)) (set-car! (cdr x) x) (eval (list 'quasiquote x))",
    };
    // In the first program x is a list whose car is x itself, so going down into the car never
    // reaches a leaf. The others do the same through a second element, through a vector slot, and
    // through a quasiquote form that also raises the nesting level each time round.
    for (const char* text : loops) {
        Interp in;
        EXPECT_EQ(test::run(in, text), "ERROR: Stack overflow (recursion too deep)") << text;
        EXPECT_EQ(in.depth, 0u);
        // Evaluates an unquote and a splice after the failure, so the expansion code itself is
        // shown to work again, not just plain calls.
        EXPECT_EQ(test::run(in, "`(1 ,(+ 1 1) ,@(list 3))"), "(1 2 3)") << "after " << text;
    }
    // A deep template that ends still expands.
    Interp in;
    // Wraps 1 in 1000 lists, far below the nesting limit, so the guard against loops must not
    // reject it.
    ASSERT_TRUE(in.eval_str("(define t (let loop ((t 1) (i 0)) (if (= i 1000) t (loop (list t) (+ i 1)))))").ok());
    EXPECT_EQ(test::run(in, "(equal? (eval (list 'quasiquote t)) t)"), "#t");
}

// The programs reach the limit in different ways: by many small pairs, by large vectors kept alive
// through one another, by a doubling string, by a growing table, and by single requests too big
// from the start. In the last one, 100 strings of 131072 characters would join into about 12.5 MiB
// against a budget of 4 MiB.
TEST(Memory, ACallEndsWithOutOfMemoryWhenItsObjectsOutgrowTheBudget) {
    const char* eaters[] = {
        "(let loop ((l (list))) (loop (cons 1 l)))",
        "(define (grow l) (grow (cons (make-vector 1000 l) l))) (grow '())",
        "(define s \"ab\") (let loop () (set! s (string-append s s)) (loop))",
        "(define h (make-hash-table)) (let loop ((i 0)) (hash-set! h i i) (loop (+ i 1)))",
        "(make-vector 10000000 0)",
        "(make-list 10000000 0)",
        "(define v (make-vector 100000 0)) (apply string-append (make-list 100 (make-string-of 100000)))",
    };
    for (const char* text : eaters) {
        Interp in;
        ASSERT_TRUE(in.eval_str(kMakeStringOf).ok());
        in.memory_budget = size_t(4) << 20;
        // Taken after the helper is defined, so the comparison below covers just what the program
        // and the follow-up call leave behind.
        const size_t live_before = live_objects();
        EXPECT_EQ(test::run(in, text), "ERROR: Out of memory") << text;
        EXPECT_EQ(in.depth, 0u);
        // The oversized call must have given back enough memory for another call to run under the
        // same budget.
        EXPECT_EQ(test::run(in, "(+ 1 2)"), "3") << "after " << text;
        // What the call made is gone again, but for what it kept in globals.
        EXPECT_LT(live_objects(), live_before + 100) << text;
    }
}

// keep builds its list in a tail loop, so what grows is the list and not the stack. The three uses
// below differ only in how many such lists one call adds.
TEST(Memory, TheBudgetIsForEachCallAndForWhatItAdds) {
    Interp in;
    in.memory_budget = size_t(2) << 20;
    // About 1.3 MiB of pairs, kept: twice in two calls, but not twice in one.
    const char* keep = "(define (keep n) (let loop ((i 0) (l '())) (if (= i n) l (loop (+ i 1) (cons i l)))))";
    ASSERT_TRUE(in.eval_str(keep).ok());
    EXPECT_EQ(test::run(in, "(define a (keep 20000)) (length a)"), "20000");
    // Now about 2.6 MiB are live, more than the 2 MiB budget. This works because what earlier
    // calls left in globals is not charged to the new one.
    EXPECT_EQ(test::run(in, "(define b (keep 20000)) (length b)"), "20000");
    // Both lists must be alive at once to be put in the outer list, so the same 2.6 MiB now fall
    // within one call and exceed its budget.
    EXPECT_EQ(test::run(in, "(define c (list (keep 20000) (keep 20000)))"), "ERROR: Out of memory");
    // Memory given back within the call makes room again.
    EXPECT_EQ(test::run(in, "(let loop ((i 0)) (if (< i 5) (begin (keep 20000) (loop (+ i 1))) 'done))"), "done");
}

TEST(Stack, DeepRecursionInLaterCallsReusesTheSegmentsOfTheFirst) {
    Interp in;
    ASSERT_TRUE(in.eval_str("(define (deep n) (if (= n 0) 0 (+ 1 (deep (- n 1)))))").ok());
    // Deep enough to need several stack segments, which are kept as spares when the recursion
    // returns.
    ASSERT_EQ(test::run(in, "(deep 40000)"), "40000");
    // Counts segments mapped so far. If it is unchanged after two more equally deep runs, those
    // runs took their segments from the spares.
    const size_t mapped = stack::segments_mapped();
    EXPECT_GT(stack::spares_kept(), 1u);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(test::run(in, "(deep 40000)"), "40000");
    EXPECT_EQ(stack::segments_mapped(), mapped);
    // Shallow calls give the segments back, half of them at each call.
    const size_t kept = stack::spares_kept();
    EXPECT_EQ(test::run(in, "(deep 10)"), "10");
    // The division rounds down, so an odd number of spares also shrinks to zero in the end.
    EXPECT_EQ(stack::spares_kept(), kept / 2);
    // Follows the halving to its end. With 5 spares, the call above leaves 2, and this loop runs
    // for n = 2 and n = 1, leaving 1 and then 0.
    for (size_t n = kept / 2; n > 0; n /= 2) EXPECT_EQ(test::run(in, "(deep 10)"), "10");
    EXPECT_EQ(stack::spares_kept(), 0u);
}

#ifndef VORNELLE_SANITIZE  // the sanitizer's allocator reserves far more address space than any limit
// Runs `texts` in a child process whose address space may grow by `room`
// bytes only; the results of the texts, one per line, or how the child died.
std::string run_with_little_memory(std::initializer_list<const char*> texts, size_t room) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    // The address space limit holds for a whole process, so it is set in a child. The test process
    // keeps its own limits, and survives even if the child dies.
    pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        long pages = 0;
        // The first number in this Linux file is the size of the address space in pages. It is
        // needed because the limit below is absolute, whereas room is meant as growth from here.
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        rlimit limit{};
        // Sets the soft and the hard limit alike, to the current size in bytes plus room.
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + room;
        // Exit code 3 means the limit could not be set up, so the parent reports a failure instead
        // of accepting an unlimited run. _exit skips the exit handlers and buffered output
        // inherited from the test process.
        if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        std::string results;
        {
            // The inner block destroys the interpreter before the answer is sent, so a crash while
            // freeing its objects also shows up as a failed child.
            Interp in;
            test::install_core_builtins(in);
            // The texts run in order in one interpreter, so a later text can show that an earlier
            // failure left it usable.
            for (const char* text : texts) results += test::run(in, text) + "\n";
        }
        ssize_t written = write(out[1], results.data(), results.size());
        // A short or failed write becomes exit code 4, so a truncated answer is not mistaken for a
        // complete one.
        _exit(written == static_cast<ssize_t>(results.size()) ? 0 : 4);
    }
    // The parent must close its copy of the writing end. Otherwise the read loop would not see the
    // end of the data when the child exits.
    close(out[1]);
    std::string got;
    char buffer[4096];
    // Reads to the end before waiting for the child. In the opposite order, a child blocked on a
    // full pipe and a parent waiting for it would be stuck.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Keeps what was received and adds the raw wait status, in which exit code 3 appears as 768.
    // The text then differs from the expected answer and explains itself in the failure message.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return got + "child died, status " + std::to_string(status);
    return got;
}

// The peak memory of running `setup` then `text` in a child process whose
// address space may grow by `room` bytes: "<result> <MiB the peak grew by>",
// or how the child died.
std::string peak_growth(const char* setup, const char* text, size_t room) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        rlimit limit{};
        // Reads the present limits first, so that only the soft limit is changed and the hard one
        // is passed back as it was.
        getrlimit(RLIMIT_AS, &limit);
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        limit.rlim_cur = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + room;
        if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        std::string result;
        {
            Interp in;
            // Exit code 5 marks setup that failed. Setup runs before the first measurement, so its
            // memory is not counted as growth caused by the text.
            if (!in.eval_str(kMakeStringOf).ok() || !in.eval_str(setup).ok()) _exit(5);
            rusage before{};
            // ru_maxrss is a high-water mark that does not fall, so the difference of two readings
            // is how far the text pushed the peak beyond everything before it.
            getrusage(RUSAGE_SELF, &before);
            result = test::run(in, text);
            rusage after{};
            getrusage(RUSAGE_SELF, &after);
            // Linux reports the mark in KiB, hence the division to get MiB. The number follows the
            // last blank of the answer, which is where the caller splits it off.
            result += " " + std::to_string((after.ru_maxrss - before.ru_maxrss) / 1024);
        }
        ssize_t written = write(out[1], result.data(), result.size());
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 4);
    }
    close(out[1]);
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return got + "child died, status " + std::to_string(status);
    return got;
}

TEST(Memory, MessagesAndTemplatesAreBoundedBeforeTheyAreBuilt) {
    // A list that prints to 4 MiB, given 700 times: the message or text was
    // built whole (gigabytes) before its size was looked at. A template that
    // loops through its cars grew the stack without end.
    const char* list_of_4_mib = "(define l (make-list 64 (make-string-of 65536)))";
    // The list l prints 64 strings of 65536 characters, which is 4 MiB, though it may hold one
    // shared string 64 times. Printed 700 times it would come to about 2.7 GiB, so measuring only
    // the finished text would be too late.
    const struct {
        const char* setup;
        const char* text;
    } eaters[] = {
        {list_of_4_mib, "(apply error (make-list 700 l))"},
        {list_of_4_mib, "(apply format #f (apply string-append (make-list 700 \"~a\")) (make-list 700 l))"},
        {list_of_4_mib, "(let loop ((m '())) (loop (cons (format #f \"~s\" l) m)))"},
        {"(define x (list 1)) (set-car! x x)", "(eval (list 'quasiquote x))"},
    };
    for (const auto& eater : eaters) {
        // Room of 1 GiB lets a program overshoot visibly, so the peak is measured and judged
        // instead of the child merely failing to allocate.
        const std::string got = peak_growth(eater.setup, eater.text, size_t(1) << 30);
        // Error messages contain blanks, so the split must be at the last one. If the child died,
        // the part before the status number matches none of the accepted errors.
        const size_t blank = got.rfind(' ');
        ASSERT_NE(blank, std::string::npos) << got;
        const std::string result = got.substr(0, blank);
        // Which limit is met first depends on how the work is charged, so any of the three is
        // accepted. What matters is that the program ends with an error and, as checked below,
        // with a small peak.
        EXPECT_TRUE(result == "ERROR: Out of memory" || result.rfind("ERROR: Evaluation too long", 0) == 0 ||
                    result == "ERROR: Stack overflow (recursion too deep)")
            << eater.text << ": " << got;
        // The default budget is 64 MiB; the stack of the deepest nesting
        // takes about as much again.
        EXPECT_LT(std::stol(got.substr(blank + 1)), 200) << eater.text << ": " << got;
    }
}

TEST(Memory, RunningOutOfMemoryIsAnErrorOfTheCall) {
    // A string that doubles, a list that grows; the interpreter stays usable.
    const char* eaters[] = {
        "(define s \"ab\") (let loop () (set! s (string-append s s)) (loop))",
        "(define (grow l) (grow (cons (make-vector 1000 l) l))) (grow '())",
    };
    // Each program shares a child with (+ 1 2), so the 3 on the second line shows that the same
    // interpreter recovered. A child killed for lack of memory would give a different text.
    for (const char* text : eaters)
        EXPECT_EQ(run_with_little_memory({text, "(+ 1 2)"}, size_t(64) << 20), "ERROR: Out of memory\n3\n")
            << "for " << text;
}
#endif

// A loader over a fixed table of scripts.
Loader table_loader(std::map<std::string, std::string> scripts) {
    // The closure owns the table, moved in, so the loader stays valid after the caller's map is
    // gone. An unknown name gives an empty optional, which load_file reports as a missing script;
    // an empty script is a found one.
    return [scripts = std::move(scripts)](std::string_view name) -> std::optional<std::string> {
        auto it = scripts.find(std::string(name));
        if (it == scripts.end()) return std::nullopt;
        return it->second;
    };
}

TEST(LoadFile, ReportsMissingScriptsAndErrorsWithTheScriptName) {
    Interp in(table_loader({
        {"good.scm", "(define a 1)\n(define b (+ a 1))\n"},
        {"fails.scm", "(define p 1)\n(define q 2)\n(define r 3)\n(define s 4)\n(define t unbound-name)\n(define u 6)"},
        {"syntax.scm", "(define v 1)\n\n(define w\n"},
        {"nested.scm", "(load \"fails.scm\")"},
        {"empty.scm", ""},
    }));
    test::install_core_builtins(in);
    // load is registered by the test and passes the Result of load_file straight on, so an error
    // in an inner script reaches the script that loaded it.
    in.register_builtin(
        "load",
        [](Interp& interp, Args& a) -> Result {
            if (!a[0].is_str()) return error("load: expected string, got {}", a[0]);
            return interp.load_file(a[0].as_str());
        },
        1, 1);

    Result ok = in.load_file("good.scm");
    ASSERT_TRUE(ok.ok()) << ok.message();
    // The last form of the script is a define, whose value is unspecified.
    EXPECT_TRUE(ok.value().is_unspecified());
    EXPECT_EQ(test::run(in, "b"), "2");
    EXPECT_TRUE(in.load_file("empty.scm").ok());

    // No script was entered, so the message has no script name in front of it, unlike the errors
    // that follow.
    EXPECT_EQ(in.load_file("missing.scm").message(), "cannot find missing.scm");
    EXPECT_EQ(in.load_file("fails.scm").message(), "fails.scm: Unbound variable: unbound-name");
    // Unlike a syntax error, an evaluation error comes after the earlier forms have run, so the
    // four definitions before it remain.
    EXPECT_EQ(test::run(in, "(list p q r s)"), "(1 2 3 4)");
    EXPECT_EQ(test::run(in, "u"), "ERROR: Unbound variable: u");

    EXPECT_EQ(in.load_file("syntax.scm").message(), "syntax.scm:4: unterminated list");
    // The first line of that script is valid on its own, yet it must not have run, since the whole
    // script is read before evaluation starts.
    EXPECT_EQ(test::run(in, "v"), "ERROR: Unbound variable: v");

    // Each script the error passes through puts its name in front, so the outermost comes first
    // and the name nearest the message is where it arose.
    EXPECT_EQ(in.load_file("nested.scm").message(), "nested.scm: fails.scm: Unbound variable: unbound-name");
    // Loaded from plain text and not from a script, so there is no outer name to add.
    EXPECT_EQ(test::run(in, "(load \"nowhere\")"), "ERROR: cannot find nowhere");
}

TEST(LoadFile, AScriptThatLoadsItselfIsNamedOnceInTheError) {
    // Each level of the recursion used to put the name before the message
    // again: quadratic time, and megabytes of text at the depth limit.
    const std::string self = std::string(60, 's') + ".scm";
    // The scripts count up a global n and fail with car once it reaches 2000, so the error travels
    // back through thousands of nested loads. One script loads itself, while a.scm and b.scm load
    // each other.
    Interp in(table_loader({
        {self, "(set! n (+ n 1)) (if (< n 2000) (load \"" + self + "\") (car 5))"},
        {"a.scm", "(set! n (+ n 1)) (if (< n 2000) (load \"b.scm\") (car 5))"},
        {"b.scm", "(load \"a.scm\")"},
        {"top.scm", "(load \"a.scm\")"},
    }));
    test::install_core_builtins(in);
    in.register_builtin("load", [](Interp& interp, Args& a) { return interp.load_file(a[0].as_str()); }, 1, 1);
    const std::string failure = "car: expected pair, got 5";
    ASSERT_TRUE(in.eval_str("(define n 0)").ok());
    EXPECT_EQ(in.load_file(self).message(), self + ": " + failure);
    ASSERT_TRUE(in.eval_str("(set! n 0)").ok());
    // Although a.scm and b.scm alternate until the count is reached, each is named once, in the
    // order in which they were first entered.
    EXPECT_EQ(in.load_file("top.scm").message(), "top.scm: a.scm: b.scm: " + failure);
    // Once those loads are over, each script is named again.
    ASSERT_TRUE(in.eval_str("(set! n 0)").ok());
    // Starts from the other script, so the names swap places. A mark left over from the previous
    // load would drop one of them here.
    EXPECT_EQ(in.load_file("b.scm").message(), "b.scm: a.scm: " + failure);
}

TEST(LoadFile, WithoutLoaderNothingIsFound) {
    // A loader is optional. Without one, load_file must report the script as missing and must not
    // call an empty function.
    Interp in;
    EXPECT_EQ(in.load_file("api.scm").message(), "cannot find api.scm");
}

// Minimal host state: a counter that the built-in raises and the test reads from outside.
struct TestHost : HostObject {
    int calls = 0;
};

TEST(Host, BuiltinsReachTheHostObjectOfTheirInterpreter) {
    // Ownership of the host goes to the interpreter, so the test reaches the object through host
    // and keeps no pointer of its own. The null first argument means no loader.
    Interp in(nullptr, std::make_unique<TestHost>());
    in.register_builtin(
        "bump",
        [](Interp& interp, Args&) -> Result {
            auto* host = interp.host<TestHost>();
            // host can return null, as the interpreter without a host shows below, so the built-in
            // turns that into an ordinary error before using the pointer.
            if (!host) return Error{"no host"};
            return Value::integer(++host->calls);
        },
        0, 0);
    EXPECT_EQ(test::run(in, "(bump) (bump)"), "2");
    // Reading the counter from C++ gives the same 2 that the program saw, so both sides use one
    // object and not a copy.
    EXPECT_EQ(in.host<TestHost>()->calls, 2);
    Interp bare;
    EXPECT_EQ(bare.host<TestHost>(), nullptr);
}

TEST(Memory, RepeatedCallsLeaveNoObjectsBehind) {
    Interp in;
    test::install_core_builtins(in);
    // Each call creates an inner procedure and a loop closure that refer back to the frames
    // holding them. For n = 3 the values 0, 2 and 4 are put in front of one another, giving (4 2
    // 0).
    ASSERT_TRUE(in.eval_str("(define (work n)"
                            "  (define (twice x) (* 2 x))"
                            "  (let loop ((i 0) (acc '()))"
                            "    (if (< i n) (loop (+ i 1) (cons (twice i) acc)) acc)))")
                    .ok());
    Value work = *in.global("work");
    auto call = [&] {
        Result r = in.apply(work, {Value::integer(3)});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.value().repr(), "(4 2 0)");
    };
    // A first call before the baseline lets anything created once and then kept be included in it.
    call();
    // Clears the garbage of setup and of the first call. Otherwise the exact comparison at the end
    // would start from too high a count.
    in.collect();
    size_t before = live_objects();
    size_t peak = before;
    for (int i = 0; i < 100000; ++i) {
        call();
        // Sampled after each call, since a count taken only at the end could miss growth that a
        // collection had already removed.
        peak = std::max(peak, live_objects());
    }
    // Collection runs between top-level calls by itself, so the count stays
    // bounded (each call leaves its frames and closure in a cycle) ...
    EXPECT_LT(peak, before + 50000);
    // ... and collecting now returns exactly to where it was.
    in.collect();
    EXPECT_EQ(live_objects(), before);
}

TEST(Memory, DroppingAnInterpreterFreesItsCycles) {
    // Taken before the interpreter exists, so the final equality also covers the interpreter's own
    // objects, built-ins included.
    size_t before = live_objects();
    {
        Interp in;
        test::install_core_builtins(in);
        // Makes several kinds of cycle: a procedure stored in the frame it closes over, a list
        // whose last pair points to its first, and a named loop. Counting references alone would
        // not free these when the interpreter goes away.
        ASSERT_TRUE(in.eval_str("(define (f) (define (g) g) g) (define keep (f))"
                                "(define l (list 1 2)) (set-cdr! (cdr l) l)"
                                "(define v (vector 1)) (let loop ((i 0)) (if (< i 10) (loop (+ i 1))))")
                        .ok());
    }
    EXPECT_EQ(live_objects(), before);
}

TEST(Memory, AnInterpreterCanRunOnAnotherThread) {
    // Each thread has its own symbols and heap; ending the thread frees them.
    std::string result;
    // The interpreter is created, used and destroyed inside the thread, and only a plain string
    // leaves it. No Scheme value crosses between threads.
    std::thread t([&] {
        Interp in;
        test::install_core_builtins(in);
        // build is not tail recursive, so this nests 50000 levels and also tests deep evaluation
        // away from the main thread.
        result = test::run(in, "(define (build n) (if (= n 0) '() (cons n (build (- n 1))))) (car (build 50000))");
    });
    // The thread writes result without a lock, so the join must come before it is read.
    t.join();
    EXPECT_EQ(result, "50000");
}

TEST(Memory, CollectionKeepsEverythingReachable) {
    Interp in;
    test::install_core_builtins(in);
    // One global is reached through a closure's frame and another is a ring of three pairs. The
    // collector must keep both, even though part of what it looks at forms a cycle.
    ASSERT_TRUE(in.eval_str("(define (counter) (define n 0) (lambda () (set! n (+ n 1)) n))"
                            "(define c (counter))"
                            "(define l (list 1 2 3)) (set-cdr! (cdr (cdr l)) l)")
                    .ok());
    // A reference held on the C++ side, read again after the collection to show that the pair is
    // still intact.
    Value held = *in.global("l");
    in.collect();
    // The counter continues from its kept variable: the first call gives 1 and the second 2. A
    // lost frame would break the closure.
    EXPECT_EQ(test::run(in, "(c) (c)"), "2");
    // Three steps along a ring of three pairs come back to the first, so the answer 1 shows that
    // the link closing the ring survived.
    EXPECT_EQ(test::run(in, "(car (cdr (cdr (cdr l))))"), "1");
    EXPECT_EQ(held.as_pair()->car.as_int(), 1);
}

}  // namespace
}  // namespace scheme
