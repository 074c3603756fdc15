;;; Neighbor: Monte Carlo by thirteens. Two touching cards whose values add
;;; up to 13 go away together, a king goes away alone, and after every
;;; removal the grid closes up and fills from the stock by itself.

(load "monte-carlo")

(define (pair-ok? a b) (= (+ (get-rank a) (get-rank b)) 13))
(define (single-ok? card) (= (get-rank card) king))

(define (after-removal!) (consolidate!))

(define (get-options) '())
(define (apply-options options) #t)

;; No Deal action: the stock only feeds the grid.
(set-feature-word! droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
