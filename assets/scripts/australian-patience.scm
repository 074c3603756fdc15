;;; Australian Patience: seven piles of four cards, all face up. The tableau
;;; builds down in suit, and any face-up card moves together with whatever
;;; lies on it, as in Yukon. Only a King, with its cards, fills an empty pile.
;;; The stock turns one card at a time and is gone through once, unless the
;;; option allows turning the waste over again.

(load "klondike")

;;; Options: kept across deals, not saved with the position.
(define unlimited-redeals #f)

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (klondike-layout)
  (for-each (lambda (pile) (deal-face-up! pile 4)) tableau)
  (deal-rest-face-down! stock)
  (klondike-after-move)
  (list 7 4))

;;; Rules -------------------------------------------------------------------------

(define (redeal-allowed?) unlimited-redeals)

(define (tableau-fits? card top)
  (if top
      (fits-down-in-suit? card top)
      (empty-tableau-accepts? card)))

;; Any face-up card with all the cards on it, in order or not.
(define (klondike-movable? slot cards)
  (cond ((= slot stock) #f)
        ((member slot foundations) #f)
        ((= slot waste) (= (length cards) 1))
        (else (all-face-up? cards))))

;; The lowest moving card decides; a foundation takes a single card.
(define (tableau-counts slot)
  (reverse (iota (count-if face-up? (get-cards slot)) 1)))

(define (klondike-status)
  (set-statusbar-message
   (string-append "Foundations: " (number->string (total-cards foundations))
                  "/52  Stock: " (number->string (card-count stock)))))

;; A group moved off a card it was not built on frees that card, and one
;; moved off its own pile empties it; moving a group between two cards it
;; fits, or a whole pile into an empty one, changes nothing.
(define (frees-buried? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move))))
    (and (pair? rest)
         (not (tableau-fits? (last (move-cards move)) (car rest))))))

(define (empties-pile? move)
  (and (= (move-count move) (card-count (move-from move)))
       (not (empty-slot? (move-to move)))))

(define (useful-tableau-move? move)
  (or (frees-buried? move) (empties-pile? move)
      (let ((rest (list-tail (get-cards (move-from move)) (move-count move))))
        (and (pair? rest) (foundation-for (car rest) foundations) #t))))

;; #f ends the game: it is won, or no line of moves, dealing included, can
;; bring another card home, even with cards left in the stock.
(define (game-over)
  (and (not (game-won?))
       (home-ahead?)
       #t))

;;; Hint ----------------------------------------------------------------------------

;; The card freed is lower than the one that covered it.
(define (reaches-low-card? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move))))
    (and (frees-buried? move)
         (< (get-rank (car rest)) (get-rank (last (move-cards move)))))))

(define (hint)
  (let ((move (or (foundation-move)
                  (find-move tableau tableau-counts tableau klondike-legal? reaches-low-card?)
                  (find-move tableau tableau-counts tableau klondike-legal? empties-pile?)
                  (find-move tableau tableau-counts (empty-slots tableau) klondike-legal?
                             frees-buried?)
                  (waste-to-tableau-move)
                  (find-move tableau tableau-counts tableau klondike-legal? frees-buried?))))
    (cond ((not (game-over)) (hint-text "No moves are left. Undo some moves or start a new game."))
          (move (hint-for-move move klondike-slot-name))
          ((not (empty-slot? stock))
           (hint-text "Deal a new card from the stock. Cards left on the waste may get buried."))
          ((klondike-dealable?) (hint-text "Turn the waste back over into the stock."))
          (else (hint-text "No moves are left. Undo some moves or start a new game.")))))

;;; Options -------------------------------------------------------------------------

(define (get-options)
  (list (check-option "Unlimited redeals" unlimited-redeals)))

(define (apply-options options)
  (set! unlimited-redeals (option-value options "Unlimited redeals")))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable deal-offered?)
