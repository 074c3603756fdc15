;;; Elevator: Escalator with the pyramid dealt face down but for its bottom
;;; row; a card turns face up as soon as it is free.

(load "escalator")

;; Cards that nothing covers are dealt face up, the others face down.
(define (golf-deal)
  (for-each (lambda (slot)
              (if (null? (covering slot))
                  (deal-face-up! slot 1)
                  (deal-face-down! slot 1)))
            tableau))

;; How many face-down cards playing the top card of slot would free.
(define (hidden-freed-by slot)
  (let ((before (hidden-free-count)))
    (trying-play slot (lambda () (- (hidden-free-count) before)))))

;; First a card that frees a face-down card, then one that leaves a play to
;; follow, the longer chain first.
(define (hint-key slot chain)
  (+ (* 100 (min 1 (hidden-freed-by slot))) chain))

(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable golf-dealable?)
