;;; Hamilton: the Klondike layout and stock, but the tableau builds down in
;;; suit, and only runs of one suit move together. The stock may be gone
;;; through as often as the player likes.

(load "klondike")

;;; Rules -------------------------------------------------------------------------

(define (tableau-fits? card top)
  (if top
      (fits-down-in-suit? card top)
      (empty-tableau-accepts? card)))

(set! run-fits? fits-down-in-suit?)

(define klondike-status stock-count-status)

;;; Hint ----------------------------------------------------------------------------

(define (klondike-hint-move)
  (or (home-move low-card?)
      (home-move)
      (revealing-move)
      (waste-to-tableau-move)
      (king-to-empty-move)
      (useful-tableau-move)))

;;; Options -------------------------------------------------------------------------

(define (get-options)
  (list (check-option "Deal three" deal-three)))

(define (apply-options options)
  (set! deal-three (option-value options "Deal three")))
