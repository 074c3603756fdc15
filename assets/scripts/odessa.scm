;;; Odessa: Yukon's moves with building down in suit, on a deal of its own:
;;; every pile gets three cards face down and four face up, and the last
;;; three cards go face up onto the three middle piles.

(load "yukon")

(set! build-by-suit #t)

(define (yukon-deal)
  (for-each (lambda (pile) (deal-face-down! pile 3) (deal-face-up! pile 4)) tableau)
  (for-each (lambda (pile) (deal-face-up! pile 1)) (list-head (list-tail tableau 2) 3)))

(define (get-options) '())
(define (apply-options options) #t)

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
