;;; Plait: two decks. Twenty cards lie in the plait; four corner cells are
;;; refilled from it, eight side cells from the waste at the player's choice.
;;; Eight foundations build up in suit from the rank of the first foundation
;;; card, turning the corner from king to ace. Three passes through the stock.

;;; Layout (ids are set by new-game).
(define stock 0)
(define waste 1)
(define foundations '(2 3 4 5 6 7 8 9))
(define plait 10)
(define corners '(11 12 13 14))
(define sides '(15 16 17 18 19 20 21 22))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-double-deck)))
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 1 0 'normal 'waste))
  (set! foundations (add-pile-row 8 2 0 'normal 'foundation))
  (set! plait (add-pile 5 1 'expanded 'reserve))
  (set! corners (list (add-pile 4 1 'normal 'reserve) (add-pile 6 1 'normal 'reserve)
                      (add-pile 4 4 'normal 'reserve) (add-pile 6 4 'normal 'reserve)))
  (set! sides (append (add-pile-column 4 2 1 'normal 'reserve)
                      (add-pile-column 4 8 1 'normal 'reserve)))
  (deal-face-up! plait 20)
  (for-each (lambda (cell) (deal-face-up! cell 1)) (append corners sides))
  (deal-face-up! (car foundations) 1)
  (deal-rest-face-down! stock)
  (plait-after-move)
  (list 10 6))

;;; Rules -----------------------------------------------------------------------

;; The rank of the first foundation card, which every foundation starts with.
(define (base-rank)
  (let ((pile (find (lambda (f) (not (empty-slot? f))) foundations)))
    (and pile (get-rank (last (get-cards pile))))))

;; Up in suit from the base rank, a king followed by an ace, thirteen cards.
(define (foundation-takes? slot card)
  (let ((top (top-card slot)))
    (if top
        (and (< (card-count slot) 13)
             (same-suit? card top)
             (= (get-rank card) (rank-up (get-rank top))))
        (eqv? (get-rank card) (base-rank)))))

(define (home-for card) (find (lambda (f) (foundation-takes? f card)) foundations))

;; Every card but the stock's and the foundations' can go home; only the
;; waste's can go into a cell.
(define (plait-movable? slot cards)
  (and (null? (cdr cards))
       (or (= slot waste) (= slot plait) (member slot corners) (member slot sides))
       #t))

;; An empty corner is the plait's to fill while it has cards.
(define (cell-open? slot)
  (and (empty-slot? slot)
       (or (member slot sides)
           (and (member slot corners) (empty-slot? plait)))
       #t))

(define (plait-legal? from cards to)
  (and (not (= from to))
       (plait-movable? from cards)
       (cond ((member to foundations) (foundation-takes? to (car cards)))
             ((or (member to corners) (member to sides))
              (and (= from waste) (cell-open? to)))
             (else #f))))

(define (fill-corners!)
  (for-each (lambda (corner)
              (if (and (empty-slot? corner) (not (empty-slot? plait)))
                  (move-cards! plait corner 1)))
            corners))

(define (redeals-left) (max 0 (- 2 FLIP-COUNTER)))

(define (plait-after-move)
  (fill-corners!)
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (string-append "Base: " (rank-name (or (base-rank) 0))
                  "  Stock: " (number->string (card-count stock))
                  "  Redeals left: " (number->string (redeals-left)))))

(define (plait-deal)
  (cond ((not (empty-slot? stock))
         (turn-cards! stock waste 1)
         (plait-after-move)
         #t)
        ((and (not (empty-slot? waste)) (> (redeals-left) 0))
         (turn-waste-over! waste stock)
         (set! FLIP-COUNTER (+ FLIP-COUNTER 1))
         (plait-after-move)
         #t)
        (else #f)))

(define (do-deal-next-cards) (plait-deal))

;; Once the game has ended, Deal is off too.
(define (plait-deal-offered?) (and (plait-dealable?) (not (game-ended?))))

(define (plait-dealable?)
  (or (not (empty-slot? stock))
      (and (not (empty-slot? waste)) (> (redeals-left) 0))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (plait-movable? slot cards))

(define (button-released from cards to)
  (drop-cards! plait-legal? plait-after-move from cards to))

(define (droppable from cards to) (plait-legal? from cards to))

(define (button-clicked slot)
  (and (= slot stock) (plait-deal)))

(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (plait-movable? slot (list card)) (home-for card))))
    (and home
         (begin (move-cards! slot home 1)
                (plait-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 104))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or no card can ever go home again. Only a
;; card going home changes what the foundations take, and nothing but a card
;; going home empties the plait, a corner or a side cell, so until one does
;; the cards that can come within reach are fixed: the tops of the layout,
;; and those the stock and the waste can still bring up. Moving waste cards
;; into cells on their own can never finish a deal, so they do not keep it
;; in play.
(define (game-over)
  (and (not (game-won?))
       (or (foundation-move (cons plait (append corners sides)))
           (stock-card-playable?))
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (foundation-move sources)
  (find-move sources top-one foundations plait-legal? any-move?))

;; Every stock card comes up on the waste, and while a redeal is left every
;; waste card comes up again; on the last pass the waste's cards below its
;; top come up only as the cards above them go into the open cells, one cell
;; each.
(define (reachable-stock-cards)
  (append (get-cards stock)
          (if (> (redeals-left) 0)
              (get-cards waste)
              (waste-in-reach waste (open-cell-count)))))

(define (open-cell-count) (length (filter cell-open? (append corners sides))))

(define (stock-card-playable?)
  (any (lambda (card) (home-for (make-visible card))) (reachable-stock-cards)))

;; Will a foundation want card within a few cards?
(define (wanted-soon? card)
  (any (lambda (f)
         (let ((top (top-card f)))
           (and top (< (card-count f) 13) (same-suit? card top)
                (<= (modulo (- (get-rank card) (get-rank top)) 13) 3))))
       foundations))

(define (plait-slot-name slot)
  (cond ((member slot foundations) "an empty foundation")
        ((member slot corners) "an empty corner")
        (else "an empty side cell")))

(define (hint)
  (let* ((waste-card (top-card waste))
         (move (or (foundation-move (cons plait corners))
                   (foundation-move sides)
                   (foundation-move (list waste))
                   (and waste-card (wanted-soon? waste-card)
                        (find-move (list waste) top-one (append sides corners)
                                   plait-legal? any-move?)))))
    (cond ((game-ended?)
           (no-move-hint))
          (move (hint-for-move move plait-slot-name))
          ((not (empty-slot? stock)) (hint-text "Deal a new card from the stock."))
          ((plait-dealable?) (hint-text "Turn the waste back over into the stock."))
          ((find-move (list waste) top-one (append sides corners) plait-legal? any-move?)
           (hint-for-move (find-move (list waste) top-one (append sides corners)
                                     plait-legal? any-move?)
                          plait-slot-name))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable plait-deal-offered?)
