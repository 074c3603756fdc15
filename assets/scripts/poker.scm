;;; Poker: twenty-five cards from the stock, one at a time, go into a grid of
;;; five by five; each row and each column is then scored as a poker hand.
;;; A placed card never moves. Reach the target score to win.

;;; Options: kept across deals, not saved with the position.
(define english #f)   ; English points and target instead of American

;;; Layout (ids are set by new-game): grid cell of row r, column c is 5r + c.
(define stock 0)
(define grid '())

(define (poker-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! grid (append-map (lambda (row) (add-pile-row 5 2 row 'normal 'tableau)) (iota 5))))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (poker-layout)
  (deal-rest-face-down! stock)
  (flip-top-card! stock)
  (poker-after-move)
  (list 7 5))

(define (cell row col) (list-ref grid (+ (* row 5) col)))
(define (row-cells row) (map (lambda (col) (cell row col)) (iota 5)))
(define (column-cells col) (map (lambda (row) (cell row col)) (iota 5)))
(define (lines)
  (append (map row-cells (iota 5)) (map column-cells (iota 5))))

;;; Hands -----------------------------------------------------------------------

;; Hands from best to worst, with American and English points.
(define hands
  '((royal-flush 100 30) (straight-flush 75 30) (four-of-a-kind 50 16)
    (full-house 25 10) (flush 20 5) (straight 15 12) (three-of-a-kind 10 6)
    (two-pair 5 3) (one-pair 2 1) (nothing 0 0)))

(define (hand-points hand)
  (let ((entry (assq hand hands))) (if english (caddr entry) (cadr entry))))

(define (target) (if english 70 200))

