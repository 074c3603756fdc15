;;; Streets And Alleys: Beleaguered Castle with the aces dealt among the other
;;; cards, laid out as two wings of four piles on either side of a column of
;;; foundations. Runs move as a unit when empty piles would allow.

(load "beleaguered-castle")

(set! move-runs #t)
(set! streets-deal #t)

;; The foundations in a column in the middle; each wing's piles fan out to
;; the right. The piles are numbered row by row, left wing first, so dealing
;; in turn gives seven cards to the top two rows and six to the others.
;; The left wing fans more tightly, so that a long pile stays clear of the
;; foundations.
(define (castle-layout)
  (set! foundations (add-pile-column 4 4 0 'normal 'foundation))
  (set! tableau
        (append-map (lambda (row)
                      (let* ((left (add-pile 0 row 'expanded-right 'tableau))
                             (right (add-pile 5 row 'expanded-right 'tableau)))
                        (set-slot-x-expansion! left 0.15)
                        (list left right)))
                    (iota 4))))

(define (new-game)
  (clear-table)
  (castle-layout)
  (castle-deal)
  (castle-after-move)
  (list 9 4))

(define (castle-status)
  (set-statusbar-message
   (string-append "Empty piles: " (number->string (length (empty-slots tableau))))))

(define (get-options) '())
(define (apply-options options) #t)

(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
