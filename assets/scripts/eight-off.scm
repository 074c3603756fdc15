;;; Eight Off: eight free cells, four of them filled at the deal, and eight
;;; piles of six. The tableau builds down in suit and only kings fill an
;;; empty pile; runs move as far as the free cells allow.

(load "bakers-game")

;;; Option: any card may fill an empty pile (kept across deals).
(set! kings-only #t)

(define (cell-count) 8)

(define (freecell-layout)
  (set! foundations (add-pile-row 4 2 0 'normal 'foundation))
  (set! cells (add-pile-row (cell-count) 0 1 'normal 'freecell))
  (set! tableau (add-pile-row 8 0 2 'expanded 'tableau)))

;; Six cards face up on each pile, row by row; the last four go into the
;; four leftmost cells.
(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (set! visited '())
  (freecell-layout)
  (for-each (lambda (row) (for-each (lambda (pile) (deal-face-up! pile 1)) tableau))
            (iota 6))
  (for-each (lambda (cell) (deal-face-up! cell 1)) (list-head cells 4))
  (freecell-after-move)
  (list 8 5))

;; A card goes home by itself when it is an ace or a two, or when both cards
;; of the other colour one rank lower are already home.
(define (safe-to-play? card)
  (or (<= (get-rank card) 2)
      (every (lambda (suit) (>= (foundation-rank suit) (- (get-rank card) 1)))
             (if (red? card) (list club spade) (list diamond heart)))))

(define (freecell-status)
  (set-statusbar-message
   (string-append "Free cells: " (number->string (length (empty-slots cells))))))

;;; Looking ahead -------------------------------------------------------------
;;;
;;; In suit, only one card in the deck takes a given card, and a run can go
;;; onto another card only whole: the card above its lowest card lies under
;;; it in the same pile. So a pile has at most one move onto another pile, and
;;; the look-ahead finds it by the card it needs instead of trying every pile
;;; with every part of every run. Seahaven loads this script for the same
;;; look-ahead.

;; The most positions one look-ahead may see: each costs more than in
;; FreeCell (up to sixteen sources), and a hint may search twice.
(define search-cap 300)

;; The foundations hold just the cards not in play, so the cells and piles
;; tell positions apart.
(define (search-slots) (append cells tableau))

;; Plays a move in the look-ahead. The cells are all alike: their cards are
;; kept packed to the left in the order of their keys, so that positions
;; that differ only in which cell holds what are seen once.
(define (freecell-play! move)
  (let ((card (car (get-cards (move-from move)))))
    (apply-move! move)
    (cond ((member (move-to move) cells)
           (set-cards! (move-to move) '())
           (fill-cells! (insert-by-key card (append-map get-cards cells))))
          ((member (move-from move) cells)
           (fill-cells! (append-map get-cards cells))))))

;; Cards that never need to move again while they stay: those on the card
;; one above them in suit, and kings at the foot of a pile.
(define (settled-count cards)
  (cond ((null? cards) 0)
        ((null? (cdr cards)) (if (= (get-rank (car cards)) king) 1 0))
        (else (+ (if (fits-down-in-suit? (car cards) (cadr cards)) 1 0)
                 (settled-count (cdr cards))))))

;; The finer measure the hint climbs when no card home is in sight: cards
;; home, then settled cards, then (when any card may fill one) empty piles,
;; then free cells: a line that keeps a cell free is worth more than one that
;; fills the last.
;; A king put into an empty pile settles it, so it counts as a gain.
(define (freecell-order)
  (+ (* 1000 (home-count))
     (* 10 (sum (map (lambda (p) (settled-count (get-cards p))) tableau)))
     (if kings-only 0 (* 5 (length (empty-slots tableau))))
     (length (empty-slots cells))))

(define (card-key-of card) (card-key (get-rank card) (get-suit card)))

(define (insert-by-key card held)
  (cond ((null? held) (list card))
        ((< (card-key-of card) (card-key-of (car held))) (cons card held))
        (else (cons (car held) (insert-by-key card (cdr held))))))

(define (fill-cells! held)
  (let loop ((slots cells) (held held))
    (if (pair? slots)
        (begin (set-cards! (car slots) (if (pair? held) (list (car held)) '()))
               (loop (cdr slots) (if (pair? held) (cdr held) '()))))))

;; A number for each card, to look piles up by the card on top.
(define (card-key rank suit) (+ (* 4 rank) suit))
(define (top-key slot)
  (let ((card (car (get-cards slot)))) (card-key (get-rank card) (get-suit card))))

;; The moves the look-ahead tries: a card home; a whole run onto the card
;; one above its lowest card; a run into the first empty pile when that pile
;; takes it; a top card into the first empty cell. Every one is a legal drag.
(define (freecell-moves)
  (let* ((filled (filter (lambda (p) (pair? (get-cards p))) tableau))
         (tops (map (lambda (p) (cons (top-key p) p)) filled))
         (homes (map (lambda (f) (cons (top-key f) f))
                     (filter (lambda (f) (pair? (get-cards f))) foundations)))
         (no-home (find empty-slot? foundations))
         (cell (find empty-slot? cells))
         (space (find empty-slot? tableau))
         (free (length (empty-slots cells)))
         (spaces (if kings-only 0 (- (length tableau) (length filled))))
         (onto-limit (* (+ free 1) (expt 2 spaces)))
         (space-limit (* (+ free 1) (expt 2 (max 0 (- spaces 1))))))
    (define (home-for card)
      (if (= (get-rank card) ace)
          no-home
          (let ((f (assv (card-key (- (get-rank card) 1) (get-suit card)) homes))) (and f (cdr f)))))
    (define (pile-for card)
      (let ((p (assv (card-key (+ (get-rank card) 1) (get-suit card)) tops))) (and p (cdr p))))
    ;; The counts of cards from a pile's top into the empty pile.
    (define (space-counts cards run)
      (cond ((not space) '())
            (kings-only (if (and (= (get-rank (list-ref cards (- run 1))) king)
                                 (< run (length cards)) (<= run space-limit))
                            (list run)
                            '()))
            (else (filter (lambda (n) (< n (length cards))) (iota (min run space-limit) 1)))))
    (define (from-pile p)
      (let* ((cards (get-cards p))
             (run (run-length cards fits-down-in-suit?))
             (home (home-for (car cards)))
             (onto (and (<= run onto-limit) (pile-for (list-ref cards (- run 1))))))
        (append (if home (list (make-move p 1 home)) '())
                (if onto (list (make-move p run onto)) '())
                (map (lambda (n) (make-move p n space)) (space-counts cards run))
                (if cell (list (make-move p 1 cell)) '()))))
    (define (from-cell c)
      (let* ((card (car (get-cards c)))
             (home (home-for card))
             (onto (pile-for card)))
        (append (if home (list (make-move c 1 home)) '())
                (if onto (list (make-move c 1 onto)) '())
                (if (and space (empty-pile-accepts? card)) (list (make-move c 1 space)) '()))))
    (append (append-map from-cell (filter (lambda (c) (pair? (get-cards c))) cells))
            (append-map from-pile filled))))

(define (get-options)
  (list (check-option "Any card may fill an empty pile" (not kings-only))))

(define (apply-options options)
  (set! kings-only (not (option-value options "Any card may fill an empty pile"))))

(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
