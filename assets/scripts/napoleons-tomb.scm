;;; Napoleons Tomb: four corner foundations build from any seven up to the
;;; king, the tomb in the centre builds from any six down to the ace, four
;;; times over; four cells hold a card each for the foundations. Three passes
;;; through the stock.

;;; Layout (ids are set by new-game).
(define stock 0)
(define waste 1)
(define sevens '(2 3 4 5))
(define tomb 6)
(define cells '(7 8 9 10))

(define (tomb-layout)
  (set! stock (add-pile 4 0 'normal 'stock))
  (set! waste (add-pile 4 1 'normal 'waste))
  (set! sevens (list (add-pile 0 0 'normal 'foundation)
                     (add-pile 2 0 'normal 'foundation)
                     (add-pile 0 2 'normal 'foundation)
                     (add-pile 2 2 'normal 'foundation)))
  (set! tomb (add-pile 1 1 'normal 'foundation))
  (set! cells (list (add-pile 1 0 'normal 'reserve)
                    (add-pile 0 1 'normal 'reserve)
                    (add-pile 2 1 'normal 'reserve)
                    (add-pile 1 2 'normal 'reserve))))

(define (foundations) (append sevens (list tomb)))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (tomb-layout)
  (for-each (lambda (cell) (deal-face-up! cell 1)) cells)
  (deal-rest-face-down! stock)
  (tomb-after-move)
  (list 5 3))

;;; Rules -----------------------------------------------------------------------

(define redeals 2)

;; The rank a foundation takes next, or #f when it is complete.
(define (next-rank slot)
  (let ((top (top-card slot)))
    (if (= slot tomb)
        (cond ((not top) 6)
              ((= (card-count slot) 24) #f)
              ((= (get-rank top) ace) 6)
              (else (- (get-rank top) 1)))
        (cond ((not top) 7)
              ((= (get-rank top) king) #f)
              (else (+ (get-rank top) 1))))))

(define (foundation-takes? slot card)
  (let ((rank (next-rank slot)))
    (and rank (= (get-rank card) rank))))

;; Only the top card of the waste or a cell's card moves.
(define (tomb-movable? slot cards)
  (and (or (= slot waste) (member slot cells))
       (null? (cdr cards))
       (face-up? (car cards))))

(define (tomb-legal? from cards to)
  (and (not (= from to))
       (tomb-movable? from cards)
       (cond ((member to (foundations)) (foundation-takes? to (car cards)))
             ((member to cells) (and (= from waste) (empty-slot? to)))
             (else #f))))

(define (tomb-after-move)
  (set-score! (total-cards (foundations)))
  (set-statusbar-message
   (string-append "Stock left: " (number->string (card-count stock))
                  "   Redeals left: " (number->string (- redeals FLIP-COUNTER)))))

(define (redeal-allowed?) (< FLIP-COUNTER redeals))

;; Turning the waste over is offered only while it can still bring a card
;; home: once the stock is out and none can, the game is over.
(define (tomb-dealable?)
  (or (not (empty-slot? stock))
      (and (not (empty-slot? waste)) (redeal-allowed?) (card-can-go-home?))))

;; Can some line of play still put a card on a foundation? Until one does,
;; the foundations want the same ranks, and a card can be reached only as
;; a cell's card, as a stock card once dealt, as a waste card after a redeal,
;; or, from the waste as it lies, one with no more cards above it than there
;; are empty cells to take them. Nothing else moves a waste card.
(define (card-can-go-home?)
  (let* ((ranks (filter (lambda (rank) rank) (map next-rank (foundations))))
         (wanted? (lambda (card) (memv (get-rank card) ranks))))
    (or (any wanted? (append-map get-cards cells))
        (any wanted? (get-cards stock))
        (any wanted? (if (redeal-allowed?)
                         (get-cards waste)
                         (waste-in-reach waste (length (empty-slots cells))))))))

;; Turn a card onto the waste, or the waste back over as the stock.
(define (tomb-deal)
  (cond ((not (empty-slot? stock))
         (turn-cards! stock waste 1)
         (tomb-after-move)
         #t)
        ((and (not (empty-slot? waste)) (redeal-allowed?))
         (turn-waste-over! waste stock)
         (set! FLIP-COUNTER (+ FLIP-COUNTER 1))
         (tomb-after-move)
         #t)
        (else #f)))

(define (do-deal-next-cards) (tomb-deal))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (tomb-movable? slot cards))

(define (button-released from cards to)
  (drop-cards! tomb-legal? tomb-after-move from cards to))

(define (droppable from cards to) (tomb-legal? from cards to))

(define (button-clicked slot)
  (and (= slot stock) (tomb-deal)))

;; A double click sends the card to a foundation that takes it.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (tomb-movable? slot (list card))
                    (find (lambda (f) (foundation-takes? f card)) (foundations)))))
    (and home
         (begin (move-cards! slot home 1)
                (tomb-after-move)
                #t))))

(define (game-won?) (all-cards-on? (foundations) 52))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or the stock is out and no line of play
;; brings a card home, however the cells are filled or the waste turned.
(define (game-over) (and (not (game-won?)) (deal-alive?)))

;; Cards are left to deal, or some card can still go home.
(define (deal-alive?) (or (not (empty-slot? stock)) (card-can-go-home?)))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

(define (home-move sources)
  (find-move sources top-one (foundations) tomb-legal? any-move?))

(define (cell-move)
  (find-move (list waste) top-one cells tomb-legal? any-move?))

;; A card one of the foundations takes next or soon: a seven, a six, or up
;; to two ranks beyond a foundation's next card.
(define (soon-needed? card)
  (let ((rank (get-rank card)))
    (or (= rank 7) (= rank 6)
        (any (lambda (f)
               (let ((next (next-rank f)))
                 (and next
                      (let ((ahead (if (= f tomb) (- next rank) (- rank next))))
                        (and (>= ahead 0) (<= ahead 2))))))
             (foundations)))))

(define (tomb-slot-name slot)
  (if (member slot cells) "an empty cell" "an empty foundation"))

(define (hint)
  (let ((move (and (deal-alive?)
                   (or (home-move cells)
                       (home-move (list waste))
                       (find-move (list waste) top-one cells tomb-legal?
                                  (lambda (m) (soon-needed? (top-card waste))))))))
    (cond (move (hint-for-move move tomb-slot-name))
          ((not (empty-slot? stock)) (hint-text "Deal a new card from the stock."))
          ((tomb-dealable?) (hint-text "Turn the waste back over into the stock."))
          ((and (deal-alive?) (cell-move)) (hint-for-move (cell-move) tomb-slot-name))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable tomb-dealable?)
