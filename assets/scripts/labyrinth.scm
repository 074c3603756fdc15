;;; Labyrinth: the aces start the foundations; the rest of the deck is dealt
;;; in rows of eight below them. A card can go home when nothing lies next to
;;; it above or below: the top row, the newest row, and every card beside a
;;; gap above or below are free. Gaps in the top row refill from the stock.

;;; Options: kept across deals, not saved with the position.
(define last-resort #t)   ; once per game, any one card may go home when stuck

;;; Layout (ids are set by new-game): cell of column c, row r is grid slot 8r + c.
(define stock 0)
(define foundations '(1 2 3 4))
(define grid '())

;;; Position: rows dealt so far, and whether the last-resort move was used.
(def-save-var rows-dealt 1)
(def-save-var resort-used #f)

(define (labyrinth-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! foundations (add-pile-row 4 2 0 'normal 'foundation))
  (set! grid (append-map (lambda (row) (add-pile-row 8 0 (+ row 1) 'normal 'tableau)) (iota 6))))

(define (cell row col) (list-ref grid (+ (* row 8) col)))
(define (top-row) (list-head grid 8))

(define (new-game)
  (clear-table)
  (labyrinth-layout)
  (for-each (lambda (pile suit) (add-card! pile (make-visible (make-card ace suit))))
            foundations (list club diamond heart spade))
  (set! DECK (shuffle-deck (filter (lambda (card) (> (get-rank card) ace))
                                   (make-standard-deck))))
  (deal-rest-face-down! stock)
  (deal-to-piles! stock (top-row))
  (set! rows-dealt 1)
  (set! resort-used #f)
  (labyrinth-after-move)
  (list 8 7))

;;; Rules -----------------------------------------------------------------------

;; Is a card in slot free: in the top row, or with no card directly above
;; it or directly below it?
(define (open-at? slot)
  (let* ((i (- slot (car grid)))
         (row (quotient i 8))
         (col (modulo i 8)))
    (or (= row 0)
        (empty-slot? (cell (- row 1) col))
        (= row 5)
        (empty-slot? (cell (+ row 1) col)))))

(define (free? slot) (and (not (empty-slot? slot)) (open-at? slot)))

;; Stuck: the stock is out and no free card fits a foundation.
(define (stuck?)
  (and (empty-slot? stock)
       (not (any (lambda (slot) (and (free? slot) (foundation-for (top-card slot) foundations)))
                 grid))))

(define (resort-open?) (and last-resort (not resort-used) (stuck?)))

;; The last resort judged with the lifted cards back in place: lifting a
;; card frees its neighbors, which must not make the game look unstuck.
(define (resort-open-before-lift? from cards)
  (add-cards! from cards)
  (let ((open (resort-open?)))
    (remove-cards! from (length cards))
    open))

(define (labyrinth-legal? from cards to)
  (and (member from grid)
       (= (length cards) 1)
       (member to foundations)
       (foundation-accepts? to (car cards))
       (or (open-at? from) (resort-open-before-lift? from cards))))

;; card, already taken off slot, goes onto a foundation; a card that was not
;; free uses up the last resort.
(define (play-home! slot card to)
  (if (not (open-at? slot)) (set! resort-used #t))
  (add-card! to card)
  (labyrinth-after-move)
  #t)

(define (labyrinth-after-move)
  (for-each (lambda (slot)
              (if (and (empty-slot? slot) (not (empty-slot? stock)))
                  (add-card! slot (make-visible (remove-card! stock)))))
            (top-row))
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (string-append "Stock left: " (number->string (card-count stock)))))

;; Deal: the next row below the rows dealt so far.
(define (labyrinth-dealable?) (and (not (empty-slot? stock)) (< rows-dealt 6)))

(define (labyrinth-deal)
  (and (labyrinth-dealable?)
       (begin (deal-to-piles! stock (map (lambda (col) (cell rows-dealt col)) (iota 8)))
              (set! rows-dealt (+ rows-dealt 1))
              (labyrinth-after-move)
              #t)))

(define (do-deal-next-cards) (labyrinth-deal))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (member slot grid) (= (length cards) 1)
       (or (free? slot) (resort-open?))))

(define (button-released from cards to)
  (and (labyrinth-legal? from cards to)
       (play-home! from (car cards) to)))

(define (droppable from cards to) (labyrinth-legal? from cards to))

(define (button-clicked slot) (and (= slot stock) (labyrinth-deal)))

(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (member slot grid) (or (free? slot) (resort-open?))
                    (foundation-for card foundations))))
    (and home (play-home! slot (remove-card! slot) home))))

(define (winning-game) (all-cards-on? foundations 52))

(define (game-over)
  (and (not (winning-game))
       (or (not (stuck?))
           (and (resort-open?)
                (any (lambda (slot) (and (not (empty-slot? slot))
                                         (foundation-for (top-card slot) foundations)))
                     grid)))
       #t))

(define (get-options) (list (check-option "Last-resort move" last-resort)))
(define (apply-options options) (set! last-resort (option-value options "Last-resort move")))
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

(define (goes-home? slot)
  (and (not (empty-slot? slot)) (foundation-for (top-card slot) foundations)))

;; Would taking the card off slot free a neighbor that could then go home?
(define (releases-play? slot)
  (let* ((i (- slot (car grid)))
         (row (quotient i 8))
         (col (modulo i 8))
         (home (foundation-for (top-card slot) foundations))
         (next-fits? (lambda (other)
                       (let ((card (top-card other)))
                         (and card (not (free? other))
                              (or (fits-up-in-suit? card (top-card slot))
                                  (any (lambda (f) (and (not (eqv? f home))
                                                        (foundation-accepts? f card)))
                                       foundations)))))))
    (or (and (> row 0) (next-fits? (cell (- row 1) col)))
        (and (< row 5) (next-fits? (cell (+ row 1) col))))))

(define (card-hint slot)
  (let ((card (top-card slot)))
    (hint-move (card-name card) (card-name (top-card (foundation-for card foundations))))))

(define (hint)
  (let* ((playable (filter (lambda (s) (and (free? s) (goes-home? s))) grid))
         (slot (or (find releases-play? playable)
                   (find (lambda (s) (member s (top-row))) playable)
                   (and (pair? playable) (car playable)))))
    (cond (slot (card-hint slot))
          ((labyrinth-dealable?) (hint-text "Deal a new row of cards."))
          ((resort-open?)
           (let* ((blocked (filter goes-home? grid))
                  (best (or (find releases-play? blocked) (and (pair? blocked) (car blocked)))))
             (if best
                 (card-hint best)
                 (no-move-hint))))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable labyrinth-dealable?)
