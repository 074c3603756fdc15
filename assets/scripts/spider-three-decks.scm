;;; Spider Three Decks: Spider with three decks, thirteen piles of six cards
;;; and twelve runs to finish.

(load "spider")

(define (spider-deck-count) 3)
(define (spider-pile-count) 13)
(define (spider-pile-size n) 6)
