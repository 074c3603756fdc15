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
(set! foundations-give-back #f)

(define klondike-status stock-count-status)

;; A move between piles is worth making when it empties a pile, takes a card
;; off one it does not belong on, or lets the card it leaves on top go home.
(define useful-tableau-move? useful-open-tableau-move?)

;; The game goes on while the stock has cards or something useful is left.
(define (game-over)
  (and (not (game-won?))
       (or (not (empty-slot? stock))
           (foundation-move) (waste-leads-on? 4) (useful-tableau-move))
       #t))

;;; Hint ----------------------------------------------------------------------------

;; Home, from the waste, a run whose uncovered card can then go home, and
;; other moves between piles only once the stock is out.
(define (hint)
  (single-move-hint (or (foundation-move)
                        (waste-to-tableau-move)
                        (find-move tableau tableau-counts tableau klondike-legal? frees-for-home?)
                        (and (empty-slot? stock) (useful-tableau-move)))))

;;; Options -------------------------------------------------------------------------

(define (get-options)
  (list (check-option "Deal one card at a time" deal-one)))

(define (apply-options options)
  (set! deal-one (option-value options "Deal one card at a time")))
