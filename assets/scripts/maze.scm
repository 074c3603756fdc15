;;; Maze: fifty-four cells in six rows of nine, read like a book and joined
;;; end to start in a ring. The kings leave the game, leaving six gaps. Any
;;; card may move into a gap that follows the card one rank below it in suit,
;;; that precedes the card one rank above it in suit, or that follows a queen
;;; when the card is an ace. Order the ring into four runs, ace to queen.

;;; Layout: cell p (row p / 9, column p mod 9) is slot p.
(define cells (iota 54))

;;; Position: the last move as (from to), so the hint does not undo it.
(def-save-var last-move #f)

(define (maze-layout)
  (set! cells (append-map (lambda (row) (add-pile-row 9 0 row 'normal 'tableau)) (iota 6))))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (maze-layout)
  (for-each (lambda (p) (if (not (memv p '(8 17))) (deal-face-up! p 1))) cells)
  (for-each (lambda (p) (let ((card (top-card p)))
                          (if (and card (= (get-rank card) king)) (set-cards! p '()))))
            cells)
  (set! last-move #f)
  (maze-after-move)
  (list 9 6))

;;; Rules -----------------------------------------------------------------------

(define (before p) (modulo (- p 1) 54))
(define (after p) (modulo (+ p 1) 54))

;; The card in cell p, treating cell from (whose card is moving) as empty.
(define (card-at p from) (and (not (eqv? p from)) (top-card p)))

(define (next-in-suit? card prev)
  (and prev (same-suit? card prev) (= (get-rank card) (+ (get-rank prev) 1))))

;; May card, taken from cell from, go into the gap g?
(define (fits-gap? card from g)
  (and (not (eqv? g from))
       (empty-slot? g)
       (let ((prev (card-at (before g) from))
             (next (card-at (after g) from)))
         (or (next-in-suit? card prev)
             (and prev (= (get-rank prev) queen) (= (get-rank card) ace))
             (and next (next-in-suit? next card))))))

(define (maze-legal? from cards to)
  (and (= (length cards) 1)
       (member from cells) (member to cells)
       (fits-gap? (car cards) from to)))

;; The cards around the ring, gaps left out.
(define (ring-cards) (filter (lambda (c) c) (map top-card cells)))

;; Links: cards followed, gaps skipped, by the next card of their suit.
(define (link-count)
  (let ((ring (ring-cards)))
    (if (null? ring)
        0
        (let loop ((cards ring) (n 0))
          (let ((next (if (null? (cdr cards)) (car ring) (cadr cards))))
            (let ((n (if (next-in-suit? next (car cards)) (+ n 1) n)))
              (if (null? (cdr cards)) n (loop (cdr cards) n))))))))

(define (maze-after-move)
  (let ((links (link-count)))
    (set-score! links)
    (set-statusbar-message "")))

(define (move-card! from to)
  (move-cards! from to 1)
  (set! last-move (list from to))
  (maze-after-move)
  #t)

;;; Moves ---------------------------------------------------------------------

;; Where each card lies: a vector by 13 * suit + rank.
(define (card-places)
  (let ((v (make-vector 56 #f)))
    (for-each (lambda (p) (let ((card (top-card p)))
                            (if card (vector-set! v (+ (* 13 (get-suit card)) (get-rank card)) p))))
              cells)
    v))

(define (place-of places rank suit)
  (and (>= rank 1) (<= rank 12) (vector-ref places (+ (* 13 suit) rank))))

;; Every legal move (from to) into gap g.
(define (moves-into g places)
  (let* ((prev (top-card (before g)))
         (next (top-card (after g)))
         (from-slots
          (append (if prev (list (place-of places (+ (get-rank prev) 1) (get-suit prev))) '())
                  (if next (list (place-of places (- (get-rank next) 1) (get-suit next))) '())
                  (if (and prev (= (get-rank prev) queen))
                      (map (lambda (suit) (place-of places ace suit)) (iota 4))
                      '()))))
    (filter-map-moves g from-slots)))

(define (filter-map-moves g from-slots)
  (map (lambda (from) (list from g))
       (filter (lambda (from) (and from (fits-gap? (top-card from) from g))) from-slots)))

(define (all-moves)
  (let ((places (card-places)))
    (append-map (lambda (g) (moves-into g places)) (empty-slots cells))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (and (member slot cells) (= (length cards) 1)))

(define (button-released from cards to)
  (and (maze-legal? from cards to)
       (begin (add-cards! from cards)
              (move-card! from to))))

(define (droppable from cards to) (maze-legal? from cards to))

;; A click moves the card into the first gap it fits.
(define (button-clicked slot)
  (let* ((card (and (member slot cells) (top-card slot)))
         (to (and card (find (lambda (g) (fits-gap? card slot g)) (empty-slots cells)))))
    (and to (move-card! slot to))))

(define (button-double-clicked slot) (button-clicked slot))

(define (winning-game) (= (link-count) 44))

(define (game-over)
  (and (not (winning-game))
       (pair? (all-moves))
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

(define (moved-card move) (top-card (car move)))

;; Both neighbors of the gap are the moved card's own: a link on each side.
(define (completes-link? move)
  (let* ((card (moved-card move))
         (g (cadr move))
         (prev (card-at (before g) (car move)))
         (next (card-at (after g) (car move))))
    (and (next-in-suit? card prev) next (next-in-suit? next card))))

(define (builds-in-suit? move)
  (let* ((card (moved-card move))
         (g (cadr move))
         (prev (card-at (before g) (car move)))
         (next (card-at (after g) (car move))))
    (or (next-in-suit? card prev) (and next (next-in-suit? next card)))))

(define (not-undoing? move)
  (not (and last-move (= (car move) (cadr last-move)) (= (cadr move) (car last-move)))))

;; Names the gap of a move by the card before it, or else the card after it.
(define (gap-name move)
  (let* ((g (cadr move))
         (prev (card-at (before g) (car move))))
    (if prev
        (string-append "the gap after " (card-name prev))
        (string-append "the gap before " (card-name (card-at (after g) (car move)))))))

(define (hint)
  (let* ((all (all-moves))
         (moves (if (any not-undoing? all) (filter not-undoing? all) all))
         (move (or (find completes-link? moves)
                   (find builds-in-suit? moves)
                   (and (pair? moves) (car moves)))))
    (if move
        (hint-move (card-name (moved-card move)) (gap-name move))
        (hint-text "No moves are left. Undo some moves or start a new game."))))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
