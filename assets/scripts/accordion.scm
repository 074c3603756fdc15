;;; Accordion: the whole deck dealt face up in one long row of piles, shown
;;; in four lines of thirteen. A pile moves, whole, onto the pile just left of
;;; it or three places left of it when their top cards match in suit or rank;
;;; the row then closes up. Gather the deck into a single pile.

;;; Options: kept across deals, not saved with the position.
(define use-stock #f)     ; start with an empty row and deal from a stock

;;; Layout (ids are set by new-game); stock is #f without the stock option.
(define row '())
(define stock #f)

(define (accordion-layout)
  (set! row (map (lambda (i) (add-pile (modulo i 13) (+ 1 (quotient i 13)) 'normal 'tableau))
                 (iota 52)))
  (set! stock (and use-stock (add-pile 0 0 'normal 'stock))))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (accordion-layout)
  (if stock
      (deal-rest-face-down! stock)
      (for-each (lambda (pile) (deal-face-up! pile 1)) row))
  (accordion-after-move)
  (list 13 5))

;;; Rules -----------------------------------------------------------------------

;; The piles are always the first slots of the row, with no gaps.
(define (pile-count) (count-if (lambda (pile) (not (empty-slot? pile))) row))
(define (stock-count) (if stock (card-count stock) 0))

(define (matches? a b) (or (same-suit? a b) (= (get-rank a) (get-rank b))))

;; May the pile at index from go onto the pile at index to?
(define (pile-move-ok? from to)
  (and (< from (pile-count))
       (or (= to (- from 1)) (= to (- from 3)))
       (>= to 0)
       (matches? (top-card (list-ref row from)) (top-card (list-ref row to)))))

;; Only a pile's top card is picked up; the rest of the pile follows it.
(define (accordion-movable? slot cards)
  (and (member slot row) (= (length cards) 1)))

(define (accordion-legal? from cards to)
  (and (accordion-movable? from cards)
       (member to row)
       (not (empty-slot? to))
       (= (length cards) 1)
       (< (position to row) (position from row))
       (let ((i (position from row)) (j (position to row)))
         (and (or (= j (- i 1)) (= j (- i 3)))
              (matches? (car cards) (top-card to))))))

;; Empties the pile at index i and moves every pile right of it one place left.
(define (close-gap! i)
  (let loop ((i i))
    (if (< (+ i 1) (length row))
        (let ((next (list-ref row (+ i 1))))
          (set-cards! (list-ref row i) (get-cards next))
          (if (not (empty-slot? next)) (loop (+ i 1)) (set-cards! next '())))
        (set-cards! (list-ref row i) '()))))

;; Puts cards (lifted off from) and the rest of from onto to, and closes up.
(define (gather! from cards to)
  (set-cards! to (append cards (get-cards from) (get-cards to)))
  (set-cards! from '())
  (close-gap! (position from row))
  (accordion-after-move))

(define (accordion-after-move)
  (set-score! (- 52 (pile-count) (stock-count)))
  (set-statusbar-message
   (string-append "Piles left: " (number->string (pile-count))
                  (if stock
                      (string-append "   Stock left: " (number->string (stock-count)))
                      ""))))

;; Deal: the next stock card goes face up at the right end of the row.
(define (accordion-deal)
  (and stock (not (empty-slot? stock))
       (begin (add-card! (list-ref row (pile-count)) (make-visible (remove-card! stock)))
              (accordion-after-move)
              #t)))

(define (do-deal-next-cards) (accordion-deal))
(define (accordion-dealable?) (and stock (not (empty-slot? stock))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (accordion-movable? slot cards))

(define (button-released from cards to)
  (and (accordion-legal? from cards to)
       (begin (gather! from cards to) #t)))

(define (droppable from cards to) (accordion-legal? from cards to))

(define (button-clicked slot) (and stock (eqv? slot stock) (accordion-deal)))

;; A double click moves the pile three places left if it may, else one.
(define (button-double-clicked slot)
  (let* ((i (position slot row))
         (j (and i (find (lambda (j) (pile-move-ok? i j)) (list (- i 3) (- i 1))))))
    (and j
         (let ((from (list-ref row i)))
           (gather! from (remove-cards! from 1) (list-ref row j))
           #t))))

(define (game-won?) (and (= (pile-count) 1) (= (stock-count) 0)))
(define (winning-game) (game-won?))

;;; Moves on the row of top cards, for the end test and hints -----------------
;;; tops is a vector of the piles' top cards, left to right.

(define (fits-at? tops i j)
  (and (>= j 0) (matches? (vector-ref tops i) (vector-ref tops j))))

;; Moves (from to) as indexes, right end first, the long jump before the step.
(define (moves-on tops)
  (let loop ((i (- (vector-length tops) 1)) (found '()))
    (if (< i 1)
        (reverse found)
        (loop (- i 1)
              (append (if (fits-at? tops i (- i 1)) (list (list i (- i 1))) '())
                      (if (fits-at? tops i (- i 3)) (list (list i (- i 3))) '())
                      found)))))

(define (any-move-on? tops)
  (let loop ((i 1))
    (and (< i (vector-length tops))
         (or (fits-at? tops i (- i 1)) (fits-at? tops i (- i 3)) (loop (+ i 1))))))

;; The tops after a move: the moved card replaces the target's top and the
;; row closes up.
(define (tops-after tops move)
  (let ((from (car move)) (to (cadr move)))
    (list->vector
     (let loop ((i 0) (out '()))
       (cond ((= i (vector-length tops)) (reverse out))
             ((= i from) (loop (+ i 1) out))
             ((= i to) (loop (+ i 1) (cons (vector-ref tops from) out)))
             (else (loop (+ i 1) (cons (vector-ref tops i) out))))))))

(define (current-tops) (list->vector (map top-card (list-head row (pile-count)))))

(define (game-over)
  (and (not (game-won?))
       (or (> (stock-count) 0) (any-move-on? (current-tops)))
       #t))

(define (get-options) (list (check-option "Deal from a stock" use-stock)))
(define (apply-options options) (set! use-stock (option-value options "Deal from a stock")))
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

(define (hint)
  (let* ((tops (current-tops))
         (moves (moves-on tops))
         (chain (find (lambda (m) (any-move-on? (tops-after tops m))) moves))
         (move (or chain (and (pair? moves) (car moves)))))
    (cond (move (hint-move (card-name (vector-ref tops (car move)))
                           (card-name (vector-ref tops (cadr move)))))
          ((> (stock-count) 0) (hint-text "Deal the next card from the stock."))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable accordion-dealable?)
