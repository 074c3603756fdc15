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
  (for-each (lambda (row) (for-each (lambda (pile) (deal-face-up! pile 1)) tableau))
            (iota 5))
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
  (and (legal? from cards to)
       (begin (add-cards! to cards)
              (after-move)
              #t)))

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

(define (top-one slot) (if (empty-slot? slot) '() '(1)))

;; Every count of cards that may be lifted, deepest first.
(define (all-counts slot)
  (if (member slot tableau)
      (reverse (iota (card-count slot) 1))
      (top-one slot)))

(define (rest-after move) (list-tail (get-cards (move-from move)) (move-count move)))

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
        (hint-text "No moves are left. Undo some moves or start a new game."))))

;;; Looking ahead ---------------------------------------------------------------
;;;
;;; The end test and the hint look for the next card that can go home with a
;;; bounded breadth-first search over legal moves (search-progress in the
;;; library). The game is over when no line of moves sends another card home.
;;; The hint names the first move of a shortest line that does: each hint
;;; followed brings that card a move nearer, and cards never leave the
;;; foundations, so the hints never come back to a position.

;; The most positions one look-ahead may see.
(define search-cap 2500)

(define (home-count) (total-cards foundations))
(define (search-slots) (append cells foundations tableau))

(define (move-if-legal from n to)
  (if (legal? from (list-head (get-cards from) n) to) (list (make-move from n to)) '()))

;; The moves the look-ahead tries: a card home; a card with what lies on it
;; onto a pile where it fits, or a king with its load into the first empty
;; pile; a top card into the first open cell. Empty piles are all alike, and
;; so are open cells, so one of each stands for all.
(define (across-moves)
  (let* ((filled (filter (lambda (p) (not (empty-slot? p))) tableau))
         (tops (map (lambda (p) (cons p (top-card p))) filled))
         (space (find empty-slot? tableau))
         (cell (find open-cell? cells)))
    (append
     (append-map
      (lambda (from)
        (let ((card (top-card from)))
          (append (let ((home (foundation-for card foundations)))
                    (if home (list (make-move from 1 home)) '()))
                  (append-map (lambda (top)
                                (if (fits-down-in-suit? card (cdr top))
                                    (move-if-legal from 1 (car top))
                                    '()))
                              tops)
                  (if space (move-if-legal from 1 space) '()))))
      (filter (lambda (c) (not (empty-slot? c))) cells))
     (append-map
      (lambda (from)
        (let* ((cards (get-cards from))
               (size (length cards))
               (home (foundation-for (car cards) foundations)))
          (append
           (if home (list (make-move from 1 home)) '())
           (if cell (move-if-legal from 1 cell) '())
           (append-map
            (lambda (n)
              (let ((card (list-ref cards (- n 1))))
                (append (append-map (lambda (top)
                                      (if (fits-down-in-suit? card (cdr top))
                                          (move-if-legal from n (car top))
                                          '()))
                                    tops)
                        (if (and space (< n size) (= (get-rank card) king))
                            (move-if-legal from n space)
                            '()))))
            (iota size 1)))))
      filled))))

;; The first move of a shortest line to one more card home, 'exhausted when
;; there is none, 'unknown when the cap came first.
(define (across-search)
  (search-progress (search-slots) across-moves apply-move! home-count
                   (home-count) #f search-cap))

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

;; The move the hint names, or #f when the game is over. When the search
;; cannot see a card home, a shortest line that raises across-order without
;; ever lowering it, which cannot go round in a circle either; rules of thumb
;; only when that too is out of sight.
(define (hint-move-to-play)
  (climbing-hint-move (search-slots) across-moves apply-move! across-order
                      (home-count) across-search rule-of-thumb-move))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
