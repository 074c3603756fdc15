;;; Monte Carlo: twenty-five cards face up in a five by five grid; take away
;;; two cards of the same rank that touch, side by side or corner to corner.
;;; The Deal action closes the gaps up in reading order and fills the cells
;;; left at the end from the stock.
;;;
;;; The other games that take cards away in pairs (Neighbor, Quatorze,
;;; Thirteen, Fourteen, Block Ten, Isabel) load this script and redefine:
;;; pairs-layout, pairs-deal, pairs-size, pair-ok?, single-ok?, touching?,
;;; after-removal!, pairs-status, pairs-goal and hint. After redefining a
;;; callback itself they bind it again with set-lambda.

;;; Options: kept across deals, not saved with the position.
(define auto-consolidate #f)   ; close the gaps after every pair

;;; Layout (ids are set by new-game); games without a stock set it to #f.
(define stock 0)
(define tableau '())
(define discard 26)

(define (pairs-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! tableau (append-map (lambda (row) (add-pile-row 5 1 row 'normal 'tableau))
                            (iota 5)))
  (set! discard (add-pile 6 0 'normal 'foundation)))

(define (pairs-deal) (for-each (lambda (cell) (deal-face-up! cell 1)) tableau))

(define (pairs-size) (list 7 5))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (set! picked #f)
  (pairs-layout)
  (pairs-deal)
  (if stock (deal-rest-face-down! stock))
  (pairs-after-move)
  (pairs-size))

;;; Rules -----------------------------------------------------------------------

;; May the two cards go away together? In Monte Carlo: the same rank.
(define (pair-ok? a b) (= (get-rank a) (get-rank b)))

;; May the card go away on its own? Not in Monte Carlo.
(define (single-ok? card) #f)

;; The place of a tableau slot in reading order, from 0.
(define (cell-index slot) (- slot (car tableau)))

;; Are the cells at places i and j (i and j differ) close enough to pair?
;; In Monte Carlo they must touch in the grid of five columns.
(define (touching? i j)
  (and (<= (abs (- (quotient i 5) (quotient j 5))) 1)
       (<= (abs (- (remainder i 5) (remainder j 5))) 1)))

(define (available-card slot)
  (let ((card (top-card slot)))
    (and card (face-up? card) card)))

;; May card, lifted off tableau slot from, pair with the top card of slot to?
(define (pair-legal? from card to)
  (and (member from tableau)
       (member to tableau)
       (not (= from to))
       (touching? (cell-index from) (cell-index to))
       (let ((other (available-card to)))
         (and other (pair-ok? card other)))))

(define (single-legal? from card to)
  (and (= to discard) (member from tableau) (single-ok? card)))

;;; Moving cards away ---------------------------------------------------------

;; What happens after every removal: Monte Carlo closes the gaps only when
;; the option asks for it.
(define (after-removal!) (if auto-consolidate (consolidate!)))

(define (pairs-goal) 52)
(define (pairs-won?) (= (card-count discard) (pairs-goal)))

(define (pairs-status)
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (stock-count)))))

(define (stock-count) (if stock (card-count stock) 0))

(define (pairs-after-move)
  (set-score! (card-count discard))
  (pairs-status))

