;;; FreeCell: all cards are dealt face up to eight tableau piles; four free
;;; cells hold one card each; build the four suits up from the aces. The
;;; tableau builds down in alternating colours; a run moves as a unit when the
;;; free cells and empty piles would allow moving it one card at a time.
;;;
;;; Other games load this script and change it by redefining the procedures
;;; the callbacks call: freecell-layout, cell-count, tableau-accepts?,
;;; supermove-limit, safe-to-play? and freecell-status. After redefining a
;;; callback itself they bind it again with set-lambda!.

;;; Layout (ids are set by new-game).
(define cells '(0 1 2 3))
(define foundations '(4 5 6 7))
(define tableau '(8 9 10 11 12 13 14 15))

(define (cell-count) 4)

(define (freecell-layout)
  (set! cells (add-pile-row (cell-count) 0 0 'normal 'freecell))
  (set! foundations (add-pile-row 4 4 0 'normal 'foundation))
  (set! tableau (add-pile-row 8 0 1 'expanded 'tableau)))

;; Deals the whole deck face up, one card per pile from left to right.
(define (deal-round-robin piles)
  (do ((i 0 (+ i 1)))
      ((null? DECK))
    (deal-face-up! (list-ref piles (modulo i (length piles))) 1)))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (freecell-layout)
  (deal-round-robin tableau)
  (freecell-after-move)
  (list 8 4))

;;; Rules -----------------------------------------------------------------------

;; How many cards may move as a unit from one slot onto another: (free cells
;; + 1) doubled for every empty tableau pile other than the two. The source
;; looks empty while its whole pile is lifted, but cannot hold cards of the
;; move it is the source of.
(define (supermove-limit from to)
  (let ((free (length (empty-slots cells)))
        (empty (length (filter (lambda (p) (not (or (eqv? p to) (eqv? p from))))
                               (empty-slots tableau)))))
    (unit-limit free (open-piles empty))))

;; How many cards may move as a unit through free empty cells and spaces
;; empty piles.
(define (unit-limit free spaces) (* (+ free 1) (expt 2 spaces)))

;; Of n empty piles, how many take any card: here all of them.
(define (open-piles n) n)

(define (tableau-accepts? from slot cards)
  (and (alternating-run? cards)
       (let ((top (top-card slot)))
         (or (not top) (fits-down-alternate? (last cards) top)))
       (or (null? (cdr cards))
           (<= (length cards) (supermove-limit from slot)))))

(define (freecell-movable? slot cards)
  (cond ((member slot foundations) #f)
        ((member slot cells) (= (length cards) 1))
        (else (and (alternating-run? cards)
                   (or (null? (cdr cards))
                       (<= (length cards) (supermove-limit slot #f)))))))

;; The target is checked before the cards lifted: the look-ahead tries many
;; moves, and most fail on the target.
(define (freecell-legal? from cards to)
  (and (not (= from to))
       (cond ((member to foundations)
              (and (= (length cards) 1) (foundation-accepts? to (car cards))))
             ((member to cells) (and (= (length cards) 1) (empty-slot? to)))
             ((member to tableau) (tableau-accepts? from to cards))
             (else #f))
       (freecell-movable? from cards)))

;; The highest rank of suit on the foundations, 0 when none.
(define (foundation-rank suit)
  (let ((pile (find (lambda (f) (let ((card (top-card f)))
                                  (and card (= (get-suit card) suit))))
                    foundations)))
    (if pile (get-rank (top-card pile)) 0)))

;; A card no other card can need any more: aces and twos, and cards whose
;; lower cards of the other colour are all home. (Games built on this one
;; that change the rule may take this one back by its own name.)
(define (other-colour-home? card)
  (or (<= (get-rank card) 2)
      (every (lambda (suit) (>= (foundation-rank suit) (- (get-rank card) 1)))
             (if (red? card) (list club spade) (list diamond heart)))))
(define safe-to-play? other-colour-home?)

(define (freecell-after-move)
  (auto-play! (append cells tableau) foundations safe-to-play?)
  (set-score! (total-cards foundations))
  (freecell-status))

(define (free-cells-status)
  (set-statusbar-message
   (string-append "Free cells: " (number->string (length (empty-slots cells))))))
(define freecell-status free-cells-status)

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (freecell-movable? slot cards))

(define (button-released from cards to)
  (and (freecell-legal? from cards to)
       (begin (add-cards! to cards)
              (freecell-after-move)
              #t)))

(define (droppable from cards to) (freecell-legal? from cards to))

(define (button-clicked slot) #f)

;; A double click sends the top card home, or else into a free cell.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (target (and card (not (member slot foundations))
                      (or (foundation-for card foundations)
                          (and (member slot tableau)
                               (find empty-slot? cells))))))
    (and target
         (begin (move-cards! slot target 1)
                (freecell-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or no line of moves can send another card
;; home (see Looking ahead).
(define (game-over)
  (and (not (game-won?))
       (not (eq? (home-outlook) 'exhausted))))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (top-one slot) (if (empty-slot? slot) '() '(1)))

(define (tableau-counts slot)
  (reverse (iota (run-length (get-cards slot) builds-on?) 1)))

(define (any-move? move) #t)

(define (rest-after move) (list-tail (get-cards (move-from move)) (move-count move)))

(define (to-nonempty? move) (not (empty-slot? (move-to move))))

;; The card the move turns up could go home next, or the move empties a pile.
(define (uncovers-low-card? move)
  (let ((rest (rest-after move)))
    (or (null? rest) (foundation-for (car rest) foundations))))

;; The move takes a whole run, so it does not just shift cards back and forth.
(define (whole-run? move)
  (= (move-count move)
     (run-length (get-cards (move-from move)) builds-on?)))

(define (freecell-slot-name slot)
  (cond ((member slot cells) "an empty free cell")
        ((member slot tableau) "an empty tableau pile")
        (else "an empty foundation")))

;; Rules of thumb, for when the search cannot see the next card home.
(define (freecell-rule-of-thumb)
  (let ((move (or (find-move (append cells tableau) top-one foundations
                             freecell-legal? any-move?)
                  (find-move cells top-one tableau freecell-legal? to-nonempty?)
                  (find-move tableau tableau-counts tableau freecell-legal?
                             (lambda (m) (and (to-nonempty? m) (uncovers-low-card? m))))
                  (find-move tableau tableau-counts tableau freecell-legal?
                             (lambda (m) (and (to-nonempty? m) (whole-run? m))))
                  (find-move (append cells tableau) tableau-counts (empty-slots tableau)
                             freecell-legal?
                             (lambda (m) (or (member (move-from m) cells)
                                             (pair? (rest-after m)))))
                  (find-move tableau top-one cells freecell-legal? any-move?))))
    move))

(define (hint)
  (let ((move (freecell-hint-move)))
    (if move
        (hint-for-move move freecell-slot-name)
        (hint-text "No moves are left. Undo some moves or start a new game."))))

;;; Looking ahead ---------------------------------------------------------------
;;;
;;; The end test looks for the next card that can go home with a bounded
;;; search over legal moves (the library's searches). The game is over when
;;; no line of moves sends another card home. The hint looks further: first
;;; the positions scored most promising, toward the deal's end, and it keeps
;;; the line to the best one it met for the hints that follow. The hint never
;;; leads back to a position the game has been in, so following the hints
;;; cannot go round.
;;;
;;; A search costs the most when nothing comes home within its cap, and the
;;; end test runs after every move, so neither searches more than it must.
;;; The end test first asks whether a card can go home once the cards above
;;; it go onto other piles or into empty cells and piles, which settles most
;;; positions at once; else it searches where the cards bound home lie
;;; nearest the top, which finds deep lines soon, and keeps the answer for
;;; its position, which the hint asked next looks at again. The hint keeps
;;; the rest of the line it named (the library's keep-line!), so the next
;;; hints along it need no search.

;; The most positions one search of the hint may see (a game built on this
;; one may set it lower), and the most moves the end test's search tries: it
;; runs after every move, and any line home answers it.
(define search-cap 250)
(define end-test-cap 300)

(define (home-count) (total-cards foundations))
(define (search-slots) (append cells foundations tableau))

;; May card lie on onto in the tableau: one rank lower, the other colour?
;; The look-ahead asks this of every two neighbouring cards, so it reads the
;; ranks first, where most pairs fail, and makes few calls.
(define (builds-on? card onto)
  (and (= (car onto) (+ (car card) 1))
       (not (eq? (red-suit? (cadr card)) (red-suit? (cadr onto))))))
(define (red-suit? suit) (or (= suit diamond) (= suit heart)))

(define (move-if-legal from cards to)
  (if (freecell-legal? from cards to) (list (make-move from (length cards) to)) '()))

;; The moves the look-ahead tries: a card home; a card or run onto a pile it
;; fits, or into the first empty pile; a top card into the first empty cell.
;; Empty piles are all alike, and so are empty cells, so one of each stands
;; for all. The search asks for them at every position it sees, so what does
;; not change from pile to pile is worked out once: where each suit goes
;; home, which piles have a top card of each rank, and how long a run may
;; move. Every move given is a legal drag.
(define (freecell-moves)
  (let* ((filled (filter (lambda (p) (pair? (get-cards p))) tableau))
         (free (length (empty-slots cells)))
         (empty (- (length tableau) (length filled)))
         (room (list (home-finder) (piles-by-top-rank filled)
                     (unit-limit free (open-piles empty))
                     (and (> empty 0) (unit-limit free (open-piles (- empty 1))))
                     (find empty-slot? tableau) (find empty-slot? cells))))
    (append-map (lambda (from) (moves-from from room))
                (append (filter (lambda (c) (pair? (get-cards c))) cells) filled))))

;; The piles of filled by the rank of their top card, in pile order.
(define (piles-by-top-rank filled)
  (let ((piles (make-vector 15 '())))
    (for-each (lambda (p)
                (let ((rank (get-rank (top-card p))))
                  (vector-set! piles rank (cons p (vector-ref piles rank)))))
              (reverse filled))
    piles))

;; The moves from one slot, given room: (home-for by-rank onto-limit
;; space-limit space cell). Longer parts of the run come first, each onto the
;; piles it fits, then into the empty pile.
(define (moves-from from room)
  (let* ((cards (get-cards from))
         (in-cell (memv from cells))
         (home ((car room) (car cards)))
         (space (list-ref room 4))
         (cell (list-ref room 5)))
    (append
     (if home (list (make-move from 1 home)) '())
     (let loop ((n (if in-cell 1 (run-length cards builds-on?))) (out '()))
       (if (= n 0)
           (reverse out)
           (let ((bottom (list-ref cards (- n 1))))
             (loop (- n 1)
                   (append
                    (if (and space (or in-cell (< n (length cards)))
                             (<= n (list-ref room 3)) (empty-pile-accepts? bottom))
                        (list (make-move from n space))
                        '())
                    (if (<= n (list-ref room 2))
                        (reverse (map (lambda (to) (make-move from n to))
                                      (filter (lambda (to) (builds-on? bottom (top-card to)))
                                              (vector-ref (cadr room) (+ (get-rank bottom) 1)))))
                        '())
                    out)))))
     (if (and cell (not in-cell)) (list (make-move from 1 cell)) '()))))

;; May card head what goes into an empty pile? Any card may here.
(define (empty-pile-accepts? card) #t)

(define (card-order a b)
  (< (+ (* 4 (get-rank a)) (get-suit a)) (+ (* 4 (get-rank b)) (get-suit b))))

;; Plays a move in the look-ahead, and the cards that then go home by
;; themselves, as on the table. The cells are all alike, so it keeps their
;; cards in one order: positions that differ only in which cell holds what
;; are then seen once.
(define (freecell-play! move)
  (apply-move! move)
  (if (or (and (goes-home-now? move) (auto-play! (append cells tableau) foundations safe-to-play?))
          (member (move-from move) cells) (member (move-to move) cells))
      (let loop ((slots cells) (held (sort (append-map get-cards cells) card-order)))
        (if (pair? slots)
            (begin (set-cards! (car slots) (if (pair? held) (list (car held)) '()))
                   (loop (cdr slots) (if (pair? held) (cdr held) '())))))))

;; Can a card go home by itself after move? Only a card home can make other
;; cards safe to play, and only the card a move uncovers is new on top, so
;; the look-ahead need not ask every slot after every move.
(define (goes-home-now? move)
  (or (memv (move-to move) foundations)
      (let ((top (top-card (move-from move))))
        (and top (foundation-for top foundations) (safe-to-play? top)))))

;; How many cards of the pile (top first) lie on a card they build on.
(define (built-pairs cards)
  (if (null? cards)
      0
      (length (delete #f (map builds-on? cards (cdr cards))))))

;; A finer measure for when the next card home is out of sight: cards home
;; first, then cards built on their piles, then empty piles.
(define (freecell-order)
  (+ (* 1000 (home-count))
     (* 10 (sum (map (lambda (p) (built-pairs (get-cards p))) tableau)))
     (* 5 (length (empty-slots tableau)))))

;; A shortest line to one more card home, 'exhausted when there is none,
;; 'unknown when the cap came first.
(define (freecell-search-line)
  (search-progress-line (search-slots) freecell-moves freecell-play! home-count
                        (home-count) #f search-cap))

;; The rules the look-ahead plays by, besides the position: a result kept
;; under other rules (an option changed since) is not used.
(define (look-ahead-rules) '())

;; What is known of the position on the table: 'exhausted when no line of
;; moves sends another card home; else #t on a kept line that sends one
;; home, 'near when a card goes home once the cards above it are put aside,
;; or what remembered-search says (a line home, or 'unknown). That search
;; never avoids positions, even when a hint asks: the end test keeps what it
;; finds.
(define (home-outlook)
  (cond ((on-home-line?) #t)
        ((home-within-reach?) 'near)
        (else (without-avoiding remembered-search))))

;; Is the table on the kept line, and does the rest of it send a card home?
;; The end test only looks: the line stays where it was, so that after undo
;; the hint names the move it named before.
(define (on-home-line?)
  (let ((here (all-cards)))
    (and (equal? kept-rules (look-ahead-rules))
         (pair? kept-line)
         (any (lambda (move) (memv (move-to move) foundations))
              (cond ((equal? here kept-at) kept-line)
                    ((equal? here kept-next) (cdr kept-line))
                    (else '())))
         #t)))

;; The last search's position (with the rules) and its result. Any line
;; home answers the end test, so this search looks first where the cards
;; bound home lie nearest the top, and finds deep lines soon.
(define (remembered-search)
  (remembered 'home (cons (look-ahead-rules) (position-key #f (search-slots)))
              (lambda ()
                (search-progress-guided (search-slots) freecell-moves freecell-play!
                                        home-count (home-count) #f home-distance end-test-cap))))

;; How near the position is to a card home: three for each card above the
;; card bound home that lies nearest the top, and one for each filled cell.
(define (home-distance)
  (let ((slots (append cells tableau)))
    (+ (* 3 (apply min 17 (map (lambda (card) (cards-above card slots)) (next-cards-home))))
       (- (length cells) (length (empty-slots cells))))))

;; The card each suit needs next on the foundations, face up as in play.
(define (next-cards-home)
  (let ((need (car (foundation-needs))))
    (map (lambda (suit) (list (vector-ref need suit) suit #t)) '(0 1 2 3))))

;; How many cards lie above card in slots; 17 when it is in none of them.
(define (cards-above card slots)
  (let loop ((slots slots))
    (if (null? slots)
        17
        (let ((below (member card (get-cards (car slots)))))
          (if below
              (- (length (get-cards (car slots))) (length below))
              (loop (cdr slots)))))))

;; How many cards lie above the first of cards that could go home (a number
;; past any pile's length when none could).
(define (cards-to-home cards home-for)
  (let loop ((cards cards) (n 0))
    (cond ((null? cards) 52)
          ((home-for (car cards)) n)
          (else (loop (cdr cards) (+ n 1))))))

;; Can a card go home at once, or once the cards above it go, one by one,
;; onto other piles they fit or into the empty cells and piles? Then the game
;; is not over, whatever else holds.
(define (home-within-reach?)
  (let ((home-for (home-finder))
        (free (length (empty-slots cells)))
        (spaces (open-piles (length (empty-slots tableau)))))
    (any (lambda (slot)
           (let ((above (cards-above-home (get-cards slot) home-for)))
             (and above
                  (can-clear? above free spaces
                              (map top-card (filter (lambda (p) (and (not (= p slot))
                                                                     (pair? (get-cards p))))
                                                    tableau))))))
         (append cells tableau))))

;; The cards above the first card of cards that could go home, top first;
;; #f when none could.
(define (cards-above-home cards home-for)
  (let ((n (cards-to-home cards home-for)))
    (and (< n 52) (list-head cards n))))

;; Can cards (top first) go one by one onto the top cards tops they build on,
;; or else into free empty cells, or else into spaces empty piles? A card
;; moved onto a top card or into a pile becomes a top card itself.
(define (can-clear? cards free spaces tops)
  (or (null? cards)
      (let ((card (car cards)))
        (cond ((any (lambda (top) (builds-on? card top)) tops)
               (can-clear? (cdr cards) free spaces
                           (cons card (delete (find (lambda (top) (builds-on? card top)) tops) tops))))
              ((> free 0) (can-clear? (cdr cards) (- free 1) spaces tops))
              ((> spaces 0) (can-clear? (cdr cards) free (- spaces 1) (cons card tops)))
              (else #f)))))

;; A procedure giving the foundation a card may go onto, or #f, for the
;; position as it is now: the next rank each suit needs is read once.
(define (home-finder)
  (let* ((needs (foundation-needs)) (need (car needs)) (pile (cdr needs)))
    (lambda (card)
      (and (= (get-rank card) (vector-ref need (get-suit card)))
           (vector-ref pile (get-suit card))))))

;; Two vectors by suit: the rank each suit needs next on the foundations, and
;; the foundation it goes onto (the first empty one for an ace).
(define (foundation-needs)
  (let ((need (make-vector 4 ace))
        (pile (make-vector 4 (find empty-slot? foundations))))
    (for-each (lambda (f)
                (let ((top (top-card f)))
                  (if top
                      (begin (vector-set! need (get-suit top) (+ (get-rank top) 1))
                             (vector-set! pile (get-suit top) f)))))
              foundations)
    (cons need pile)))

;; The move the hint names, or #f when the game is over. Along the line
;; kept from an earlier hint, its next move. Else the first move of the best
;; line a look-ahead that tries the most promising positions first can see:
;; it aims at the deal's end and stops at its cap, and the hints follow its
;; line to the best position it met, where the next hint looks again. Where
;; it sees nothing better than the table, a shortest line home that never
;; lowers freecell-order; then a shortest line that raises it without ever
;; lowering it; then any line home; rules of thumb only when all are out of
;; sight.
(define (freecell-hint-move)
  (let ((outlook (home-outlook)))
    (and (not (eq? outlook 'exhausted))
         (avoiding (code-slots)
                   (lambda () (or (kept-move) (best-line-move) (fresh-hint-move outlook)))))))

;; The most moves the look-ahead for the best line may try.
(define best-cap 400)

;; What the look-ahead for the best line aims at: cards home above all, then
;; cards built on their piles, free cells and empty piles, and the cards
;; bound home next lying near the top. A table with no free cell and no empty
;; pile left has few moves, all of them likely to lead back: the hints keep
;; away from it while they can. The look-ahead asks a position's level right
;; after its score, so the score is kept for it.
(define last-score 0)
(define (freecell-score)
  (let ((free (length (empty-slots cells)))
        (empty (open-piles (length (empty-slots tableau)))))
    (set! last-score
          (+ (* 100 (home-count))
             (* 4 (sum (map (lambda (p) (built-pairs (get-cards p))) tableau)))
             (* 8 free)
             (* 12 empty)
             (if (= 0 free empty) -40 0)
             (- (* 2 (home-distance)))))
    last-score))

;; Positions the look-ahead tries first: those scored highest above the
;; table's, a level for every eight points.
(define score-at-start 0)
(define (score-level) (- 32 (quotient (- last-score score-at-start) 8)))

(define (best-line-move)
  (set! score-at-start (freecell-score))
  (let ((found (search-progress-guided (search-slots) freecell-moves freecell-play!
                                       freecell-score (* 100 52) #f score-level best-cap #t)))
    (and (pair? found) (keep-table-line! found #f))))

;; The kept line's move for the table, unless it leads back to a position
;; the game has been in; any move of a line kept to its end (see last-resort).
(define kept-forced #f)
(define (kept-move)
  (let ((move (on-kept-line)))
    (and move (or kept-forced (not (leads-back? freecell-play! move))) move)))

(define (fresh-hint-move outlook)
  (let* ((now (freecell-order))
         (home-line (search-progress-line (search-slots) freecell-moves freecell-play!
                                          freecell-order (+ (* 1000 (home-count)) 999) now
                                          search-cap now))
         (climb search-near-line))
    (cond ((pair? home-line) (keep-table-line! home-line #f))
          ((pair? climb) (car climb))
          (else (let ((found (line-home outlook)))
                  (if (pair? found)
                      (keep-table-line! found #f)
                      (let ((move (freecell-rule-of-thumb)))
                        (if (and move (not (leads-back? freecell-play! move)))
                            move
                            (or (fresh-move freecell-moves freecell-play! freecell-order)
                                (last-resort outlook))))))))))

;; When every move leads back and yet a card can go home, a line home all the
;; same, followed to its end even through positions seen before: it goes
;; home, and no position before it had as many cards home, so the hints
;; cannot go round.
(define (last-resort outlook)
  (let ((line (if (pair? outlook) outlook (without-avoiding remembered-search))))
    (and (pair? line) (keep-table-line! line #t))))

;; A line home whose first move does not lead back: a shortest one, else the
;; one the end test found further out, so that the hint does not wander
;; while a card can still go home.
(define (line-home outlook)
  (let ((found (freecell-search-line)))
    (if (and (not (pair? found)) (pair? outlook)
             (not (leads-back? freecell-play! (car outlook))))
        outlook
        found)))

;;; The kept line. The look-ahead keeps the cells in an order of its own, so
;;; its line is played out from the table first: a move from a cell is made
;;; from whichever cell holds its card, and a move into one goes into the
;;; first empty cell, as the hint's words send it. On the table the cards
;;; that go home by themselves follow every move.

(define (freecell-table-play! move)
  (apply-move! move)
  (auto-play! (append cells tableau) foundations safe-to-play?))

;; Keeps line as moves on the table and returns its first; forced says to
;; follow it to its end even through positions the game has been in.
(define (keep-table-line! line forced)
  (keep-line! (table-line line) (all-cards) freecell-table-play!)
  (set! kept-forced forced)
  (set! kept-rules (look-ahead-rules))
  (car kept-line))

;; The kept line's next move when the table is where it left off and the
;; rules are those it was found under, or #f.
(define kept-rules #f)
(define (on-kept-line) (and (equal? kept-rules (look-ahead-rules)) (following-line)))

(define (table-line line)
  (with-search-position
   (current-position)
   (lambda ()
     (let ((look (search-position)) (table (copy-position (search-position))))
       (let loop ((moves line) (out '()))
         (if (null? moves)
             (reverse out)
             (let* ((move (car moves))
                    (card (car (get-cards (move-from move)))))
               (freecell-play! move)
               (set-search-position! table)
               (let ((on-table (table-move move card)))
                 (freecell-table-play! on-table)
                 (set-search-position! look)
                 (loop (cdr moves) (cons on-table out))))))))))

;; A move of the look-ahead made on the table: from the cell that holds card,
;; into the first empty cell.
(define (table-move move card)
  (let ((from (if (memv (move-from move) cells)
                  (find (lambda (c) (equal? (top-card c) card)) cells)
                  (move-from move)))
        (to (if (memv (move-to move) cells) (find empty-slot? cells) (move-to move))))
    (make-move from (move-count move) to)))

;; The hint never leads back to a position the game has been in (its undo
;; history). The cells are all alike and the look-ahead keeps their cards in
;; an order of its own, so their order does not tell positions apart.
(define (code-slots) (cons cells (append foundations tableau)))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
