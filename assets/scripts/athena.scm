;;; Athena: Klondike with every tableau pile dealt four cards that alternate
;;; face down and face up. A face-up card buried under one that was not built
;;; on it is freed by moving the cards above it away.

(load "klondike")

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (klondike-layout)
  (for-each (lambda (face-up?)
              (for-each (lambda (pile)
                          (if face-up? (deal-face-up! pile 1) (deal-face-down! pile 1)))
                        tableau))
            '(#f #t #f #t))
  (deal-rest-face-down! stock)
  (klondike-after-move)
  (list 7 4))

;;; Rules -------------------------------------------------------------------------

;; Cards on the foundations stay there.
(set! foundations-give-back #f)

(define klondike-status home-and-stock-status)

;; Turning up a card, emptying a pile or freeing a buried card.
(define useful-tableau-move? useful-open-tableau-move?)

;;; Hint ----------------------------------------------------------------------------

(define (hint) (single-move-hint (freeing-hint-move)))

;;; Options -------------------------------------------------------------------------

(define (get-options)
  (radio-options (check-option "Deal one" (not deal-three))
                 (check-option "Deal three" deal-three)))

(define (apply-options options)
  (set! deal-three (option-value options "Deal three")))
