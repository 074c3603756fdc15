;;; Yield: the Fortunes game with stricter moves: only a pile's top card may
;;; go into an empty pile. A top card yields (may be discarded) to a higher
;;; card of its suit on another pile top, aces ranking high.

(load "fortunes")

(define (fortunes-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! piles (add-pile-row 4 1 0 'expanded 'tableau))
  (set! discard (add-pile 6 0 'normal 'foundation)))

(define (table-size) (list 7 4))

;; Only the top card moves.
(define (may-lift? cards) (= (length cards) 1))

(define (group-counts pile)
  (if (< (card-count pile) 2) '() '(1)))

;; Only tops move, so a card shows once every card above it has gone into an
;; empty pile of its own.
(define (show-cost depths) (apply max depths))

;; Would the card under the top of pile make a discard once the top is gone:
;; give way itself, or outrank another top of its suit?
(define (next-card-discards? pile)
  (let ((rest (cdr (get-cards pile))))
    (and (pair? rest)
         (let ((next (car rest)))
           (or (card-yields? next pile)
               (any (lambda (other)
                      (let ((top (top-card other)))
                        (and top (not (= other pile)) (same-suit? top next)
                             (< (high-rank top) (high-rank next)))))
                    piles))))))

(define (yield-hint)
  (let ((pile (or (find (lambda (p) (and (discardable? p) (next-card-discards? p))) piles)
                  (find discardable? piles))))
    (and pile (discard-hint pile))))

