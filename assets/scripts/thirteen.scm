;;; Thirteen: ten cards in two rows of five. Any two whose values add up to
;;; 13 go away together, a king alone; every space is refilled at once from
;;; the stock while it lasts.

(load "monte-carlo")

(define (pairs-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! tableau (append (add-pile-row 5 1 0 'normal 'tableau)
                        (add-pile-row 5 1 1 'normal 'tableau)))
  (set! discard (add-pile 7 0 'normal 'foundation)))

(define (pairs-size) (list 8 2))

(define (pair-ok? a b) (= (+ (get-rank a) (get-rank b)) 13))
(define (single-ok? card) (= (get-rank card) king))

;; Any two spaces will do.
(define (touching? i j) #t)

(define (after-removal!) (refill!))

;; Refills come blind from the stock, so any pair is as good as another.
(define (hint)
  (let ((singles (single-slots))
        (pairs (pairs-in (tableau-cards))))
    (cond ((pair? singles) (single-hint (car singles)))
          ((pair? pairs) (pair-hint (car pairs)))
          (else (no-move-hint)))))

(define (get-options) '())
(define (apply-options options) #t)

(set-feature-word! droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
