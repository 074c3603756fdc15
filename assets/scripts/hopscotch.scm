;;; Hopscotch: an ace, a two, a three and a four start the four foundations,
;;; which build up in steps of one, two, three and four, going round the
;;; corner, each ending with its king. Cards come one at a time from the stock
;;; into the hand and go to a foundation or onto one of four waste piles.

(load "sir-tommy")

;; Foundation n (from 1) counts up by n.
(define (foundation-step slot) (+ 1 (position slot foundations)))

(define (next-rank slot)
  (let ((top (top-card slot)))
    (and top (< (get-rank top) king)
         (+ 1 (modulo (+ (get-rank top) (foundation-step slot) -1) 13)))))

(define (foundation-takes? slot card)
  (eqv? (next-rank slot) (get-rank card)))

;; Takes the first card of rank out of DECK and returns it.
(define (take-rank! rank)
  (let ((card (find (lambda (c) (= (get-rank c) rank)) DECK)))
    (set! DECK (delete card DECK))
    card))

(define (tommy-deal)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (for-each (lambda (slot rank) (add-card! slot (make-visible (take-rank! rank))))
            foundations '(1 2 3 4))
  (deal-rest-face-down! stock))

(define (tommy-score) (- (total-cards foundations) 4))

(define (auto-finish?) #f)

(define (short-rank rank)
  (list-ref '("" "A" "2" "3" "4" "5" "6" "7" "8" "9" "10" "J" "Q" "K") rank))

(define (tommy-status)
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock))
                  "   Next: "
                  (let join ((slots foundations))
                    (let* ((rank (next-rank (car slots)))
                           (text (if rank (short-rank rank) "done")))
                      (if (null? (cdr slots))
                          text
                          (string-append text ", " (join (cdr slots)))))))))

;;; Hint ----------------------------------------------------------------------

;; How many cards foundation slot needs before it takes rank; #f when never.
(define (steps-to slot rank)
  (let loop ((top (let ((card (top-card slot))) (and card (get-rank card)))) (k 1))
    (if (or (not top) (= top king))
        #f
        (let ((next (+ 1 (modulo (+ top (foundation-step slot) -1) 13))))
          (if (= next rank) k (loop next (+ k 1)))))))

;; How soon any foundation needs card: smaller is sooner; 99 for never.
(define (needed-in card)
  (apply min (map (lambda (f) (or (steps-to f (get-rank card)) 99)) foundations)))

;; The hand card goes on the waste top needed soonest after it, so nothing
;; urgent is buried; else into an empty pile (the last one only for a king,
;; so that one pile stays free for kings); else on the top needed latest.
(define (hand-target card)
  (let* ((need (needed-in card))
         (tops (filter (lambda (w) (not (empty-slot? w))) wastes))
         (later (filter (lambda (w) (> (needed-in (top-card w)) need)) tops))
         (by-need (lambda (a b) (< (needed-in (top-card a)) (needed-in (top-card b)))))
         (empties (empty-slots wastes)))
    (cond ((pair? later) (car (sort later by-need)))
          ((and (pair? empties)
                (or (= (get-rank card) king) (> (length empties) 1) (null? tops)))
           (car empties))
          ((pair? tops) (last (sort tops by-need)))
          (else (car empties)))))
