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
;; the first card of each four goes at the bottom.
(define (redealt-piles)
  (let loop ((cards (append-map (lambda (pile) (reverse (get-cards pile))) tableau))
             (piles tableau)
             (result '()))
    (if (null? piles)
        (reverse result)
        (let ((n (min 4 (length cards))))
          (loop (list-tail cards n) (cdr piles)
                (cons (reverse (list-head cards n)) result))))))

(define (redeal-changes?)
  (not (equal? (redealt-piles) (map get-cards tableau))))

(define (redeals-left?)
  (or (not limit-redeals) (< FLIP-COUNTER redeal-limit)))

(define (cruel-dealable?) (and (redeals-left?) (redeal-changes?)))

;; The Deal button: off too once the game has ended.
(define (deal-offered?) (and (cruel-dealable?) (game-over)))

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
  (and (legal? from cards to)
       (begin (add-cards! to cards)
              (after-move)
              #t)))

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
       (not (eq? (cruel-search) 'exhausted))))

(define (get-options)
  (list (check-option "Perseverance-style redeal limit" limit-redeals)))

(define (apply-options options)
  (set! limit-redeals (option-value options "Perseverance-style redeal limit")))

(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (top-one slot) (if (empty-slot? slot) '() '(1)))

(define (any-move)
  (find-move tableau top-one (append foundations tableau) legal? (lambda (m) #t)))

(define (rest-after move) (list-tail (get-cards (move-from move)) (move-count move)))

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

(define (search-moves)
  (let ((tops (map (lambda (p) (cons p (top-card p)))
                   (filter (lambda (p) (not (empty-slot? p))) tableau))))
    (append
     (append-map
      (lambda (from)
        (let* ((card (cdr from))
               (home (foundation-for card foundations)))
          (append (if home (list (make-move (car from) 1 home)) '())
                  (append-map (lambda (to)
                                (if (fits-down-in-suit? card (cdr to))
                                    (list (make-move (car from) 1 (car to)))
                                    '()))
                              tops))))
      tops)
     (if (and (search-redeals-left?) (redeal-changes?)) (list (redeal-move)) '()))))

(define (search-play! move)
  (if (redeal-move? move)
      (begin (for-each set-cards! tableau (redealt-piles))
             (if limit-redeals (add-card! stock (make-card joker club))))
      (apply-move! move)))

(define (home-count) (total-cards foundations))

;; The end test, the Deal button and the hint ask in the same position: the
;; last answer is kept with the position it was for.
(define search-memo-key #f)
(define search-memo-answer #f)

;; The first move of a shortest line to another card home, 'exhausted when
;; there is none, 'unknown when the cap came first.
(define (cruel-search)
  (let ((key (cons (and limit-redeals FLIP-COUNTER) (map get-cards (append foundations tableau)))))
    (if (not (equal? key search-memo-key))
        (begin
          (set! search-memo-answer
                (search-progress (append (if limit-redeals (list stock) '()) foundations tableau)
                                 search-moves search-play! home-count (home-count) #f search-cap))
          (set! search-memo-key key)))
    search-memo-answer))

(define (hint)
  (let ((found (cruel-search))
        (home (find-move tableau top-one foundations legal? (lambda (m) #t))))
    (cond (home (hint-for-move home (lambda (slot) "an empty foundation")))
          ((and (pair? found) (redeal-move? found)) (hint-text "Redeal the piles."))
          ((pair? found) (hint-for-move found (lambda (slot) "an empty foundation")))
          ((eq? found 'exhausted)
           (hint-text "No moves are left. Undo some moves or start a new game."))
          ;; Past the search's reach: the old rules of thumb.
          ((find-move tableau top-one tableau legal? uncovers-home-card?)
           (hint-for-move (find-move tableau top-one tableau legal? uncovers-home-card?)
                          (lambda (slot) "an empty foundation")))
          ((find-move tableau top-one tableau legal? not-shuffling?)
           (hint-for-move (find-move tableau top-one tableau legal? not-shuffling?)
                          (lambda (slot) "an empty foundation")))
          ((cruel-dealable?) (hint-text "Redeal the piles."))
          ((any-move) (hint-for-move (any-move) (lambda (slot) "an empty foundation")))
          (else (hint-text "No moves are left. Undo some moves or start a new game.")))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable deal-offered?)
