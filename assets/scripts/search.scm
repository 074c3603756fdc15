;;; search.scm: the bounded search behind the end tests and the hints of
;;; games whose moves can go back and forth for ever.
;;;
;;; The engine loads this script right after api.scm and before the game's
;;; own. A game gives the search what is its own (its moves, how a move plays
;;; out, what counts as progress, its finer order, its limits); the search,
;;; its memo, the positions already seen and the way out of them, and the
;;; hint's fallbacks are written here once.
;;;
;;; Vocabulary
;;;   searcher with-parts part part-or
;;;   search-progress search-progress-line search-progress-guided
;;;   progress-possible? progress-hint-move climbing-hint-move
;;;   table-position position-code look-after-move fresh-move leads-back?
;;;   seen-position? avoiding without-avoiding way-out remembered remembered-line
;;;   climb-move
;;;   kept-line keep-line! following-line fresh-following-line all-cards
;;;   out-of-reach-relaxed?
;;;   search-avoid (host) with-search-avoid (host)
;;;   cells-and-piles cells-and-piles-outlook cells-and-piles-dead?
;;;   search-single-cards (host)
;;;
;;; The host lends the searches their positions: (with-search-position
;;; position thunk), (set-search-position! position), (search-position),
;;; (current-position); and keys them: (position-key position slots),
;;; (position-age position slots) for the positions the game has been in.

;;; A game's search, by named parts ---------------------------------------------

