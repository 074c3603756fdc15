;;; Carpet: the aces start the foundations; twenty cards lie face up in a
;;; carpet of four rows of five, every one free to go home. Holes in the
;;; carpet are filled from the waste. One pass through the stock.

;;; Options: kept across deals, not saved with the position.
(define aces-in-deck #f)   ; the aces are shuffled in and start foundations later
(define auto-fill #f)      ; holes fill from the waste, or the stock, by themselves

;;; Layout (ids are set by new-game).
(define stock 0)
(define waste 1)
(define foundations '(2 3 4 5))
(define carpet '())

(define (carpet-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 1 0 'normal 'waste))
  (set! foundations (add-pile-row 4 3 0 'normal 'foundation))
  (set! carpet (append-map (lambda (row) (add-pile-row 5 1 row 'normal 'tableau)) '(1 2 3 4))))

(define (new-game)
  (clear-table)
  (carpet-layout)
  (if aces-in-deck
      (set! DECK (shuffle-deck (make-standard-deck)))
      (begin
        (for-each (lambda (pile suit) (add-card! pile (make-visible (make-card ace suit))))
                  foundations (list club diamond heart spade))
        (set! DECK (shuffle-deck (filter (lambda (card) (> (get-rank card) ace))
                                         (make-standard-deck))))))
  (for-each (lambda (cell) (deal-face-up! cell 1)) carpet)
  (deal-rest-face-down! stock)
  (carpet-after-move)
  (list 7 5))

;;; Rules -----------------------------------------------------------------------

(define (carpet-legal? from cards to)
  (and (= (length cards) 1)
       (or (= from waste) (member from carpet))
       (cond ((member to foundations) (foundation-accepts? to (car cards)))
             ((member to carpet) (and (= from waste) (empty-slot? to)))
             (else #f))))

;; Fills a hole with the waste's top card, or the stock's when the waste is
;; empty; #f when there is nothing to fill it with.
(define (fill-hole! cell)
  (cond ((not (empty-slot? waste)) (move-cards! waste cell 1) #t)
        ((not (empty-slot? stock)) (add-card! cell (make-visible (remove-card! stock))) #t)
        (else #f)))

(define (carpet-after-move)
  (if auto-fill
      (for-each (lambda (cell) (if (empty-slot? cell) (fill-hole! cell))) carpet))
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (string-append "Foundations: " (number->string (total-cards foundations))
                  "/52  Stock: " (number->string (card-count stock)))))

(define (carpet-deal)
  (and (not (empty-slot? stock))
       (begin (turn-cards! stock waste 1)
              (carpet-after-move)
              #t)))

(define (do-deal-next-cards) (carpet-deal))

;; Deal is off once the game has ended, cards in the stock or not.
(define (carpet-dealable?) (and (not (empty-slot? stock)) (not (game-ended?))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (= (length cards) 1) (or (= slot waste) (member slot carpet))))

(define (button-released from cards to)
  (drop-cards! carpet-legal? carpet-after-move from cards to))

(define (droppable from cards to) (carpet-legal? from cards to))

;; A click on the stock deals; a click on a hole fills it.
(define (button-clicked slot)
  (cond ((= slot stock) (carpet-deal))
        ((and (member slot carpet) (empty-slot? slot))
         (and (fill-hole! slot) (begin (carpet-after-move) #t)))
        (else #f)))

(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (or (= slot waste) (member slot carpet))
                    (foundation-for card foundations))))
    (and home
         (begin (move-cards! slot home 1)
                (carpet-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

(define (foundation-move)
  (find-move (cons waste carpet) top-one foundations carpet-legal? any-move?))

(define (hole-move good?)
  (find-move (list waste) top-one (empty-slots carpet) carpet-legal? good?))

;; #f ends the game: it is won, or no card can go home again, even with
;; cards left in the stock.
(define (game-over)
  (and (not (game-won?))
       (home-ahead?)
       #t))

(define (get-options)
  (list (check-option "Aces not removed" aces-in-deck)
        (check-option "Auto-fill holes" auto-fill)))

(define (apply-options options)
  (set! aces-in-deck (option-value options "Aces not removed"))
  (set! auto-fill (option-value options "Auto-fill holes")))

(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

;; The rank its suit's foundation needs next (1 when it has not started).
(define (next-rank suit)
  (let ((pile (find (lambda (f) (and (not (empty-slot? f)) (= (get-suit (top-card f)) suit)))
                    foundations)))
    (if pile (+ (get-rank (top-card pile)) 1) ace)))

;; A card that will go home within the next two plays of its suit.
(define (soon-playable? move)
  (let ((card (car (move-cards move))))
    (<= (get-rank card) (+ (next-rank (get-suit card)) 2))))

;;; Looking ahead -------------------------------------------------------------
;;;
;;; Until a card goes home the foundations want the same cards, and the
;;; carpet only fills its holes from the waste. Dealing turns each stock card
;;; up on the waste in turn, where it may go home; a card under the waste's
;;; top comes up only when the cards on it go into holes, one each.

;; The cards the foundations take next, as (rank suit).
(define (wanted-cards)
  (map (lambda (suit) (list (next-rank suit) suit))
       (filter (lambda (suit) (<= (next-rank suit) king)) (list club diamond heart spade))))

(define (wanted? card wanted)
  (any (lambda (w) (and (= (get-rank card) (car w)) (= (get-suit card) (cadr w)))) wanted))

;; How many waste cards lie on the topmost wanted card of the waste, or #f.
(define (wanted-waste-depth wanted)
  (position #t (map (lambda (card) (wanted? card wanted)) (get-cards waste))))

(define (home-ahead?)
  (let ((wanted (wanted-cards)))
    (or (foundation-move)
        (any (lambda (card) (wanted? card wanted)) (get-cards stock))
        (let ((d (wanted-waste-depth wanted)))
          (and d (<= d (length (empty-slots carpet))))))))

;; A waste card into a hole brings a wanted card under it nearer the top.
(define (digs-for-wanted? move)
  (let ((d (wanted-waste-depth (wanted-cards))))
    (and d (> d 0) (<= d (length (empty-slots carpet))))))

(define (carpet-slot-name slot)
  (if (member slot carpet) "a hole in the carpet" "an empty foundation"))

;; A hole takes a waste card that digs out a wanted one or will soon go
;; home; other cards would block it. Once the game is over no move helps,
;; though a card may still fit a hole.
(define (hint)
  (let ((move (and (not (game-ended?))
                   (or (foundation-move)
                       (hole-move digs-for-wanted?)
                       (hole-move soon-playable?)))))
    (cond (move (hint-for-move move carpet-slot-name))
          ((carpet-dealable?) (hint-text "Deal a new card from the stock."))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable carpet-dealable?)
