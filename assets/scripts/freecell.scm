;;; FreeCell: all cards are dealt face up to eight tableau piles; four free
;;; cells hold one card each; build the four suits up from the aces. The
;;; tableau builds down in alternating colours; a run moves as a unit when the
;;; free cells and empty piles would allow moving it one card at a time.
;;;
;;; Bakers Game, Eight Off and Seahaven load this script and play the same
;;; way by rules of their own, which each gives by name as FreeCell gives
;;; its rules here: it takes FreeCell's (or its parent's) and changes the
;;; parts that differ, (with-parts (freecell-rules) 'builds-on ...), and
;;; plays by them with play-by!.

;;; FreeCell's rules ------------------------------------------------------------

(define (freecell-rules)
  (table-rules
   'layout freecell-layout          ; four cells, four foundations, eight piles
   'size '(8 4)
   'deal-rows 7                     ; the whole deck, pile by pile, left to right
   'dealt-cells '()                 ; the cells (by place) that get a card at the deal
   'builds-on alternate-builds-on?  ; down in alternating colours
   'builds 'alternate               ; the same, as the end test's search reads it
   'kings-only #f                   ; any card or run may fill an empty pile
   'options '()
   'safe other-colour-home?         ; which cards go home by themselves
   'status free-cells-status
   'rule-of-thumb freecell-rule-of-thumb
   'moves freecell-moves            ; the look-ahead's moves, which the rules of thumb choose from
   'hint-move freecell-hint-move    ; the hint's move, #f when nothing fresh is in sight
   'best-cap 400))                  ; the most moves the hint's best line tries

(define (freecell-layout)
  (set! cells (add-pile-row 4 0 0 'normal 'freecell))
  (set! foundations (add-pile-row 4 4 0 'normal 'foundation))
  (set! tableau (add-pile-row 8 0 1 'expanded 'tableau)))

;; May card lie on onto in the tableau: one rank lower, the other colour?
;; The look-ahead asks this of every two neighbouring cards, so it reads the
;; ranks first, where most pairs fail, and makes few calls.
(define (alternate-builds-on? card onto)
  (and (= (car onto) (+ (car card) 1))
       (not (eq? (red-suit? (cadr card)) (red-suit? (cadr onto))))))
(define (red-suit? suit) (or (= suit diamond) (= suit heart)))

;; A card no other card can need any more: aces and twos, and cards whose
;; lower cards of the other colour are all home.
(define (other-colour-home? card)
  (or (<= (get-rank card) 2)
      (every (lambda (suit) (>= (foundation-rank suit) (- (get-rank card) 1)))
             (if (red? card) (list club spade) (list diamond heart)))))

(define (free-cells-status)
  (set-statusbar-message
   (string-append "Free cells: " (number->string (length (empty-slots cells))))))

;;; Rules by name -----------------------------------------------------------------

;; The rules in play, a list of (name . value) as the library's searchers
;; are: (table-rules 'name value ...), read with (rule 'name).
(define house #f)
(define (table-rules . parts) (apply with-parts (list 'rules) parts))
(define (rule name) (part house name))

;;; Options: kept across deals, not saved with the position.
(define kings-only #f)        ; only a king, or a run headed by one, fills an empty pile
(define allow-take-back #f)   ; a foundation's top card may come back into play

;; The game plays by rules from now on, its options as they start.
(define (play-by! rules)
  (set! house rules)
  (set! kings-only (rule 'kings-only))
  (set! allow-take-back #f))

;; An option of the game: its label, and how to read and set what it stands
;; for.
(define (option label read write) (list label read write))
(define (option-label o) (car o))
(define (option-read o) (cadr o))
(define (option-write o) (caddr o))

(define (get-options)
  (map (lambda (o) (check-option (option-label o) ((option-read o)))) (rule 'options)))

(define (apply-options options)
  (for-each (lambda (o) ((option-write o) (option-value options (option-label o))))
            (rule 'options)))

;;; Layout and deal (ids are set by new-game).
(define cells '(0 1 2 3))
(define foundations '(4 5 6 7))
(define tableau '(8 9 10 11 12 13 14 15))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  ((rule 'layout))
  (deal-rows-face-up! tableau (rule 'deal-rows))
  (for-each (lambda (place) (deal-face-up! (list-ref cells place) 1)) (rule 'dealt-cells))
  (freecell-after-move)
  (rule 'size))

;;; Moving cards ----------------------------------------------------------------

;; May card lie on onto in the tableau, by the rules in play?
(define (builds-on? card onto) ((rule 'builds-on) card onto))

;; How many cards may move as a unit from one slot onto another: (free cells
;; + 1) doubled for every empty tableau pile other than the two. The source
;; looks empty while its whole pile is lifted, but cannot hold cards of the
;; move it is the source of.
(define (run-limit from to)
  (let ((free (length (empty-slots cells)))
        (spaces (open-piles (count-if (lambda (p) (and (empty-slot? p)
                                                       (not (eqv? p from))
                                                       (not (eqv? p to))))
                                      tableau))))
    (unit-limit free spaces)))

;; How many cards may move as a unit through free empty cells and spaces
;; empty piles.
(define (unit-limit free spaces) (* (+ free 1) (expt 2 spaces)))

;; Of n empty piles, how many can hold the cards of a run between steps:
;; none when they take only kings.
(define (open-piles n) (if kings-only 0 n))

;; May card head a run put into an empty pile?
(define (empty-pile-accepts? card)
  (or (not kings-only) (= (get-rank card) king)))

(define (tableau-accepts? from cards to)
  (and (let ((top (top-card to)))
         (if top
             (builds-on? (last cards) top)
             (empty-pile-accepts? (last cards))))
       (run? cards builds-on?)
       (<= (length cards) (run-limit from to))))

(define (freecell-movable? slot cards)
  (cond ((member slot foundations) (and allow-take-back (= (length cards) 1)))
        ((member slot cells) (= (length cards) 1))
        (else (and (run? cards builds-on?)
                   (<= (length cards) (run-limit slot #f))))))

;; The target is checked before the cards lifted: the look-ahead tries many
;; moves, and most fail on the target.
(define (freecell-legal? from cards to)
  (and (not (= from to))
       (cond ((member to foundations)
              (and (= (length cards) 1)
                   (not (member from foundations))
                   (foundation-accepts? to (car cards))))
             ((member to cells)
              (and (= (length cards) 1) (empty-slot? to) (not (member from cells))))
             ((member to tableau) (tableau-accepts? from cards to))
             (else #f))
       (freecell-movable? from cards)))

;; The highest rank of suit on the foundations, 0 when none.
(define (foundation-rank suit)
  (let ((pile (find (lambda (f) (let ((card (top-card f)))
                                  (and card (= (get-suit card) suit))))
                    foundations)))
    (if pile (get-rank (top-card pile)) 0)))

(define (freecell-after-move)
  (auto-play! (append cells tableau) foundations (rule 'safe))
  (set-score! (total-cards foundations))
  ((rule 'status)))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (freecell-movable? slot cards))

(define (button-released from cards to)
  (drop-cards! freecell-legal? freecell-after-move from cards to))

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
;; home, which the search sees when it has seen every position the table can
;; reach. Where it cannot see them all, the game goes on.
(define (game-over)
  (and (not (game-won?)) (not (cells-and-piles-dead? (cells-game)))))

;; The table as the end test's search sees it, with the rules in play.
(define (cells-game)
  (cells-and-piles 'cells cells 'piles tableau 'foundations foundations 'builds (rule 'builds)
                   'kings-only kings-only 'take-back allow-take-back))

;; The end test's answer for the table: a line home (single-card moves on the
;; table), 'exhausted or 'unknown.
(define (cells-outlook) (cells-and-piles-outlook (cells-game)))

(define (hint)
  (let ((move ((rule 'hint-move))))
    (if move
        (hint-for-move move freecell-slot-name)
        (no-move-hint))))

(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (tableau-counts slot)
  (reverse (iota (run-length (get-cards slot) builds-on?) 1)))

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

;; FreeCell's rules of thumb, for when the search cannot see the next card
;; home: the first of the look-ahead's moves (which come by source, longer
;; runs first, then by target, as the table lists them) that is, in turn, a
;; card home; a card from a cell onto a pile; a card or run onto a pile
;; that uncovers a card bound home or empties its pile; a whole run onto a
;; pile; a card from a cell, or part of a pile, into an empty pile; a card
;; into a cell. The look-ahead gives one empty pile and one empty cell for
;; all, the first of each, which is where a player's first try would go.
(define (freecell-rule-of-thumb)
  (let ((moves (freecell-moves))
        (from-pile? (lambda (m) (memv (move-from m) tableau)))
        (onto-pile? (lambda (m) (and (memv (move-to m) tableau) (to-nonempty? m)))))
    (define (first-of good?) (find good? moves))
    (or (first-of (lambda (m) (memv (move-to m) foundations)))
        (first-of (lambda (m) (and (memv (move-from m) cells) (onto-pile? m))))
        (first-of (lambda (m) (and (from-pile? m) (onto-pile? m) (uncovers-low-card? m))))
        (first-of (lambda (m) (and (from-pile? m) (onto-pile? m) (whole-run? m))))
        (first-of (lambda (m) (and (memv (move-to m) tableau) (not (to-nonempty? m))
                                   (or (memv (move-from m) cells) (pair? (rest-after m))))))
        (first-of (lambda (m) (and (from-pile? m) (memv (move-to m) cells)))))))

;;; Looking ahead ---------------------------------------------------------------
;;;
;;; The end test asks the library's search of cells and piles whether any
;;; line of moves sends another card home (see cells-game): a fact of the
;;; position, whatever way play came to it. The hint looks further: first
;;; the positions scored most promising, toward the deal's end, and it keeps
;;; the line to the best one it met for the hints that follow. The hint never
;;; leads back to a position the game has been in, so following the hints
;;; cannot go round; where it has nothing fresh to offer, it says so while
;;; the game goes on. The hint keeps the rest of the line it named (the
;;; library's keep-line!), so the next hints along it need no search.

;; The most positions one search of the hint may see.
(define search-cap 250)

(define (home-count) (total-cards foundations))

;; The look-ahead: its moves, how they play out, cards home as its measure.
;; Its positions are told apart as the hint tells the game's (code-slots):
;; the table it starts from keeps its cells in the player's order, the
;; positions after it in the look-ahead's, and a line that only puts a card
;; into a cell and back must come back to where it started.
(define (freecell-search)
  (searcher 'slots (code-slots) 'moves freecell-moves
            'play freecell-play! 'measure home-count 'cap search-cap))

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
  (let* ((builds-on? (rule 'builds-on))
         (filled (filter (lambda (p) (pair? (get-cards p))) tableau))
         (free (length (empty-slots cells)))
         (empty (- (length tableau) (length filled)))
         (home-for (home-finder))
         (by-rank (piles-by-top-rank filled))
         (onto-limit (unit-limit free (open-piles empty)))
         (space-limit (and (> empty 0) (unit-limit free (open-piles (- empty 1)))))
         (space (find empty-slot? tableau))
         (cell (find empty-slot? cells)))
    ;; Longer parts of a run come first, each onto the piles it fits, then
    ;; into the empty pile.
    (define (moves-from from)
      (let* ((cards (get-cards from))
             (in-cell (memv from cells))
             (home (home-for (car cards))))
        (append
         (if home (list (make-move from 1 home)) '())
         (let loop ((n (if in-cell 1 (run-length cards builds-on?))) (out '()))
           (if (= n 0)
               (reverse out)
               (let ((bottom (list-ref cards (- n 1))))
                 (loop (- n 1)
                       (append
                        (if (and space (or in-cell (< n (length cards)))
                                 (<= n space-limit) (empty-pile-accepts? bottom))
                            (list (make-move from n space))
                            '())
                        (if (<= n onto-limit)
                            (reverse (map (lambda (to) (make-move from n to))
                                          (filter (lambda (to) (builds-on? bottom (top-card to)))
                                                  (vector-ref by-rank (+ (get-rank bottom) 1)))))
                            '())
                        out)))))
         (if (and cell (not in-cell)) (list (make-move from 1 cell)) '()))))
    (append-map moves-from (append (filter (lambda (c) (pair? (get-cards c))) cells) filled))))

;; The piles of filled by the rank of their top card, in pile order.
(define (piles-by-top-rank filled)
  (let ((piles (make-vector 15 '())))
    (for-each (lambda (p)
                (let ((rank (get-rank (top-card p))))
                  (vector-set! piles rank (cons p (vector-ref piles rank)))))
              (reverse filled))
    piles))

(define (card-order a b)
  (< (+ (* 4 (get-rank a)) (get-suit a)) (+ (* 4 (get-rank b)) (get-suit b))))

;; Plays a move in the look-ahead, and the cards that then go home by
;; themselves, as on the table. The cells are all alike, so it keeps their
;; cards in one order: positions that differ only in which cell holds what
;; are then seen once.
(define (freecell-play! move)
  (apply-move! move)
  (if (or (and (goes-home-now? move) (auto-play! (append cells tableau) foundations (rule 'safe)))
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
        (and top (foundation-for top foundations) ((rule 'safe) top)))))

;; How many cards of the piles (top first) lie on a card they build on.
(define (built-pairs piles)
  (let loop ((piles piles) (i 0) (n 0))
    (if (null? piles)
        n
        (loop (cdr piles) (+ i 1)
              (+ n (count-kept last-built i (get-cards (car piles)) pile-built-pairs))))))

(define last-built (make-vector 10 #f))

(define (pile-built-pairs cards)
  (if (null? cards) 0 (length (delete #f (map (rule 'builds-on) cards (cdr cards))))))

;; A finer measure for when the next card home is out of sight: cards home
;; first, then cards built on their piles, then empty piles.
(define (freecell-order)
  (+ (* 1000 (home-count)) (* 10 (built-pairs tableau)) (* 5 (length (empty-slots tableau)))))

;; The rules the look-ahead plays by, besides the position: a result kept
;; under other rules (an option changed since) is not used.
(define (look-ahead-rules) (list kings-only allow-take-back))

;; Has the game gone wander-limit moves or more with the same cards home?
;; The hint asks it (it alone is lent the game's history) only where the
;; end test's search sees no card home and cannot see every position either:
;; there cards may move among cells and piles in more positions than the
;; search holds, and the hints would go from one to the next without end.
(define wander-limit 150)
(define (wandered-off?) (>= (moves-with-same-home) wander-limit))

;; How many moves ago the game first came to the cards home now, as far as
;; the end test and the hint have watched: where that stretch began (its
;; position and the foundations' cards) is kept, and a stretch undone, left
;; or never watched starts again at the table. So the count can only fall
;; short, never run over.
(define stretch-start #f)
(define stretch-home #f)
(define (moves-with-same-home)
  (let* ((home (map get-cards foundations))
         (age (and stretch-start (equal? home stretch-home)
                   (position-age stretch-start (code-slots)))))
    (or age
        (begin (set! stretch-start (table-position))
               (set! stretch-home home)
               0))))

;; Does every move of the look-ahead s lead back to a position the game has
;; been in? Only the hint asks: it alone is lent the game's history.
(define (cornered? s)
  (avoiding (code-slots) (lambda () (not (fresh-move s 'measure home-count)))))

;; What the hint knows of the position on the table: #t on a kept line that
;; sends a card home, 'near when a card goes home once the cards above it
;; are put aside, or what the end test's search says (a line home on the
;; table, 'exhausted or 'unknown).
(define (home-outlook)
  (cond ((on-home-line?) #t)
        ((home-within-reach?) 'near)
        (else (cells-outlook))))

;; Is the table on the kept line, does the rest of it send a card home, and
;; would the hint follow it? A next move that leads back is followed only on
;; a line kept to its end; else the hint turns the line down, and the end
;; test must not keep the game going on its word. The end test only looks:
;; the line stays where it was, so that after undo the hint names the move
;; it named before.
(define (on-home-line?)
  (let* ((here (all-cards))
         (rest (cond ((not (equal? kept-rules (look-ahead-rules))) '())
                     ((equal? here kept-at) kept-line)
                     ((equal? here kept-next) (cdr kept-line))
                     (else '()))))
    (and (pair? rest)
         (any (lambda (move) (memv (move-to move) foundations)) rest)
         (or kept-forced
             (not (avoiding (code-slots)
                              (lambda () (leads-back? (table-search) (car rest))))))
         #t)))

;; How near the position is to a card home: three for each card above the
;; card bound home that lies nearest the top (17 when none is in play), and
;; one for each filled cell. The guided look-aheads ask it of every position
;; they meet.
(define (home-distance)
  (+ (* 3 (fewest-above (car (needs-now)) (append cells tableau)))
     (- (length cells) (length (empty-slots cells)))))

;; The fewest cards above a card of slots that need (the rank each suit
;; needs next, by suit) wants, 17 at most. Each slot's count is kept by its
;; place (see count-kept) while the foundations need what they needed then.
(define (fewest-above need slots)
  (if (not (equal? need last-need))
      (begin (vector-fill! last-above #f) (set! last-need need)))
  (let ((count (lambda (cards) (cards-above-need need cards))))
    (let loop ((slots slots) (i 0) (best 17))
      (if (null? slots)
          best
          (let ((above (count-kept last-above i (get-cards (car slots)) count)))
            (loop (cdr slots) (+ i 1) (if (< above best) above best)))))))

(define last-need #f)
(define last-above (make-vector 20 #f))

;; How many cards lie above the first of cards that need wants (17 when
;; none does, or when more than 17 do).
(define (cards-above-need need cards)
  (let down ((cards cards) (above 0))
    (cond ((or (null? cards) (>= above 17)) 17)
          ((= (car (car cards)) (vector-ref need (cadr (car cards)))) above)
          (else (down (cdr cards) (+ above 1))))))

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

;; What foundation-needs gives for the foundations now. The look-aheads ask
;; it in every position they meet, and a card goes home in few of them: the
;; answer is kept with the foundations' cards it was for, told by eq?.
(define last-home-piles #f)
(define last-needs #f)
(define (needs-now)
  (let ((piles (map get-cards foundations)))
    (if (and last-home-piles (every eq? piles last-home-piles))
        last-needs
        (begin (set! last-home-piles piles)
               (set! last-needs (foundation-needs foundations))
               last-needs))))

;; A procedure giving the foundation a card may go onto, or #f, for the
;; position as it is now: the next rank each suit needs is read once.
(define (home-finder)
  (let* ((needs (needs-now)) (need (car needs)) (pile (cdr needs)))
    (lambda (card)
      (and (= (get-rank card) (vector-ref need (get-suit card)))
           (vector-ref pile (get-suit card))))))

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
    ;; A stretch of 150 moves with no card home while the search cannot see
    ;; one: the hints would wander among positions without end, so they
    ;; stop there (the game goes on).
    (and (not (eq? outlook 'exhausted))
         (not (and (eq? outlook 'unknown) (wandered-off?)))
         (avoiding (code-slots)
                   (lambda ()
                     (or (kept-move (table-search)) (best-line-move) (fresh-hint-move outlook)))))))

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
             (* 4 (built-pairs tableau))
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
  (let ((found (search-progress-guided (freecell-search) 'measure freecell-score 'goal (* 100 52)
                                       'estimate score-level 'cap (rule 'best-cap) 'best-line #t)))
    (and (pair? found) (keep-table-line! found #f freecell-play!))))

;; The kept line's move for the table, unless it leads back (played by the
;; look-ahead s) to a position the game has been in; any move of a line kept
;; to its end (see last-resort).
(define kept-forced #f)
(define (kept-move s)
  (let ((move (on-kept-line)))
    (and move (or kept-forced (not (leads-back? s move))) move)))

(define (fresh-hint-move outlook)
  (let* ((now (freecell-order))
         (home-line (search-progress-line (freecell-search) 'measure freecell-order
                                          'goal (+ (* 1000 (home-count)) 999) 'floor now 'near now))
         (climb search-near-line))
    (cond ((pair? home-line) (keep-table-line! home-line #f freecell-play!))
          ((pair? climb) (car climb))
          (else (let ((found (line-home outlook)))
                  (cond ((pair? found) (keep-table-line! found #f freecell-play!))
                        ((and (pair? outlook) (not (leads-back? (table-search) (car outlook))))
                         (keep-table-line! outlook #f freecell-table-play!))
                        (else
                         (let ((move ((rule 'rule-of-thumb))))
                           (if (and move (not (leads-back? (freecell-search) move)))
                               move
                               (or (fresh-move (freecell-search) 'measure freecell-order)
                                   (last-resort (cells-outlook) freecell-table-play!)))))))))))

;; When every move leads back and yet a card can go home, a line home all the
;; same, followed to its end even through positions seen before: it goes
;; home, and no position before it had as many cards home, so the hints
;; cannot go round. The line's moves are played by the look-ahead's play!.
(define (last-resort line play!)
  (and (pair? line) (keep-table-line! line #t play!)))

;; A shortest line home (in the look-ahead's moves) whose first move does
;; not lead back; else the hint takes the end test's line (on the table), so
;; that it does not wander while a card can still go home. Where the end
;; test saw no card home, neither does a narrower search: it looks no more.
(define (line-home outlook)
  (if (eq? outlook 'unknown)
      outlook
      (search-progress-line (freecell-search))))

;;; The kept line. The look-ahead keeps the cells in an order of its own, so
;;; its line is played out from the table first: a move from a cell is made
;;; from whichever cell holds its card, and a move into one goes into the
;;; first empty cell, as the hint's words send it. On the table the cards
;;; that go home by themselves follow every move.

(define (freecell-table-play! move)
  (apply-move! move)
  (auto-play! (append cells tableau) foundations (rule 'safe)))

;; Keeps line (of moves played by the look-ahead's play!) as moves on the
;; table and returns its first, or #f when none can be made there; forced
;; says to follow it to its end even through positions the game has been in.
(define (keep-table-line! line forced play!)
  (keep-line! (table-line line play!) (all-cards) freecell-table-play!)
  (set! kept-forced forced)
  (set! kept-rules (look-ahead-rules))
  (and (pair? kept-line) (car kept-line)))

;; The look-ahead as the table plays the kept line's moves: whether one of
;; them leads back is asked of the table's own play.
(define (table-search) (with-parts (freecell-search) 'play freecell-table-play!))

;; The kept line's next move when the table is where it left off and the
;; rules are those it was found under, or #f.
(define kept-rules #f)
(define (on-kept-line) (and (equal? kept-rules (look-ahead-rules)) (following-line)))

;; The moves of line on the table, up to the first the table refuses: a
;; look-ahead that sends no card home by itself may move a card the table
;; has sent home already.
(define (table-line line play!)
  (with-search-position
   (current-position)
   (lambda ()
     (let ((look (search-position)) (table (copy-position (search-position))))
       (let loop ((moves line) (out '()))
         (if (null? moves)
             (reverse out)
             (let* ((move (car moves))
                    (card (car (get-cards (move-from move)))))
               (play! move)
               (set-search-position! table)
               (let ((on-table (table-move move card)))
                 (if (legal-on-table? on-table)
                     (begin (freecell-table-play! on-table)
                            (set-search-position! look)
                            (loop (cdr moves) (cons on-table out)))
                     (reverse out))))))))))

(define (legal-on-table? move)
  (and (move-from move) (move-to move)
       (let ((cards (get-cards (move-from move))))
         (and (>= (length cards) (move-count move))
              (freecell-legal? (move-from move) (list-head cards (move-count move)) (move-to move))))))

;; A move of the look-ahead made on the table: from the cell that holds card,
;; into the first empty cell (#f for either when there is none).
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

(play-by! (freecell-rules))
(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
