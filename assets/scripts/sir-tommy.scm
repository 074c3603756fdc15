;;; Sir Tommy: cards are turned one at a time from the stock into the hand and
;;; placed on a foundation or on any of four waste piles. Foundations start
;;; with any ace and build up by rank, suits ignored. Only waste-pile tops
;;; move, and only to the foundations. One pass through the stock.
;;;
;;; Other games of this kind load this script and change it by redefining
;;; tommy-layout, table-size, tommy-deal, foundation-takes?, tommy-score,
;;; tommy-status, auto-finish?, redeal-allowed?, redeal! and hand-hint.
;;; After redefining a callback itself they bind it again with set-lambda!.

;;; Layout (ids are set by new-game).
(define stock 0)
(define hand 1)
(define foundations '(2 3 4 5))
(define wastes '(6 7 8 9))

(define (tommy-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! hand (add-pile 1 0 'normal 'reserve))
  (set! foundations (add-pile-row 4 3 0 'normal 'foundation))
  (set! wastes (add-pile-row 4 3 1 'expanded 'waste)))

(define (table-size) (list 7 4.5))

;; All cards go into the stock.
(define (tommy-deal)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (deal-rest-face-down! stock))

(define (new-game)
  (clear-table)
  (tommy-layout)
  (tommy-deal)
  (tommy-after-move)
  (table-size))

;;; Rules -----------------------------------------------------------------------

;; Any ace starts a foundation; then one rank up, suits ignored.
(define (foundation-takes? slot card)
  (let ((top (top-card slot)))
    (if top
        (= (get-rank card) (+ (get-rank top) 1))
        (= (get-rank card) ace))))

(define (home-for card)
  (find (lambda (f) (foundation-takes? f card)) foundations))

(define (tommy-legal? from cards to)
  (and (= (length cards) 1)
       (or (= from hand) (member from wastes))
       (cond ((member to foundations) (foundation-takes? to (car cards)))
             ((member to wastes) (= from hand))
             (else #f))))

;; The single redeal of games that have one; none here.
(define (redeal-allowed?) #f)
(define (redeal!) #f)

(define (tommy-dealable?)
  (and (empty-slot? hand)
       (or (not (empty-slot? stock)) (redeal-allowed?))))

(define (tommy-deal-card)
  (cond ((not (empty-slot? hand)) #f)
        ((not (empty-slot? stock))
         (turn-cards! stock hand 1)
         (tommy-after-move)
         #t)
        ((redeal-allowed?)
         (redeal!)
         (tommy-after-move)
         #t)
        (else #f)))

(define (do-deal-next-cards) (tommy-deal-card))

(define (tommy-score) (total-cards foundations))

;; When the stock and the hand are used up, the waste tops that fit go home
;; by themselves: nothing is left to decide, and a card on a foundation
;; never stands in another card's way.
(define (tommy-after-move)
  (if (and (auto-finish?) (finishing?)) (finish!))
  (set-score! (tommy-score))
  (tommy-status))

(define (tommy-status)
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock)))))

(define (auto-finish?) #t)
(define (finishing?)
  (and (empty-slot? stock) (empty-slot? hand) (not (redeal-allowed?))))
(define (finish-source)
  (find (lambda (w) (let ((card (top-card w))) (and card (home-for card)))) wastes))
(define (finish!)
  (let ((from (finish-source)))
    (if from
        (begin (move-cards! from (home-for (top-card from)) 1)
               (finish!)))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (= (length cards) 1)
       (or (= slot hand) (member slot wastes))
       #t))

(define (button-released from cards to)
  (drop-cards! tommy-legal? tommy-after-move from cards to))

(define (droppable from cards to) (and (tommy-legal? from cards to) #t))

(define (button-clicked slot)
  (and (= slot stock) (tommy-deal-card)))

;; A double click sends the hand card or a waste top to a foundation.
(define (button-double-clicked slot)
  (let* ((card (and (or (= slot hand) (member slot wastes)) (top-card slot)))
         (home (and card (home-for card))))
    (and home
         (begin (move-cards! slot home 1)
                (tommy-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

(define (game-over)
  (and (not (game-won?))
       (or (not (empty-slot? hand))
           (tommy-dealable?)
           (finish-source))
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

(define (foundation-name slot) "an empty foundation")
(define (waste-name slot) "an empty waste pile")

(define (home-hint from)
  (let* ((card (top-card from))
         (home (and card (home-for card))))
    (and home
         (hint-for-move (make-move from 1 home) foundation-name))))

(define (high-card? card) (>= (get-rank card) 10))

;; Where the hand card does least harm: on the lowest waste top not below it,
;; so cards come off later in rising order; an empty pile is kept for high
;; cards; failing both, an empty pile or the highest top.
(define (hand-target card)
  (let* ((empties (empty-slots wastes))
         (above (filter (lambda (w) (let ((top (top-card w)))
                                      (and top (>= (get-rank top) (get-rank card)))))
                        wastes))
         (nearest (and (pair? above)
                       (car (sort above (lambda (a b) (< (get-rank (top-card a))
                                                         (get-rank (top-card b)))))))))
    (cond ((and (high-card? card) (pair? empties)) (car empties))
          (nearest nearest)
          ((pair? empties) (car empties))
          (else (car (sort wastes (lambda (a b) (> (get-rank (top-card a))
                                                   (get-rank (top-card b))))))))))

(define (hand-hint)
  (let ((card (top-card hand)))
    (and card
         (hint-for-move (make-move hand 1 (hand-target card)) waste-name))))

(define (hint)
  (or (home-hint hand)
      (any home-hint wastes)
      (hand-hint)
      (and (tommy-dealable?)
           (hint-text (if (empty-slot? stock)
                          "Gather the piles into the stock for the redeal."
                          "Turn a card from the stock.")))
      (no-move-hint)))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable tommy-dealable?)
