;;; Fortress: Chessboard's table with the aces as the base of every
;;; foundation. The piles build up or down in suit, one card at a time,
;;; without turning the corner; any card may fill an empty pile.

(load "chessboard")

(set! fortress-rules #t)

(define (chess-status)
  (set-statusbar-message
   (string-append "Empty piles: " (number->string (length (empty-slots tableau))))))

(define (hint)
  (let* ((filled (filter (lambda (p) (not (empty-slot? p))) tableau))
         (move (or (find-move tableau top-one foundations chess-legal? (lambda (m) #t))
                   (find-move tableau top-one filled chess-legal? uncovers-home-card?)
                   (find-move tableau top-one filled chess-legal?
                              (lambda (m) (null? (rest-after m))))
                   (find-move tableau top-one filled chess-legal? not-shuffling?)
                   (find-move tableau top-one (empty-slots tableau) chess-legal?
                              (lambda (m) (and (not (pointless? m)) (not-shuffling? m))))
                   (find-move tableau top-one tableau chess-legal?
                              (lambda (m) (and (not (pointless? m)) (not (reverse-of-last? m))))))))
    (if move
        (hint-for-move move chess-slot-name)
        (hint-text "No moves are left. Undo some moves or start a new game."))))

(define (get-options) '())
(define (apply-options options) #t)

(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
