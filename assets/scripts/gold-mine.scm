;;; Gold Mine: Klondike with every card in the stock at the start. The seven
;;; tableau piles begin empty and fill from the waste; they build down in
;;; alternating colours and an empty pile takes any card or run. The stock
;;; turns three cards at a time (or one, by the option) and is gone through
;;; once.

(load "klondike")

;;; Options: kept across deals, not saved with the position.
(define deal-one #f)        ; turn one card per deal instead of three
(set! deal-three #t)

;;; Deal --------------------------------------------------------------------------

(define (new-game)
  (clear-table)
  (set! deal-three (not deal-one))
  (set! DECK (shuffle-deck (make-standard-deck)))
  (klondike-layout)
  (deal-rest-face-down! stock)
  (klondike-after-move)
  (list 7 4))

;;; Rules -------------------------------------------------------------------------

(define (redeal-allowed?) #f)

;; Any card or run may fill an empty pile.
(define (empty-tableau-accepts? card) #t)

;; Cards on the foundations stay there.
(define (klondike-movable? slot cards)
  (cond ((= slot stock) #f)
        ((member slot foundations) #f)
        ((= slot waste) (= (length cards) 1))
        (else (alternating-run? cards))))

(define (klondike-status)
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock)))))

;; A move between piles is worth making when it empties a pile, takes a card
;; off one it does not belong on, or lets the card it leaves on top go home.
(define (useful-tableau-move? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move)))
        (moved (last (move-cards move))))
    (cond ((null? rest) (not (empty-slot? (move-to move))))
          ((not (face-up? (car rest))) #t)
          ((not (tableau-fits? moved (car rest))) #t)
          (else (and (foundation-for (car rest) foundations) #t)))))

(define (waste-move)
  (find-move (list waste) top-one tableau klondike-legal? (lambda (m) #t)))

;; The game goes on while the stock has cards or something useful is left.
(define (game-over)
  (and (not (game-won?))
       (or (not (empty-slot? stock))
           (foundation-move) (waste-leads-on? 4) (useful-tableau-move))
       #t))

;;; Hint ----------------------------------------------------------------------------

;; A run move whose uncovered card can then go home.
(define (frees-for-foundation? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move))))
    (and (pair? rest) (foundation-for (car rest) foundations) #t)))

(define (hint)
  (let ((move (or (foundation-move)
                  (waste-move)
                  (find-move tableau tableau-counts tableau klondike-legal?
                             frees-for-foundation?)
                  (and (empty-slot? stock) (useful-tableau-move)))))
    (cond (move (hint-for-move move klondike-slot-name))
          ((not (game-over)) (hint-text "No moves are left. Undo some moves or start a new game."))
          ((not (empty-slot? stock))
           (hint-text (if deal-three
                          "Deal the next three cards from the stock."
                          "Deal a new card from the stock.")))
          (else (hint-text "No moves are left. Undo some moves or start a new game.")))))

;;; Options -------------------------------------------------------------------------

(define (get-options)
  (list (check-option "Deal one card at a time" deal-one)))

(define (apply-options options)
  (set! deal-one (option-value options "Deal one card at a time")))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable deal-offered?)
