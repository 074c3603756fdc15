;;; Doublets: one foundation, built regardless of suit by doubling the rank
;;; (minus thirteen past the king): A 2 4 8 3 6 Q J 9 5 10 7 and round again.
;;; Seven reserve cells feed it and are refilled from the waste, or from the
;;; stock; kings never go home and block any cell they land in. Three passes
;;; through the stock.

;;; Options: kept across deals, not saved with the position.
(define unlimited-redeals #f)

;;; Layout (ids are set by new-game).
(define stock 0)
(define waste 1)
(define reserves '(2 3 4 5 6 7 8))
(define foundation 9)

;; Kings met in the opening deal, the last one first: they go under the
;; stock, each below the one before.
(define kings-set-aside '())

(define (deal-no-king! slot)
  (let loop ()
    (if (= (get-rank (car DECK)) king)
        (begin (set! kings-set-aside (cons (car DECK) kings-set-aside))
               (set! DECK (cdr DECK))
               (loop))
        (deal-face-up! slot 1))))

(define (new-game)
  (clear-table)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 1 0 'normal 'waste))
  ;; a three-by-three block with an empty center and the foundation below it
  (set! reserves (map (lambda (xy) (add-pile (car xy) (cadr xy) 'normal 'reserve))
                      '((3 0) (4 0) (5 0) (3 1) (5 1) (3 2) (5 2))))
  (set! foundation (add-pile 4 2 'normal 'foundation))
  (set! DECK (shuffle-deck (make-standard-deck)))
  (set! kings-set-aside '())
  (for-each deal-no-king! reserves)
  (deal-no-king! foundation)
  ;; the stock's first card dealt lies at its bottom
  (set! DECK (append kings-set-aside DECK))
  (deal-rest-face-down! stock)
  (doublets-after-move)
  (list 6 3))

;;; Rules -----------------------------------------------------------------------

(define (double-rank rank)
  (let ((d (* 2 rank))) (if (> d 13) (- d 13) d)))

(define (next-needed) (double-rank (get-rank (top-card foundation))))

;; Does card go next on the foundation: twice the rank of its top card?
(define (doubles-up? card) (= (get-rank card) (next-needed)))

(define (doublets-legal? from cards to)
  (and (= to foundation)
       (or (= from waste) (member from reserves))
       (= (length cards) 1)
       (doubles-up? (car cards))))

;; An emptied cell takes the waste card, or the stock card when the waste is
;; empty.
(define (refill-reserves!)
  (for-each (lambda (cell)
              (if (empty-slot? cell)
                  (cond ((not (empty-slot? waste)) (move-cards! waste cell 1))
                        ((not (empty-slot? stock)) (turn-cards! stock cell 1)))))
            reserves))

(define (redeal-allowed?)
  (or unlimited-redeals (< (+ FLIP-COUNTER 1) 3)))

(define rank-letters '("" "A" "2" "3" "4" "5" "6" "7" "8" "9" "10" "J" "Q" "K"))

(define (doublets-after-move)
  (refill-reserves!)
  (set-score! (card-count foundation))
  (set-statusbar-message
   (string-append "Foundation: " (number->string (card-count foundation)) "/48"
                  "  Pass: " (number->string (+ FLIP-COUNTER 1))
                  (if unlimited-redeals "" "/3")
                  (if (game-won?)
                      ""
                      (string-append "  Next needed: " (list-ref rank-letters (next-needed)))))))

(define (doublets-deal)
  (cond ((not (empty-slot? stock))
         (turn-cards! stock waste 1)
         (doublets-after-move)
         #t)
        ((and (not (empty-slot? waste)) (redeal-allowed?))
         (turn-waste-over! waste stock)
         (set! FLIP-COUNTER (+ FLIP-COUNTER 1))
         (doublets-after-move)
         #t)
        (else #f)))

(define (do-deal-next-cards) (doublets-deal))

(define (doublets-dealable?)
  (or (not (empty-slot? stock))
      (and (not (empty-slot? waste)) (redeal-allowed?))))

;;; Callbacks -------------------------------------------------------------------

;; Kings never leave their place.
(define (button-pressed slot cards)
  (and (or (= slot waste) (member slot reserves))
       (= (length cards) 1)
       (not (= (get-rank (car cards)) king))))

(define (button-released from cards to)
  (drop-cards! doublets-legal? doublets-after-move from cards to))

(define (droppable from cards to) (and (doublets-legal? from cards to) #t))

(define (button-clicked slot)
  (and (= slot stock) (doublets-deal)))

(define (button-double-clicked slot)
  (let ((card (and (or (= slot waste) (member slot reserves)) (top-card slot))))
    (and card (doubles-up? card)
         (begin (move-cards! slot foundation 1)
                (doublets-after-move)
                #t))))

(define (game-won?) (= (card-count foundation) 48))
(define (winning-game) (game-won?))

(define (fits-from? slot)
  (let ((card (top-card slot))) (and card (doubles-up? card))))

(define (game-over)
  (and (not (game-won?))
       (or (doublets-dealable?)
           (fits-from? waste)
           (any fits-from? reserves))
       #t))

(define (get-options) (list (check-option "Unlimited redeals" unlimited-redeals)))
(define (apply-options options)
  (set! unlimited-redeals (option-value options "Unlimited redeals")))
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

(define (home-hint slot)
  (hint-move (card-name (top-card slot)) (card-name (top-card foundation))))

(define (hint)
  (let ((cell (find fits-from? reserves)))
    (cond (cell (home-hint cell))
          ((fits-from? waste) (home-hint waste))
          ((not (empty-slot? stock)) (hint-text "Turn a card from the stock onto the waste."))
          ((doublets-dealable?) (hint-text "Turn the waste back over into the stock."))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable doublets-dealable?)
