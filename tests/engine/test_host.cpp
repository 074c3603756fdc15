// The host procedures a rule script builds and changes the table with, and
// the card and integer conversions behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host.h"

namespace {

using scheme::Value;

// Members initialise in declaration order, so interp must stay above host: the reference is taken
// from the Host that interp already owns. gtest builds a new fixture for each test, so every
// TEST_F starts with an empty table and freshly installed procedures.
struct HostTest : testing::Test {
    scheme::Interp interp{nullptr, std::make_unique<Host>()};
    Host& host = *interp.host<Host>();

    HostTest() { host::install(interp); }

    // The write form of the last value, or "error: " and the message.
    std::string run(std::string_view text) {
        // Script failures come back as text instead of stopping the test, so one string comparison
        // covers both outcomes. A definition prints as the empty string, which is why the tests
        // compare a define with "" and a procedure that returns the empty list with "()".
        scheme::Result r = interp.eval_str(text);
        return r ? r.value().repr() : "error: " + r.message();
    }
    // Ids start at 0 and must follow on from the table's size, so this works only while the table
    // is empty. A failed ASSERT_EQ leaves this helper but not the test that called it.
    void add_slots(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(run("(add-slot '(" + std::to_string(i) + " () (normal (0 0))))"), "()");
    }
};

// The arguments follow the script order of rank, suit, face, while Card's own fields run the other
// way. The casts are needed because brace initialisation refuses to narrow an int.
Card card(int rank, int suit, bool up) {
    return Card{up, static_cast<uint8_t>(suit), static_cast<uint8_t>(rank)};
}

// The first description has a fourth element, tableau, after the placement, and it is accepted.
// Later rows do without it.
TEST_F(HostTest, AddSlotAppendsThePlacementItDescribes) {
    EXPECT_EQ(run("(add-slot '(0 () (expanded (2 0)) tableau))"), "()");
    ASSERT_EQ(host.table.slots.size(), 1u);
    const Slot& s = host.table.slots[0];
    EXPECT_EQ(s.x, 2.0);
    EXPECT_EQ(s.y, 0.0);
    EXPECT_EQ(s.expansion, SlotExpansion::Expanded);
    EXPECT_TRUE(s.cards.empty());
    EXPECT_FALSE(s.x_expansion || s.y_expansion);

    struct Case {
        const char* placement;
        SlotExpansion expansion;
        uint64_t visible;
        double x, y;
    };
    // The kind must be a symbol with exact spelling: Expanded and the string "expanded" both fall
    // back to Normal. A missing or non-numeric coordinate becomes 0. The count goes through
    // integer conversion, so 2.9 becomes 2, and -1 wraps round to the largest uint64_t.
    const Case cases[] = {
        {"(partially-expanded-right (1 1) 3)", SlotExpansion::PartiallyExpandedRight, 3, 1, 1},
        {"(partially-expanded (4 2.5) 2.9)", SlotExpansion::PartiallyExpanded, 2, 4, 2.5},
        {"(expanded-right (3 1))", SlotExpansion::ExpandedRight, 0, 3, 1},
        {"(Expanded (1 1))", SlotExpansion::Normal, 0, 1, 1},
        {"(\"expanded\" (1 1))", SlotExpansion::Normal, 0, 1, 1},
        {"(normal (1.5))", SlotExpansion::Normal, 0, 1.5, 0},
        {"(normal (a \"b\"))", SlotExpansion::Normal, 0, 0, 0},
        {"(normal 7)", SlotExpansion::Normal, 0, 0, 0},
        {"()", SlotExpansion::Normal, 0, 0, 0},
        {"(normal (0 0) -1)", SlotExpansion::Normal, std::numeric_limits<uint64_t>::max(), 0, 0},
    };
    for (const Case& c : cases) {
        // The next free id is the current size. The slot added above took 0, so the first row is
        // added as 1, and a failing row would not throw off the ids of those after it.
        size_t id = host.table.slots.size();
        ASSERT_EQ(run("(add-slot '(" + std::to_string(id) + " () " + c.placement + "))"), "()") << c.placement;
        const Slot& added = host.table.slots[id];
        EXPECT_EQ(added.expansion, c.expansion) << c.placement;
        EXPECT_EQ(added.visible, c.visible) << c.placement;
        EXPECT_EQ(added.x, c.x) << c.placement;
        EXPECT_EQ(added.y, c.y) << c.placement;
    }
}

// The checks run from shape to content: the description must be a proper list with enough
// elements, its placement must be a list, and the cards are converted before the id. The row with
// id x and card (1.0 2) shows the last step, since both are bad and the card is the one reported.
TEST_F(HostTest, AddSlotChecksInOrderAndChangesNothingOnError) {
    add_slots(2);
    struct Case {
        const char* description;
        const char* error;
    };
    // The table holds ids 0 and 1, so only 2 would be accepted: 0 is a duplicate and 5 leaves a
    // gap. The id is compared as an unsigned number, so -1 is reported as 2^64 - 1.
    const Case cases[] = {
        {"'(2 ())", "add-slot: bad slot"},
        {"'(2 () . normal)", "add-slot: bad slot"},
        {"5", "add-slot: bad slot"},
        {"'(2 () normal)", "add-slot: bad placement"},
        {"'(2 () (normal (0 0) \"x\"))", "expected integer, got \"x\""},
        {"'(x ((1.0 2)) (normal))", "not a card: (1.0 2)"},
        {"'(x () (normal))", "expected integer, got x"},
        {"'(0 () (expanded (2 0)) tableau)", "add-slot: slot ids must be consecutive, got 0"},
        {"'(5 () (normal))", "add-slot: slot ids must be consecutive, got 5"},
        {"'(-1 () (normal))", "add-slot: slot ids must be consecutive, got 18446744073709551615"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(std::string("(add-slot ") + c.description + ")"), std::string("error: ") + c.error)
            << c.description;
    EXPECT_EQ(host.table.slots.size(), 2u);
    // The same id 2 now succeeds, so the failures above used up no id. It is written 2.0 because
    // ids go through the integer conversion, which accepts reals.
    EXPECT_EQ(run("(add-slot '(2.0 ((1 0 #t)) (normal)))"), "()");
    EXPECT_EQ(host.table.slots.size(), 3u);
}

TEST_F(HostTest, ScriptsSeeCardsTopFirstAndTheEngineStoresThemBottomFirst) {
    add_slots(1);
    EXPECT_EQ(run("(set-cards-c! 0 '((1 3 #t) (13 2 #f)))"), "#t");
    // The script's first card, (1 3 #t), is the top one, so it ends up last in the stored vector.
    // The conversion reverses the list on the way in and again on the way out.
    const std::vector<Card> stored = {card(13, 2, false), card(1, 3, true)};
    EXPECT_EQ(host.table.slots[0].cards, stored);
    EXPECT_EQ(run("(get-slot 0)"), "(0 ((1 3 #t) (13 2 #f)))");
    // The id in the answer is the argument as the script passed it, not the slot's index, so 0.0
    // comes back as 0.0 although it finds slot 0.
    EXPECT_EQ(run("(get-slot 0.0)"), "(0.0 ((1 3 #t) (13 2 #f)))");
    EXPECT_EQ(rules::cards_to_value(stored).repr(), "((1 3 #t) (13 2 #f))");
    EXPECT_EQ(rules::cards_to_value({}).repr(), "()");

    // add-slot takes its cards in the same order.
    EXPECT_EQ(run("(add-slot '(1 ((2 0 #t) (3 0 #f)) (normal)))"), "()");
    EXPECT_EQ(host.table.slots[1].cards, (std::vector<Card>{card(3, 0, false), card(2, 0, true)}));
}

TEST_F(HostTest, CardEncodings) {
    struct Case {
        const char* text;
        Card card;
    };
    // Out-of-range numbers lose their high bits instead of failing: suits 7 and -1 both become 3,
    // and rank 270 = 256 + 14 becomes 14. As in Scheme conditions, any face but #f counts as up,
    // even the empty list, while a missing face means down. Elements after the third are ignored.
    const Case cards[] = {
        {"(1 7 #t)", card(1, 3, true)},       {"(1 -1)", card(1, 3, false)},
        {"(13 3 yes)", card(13, 3, true)},    {"(12 2 #f)", card(12, 2, false)},
        {"(14 0 #t extra)", card(14, 0, true)}, {"(0 1 ())", card(0, 1, true)},
        {"(270 1)", card(14, 1, false)},
    };
    for (const Case& c : cards) {
        // The quote keeps the card text as data; without it the interpreter would try to call 1 as
        // a procedure.
        auto converted = rules::value_to_card(interp.eval_str(std::string("'") + c.text).value());
        ASSERT_TRUE(converted) << c.text;
        EXPECT_EQ(converted.value(), c.card) << c.text;
    }
    // Card numbers are stricter than slot ids: a real such as 1.0 is refused, as are a missing
    // suit and a dotted tail. The message quotes the whole value in its written form.
    for (const char* bad : {"(1.0 2)", "(1)", "(1 x)", "7", "(1 2 . 3)"}) {
        auto converted = rules::value_to_card(interp.eval_str(std::string("'") + bad).value());
        ASSERT_FALSE(converted) << bad;
        EXPECT_EQ(converted.error().message, std::string("not a card: ") + bad);
    }
}

TEST_F(HostTest, SetCardsReplacesOnlyAfterEveryCardConverted) {
    add_slots(5);
    ASSERT_EQ(run("(set-cards-c! 1 '((5 1 #t)))"), "#t");
    // The first card is good and the second is not. Had the slot been written card by card, it
    // would now hold the 6 or be empty; instead it still holds the 5.
    EXPECT_EQ(run("(set-cards-c! 1 '((6 1 #t) (1)))"), "error: not a card: (1)");
    EXPECT_EQ(host.table.slots[1].cards, (std::vector<Card>{card(5, 1, true)}));
    // Anything but a proper list empties the slot.
    EXPECT_EQ(run("(set-cards-c! 1 'none)"), "#t");
    EXPECT_TRUE(host.table.slots[1].cards.empty());
    // The slot is filled again so that the dotted list on the next line has something to clear.
    // Its leading card is valid, yet it is not kept.
    ASSERT_EQ(run("(set-cards-c! 1 '((5 1 #t)))"), "#t");
    EXPECT_EQ(run("(set-cards-c! 1 '((5 1 #t) . 3))"), "#t");
    EXPECT_TRUE(host.table.slots[1].cards.empty());

    EXPECT_EQ(run("(set-cards-c! 5 '())"), "error: no slot with id 5");
    // Here a bad id is printed as the script wrote it, -1, unlike in add-slot, which reports it as
    // unsigned.
    EXPECT_EQ(run("(set-cards-c! -1 '())"), "error: no slot with id -1");
    EXPECT_EQ(run("(set-cards-c! \"0\" '())"), "error: expected integer, got \"0\"");
    // Reading is more lenient than writing: get-slot answers the empty list for an unknown id and
    // even for one that is not a number, where set-cards-c! reports an error.
    EXPECT_EQ(run("(get-slot 99)"), "()");
    EXPECT_EQ(run("(get-slot \"a\")"), "()");
    EXPECT_EQ(run("(reset-surface)"), "()");
    EXPECT_TRUE(host.table.slots.empty());
}

TEST_F(HostTest, CircularListsEndTheirWalk) {
    add_slots(1);
    ASSERT_EQ(run("(define l (list '(1 0 #t) '(2 0 #t)))"), "");
    // The last pair now points back to the first, so l repeats its two cards without end. Code
    // that walks it needs its own stopping rule, or this test would hang.
    ASSERT_EQ(run("(set-cdr! (cdr l) l)"), "");
    EXPECT_EQ(run("(set-cards-c! 0 l)"), "#t");  // not a proper list: no cards
    EXPECT_TRUE(host.table.slots[0].cards.empty());
    // add-slot does not treat a circular card list as empty the way set-cards-c! does: it keeps
    // the cards met before the walk stops. The bounds below leave the exact number open: at least
    // both cards, at most a few rounds.
    EXPECT_EQ(run("(add-slot (list 1 l '(normal)))"), "()");
    // The walk stops soon after the list comes round.
    EXPECT_GE(host.table.slots[1].cards.size(), 2u);
    EXPECT_LE(host.table.slots[1].cards.size(), 8u);
    // Here the description itself is circular. Its third element, (1 0 #t), is a list and could
    // pass for a placement, but the shape check refuses the whole before looking at it.
    EXPECT_EQ(run("(add-slot (cons 2 (cons '() l)))"), "error: add-slot: bad slot");
    // The card itself is circular, so converting it and printing it in the message must both end.
    // rfind with position 0 tests for a prefix, which leaves open how the endless tail is printed.
    EXPECT_EQ(run("(begin (define c (list 1 2 #t)) (set-cdr! (cddr c) c) (set-cards-c! 0 (list c)))")
                  .rfind("error: not a card: (1 2 #t", 0),
              0u);
}

TEST_F(HostTest, SlotExpansionOverrides) {
    add_slots(1);
    EXPECT_EQ(run("(set-slot-x-expansion! 0 0.25)"), "()");
    EXPECT_EQ(run("(set-slot-y-expansion! 0 3)"), "()");
    EXPECT_EQ(host.table.slots[0].x_expansion, 0.25);
    EXPECT_EQ(host.table.slots[0].y_expansion, 3.0);
    // Neither a symbol nor a numeric string counts as a number, and the message names the
    // procedure that was called. The last check of the test shows that failed calls leave the
    // earlier override of 3.0 in place.
    EXPECT_EQ(run("(set-slot-x-expansion! 0 'a)"), "error: set-slot-x-expansion!: not a number");
    EXPECT_EQ(run("(set-slot-y-expansion! 0 \"1\")"), "error: set-slot-y-expansion!: not a number");
    EXPECT_EQ(run("(set-slot-y-expansion! 1 1)"), "error: no slot with id 1");
    EXPECT_EQ(host.table.slots[0].y_expansion, 3.0);
}

TEST(HostInteger, RealsTruncateTowardZeroWithSaturation) {
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    constexpr int64_t min = std::numeric_limits<int64_t>::min();
    // Converting a double outside the int64_t range is undefined in C++, so the limits must be
    // tested before the cast. 9223372036854774784 is 2^63 - 1024, the largest double below 2^63,
    // and still converts exactly. 2^63 itself is one more than max and saturates, while -2^63 is
    // exactly min. NaN has no nearest integer and gives 0.
    const std::pair<double, int64_t> cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {std::nan(""), 0},
        {9223372036854774784.0, 9223372036854774784},
        {9223372036854775808.0, max},
        {1e300, max},
        {INFINITY, max},
        {-9223372036854775808.0, min},
        {-1e300, min},
        {-INFINITY, min},
    };
    for (auto [d, expected] : cases) EXPECT_EQ(host::saturate(d), expected) << d;
    // Integers pass through to_integer unchanged, even at the edge of the range, and a boolean is
    // an error, not 0 or 1.
    EXPECT_EQ(host::to_integer(Value::integer(min)).value(), min);
    EXPECT_EQ(host::to_integer(Value::boolean(true)).error().message, "expected integer, got #t");
}

TEST_F(HostTest, MarrowickRandomIsSplitMix64) {
    struct Case {
        uint64_t seed;
        const char* draws;
        const char* expected;
    };
    // Rows with the same seed check each other. After three draws below 2, seed 0 gives 444, the
    // fourth number of its first row, so each of those calls advanced the state once. With seed
    // 42, 2.9 is cut to 2 and the next draw is 291, the second of that seed's row.
    const Case cases[] = {
        {0, "(list (r 1000) (r 1000) (r 1000) (r 1000) (r 1000) (r 1000))", "(535 700 679 444 747 90)"},
        {42, "(list (r 1000) (r 1000) (r 1000) (r 1000) (r 1000) (r 1000))", "(413 291 858 764 250 62)"},
        {0, "(list (r 52) (r 52) (r 52) (r 52) (r 52) (r 52))", "(35 0 27 12 43 42)"},
        {42, "(list (r 52) (r 52) (r 52) (r 52) (r 52) (r 52))", "(9 27 10 16 46 46)"},
        // Below 2 the answer is 0, and the state still advances.
        {0, "(list (r 0) (r 1) (r -5) (r 1000))", "(0 0 0 444)"},
        {42, "(list (r 2.9) (r 1000))", "(1 291)"},
    };
    ASSERT_EQ(run("(define r marrowick-random)"), "");
    for (const Case& c : cases) {
        // Setting the state directly makes each row independent of the one before. The expected
        // lists also rely on the arguments of list being evaluated from left to right.
        host.rng = c.seed;
        EXPECT_EQ(run(c.draws), c.expected) << c.seed << " " << c.draws;
    }
    host.rng = 0;
    // The argument is converted before the state moves, so a failed call costs no draw: the next
    // one still gives 535, the first number for seed 0. One draw adds the fixed SplitMix64
    // increment to the state, which from 0 leaves the increment itself.
    EXPECT_EQ(run("(r 'x)"), "error: expected integer, got x");
    EXPECT_EQ(host.rng, 0u);
    EXPECT_EQ(run("(r 1000)"), "535");
    EXPECT_EQ(host.rng, 0x9E3779B97F4A7C15ull);
}

TEST_F(HostTest, ScoreMessageFeaturesAndTimeout) {
    struct Case {
        const char* call;
        const char* result;
        const char* score;
    };
    // The call returns its argument unchanged, but the table keeps text: a string is stored
    // without its quotes, and other values in their printed form, so 3.0 stays "3.0".
    const Case scores[] = {
        {"(update-score \"42\")", "\"42\"", "42"},
        {"(update-score 42)", "42", "42"},
        {"(update-score 3.0)", "3.0", "3.0"},
        {"(update-score 'x)", "x", "x"},
    };
    for (const Case& c : scores) {
        EXPECT_EQ(run(c.call), c.result);
        EXPECT_EQ(host.table.score, c.score);
    }

    EXPECT_EQ(run("(set-statusbar-message-c \"Stock: 3\")"), "()");
    // A message that is not a string is ignored without an error, so the earlier text stays.
    EXPECT_EQ(run("(set-statusbar-message-c 5)"), "()");
    EXPECT_EQ(host.table.message, "Stock: 3");

    // The feature word keeps 32 bits: -1 reads back as 2^32 - 1, and 4294967301 = 2^32 + 5 is
    // stored as 5.
    EXPECT_EQ(run("(set-feature-word! -1)"), "()");
    EXPECT_EQ(run("(get-feature-word)"), "4294967295");
    EXPECT_EQ(run("(set-feature-word! 4294967301)"), "()");
    EXPECT_EQ(host.features, 5u);

    // The answer is the argument as given, 2.5, while the stored timeout is the truncated 2. The
    // refused string afterwards leaves that 2 alone.
    EXPECT_EQ(run("(set-timeout! 2.5)"), "2.5");
    EXPECT_EQ(run("(get-timeout)"), "2");
    EXPECT_EQ(run("(set-timeout! \"1\")"), "error: expected integer, got \"1\"");
    EXPECT_EQ(host.timeout, 2);

    EXPECT_EQ(run("(list (click-to-move?) (undo-set-sensitive #t) (redo-set-sensitive 1) "
                  "(dealable-set-sensitive #f))"),
              "(#f () () ())");
}

TEST_F(HostTest, OneDelayedCallAtATime) {
    EXPECT_EQ(run("(delayed-call (lambda () 1))"), "#t");
    // This has to be an ASSERT, because the next line dereferences the optional. The copy is then
    // compared by identity, which shows that the refused second call did not replace the pending
    // procedure.
    ASSERT_TRUE(host.delayed);
    Value first = *host.delayed;
    EXPECT_EQ(run("(delayed-call (lambda () 2))"), "error: Already have a delayed callback pending.");
    EXPECT_TRUE(scheme::value::eqv(*host.delayed, first));
}

TEST_F(HostTest, SetLambdaFillsCallbacksByFeature) {
    ASSERT_EQ(run("(define (p) 1)"), "");
    // Eight procedures are the minimum and fill indexes 0 to 7. The optional callbacks after them
    // stay unspecified.
    EXPECT_EQ(run("(set-lambda p p p p p p p p)"), "()");
    for (size_t i = 0; i < 8; ++i) EXPECT_TRUE(host.lambdas[i].is_procedure()) << i;
    for (size_t i = 8; i < kCallbackCount; ++i) EXPECT_TRUE(host.lambdas[i].is_unspecified()) << i;

    // Droppable is taken only with its feature bit; dealable comes after it.
    EXPECT_EQ(run("(set-feature-word! 5)"), "()");
    EXPECT_EQ(run("(set-lambda p p p p p p p p p p p 'drop 'deal 'extra)"), "()");
    EXPECT_EQ(host.lambdas[11].repr(), "drop");
    EXPECT_EQ(host.lambdas[12].repr(), "deal");
    EXPECT_EQ(run("(set-feature-word! 4)"), "()");
    // Without the droppable bit the twelfth argument is the dealable one and goes straight to
    // index 12. Index 11 is skipped, not cleared, so it still holds drop from the call before.
    EXPECT_EQ(run("(set-lambda p p p p p p p p p p p 'deal2)"), "()");
    EXPECT_EQ(host.lambdas[11].repr(), "drop");
    EXPECT_EQ(host.lambdas[12].repr(), "deal2");
    // With only eleven arguments nothing is left for dealable, and its old value is reset instead
    // of kept.
    EXPECT_EQ(run("(set-lambda p p p p p p p p p p p)"), "()");
    EXPECT_TRUE(host.lambdas[12].is_unspecified());

    EXPECT_EQ(run("(set-lambda! 'hint 'h)"), "()");
    EXPECT_EQ(host.lambdas[7].repr(), "h");
    EXPECT_EQ(run("(set-lambda! 'dealable 'd)"), "()");
    EXPECT_EQ(host.lambdas[12].repr(), "d");
    EXPECT_EQ(run("(set-lambda! 'bogus p)"), "error: Unknown lambda name in set-lambda!: bogus");
    // Only a symbol can name a callback. A string is refused even when its text matches, and the
    // message then ends with an empty name.
    EXPECT_EQ(run("(set-lambda! \"hint\" p)"), "error: Unknown lambda name in set-lambda!: ");
    EXPECT_EQ(run("(set-lambda p p p p p p p)"), "error: Wrong number of arguments to set-lambda");
}

// While a search position is lent, the procedures that read and write slot
// cards work on it; the table comes back however the call ends: a script
// error, the step budget running out, or a nested loan ending first.
TEST_F(HostTest, ASearchPositionIsGivenBackHoweverTheCallEnds) {
    add_slots(2);
    ASSERT_EQ(run("(set-cards! 0 '((1 3 #t)))"), "#t");
    struct Case {
        const char* what;
        const char* call;
        uint64_t budget;
    };
    // The first call changes slot 0 before failing, so a write that leaked out of the loan would
    // show in the table. The nested one replaces the inner position before its error, so both
    // loans must be undone, not just the innermost.
    const Case cases[] = {
        {"error", "(with-search-position (vector '() '()) (lambda () (set-cards! 0 '((2 2 #t))) (car '())))",
         scheme::kStepBudget},
        {"step budget", "(with-search-position (vector '() '()) (lambda () (let loop () (loop))))", 20000},
        {"nested error",
         "(with-search-position (vector '() '()) (lambda () (with-search-position (vector '() '()) "
         "(lambda () (set-search-position! (vector '() '())) (error \"stop\")))))",
         scheme::kStepBudget},
    };
    for (const Case& c : cases) {
        interp.step_budget = c.budget;
        EXPECT_TRUE(run(c.call).starts_with("error: ")) << c.what;
        // The full budget is put back before the checks, since they run scripts too and should not
        // be held to the small limit of the step budget case.
        interp.step_budget = scheme::kStepBudget;
        EXPECT_FALSE(host.search) << c.what;
        EXPECT_EQ(run("(get-cards 0)"), "((1 3 #t))") << c.what;
        EXPECT_EQ(run("(cadr (get-slot 0))"), "((1 3 #t))") << c.what;
    }
    // The inner loan writes to slot 1 and then ends. The outer position must be back with its own
    // cards: the 5 in slot 0, nothing in slot 1, and two piles in all.
    EXPECT_EQ(run("(with-search-position (vector '((5 1 #t)) '()) (lambda () "
                  "(with-search-position (vector '() '()) (lambda () (set-cards! 1 '((6 1 #t))))) "
                  "(list (get-cards 0) (get-cards 1) (vector-length (current-position)))))"),
              "(((5 1 #t)) () 2)");
    EXPECT_EQ(run("(set-search-position! (vector '() '()))"),
              "error: set-search-position!: no search position is lent");
    EXPECT_EQ(run("(with-search-position '(() ()) (lambda () #t))"),
              "error: with-search-position: not a position: (() ())");
    // Neither the lent 5 nor the 6 written in the inner loan has reached the table's own slots.
    EXPECT_EQ(host.table.slots[0].cards, std::vector<Card>{card(1, 3, true)});
    EXPECT_TRUE(host.table.slots[1].cards.empty());
}

// A position's key is the same for two positions exactly when the slots spec
// does not tell them apart: cards, faces and pile ends count, piles grouped
// in a list play alike, slots left out do not count.
TEST_F(HostTest, PositionKeysTellApartWhatTheSlotsTellApart) {
    add_slots(3);
    struct Case {
        const char* a;
        const char* b;
        const char* slots;
        bool same;
    };
    // In '((0 1) 2), piles 0 and 1 may swap their contents without changing the key, but moving a
    // card to pile 2 changes it. Grouping does not merge piles: two cards in one pile differ from
    // the same cards in two. A card with no face equals one that is face down, and ranks 14 and 1
    // stay distinct.
    const Case cases[] = {
        {"'((1 3 #t)) '() '()", "'((1 3 #f)) '() '()", "'(0 1 2)", false},
        {"'((1 3 #f)) '() '()", "'((1 3)) '() '()", "'(0 1 2)", true},
        {"'((1 3 #t)) '((4 0 #t)) '()", "'((4 0 #t)) '((1 3 #t)) '()", "'(0 1 2)", false},
        {"'((1 3 #t)) '((4 0 #t)) '()", "'((4 0 #t)) '((1 3 #t)) '()", "'((0 1) 2)", true},
        {"'((1 3 #t)) '((4 0 #t)) '()", "'((4 0 #t)) '() '((1 3 #t))", "'((0 1) 2)", false},
        {"'((1 3 #t) (2 3 #t)) '() '()", "'((1 3 #t)) '((2 3 #t)) '()", "'((0 1 2))", false},
        {"'((1 3 #t)) '() '((9 9 #t))", "'((1 3 #t)) '() '()", "'(0 1)", true},
        {"'((14 2 #t)) '() '()", "'((1 2 #t)) '() '()", "'(0)", false},
        {"'((1 2 #t)) '() '()", "'((1 1 #t)) '() '()", "'(0)", false},
    };
    for (const Case& c : cases) {
        // Both positions are keyed with the same slots spec and compared inside the script. If
        // either key fails, the result is an error text that matches neither "#t" nor "#f", so the
        // row fails even where a difference is expected.
        std::string same = run(std::string("(string=? (position-key (vector ") + c.a + ") " + c.slots +
                               ") (position-key (vector " + c.b + ") " + c.slots + "))");
        EXPECT_EQ(same, c.same ? "#t" : "#f") << c.a << " / " << c.b << " by " << c.slots;
    }
    // The table keys as the vector of its cards does.
    ASSERT_EQ(run("(set-cards! 1 '((12 1 #t) (3 0 #f)))"), "#t");
    // Passing #f keys the live table. With no loan active, current-position gives the table's
    // cards as a vector, so both routes must agree.
    EXPECT_EQ(run("(string=? (position-key #f '((0 1) 2)) (position-key (current-position) '((0 1) 2)))"), "#t");
    EXPECT_EQ(run("(position-key #f '(0 7))"), "error: no slot with id 7");
    EXPECT_EQ(run("(position-key (vector '() '(x)) '(1))"), "error: not a card list: (x)");
}

TEST_F(HostTest, ProceduresHaveTheirArities) {
    struct Case {
        const char* name;
        int min_args;
        int max_args;  // -1: no limit
    };
    // set-lambda is the one entry without an upper limit: how many callbacks it takes depends on
    // the feature word, and it ignores the rest.
    const Case cases[] = {
        {"set-feature-word!", 1, 1},       {"get-feature-word", 0, 0},   {"set-statusbar-message-c", 1, 1},
        {"reset-surface", 0, 0},           {"add-slot", 1, 1},           {"get-slot", 1, 1},
        {"set-cards-c!", 2, 2},            {"set-slot-y-expansion!", 2, 2}, {"set-slot-x-expansion!", 2, 2},
        {"set-lambda", 8, -1},             {"set-lambda!", 2, 2},        {"marrowick-random", 1, 1},
        {"click-to-move?", 0, 0},          {"update-score", 1, 1},       {"get-timeout", 0, 0},
        {"set-timeout!", 1, 1},            {"delayed-call", 1, 1},       {"undo-set-sensitive", 1, 1},
        {"redo-set-sensitive", 1, 1},      {"dealable-set-sensitive", 1, 1}, {"get-cards", 1, 1},
        {"set-cards!", 2, 2},              {"with-search-position", 2, 2}, {"set-search-position!", 1, 1},
        {"search-position", 0, 0},         {"current-position", 0, 0},   {"position-key", 2, 2},
        {"position-age", 2, 2},            {"with-search-avoid", 2, 2},  {"search-avoid", 0, 0},
    };
    for (const Case& c : cases) {
        std::optional<Value> v = interp.global(c.name);
        // The test must stop here if the name is missing or not a builtin, because the next line
        // dereferences the result of as_builtin.
        ASSERT_TRUE(v && v->is_builtin()) << c.name;
        const scheme::Builtin& b = *v->as_builtin();
        EXPECT_EQ(b.name, c.name);
        EXPECT_EQ(b.min_args, uint32_t(c.min_args)) << c.name;
        // The table's -1 stands for an empty optional, and it has to be translated before the
        // cast, which would otherwise turn it into a huge limit.
        EXPECT_EQ(b.max_args, c.max_args < 0 ? std::nullopt : std::optional<uint32_t>(c.max_args)) << c.name;
    }
}

}  // namespace
