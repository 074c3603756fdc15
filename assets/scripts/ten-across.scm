;;; Ten Across: ten piles of five face-up cards and two cells that start with
;;; a card each. Piles build down in suit; any card moves together with the
;;; cards lying on it, in whatever order they are, when the card fits the
;;; target. Only kings (with what lies on them) fill an empty pile.

;;; Option: kept across deals, not saved with the position.
(define cells-reusable #t)   ; an emptied cell may take a card again

;;; Layout (ids are set by new-game).
(define cells '(0 1))
(define foundations '(2 3 4 5))
(define tableau '(6 7 8 9 10 11 12 13 14 15))

(define (layout)
  (set! cells (add-pile-row 2 0 0 'normal 'freecell))
  (set! foundations (add-pile-row 4 6 0 'normal 'foundation))
  (set! tableau (add-pile-row 10 0 1 'expanded 'tableau)))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (layout)
  (deal-rows-face-up! tableau 5)
  (for-each (lambda (cell) (deal-face-up! cell 1)) cells)
  (after-move)
  (list 10 4))

;;; Rules -----------------------------------------------------------------------

(define (movable? slot cards)
  (cond ((member slot tableau) (all-face-up? cards))
        ((member slot cells) (= (length cards) 1))
        (else #f)))

;; Both cells start full, so without reuse an empty cell is closed for good.
(define (open-cell? slot) (and cells-reusable (empty-slot? slot)))

(define (legal? from cards to)
  (and (not (= from to))
       (movable? from cards)
       (let ((card (last cards)))
         (cond ((member to foundations)
                (and (= (length cards) 1) (foundation-accepts? to card)))
               ((member to cells)
                (and (= (length cards) 1) (member from tableau) (open-cell? to)))
               ((member to tableau)
                (if (empty-slot? to)
                    (= (get-rank card) king)
                    (fits-down-in-suit? card (top-card to))))
               (else #f)))
       #t))

;; Building down in suit, only the card one lower of the same suit could
;; ever go on a card; it is home when this one fits, so every card that fits
;; goes home by itself.
(define (after-move)
  (auto-play! (append cells tableau) foundations (lambda (card) #t))
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (string-append "Free cells: " (number->string (count-if open-cell? cells)))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (movable? slot cards))

(define (button-released from cards to)
  (drop-cards! legal? after-move from cards to))

(define (droppable from cards to) (legal? from cards to))

(define (button-clicked slot) #f)

;; A double click sends the top card home, or else into an open cell.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (target (and card (not (member slot foundations))
                      (or (foundation-for card foundations)
                          (and (member slot tableau) (find open-cell? cells))))))
    (and target
         (begin (move-cards! slot target 1)
                (after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or no line of moves can send another card
;; home (see Looking ahead).
(define (game-over)
  (and (not (game-won?))
       (not (eq? (across-search) 'exhausted))))

(define (get-options)
  (list (check-option "Cells can be reused" cells-reusable)))

(define (apply-options options)
  (set! cells-reusable (option-value options "Cells can be reused")))

(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

;; Every count of cards that may be lifted, deepest first.
(define (all-counts slot)
  (if (member slot tableau)
      (reverse (iota (card-count slot) 1))
      (top-one slot)))

(define (pointless? move)
  (and (empty-slot? (move-to move)) (null? (rest-after move))))

(define (onto-card? move) (not (empty-slot? (move-to move))))

;; The move turns up a card that can go home, or empties a pile.
(define (exposes? move)
  (let ((rest (rest-after move)))
    (or (null? rest) (foundation-for (car rest) foundations))))

;; The moved group does not already lie on the card it would fit.
(define (not-shuffling? move)
  (let ((rest (rest-after move)))
    (or (null? rest)
        (not (fits-down-in-suit? (last (move-cards move)) (car rest))))))

(define (slot-name slot)
  (cond ((member slot cells) "an empty cell")
        ((member slot tableau) "an empty pile")
        (else "an empty foundation")))

;; Rules of thumb, for when the search cannot see the next card home.
(define (rule-of-thumb-move)
  (let ((move (or (find-move (append cells tableau) top-one foundations legal? (lambda (m) #t))
                  (find-move cells top-one tableau legal? (lambda (m) #t))
                  (find-move tableau all-counts tableau legal?
                             (lambda (m) (and (onto-card? m) (exposes? m))))
                  (find-move tableau all-counts (empty-slots tableau) legal?
                             (lambda (m) (not (pointless? m))))
                  (find-move tableau all-counts tableau legal?
                             (lambda (m) (and (onto-card? m) (not-shuffling? m))))
                  (find-move tableau top-one cells legal? (lambda (m) #t)))))
    move))

(define (hint)
  (let ((move (hint-move-to-play)))
    (if move
        (hint-for-move move slot-name)
        (no-move-hint))))

;;; Looking ahead ---------------------------------------------------------------
;;;
;;; The end test and the hint look for the next card that can go home with one
;;; bounded breadth-first search over legal moves (search-progress in the
;;; library), whose answer the hint after a move reuses. The game is over when
;;; no line of moves sends another card home. The hint names the first move of
;;; a shortest line that does: each hint followed brings that card a move
;;; nearer, and cards never leave the foundations, so the hints never come
;;; back to a position.

;; The most positions the end test's look-ahead may see, so that a move stays
;; within a frame or two; the hint looks further when that is not enough, and
;; climbs where even that cannot see a card home.
(define end-test-cap 300)
(define search-cap 1000)
(define climb-cap 800)

(define (home-count) (total-cards foundations))
(define (search-slots) (append cells foundations tableau))

;; Cards by suit and rank, so that the pile whose top card a card fits on is
;; found by looking it up instead of trying every pile: a card is looked up
;; at its own number plus one, a king at a number no card has. The look-ahead
;; reads it for every card of every position it sees, so it reads the card's
;; fields directly (rank, then suit).
(define (card-number card) (+ (* 14 (cadr card)) (car card)))

;; A vector by card number: at a tableau pile's top card, that pile; past 57,
;; at the card each foundation takes next, that foundation (an ace: the first
;; empty foundation, at ace-home). mark-tops! returns the first empty pile,
;; or #f.
(define ace-home 0)

(define (mark-tops! onto piles space)
  (if (null? piles)
      space
      (let ((cards (get-cards (car piles))))
        (if (pair? cards) (vector-set! onto (card-number (car cards)) (car piles)))
        (mark-tops! onto (cdr piles) (or space (and (null? cards) (car piles)))))))

(define (mark-homes! onto homes)
  (if (pair? homes)
      (let ((cards (get-cards (car homes))))
        (if (pair? cards)
            (if (< (caar cards) king) (vector-set! onto (+ 57 (card-number (car cards)) 1) (car homes)))
            (if (not (vector-ref onto ace-home)) (vector-set! onto ace-home (car homes))))
        (mark-homes! onto (cdr homes)))))

;; The foundation card goes home to, or #f.
(define (home-for card onto)
  (if (= (car card) ace)
      (vector-ref onto ace-home)
      (vector-ref onto (+ 57 (card-number card)))))

(define (home-moves from card onto)
  (let ((home (home-for card onto)))
    (if home (list (make-move from 1 home)) '())))

;; A cell card: home, onto the pile it fits, or a king into an empty pile.
(define (cell-moves from onto space cell)
  (let ((card (top-card from)))
    (if (not card)
        '()
        (let ((to (vector-ref onto (+ (card-number card) 1))))
          (append (home-moves from card onto)
                  (if to (list (make-move from 1 to)) '())
                  (if (and space (= (get-rank card) king)) (list (make-move from 1 space)) '()))))))

;; Each card of a pile (n counts the cards lifted with it, itself included):
;; onto the pile it fits, or a king that does not lie bottom already into an
;; empty pile.
(define (lift-moves from cards n onto space)
  (if (null? cards)
      '()
      (let ((to (vector-ref onto (+ (card-number (car cards)) 1)))
            (rest (lift-moves from (cdr cards) (+ n 1) onto space)))
        (cond ((and to (not (= to from))) (cons (make-move from n to) rest))
              ((and space (= (car (car cards)) king) (pair? (cdr cards)))
               (cons (make-move from n space) rest))
              (else rest)))))

(define (pile-moves from onto space cell)
  (let ((cards (get-cards from)))
    (if (null? cards)
        '()
        (append (home-moves from (car cards) onto)
                (if cell (list (make-move from 1 cell)) '())
                (lift-moves from cards 1 onto space)))))

(define (moves-from slots each onto space cell)
  (if (null? slots)
      '()
      (append (each (car slots) onto space cell) (moves-from (cdr slots) each onto space cell))))

;; The moves the look-ahead tries: a card home; a card with what lies on it
;; onto a pile where it fits, or a king with its load into the first empty
;; pile; a top card into the first open cell. Empty piles are all alike, and
;; so are open cells, so one of each stands for all.
(define (across-moves)
  (let* ((onto (make-vector (* 2 57) #f))
         (space (mark-tops! onto tableau #f))
         (cell (find open-cell? cells)))
    (mark-homes! onto foundations)
    (append (moves-from cells cell-moves onto space cell)
            (moves-from tableau pile-moves onto space cell))))

;; The look-ahead: the moves above, played as on the table, cards home as
;; progress.
(define (ten-across-search)
  (searcher 'slots (search-slots) 'moves across-moves 'play apply-move! 'measure home-count
            'cap search-cap))

;; The first move of a shortest line to one more card home, 'exhausted when
;; there is none, 'unknown when the cap came first. The end test after a move
;; and the hint that follows ask it in the same position.
(define (across-search)
  (remembered 'across (cons cells-reusable (position-code (table-position) (search-slots)))
              (lambda () (home-line end-test-cap))))

(define (home-line cap) (search-progress-line (ten-across-search) 'cap cap))

;; A move on the table, with the cards it lets go home.
(define (across-play! move)
  (apply-move! move)
  (auto-play! (append cells tableau) foundations (lambda (card) #t)))

;; How many cards of the pile (top first) lie on the card one above in suit.
(define (built-pairs cards)
  (if (or (null? cards) (null? (cdr cards)))
      0
      (+ (if (fits-down-in-suit? (car cards) (cadr cards)) 1 0) (built-pairs (cdr cards)))))

;; A finer measure for when the next card home is out of sight: cards home
;; first, then cards built in suit, then empty piles.
(define (across-order)
  (+ (* 1000 (home-count))
     (* 10 (sum (map (lambda (p) (built-pairs (get-cards p))) tableau)))
     (* 5 (length (empty-slots tableau)))))

;; Where the next card home is out of sight: a shortest line that raises
;; across-order without ever lowering it, which cannot go round in a circle;
;; else the rules of thumb, or the move that leaves the best order, so long
;; as it leads to a position the game has not been in.
(define (climb-or-thumb)
  (let* ((now (across-order))
         (climb (search-progress (ten-across-search) 'measure across-order 'goal now 'floor now
                                 'cap climb-cap))
         (move (and (not (pair? climb)) (rule-of-thumb-move))))
    (cond ((pair? climb) climb)
          ((and move (not (leads-back? (ten-across-search) move))) move)
          (else (fresh-move (ten-across-search) 'measure across-order)))))

;; The move the hint names, or #f when the game is over: the next move of a
;; line home found before, else of a shortest line home; where the end test
;; could not see that far, the line a search four times as large finds, kept
;; so that the hints follow it home. None of them leads back to a position
;; the game has been in.
(define (hint-move-to-play)
  (let ((found (across-search)))
    (and (not (eq? found 'exhausted))
         (avoiding (search-slots) (lambda () (hint-along found))))))

(define (hint-along found)
  (let ((kept (following-line))
        (fresh (lambda (move)
                 (and move (<= (move-count move) (card-count (move-from move)))
                      (legal? (move-from move) (move-cards move) (move-to move))
                      (not (leads-back? (ten-across-search) move)) move))))
    (or (fresh kept)
        (and (pair? found) (fresh (car found)))
        (let ((line (if (eq? found 'unknown) (home-line search-cap) found)))
          (if (and (pair? line) (fresh (car line)))
              (begin (keep-line! line (all-cards) across-play!) (car line))
              (climb-or-thumb))))))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
