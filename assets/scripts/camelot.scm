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

(define (game-over)
  (and (not (game-won?))
       (not (court-stuck?))
       (or (not (empty-slot? next-spot))
           (camelot-dealable?)
           (pair? (discards)))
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
;; mostly placed already, as fewest of them are still to come.
(define (place-target card)
  (let ((free (filter (lambda (cell) (cell-takes? cell card)) grid)))
    (or (find (lambda (cell) (= (kind-of cell) 0)) free)
        (and (pair? free)
             (car (sort free (lambda (a b) (> (placed-of (kind-of a)) (placed-of (kind-of b))))))))))

(define (still-needed-cell? cell)
  (let ((kind (kind-of cell)))
    (and (> kind 0) (< (placed-of kind) 4))))

(define (discard-hint d)
  (if (null? (cdr d))
      (hint-text (string-append "Discard " (card-name (top-card (car d))) "."))
      (hint-move (card-name (top-card (car d))) (card-name (top-card (cadr d))))))

(define (hint)
  (let ((card (top-card next-spot)))
    (if card
        (let ((target (place-target card)))
          (if target
              (hint-move (card-name card) (kind-name (kind-of target)))
              (hint-text "No moves are left. Undo some moves or start a new game.")))
        (let ((d (or (find (lambda (d) (any still-needed-cell? d)) (discards))
                     (and (pair? (discards)) (car (discards))))))
          (cond (d (discard-hint d))
                ((camelot-dealable?) (hint-text "Turn up the next card."))
                (else (hint-text "No moves are left. Undo some moves or start a new game.")))))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable camelot-dealable?)