;; A game names the parts of its search once,
;;   (define castle-search
;;     (searcher 'slots tableau 'moves castle-moves 'play castle-play!
;;               'measure home-count 'cap 300))
;; and each call adds or changes the parts it needs by name:
;;   (search-progress castle-search 'measure castle-order 'floor now)
;; The parts:
;;   slots     the slots a move can change: they tell positions apart; a list
;;             of slots among them stands for piles that play alike, so that
;;             positions differing only in their order count as one
;;   moves     (moves) -> the legal moves (from count to)
;;   play      (play! move) carries a move out with what follows from it by
;;             itself (a card turned up, a gap refilled); it changes cards only
;;   measure   (measure) -> a number that grows with progress
;;   cap       the most positions one search may see
;;   goal      a search looks for a measure above it (default: the measure now)
;;   floor     and goes only through positions whose measure is at least this
;;             (default #f: through any)
;; and those of single searches, named where they are used (near, onward,
;; estimate, best-line, best, rich, order, home, search, rule-of-thumb).
;; A searcher is a list of (name . value), latest first.
(define (searcher . parts) (add-parts (list 'searcher) parts))

(define (searcher? x) (and (pair? x) (eq? (car x) 'searcher)))

(define (add-parts s parts)
  (if (null? parts)
      s
      (add-parts (cons (car s) (cons (cons (car parts) (cadr parts)) (cdr s)))
                 (cddr parts))))

;; s with the named parts given after it, as (with-parts s 'floor 3 'cap 50).
(define (with-parts s . parts) (add-parts s parts))

(define (part s name)
  (let ((found (assq name (cdr s))))
    (if found (cdr found) (error "The search has no part named" name))))

(define (part-or s name default)
  (let ((found (assq name (cdr s)))) (if found (cdr found) default)))

(define (goal-part s) (or (part-or s 'goal #f) ((part s 'measure))))

;; The searcher a call gives: a searcher, then the parts it adds or
;; changes by name.
(define (as-searcher args)
  (if (and (pair? args) (searcher? (car args)))
      (apply with-parts args)
      (error "A search takes a searcher first, then parts by name")))

;;; Searching for progress ----------------------------------------------------

;; A bounded breadth-first search over legal moves, for the end test and the
;; hint of games whose moves can go back and forth for ever. While it runs,
;; the host lends get-cards and set-cards! a position of the search's own (a
;; vector of every slot's cards by slot id) instead of the table, and gives
;; the table back however the search ends, so the game's own rules and moves
;; work on it unchanged, and the table is never touched.
;; (search-progress searcher part ...) looks for a position whose measure
;; exceeds goal, going only through positions whose measure is at least
;; floor. It returns the first move of a shortest line to one (of single
;; moves, the one that gains most), 'exhausted when no such position can be
;; reached, or 'unknown when cap positions were seen before either was
;; settled. search-progress-line, with the same parts, returns the whole
;; line, first move first, instead of its first move. Given a part near, a
;; lower goal, it also leaves in search-near-line the line
;; search-progress-line would return for that goal (as long as the cap
;; allows), or #f: one search then answers both. Given a part onward, a
;; procedure of no arguments asked at a line's end, a shortest line of more
;; than one move whose end onward turns down is not taken at once: the other
;; lines as long are looked through, until the search has seen onward-cap
;; positions in all (default: cap), and the first whose end onward takes is
;; the answer, else that first line (a game asks, say, that a card can go
;; home next, so that the hint does not walk into a corner the first line
;; found leads to while a line as short leads on).
(define (copy-position position) (with-search-position position current-position))

(define (search-progress . args)
  (let ((found (apply search-progress-line args)))
    (if (pair? found) (car found) found)))

(define search-near-line #f)

(define (search-progress-line . args)
  (let ((s (as-searcher args)))
    (breadth-search (part s 'slots) (part s 'moves) (part s 'play) (part s 'measure)
                    (goal-part s) (part-or s 'floor #f) (part s 'cap) (part-or s 'near #f)
                    (part-or s 'onward #f) (part-or s 'onward-cap #f))))

;; The loop runs in the host (search-breadth-first), which answers with the
;; result and the near line.
(define (breadth-search slots moves play! measure goal floor cap near-goal onward onward-cap)
  (set! search-near-line #f)
  (let ((found (search-breadth-first slots moves play! measure goal floor cap near-goal onward onward-cap)))
    (set! search-near-line (cdr found))
    (car found)))

;; The same search in another order, for a question that any line answers
;; (may a card still go home?) when the shortest may lie too deep for the cap:
;; (search-progress-guided searcher 'estimate estimate ...) looks first at
;; the positions (estimate) calls nearest to a gain, a whole number from 0
;; up, and returns the first line it finds to a measure above
;; goal through positions no lower than floor (#f: any), 'exhausted or
;; 'unknown as search-progress does. Lines found need not be the shortest.
;; Here cap bounds the moves tried, old positions included: where most moves
;; lead back to positions seen, trying them is most of the work.
;; Given the part best-line #t, a search that stops short of the goal (cap or
;; exhausted) returns instead the line to the position of highest measure it
;; saw, when that is above the start's: a hint can follow the best line in
;; sight where no line reaches the goal. Such a search, like
;; search-progress-line, takes no first move to a position search-avoid
;; turns away. Given the part depth-weight, a number, a position counts as
;; that much farther for each move of the line to it: where the estimate
;; calls many positions alike, the search then looks at the short lines
;; among them before the long ones.
(define guided-levels 64)

(define (search-progress-guided . args)
  (let ((s (as-searcher args)))
    (guided-search (part s 'slots) (part s 'moves) (part s 'play) (part s 'measure)
                   (goal-part s) (part-or s 'floor #f) (part s 'estimate) (part s 'cap)
                   (part-or s 'best-line #f) (part-or s 'depth-weight #f))))

(define (guided-search slots moves play! measure goal floor estimate cap keep-best depth-weight)
  (search-guided slots moves play! measure goal floor estimate cap keep-best depth-weight))

;; Positions a hint must not lead back to. While (search-avoid) gives a
;; procedure (avoid? position), a line whose first move leads to a position
;; it accepts is not taken: a game's hint keeps away from the positions the
;; game has been in (see avoiding), so following the hints never comes back.
;; The host keeps it: (with-search-avoid avoid? thunk) gives it for the
;; length of (thunk), #f for none, and gives back what was before however
;; the call ends.

;; The position on the table (or the one a search has lent), as the search
;; keeps its own.
(define (table-position) (current-position))

;; The key of a position, as position-key gives it, under the name games
;; keep their memos by.
(define (position-code position slots) (position-key position slots))

;; Has the game been in position (#f: the one on the table or lent to the
;; search), told apart by slots? The positions of the undo history and the
;; table count: undo forgets what it takes back.
(define (seen-position? position slots) (and (position-age position slots) #t))

;; Runs (thunk) with the searches kept from a first move that leads back to
;; a position the game has been in, told apart by slots.
(define (avoiding slots thunk)
  (with-search-avoid (lambda (position) (seen-position? position slots)) thunk))

;; Runs (thunk) with the searches turning no position away.
(define (without-avoiding thunk) (with-search-avoid #f thunk))

;; Plays move on a copy of the table, as the search does, and returns what
;; (look position) says of the position it leads to.
(define (look-after-move play! move look)
  (with-search-position (current-position)
                        (lambda () (play! move) (look (search-position)))))

;; Does move (played by the searcher's play) lead back to a
;; position search-avoid turns away?
(define (leads-back? s move)
  (let ((avoid (search-avoid)))
    (and avoid (look-after-move (part s 'play) move (lambda (p) (and (avoid p) #t))))))

;; Of the legal moves that do not lead back, one that leaves measure
;; highest; #f when every move leads back.
(define (fresh-move . args)
  (let ((s (as-searcher args)))
    (best-fresh-move (part s 'moves) (part s 'play) (part s 'measure))))

(define (best-fresh-move moves play! measure)
  (let loop ((left (moves)) (best #f) (best-measure #f) (avoid (search-avoid)))
    (if (null? left)
        best
        (let ((m (look-after-move play! (car left)
                                  (lambda (p) (and (not (and avoid (avoid p))) (measure))))))
          (if (and m (or (not best) (> m best-measure)))
              (loop (cdr left) (car left) m avoid)
              (loop (cdr left) best best-measure avoid))))))

;; The first move of a shortest line to a position the game has not been in
;; (told apart by slots), through positions it has: the way out of a corner
;; all of whose moves lead back. Each hint followed brings such a position
;; one step nearer. #f when none is in sight.
(define (way-out . args)
  (let* ((s (as-searcher args))
         (slots (part s 'slots))
         (found (search-progress s 'measure (lambda () (if (seen-position? #f slots) 0 1))
                                 'goal 0 'floor #f)))
    (and (pair? found) found)))

;; The last answer of each search a game names, with the key it was for (the
;; position by the search's slots, with the rules it played by): the end test
;; after a move and the hint that follows ask in the same position, and undo
;; asks again in the one before.
(define remembered-searches '())
(define (remembered name key search)
  (let ((entry (assq name remembered-searches)))
    (if (and entry (equal? (cadr entry) key))
        (cddr entry)
        (let ((answer (search)))
          (set! remembered-searches
                (cons (cons name (cons key answer))
                      (filter (lambda (e) (not (eq? (car e) name))) remembered-searches)))
          answer))))

;; What search-progress-line answers for the searcher s in the position on
;; the table, remembered under name: the position is told apart by s's slots
;; and the slots given after it, those the search reads but never changes
;; (the foundations, for a search that ends at the first card home).
(define (remembered-line name s . fixed)
  (remembered name (position-code (table-position) (append fixed (part s 'slots)))
              (lambda () (search-progress-line s))))

;; May some line of moves still raise measure? True too when the search ran
;; out of room before it could tell.
(define (progress-possible? . args)
  (let ((s (as-searcher args)))
    (not (eq? (search-progress s 'goal #f 'floor #f) 'exhausted))))

;; The move a hint offers, or #f. First the first step of a shortest line to
;; a measure above best, the highest the game has reached so far: each hint
;; followed either raises that mark or brings it one step nearer, so the
;; hints never go round in a circle. When no line goes above it, a step that
;; raises (rich), a finer measure, through positions no worse by it, which
;; cannot go round either. Then a line to any gain of measure, looking four
;; times as far; last, any line that raises the finer measure. A game whose
;; end test asks this same procedure has its hint and its end agree.
(define (progress-hint-move . args)
  (let* ((s (with-parts (as-searcher args)
                        'goal #f 'floor #f))
         (now ((part s 'measure)))
         (best (part s 'best))
         (rich (part s 'rich))
         (found (lambda (r) (and (pair? r) r)))
         (first (search-progress s 'goal (max now best))))
    (or (found first)
        (let ((r (rich))) (found (search-progress s 'measure rich 'goal r 'floor r)))
        (and (or (> best now) (eq? first 'unknown))
             (let ((far (search-progress s 'cap (* 4 (part s 'cap)))))
               (or (found far)
                   (and (eq? far 'unknown)
                        (found (search-progress s 'measure rich)))))))))

;; Where a search for a line home runs out of room: the first step of a
;; shortest line that raises measure, through positions no lower by it (so
;; that following such steps cannot go round), else through any; #f when
;; neither is in sight. Unlike progress-hint-move it never looks four times
;; as far, so an end test that asks it stays within a frame or two.
(define (climb-move . args)
  (let* ((s (with-parts (as-searcher args) 'goal #f))
         (now ((part s 'measure)))
         (line (lambda (found) (and (pair? found) found))))
    (or (line (search-progress s 'floor now))
        (line (search-progress s 'floor #f)))))

;;; Following a kept line -----------------------------------------------------

;; The line of moves (played by apply-move!) found last, kept so that the
;; hints follow it to its end: it need not be the shortest, and a search from
;; a later position of it might find another that takes its moves back.
;; kept-at is the position where its first move is to be played, kept-next
;; the one that move leads to. A game whose moves on the table bring more
;; with them (cards turned up, cards sent home by themselves) names, as a
;; last argument, how a move plays out with all that (kept-play).
(define kept-line '())
(define kept-at #f)
(define kept-next #f)
(define kept-play apply-move!)

(define (all-cards) (map get-cards (iota SLOT-COUNT)))

(define (keep-line! line here . play!)
  (set! kept-play (if (pair? play!) (car play!) apply-move!))
  (set! kept-line line)
  (set! kept-at here)
  (set! kept-next (and (pair? line) (look-after-move kept-play (car line) vector->list))))

;; The kept line's next move when the table is where it left off, or #f.
(define (following-line)
  (let ((here (all-cards)))
    (if (and (pair? kept-line) (pair? (cdr kept-line)) (equal? here kept-next))
        (keep-line! (cdr kept-line) here kept-play))
    (and (pair? kept-line) (equal? here kept-at) (car kept-line))))

;; The kept line's next move, unless it leads back to a position
;; search-avoid turns away (played by searcher s): the hints along a line
;; that took a long search to find need not search again, and cannot go
;; round.
(define (fresh-following-line s)
  (let ((move (following-line)))
    (and move (not (leads-back? s move)) move)))

;; Both searches for the hint keep to positions no lower by order than the
;; one on the table, so no hint ever lowers it: first a line to one more card
;; home, then a line that raises order. Either is followed to its end unless
;; the cap cuts a later search short, so the hints cannot go round in a
;; circle. Only when neither is in sight, a line home that may lower order
;; (search), and rules of thumb (rule-of-thumb) when the cap hides even that;
;; #f when no card can go home again. While search-avoid is set, no hint
;; leads back to a position it turns away, so then the hints cannot go
;; round even when the cap cuts a line short: the rule of thumb gives way to
;; the best move by order that does not lead back.
;; Named parts: order, home (the cards home now), search, rule-of-thumb.
(define (climbing-hint-move . args)
  (let* ((s (as-searcher args))
         (found ((part s 'search))))
    (if (eq? found 'exhausted)
        #f
        (let* ((order (part s 'order))
               (now (order))
               (up (lambda (goal) (search-progress s 'measure order 'goal goal 'floor now)))
               (home-line (up (+ (* 1000 (part s 'home)) 999))))
          (if (pair? home-line)
              home-line
              (let ((climb (up now)))
                (cond ((pair? climb) climb)
                      ((pair? found) found)
                      (else (let ((move ((part s 'rule-of-thumb))))
                              (if (and move (not (leads-back? s move)))
                                  move
                                  (and (search-avoid) (fresh-move s 'measure order))))))))))))

;; (count cards) for the cards of the pile at place i, kept in the vector
;; last with the pile it was for. A look-ahead counts things of every pile
;; in every position it meets, and most piles of a position are the very
;; lists of the one met before it (a move changes two piles), so a pile is
;; told by eq? and counted again only when it is another.
(define (count-kept last i cards count)
  (let ((kept (vector-ref last i)))
    (if (and kept (eq? (car kept) cards))
        (cdr kept)
        (let ((n (count cards)))
          (vector-set! last i (cons cards n))
          n))))

;;; Cells and piles -----------------------------------------------------------

;; Games whose cards move one at a time between free cells and piles that
;; build down one rank at a time (and runs only as the cells and empty piles
;; would let them move card by card) share one question for the end test:
;; can any line of moves bring another card home? The host answers it
;; (search-single-cards) with moves of its own, fast enough to see every
;; position most dead deals reach. A game names its slots and how it builds:
;;   (cells-and-piles 'cells cells 'piles tableau 'foundations foundations
;;                    'builds 'alternate 'kings-only #f 'take-back #f)
;; builds is 'alternate (other colour), 'suit or 'rank (any suit). Given
;; 'order 'breadth, the line is a shortest one; else the search looks first
;; where a card the foundations take next lies nearest the top, which finds
;; deep lines soonest.
(define (cells-and-piles . parts) (add-parts (list 'searcher) parts))

;; The most positions the search sees before it answers 'unknown.
(define cells-and-piles-cap 40000)

;; The line (single-card moves on the table, the last one sending a card
;; home) to the nearest position where a card can go home; 'exhausted when
;; no position reachable from the table has one; 'unknown when the search ran
;; out of room first. A fact of the position and the rules: the answer is
;; kept with both, for the hint that asks next and for undo (one answer for
;; each order, so an end test and a hint that ask in both keep theirs).
(define (cells-and-piles-outlook game)
  (let ((cells (part game 'cells)) (piles (part game 'piles)) (foundations (part game 'foundations))
        (builds (part game 'builds)) (kings-only (part-or game 'kings-only #f))
        (take-back (part-or game 'take-back #f)) (order (part-or game 'order 'nearest))
        (cap (part-or game 'cap cells-and-piles-cap)))
    (remembered (if (eq? order 'breadth) 'cells-and-piles-breadth 'cells-and-piles)
                (list builds kings-only take-back order cap
                      (position-code (table-position) (append cells piles foundations)))
                (lambda ()
                  (search-single-cards cells piles foundations builds kings-only take-back
                                       cap order)))))

;; Is the game over, though not won? Only where no card can ever go home
;; again.
(define (cells-and-piles-dead? game) (eq? (cells-and-piles-outlook game) 'exhausted))

;;; A relaxed proof that no card can come home ---------------------------------

;; Can no card a foundation wants now ever come up? A cheap proof that a deal
;; is dead where its lines are too many for a search to see them all. It
;; plays a looser game on the tableau piles piles: the top cards of a pile
;; down to any card of its top group (holds? card the-card-under-it) leave
;; together when that card has somewhere to go: a card one rank up that
;; takes it (builds? card onto) and has ever lain on top of a tableau pile,
;; left its own, or is among offers (cards that may come onto the tableau
;; from elsewhere, as foundation cards that may be taken back), or a tableau
;; pile that has ever been empty, when (space-takes? card). Cards that leave
;; are forgotten but for the places they offer; the card under them comes
;; up, face down or not. Only the top card of the side piles sides (a waste,
;; a reserve) moves, and nothing goes onto them. Whatever the game allows,
;; the looser game allows too, so where no card that (wanted? card) comes up
;; or leaves in it, no line of the game brings another card home: the first
;; card home beyond those there now is one some foundation wants now.
(define (out-of-reach-relaxed? piles sides wanted? builds? holds? space-takes? offers)
  (let ((offered (make-vector 15 '()))
        (space #f)
        (found #f)
        (changed #f))
    (define (offer! card)
      (let ((rank (get-rank card)))
        (vector-set! offered rank (cons card (vector-ref offered rank)))))
    (define (goes? card)
      (or (and space (space-takes? card))
          (any (lambda (onto) (builds? card onto)) (vector-ref offered (+ (get-rank card) 1)))))
    (define (want! card) (if (wanted? card) (set! found #t)))
    ;; The cards left on a pile once its top card has come up.
    (define (up! in-tableau? cards)
      (cond ((pair? cards)
             (want! (car cards))
             (if in-tableau? (offer! (car cards))))
            (in-tableau? (set! space #t)))
      cards)
    ;; How many top cards of a pile may leave at once: down to the lowest
    ;; card of its top group that has somewhere to go; 0 when none has.
    (define (leaving in-tableau? cards)
      (let loop ((left cards) (n 1) (most 0))
        (if (null? left)
            most
            (let ((most (if (goes? (car left)) n most)))
              (if (and in-tableau? (pair? (cdr left)) (holds? (car left) (cadr left)))
                  (loop (cdr left) (+ n 1) most)
                  most)))))
    (define (dig in-tableau? cards)
      (let ((n (if found 0 (leaving in-tableau? cards))))
        (if (= n 0)
            cards
            (let ((rest (list-tail cards n)))
              (for-each (lambda (card) (want! card) (offer! card)) (list-head cards n))
              (set! changed #t)
              (dig in-tableau? (up! in-tableau? rest))))))
    (for-each offer! offers)
    (let loop ((piles (append (map (lambda (p) (cons #t (up! #t (get-cards p)))) piles)
                              (map (lambda (p) (cons #f (up! #f (get-cards p)))) sides))))
      (set! changed #f)
      (let ((piles (map (lambda (pile) (cons (car pile) (dig (car pile) (cdr pile)))) piles)))
        (cond (found #f)
              (changed (loop piles))
              (else #t))))))
