;;; Fourteen: the whole deck dealt face up to twelve fanned piles. Two top
;;; cards of different piles whose values add up to 14 go away together.

(load "monte-carlo")

(define (pairs-layout)
  (set! stock #f)
  (set! tableau (append (add-pile-row 6 0 0 'expanded 'tableau)
                        (add-pile-row 6 0 2.5 'expanded 'tableau)))
  (set! discard (add-pile 7 0 'normal 'foundation)))

;; One card at a time across the piles, so the first four get five.
(define (pairs-deal)
  (do ((i 0 (+ i 1)))
      ((null? DECK))
    (deal-face-up! (list-ref tableau (modulo i 12)) 1)))

(define (pairs-size) (list 8 5))

(define (pair-ok? a b) (= (+ (get-rank a) (get-rank b)) 14))
(define (touching? i j) #t)
(define (after-removal!) #t)

(define (pairs-status)
  (set-statusbar-message
   (string-append "Cards left: " (number->string (total-cards tableau)))))

;; The top cards after the pair at places i and j went: the cards under them
;; come up.
(define (uncovered cards i j)
  (let loop ((k 0) (rest cards) (out '()))
    (if (null? rest)
        (reverse out)
        (loop (+ k 1) (cdr rest)
              (cons (if (or (= k i) (= k j))
                        (let ((under (cdr (get-cards (slot-at k)))))
                          (and (pair? under) (car under)))
                        (car rest))
                    out)))))

;; The pair that leaves most pairs to take, counting what it turns up: this
;; also passes over a pair that buries a partner under the other card.
(define (hint)
  (let ((pair (best-pair (tableau-cards) uncovered)))
    (if pair (pair-hint pair) (no-move-hint))))

(define (get-options) '())
(define (apply-options options) #t)

(set-feature-word! droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
