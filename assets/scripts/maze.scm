;;; Maze: fifty-four cells in six rows of nine, read like a book and joined
;;; end to start in a ring. The kings leave the game, leaving six gaps. Any
;;; card may move into a gap that follows the card one rank below it in suit,
;;; that precedes the card one rank above it in suit, or that follows a queen
;;; when the card is an ace. Order the ring into four runs, ace to queen.

;;; Layout: cell p (row p / 9, column p mod 9) is slot p.
(define cells (iota 54))


(define (maze-layout)
  (set! cells (append-map (lambda (row) (add-pile-row 9 0 row 'normal 'tableau)) (iota 6))))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (maze-layout)
  (for-each (lambda (p) (if (not (memv p '(8 17))) (deal-face-up! p 1))) cells)
  (for-each (lambda (p) (let ((card (top-card p)))
                          (if (and card (= (get-rank card) king)) (set-cards! p '()))))
            cells)
  (maze-after-move)
  (list 9 6))

;;; Rules -----------------------------------------------------------------------

(define (before p) (modulo (- p 1) 54))
(define (after p) (modulo (+ p 1) 54))

;; The card in cell p, treating cell from (whose card is moving) as empty.
(define (card-at p from) (and (not (eqv? p from)) (top-card p)))

(define (next-in-suit? card prev)
  (and prev (same-suit? card prev) (= (get-rank card) (+ (get-rank prev) 1))))

;; May card go into a gap between the cards prev and next (#f for a gap)?
(define (fits-between? card prev next)
  (or (next-in-suit? card prev)
      (and prev (= (get-rank prev) queen) (= (get-rank card) ace))
      (and next (next-in-suit? next card))))

;; May card, taken from cell from, go into the gap g?
(define (fits-gap? card from g)
  (and (not (eqv? g from))
       (empty-slot? g)
       (fits-between? card (card-at (before g) from) (card-at (after g) from))))

(define (maze-legal? from cards to)
  (and (= (length cards) 1)
       (member from cells) (member to cells)
       (fits-gap? (car cards) from to)))

;; The cards around the ring, gaps left out.
(define (ring-cards) (filter (lambda (c) c) (map top-card cells)))

;; Links: cards followed, gaps skipped, by the next card of their suit. One
;; pass round the ring, as the searches count them in every position.
(define (link-count)
  (let loop ((slots cells) (first #f) (prev #f) (n 0))
    (if (null? slots)
        (if (and first (next-in-suit? first prev)) (+ n 1) n)
        (let ((cards (get-cards (car slots))))
          (if (null? cards)
              (loop (cdr slots) first prev n)
              (let ((card (car cards)))
                (loop (cdr slots) (or first card) card
                      (if (next-in-suit? card prev) (+ n 1) n))))))))

(define (maze-after-move)
  (let ((links (link-count)))
    (set-score! links)
    (set-statusbar-message "")))

(define (move-card! from to)
  (move-cards! from to 1)
  (maze-after-move)
  #t)

;;; Moves ---------------------------------------------------------------------

;; Every legal move (from to): each cell is read once, into tops (the top
;; card of every cell) and places (where each card lies, by 13 * suit +
;; rank); the cards that may fill a gap follow from its neighbours.
(define (all-moves)
  (let ((tops (list->vector (map top-card cells)))
        (places (make-vector 56 #f)))
    (for-each (lambda (p) (let ((card (vector-ref tops p)))
                            (if card (vector-set! places (+ (* 13 (get-suit card)) (get-rank card)) p))))
              cells)
    (append-map (lambda (g) (if (vector-ref tops g) '() (moves-into g tops places))) cells)))

(define (place-of places rank suit)
  (and (>= rank 1) (<= rank 12) (vector-ref places (+ (* 13 suit) rank))))

;; Every legal move (from g) into the gap g.
(define (moves-into g tops places)
  (let* ((prev (vector-ref tops (before g)))
         (next (vector-ref tops (after g)))
         (froms (append (if prev (list (place-of places (+ (get-rank prev) 1) (get-suit prev))) '())
                        (if next (list (place-of places (- (get-rank next) 1) (get-suit next))) '())
                        (if (and prev (= (get-rank prev) queen))
                            (map (lambda (suit) (place-of places ace suit)) (iota 4))
                            '())))
         (beside (lambda (p from) (and (not (= p from)) (vector-ref tops p)))))
    (map (lambda (from) (list from g))
         (filter (lambda (from)
                   (and from
                        (fits-between? (vector-ref tops from) (beside (before g) from)
                                       (beside (after g) from))))
                 froms))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (and (member slot cells) (= (length cards) 1)))

(define (button-released from cards to)
  (and (maze-legal? from cards to)
       (begin (add-cards! from cards)
              (move-card! from to))))

(define (droppable from cards to) (maze-legal? from cards to))

;; A click moves the card into the first gap it fits.
(define (button-clicked slot)
  (let* ((card (and (member slot cells) (top-card slot)))
         (to (and card (find (lambda (g) (fits-gap? card slot g)) (empty-slots cells)))))
    (and to (move-card! slot to))))

(define (button-double-clicked slot) (button-clicked slot))

(define (winning-game) (= (link-count) 44))

;; #f ends the game: it is won, or no line of moves can link another card
;; to its successor (with no move left at all as the plainest case): the
;; search sees every position play can reach and none has more links. Where
;; it runs out of room first, the game goes on, whatever positions the game
;; has been in.
(define (game-over)
  (and (not (winning-game))
       (pair? (all-moves))
       (progress-possible? (maze-searcher))
       #t))

;; Does every move lead back to a position the game has been in? The hint
;; keeps out of such corners (see turned-away); the game does not end there.
(define (moves-lead-back? moves) (every leads-back-here? moves))

(define (leads-back-here? move)
  (look-after-move search-play! move (lambda (p) (seen-position? p cells))))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

(define (moved-card move) (top-card (car move)))

;; Both neighbors of the gap are the moved card's own: a link on each side.
(define (completes-link? move)
  (let* ((card (moved-card move))
         (g (cadr move))
         (prev (card-at (before g) (car move)))
         (next (card-at (after g) (car move))))
    (and (next-in-suit? card prev) next (next-in-suit? next card))))

(define (builds-in-suit? move)
  (let* ((card (moved-card move))
         (g (cadr move))
         (prev (card-at (before g) (car move)))
         (next (card-at (after g) (car move))))
    (or (next-in-suit? card prev) (and next (next-in-suit? next card)))))

;;; The end test and the hint share the library's bounded search. The hint
;;; names the first move of a shortest line to one more link that never
;;; loses one on the way; else of one that gathers the cards into fewer,
;;; longer runs (a card moved from the end of a shorter run to a longer one),
;;; again without losing a link. Beyond the searches' sight it moves on to a
;;; position the game has not been in (its undo history holds every one it
;;; has been in); no hint leads back to one, and where every move would, the
;;; hint says it sees nothing useful while the game plays on.

;; The most positions the end test's search, and the hint's search for
;; longer runs, may see; the hint looks further for a link.
(define search-cap 50)
(define far-cap 100)

(define (search-moves) (map (lambda (m) (make-move (car m) 1 (cadr m))) (all-moves)))
(define (search-play! move) (apply-move! move))

(define (maze-searcher)
  (searcher 'slots cells 'moves search-moves 'play search-play! 'measure link-count
            'cap search-cap))

;; Whether each card of the ring, gaps skipped, is followed by the next
;; card of its suit.
(define (ring-links)
  (let ((ring (ring-cards)))
    (if (null? ring)
        '()
        (map next-in-suit? (append (cdr ring) (list (car ring))) ring))))

;; The lengths of the runs around the ring, as the sum of their squares:
;; it grows as runs join, or as a card moves to a longer run. A queen ends
;; a run, so some card starts one: the count begins after a break.
(define (run-squares links)
  (let* ((start (+ 1 (or (position #f links) -1)))
         (turned (append (list-tail links start) (list-head links start))))
    (let loop ((links turned) (len 1) (total 0))
      (cond ((null? links) total)
            ((car links) (loop (cdr links) (+ len 1) total))
            (else (loop (cdr links) 1 (+ total (* len len))))))))

;; The hint's finer measure: links first, then how long the runs are.
(define (maze-measure)
  (let ((links (ring-links)))
    (+ (* 10000 (count-if (lambda (l) l) links)) (run-squares links))))

;; The first move of a line the searches found: to one more link, else to
;; longer runs, never losing a link on the way. Once few links are missing,
;; the breadth-first look for a link is kept short, and where it sees none,
;; a planned line (see planned-move) takes the place of longer runs: there,
;; gathering cards into longer runs only shuffles them round. Else what the
;; search for a link said: 'exhausted or 'unknown.
(define (searched-move)
  (let* ((now (link-count))
         (late (>= now late-links))
         (up (search-progress (maze-searcher) 'floor now 'cap (if late late-cap far-cap))))
    (cond ((pair? up) up)
          ((and late (eq? up 'unknown)) (or (planned-move now) up))
          (else (let* ((rich (maze-measure))
                       (runs (search-progress (maze-searcher) 'measure maze-measure 'goal rich
                                              'floor rich)))
                  (if (pair? runs) runs up))))))

;;; Joining runs ----------------------------------------------------------------
;;; Late in a deal the missing links join runs far apart: a run moves card by
;;; card into gaps beside the card it joins, each card linked as it lands, so
;;; only the last one adds a link, and first the gaps must come to that card.
;;; The breadth-first look sees two or three moves. A look led by how near
;;; the joins are (join-distances) finds such a plan, never losing a link,
;;; and the hints play its line out (keep-line!). Where the look runs out of
;;; room first, its line to the position nearest a join is played, and the
;;; next look goes on from there: each line ends nearer, so they never go
;;; round.

;; From late-links links on, the look for a link sees late-cap positions
;; and the led look tries plan-cap moves: the two together stay within the
;; step budget of a call.
(define late-links 36)
(define late-cap 30)
(define plan-cap 100)

;; The first move of a line to one more link, or nearer one, kept for the
;; hints after it; #f when none is in sight.
(define (planned-move now)
  (let ((line (search-progress-guided (maze-searcher) 'measure join-measure 'estimate join-estimate
                                      'goal (- (* 4096 (+ now 1)) 1) 'floor (* 4096 now)
                                      'cap plan-cap 'best-line #t)))
    (and (pair? line)
         (begin (keep-line! line (all-cards) search-play!)
                (car line)))))


;; Links first, then how near the nearest join is, then all of them.
(define (join-measure)
  (let ((d (join-distances)))
    (set! measured-joins (cons (search-position) (cadr d)))
    (+ (* 4096 (car d)) (* 64 (- 63 (cadr d))) (- 63 (min 63 (caddr d))))))

;; The led look asks the estimate right after the measure, of the same
;; position: the distance is worked out once.
(define measured-joins (cons #f 0))

(define (join-estimate)
  (if (eq? (car measured-joins) (search-position))
      (cdr measured-joins)
      (cadr (join-distances))))

;; (links nearest total): the links, and how many cards of the nearest join,
;; and of all joins, lack a gap. For each card X followed (gaps skipped) by
;; another than its successor S, the run from S must land in the gaps after
;; X, or the run up to X in the gaps before S; 0: one run can move over now.
;; A card is coded 13 * suit + rank: its successor's code is one more, as no
;; king is in play. The ring is read once, as it is for every position a
;; look meets.
(define (join-distances)
  (let collect ((p 53) (codes '()) (places '()))
    (if (>= p 0)
        (let ((c (top-card p)))
          (if c
              (collect (- p 1) (cons (+ (* 13 (get-suit c)) (get-rank c)) codes) (cons p places))
              (collect (- p 1) codes places)))
        (joins-of (list->vector codes) (list->vector places)))))

(define (joins-of codes places)
  (let* ((n (vector-length codes))
         (code (lambda (i) (vector-ref codes (modulo i n))))
         (linked (lambda (i) (= (code (+ i 1)) (+ (code i) 1))))
         (index (make-vector 56 #f))
         (gaps-after (lambda (i) (- (modulo (- (vector-ref places (modulo (+ i 1) n)) (vector-ref places i)) 54) 1)))
         (run-from (lambda (i) (let loop ((i i) (len 1)) (if (and (< len 12) (linked i)) (loop (+ i 1) (+ len 1)) len))))
         (run-to (lambda (i) (let loop ((i i) (len 1)) (if (and (< len 12) (linked (- i 1))) (loop (- i 1) (+ len 1)) len)))))
    (let fill ((i 0))
      (if (< i n)
          (begin (vector-set! index (vector-ref codes i) i) (fill (+ i 1)))))
    (let loop ((i 0) (count 0) (best 63) (total 0))
      (if (>= i n)
          (list count best total)
          (let* ((x (vector-ref codes i))
                 (j (and (not (linked i)) (< (modulo x 13) queen) (vector-ref index (+ x 1))))
                 (d (and j (min (max 0 (- (run-from j) (gaps-after i)))
                                (max 0 (- (run-to i) (gaps-after (modulo (- j 1) n))))))))
            (loop (+ i 1) (if j count (if (linked i) (+ count 1) count))
                  (if d (min best d) best) (if d (+ total d) total)))))))

;; Names the gap of a move by the card before it, or else the card after it.
(define (gap-name move)
  (let* ((g (cadr move))
         (prev (card-at (before g) (car move))))
    (if prev
        (string-append "the gap after " (card-name prev))
        (string-append "the gap before " (card-name (card-at (after g) (car move)))))))

;; Does the move (from to) alone add a link?
(define (adds-link? m)
  (pair? (search-progress (maze-searcher) 'moves (lambda () (list (as-move m))) 'cap 1)))

(define (as-move m) (make-move (car m) 1 (cadr m)))
(define (as-pair move) (list (move-from move) (move-to move)))

;; The card's order first, for a move that adds a link by itself: one that
;; completes a link, one that builds in suit. Then the rest of a line
;; planned before (see planned-move), then a line the searches found. When
;; they see none, the game may be over (no line at all adds a
;; link, leading back or not); else the move to a position this game has
;; not been in that is best by the finer measure. No hint leads back to a
;; position the game has been in, so the hints never go round: where every
;; move would, the hint has nothing fresh to offer. While another move is
;; left, no hint leads into a corner or a pocket (see turned-away and
;; pocket?), where the hints would soon run out of fresh moves.
(define (hint-move-pair)
  (let* ((pockets (make-hash-table))
         (away (turned-away pockets))
         (first (hint-away away))
         (found (let retry ((found first) (tries 0))
                  (cond ((not (pair? found)) (if (pair? first) first found))
                        ((not (look-after-move search-play! found pocket?)) found)
                        ((= tries pocket-tries) first)
                        (else (hash-set! pockets (look-after-move search-play! found position-key-now) #t)
                              (retry (with-search-avoid
                                      away (lambda () (fresh-move (maze-searcher) 'measure wander-measure)))
                                     (+ tries 1)))))))
    (cond ((pair? found) (as-pair found))
          ((eq? found 'exhausted) 'exhausted)
          (else (let ((move (avoiding cells (lambda () (fresh-move (maze-searcher) 'measure wander-measure)))))
                  (and move (as-pair move)))))))

;; The hint's own choice, as a move, keeping away from what away turns
;; away; 'exhausted when the game is over as no link can be added; #f when
;; every move is turned away.
(define (hint-away away)
  (with-search-avoid
   away
   (lambda ()
     (let* ((moves (all-moves))
            (gaining (lambda (good?) (find (lambda (m) (and (good? m) (adds-link? m))) moves)))
            (found (or (gaining completes-link?) (gaining builds-in-suit?)
                       (fresh-following-line (maze-searcher))
                       (searched-move))))
       (cond ((and (pair? found) (= (length found) 2)) (as-move found))
             ((pair? found) found)
             ((and (eq? found 'exhausted) (not (without-avoiding game-over))) 'exhausted)
             (else (fresh-move (maze-searcher) 'measure wander-measure)))))))

(define (position-key-now position) (position-code position cells))

;; What the hint keeps away from: the positions the game has been in;
;; corners, positions in play whose every move leads back to one of those
;; (the table's position counts, as the game will have been in it); and the
;; pockets found so far in this hint. In a corner the hint would have
;; nothing fresh to offer; a move beside it is taken instead. Each
;; position is judged once per hint, as its searches meet the same first
;; moves again.
(define (turned-away pockets)
  (let ((known (make-hash-table)))
    (lambda (position)
      (let* ((key (position-code position cells))
             (judged (hash-ref known key 'unknown)))
        (cond ((hash-ref pockets key #f) #t)
              ((eq? judged 'unknown)
               (let ((answer (or (seen-position? position cells) (corner? position))))
                 (hash-set! known key answer)
                 answer))
              (else judged))))))

(define (corner? position)
  (with-search-position
   position
   (lambda ()
     (let ((moves (search-moves)))
       (and (pair? moves) (not (winning-game)) (moves-lead-back? moves))))))

;; A pocket: a position not won from which only a few positions the game
;; has not been in can be reached (pocket-cap at most, however deep), none
;; of them won. Going in, the hints would be cornered within a few moves and
;; have nothing fresh to offer; they take another way while there is one (the best
;; by the finer measure, as the searches' lines led in). Only the move a
;; hint chooses is looked at this way: most are no pocket, and their search
;; stops at the cap.
(define pocket-cap 24)
(define pocket-tries 4)

(define (pocket? position)
  (with-search-position
   position
   (lambda ()
     (and (not (winning-game))
          (eq? (without-avoiding
                (lambda () (search-progress (maze-searcher) 'measure fresh-links 'goal 43 'floor 0
                                            'cap pocket-cap)))
               'exhausted)))))

;; The links, or -1 in a position the game has been in: with floor 0, the
;; search goes only through positions the game has not been in.
(define (fresh-links) (if (seen-position? #f cells) -1 (link-count)))

;; The order of the moves the hint makes when no search sees a gain: the
;; finer measure, then how many moves the position leaves, so that the gaps
;; keep apart where they can reach more cards.
(define (wander-measure)
  (+ (* 64 (maze-measure)) (min 63 (length (all-moves)))))

(define (hint)
  (let ((found (hint-move-pair)))
    (cond ((pair? found) (hint-move (card-name (moved-card found)) (gap-name found)))
          (else (no-move-hint)))))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
