// The shared script library: the vocabulary every game script is written in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rules.h"
#include "scripts/test_loader.h"

namespace {

// Runs script expressions against the shared library inside a loaded game and compares the printed
// form of each answer with the expected text. SetUp loads a stub game and moves it into rules;
// eval and expect_all then work on that one interpreter and its host table. googletest builds a
// new fixture for each test, so nothing carries over between tests, while within a test
// definitions, slots and cards stay from one case to the next.
struct ApiTest : testing::Test {
    SchemeRules rules;

    void SetUp() override {
        // The stub's ok takes any number of arguments and returns #t, so the one procedure can
        // stand in for all eleven handlers passed to set-lambda, whatever each is called with.
        auto loaded = SchemeRules::load(
            "t", test_loader({{"t", "(define (ok . a) #t) (set-lambda ok ok ok ok ok ok ok ok ok ok ok)"}}));
        // A fatal failure here keeps the test body from running, so no case evaluates on rules
        // that were never filled.
        ASSERT_TRUE(loaded) << loaded.error().message;
        rules = loaded.take();
    }
    // Evaluated on the host's own table, as while a script loads.
    std::string eval(std::string_view text) {
        auto r = rules.interp->eval_str(text);
        // An error comes back as text rather than stopping the test, so a failing expression shows
        // its message next to the expected answer.
        return r ? r.value().repr() : "error: " + r.message();
    }
    // Cases run in the order written and may depend on earlier ones. A mismatch does not stop the
    // list, so one early failure can cause several later ones: look at the first.
    void expect_all(std::initializer_list<std::pair<const char*, const char*>> cases) {
        for (auto [expr, expected] : cases) EXPECT_EQ(eval(expr), expected) << expr;
    }
};

// No game script binds again a procedure the library scripts (or the host)
// define: the library's own procedures that call it would then run the
// game's, with whatever arguments it takes. A game changes the library only
// where the library asks it to (foundation-rule, for one).
TEST(LibraryNames, NoGameRedefinesALibraryProcedure) {
    for (const std::string& id : rules::game_files()) {
        // A fresh interpreter for each game, so that one game's definitions are not there when the
        // next is checked.
        scheme::Interp interp(rules::source, std::make_unique<Host>());
        host::install(interp);
        for (std::string_view library : rules::kLibraryScripts) ASSERT_TRUE(interp.load_file(library)) << library;
        // Taken after the library loads and before the game does: this is the state the game must
        // leave alone. Only procedures are kept, since games do set library variables such as
        // DECK.
        std::vector<std::pair<scheme::Sym, scheme::Value>> procedures;
        // The index into globals is the symbol's number, which is how the name is recovered; an
        // index with no value bound is passed over.
        for (size_t i = 0; i < interp.globals.size(); ++i)
            if (interp.globals[i] && interp.globals[i]->is_procedure())
                procedures.emplace_back(scheme::Sym(static_cast<uint32_t>(i)), *interp.globals[i]);
        // With an empty list the loop below would check nothing and the test would pass for every
        // game.
        ASSERT_FALSE(procedures.empty());
        ASSERT_TRUE(interp.load_file(id)) << id;
        for (const auto& [name, value] : procedures) {
            std::optional<scheme::Value> now = interp.global(name.name());
            // Compares object identity, not behaviour: a game that defines a procedure again with
            // the very same body still makes a new object and is reported.
            EXPECT_TRUE(now && now->obj() == value.obj()) << id << " defines " << name.name() << " again";
        }
    }
}

TEST_F(ApiTest, CardsAndBuildingRules) {
    // Cards are (rank suit face-up), with suits 0 to 3 for club, diamond, heart and spade, and
    // runs are listed from the top card. In the first run-length case the 5 of hearts fits the 6
    // of spades, but that 6 and the 7 below are both spades, so the count stops at 2.
    expect_all({
        {"(make-card 1 spade)", "(1 3 #f)"},
        {"(map get-color (list (make-card 1 club) (make-card 1 diamond) (make-card 1 heart) (make-card 1 spade)))",
         "(black red red black)"},
        {"(face-up? (make-visible (make-card 5 heart)))", "#t"},
        {"(face-up? '(5 2))", "#f"},
        {"(fits-down-alternate? '(6 2 #t) '(7 0 #t))", "#t"},
        {"(fits-down-alternate? '(6 2 #t) '(7 1 #t))", "#f"},
        {"(fits-down-in-suit? '(6 2 #t) '(7 2 #t))", "#t"},
        {"(fits-up-in-suit? '(2 2 #t) '(1 2 #t))", "#t"},
        {"(list (rank-up king) (rank-up 5) (rank-down ace) (rank-down 5))", "(1 6 13 4)"},
        {"(alternating-run? '((5 2 #t) (6 3 #t) (7 1 #t)))", "#t"},
        {"(alternating-run? '((5 2 #t) (6 3 #f)))", "#f"},
        {"(same-suit-run? '((5 2 #t) (6 2 #t) (8 2 #t)))", "#f"},
        {"(run-length '((5 2 #t) (6 3 #t) (7 3 #t) (8 2 #t)) fits-down-alternate?)", "2"},
        {"(run-length '((5 2 #t) (6 3 #f)) fits-down-alternate?)", "1"},
        {"(run-length '() fits-down-alternate?)", "0"},
        {"(card-name '(12 1 #t))", "\"the queen of diamonds\""},
        {"(card-name '(14 0 #t))", "\"the ace of clubs\""},
    });
}

TEST_F(ApiTest, DecksAndShuffling) {
    // The sort key is 4 * rank + suit. Suits stay below 4, so no two cards of a deck share a key
    // (ace of spades 7, two of clubs 8), and equal sorted lists mean the same 52 cards.
    expect_all({
        {"(length (make-standard-deck))", "52"},
        {"(length (make-double-deck))", "104"},
        {"(make-deck (list spade heart) '(1 13))", "((1 3 #f) (13 3 #f) (1 2 #f) (13 2 #f))"},
        // A shuffle is a permutation, drawn from the seeded generator.
        {"(define d (shuffle-deck (make-standard-deck)))", ""},
        {"(equal? (sort d (lambda (a b) (< (+ (* 4 (car a)) (cadr a)) (+ (* 4 (car b)) (cadr b)))))"
         "        (sort (make-standard-deck) (lambda (a b) (< (+ (* 4 (car a)) (cadr a)) (+ (* 4 (car b)) (cadr b))))))",
         "#t"},
        {"(equal? d (make-standard-deck))", "#f"},
    });
    rules.host().rng = 42;
    std::string first = eval("(shuffle-deck (make-standard-deck))");
    // Set again because the first shuffle has moved the generator on; the same order is due only
    // from the same starting state.
    rules.host().rng = 42;
    EXPECT_EQ(eval("(shuffle-deck (make-standard-deck))"), first);
}

TEST_F(ApiTest, TableAndSlots) {
    // Slots are numbered as they are added: 0 for the stock, 1 to 3 for the row, 4 and 5 for the
    // column. Cards go down one at a time, so the last dealt is on top: five from the deck leave
    // the 5 on slot 0, two more leave 7 over 6 on slot 1, and 45 remain. Turning cards over one by
    // one reverses them, which is why 3 2 1 becomes 1 2 3 and turn-waste-over! brings 3 2 1 back.
    expect_all({
        {"(clear-table)", "()"},
        {"(add-pile 0 0 'normal 'stock)", "0"},
        {"(add-pile-row 3 1 0 'expanded 'tableau)", "(1 2 3)"},
        {"(add-pile-column 2 5 1 '(partially-expanded-right 3) 'waste)", "(4 5)"},
        {"(begin (set! DECK (make-standard-deck)) (deal-face-down! 0 5) (deal-face-up! 1 2) (card-count 0))",
         "5"},
        {"(get-cards 1)", "((7 0 #t) (6 0 #t))"},
        {"(top-card 0)", "(5 0 #f)"},
        {"(top-card 2)", "#f"},
        {"(length DECK)", "45"},
        {"(remove-cards! 0 2)", "((5 0 #f) (4 0 #f))"},
        {"(turn-cards! 0 2 5)", "3"},  // only three were left
        {"(get-cards 2)", "((1 0 #t) (2 0 #t) (3 0 #t))"},
        {"(begin (turn-waste-over! 2 0) (list (get-cards 0) (get-cards 2)))", "(((3 0 #f) (2 0 #f) (1 0 #f)) ())"},
        {"(flip-top-card! 0)", "#t"},
        {"(flip-top-card! 0)", "#f"},
        {"(face-down-count 0)", "2"},
        {"(begin (deal-to-piles! 0 '(3 4 5 2)) (map card-count '(0 2 3 4 5)))", "(0 0 1 1 1)"},
        {"(empty-slots '(0 1 2 3))", "(0 2)"},
        {"(total-cards '(0 1 2 3 4 5))", "5"},
        {"(move-cards! 1 2 2)", "#t"},
        {"(get-cards 2)", "((7 0 #t) (6 0 #t))"},
    });
    // Slot 4 is the first of the column, added at 5 across and 1 down. Reading the host's own
    // record checks that the list form of the expansion was split into a kind and a count of
    // visible cards.
    const Slot& waste = rules.host().table.slots[4];
    EXPECT_EQ(waste.expansion, SlotExpansion::PartiallyExpandedRight);
    EXPECT_EQ(waste.visible, 3u);
    EXPECT_EQ(waste.x, 5.0);
    EXPECT_EQ(waste.y, 1.0);
}

TEST_F(ApiTest, FoundationsAutoPlayAndMoves) {
    // Auto-play has to go round the piles until nothing moves: the ace of hearts leaves slot 2,
    // which frees the 2 and then the 3 of slot 3. The predicate holds back the ace of spades, so a
    // second call finds nothing and gives #f. A move reads (from count to), so (3 1 1) takes one
    // card from slot 3 to foundation 1, as foundation 0 already holds hearts.
    expect_all({
        {"(begin (clear-table) (add-pile-row 2 0 0 'normal 'foundation) (add-pile-row 2 0 1 'expanded 'tableau))",
         "(2 3)"},
        {"(set-cards! 2 '((1 2 #t) (9 0 #t)))", "#t"},
        {"(set-cards! 3 '((2 2 #t) (3 2 #t) (1 3 #t)))", "#t"},
        {"(foundation-for '(2 2 #t) '(0 1))", "#f"},
        {"(foundation-for '(1 2 #t) '(0 1))", "0"},
        {"(auto-play! '(2 3) '(0 1) (lambda (c) (not (= (get-suit c) spade))))", "#t"},
        {"(list (get-cards 0) (get-cards 1) (get-cards 2) (get-cards 3))",
         "(((3 2 #t) (2 2 #t) (1 2 #t)) () ((9 0 #t)) ((1 3 #t)))"},
        {"(auto-play! '(2 3) '(0 1) (lambda (c) (not (= (get-suit c) spade))))", "#f"},
        {"(all-cards-on? '(0 1) 3)", "#t"},
        {"(find-move '(2 3) (lambda (s) '(1)) '(0 1) (lambda (from cards to) (foundation-accepts? to (car cards))) "
         "           (lambda (m) #t))",
         "(3 1 1)"},
        {"(hint-for-move (make-move 3 1 1) (lambda (s) \"an empty foundation\"))",
         "(1 \"the ace of spades\" \"an empty foundation\")"},
        {"(hint-for-move (make-move 2 1 0) (lambda (s) \"x\"))",
         "(1 \"the nine of clubs\" \"the three of hearts\")"},
        {"(find-move '(2 3) (lambda (s) '(1)) '(2 3) (lambda (from cards to) #t) (lambda (m) (= (move-to m) 3)))",
         "(2 1 3)"},
    });
}

// What the stock and waste can still bring up, dealt one or three at a time,
// with and without another pass, and whether any of it has somewhere to go.
TEST_F(ApiTest, CardsTheStockCanBringUp) {
    // Dealing by threes shows each third card and the last of a short deal: a to g gives c, f, g.
    // For another pass the waste is read from its bottom, then the stock: 8 9 1, 2 3 4, 5 shows 1,
    // 4 and 5. Stock cards lie face down, yet down-alternate demands a face-up card, so
    // some-card-plays? must ask about the card as turned up.
    expect_all({
        {"(dealt-tops '(a b c d e f g) 3)", "(c f g)"},
        {"(dealt-tops '(a b) 3)", "(b)"},
        {"(dealt-tops '(a b c) 1)", "(a b c)"},
        {"(dealt-tops '() 3)", "()"},
        {"(begin (clear-table) (add-pile 0 0 'normal 'stock) (add-pile 1 0 'normal 'waste) "
         "       (add-pile-row 2 0 1 'expanded 'tableau))",
         "(2 3)"},
        {"(cards-dealt-up 0 1 3 #t)", "()"},
        {"(set-cards! 0 '((1 0 #f) (2 0 #f) (3 0 #f) (4 0 #f) (5 0 #f)))", "#t"},
        {"(cards-dealt-up 0 1 3 #f)", "((3 0 #f) (5 0 #f))"},
        {"(set-cards! 1 '((9 2 #t) (8 2 #t)))", "#t"},
        {"(cards-dealt-up 0 1 3 #f)", "((9 2 #t) (3 0 #f) (5 0 #f))"},
        // The next pass starts with the card first dealt onto the waste.
        {"(cards-dealt-up 0 1 3 #t)", "((9 2 #t) (3 0 #f) (5 0 #f) (1 0 #f) (4 0 #f) (5 0 #f))"},
        {"(cards-dealt-up 0 1 1 #f)", "((9 2 #t) (1 0 #f) (2 0 #f) (3 0 #f) (4 0 #f) (5 0 #f))"},
        {"(begin (define (ace-home c) (and (= (get-rank c) ace) 'home)) "
         "       (define (down-alternate c top) "
         "         (and (face-up? c) (if top (fits-down-alternate? c top) (= (get-rank c) king)))) "
         "       'defined)",
         "defined"},
        {"(set-cards! 2 '((6 2 #t)))", "#t"},
        {"(set-cards! 3 '((10 3 #t)))", "#t"},
        {"(some-card-plays? '((5 0 #f)) ace-home down-alternate '(2 3))", "#t"},
        {"(some-card-plays? '((5 1 #f) (8 3 #f)) ace-home down-alternate '(2 3))", "#f"},
        {"(some-card-plays? '((7 0 #f) (1 3 #f)) ace-home down-alternate '(2 3))", "home"},
        {"(some-card-plays? '((13 0 #f)) ace-home down-alternate '(2 3))", "#f"},
        {"(set-cards! 3 '())", "#t"},
        {"(some-card-plays? '((13 0 #f)) ace-home down-alternate '(2 3))", "#t"},
        {"(some-card-plays? '() ace-home down-alternate '(2 3))", "#f"},
        {"(list (top-one 2) (top-one 3) (any-move? #f))", "((1) () #t)"},
        {"(rest-after (make-move 0 2 1))", "((3 0 #f) (4 0 #f) (5 0 #f))"},
    });
}

TEST_F(ApiTest, ScoreStateAndOptions) {
    // Restoring copies too: after undo-func, changing seen in place leaves saved as it was, so one
    // saved state can be restored more than once. In option-value, 0 counts as on because only #f
    // is false in Scheme, while an option with no value, or one not listed, gives #f.
    expect_all({
        {"(def-save-var pass 1)", ""},
        {"(def-save-var pass 2)", ""},  // declared again: still one entry
        {"(def-save-var seen '(a b))", ""},
        {"variable-list", "(pass seen)"},
        {"(begin (set-score! 7) (add-to-score! 3) (set-statusbar-message \"hi\") (set! FLIP-COUNTER 1))", ""},
        {"(define saved (list (get-score) FLIP-COUNTER STATUSBAR-MESSAGE (save-variables variable-list)))", ""},
        {"saved", "(10 1 \"hi\" (2 (a b)))"},
        // A saved state is a copy: changing the list in place does not reach it.
        {"(begin (set-car! seen 'z) (set! pass 9) (set-score! 0) (set! FLIP-COUNTER 0) saved)",
         "(10 1 \"hi\" (2 (a b)))"},
        {"(begin (undo-func saved) (list pass seen (get-score) FLIP-COUNTER STATUSBAR-MESSAGE))",
         "(2 (a b) 10 1 \"hi\")"},
        {"(begin (set-car! seen 'y) saved)", "(10 1 \"hi\" (2 (a b)))"},

        {"(radio-options (check-option \"one\" #t) (check-option \"two\" #f))",
         "(begin-exclusive (\"one\" #t) (\"two\" #f) end-exclusive)"},
        {"(map (lambda (l) (option-value '(begin-exclusive (\"a\" #t) (\"b\" 0) (\"c\" #f) (\"d\")) l))"
         "     '(\"a\" \"b\" \"c\" \"d\" \"e\"))",
         "(#t #t #f #f #f)"},
        {"(begin (set-features droppable-feature dealable-feature) (set-features droppable-feature) "
         "(get-feature-word))",
         "5"},
        {"(list (hint-text \"Deal.\") (hint-move \"a\" \"b\"))", "((0 \"Deal.\") (1 \"a\" \"b\"))"},
        {"(list (count-if odd? '(1 2 3)) (position 'b '(a b)) (position 'c '(a b)) (sum '(1 2 3)))",
         "(2 1 #f 6)"},
    });
    // The score was set to 0 after the save, so "10" here shows that undo-func reached the host's
    // table, which holds the score as text, and not just the script's variables.
    EXPECT_EQ(rules.host().table.score, "10");
    EXPECT_EQ(rules.host().table.message, "hi");
}

}  // namespace
