;;; Quatorze: two cards whose values add up to 14 go away together when they
;;; lie in the same row or the same column of the five by five grid, however
;;; far apart. Every gap is filled at once from the stock; once the stock is
;;; out, the Deal action closes the gaps up.

(load "monte-carlo")

(define (pair-ok? a b) (= (+ (get-rank a) (get-rank b)) 14))

(define (touching? i j)
  (or (= (quotient i 5) (quotient j 5))
      (= (remainder i 5) (remainder j 5))))

(define (after-removal!) (refill!))

;; The cards stay in place: gaps refill from the stock, unseen.
(define (left-in-place cards i j)
  (let loop ((k 0) (rest cards) (out '()))
    (if (null? rest)
        (reverse out)
        (loop (+ k 1) (cdr rest) (cons (if (or (= k i) (= k j)) #f (car rest)) out)))))

(define deal-hint "Deal to close up the gaps.")

(define (hint)
  (let ((pair (best-pair (tableau-cards) left-in-place)))
    (cond (pair (pair-hint pair))
          ((pairs-dealable?) (hint-text deal-hint))
          (else (no-move-hint)))))

(define (get-options) '())
(define (apply-options options) #t)

(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable pairs-dealable?)
