;;; Osmosis: four reserve piles of four cards, only the top one face up. The
;;; first card dealt to the top foundation is the base card; the foundation
;;; below each one is started with a card of the base rank, and a card may go
;;; onto a lower foundation only once its rank lies in the foundation above.
;;; Cards go home in any rank order. The stock deals three cards at a time,
;;; with unlimited passes.
;;;
;;; Peek loads this script and changes osmosis-layout, osmosis-size,
;;; osmosis-deal-reserve and osmosis-deal-note.

;;; Options: kept across deals, not saved with the position.
(define deal-one #f)

;;; Layout (ids are set by new-game).
(define reserves '(0 1 2 3))
(define foundations '(4 5 6 7))
(define stock 8)
(define waste 9)

(define (osmosis-layout)
  (set! reserves (add-pile-column 4 0 0 'normal 'reserve))
  (set! foundations (map (lambda (row) (add-pile 1 row 'expanded-right 'foundation))
                         (iota 4)))
  (set! stock (add-pile 8 0 'normal 'stock))
  (set! waste (add-pile 8 1 (if deal-one 'normal '(partially-expanded-right 3)) 'waste)))

;; Three cards face down and one face up on each reserve pile.
(define (osmosis-deal-reserve)
  (for-each (lambda (pile) (deal-face-down! pile 3) (deal-face-up! pile 1)) reserves))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (osmosis-layout)
  (osmosis-deal-reserve)
  (deal-face-up! (car foundations) 1)
  (deal-rest-face-down! stock)
  (osmosis-after-move)
  (osmosis-size))

;; Half a card of room right of the waste for its fan.
(define (osmosis-size) (list 9.5 4))

;;; Rules -----------------------------------------------------------------------

;; The base card lies at the bottom of the top foundation, which never empties.
(define (base-card) (last (get-cards (car foundations))))

(define (suit-in-use? suit)
  (any (lambda (f) (and (not (empty-slot? f)) (= (get-suit (top-card f)) suit)))
       foundations))

(define (rank-in? rank slot)
  (any (lambda (card) (= (get-rank card) rank)) (get-cards slot)))

;; May card go onto foundation number i (0 at the top)?
(define (foundation-takes? i card)
  (let* ((pile (list-ref foundations i))
         (above (and (> i 0) (list-ref foundations (- i 1)))))
    (cond ((= i 0) (same-suit? card (base-card)))
          ((empty-slot? pile)
           (and (not (empty-slot? above))
                (= (get-rank card) (get-rank (base-card)))
                (not (suit-in-use? (get-suit card)))))
          (else (and (same-suit? card (top-card pile))
                     (rank-in? (get-rank card) above))))))

(define (home-for card)
  (let ((i (find (lambda (i) (foundation-takes? i card)) (iota 4))))
    (and i (list-ref foundations i))))

(define (osmosis-movable? slot cards)
  (and (or (= slot waste) (member slot reserves))
       (= (length cards) 1)
       (face-up? (car cards))))

(define (osmosis-legal? from cards to)
  (and (osmosis-movable? from cards)
       (member to foundations)
       (foundation-takes? (position to foundations) (car cards))))

(define (osmosis-after-move)
  (flip-tops! reserves)
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (string-append "Stock left: " (number->string (card-count stock)))))

(define (deal-size) (if deal-one 1 3))

;; Deal: turn cards onto the waste, or turn the waste back over.
(define (osmosis-deal)
  (cond ((not (empty-slot? stock))
         (turn-cards! stock waste (deal-size))
         (osmosis-after-move)
         #t)
        ((not (empty-slot? waste))
         (turn-waste-over! waste stock)
         (osmosis-after-move)
         #t)
        (else #f)))

(define (do-deal-next-cards) (osmosis-deal))
;; Once the game is over dealing is too, even with cards left in the stock.
(define (osmosis-dealable?)
  (and (not (and (empty-slot? stock) (empty-slot? waste)))
       (not (game-ended?))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (osmosis-movable? slot cards))

(define (button-released from cards to)
  (drop-cards! osmosis-legal? osmosis-after-move from cards to))

(define (droppable from cards to) (osmosis-legal? from cards to))

(define (button-clicked slot) (and (= slot stock) (osmosis-deal)))

(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (osmosis-movable? slot (list card)) (home-for card))))
    (and home
         (begin (move-cards! slot home 1)
                (osmosis-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

(define (playable-top? slot)
  (let ((card (top-card slot)))
    (and card (face-up? card) (home-for card))))

;; The cards that come up on the waste when cards are dealt from the top of
;; cards (first = top) deal-size at a time: the last of each group.
(define (group-tops cards)
  (let loop ((cards cards) (tops '()))
    (if (null? cards)
        tops
        (let ((n (min (deal-size) (length cards))))
          (loop (list-tail cards n) (cons (list-ref cards (- n 1)) tops))))))

;; Every card of the stock and waste that can come up to be played while
;; nothing is played: the waste's top, the tops of the rest of this pass, and
;; those of every later pass, which all run through the whole pack in the
;; same order. With three at a time the others never show.
(define (reachable-pack-cards)
  (let ((waste-cards (get-cards waste))
        (stock-cards (get-cards stock)))
    (append (if (pair? waste-cards) (list (car waste-cards)) '())
            (group-tops stock-cards)
            (group-tops (append (reverse waste-cards) stock-cards)))))

;; #f ends the game: it is won, or no reserve card can go home and neither
;; can any card that dealing brings up. A pass in which the player played
;; nothing does not end it while a card it showed could still go home: the
;; next pass shows the same cards again.
(define (game-over)
  (and (not (game-won?))
       (or (any playable-top? reserves)
           (any (lambda (card) (home-for (make-visible card)))
                (reachable-pack-cards)))
       #t))

(define (get-options) (list (check-option "Deal one" deal-one)))
(define (apply-options options) (set! deal-one (option-value options "Deal one")))
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

(define (starts-foundation? move) (empty-slot? (move-to move)))

(define (foundation-move sources good?)
  (find-move sources top-one foundations osmosis-legal? good?))

(define (osmosis-slot-name slot) "an empty foundation")

;; A note for the Deal hint; Peek names a reserve pile that can never be
;; cleared.
(define (osmosis-deal-note) "")

(define (hint)
  (let ((move (or (foundation-move (cons waste reserves) starts-foundation?)
                  (foundation-move reserves any-move?)
                  (foundation-move (list waste) any-move?))))
    (cond (move (hint-for-move move osmosis-slot-name))
          ((not (osmosis-dealable?))
           (no-move-hint))
          ((not (empty-slot? stock))
           (hint-text (string-append (if deal-one
                                         "Deal a new card from the stock"
                                         "Deal the next three cards from the stock")
                                     (osmosis-deal-note) ".")))
          ((not (empty-slot? waste))
           (hint-text (string-append "Turn the waste back over into the stock"
                                     (osmosis-deal-note) ".")))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable osmosis-dealable?)
