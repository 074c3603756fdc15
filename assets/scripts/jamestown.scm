;;; Jamestown: five piles get a card each from the stock at every deal. Kings
;;; leave on their own; two available cards whose values add up to thirteen
;;; leave together. The last two cards of the stock go to two reserve cells.
;;; Won when all 52 cards are gone.

(load "helsinki")

(define (helsinki-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! piles (add-pile-row 5 2 0 'expanded 'tableau))
  (set! discard (add-pile 8 0 'normal 'foundation))
  (set! reserves (list (add-pile 0 2 'normal 'reserve) (add-pile 0 3 'normal 'reserve))))

(define (table-size) (list 9 4))

(define (helsinki-deal)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (for-each (lambda (pile) (deal-face-up! pile 1)) piles)
  (deal-rest-face-down! stock))

;; Ace counts one, jack eleven, queen twelve; kings go alone.
(define (pair-fits? a b)
  (let ((ra (get-rank a)) (rb (get-rank b)))
    (and (< ra king) (< rb king) (= (+ ra rb) 13))))

(define (removes-alone? card) (= (get-rank card) king))

;; The top card of a pile may fill an empty pile.
(define (empty-pile-accepts? from to)
  (and (member from piles) (member to piles) #t))

;; A card onto each pile; the last two cards go to the reserve cells.
(define (deal-from-stock!)
  (deal-to-piles! stock (if (<= (card-count stock) (length reserves)) reserves piles)))

(define (pairs-status)
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock)))))

;; Moving the top card of pile into an empty pile: would the card under it
;; go at once, alone or with an available card (the moved one included)?
(define (empty-move-opens? pile)
  (let ((next (second-card pile)))
    (and next (partner-among? next (available-slots)))))

(define (empty-pile-opening)
  (and (pair? (empty-slots piles))
       (find empty-move-opens? piles)))

;; With the stock out, a card or two moved into empty piles can dig out a
;; pair deeper down than one move shows: a short breadth-first search over
;; the moves (search-progress in the library) looks for a line to another
;; card gone. The hint follows it a move at a time, each a step nearer.
(define search-cap 300)

;; A search move: a discard, the top cards of a pair of slots or of a king's
;; slot going to the discard pile, or a top card into an empty pile (from 1
;; to); all empty piles are alike, so only the first is tried.
(define (discard-step slots) (cons 'discard slots))
(define (discard-step? move) (eq? (car move) 'discard))
(define (discarded-slots step) (cdr step))

(define (search-moves)
  (let ((space (find empty-slot? piles)))
    (append (map discard-step (pair-moves))
            (map (lambda (s) (discard-step (list s))) (filter single-removable? (pair-sources)))
            (if space
                (map (lambda (p) (make-move p 1 space))
                     (filter (lambda (p) (> (card-count p) 1)) piles))
                '()))))

(define (search-play! move)
  (if (discard-step? move)
      (for-each (lambda (slot) (move-cards! slot discard 1)) (discarded-slots move))
      (apply-move! move)))

(define (gone-count) (card-count discard))

(define (jamestown-search)
  (searcher 'slots (list piles reserves discard) 'moves search-moves 'play search-play!
            'measure gone-count 'cap search-cap))

;; The first move into an empty pile of a shortest line to another card gone,
;; or #f.
(define (line-home)
  (and (not (stock-left?))
       (let ((found (search-progress (jamestown-search))))
         (and (pair? found) (not (discard-step? found)) found))))

(define (extra-move?) (and (or (empty-pile-opening) (line-home)) #t))

(define (pairs-hint)
  (let ((king-slot (find single-removable? (pair-sources)))
        (move (or (first-pair uncovers-partner?) (first-pair)))
        (opening (empty-pile-opening)))
    (cond (king-slot
           (hint-text (string-append "Discard " (card-name (top-card king-slot)) ".")))
          (move (pair-hint move))
          (opening (hint-move (card-name (top-card opening)) "an empty pile"))
          ((line-home) (hint-move (card-name (top-card (move-from (line-home)))) "an empty pile"))
          ((stock-left?)
           (hint-text (if (<= (card-count stock) (length reserves))
                          "Deal the last two cards into the reserve."
                          "Deal a card onto each pile.")))
          (else #f))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable pairs-dealable?)
