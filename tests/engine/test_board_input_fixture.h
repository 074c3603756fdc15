#pragma once
// A board over a tiny game whose answers the tests choose, with a fixed
// geometry: cards of 100 x 100 pixels in cells of 120, inset by 10, on a board
// of 1000 x 1000. The tests lay out the table themselves.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "board.h"
#include "game.h"
#include "scripts/test_loader.h"

// movable: "button-pressed" allows face-up cards; accepting: 'all or a list
// of slot ids that take dropped cards; click-answer: what a click returns,
// or 'delay for yes with a delayed call left pending.
// Clicks and double clicks are recorded, newest first.
inline constexpr const char* kBoardInputScript = R"(
(define movable #t)
(define accepting 'all)
(define click-answer #f)
(define clicks '())
(define double-clicks '())
(define (accepts? to) (or (eq? accepting 'all) (and (memv to accepting) #t)))
(define (new-game) (clear-table) (add-pile 0 0 'normal) (list 4 3))
(define (button-pressed slot cards) (and movable (all-face-up? cards)))
(define (button-released from cards to)
  (and (accepts? to) (begin (add-cards! to cards) #t)))
(define (droppable from cards to) (accepts? to))
(define (button-clicked slot)
  (set! clicks (cons slot clicks))
  (if (eq? click-answer 'delay)
      (begin (delayed-call (lambda () (set! click-answer #f))) #t)
      click-answer))
(define (button-double-clicked slot) (set! double-clicks (cons slot double-clicks)) #f)
(define (game-over) #t)
(define (winning-game) #f)
(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked button-double-clicked
            game-over winning-game (lambda () #f) (lambda () '()) (lambda (options) #t)
            (lambda () #f) droppable)
)";

inline Card up(uint8_t rank, uint8_t suit = 0) {
    return Card{true, suit, rank};
}
inline Card down(uint8_t rank, uint8_t suit = 0) {
    return Card{false, suit, rank};
}

// Face-up cards of ranks 1..n.
inline std::vector<Card> run_of(int n) {
    std::vector<Card> cards;
    for (int i = 1; i <= n; ++i) cards.push_back(up(uint8_t(i)));
    return cards;
}

inline Slot slot_at(double x, double y, SlotExpansion e, std::vector<Card> cards = {}) {
    Slot s;
    s.x = x;
    s.y = y;
    s.expansion = e;
    s.cards = std::move(cards);
    return s;
}

struct BoardInput : testing::Test {
    std::optional<Game> game;
    Board board;

    void SetUp() override {
        auto opened = Game::open("input", 1, test_loader({{"input", kBoardInputScript}}));
        ASSERT_TRUE(opened) << opened.error().message;
        game.emplace(opened.take());
        board.card_w = board.card_h = 100;
        board.cell_w = board.cell_h = 120;
        board.card_dx = board.card_dy = 10;
        board.width_px = board.height_px = 1000;
    }

    // Presses are one second apart unless a test says otherwise, so that
    // only the tests of double clicks make any.
    Board::Clock::time_point clock = Board::Clock::now();

    struct Point {
        int32_t x, y;
    };
    BoardOutcome press(Point p, int32_t button = 1, bool touch = false) {
        clock += std::chrono::seconds(1);
        return board.press(*game, p.x, p.y, button, touch, clock);
    }
    BoardOutcome press_after(std::chrono::milliseconds gap, Point p, int32_t button = 1,
                             bool touch = false) {
        clock += gap;
        return board.press(*game, p.x, p.y, button, touch, clock);
    }
    void motion(Point p) { board.motion(*game, p.x, p.y); }
    BoardOutcome release(Point p) { return board.release(*game, p.x, p.y); }

    void lay_out(std::vector<Slot> slots) { game->table.slots = std::move(slots); }
    std::vector<Slot>& slots() { return game->table.slots; }

    void set(std::string_view text) { ASSERT_TRUE(game->rules.interp->eval_str(text)); }
    std::string eval(std::string_view text) {
        auto r = game->rules.interp->eval_str(text);
        return r ? r.value().repr() : "error: " + r.message();
    }

    // A point 2 pixels inside the visible corner of card `index` of slot `s`.
    Point card_point(uint64_t s, uint64_t index) const {
        const Slot& slot = game->table.slots[s];
        SlotGeom g = board.slot_geometry(slot);
        int64_t m = int64_t(index) - int64_t(slot.cards.size() - g.shown);
        return {int32_t(g.x + m * g.dx + 2), int32_t(g.y + m * g.dy + 2)};
    }
    // The top-left corner of a slot's top card (or of the empty slot).
    Point top_corner(uint64_t s) const {
        const Slot& slot = game->table.slots[s];
        SlotGeom g = board.slot_geometry(slot);
        int64_t m = g.shown == 0 ? 0 : int64_t(g.shown) - 1;
        return {int32_t(g.x + m * g.dx), int32_t(g.y + m * g.dy)};
    }
};
