;;; Camelot: sixteen cells in a four-by-four grid. Kings belong in the
;;; corners, queens in the middle of the top and bottom rows, jacks in the
;;; middle of the side columns; number cards may go anywhere. Cards are turned
;;; up one at a time and placed until the grid is full; then number cards are
;;; cleared, a ten alone or two cards adding up to ten. Won when the twelve
;;; court cards stand at home.

;;; Options: kept across deals, not saved with the position.
(define clear-the-board #f)

;;; Layout (ids are set by new-game).
(define stock 0)
(define next-spot 1)
(define discard 2)
(define grid '())

;; filling: cards are turned up and placed; clearing: the grid was full and
;; number cards may be discarded.
(def-save-var phase 'filling)

;; The home of each cell, by its place in the grid.
(define (cell-kind x y)
  (let ((edge-x (or (= x 0) (= x 3)))
        (edge-y (or (= y 0) (= y 3))))
    (cond ((and edge-x edge-y) king)
          (edge-y queen)
          (edge-x jack)
          (else 0))))

(define (kind-of cell)
  (let ((i (position cell grid)))
    (cell-kind (modulo i 4) (quotient i 4))))

(define (new-game)
  (clear-table)
  (set! phase 'filling)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! next-spot (add-pile 0 1 'normal 'waste))
  (set! discard (add-pile 0 3 'normal 'foundation))
  (set! grid (append-map (lambda (y) (map (lambda (x) (add-pile (+ x 1) y 'normal 'tableau)) (iota 4)))
                         (iota 4)))
  (set! DECK (shuffle-deck (make-standard-deck)))
  (deal-rest-face-down! stock)
  (camelot-after-move)
  (list 5 4))

;;; Rules -----------------------------------------------------------------------

(define (court? card) (>= (get-rank card) jack))

;; May card go into cell? Courts only into an empty cell of their own kind.
(define (cell-takes? cell card)
  (and (empty-slot? cell)
       (or (not (court? card)) (= (kind-of cell) (get-rank card)))))

(define (empty-cells) (empty-slots grid))
(define (grid-full?) (null? (empty-cells)))

(define (value card) (get-rank card))

(define (clearing-allowed?)
  (and (empty-slot? next-spot)
       (or (eq? phase 'clearing) (empty-slot? stock))))

(define (pair-fits? a b)
  (and (not (court? a)) (not (court? b)) (= (+ (value a) (value b)) 10)))

(define (ten? card) (= (get-rank card) 10))

(define (camelot-legal? from cards to)
  (and (= (length cards) 1)
       (let ((card (car cards)))
         (cond ((= from next-spot) (and (member to grid) (cell-takes? to card)))
               ((member from grid)
                (and (clearing-allowed?)
                     (not (court? card))
                     (cond ((= to discard) (ten? card))
                           ((member to grid)
                            (let ((top (top-card to)))
                              (and top (pair-fits? card top))))
                           (else #f))))
               (else #f)))))

(define (courts-placed)
  (count-if (lambda (cell) (let ((card (top-card cell))) (and card (court? card)))) grid))

(define (camelot-after-move)
  (if (and (grid-full?) (empty-slot? next-spot)) (set! phase 'clearing))
  (set-score! (+ (card-count discard) (courts-placed)))
  (set-statusbar-message
   (string-append "Courts placed: " (number->string (courts-placed)) "/12"
                  "  Stock: " (number->string (card-count stock)))))

(define (camelot-dealable?)
  (and (empty-slot? next-spot)
       (not (empty-slot? stock))
       (not (grid-full?))))

;; Turns up the next card to place; from the clearing phase this also goes
;; back to filling.
(define (camelot-deal)
  (and (camelot-dealable?)
       (begin (set! phase 'filling)
              (turn-cards! stock next-spot 1)
              (camelot-after-move)
              #t)))

(define (do-deal-next-cards) (camelot-deal))

(define (discard-card! card)
  (add-card! discard (make-face-down card)))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (= (length cards) 1)
       (or (= slot next-spot)
           (and (member slot grid) (clearing-allowed?) (not (court? (car cards)))))
       #t))

(define (button-released from cards to)
  (and (camelot-legal? from cards to)
       (begin
         (cond ((= from next-spot) (add-cards! to cards))
               ((= to discard) (discard-card! (car cards)))
               (else (discard-card! (car cards))
                     (discard-card! (remove-card! to))))
         (camelot-after-move)
         #t)))

(define (droppable from cards to) (and (camelot-legal? from cards to) #t))

;; A click on the stock turns up a card; a click on a ten clears it.
(define (button-clicked slot)
  (cond ((= slot stock) (camelot-deal))
        ((and (member slot grid) (clearing-allowed?)
              (top-card slot) (ten? (top-card slot)))
         (discard-card! (remove-card! slot))
         (camelot-after-move)
         #t)
        (else #f)))

(define (button-double-clicked slot) #f)

(define (game-won?)
  (and (= (courts-placed) 12)
       (or (not clear-the-board) (= (card-count discard) 40))))
(define (winning-game) (game-won?))

;;; Moves for hints and the end test ------------------------------------------

(define (number-cells)
  (filter (lambda (cell) (let ((card (top-card cell))) (and card (not (court? card))))) grid))

;; Every discard open now: (cell) for a ten, (a b) for a pair.
(define (discards)
  (if (not (clearing-allowed?))
      '()
      (let loop ((cells (number-cells)) (found '()))
        (if (null? cells)
            (reverse found)
            (let* ((a (car cells))
                   (card (top-card a))
                   (pairs (map (lambda (b) (list a b))
                               (filter (lambda (b) (pair-fits? card (top-card b))) (cdr cells)))))
              (loop (cdr cells)
                    (append (reverse pairs) (if (ten? card) (list (list a)) '()) found)))))))

;; A turned-up court with no free home of its kind ends the game.
(define (court-stuck?)
  (let ((card (top-card next-spot)))
    (and card (court? card)
         (not (find (lambda (cell) (cell-takes? cell card)) grid)))))

;;; Looking ahead ---------------------------------------------------------------
;;; Until the grid is full the cards come in the stock's order and only the
;;; kind of cell each number card takes is a choice. So whether play can
;;; still score (a court placed at home, or a discard) depends only on how
;;; many cells of each kind are free as each card comes up.

(define cell-kinds (list 0 king queen jack))
(define (kind-index kind) (position kind cell-kinds))

;; Free cells by kind, in the order of cell-kinds.
(define (free-counts)
  (let ((free (make-vector 4 0)))
    (for-each (lambda (cell)
                (let ((i (kind-index (kind-of cell))))
                  (vector-set! free i (+ 1 (vector-ref free i)))))
              (empty-cells))
    free))

(define (taking-one free i)
  (let ((after (list->vector (vector->list free))))
    (vector-set! after i (- (vector-ref after i) 1))
    after))

;; Can numbers (their values) give a discard: a ten, or two adding up to ten?
(define (discard-among? values)
  (or (memv 10 values)
      (let loop ((vs values))
        (and (pair? vs)
             (or (memv (- 10 (car vs)) (cdr vs)) (loop (cdr vs)))))))

(define (free-total free) (apply + (vector->list free)))

;; Can play still score, with card to place (#f: the next one is dealt),
;; cards still in the stock (top first), free cells by kind and the values
;; of the numbers in the grid? Each number may go to any kind of free cell;
;; a full grid, or an empty stock, opens the discards.
(define (can-score? card cards free values memo)
  (cond ((not card)
         (if (or (= 0 (free-total free)) (null? cards))
             (and (discard-among? values) #t)
             (can-score? (car cards) (cdr cards) free values memo)))
        ((court? card) (> (vector-ref free (kind-index (get-rank card))) 0))
        (else
         (let ((key (list (length cards) (vector->list free))))
           (if (hash-ref memo key #f)
               #f
               (begin
                 (hash-set! memo key #t)
                 (any (lambda (i)
                        (and (> (vector-ref free i) 0)
                             (can-score? #f cards (taking-one free i) (cons (value card) values) memo)))
                      (iota 4))))))))

(define (grid-values) (map (lambda (cell) (value (top-card cell))) (number-cells)))

;; Can play still score once the card on the next-card spot (with the
;; cells free after placing it there, when given) is placed?
(define (scoring-ahead? . placed)
  (let ((card (top-card next-spot)))
    (if (pair? placed)
        (can-score? #f (get-cards stock) (taking-one (free-counts) (kind-index (kind-of (car placed))))
                    (if (court? card) (grid-values) (cons (value card) (grid-values)))
                    (make-hash-table))
        (can-score? card (get-cards stock) (free-counts) (grid-values) (make-hash-table)))))

;; The game goes on while a discard is open or some way of placing the coming
;; cards still scores; a deal that can only fill up and jam is over.
(define (game-over)
  (and (not (game-won?))
       (not (court-stuck?))
       (or (pair? (discards))
           (scoring-ahead?))
       #t))

(define (get-options) (list (check-option "Clear the board" clear-the-board)))
(define (apply-options options)
  (set! clear-the-board (option-value options "Clear the board")))
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

(define (kind-name kind)
  (cond ((= kind king) "an empty king cell")
        ((= kind queen) "an empty queen cell")
        ((= kind jack) "an empty jack cell")
        (else "an empty center cell")))

;; How many cards of a court rank stand in the grid already.
(define (placed-of rank)
  (count-if (lambda (cell) (let ((card (top-card cell))) (and card (= (get-rank card) rank)))) grid))

;; Number cards fill the center first; then the court cells whose courts are
;; mostly placed already, as fewest of them are still to come. A cell after
;; which play can still score comes before one after which it cannot.
(define (place-target card)
  (let* ((free (filter (lambda (cell) (cell-takes? cell card)) grid))
         (by-habit (append (filter (lambda (cell) (= (kind-of cell) 0)) free)
                           (sort (filter (lambda (cell) (> (kind-of cell) 0)) free)
                                 (lambda (a b) (> (placed-of (kind-of a)) (placed-of (kind-of b))))))))
    (or (find scoring-ahead? by-habit)
        (and (pair? by-habit) (car by-habit)))))

(define (still-needed-cell? cell)
  (let ((kind (kind-of cell)))
    (and (> kind 0) (< (placed-of kind) 4))))

(define (discard-hint d)
  (if (null? (cdr d))
      (hint-text (string-append "Discard " (card-name (top-card (car d))) "."))
      (hint-move (card-name (top-card (car d))) (card-name (top-card (cadr d))))))

(define (hint)
  (let ((card (top-card next-spot)))
    (cond
     ((game-ended?) (no-move-hint))
     (card
      (let ((target (place-target card)))
        (if target
            (hint-move (card-name card) (kind-name (kind-of target)))
            (no-move-hint))))
     (else
      (let ((d (or (find (lambda (d) (any still-needed-cell? d)) (discards))
                   (and (pair? (discards)) (car (discards))))))
        (cond (d (discard-hint d))
              ((camelot-dealable?) (hint-text "Turn up the next card."))
              (else (no-move-hint))))))))

;; Deal is off once the game is over.
(define (camelot-deal-offered?) (and (camelot-dealable?) (not (game-ended?))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable camelot-deal-offered?)
