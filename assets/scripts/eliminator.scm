;;; Eliminator: four piles of thirteen face-up cards and six foundations.
;;; Any card starts a foundation; then each card goes on a card one rank
;;; above or below it, whatever the suits, round the corner between king and
;;; ace. Only top cards move, and only to the foundations.

;;; Layout (ids are set by new-game).
(define foundations '(0 1 2 3 4 5))
(define tableau '(6 7 8 9))

(define (layout)
  (set! foundations (add-pile-row 6 0 0 'normal 'foundation))
  (set! tableau (add-pile-row 4 1 1 'expanded 'tableau)))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (layout)
  (deal-rows-face-up! tableau 13)
  (after-move)
  (list 6 5))

;;; Rules -----------------------------------------------------------------------

;; Is a rank one step from the other, king and ace counting as neighbors?
(define (neighbors? card other)
  (or (= (get-rank card) (rank-up (get-rank other)))
      (= (get-rank card) (rank-down (get-rank other)))))

(define (takes? foundation card)
  (let ((top (top-card foundation)))
    (or (not top) (neighbors? card top))))

(define (legal? from cards to)
  (and (member from tableau)
       (member to foundations)
       (= (length cards) 1)
       (takes? to (car cards))
       #t))

(define (after-move)
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (string-append "Empty foundations: "
                  (number->string (length (empty-slots foundations))))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (member slot tableau) (= (length cards) 1)))

(define (button-released from cards to)
  (drop-cards! legal? after-move from cards to))

(define (droppable from cards to) (legal? from cards to))

(define (button-clicked slot) #f)

;; A double click plays the top card onto a foundation it fits, or starts a
;; new one when none does.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (target (and card (member slot tableau)
                      (or (find (lambda (f) (and (not (empty-slot? f)) (takes? f card)))
                                foundations)
                          (find empty-slot? foundations)))))
    (and target
         (begin (move-cards! slot target 1)
                (after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or no top card can go on any foundation.
(define (game-over)
  (and (not (game-won?))
       (find-move tableau top-one foundations legal? (lambda (m) #t))
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Hints -----------------------------------------------------------------------

(define (onto-card? move) (not (empty-slot? (move-to move))))

;; After the move, would the card it turns up fit on a foundation (the moved
;; card included)?
(define (uncovers-a-fit? move)
  (let ((rest (cdr (get-cards (move-from move)))))
    (and (pair? rest)
         (or (neighbors? (car rest) (car (move-cards move)))
             (any (lambda (f) (and (not (= f (move-to move)))
                                   (not (empty-slot? f))
                                   (neighbors? (car rest) (top-card f))))
                  foundations)))))

(define (empties-pile? move) (= (card-count (move-from move)) 1))

(define (hint)
  (let ((move (or (find-move tableau top-one foundations legal?
                             (lambda (m) (and (onto-card? m) (uncovers-a-fit? m))))
                  (find-move tableau top-one foundations legal? onto-card?)
                  (find-move tableau top-one foundations legal? empties-pile?)
                  (find-move tableau top-one foundations legal? uncovers-a-fit?)
                  (find-move tableau top-one foundations legal? (lambda (m) #t)))))
    (if move
        (hint-for-move move (lambda (slot) "an empty foundation"))
        (no-move-hint))))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
