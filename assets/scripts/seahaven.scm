;;; Seahaven: ten piles of five, two cards in the four free cells. The tableau
;;; builds down in suit, only kings fill an empty pile, and runs move only as
;;; far as the free cells allow: Eight Off's rules and look-ahead with four
;;; cells and ten piles.

(load "eight-off")

(set! kings-only #t)
(set! allow-take-back #f)

(define (cell-count) 4)

(define (freecell-layout)
  (set! cells (add-pile-row (cell-count) 0 0 'normal 'freecell))
  (set! foundations (add-pile-row 4 6 0 'normal 'foundation))
  (set! tableau (add-pile-row 10 0 1 'expanded 'tableau)))

;; Five cards face up on each pile, row by row; the last two go into the two
;; middle cells.
(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (freecell-layout)
  (for-each (lambda (row) (for-each (lambda (pile) (deal-face-up! pile 1)) tableau))
            (iota 5))
  (deal-face-up! (list-ref cells 1) 1)
  (deal-face-up! (list-ref cells 2) 1)
  (freecell-after-move)
  (list 10 4))

;; Aces and twos go home as soon as they can.
(define (safe-to-play? card) (<= (get-rank card) 2))

(define (get-options) '())
(define (apply-options options) #t)

(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
