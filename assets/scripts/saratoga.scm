;;; Saratoga: Klondike with the whole tableau dealt face up. The stock turns
;;; three cards at a time (one by the option) and may be gone through again
;;; and again.

(load "klondike")

;;; Options: kept across deals, not saved with the position.
(define deal-one #f)
(set! deal-three #t)

(define (new-game)
  (clear-table)
  (set! returned-card #f)
  (set! deal-three (not deal-one))
  (set! DECK (shuffle-deck (make-standard-deck)))
  (klondike-layout)
  (for-each (lambda (pile n) (deal-face-up! pile n)) tableau (iota 7 1))
  (deal-rest-face-down! stock)
  (klondike-after-move)
  (list 7 4))

;;; Rules -------------------------------------------------------------------------

;; With every card face up, a move between piles is worth making when it
;; empties a pile, takes cards off one they were not built on, or lets the
;; card it leaves on top go home.
(define useful-tableau-move? useful-open-tableau-move?)

;;; Hint ----------------------------------------------------------------------------

;; The move empties a pile (for a King) without just moving a whole pile.
(define (empties-pile? move)
  (and (= (move-count move) (card-count (move-from move)))
       (not (empty-slot? (move-to move)))))

(define (klondike-hint-move)
  (or (home-move)
      (tableau-move tableau tableau frees-for-home?)
      (tableau-move tableau tableau empties-pile?)
      (waste-to-tableau-move)
      (useful-tableau-move)))

;;; Options -------------------------------------------------------------------------

(define (get-options)
  (list (check-option "Deal one" deal-one)))

(define (apply-options options)
  (set! deal-one (option-value options "Deal one")))
