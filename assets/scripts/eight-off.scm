;;; Eight Off: eight free cells, four of them filled at the deal, and eight
;;; piles of six. The tableau builds down in suit and only kings fill an
;;; empty pile; runs move as far as the free cells allow.

(load "bakers-game")

;;; Option: any card may fill an empty pile (kept across deals).
(set! kings-only #t)

(define (cell-count) 8)

(define (freecell-layout)
  (set! foundations (add-pile-row 4 2 0 'normal 'foundation))
  (set! cells (add-pile-row (cell-count) 0 1 'normal 'freecell))
  (set! tableau (add-pile-row 8 0 2 'expanded 'tableau)))

;; Six cards face up on each pile, row by row; the last four go into the
;; four leftmost cells.
(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (freecell-layout)
  (for-each (lambda (row) (for-each (lambda (pile) (deal-face-up! pile 1)) tableau))
            (iota 6))
  (for-each (lambda (cell) (deal-face-up! cell 1)) (list-head cells 4))
  (freecell-after-move)
  (list 8 5))

;; A card goes home by itself when it is an ace or a two, or when both cards
;; of the other colour one rank lower are already home.
(define (safe-to-play? card)
  (or (<= (get-rank card) 2)
      (every (lambda (suit) (>= (foundation-rank suit) (- (get-rank card) 1)))
             (if (red? card) (list club spade) (list diamond heart)))))

(define (freecell-status)
  (set-statusbar-message
   (string-append "Free cells: " (number->string (length (empty-slots cells))))))

;; Eight cells give the look-ahead many more moves to try; a smaller cap
;; keeps a hint quick.
(define search-cap 1000)

(define (get-options)
  (list (check-option "Any card may fill an empty pile" (not kings-only))))

(define (apply-options options)
  (set! kings-only (not (option-value options "Any card may fill an empty pile"))))

(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
