;;; Bear River: eighteen small piles in three rows; the last pile of each row
;;; is a "hole". One card dealt to a foundation sets the base rank. Piles
;;; build up or down in suit, round the corner, never past three cards; an
;;; empty hole takes any card, other empty piles stay empty.

(load "chessboard")

(set! fortress-rules #f)

(define holes '(9 15 21))

;; Three rows of six piles, fanned to the right; the sixth of each row is a
;; hole.
(define (chess-layout)
  (set! foundations (add-pile-row 4 1 0 'normal 'foundation))
  (set! tableau
        (append-map (lambda (row) (add-pile-row 6 0 row 'expanded-right 'tableau)) '(1 2 3)))
  (set! holes (list (list-ref tableau 5) (list-ref tableau 11) (list-ref tableau 17))))

;; Three cards on each pile and two on each hole, all face up; the last card
;; of the deck goes onto the first foundation and so sets the base.
(define (chess-deal)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (for-each (lambda (pile) (deal-face-up! pile (if (member pile holes) 2 3))) tableau)
  (deal-face-up! (car foundations) 1))

(define (new-game)
  (clear-table)
  (chess-layout)
  (chess-deal)
  (chess-after-move)
  (list 6 4))

(define (empty-pile-accepts? slot card) (and (member slot holes) #t))
(define (room-on? slot) (< (card-count slot) 3))

(define (chess-status)
  (set-statusbar-message
   (string-append "Foundations: " (number->string (total-cards foundations)) "/52")))

(define (chess-slot-name slot)
  (cond ((member slot holes) "an empty hole")
        ((member slot tableau) "an empty pile")
        (else "an empty foundation")))

;; The card one rank below the base is the last of its suit to go home.
(define (hard-card? card)
  (and (base-rank) (= (get-rank card) (rank-down (base-rank)))))

;; Holes and the other piles play alike among themselves.
(define (search-slots)
  (append foundations
          (list (filter (lambda (p) (not (member p holes))) tableau) holes)))

;; When the search could not see far enough: a move by rules of thumb.
(define (rule-of-thumb-move)
  (let ((filled (filter (lambda (p) (not (empty-slot? p))) tableau))
        (open-holes (filter empty-slot? holes)))
    (or (find-move tableau top-one filled chess-legal? uncovers-home-card?)
        (find-move holes top-one filled chess-legal?
                   (lambda (m) (null? (rest-after m))))
        (find-move tableau top-one open-holes chess-legal?
                   (lambda (m) (and (not (pointless? m))
                                    (hard-card? (car (move-cards m))))))
        (find-move tableau top-one filled chess-legal? not-shuffling?)
        (find-move tableau top-one open-holes chess-legal?
                   (lambda (m) (and (not (pointless? m)) (not-shuffling? m))))
        (find-move tableau top-one tableau chess-legal?
                   (lambda (m) (not (pointless? m)))))))

(define (get-options) '())
(define (apply-options options) #t)

(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