;; Puts the lifted cards and the top cards of slots on the discard pile.
(define (discard! lifted slots)
  (add-cards! discard lifted)
  (for-each (lambda (slot) (move-cards! slot discard 1)) slots)
  (set! picked #f)
  (after-removal!)
  (pairs-after-move)
  #t)

;; Slides the cards of the tableau towards the first cell in reading order,
;; keeping their order, then fills the cells left at the end from the stock.
(define (consolidate!)
  (let ((cards (append-map get-cards tableau)))
    (let loop ((cells tableau) (cards cards))
      (if (pair? cells)
          (cond ((pair? cards)
                 (set-cards! (car cells) (list (car cards)))
                 (loop (cdr cells) (cdr cards)))
                ((> (stock-count) 0)
                 (set-cards! (car cells) (list (make-visible (remove-card! stock))))
                 (loop (cdr cells) '()))
                (else
                 (set-cards! (car cells) '())
                 (loop (cdr cells) '())))))))

;; Fills each empty cell, in reading order, from the stock while it lasts.
(define (refill!)
  (for-each (lambda (cell)
              (if (and (empty-slot? cell) (> (stock-count) 0))
                  (set-cards! cell (list (make-visible (remove-card! stock))))))
            tableau))

;; Would consolidating change the table: a gap before a card, or a gap the
;; stock could fill?
(define (consolidation-changes?)
  (let loop ((cells tableau) (gap #f))
    (cond ((null? cells) (and gap (> (stock-count) 0)))
          ((empty-slot? (car cells)) (loop (cdr cells) #t))
          (gap #t)
          (else (loop (cdr cells) #f)))))

(define (pairs-deal!)
  (and (consolidation-changes?)
       (begin (consolidate!)
              (set! picked #f)
              (pairs-after-move)
              #t)))

(define (do-deal-next-cards) (pairs-deal!))
(define (pairs-dealable?) (consolidation-changes?))

;;; Finding pairs -------------------------------------------------------------

;; The available cards of the tableau in reading order, #f for none.
(define (tableau-cards) (map available-card tableau))

;; Every pair (i j), i before j, of places in cards (a list of cards or #f)
;; that may go away together.
(define (pairs-in cards)
  (let outer ((i 0) (rest cards) (found '()))
    (if (null? rest)
        (reverse found)
        (outer (+ i 1) (cdr rest)
               (let inner ((j (+ i 1)) (others (cdr rest)) (found found))
                 (cond ((or (null? others) (not (car rest))) found)
                       ((and (car others) (touching? i j) (pair-ok? (car rest) (car others)))
                        (inner (+ j 1) (cdr others) (cons (list i j) found)))
                       (else (inner (+ j 1) (cdr others) found))))))))

(define (any-pair-in? cards)
  (let outer ((i 0) (rest cards))
    (and (pair? rest)
         (or (and (car rest)
                  (let inner ((j (+ i 1)) (others (cdr rest)))
                    (and (pair? others)
                         (or (and (car others) (touching? i j)
                                  (pair-ok? (car rest) (car others)))
                             (inner (+ j 1) (cdr others))))))
             (outer (+ i 1) (cdr rest))))))

(define (single-slots)
  (filter (lambda (slot) (let ((card (available-card slot))) (and card (single-ok? card))))
          tableau))

(define (slot-at i) (list-ref tableau i))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (member slot tableau)
       (= (length cards) 1)
       (face-up? (car cards))))

(define (button-released from cards to)
  (and (= (length cards) 1)
       (cond ((pair-legal? from (car cards) to) (discard! cards (list to)))
             ((single-legal? from (car cards) to) (discard! cards '()))
             (else #f))))

(define (droppable from cards to)
  (and (= (length cards) 1)
       (or (pair-legal? from (car cards) to)
           (single-legal? from (car cards) to))
       #t))

;; A click on the stock deals; a click on a card that may go alone takes it
;; away; otherwise the first click picks a card and a click on its partner
;; takes both away.
(define (button-clicked slot)
  (let ((card (and (member slot tableau) (available-card slot)))
        (first (picked-slot)))
    (cond ((eqv? slot stock) (and (feature-dealable?) (pairs-deal!)))
          ((not card) (set! picked #f) #f)
          ((single-ok? card) (discard! (list (remove-card! slot)) '()))
          ((and first (not (= first slot))
                (touching? (cell-index first) (cell-index slot))
                (pair-ok? (top-card first) card))
           (discard! (list (remove-card! first)) (list slot)))
          (else (set! picked (list slot card)) #f))))

(define (feature-dealable?) (not (= (logand (get-feature-word) dealable-feature) 0)))

(define (button-double-clicked slot)
  (let ((card (and (member slot tableau) (available-card slot))))
    (and card (single-ok? card) (discard! (list (remove-card! slot)) '()))))

(define (winning-game) (pairs-won?))

;; Is any move left: a pair, a card that goes alone, or a useful Deal?
(define (move-left?)
  (or (any-pair-in? (tableau-cards))
      (pair? (single-slots))
      (and (feature-dealable?) (pairs-dealable?))))

(define (game-over)
  (and (not (pairs-won?)) (move-left?) #t))

(define (get-options)
  (list (check-option "Automatic consolidation" auto-consolidate)))

(define (apply-options options)
  (set! auto-consolidate (option-value options "Automatic consolidation")))

(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

;; What the tableau would show after the pair at places i and j went away:
;; cards is what it shows now. In Monte Carlo the rest close up.
(define (packed-without cards i j)
  (let ((kept (let loop ((k 0) (rest cards) (out '()))
                (cond ((null? rest) (reverse out))
                      ((or (= k i) (= k j) (not (car rest))) (loop (+ k 1) (cdr rest) out))
                      (else (loop (+ k 1) (cdr rest) (cons (car rest) out)))))))
    (append kept (make-list (- (length cards) (length kept)) #f))))

;; The pair that leaves most pairs to take after it, by (after cards i j);
;; the first such in reading order; #f for none.
(define (best-pair cards after)
  (let loop ((pairs (pairs-in cards)) (best #f) (best-n -1))
    (if (null? pairs)
        best
        (let ((n (length (pairs-in (after cards (car (car pairs)) (cadr (car pairs)))))))
          (if (> n best-n)
              (loop (cdr pairs) (car pairs) n)
              (loop (cdr pairs) best best-n))))))

(define (pair-hint pair)
  (hint-move (card-name (top-card (slot-at (car pair))))
             (card-name (top-card (slot-at (cadr pair))))))

(define (single-hint slot)
  (hint-text (string-append "Remove " (card-name (top-card slot)) ".")))

(define deal-hint "Deal to close up the gaps and fill them from the stock.")

(define (hint)
  (let ((singles (single-slots))
        (pair (best-pair (tableau-cards) packed-without)))
    (cond ((pair? singles) (single-hint (car singles)))
          (pair (pair-hint pair))
          ((and (feature-dealable?) (pairs-dealable?)) (hint-text deal-hint))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable pairs-dealable?)
