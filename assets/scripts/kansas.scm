;;; Kansas: two decks. Four foundations build up in suit from the aces and
;;; four build down in suit from the kings, one of each kind for every suit.
;;; Eight columns build down in suit; any card moves together with all the
;;; cards lying on it. Each Deal puts one card on every column.

;;; Layout (ids are set by new-game).
(define stock 0)
(define up-foundations '(1 2 3 4))
(define down-foundations '(5 6 7 8))
(define foundations '(1 2 3 4 5 6 7 8))
(define tableau '(9 10 11 12 13 14 15 16))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-double-deck)))
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! up-foundations (add-pile-row 4 2 0 'normal 'foundation))
  (set! down-foundations (add-pile-row 4 6 0 'normal 'foundation))
  (set! foundations (append up-foundations down-foundations))
  (set! tableau (add-pile-row 8 2 1 'expanded 'tableau))
  (for-each (lambda (pile) (deal-face-up! pile 1)) tableau)
  (deal-rest-face-down! stock)
  (kansas-after-move)
  (list 10 5))

;;; Rules -----------------------------------------------------------------------

;; Does one of piles hold a card of suit?
(define (suit-started? piles suit)
  (any (lambda (f) (and (not (empty-slot? f)) (= (get-suit (top-card f)) suit))) piles))

;; An empty foundation takes the starting rank of its row when no other
;; foundation of the row has that suit yet; then it follows its suit by step.
(define (row-takes? slot card row start step)
  (let ((top (top-card slot)))
    (if top
        (and (same-suit? card top) (= (get-rank card) (+ (get-rank top) step)))
        (and (= (get-rank card) start)
             (not (suit-started? row (get-suit card)))))))

(define (foundation-takes? slot card)
  (if (member slot up-foundations)
      (row-takes? slot card up-foundations ace 1)
      (row-takes? slot card down-foundations king -1)))

(define (home-for card) (find (lambda (f) (foundation-takes? f card)) foundations))

(define (tableau-fits? card top) (or (not top) (fits-down-in-suit? card top)))

;; Any face-up card of a column may be lifted with the cards on it.
(define (kansas-movable? slot cards)
  (and (member slot tableau) (all-face-up? cards)))

(define (kansas-legal? from cards to)
  (and (not (= from to))
       (kansas-movable? from cards)
       (cond ((member to foundations)
              (and (null? (cdr cards)) (foundation-takes? to (car cards))))
             ((member to tableau) (tableau-fits? (last cards) (top-card to)))
             (else #f))))

(define (kansas-after-move)
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (string-append "Deals left: " (number->string (quotient (+ (card-count stock) 7) 8)))))

;; Deal: one card face up on every column, empty ones too.
(define (kansas-deal)
  (and (not (empty-slot? stock))
       (begin (deal-to-piles! stock tableau)
              (kansas-after-move)
              #t)))

(define (do-deal-next-cards) (kansas-deal))
(define (kansas-dealable?) (not (empty-slot? stock)))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (kansas-movable? slot cards))

(define (button-released from cards to)
  (and (kansas-legal? from cards to)
       (begin (add-cards! to cards)
              (kansas-after-move)
              #t)))

(define (droppable from cards to) (kansas-legal? from cards to))

(define (button-clicked slot)
  (and (= slot stock) (kansas-deal)))

;; A double click sends the top card of a column home.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (member slot tableau) (home-for card))))
    (and home
         (begin (move-cards! slot home 1)
                (kansas-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 104))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or the stock is out and nothing useful is left.
(define (game-over)
  (and (not (game-won?))
       (or (kansas-dealable?)
           (foundation-move)
           (find-move tableau tableau-counts tableau kansas-legal? useful-move?))
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (top-one slot) (if (empty-slot? slot) '() '(1)))
(define (tableau-counts slot) (reverse (iota (card-count slot) 1)))
(define (rest-after move) (list-tail (get-cards (move-from move)) (move-count move)))

(define (foundation-move)
  (find-move tableau top-one foundations kansas-legal? (lambda (m) #t)))

;; The card the moved cards leave on top, #f when the column empties.
(define (uncovered move)
  (let ((rest (rest-after move))) (and (pair? rest) (car rest))))

(define (frees-home-card? move)
  (let ((card (uncovered move))) (and card (home-for card) #t)))

;; Was the lowest moved card already on the card it fits?
(define (sits-well? move)
  (let ((card (uncovered move)))
    (and card (fits-down-in-suit? (last (move-cards move)) card))))

(define (onto-card? move) (not (empty-slot? (move-to move))))

;; A move is useful when it uncovers a card the moved ones did not belong on,
;; empties a column onto a card, or frees a card for a foundation.
(define (useful-move? move)
  (or (frees-home-card? move)
      (and (not (sits-well? move))
           (or (onto-card? move) (uncovered move)))))

(define (kansas-slot-name slot)
  (if (member slot foundations) "an empty foundation" "an empty column"))

(define (hint)
  (let ((move (or (foundation-move)
                  (find-move tableau tableau-counts tableau kansas-legal?
                             (lambda (m) (and (onto-card? m) (frees-home-card? m))))
                  (find-move tableau tableau-counts tableau kansas-legal?
                             (lambda (m) (and (onto-card? m) (not (sits-well? m)))))
                  (find-move tableau tableau-counts (empty-slots tableau) kansas-legal?
                             frees-home-card?)))
        (late-move (lambda ()
                     (find-move tableau tableau-counts tableau kansas-legal? useful-move?))))
    (cond (move (hint-for-move move kansas-slot-name))
          ((kansas-dealable?) (hint-text "Deal a card onto every column."))
          ((late-move) (hint-for-move (late-move) kansas-slot-name))
          (else (hint-text "No moves are left. Undo some moves or start a new game.")))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable kansas-dealable?)
