;;; Block Ten: nine cells in a three by three grid. Two cards adding up to ten
;;; go away together, and so do two jacks, two queens or two kings; tens
;;; never go. Every emptied cell is refilled at once from the stock.

(load "monte-carlo")

(define (pairs-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! tableau (append-map (lambda (row) (add-pile-row 3 1 row 'normal 'tableau))
                            (iota 3)))
  (set! discard (add-pile 4 0 'normal 'foundation)))

(define (pairs-size) (list 5 3))

(define (pair-ok? a b)
  (let ((x (get-rank a)) (y (get-rank b)))
    (or (and (< x 10) (< y 10) (= (+ x y) 10))
        (and (> x 10) (= x y)))))

(define (touching? i j) #t)

;; Refill, and keep the discard pile face down.
(define (after-removal!)
  (refill!)
  (set-cards! discard (map make-face-down (get-cards discard))))

;; Everything but the four tens.
(define (pairs-goal) 48)

(define (pairs-status)
  (set-statusbar-message
   (string-append "Removed: " (number->string (card-count discard))
                  "/48  Stock: " (number->string (stock-count)))))

(define (hint)
  (let ((pair (best-pair (tableau-cards) left-open)))
    (if pair
        (pair-hint pair)
        (hint-text "No pair is left: the game is blocked. Undo some moves or start a new game."))))

;; The other cards stay; what refills the cells is unseen.
(define (left-open cards i j)
  (let loop ((k 0) (rest cards) (out '()))
    (if (null? rest)
        (reverse out)
        (loop (+ k 1) (cdr rest) (cons (if (or (= k i) (= k j)) #f (car rest)) out)))))

(define (get-options) '())
(define (apply-options options) #t)

(set-feature-word! droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
