;;; Will O The Wisp: Spider with one deck, played from seven piles of three
;;; cards; a finished run scores one point for each of its cards.

(load "spider")

(define (spider-deck-count) 1)
(define (spider-pile-count) 7)
(define (spider-pile-size n) 3)

(define (spider-score) (total-cards foundations))
