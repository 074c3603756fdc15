;;; FreeCell: all cards are dealt face up to eight tableau piles; four free
;;; cells hold one card each; build the four suits up from the aces. The
;;; tableau builds down in alternating colours; a run moves as a unit when the
;;; free cells and empty piles would allow moving it one card at a time.
;;;
;;; Other games load this script and change it by redefining the procedures
;;; the callbacks call: freecell-layout, cell-count, tableau-accepts?,
;;; supermove-limit, safe-to-play? and freecell-status. After redefining a
;;; callback itself they bind it again with set-lambda!.

;;; Layout (ids are set by new-game).
(define cells '(0 1 2 3))
(define foundations '(4 5 6 7))
(define tableau '(8 9 10 11 12 13 14 15))

(define (cell-count) 4)

(define (freecell-layout)
  (set! cells (add-pile-row (cell-count) 0 0 'normal 'freecell))
  (set! foundations (add-pile-row 4 4 0 'normal 'foundation))
  (set! tableau (add-pile-row 8 0 1 'expanded 'tableau)))

;; Deals the whole deck face up, one card per pile from left to right.
(define (deal-round-robin piles)
  (do ((i 0 (+ i 1)))
      ((null? DECK))
    (deal-face-up! (list-ref piles (modulo i (length piles))) 1)))

(define (new-game)
  (clear-table)
  (set! visited '())
  (set! DECK (shuffle-deck (make-standard-deck)))
  (freecell-layout)
  (deal-round-robin tableau)
  (freecell-after-move)
  (list 8 4))

;;; Rules -----------------------------------------------------------------------

;; How many cards may move as a unit from one slot onto another: (free cells
;; + 1) doubled for every empty tableau pile other than the two. The source
;; looks empty while its whole pile is lifted, but cannot hold cards of the
;; move it is the source of.
(define (supermove-limit from to)
  (let ((free (length (empty-slots cells)))
        (empty (length (filter (lambda (p) (not (or (eqv? p to) (eqv? p from))))
                               (empty-slots tableau)))))
    (* (+ free 1) (expt 2 empty))))

(define (tableau-accepts? from slot cards)
  (and (alternating-run? cards)
       (let ((top (top-card slot)))
         (or (not top) (fits-down-alternate? (last cards) top)))
       (or (null? (cdr cards))
           (<= (length cards) (supermove-limit from slot)))))

(define (freecell-movable? slot cards)
  (cond ((member slot foundations) #f)
        ((member slot cells) (= (length cards) 1))
        (else (and (alternating-run? cards)
                   (or (null? (cdr cards))
                       (<= (length cards) (supermove-limit slot #f)))))))

;; The target is checked before the cards lifted: the look-ahead tries many
;; moves, and most fail on the target.
(define (freecell-legal? from cards to)
  (and (not (= from to))
       (cond ((member to foundations)
              (and (= (length cards) 1) (foundation-accepts? to (car cards))))
             ((member to cells) (and (= (length cards) 1) (empty-slot? to)))
             ((member to tableau) (tableau-accepts? from to cards))
             (else #f))
       (freecell-movable? from cards)))

;; The highest rank of suit on the foundations, 0 when none.
(define (foundation-rank suit)
  (let ((pile (find (lambda (f) (let ((card (top-card f)))
                                  (and card (= (get-suit card) suit))))
                    foundations)))
    (if pile (get-rank (top-card pile)) 0)))

;; A card no other card can need any more: aces and twos, and cards whose
;; lower cards of the other colour are all home.
(define (safe-to-play? card)
  (or (<= (get-rank card) 2)
      (every (lambda (suit) (>= (foundation-rank suit) (- (get-rank card) 1)))
             (if (red? card) (list club spade) (list diamond heart)))))

(define (freecell-after-move)
  (auto-play! (append cells tableau) foundations safe-to-play?)
  (set-score! (total-cards foundations))
  (remember-position!)
  (freecell-status))

(define (freecell-status)
  (set-statusbar-message
   (string-append "Free cells: " (number->string (length (empty-slots cells))))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (freecell-movable? slot cards))

(define (button-released from cards to)
  (and (freecell-legal? from cards to)
       (begin (add-cards! to cards)
              (freecell-after-move)
              #t)))

(define (droppable from cards to) (freecell-legal? from cards to))

(define (button-clicked slot) #f)

;; A double click sends the top card home, or else into a free cell.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (target (and card (not (member slot foundations))
                      (or (foundation-for card foundations)
                          (and (member slot tableau)
                               (find empty-slot? cells))))))
    (and target
         (begin (move-cards! slot target 1)
                (freecell-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or no line of moves can send another card
;; home (see Looking ahead).
(define (game-over)
  (and (not (game-won?))
       (not (eq? (freecell-search) 'exhausted))))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (top-one slot) (if (empty-slot? slot) '() '(1)))

(define (tableau-counts slot)
  (reverse (iota (run-length (get-cards slot) fits-down-alternate?) 1)))

(define (any-move? move) #t)

(define (rest-after move) (list-tail (get-cards (move-from move)) (move-count move)))

(define (to-nonempty? move) (not (empty-slot? (move-to move))))

;; The card the move turns up could go home next, or the move empties a pile.
(define (uncovers-low-card? move)
  (let ((rest (rest-after move)))
    (or (null? rest) (foundation-for (car rest) foundations))))

;; The move takes a whole run, so it does not just shift cards back and forth.
(define (whole-run? move)
  (= (move-count move)
     (run-length (get-cards (move-from move)) fits-down-alternate?)))

(define (freecell-slot-name slot)
  (cond ((member slot cells) "an empty free cell")
        ((member slot tableau) "an empty tableau pile")
        (else "an empty foundation")))

;; Rules of thumb, for when the search cannot see the next card home.
(define (freecell-rule-of-thumb)
  (let ((move (or (find-move (append cells tableau) top-one foundations
                             freecell-legal? any-move?)
                  (find-move cells top-one tableau freecell-legal? to-nonempty?)
                  (find-move tableau tableau-counts tableau freecell-legal?
                             (lambda (m) (and (to-nonempty? m) (uncovers-low-card? m))))
                  (find-move tableau tableau-counts tableau freecell-legal?
                             (lambda (m) (and (to-nonempty? m) (whole-run? m))))
                  (find-move (append cells tableau) tableau-counts (empty-slots tableau)
                             freecell-legal?
                             (lambda (m) (or (member (move-from m) cells)
                                             (pair? (rest-after m)))))
                  (find-move tableau top-one cells freecell-legal? any-move?))))
    move))

(define (hint)
  (let ((move (freecell-hint-move)))
    (if move
        (hint-for-move move freecell-slot-name)
        (hint-text "No moves are left. Undo some moves or start a new game."))))

;;; Looking ahead ---------------------------------------------------------------
;;;
;;; The end test and the hint look for the next card that can go home with a
;;; bounded breadth-first search over legal moves (search-progress in the
;;; library). The game is over when no line of moves sends another card home.
;;; The hint names the first move of a shortest line that does: each hint
;;; followed brings that card a move nearer. The hint never leads back to a
;;; position the game has been in, so following the hints cannot go round.

;; The most positions one look-ahead may see.
(define search-cap 2500)

(define (home-count) (total-cards foundations))
(define (search-slots) (append cells foundations tableau))

;; May card lie on onto in the tableau?
(define (builds-on? card onto) (fits-down-alternate? card onto))

(define (move-if-legal from cards to)
  (if (freecell-legal? from cards to) (list (make-move from (length cards) to)) '()))

;; The moves the look-ahead tries: a card home; a card or run onto a pile it
;; fits, or into the first empty pile; a top card into the first empty cell.
;; Empty piles are all alike, and so are empty cells, so one of each stands
;; for all.
(define (freecell-moves)
  (let* ((filled (filter (lambda (p) (not (empty-slot? p))) tableau))
         (tops (map (lambda (p) (cons p (top-card p))) filled))
         (space (find empty-slot? tableau))
         (cell (find empty-slot? cells)))
    (append-map
     (lambda (from)
       (let* ((cards (get-cards from))
              (home (foundation-for (car cards) foundations))
              (in-cell (member from cells)))
         (append
          (if home (list (make-move from 1 home)) '())
          (append-map
           (lambda (n)
             (let* ((run (list-head cards n))
                    (bottom (last run)))
               (append
                (append-map (lambda (top)
                              (if (builds-on? bottom (cdr top))
                                  (move-if-legal from run (car top))
                                  '()))
                            tops)
                (if (and space (or in-cell (< n (length cards))))
                    (move-if-legal from run space)
                    '()))))
           (if in-cell '(1) (tableau-counts from)))
          (if (and cell (not in-cell)) (move-if-legal from (list (car cards)) cell) '()))))
     (append (filter (lambda (c) (not (empty-slot? c))) cells) filled))))

(define (card-order a b)
  (< (+ (* 4 (get-rank a)) (get-suit a)) (+ (* 4 (get-rank b)) (get-suit b))))

;; Plays a move in the look-ahead. The cells are all alike, so it keeps their
;; cards in one order: positions that differ only in which cell holds what
;; are then seen once.
(define (freecell-play! move)
  (apply-move! move)
  (if (or (member (move-from move) cells) (member (move-to move) cells))
      (let loop ((slots cells) (held (sort (append-map get-cards cells) card-order)))
        (if (pair? slots)
            (begin (set-cards! (car slots) (if (pair? held) (list (car held)) '()))
                   (loop (cdr slots) (if (pair? held) (cdr held) '())))))))

;; The first move of a shortest line to one more card home, 'exhausted when
;; there is none, 'unknown when the cap came first.
(define (freecell-search)
  (search-progress (search-slots) freecell-moves freecell-play! home-count
                   (home-count) #f search-cap))

;; How many cards of the pile (top first) lie on a card they build on.
(define (built-pairs cards)
  (if (or (null? cards) (null? (cdr cards)))
      0
      (+ (if (builds-on? (car cards) (cadr cards)) 1 0) (built-pairs (cdr cards)))))

;; A finer measure for when the next card home is out of sight: cards home
;; first, then cards built on their piles, then empty piles.
(define (freecell-order)
  (+ (* 1000 (home-count))
     (* 10 (sum (map (lambda (p) (built-pairs (get-cards p))) tableau)))
     (* 5 (length (empty-slots tableau)))))

;; The move the hint names, or #f when the game is over. When the search
;; cannot see a card home, a shortest line that raises freecell-order without
;; ever lowering it, which cannot go round in a circle either; rules of thumb
;; only when that too is out of sight.
(define (freecell-hint-move)
  (avoiding visited (code-slots)
            (lambda ()
              (climbing-hint-move (search-slots) freecell-moves freecell-play! freecell-order
                                  (home-count) freecell-search freecell-rule-of-thumb))))

;; The positions this game has been in, newest first, as position codes: the
;; hint never leads back to one. Being saved with the position, undo forgets
;; the positions it takes back. The cells are all alike, and so are the
;; piles, so their order does not tell positions apart: a hint that names
;; "an empty pile" leads to the same code whichever empty pile takes it.
(def-save-var visited '())
(define (code-slots) (cons cells (cons tableau foundations)))
(define (remember-position!)
  (set! visited (cons (position-code (table-position) (code-slots)) visited)))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