;; How many cards share each rank, most first.
(define (rank-groups cards)
  (let loop ((ranks (sort (map get-rank cards) <)) (groups '()))
    (if (null? ranks)
        (sort groups >)
        (let count ((rest (cdr ranks)) (n 1))
          (if (and (pair? rest) (= (car rest) (car ranks)))
              (count (cdr rest) (+ n 1))
              (loop rest (cons n groups)))))))

(define (flush? cards)
  (and (= (length cards) 5) (every (lambda (c) (same-suit? c (car cards))) cards)))

;; Five different ranks in a row; the ace counts low (A-2-3-4-5) or high
;; (10-J-Q-K-A), never round the corner.
(define (straight? cards)
  (and (= (length cards) 5)
       (equal? (rank-groups cards) '(1 1 1 1 1))
       (let ((ranks (map get-rank cards)))
         (or (= (- (apply max ranks) (apply min ranks)) 4)
             (broadway? cards)))))

(define (broadway? cards)
  (let ((ranks (map get-rank cards)))
    (every (lambda (r) (memv r ranks)) '(1 10 11 12 13))))

;; The best hand cards (fewer than five on an unfinished line) make.
(define (hand-of cards)
  (let ((groups (rank-groups cards)))
    (cond ((and (straight? cards) (flush? cards))
           (if (broadway? cards) 'royal-flush 'straight-flush))
          ((and (pair? groups) (= (car groups) 4)) 'four-of-a-kind)
          ((equal? groups '(3 2)) 'full-house)
          ((flush? cards) 'flush)
          ((straight? cards) 'straight)
          ((and (pair? groups) (= (car groups) 3)) 'three-of-a-kind)
          ((and (>= (length groups) 2) (= (car groups) 2) (= (cadr groups) 2)) 'two-pair)
          ((and (pair? groups) (= (car groups) 2)) 'one-pair)
          (else 'nothing))))

(define (line-cards line) (filter (lambda (c) c) (map top-card line)))
(define (line-points line) (hand-points (hand-of (line-cards line))))
(define (total-points) (sum (map line-points (lines))))

;;; Rules -----------------------------------------------------------------------

(define (placed-count) (total-cards grid))

(define (poker-after-move)
  (set-score! (total-points))
  (set-statusbar-message
   (string-append "Target: " (number->string (target)))))

;; The stock's card goes into the empty cell; the next one turns up while the
;; grid has room.
(define (place! to)
  (add-card! to (make-visible (remove-card! stock)))
  (if (< (placed-count) 25) (flip-top-card! stock))
  (poker-after-move)
  #t)

(define (poker-legal? from cards to)
  (and (= from stock) (= (length cards) 1) (face-up? (car cards))
       (member to grid) (empty-slot? to)))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (= slot stock) (= (length cards) 1) (face-up? (car cards)) (< (placed-count) 25)))

(define (button-released from cards to)
  (and (poker-legal? from cards to)
       (begin (add-cards! stock cards)
              (place! to))))

(define (droppable from cards to) (poker-legal? from cards to))

;; A click on an empty cell places the card there.
(define (button-clicked slot)
  (and (member slot grid) (empty-slot? slot)
       (< (placed-count) 25)
       (place! slot)))

(define (button-double-clicked slot) #f)

(define (game-over) (< (placed-count) 25))
(define (winning-game) (>= (total-points) (target)))

(define (get-options)
  (radio-options (check-option "American scoring" (not english))
                 (check-option "English scoring" english)))

(define (apply-options options) (set! english (option-value options "English scoring")))
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

;; Could the cards still become a flush or a straight?
(define (flush-open? cards) (every (lambda (c) (same-suit? c (car cards))) cards))
(define (straight-open? cards)
  (and (equal? (rank-groups cards) (map (lambda (c) 1) cards))
       (let ((ranks (map get-rank cards)))
         (or (<= (- (apply max ranks) (apply min ranks)) 4)
             (every (lambda (r) (memv r '(1 10 11 12 13))) ranks)))))

;; How good putting card into a cell is, given the cards already in its row
;; and column: the points it adds first, then a rank it matches in the row, a
;; suit in the column, and no flush or straight spoiled.
(define (cell-value card row-cards col-cards)
  (let* ((points (lambda (cards) (hand-points (hand-of cards))))
         (gain (- (+ (points (cons card row-cards)) (points (cons card col-cards)))
                  (+ (points row-cards) (points col-cards))))
         (spoils (lambda (cards)
                   (if (and (pair? cards)
                            (or (and (flush-open? cards) (not (flush-open? (cons card cards))))
                                (and (straight-open? cards)
                                     (not (straight-open? (cons card cards))))))
                       1 0))))
    (+ (* 100 gain)
       (if (any (lambda (c) (= (get-rank c) (get-rank card))) row-cards) 4 0)
       (if (any (lambda (c) (same-suit? c card)) col-cards) 4 0)
       (- (spoils row-cards))
       (- (spoils col-cards)))))

;; The empty cell with the best value for card, the first of equals.
(define (best-cell card)
  (let ((rows (list->vector (map (lambda (r) (line-cards (row-cells r))) (iota 5))))
        (cols (list->vector (map (lambda (c) (line-cards (column-cells c))) (iota 5)))))
    (let loop ((cells (filter empty-slot? grid)) (best #f) (best-value 0))
      (if (null? cells)
          best
          (let* ((i (position (car cells) grid))
                 (value (cell-value card (vector-ref rows (quotient i 5))
                                    (vector-ref cols (modulo i 5)))))
            (if (or (not best) (> value best-value))
                (loop (cdr cells) (car cells) value)
                (loop (cdr cells) best best-value)))))))

(define (hint)
  (let* ((card (and (< (placed-count) 25) (top-card stock)))
         (to (and card (best-cell card))))
    (if to
        (let ((i (position to grid)))
          (hint-move (card-name card)
                     (string-append "the empty cell in row " (number->string (+ 1 (quotient i 5)))
                                    ", column " (number->string (+ 1 (modulo i 5))))))
        (hint-text "The grid is full. Start a new game."))))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
