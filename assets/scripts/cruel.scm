;;; Cruel: the aces start on the foundations; the other 48 cards lie face up
;;; in twelve piles of four. Piles build down in suit, one card at a time,
;;; and an emptied pile is not filled by play. The Deal action gathers the
;;; piles in order, without shuffling, and deals them out again in fours.

;;; Option: kept across deals, not saved with the position.
(define limit-redeals #f)   ; two redeals only

(define redeal-limit 2)

;;; Layout (ids are set by new-game).
(define stock 0)
(define foundations '(1 2 3 4))
(define tableau (iota 12 5))

(define (layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! foundations (add-pile-row 4 4 0 'normal 'foundation))
  (set! tableau (add-pile-row 12 0 1 'expanded 'tableau)))

(define (new-game)
  (clear-table)
  (layout)
  (for-each (lambda (f suit) (add-card! f (make-visible (make-card ace suit))))
            foundations (list club diamond heart spade))
  (set! DECK (shuffle-deck (filter (lambda (card) (> (get-rank card) ace))
                                   (make-standard-deck))))
  (for-each (lambda (pile) (deal-face-up! pile 4)) tableau)
  (after-move)
  (list 12 4))

;;; Redeal ----------------------------------------------------------------------

;; The piles after a redeal, top card first: every card of the tableau, pile
;; by pile from the first, each pile from its bottom card up, cut into fours;
;; the first card of each four goes at the bottom. Read backwards (the last
;; pile's top card first) that order is cut from its end: the short four
;; first, and each piece is then a new pile, top card first, from the last.
(define (redealt-piles)
  (let* ((cards (apply append (reverse (map get-cards tableau))))
         (n (length cards))
         (fours (quotient (+ n 3) 4)))
    (append (cut-fours cards (- n (* 4 (- fours 1))) '())
            (make-list (- (length tableau) fours) '()))))

(define (cut-fours cards first piles)
  (if (null? cards)
      piles
      (cut-fours (list-tail cards first) 4 (cons (list-head cards first) piles))))

;; A redeal changes nothing when the piles are already cut into fours: full
;; piles, then at most one shorter one, then empty ones.
(define (redeal-changes?) (not (cut-in-fours? tableau)))
(define (cut-in-fours? piles)
  (cond ((null? piles) #t)
        ((= (card-count (car piles)) 4) (cut-in-fours? (cdr piles)))
        (else (and (< (card-count (car piles)) 4) (every empty-slot? (cdr piles))))))

(define (redeals-left?)
  (or (not limit-redeals) (< FLIP-COUNTER redeal-limit)))

(define (cruel-dealable?) (and (redeals-left?) (redeal-changes?)))

;; The Deal button: off too once the game has ended.
(define (deal-offered?) (and (cruel-dealable?) (not (game-ended?))))

(define (redeal!)
  (and (cruel-dealable?)
       (begin (for-each set-cards! tableau (redealt-piles))
              (set! FLIP-COUNTER (+ FLIP-COUNTER 1))
              (after-move)
              #t)))

(define (do-deal-next-cards) (redeal!))

;;; Rules -----------------------------------------------------------------------

(define (legal? from cards to)
  (and (not (= from to))
       (member from tableau)
       (= (length cards) 1)
       (cond ((member to foundations) (foundation-accepts? to (car cards)))
             ((member to tableau)
              (and (not (empty-slot? to)) (fits-down-in-suit? (car cards) (top-card to))))
             (else #f))
       #t))

(define (after-move)
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (string-append "Foundations: " (number->string (total-cards foundations))
                  "/52  Redeals: " (number->string FLIP-COUNTER)
                  (if limit-redeals
                      (string-append " of " (number->string redeal-limit))
                      ""))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (member slot tableau) (= (length cards) 1)))

(define (button-released from cards to)
  (drop-cards! legal? after-move from cards to))

(define (droppable from cards to) (legal? from cards to))

;; A click on the redeal spot redeals.
(define (button-clicked slot)
  (and (= slot stock) (redeal!)))

(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (member slot tableau) (foundation-for card foundations))))
    (and home
         (begin (move-cards! slot home 1)
                (after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or no line of moves and redeals can bring
;; another card home (see Looking ahead). Redeals never shuffle, so a deal
;; may go on moving and redealing for ever without a card going home: such
;; a deal is dead too, not only one where nothing can move.
(define (game-over)
  (and (not (game-won?))
       (or (home-move) (not (eq? (home-search) 'exhausted)))))

(define (get-options)
  (list (check-option "Perseverance-style redeal limit" limit-redeals)))

(define (apply-options options)
  (set! limit-redeals (option-value options "Perseverance-style redeal limit")))

(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (any-move)
  (find-move tableau top-one (append foundations tableau) legal? (lambda (m) #t)))

(define (uncovers-home-card? move)
  (let ((rest (rest-after move)))
    (and (pair? rest) (foundation-for (car rest) foundations))))

;; The moved card does not already lie on the card above it in suit.
(define (not-shuffling? move)
  (let ((rest (rest-after move)))
    (or (null? rest) (not (fits-down-in-suit? (car (move-cards move)) (car rest))))))

;;; Looking ahead ---------------------------------------------------------------
;;;
;;; The end test and the hint look for the next card home with the library's
;;; bounded breadth-first search over the moves and the redeal. The hint
;;; names the first step of a shortest line: each hint followed brings that
;;; card a step nearer, and cards never leave the foundations, so the hints
;;; never come back to a position.

;; The most positions one look-ahead may see.
(define search-cap 250)

;; The redeal, as a move of the search: from the redeal spot onto itself.
(define (redeal-move) (make-move stock 0 stock))
(define (redeal-move? move) (= (move-from move) stock))

;; With the redeals limited, the search counts those its line has used as
;; cards on the redeal spot, which is always empty on the table.
(define (search-redeals-left?)
  (or (not limit-redeals) (< (+ FLIP-COUNTER (card-count stock)) redeal-limit)))

;; Every move of a top card home or onto the card one above it in suit, and
;; the redeal when it changes something. The piles a card may go on are
;; found in a table of the top cards by suit and rank: the search asks for
;; the moves of every position it sees; where each suit goes home next is
;; read once per position too.
(define (search-moves)
  (let ((tops (make-vector 56 #f)))
    (note-tops! tableau tops)
    (append (moves-from tableau tops (foundation-needs foundations) '())
            (if (and (search-redeals-left?) (redeal-changes?)) (list (redeal-move)) '()))))

(define (card-index card) (+ (* 14 (get-suit card)) (get-rank card)))

(define (note-tops! piles tops)
  (if (pair? piles)
      (let ((card (top-card (car piles))))
        (if card (vector-set! tops (card-index card) (car piles)))
        (note-tops! (cdr piles) tops))))

(define (moves-from piles tops needs moves)
  (if (null? piles)
      (reverse moves)
      (moves-from (cdr piles) tops needs
                  (let ((card (top-card (car piles))))
                    (if card (card-moves (car piles) card tops needs moves) moves)))))

(define (card-moves from card tops needs moves)
  (let* ((suit (get-suit card))
         (home (and (= (get-rank card) (vector-ref (car needs) suit)) (vector-ref (cdr needs) suit)))
         (onto (and (< (get-rank card) king) (vector-ref tops (+ (card-index card) 1))))
         (moves (if home (cons (make-move from 1 home) moves) moves)))
    (if onto (cons (make-move from 1 onto) moves) moves)))

;; A top card that can go home now, as a move, or #f.
(define (home-move) (find-move tableau top-one foundations legal? (lambda (m) #t)))

(define (search-play! move)
  (if (redeal-move? move)
      (begin (for-each set-cards! tableau (redealt-piles))
             (if limit-redeals (add-card! stock (make-card joker club))))
      (let ((cards (get-cards (move-from move))))
        (set-cards! (move-from move) (cdr cards))
        (set-cards! (move-to move) (cons (car cards) (get-cards (move-to move)))))))

(define (home-count) (total-cards foundations))

;; The first move of a shortest line to another card home, 'exhausted when
;; there is none, 'unknown when the cap came first. The end test, the Deal
;; button and the hint ask in the same position: the last answer is kept
;; with the position (and the redeals used, when they are limited).
(define (search-slots) (append (if limit-redeals (list stock) '()) foundations tableau))

(define (cruel-search)
  (searcher 'slots (search-slots) 'moves search-moves 'play search-play! 'measure home-count
            'cap search-cap))

(define (home-search)
  (remembered 'home (cons (and limit-redeals FLIP-COUNTER) (position-key #f (search-slots)))
              (lambda () (search-progress (cruel-search)))))

(define (hint)
  (let* ((home (home-move))
         (found (or home (home-search))))
    (cond (home (hint-for-move home (lambda (slot) "an empty foundation")))
          ((and (pair? found) (redeal-move? found)) (hint-text "Redeal the piles."))
          ((pair? found) (hint-for-move found (lambda (slot) "an empty foundation")))
          ((eq? found 'exhausted)
           (no-move-hint))
          ;; Past the search's reach: the old rules of thumb.
          ((find-move tableau top-one tableau legal? uncovers-home-card?)
           (hint-for-move (find-move tableau top-one tableau legal? uncovers-home-card?)
                          (lambda (slot) "an empty foundation")))
          ((find-move tableau top-one tableau legal? not-shuffling?)
           (hint-for-move (find-move tableau top-one tableau legal? not-shuffling?)
                          (lambda (slot) "an empty foundation")))
          ((cruel-dealable?) (hint-text "Redeal the piles."))
          ((any-move) (hint-for-move (any-move) (lambda (slot) "an empty foundation")))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable deal-offered?)
