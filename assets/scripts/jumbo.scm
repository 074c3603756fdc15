;;; Jumbo: Klondike with two decks, nine tableau piles and eight foundations.
;;; The stock may be turned over once, so it is gone through twice in all.

(load "klondike")

;;; Options: kept across deals, not saved with the position.
(define open-deal #f)       ; every tableau card dealt face up

(define (klondike-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 1 0 (if deal-three '(partially-expanded-right 3) 'normal) 'waste))
  (set! foundations (add-pile-row 8 2 0 'normal 'foundation))
  (set! tableau (add-pile-row 9 0 1 'expanded 'tableau)))

(define (new-game)
  (clear-table)
  (set! returned-card #f)
  (set! DECK (shuffle-deck (make-double-deck)))
  (klondike-layout)
  (if open-deal
      (for-each (lambda (pile n) (deal-face-up! pile n)) tableau (iota 9 1))
      (deal-tableau tableau))
  (deal-rest-face-down! stock)
  (klondike-after-move)
  (list 10 4))

;;; Rules -------------------------------------------------------------------------

(define (redeal-allowed?) (< FLIP-COUNTER 1))

(define (game-won?) (all-cards-on? foundations 104))

(define (klondike-status)
  (set-statusbar-message
   (string-append "Stock left: " (number->string (card-count stock))
                  "   Redeals left: " (number->string (max 0 (- 1 FLIP-COUNTER))))))

;; With open piles a move is also worth making when it takes cards off one
;; they were not built on, or lets the card left on top go home.
(define useful-tableau-move? useful-open-tableau-move?)

;;; Hint ----------------------------------------------------------------------------

(define (changes-position? move) (useful-tableau-move? move))

(define (klondike-hint-move)
  (or (home-move reveals?)
      (home-move)
      (revealing-move)
      (king-to-empty-move)
      (waste-to-tableau-move)
      (tableau-move tableau tableau changes-position?)))

;;; Options -------------------------------------------------------------------------

(define (get-options)
  (list (check-option "Deal three" deal-three)
        (check-option "Open deal" open-deal)))

(define (apply-options options)
  (set! deal-three (option-value options "Deal three"))
  (set! open-deal (option-value options "Open deal")))
