;;; Seahaven: ten piles of five, two cards in the four free cells. The tableau
;;; builds down in suit, only kings fill an empty pile, and runs move only as
;;; far as the free cells allow: Eight Off's rules and look-ahead with four
;;; cells and ten piles.

(load "eight-off")

;;; Seahaven's rules: Eight Off's, except for these.
(define (seahaven-rules)
  (with-parts (eight-off-rules)
              'layout seahaven-layout  ; four cells, four foundations, ten piles
              'size '(10 4)
              'deal-rows 5             ; five cards on each pile, row by row
              'dealt-cells '(1 2)      ; the last two into the two middle cells
              'options '()             ; only kings fill an empty pile
              'safe ace-or-two?))      ; aces and twos go home as soon as they can

(define (seahaven-layout)
  (set! cells (add-pile-row 4 0 0 'normal 'freecell))
  (set! foundations (add-pile-row 4 6 0 'normal 'foundation))
  (set! tableau (add-pile-row 10 0 1 'expanded 'tableau)))

(define (ace-or-two? card) (<= (get-rank card) 2))

(play-by! (seahaven-rules))
