;;; Kings Audience: sixteen cards wait in the antechamber round a square
;;; chamber. A king and queen of one suit, both free, enter the chamber
;;; together and stay there; a jack and ace of one suit enter together and
;;; start a foundation that builds down in suit from the jack to the two.
;;; A cell of the antechamber left empty is refilled from the waste or stock.

;;; Layout (ids are set by new-game).
(define antechamber '())
(define royals '())
(define jack-piles '())
(define stock 0)
(define waste 1)

;; The border of a five by five square, clockwise from the top left corner.
(define border-places
  '((0 0) (1 0) (2 0) (3 0) (4 0) (4 1) (4 2) (4 3)
    (4 4) (3 4) (2 4) (1 4) (0 4) (0 3) (0 2) (0 1)))

(define (audience-layout)
  (set! antechamber (map (lambda (p) (add-pile (car p) (cadr p) 'normal 'reserve)) border-places))
  (set! royals (map (lambda (p) (add-pile (car p) (cadr p) 'normal 'foundation))
                    '((1 1) (3 1) (1 3) (3 3))))
  (set! jack-piles (map (lambda (p) (add-pile (car p) (cadr p) 'normal 'foundation))
                        '((2 1) (1 2) (3 2) (2 3))))
  (set! stock (add-pile 6 0 'normal 'stock))
  (set! waste (add-pile 6 1 'normal 'waste)))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (audience-layout)
  (for-each (lambda (cell) (deal-face-up! cell 1)) antechamber)
  (deal-rest-face-down! stock)
  (audience-after-move)
  (list 7 5))

;;; Rules -----------------------------------------------------------------------

(define (chamber) (append royals jack-piles))
(define (available-slots) (cons waste antechamber))

;; The card that enters the chamber with card, or #f.
(define (partner-of card)
  (let ((rank (get-rank card)))
    (cond ((= rank king) (make-card queen (get-suit card)))
          ((= rank queen) (make-card king (get-suit card)))
          ((= rank jack) (make-card ace (get-suit card)))
          ((= rank ace) (make-card jack (get-suit card)))
          (else #f))))

(define (same-card? a b)
  (and a b (= (get-rank a) (get-rank b)) (= (get-suit a) (get-suit b))))

;; The available slot other than from whose top card is card's partner.
(define (partner-slot card from)
  (let ((partner (partner-of card)))
    (and partner
         (find (lambda (s) (and (not (eqv? s from)) (same-card? (top-card s) partner)))
               (available-slots)))))

(define (royal-card? card) (>= (get-rank card) queen))

(define (pair-piles card) (if (royal-card? card) royals jack-piles))

;; May card continue the jack foundation pile, which builds down to the two?
(define (continues? card pile)
  (let ((top (top-card pile)))
    (and top (member pile jack-piles)
         (same-suit? card top)
         (> (get-rank top) 2) (<= (get-rank top) jack)
         (= (get-rank card) (- (get-rank top) 1)))))

;; Where a pair move of card dropped on to goes: to itself when it is an
;; empty pile of the right kind, or the first empty one when to holds the
;; partner. #f when card and to make no pair move.
(define (pair-target card from to)
  (let ((partner-at (partner-slot card from)))
    (and partner-at
         (cond ((and (member to (pair-piles card)) (empty-slot? to)) to)
               ((eqv? to partner-at) (find empty-slot? (pair-piles card)))
               (else #f)))))

(define (audience-legal? from cards to)
  (and (member from (available-slots))
       (= (length cards) 1)
       (or (continues? (car cards) to)
           (pair-target (car cards) from to))
       #t))

;; Puts card and its partner on pile: the king over the queen, the jack
;; over the ace.
(define (place-pair! card from pile)
  (let* ((partner-at (partner-slot card from))
         (partner (remove-card! partner-at))
         (high (if (> (get-rank card) (get-rank partner)) card partner))
         (low (if (eq? high card) partner card)))
    (set-cards! pile (list (make-visible high) (make-visible low)))))

;; The card leaves from (already taken off) and enters the chamber.
(define (enter! from card to)
  (if (continues? card to)
      (add-card! to card)
      (place-pair! card from (pair-target card from to)))
  (audience-after-move)
  #t)

;; Empty cells of the antechamber take the waste's top card, or the stock's.
(define (refill-cells!)
  (for-each (lambda (cell)
              (if (empty-slot? cell)
                  (cond ((not (empty-slot? waste)) (move-cards! waste cell 1))
                        ((not (empty-slot? stock))
                         (add-card! cell (make-visible (remove-card! stock)))))))
            antechamber))

(define (audience-after-move)
  (refill-cells!)
  (set-score! (total-cards (chamber)))
  (set-statusbar-message
   (string-append "Stock left: " (number->string (card-count stock)))))

(define (audience-deal)
  (and (not (empty-slot? stock))
       (begin (turn-cards! stock waste 1)
              (audience-after-move)
              #t)))

(define (do-deal-next-cards) (audience-deal))

;; Deal is off once the game has ended, cards in the stock or not.
(define (audience-dealable?) (and (not (empty-slot? stock)) (not (game-ended?))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (member slot (available-slots)) (= (length cards) 1)))

(define (button-released from cards to)
  (and (audience-legal? from cards to)
       (enter! from (car cards) to)))

(define (droppable from cards to) (audience-legal? from cards to))

(define (button-clicked slot) (and (= slot stock) (audience-deal)))

;; The move for the top card of slot: onto a jack pile, or as half of a pair.
(define (move-target slot)
  (let ((card (top-card slot)))
    (and card (member slot (available-slots))
         (or (find (lambda (pile) (continues? card pile)) jack-piles)
             (and (partner-slot card slot) (find empty-slot? (pair-piles card)))))))

(define (button-double-clicked slot)
  (let ((to (move-target slot)))
    (and to (enter! slot (remove-card! slot) to))))

(define (winning-game) (= (total-cards (chamber)) 52))

;; Until a card enters the chamber the antechamber stays as it is, and
;; dealing only brings the stock's cards one by one to the top of the waste,
;; burying the one before. So a card can still enter exactly when one can
;; now, or a stock card would make a move with the antechamber once it is
;; turned up.
(define (entry-ahead?)
  (or (any move-target (available-slots))
      (any stock-card-enters? (get-cards stock))))

(define (stock-card-enters? card)
  (let ((card (make-visible card)))
    (or (any (lambda (pile) (continues? card pile)) jack-piles)
        (let ((partner (partner-of card)))
          (and partner
               (any (lambda (cell) (same-card? (top-card cell) partner)) antechamber)
               (find empty-slot? (pair-piles card))
               #t)))))

;; #f ends the game: it is won, or no card can enter the chamber again, even
;; with cards left in the stock.
(define (game-over)
  (and (not (winning-game))
       (entry-ahead?)
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

(define (slot-with pred)
  (find (lambda (s) (let ((card (top-card s))) (and card (move-target s) (pred card))))
        (available-slots)))

(define (pair-hint slot)
  (let* ((card (top-card slot))
         (partner (top-card (partner-slot card slot))))
    (hint-text (string-append "Move " (card-name card) " and " (card-name partner)
                              " into the chamber together."))))

(define (hint)
  (let ((onto-jack (slot-with (lambda (card) (find (lambda (p) (continues? card p)) jack-piles))))
        (jack-pair (slot-with (lambda (card) (= (get-rank card) jack))))
        (royal-pair (slot-with (lambda (card) (= (get-rank card) king)))))
    (cond (onto-jack
           (let ((card (top-card onto-jack)))
             (hint-move (card-name card)
                        (card-name (top-card (find (lambda (p) (continues? card p)) jack-piles))))))
          (jack-pair (pair-hint jack-pair))
          (royal-pair (pair-hint royal-pair))
          ((audience-dealable?) (hint-text "Deal a new card from the stock."))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable audience-dealable?)
