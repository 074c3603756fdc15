;;; Ten Across: ten piles of five face-up cards and two cells that start with
;;; a card each. Piles build down in suit; any card moves together with the
;;; cards lying on it, in whatever order they are, when the card fits the
;;; target. Only kings (with what lies on them) fill an empty pile.

;;; Option: kept across deals, not saved with the position.
(define cells-reusable #t)   ; an emptied cell may take a card again

;;; Layout (ids are set by new-game).
(define cells '(0 1))
(define foundations '(2 3 4 5))
(define tableau '(6 7 8 9 10 11 12 13 14 15))

(define (layout)
  (set! cells (add-pile-row 2 0 0 'normal 'freecell))
  (set! foundations (add-pile-row 4 6 0 'normal 'foundation))
  (set! tableau (add-pile-row 10 0 1 'expanded 'tableau)))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (layout)
  (for-each (lambda (row) (for-each (lambda (pile) (deal-face-up! pile 1)) tableau))
            (iota 5))
  (for-each (lambda (cell) (deal-face-up! cell 1)) cells)
  (after-move)
  (list 10 4))

;;; Rules -----------------------------------------------------------------------

(define (movable? slot cards)
  (cond ((member slot tableau) (all-face-up? cards))
        ((member slot cells) (= (length cards) 1))
        (else #f)))

;; Both cells start full, so without reuse an empty cell is closed for good.
(define (open-cell? slot) (and cells-reusable (empty-slot? slot)))

(define (legal? from cards to)
  (and (not (= from to))
       (movable? from cards)
       (let ((card (last cards)))
         (cond ((member to foundations)
                (and (= (length cards) 1) (foundation-accepts? to card)))
               ((member to cells)
                (and (= (length cards) 1) (member from tableau) (open-cell? to)))
               ((member to tableau)
                (if (empty-slot? to)
                    (= (get-rank card) king)
                    (fits-down-in-suit? card (top-card to))))
               (else #f)))
       #t))

;; Building down in suit, only the card one lower of the same suit could
;; ever go on a card; it is home when this one fits, so every card that fits
;; goes home by itself.
(define (after-move)
  (auto-play! (append cells tableau) foundations (lambda (card) #t))
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (string-append "Free cells: " (number->string (count-if open-cell? cells)))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (movable? slot cards))

(define (button-released from cards to)
  (and (legal? from cards to)
       (begin (add-cards! to cards)
              (after-move)
              #t)))

(define (droppable from cards to) (legal? from cards to))

(define (button-clicked slot) #f)

;; A double click sends the top card home, or else into an open cell.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (target (and card (not (member slot foundations))
                      (or (foundation-for card foundations)
                          (and (member slot tableau) (find open-cell? cells))))))
    (and target
         (begin (move-cards! slot target 1)
                (after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or nothing can move but a king with all its
;; pile from one empty place to another.
(define (game-over)
  (and (not (game-won?))
       (find-move (append cells tableau) all-counts (append foundations tableau cells) legal?
                  (lambda (m) (not (pointless? m))))
       #t))

(define (get-options)
  (list (check-option "Cells can be reused" cells-reusable)))

(define (apply-options options)
  (set! cells-reusable (option-value options "Cells can be reused")))

(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (top-one slot) (if (empty-slot? slot) '() '(1)))

;; Every count of cards that may be lifted, deepest first.
(define (all-counts slot)
  (if (member slot tableau)
      (reverse (iota (card-count slot) 1))
      (top-one slot)))

(define (rest-after move) (list-tail (get-cards (move-from move)) (move-count move)))

(define (pointless? move)
  (and (empty-slot? (move-to move)) (null? (rest-after move))))

(define (onto-card? move) (not (empty-slot? (move-to move))))

;; The move turns up a card that can go home, or empties a pile.
(define (exposes? move)
  (let ((rest (rest-after move)))
    (or (null? rest) (foundation-for (car rest) foundations))))

;; The moved group does not already lie on the card it would fit.
(define (not-shuffling? move)
  (let ((rest (rest-after move)))
    (or (null? rest)
        (not (fits-down-in-suit? (last (move-cards move)) (car rest))))))

(define (slot-name slot)
  (cond ((member slot cells) "an empty cell")
        ((member slot tableau) "an empty pile")
        (else "an empty foundation")))

(define (hint)
  (let ((move (or (find-move (append cells tableau) top-one foundations legal? (lambda (m) #t))
                  (find-move cells top-one tableau legal? (lambda (m) #t))
                  (find-move tableau all-counts tableau legal?
                             (lambda (m) (and (onto-card? m) (exposes? m))))
                  (find-move tableau all-counts (empty-slots tableau) legal?
                             (lambda (m) (not (pointless? m))))
                  (find-move tableau all-counts tableau legal?
                             (lambda (m) (and (onto-card? m) (not-shuffling? m))))
                  (find-move tableau top-one cells legal? (lambda (m) #t)))))
    (if move
        (hint-for-move move slot-name)
        (hint-text "No moves are left. Undo some moves or start a new game."))))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
