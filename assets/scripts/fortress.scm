;;; Fortress: Chessboard's table with the aces as the base of every
;;; foundation. The piles build up or down in suit, one card at a time,
;;; without turning the corner; any card may fill an empty pile.

(load "chessboard")

(set! fortress-rules #t)

(define (chess-status)
  (set-statusbar-message
   (string-append "Empty piles: " (number->string (length (empty-slots tableau))))))

(define (get-options) '())
(define (apply-options options) #t)

(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
