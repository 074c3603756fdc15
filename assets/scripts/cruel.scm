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

;; #f ends the game: it is won, or no card can move and a redeal would lay
;; the piles out as they are (or no redeal is left).
(define (game-over)
  (and (not (game-won?))
       (or (any-move) (cruel-dealable?))
       #t))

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

(define (hint)
  (let ((move (or (find-move tableau top-one foundations legal? (lambda (m) #t))
                  (find-move tableau top-one tableau legal? uncovers-home-card?)
                  (find-move tableau top-one tableau legal? not-shuffling?))))
    (cond (move (hint-for-move move (lambda (slot) "an empty foundation")))
          ((cruel-dealable?) (hint-text "Redeal the piles."))
          ((any-move) (hint-for-move (any-move) (lambda (slot) "an empty foundation")))
          (else (hint-text "No moves are left. Undo some moves or start a new game.")))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable cruel-dealable?)
