;;; Spider Three Decks: Spider with three decks, thirteen piles of six cards
;;; and twelve runs to finish.

(load "spider")

(define (spider-deck-count) 3)
(define (spider-pile-count) 13)
(define (spider-pile-size n) 6)

;; Thirteen piles give each position more moves: the searches look at fewer.
(define search-cap 80)
(define climb-cap 15)
