;;; Kansas: two decks. Four foundations build up in suit from the aces and
;;; four build down in suit from the kings, one of each kind for every suit.
;;; Eight columns build down in suit; any card moves together with all the
;;; cards lying on it. Each Deal puts one card on every column.

;;; Layout (ids are set by new-game).
(define stock 0)
(define up-foundations '(1 2 3 4))
(define down-foundations '(5 6 7 8))
(define foundations '(1 2 3 4 5 6 7 8))
(define tableau '(9 10 11 12 13 14 15 16))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-double-deck)))
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! up-foundations (add-pile-row 4 2 0 'normal 'foundation))
  (set! down-foundations (add-pile-row 4 6 0 'normal 'foundation))
  (set! foundations (append up-foundations down-foundations))
  (set! tableau (add-pile-row 8 2 1 'expanded 'tableau))
  (for-each (lambda (pile) (deal-face-up! pile 1)) tableau)
  (deal-rest-face-down! stock)
  (kansas-after-move)
  (list 10 5))

;;; Rules -----------------------------------------------------------------------

;; Does one of piles hold a card of suit?
(define (suit-started? piles suit)
  (any (lambda (f) (and (not (empty-slot? f)) (= (get-suit (top-card f)) suit))) piles))

;; An empty foundation takes the starting rank of its row when no other
;; foundation of the row has that suit yet; then it follows its suit by step.
(define (row-takes? slot card row start step)
  (let ((top (top-card slot)))
    (if top
        (and (same-suit? card top) (= (get-rank card) (+ (get-rank top) step)))
        (and (= (get-rank card) start)
             (not (suit-started? row (get-suit card)))))))

(define (foundation-takes? slot card)
  (if (member slot up-foundations)
      (row-takes? slot card up-foundations ace 1)
      (row-takes? slot card down-foundations king -1)))

(define (home-for card) (find (lambda (f) (foundation-takes? f card)) foundations))

(define (tableau-fits? card top) (or (not top) (fits-down-in-suit? card top)))

;; Any face-up card of a column may be lifted with the cards on it.
(define (kansas-movable? slot cards)
  (and (member slot tableau) (all-face-up? cards)))

(define (kansas-legal? from cards to)
  (and (not (= from to))
       (kansas-movable? from cards)
       (cond ((member to foundations)
              (and (null? (cdr cards)) (foundation-takes? to (car cards))))
             ((member to tableau) (tableau-fits? (last cards) (top-card to)))
             (else #f))))

(define (kansas-after-move)
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (string-append "Deals left: " (number->string (quotient (+ (card-count stock) 7) 8)))))

;; Deal: one card face up on every column, empty ones too.
(define (kansas-deal)
  (and (not (empty-slot? stock))
       (begin (deal-to-piles! stock tableau)
              (kansas-after-move)
              #t)))

(define (do-deal-next-cards) (kansas-deal))
(define (kansas-dealable?) (not (empty-slot? stock)))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (kansas-movable? slot cards))

(define (button-released from cards to)
  (drop-cards! kansas-legal? kansas-after-move from cards to))

(define (droppable from cards to) (kansas-legal? from cards to))

(define (button-clicked slot)
  (and (= slot stock) (kansas-deal)))

;; A double click sends the top card of a column home.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (member slot tableau) (home-for card))))
    (and home
         (begin (move-cards! slot home 1)
                (kansas-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 104))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or the stock is out and the hint's searches
;; for a line home find none; the hint then names a move whenever the game
;; goes on.
(define (game-over)
  (and (not (game-won?))
       (or (kansas-dealable?)
           (foundation-move)
           (home-line-move))
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------
;;;
;;; The end test and the hint share the library's bounded search over the
;;; moves between piles: the game ends when no line of them brings another
;;; card home, and the hint names the first move of a shortest line to the
;;; next card home, else of one that joins more cards to their successors.
;;; Either kind of line is followed to its end, so the hints never go round
;;; in a circle; Deal comes when neither is in sight.

;; The most positions one search may see.
(define search-cap 100)

;; The columns play alike, so their order does not matter.
(define (search-slots) (append foundations (list tableau)))

(define (foundation-move)
  (find-move tableau top-one foundations kansas-legal? (lambda (m) #t)))

(define (card-index rank suit) (+ (* 13 suit) (- rank 1)))

;; Every move worth a look: a column's top card home; any card, with the
;; cards on it, onto the next higher card of its suit; and onto one empty
;; column (they are all alike), unless it is the whole column. Each column
;; is read once, and the column tops are looked up by card.
(define (kansas-moves)
  (let* ((piles (map (lambda (p) (cons p (get-cards p))) tableau))
         (tops (make-vector 52 '()))
         (space (find (lambda (p) (null? (cdr p))) piles)))
    (for-each (lambda (p)
                (if (pair? (cdr p))
                    (let ((i (card-index (get-rank (cadr p)) (get-suit (cadr p)))))
                      (vector-set! tops i (cons (car p) (vector-ref tops i))))))
              piles)
    (append
     (append-map (lambda (p)
                   (let ((home (and (pair? (cdr p)) (home-for (cadr p)))))
                     (if home (list (make-move (car p) 1 home)) '())))
                 piles)
     (append-map (lambda (p) (column-moves (car p) (cdr p) tops (and space (car space))))
                 piles))))

(define (column-moves from cards tops space)
  (let loop ((cards cards) (n 1) (out '()))
    (if (null? cards)
        out
        (let* ((card (car cards))
               (onto (if (< (get-rank card) king)
                         (vector-ref tops (card-index (+ (get-rank card) 1) (get-suit card)))
                         '()))
               (out (append (map (lambda (to) (make-move from n to)) onto) out))
               (out (if (and space (pair? (cdr cards))) (cons (make-move from n space) out) out)))
          (loop (cdr cards) (+ n 1) out)))))

(define (home-count) (total-cards foundations))

;; Cards in the columns that lie on the next higher card of their suit.
(define (joined-count)
  (sum (map (lambda (slot)
              (let loop ((cards (get-cards slot)) (n 0))
                (if (or (null? cards) (null? (cdr cards)))
                    n
                    (loop (cdr cards)
                          (if (fits-down-in-suit? (car cards) (cadr cards)) (+ n 1) n)))))
            tableau)))

;; The hint's finer measure: cards home first, then cards joined.
(define (kansas-measure) (+ (* 1000 (home-count)) (joined-count)))

;; A card moved with the cards on it is named in a hint; when the same card
;; lies deeper in the same column too, the name would fit both. The hint's
;; searches leave such moves out, so that every step of a line they find
;; can be named. Only a column's top card goes home, so a move home is
;; always clear.
(define (named-clearly? move)
  (or (member (move-to move) foundations)
      (let ((card (last (move-cards move))))
        (not (member card (list-tail (get-cards (move-from move)) (move-count move)))))))

(define (hint-moves) (filter named-clearly? (kansas-moves)))

;; The hint's searches: the moves that can be named, cards home as progress.
(define (kansas-search)
  (searcher 'slots (search-slots) 'moves hint-moves 'play apply-move! 'measure home-count
            'cap search-cap))

;; The first move of a line the search finds with the parts given, or #f.
(define (hint-search . parts)
  (let ((found (apply search-progress (kansas-search) parts)))
    (and (pair? found) found)))

;; How deep the shallowest card a foundation wants lies in its column: the
;; last search looks first where it is nearest, so that lines digging down
;; to it come before the rest. Cards are told by (+ (* 4 rank) suit).
(define (card-number card) (+ (* 4 (get-rank card)) (get-suit card)))

(define (wanted-numbers)
  (append-map
   (lambda (suit)
     (let ((next (lambda (row start step)
                   (let ((f (find (lambda (f) (and (not (empty-slot? f))
                                                   (= (get-suit (top-card f)) suit)))
                                  row)))
                     (+ suit (* 4 (if f (+ (get-rank (top-card f)) step) start)))))))
       (list (next up-foundations ace 1) (next down-foundations king -1))))
   (list club diamond heart spade)))

(define (dig-depth)
  (let ((wanted (wanted-numbers)))
    (let column ((piles tableau) (best (- guided-levels 1)))
      (if (null? piles)
          best
          (let card ((cards (get-cards (car piles))) (depth 0))
            (cond ((or (null? cards) (>= depth best)) (column (cdr piles) best))
                  ((memv (card-number (car cards)) wanted) (column (cdr piles) depth))
                  (else (card (cdr cards) (+ depth 1)))))))))

;; The moves one search of the hint may try when it looks deeper.
(define dig-cap 400)

;; A line home found by looking first where a wanted card lies nearest.
(define (line-home)
  (or (following-line)
      (let ((found (search-progress-guided (kansas-search) 'moves kansas-moves
                                           'estimate dig-depth 'cap dig-cap)))
        (keep-line! (if (pair? found) found '()) (all-cards))
        (and (pair? found) (car found)))))

;; The first step of a shortest line to the next card home; else of one
;; that joins more cards, through positions no worse; with the stock out,
;; a line home looking further, at last one that digs down to a card a
;; foundation wants, followed to its end. The first searches leave out the
;; moves that cannot be named clearly; the last, which the end test relies
;; on too, takes them: a line that needs one is rare, and ending the game
;; while it is there would be worse than naming a card that has a twin in
;; its column.
;; The end test after a move and the hint that follows ask in the same
;; position: the last answer of each search is kept with the position it
;; was for.
(define (near-home-line)
  (remembered 'kansas-near (all-cards) hint-search))

(define (far-home-line)
  (remembered 'kansas-far (all-cards)
              (lambda () (or (hint-search 'cap (* 2 search-cap)) (line-home)))))

;; A line home in sight, or #f; with the stock out, the end test asks it.
(define (home-line-move)
  (or (following-line) (near-home-line) (far-home-line)))

(define (kansas-hint-move)
  (let ((rich (kansas-measure)))
    (or (and (not (kansas-dealable?)) (following-line))
        (near-home-line)
        (hint-search 'measure kansas-measure 'floor rich)
        (and (not (kansas-dealable?)) (far-home-line)))))

(define (kansas-slot-name slot)
  (if (member slot foundations) "an empty foundation" "an empty column"))

(define (hint)
  (let ((move (kansas-hint-move)))
    (cond (move (hint-for-move move kansas-slot-name))
          ((kansas-dealable?) (hint-text "Deal a card onto every column."))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable kansas-dealable?)
