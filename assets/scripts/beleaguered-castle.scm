;;; Beleaguered Castle: the aces start on the foundations and the other 48
;;; cards lie face up in eight piles of six. Piles build down regardless of
;;; suit, one card at a time; any card may fill an empty pile.
;;;
;;; Streets And Alleys loads this script and plays the same way by rules of
;;; its own, which it gives by name as Beleaguered Castle gives its rules
;;; here: it takes these and changes the parts that differ, and plays by
;;; them with play-castle-by!.

;;; Beleaguered Castle's rules ------------------------------------------------

(define (castle-rules)
  (with-parts (list 'rules)
              'layout castle-layout       ; four foundations above eight piles
              'size '(8 4)
              'move-runs #f               ; the options as the game starts
              'streets-deal #f
              'options? #t                ; the player may change them
              'status foundations-status
              'searcher castle-searcher   ; the look-ahead, with single cards
              'cap 700))                  ; the most positions it may see

(define (castle-layout)
  (set! foundations (add-pile-row 4 2 0 'normal 'foundation))
  (set! tableau (add-pile-row 8 0 1 'expanded 'tableau)))

(define (foundations-status)
  (set-statusbar-message
   (string-append "Foundations: " (number->string (total-cards foundations)) "/52")))

;;; Rules by name ---------------------------------------------------------------

;; The rules in play, a list of (name . value) as the library's searchers
;; are, read with (castle-rule 'name).
(define castle-house #f)
(define (castle-rule name) (part castle-house name))

;;; Options: kept across deals, not saved with the position.
(define move-runs #f)      ; runs move as a unit when empty piles allow
(define streets-deal #f)   ; the aces are dealt with the rest

;; The most positions one look-ahead may see, as the rules in play say.
(define search-cap 1000)

;; The game plays by rules from now on, its options as they start.
(define (play-castle-by! rules)
  (set! castle-house rules)
  (set! move-runs (castle-rule 'move-runs))
  (set! streets-deal (castle-rule 'streets-deal))
  (set! search-cap (castle-rule 'cap)))

;;; Layout (ids are set by new-game).
(define foundations '(0 1 2 3))
(define tableau '(4 5 6 7 8 9 10 11))

;; Deals the rest of the deck face up, one card per pile in turn.
(define (deal-in-turn! piles)
  (let loop ((rest piles))
    (if (pair? DECK)
        (begin (deal-face-up! (car rest) 1)
               (loop (if (null? (cdr rest)) piles (cdr rest)))))))

(define (castle-deal)
  (if streets-deal
      (set! DECK (shuffle-deck (make-standard-deck)))
      (begin
        (for-each (lambda (f suit) (add-card! f (make-visible (make-card ace suit))))
                  foundations (list club diamond heart spade))
        (set! DECK (shuffle-deck (filter (lambda (card) (> (get-rank card) ace))
                                         (make-standard-deck))))))
  (deal-in-turn! tableau))

(define (new-game)
  (clear-table)
  (set! deep-failed-at #f)
  ((castle-rule 'layout))
  (castle-deal)
  (castle-after-move)
  (castle-rule 'size))

;;; Rules -----------------------------------------------------------------------

;; How many cards may move at once: one, or with runs allowed, one doubled
;; for every empty pile that is neither the source nor the target.
(define (run-limit from to)
  (if move-runs
      (expt 2 (count-if (lambda (p) (and (empty-slot? p) (not (eqv? p from)) (not (eqv? p to))))
                        tableau))
      1))

(define (castle-movable? slot cards)
  (and (member slot tableau)
       (run? cards fits-down?)
       (<= (length cards) (run-limit slot #f))))

;; The target is checked first: it is the cheap test that fails most often
;; when the hint and the end test try every move.
(define (castle-legal? from cards to)
  (and (not (= from to))
       (cond ((member to foundations)
              (and (= (length cards) 1) (foundation-accepts? to (car cards))))
             ((member to tableau)
              (or (empty-slot? to) (fits-down? (last cards) (top-card to))))
             (else #f))
       (castle-movable? from cards)
       (<= (length cards) (run-limit from to))))

;; The highest rank of suit on the foundations, 0 when none.
(define (foundation-rank suit)
  (let ((pile (find (lambda (f) (let ((card (top-card f)))
                                  (and card (= (get-suit card) suit))))
                    foundations)))
    (if pile (get-rank (top-card pile)) 0)))

;; Any card one rank lower may be built on a card, whatever its suit, so a
;; card goes home by itself only when every card one rank lower is home.
(define (safe-to-play? card)
  (every (lambda (suit) (>= (foundation-rank suit) (- (get-rank card) 1)))
         (list club diamond heart spade)))

(define (castle-after-move)
  (auto-play! tableau foundations safe-to-play?)
  (set-score! (total-cards foundations))
  ((castle-rule 'status)))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (castle-movable? slot cards))

(define (button-released from cards to)
  (drop-cards! castle-legal? castle-after-move from cards to))

(define (droppable from cards to) (castle-legal? from cards to))

(define (button-clicked slot) #f)

;; A double click sends the top card home.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (member slot tableau) (foundation-for card foundations))))
    (and home
         (begin (move-cards! slot home 1)
                (castle-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or no line of moves can put another card
;; home, so that only moving cards back and forth is left. Where the search
;; can neither see a line nor every position, the game goes on.
(define (game-over)
  (and (not (game-won?))
       (not (eq? (castle-search) 'exhausted))))

(define (get-options)
  (if (castle-rule 'options?)
      (list (check-option "Move runs using empty piles" move-runs)
            (check-option "Streets and Alleys" streets-deal))
      '()))

(define (apply-options options)
  (if (castle-rule 'options?)
      (begin (set! move-runs (option-value options "Move runs using empty piles"))
             (set! streets-deal (option-value options "Streets and Alleys")))))

(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (castle-slot-name slot)
  (if (member slot tableau) "an empty pile" "an empty foundation"))

(define (hint)
  (let ((move (castle-hint-move)))
    (if move
        (hint-for-move move castle-slot-name)
        (no-move-hint))))

;;; Where the game has been ----------------------------------------------------

;; No hint leads back to a position the game has been in (its undo history)
;; while another move is left. The piles play alike, so their order does not
;; tell positions apart, and the piles tell what the foundations hold.
(define (code-slots) (list tableau))

(define (visited-after? move)
  (look-after-move apply-move! move (lambda (p) (seen-position? p (code-slots)))))

;; How many cards of the pile (top first) lie on a card one rank higher.
(define (built-pairs cards)
  (if (or (null? cards) (null? (cdr cards)))
      0
      (+ (if (fits-down? (car cards) (cadr cards)) 1 0) (built-pairs (cdr cards)))))

;; A finer measure for when no card home is in sight: cards home, then cards
;; built on a card one higher, then empty piles.
(define (castle-order)
  (+ (* 1000 (home-count))
     (* 10 (sum (map (lambda (p) (built-pairs (get-cards p))) tableau)))
     (* 5 (length (empty-slots tableau)))))

;; The first step of a shortest line to the next card home; when the search
;; cannot see that far, the next step of a longer line home kept from an
;; earlier hint, or the first of one found now (see fresh-line). None of
;; these starts back to a position the game has been in, so following the
;; hints does not go round; only a line home may, as its last card home is
;; always new, and each first step of a shortest line brings the card home
;; one move nearer. #f when no card can go home again (the game is over),
;; or when the search cannot tell and every move leads back (the game goes
;; on, and the hint says it sees nothing useful).
(define (castle-hint-move)
  (let ((found (castle-hint-search)))
    (and (not (eq? found 'exhausted))
         (or (and (pair? found) (not (visited-after? found)) found)
             (and (eq? found 'unknown) (following-line))
             (avoiding (code-slots) (lambda () (fresh-line found)))
             (and (pair? found) found)))))

;; Where the shortest line home leads back, or lies beyond the search's
;; sight: a line home that does not, else one found looking first where a
;; wanted card lies nearest the top (such a line may be a dozen moves long),
;; kept and followed to its end; else a line that raises castle-order
;; without ever lowering it; else the best fresh move by castle-order.
(define (fresh-line found)
  (let* ((s ((castle-rule 'searcher)))
         (home (if (pair? found) (search-progress s) (deep-line-home s))))
    (if (pair? home)
        home
        (let* ((now (castle-order))
               (climb (search-progress s 'measure castle-order 'goal now 'floor now
                                       'cap climb-cap)))
          (if (pair? climb)
              climb
              (fresh-move s 'measure castle-order))))))

;; The most moves the deep look for a line home may try, and the most
;; positions the look for a line that raises castle-order may see: a hint
;; that asks both stays within a frame or two.
(define deep-cap 1000)
(define climb-cap 300)

;; The cards home when the deep look last found no line: while no more come
;; home, the hints that follow climb or step to fresh positions instead of
;; asking again, each as costly as the last and almost always as fruitless.
(define deep-failed-at #f)

(define (deep-line-home s)
  (and (not (eqv? deep-failed-at (home-count)))
       (let ((line (search-progress-guided s 'estimate wanted-depth 'cap deep-cap)))
         ;; Where a card the line moves goes home by itself on the table, the
         ;; table leaves the line, and the next hint looks again.
         (keep-line! (if (pair? line) line '()) (all-cards))
         (if (not (pair? line)) (set! deep-failed-at (home-count)))
         (and (pair? line) (car line)))))

;; How many cards lie above the wanted card nearest the top of its pile, at
;; most guided-levels - 1.
(define (wanted-depth)
  (let ((wanted (car (castle-needs))))
    (let pile ((piles tableau) (best (- guided-levels 1)))
      (if (null? piles)
          best
          (let card ((cards (get-cards (car piles))) (depth 0))
            (cond ((or (null? cards) (>= depth best)) (pile (cdr piles) best))
                  ((= (get-rank (car cards)) (vector-ref wanted (get-suit (car cards))))
                   (pile (cdr piles) depth))
                  (else (card (cdr cards) (+ depth 1)))))))))

;;; Looking ahead ---------------------------------------------------------------

;; The hint's look-ahead, breadth first within its cap, for lines that keep
;; away from positions the game has been in; where that cannot see a card
;; home, the hint looks deeper (see fresh-line). The foundations hold just the cards not in the piles, and
;; piles that hold the same cards in another order play alike, so the piles
;; alone, in any order, tell positions apart.
(define (castle-searcher)
  (searcher 'slots (list tableau) 'moves single-card-moves 'play castle-play!
            'measure home-count 'cap search-cap))

;; A move as the look-ahead plays it, its cards taken off and put on at once.
(define (castle-play! move)
  (let ((cards (get-cards (move-from move))) (n (move-count move)))
    (set-cards! (move-to move) (append (list-head cards n) (get-cards (move-to move))))
    (set-cards! (move-from move) (list-tail cards n))))

;; Every single-card move that changes something, with the first empty pile
;; standing for all of them: runs are made of single moves, so these reach
;; every position runs reach. Cards going home come first.
(define (single-card-moves)
  (castle-moves-by (reverse tableau) (lambda (spaces) 1) (lambda (spaces) 1)))

;; The moves the look-ahead tries, for runs of up to (limit spaces) cards
;; onto a pile and up to (space-limit spaces) into an empty pile, spaces the
;; count of empty piles (single cards: 1 and 1): each pile's card home, then
;; for each run off its top, shortest first, the run onto the piles whose
;; top card is one rank above its lowest, then into the first empty pile
;; (which stands for all of them) unless the run is the whole pile. The
;; search calls this for every position it sees, so each pile is read once,
;; the piles a run fits are looked up by the rank of their top card, and the
;; foundation a card goes onto by its suit. Within a rank the piles come in
;; the reverse of table-order.
(define (castle-moves-by table-order limit space-limit)
  (let* ((by-rank (make-vector 15 '()))
         (spaces (note-tops! table-order by-rank 0))
         (empty (and (> spaces 0) (find empty-slot? tableau))))
    (source-moves tableau empty by-rank (castle-needs) (limit spaces) (space-limit spaces))))

;; Where each suit goes home next, as foundation-needs gives it, kept with
;; the foundations' cards it was read from: a look-ahead ends at the first
;; card home, so all the positions it sees share the foundations of the one
;; it started from.
(define kept-needs #f)
(define kept-needs-from '())
(define (castle-needs)
  (let ((now (map get-cards foundations)))
    (if (not (and kept-needs (every eq? now kept-needs-from)))
        (begin (set! kept-needs (foundation-needs foundations))
               (set! kept-needs-from now)))
    kept-needs))


;; Notes the piles by the rank of their top card; returns how many are empty.
(define (note-tops! piles by-rank spaces)
  (if (null? piles)
      spaces
      (let ((cards (get-cards (car piles))))
        (if (pair? cards)
            (let ((rank (get-rank (car cards))))
              (vector-set! by-rank rank (cons (car piles) (vector-ref by-rank rank)))))
        (note-tops! (cdr piles) by-rank (if (pair? cards) spaces (+ spaces 1))))))

(define (source-moves sources empty by-rank homes limit space-limit)
  (if (null? sources)
      '()
      (let ((cards (get-cards (car sources)))
            (rest (source-moves (cdr sources) empty by-rank homes limit space-limit)))
        (if (null? cards)
            rest
            (let ((from (car sources)))
              (append (homes-for from (car cards) homes)
                      (run-moves from cards 1 empty by-rank limit space-limit rest)))))))

;; The moves of the top n cards of a pile (cards: the pile from the n-th
;; card down) and of the longer runs under them, before moves.
(define (run-moves from cards n empty by-rank limit space-limit moves)
  (let* ((longer (if (and (< n limit) (pair? (cdr cards)) (fits-down? (car cards) (cadr cards)))
                     (run-moves from (cdr cards) (+ n 1) empty by-rank limit space-limit moves)
                     moves))
         (spaced (if (and empty (pair? (cdr cards)) (<= n space-limit))
                     (cons (make-move from n empty) longer)
                     longer)))
    (onto-moves from n (vector-ref by-rank (+ (get-rank (car cards)) 1)) spaced)))

;; The move of card home, in a list, or none; homes as foundation-needs
;; gives them.
(define (homes-for from card homes)
  (if (= (get-rank card) (vector-ref (car homes) (get-suit card)))
      (list (make-move from 1 (vector-ref (cdr homes) (get-suit card))))
      '()))

(define (onto-moves from n piles moves)
  (if (null? piles)
      moves
      (cons (make-move from n (car piles)) (onto-moves from n (cdr piles) moves))))

(define (home-count)
  (let ((f foundations))
    (+ (length (get-cards (car f))) (length (get-cards (cadr f)))
       (length (get-cards (caddr f))) (length (get-cards (cadddr f))))))

;; The end test's answer: a line (single-card moves, the last one home) to
;; one more card home, 'exhausted when there is none, 'unknown when the
;; library's search of cells and piles ran out of room first and the proof
;; below does not hold. Single cards reach every position runs reach,
;; whatever the options.
(define (castle-search)
  (let ((found (cells-and-piles-outlook
                (cells-and-piles 'cells '() 'piles tableau 'foundations foundations 'builds 'rank
                                 'cap end-test-cap))))
    (if (and (eq? found 'unknown) (home-out-of-reach?)) 'exhausted found)))

;; The most positions the end test's search may see: without free cells,
;; cards shift among the piles in long chains, and each position costs more.
(define end-test-cap 20000)

;; The hint's: the first move of a shortest line by the look-ahead's moves to
;; one more card home, 'exhausted where the end test's is, 'unknown when the
;; look-ahead's cap came first. The hint after a move asks in the position
;; the end test has just seen.
(define (castle-hint-search)
  (let ((s ((castle-rule 'searcher))))
    (if (eq? (castle-search) 'exhausted)
        'exhausted
        (remembered 'home (position-code (table-position) (part s 'slots))
                    (lambda () (search-progress s))))))

;; A proof that no card can go home, where the search may run out of room
;; among the ways cards can shift between piles. A card can only ever leave
;; its pile once every card dealt above it has left, onto a card one rank
;; higher that can come to the top itself, or into an empty pile. Counting
;; from the top of each pile how many cards could leave, until no count
;; grows, gives more than play can reach; when no pile can ever be emptied
;; and even then none of the cards the foundations want next can come to the
;; top, no card can go home again.
(define (home-out-of-reach?)
  (and (not (find empty-slot? tableau))
       (let* ((piles (map get-cards tableau))
              (wanted (car (foundation-needs foundations)))
              (tops (make-vector 15 #f)))   ; ranks that could come to the top
         (for-each (lambda (cards) (vector-set! tops (get-rank (car cards)) #t)) piles)
         (let grow ((free (map (lambda (cards) 0) piles)))
           (let ((more (map (lambda (cards n) (leave-count cards n tops)) piles free)))
             (cond ((any (lambda (cards n) (= n (length cards))) piles more) #f)
                   ((equal? more free)
                    (not (any (lambda (cards n) (wanted-within? cards n wanted)) piles free)))
                   (else (grow more))))))))

;; How many cards from the top of cards could leave, n known already: a card
;; leaves while a card one rank higher could be on top somewhere; each card
;; uncovered is noted in tops.
(define (leave-count cards n tops)
  (let ((rest (list-tail cards n)))
    (if (and (pair? rest) (< (get-rank (car rest)) king)
             (vector-ref tops (+ (get-rank (car rest)) 1)))
        (begin (if (pair? (cdr rest)) (vector-set! tops (get-rank (cadr rest)) #t))
               (leave-count cards (+ n 1) tops))
        n)))

;; Does one of the n + 1 top cards of cards go home next?
(define (wanted-within? cards n wanted)
  (and (pair? cards) (>= n 0)
       (or (= (get-rank (car cards)) (vector-ref wanted (get-suit (car cards))))
           (wanted-within? (cdr cards) (- n 1) wanted))))

(play-castle-by! (castle-rules))
(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
