;;; Spider: two decks; ten tableau piles build down regardless of suit, but
;;; only a run of one suit moves as a unit; a run of one suit from king down
;;; to ace goes to a foundation by itself. The stock deals one card onto every
;;; pile, and only while no pile is empty.
;;;
;;; Other games load this script and change it by redefining the procedures
;;; the callbacks call: spider-deck-count, spider-pile-count,
;;; spider-pile-size, spider-score, spider-status and spider-deal-allowed?.
;;; After redefining a callback itself they bind it again with set-lambda!.

;;; Options: kept across deals, not saved with the position.
(define suit-count 4)       ; 1: spades only, 2: spades and hearts, 4: all

;;; Layout (ids are set by new-game).
(define stock 0)
(define foundations '(1 2 3 4 5 6 7 8))
(define tableau '(9 10 11 12 13 14 15 16 17 18))

;; Moves and deals made so far; the score counts them.
(def-save-var spider-moves 0)

(define (spider-deck-count) 2)
(define (spider-pile-count) 10)
(define (spider-foundation-count) (* 4 (spider-deck-count)))

;; Cards dealt to pile n (from 0) at the start; only the top one face up.
(define (spider-pile-size n) (if (< n 4) 6 5))

;; The foundations sit at the right end of the top row, over the tableau.
(define (spider-layout)
  (let ((piles (spider-pile-count))
        (homes (spider-foundation-count)))
    (set! stock (add-pile 0 0 'normal 'stock))
    (set! foundations (add-pile-row homes (- piles homes) 0 'normal 'foundation))
    (set! tableau (add-pile-row piles 0 1 'expanded 'tableau))))

(define (spider-suits)
  (case suit-count
    ((1) (list spade))
    ((2) (list spade heart))
    (else (list club diamond heart spade))))

;; As many cards as the decks hold, made of copies of the chosen suits.
(define (spider-deck)
  (let ((suits (spider-suits)))
    (append-map (lambda (i) (make-deck suits (iota 13 1)))
                (iota (quotient (* 4 (spider-deck-count)) (length suits))))))

(define (new-game)
  (clear-table)
  (set! spider-moves 0)
  (set! DECK (shuffle-deck (spider-deck)))
  (spider-layout)
  (for-each (lambda (pile n)
              (deal-face-down! pile (- (spider-pile-size n) 1))
              (deal-face-up! pile 1))
            tableau (iota (length tableau)))
  (deal-rest-face-down! stock)
  (spider-after-move)
  (list (spider-pile-count) 4))

;;; Rules -----------------------------------------------------------------------

;; A single face-up card, or a run of one suit, may be lifted off a pile.
(define (spider-movable? slot cards)
  (and (member slot tableau) (same-suit-run? cards)))

;; Thirteen cards of one suit, ace on top down to the king.
(define (complete-run? cards)
  (and (= (length cards) 13)
       (= (get-rank (car cards)) ace)
       (same-suit-run? cards)))

(define (spider-legal? from cards to)
  (and (not (= from to))
       (spider-movable? from cards)
       (cond ((member to foundations) (and (empty-slot? to) (complete-run? cards)))
             ((member to tableau)
              (let ((top (top-card to)))
                (or (not top) (fits-down? (last cards) top))))
             (else #f))))

;; An ace on top is looked at first: most piles have none.
(define (run-on-top? pile)
  (let ((cards (get-cards pile)))
    (and (pair? cards) (= (get-rank (car cards)) ace)
         (>= (length cards) 13) (complete-run? (list-head cards 13)))))

;; Completed runs leave the tableau for the foundations.
(define (collect-runs!)
  (let ((pile (find run-on-top? tableau))
        (home (find empty-slot? foundations)))
    (if (and pile home)
        (begin (move-cards! pile home 13)
               (flip-top-card! pile)
               (collect-runs!)))))

(define (runs-completed) (quotient (total-cards foundations) 13))

(define (deals-left)
  (let ((piles (length tableau)))
    (quotient (+ (card-count stock) piles -1) piles)))

(define (spider-score) (+ 500 (- spider-moves) (* 100 (runs-completed))))

(define (spider-status)
  (set-statusbar-message
   (string-append "Runs completed: " (number->string (runs-completed))
                  "/" (number->string (spider-foundation-count))
                  "   Deals left: " (number->string (deals-left)))))

(define (spider-after-move)
  (flip-tops! tableau)
  (collect-runs!)
  (set-score! (spider-score))
  (spider-status))

(define (spider-deal-allowed?)
  (and (not (empty-slot? stock))
       (null? (empty-slots tableau))))

(define (spider-deal)
  (and (spider-deal-allowed?)
       (begin (deal-to-piles! stock tableau)
              (set! spider-moves (+ spider-moves 1))
              (spider-after-move)
              #t)))

(define (do-deal-next-cards) (spider-deal))
(define (spider-dealable?) (spider-deal-allowed?))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (spider-movable? slot cards))

(define (button-released from cards to)
  (and (spider-legal? from cards to)
       (begin (add-cards! to cards)
              (set! spider-moves (+ spider-moves 1))
              (spider-after-move)
              #t)))

(define (droppable from cards to) (spider-legal? from cards to))

(define (button-clicked slot)
  (and (= slot stock) (spider-deal)))

(define (button-double-clicked slot) #f)

(define (game-won?) (all-cards-on? foundations (* 52 (spider-deck-count))))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or the stock can no longer be dealt and no
;; line of moves finishes another run: the search sees every position play
;; can reach, none with another run home. A card left to turn up is no
;; reason to play on by itself: the search turns it and sees whether it
;; helps. Where the search runs out of room first, the game goes on.
(define (game-over)
  (and (not (game-won?))
       (or (stock-usable?) (home-move) (not (eq? (run-search) 'exhausted)))
       #t))

(define (get-options)
  (radio-options (check-option "One suit" (= suit-count 1))
                 (check-option "Two suits" (= suit-count 2))
                 (check-option "Four suits" (= suit-count 4))))

(define (apply-options options)
  (set! suit-count (cond ((option-value options "One suit") 1)
                         ((option-value options "Two suits") 2)
                         (else 4))))

(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

;; The searches below read every pile once and then work on the lists they
;; got: the engine hands out a fresh list at every read of a slot.

;; A legal move with what the searches ask about it.
(define (make-candidate from n to moved rest onto)
  (vector from n to moved rest onto))
(define (cand-from c) (vector-ref c 0))
(define (cand-to c) (vector-ref c 2))
(define (cand-moved c) (vector-ref c 3))   ; the lifted cards, top first
(define (cand-rest c) (vector-ref c 4))    ; what stays on the source pile
(define (cand-onto c) (vector-ref c 5))    ; the target's cards
(define (cand-base c) (last (cand-moved c)))
(define (cand-move c) (make-move (vector-ref c 0) (vector-ref c 1) (vector-ref c 2)))

;; Every legal move off the tableau, sources in order, longest lift first,
;; targets in order (foundations, then tableau).
(define (spider-candidates)
  (let* ((piles (map (lambda (p) (cons p (get-cards p))) tableau))
         (homes (map (lambda (f) (cons f (get-cards f))) foundations))
         (targets (append homes piles)))
    (append-map
     (lambda (source)
       (let ((cards (cdr source)))
         (let lift ((n (run-length cards fits-down-in-suit?)) (found '()))
           (if (= n 0)
               found
               (let* ((moved (list-head cards n))
                      (base (last moved))
                      (rest (list-tail cards n))
                      (fits (filter
                             (lambda (target)
                               (let ((to (car target)) (onto (cdr target)))
                                 (and (not (= to (car source)))
                                      (if (member to foundations)
                                          (and (null? onto) (complete-run? moved))
                                          (or (null? onto) (fits-down? base (car onto)))))))
                             targets)))
                 (lift (- n 1)
                       (append found
                               (map (lambda (target)
                                      (make-candidate (car source) n (car target)
                                                      moved rest (cdr target)))
                                    fits))))))))
     piles)))

(define (reveals? c)
  (let ((rest (cand-rest c)))
    (and (pair? rest) (not (face-up? (car rest))))))

;; The moved cards do not lie on the card one rank higher: moving them on
;; frees a card that is out of order.
(define (frees-misfit? c)
  (let ((rest (cand-rest c)))
    (and (pair? rest) (face-up? (car rest))
         (not (fits-down? (cand-base c) (car rest))))))

;; The move puts the cards on their own suit where they lay on another suit.
(define (joins-suit? c)
  (let ((onto (cand-onto c)) (rest (cand-rest c)) (base (cand-base c)))
    (and (pair? onto) (member (cand-to c) tableau)
         (same-suit? base (car onto))
         (or (null? rest) (not (same-suit? base (car rest)))))))

;; After the move a king-to-ace run of one suit lies on top of the target.
(define (completes-run? c)
  (and (member (cand-to c) tableau)
       (>= (run-length (append (cand-moved c) (cand-onto c)) fits-down-in-suit?) 13)))

(define (empties-pile? c)
  (and (null? (cand-rest c)) (pair? (cand-onto c))))

(define (to-space? c) (null? (cand-onto c)))
(define (to-built? c) (pair? (cand-onto c)))

;; Filling an empty pile from a longer pile lets the stock be dealt again.
(define (fills-for-deal? c)
  (and (to-space? c) (pair? (cand-rest c)) (not (empty-slot? stock))))

;;; Searching ahead -----------------------------------------------------------

;; Can the stock still be dealt? It can while it holds cards and the tableau
;; has enough cards to put one on every pile.
(define (stock-usable?)
  (and (not (empty-slot? stock))
       (>= (total-cards tableau) (length tableau))))

;; Positions the end test and the hint may look at once the stock is of no
;; more use; a search this size stays within a few tens of milliseconds.
(define search-cap 150)

;; The tableau piles play alike, and so do the foundations: positions that
;; differ only by their order count as one.
(define (search-slots) (list tableau foundations))

;; Legal moves, less those that carry a whole pile into an empty one and
;; those into any empty pile but the first: they differ from others only by
;; the order of the piles. In the order of spider-candidates (sources in
;; order, longest lift first, targets in order); a run that could go home
;; has already gone. The searches ask for them at every position they see,
;; so the piles a card may go on are looked up by its rank in a table of the
;; top cards, built once.
(define (search-moves)
  (let* ((piles (map (lambda (p) (cons p (get-cards p))) tableau))
         (space (let ((e (find (lambda (p) (null? (cdr p))) piles))) (and e (car e))))
         (onto (make-vector 15 '())))         ; by rank of the top card: the piles, in order
    (for-each (lambda (p)
                (if (pair? (cdr p))
                    (let ((rank (get-rank (cadr p))))
                      (vector-set! onto rank (cons (car p) (vector-ref onto rank))))))
              (reverse piles))
    (append-map (lambda (p) (lift-moves (car p) (cdr p) 1 onto space '())) piles)))

;; The moves that lift n cards and more of the run of one suit on top of
;; cards, the pile from; the longest lift first.
(define (lift-moves from cards n onto space found)
  (if (null? cards)
      found
      (let* ((tos (vector-ref onto (+ (get-rank (car cards)) 1)))
             (tos (if (and space (pair? (cdr cards))) (insert-in-order space tos) tos))
             (found (add-moves from n tos found)))
        (if (and (pair? (cdr cards)) (face-up? (cadr cards))
                 (fits-down-in-suit? (car cards) (cadr cards)))
            (lift-moves from (cdr cards) (+ n 1) onto space found)
            found))))

(define (add-moves from n tos found)
  (if (null? tos)
      found
      (cons (make-move from n (car tos)) (add-moves from n (cdr tos) found))))

;; Only the pile a move leaves can show a face-down card after it, and only
;; the pile it reaches can finish a run.
(define (search-play! move)
  (apply-move! move)
  (flip-top-card! (move-from move))
  (if (run-on-top? (move-to move))
      (collect-runs!)))

;; Cards home: a foundation holds a whole run or nothing.
(define (runs-home) (* 13 (filled-count foundations)))

(define (filled-count slots)
  (cond ((null? slots) 0)
        ((empty-slot? (car slots)) (filled-count (cdr slots)))
        (else (+ 1 (filled-count (cdr slots))))))

;; The searches: the moves between piles, played as search-play! plays them,
;; runs home as progress.
(define (spider-search)
  (searcher 'slots (search-slots) 'moves search-moves 'play search-play! 'measure runs-home
            'cap search-cap))

;; A move that finishes a run or turns up a face-down card gets somewhere for
;; good: runs home never go back and face-down cards never come back. Once
;; the stock is of no more use, such a move is the hint; only without one do
;; the searches below run.
(define (sure-move) (first-candidate (lambda (c) (or (finishes-run? c) (reveals? c)))))

;; Only a finished run settles the end test at once: the card a move turns
;; up may lead nowhere, and then the deal is dead all the same.
(define (home-move) (first-candidate finishes-run?))

(define (finishes-run? c)
  (or (member (cand-to c) foundations)
      (and (to-built? c) (completes-run? c))))

(define (first-candidate good?)
  (let ((found (find good? (spider-candidates))))
    (and found (cand-move found))))

;; The move the hint names once the stock is of no more use: a sure move,
;; else what the searches find.
(define (endgame-move) (or (sure-move) (searched-move)))

;; The first step of a shortest line to another run home, 'exhausted when
;; no line finishes a run, 'unknown when the search runs out of room first.
;; The end test asks it and the hint after it asks the same of the same
;; position: the last answer is kept with the position it was for (told
;; apart by place, as the move names the piles).
(define (run-search)
  (remembered 'spider-run-search (position-code (table-position) (append tableau foundations))
              (lambda () (search-progress (spider-search)))))

;; The move the hint names once the stock is of no more use: the first step
;; of run-search's line; where the search runs out of room first, a step
;; that raises the finer measure (a single move that does, or climb-move's
;; line, which looks less far); #f when no line finishes a run, or none of
;; these is in sight (the game then plays on, and the hint says it sees
;; nothing useful).
(define (searched-move)
  (let ((found (run-search)))
    (cond ((pair? found) found)
          ((eq? found 'exhausted) #f)
          (else (remembered 'spider-climb (position-code (table-position) (append tableau foundations))
                            (lambda ()
                              (or (rising-move)
                                  (climb-move (spider-search) 'measure spider-measure
                                              'cap climb-cap))))))))

;; The finer measure is dearer to take than the runs home: the climb looks
;; at fewer positions.
(define climb-cap 20)

;; A single move that raises the finer measure most, or #f.
(define (rising-move)
  (let* ((now (spider-measure))
         (best (fresh-move (spider-search) 'measure spider-measure)))
    (and best (> (look-after-move search-play! best (lambda (p) (spider-measure))) now) best)))

;; The hint's finer measure once the stock is of no use: cards home first,
;; then face-down cards turned up, then cards joined in suit (a face-up card
;; on the card of its suit one higher), cards taken off face-up cards they do
;; not fit, and piles emptied. Each part weighs more than all those after
;; it can change together.
(define (spider-measure)
  (+ (* 100000 (runs-home)) (piles-measure tableau)))

(define (piles-measure piles)
  (if (null? piles)
      0
      (+ (pile-measure (get-cards (car piles))) (piles-measure (cdr piles)))))

(define (pile-measure cards)
  (if (null? cards) 5 (face-up-measure cards)))

;; Face-down cards lie only under the face-up ones.
(define (face-up-measure cards)
  (cond ((not (face-up? (car cards))) (* -1000 (length cards)))
        ((null? (cdr cards)) 0)
        (else (+ (cond ((not (face-up? (cadr cards))) 0)
                       ((fits-down-in-suit? (car cards) (cadr cards)) 50)
                       ((fits-down? (car cards) (cadr cards)) 0)
                       (else -10))
                 (face-up-measure (cdr cards))))))

;;; Hint ----------------------------------------------------------------------

(define (spider-slot-name slot)
  (if (member slot foundations) "an empty foundation" "an empty tableau pile"))

;; Would a pile emptied by c serve another group, one that lies on a
;; face-down card or on a card it does not fit?
(define (space-wanted-after? c candidates)
  (any (lambda (other)
         (and (not (= (cand-from other) (cand-from c)))
              (not (= (cand-from other) (cand-to c)))
              (or (reveals? other) (frees-misfit? other))))
       candidates))

(define (both . tests) (lambda (c) (every (lambda (t) (t c)) tests)))

;; While the stock can be dealt, the hint names a move by preference. Each
;; kind it offers raises, in this order, the runs home, the face-down cards
;; turned up, the cards joined in suit or the cards taken off a card they do
;; not fit, and lowers none that comes before; but two. Filling an empty pile
;; for the deal leaves fewer empty piles. Emptying a pile makes one more,
;; and then the group it was wanted for can go there, which is offered before
;; a pile is filled. So the hints never come round to a position again.
(define (preferred-move)
  (let* ((candidates (spider-candidates))
         (spaces? (pair? (empty-slots tableau)))
         (pick (lambda (good?) (find good? candidates)))
         (found
          (or (pick (lambda (c) (member (cand-to c) foundations)))
              (pick (both to-built? completes-run?))
              (pick (both to-built? joins-suit?))
              (pick (both to-built? reveals?))
              (pick (both to-space? reveals?))
              (and (not spaces?)
                   (pick (both empties-pile?
                               (lambda (c) (space-wanted-after? c candidates)))))
              (pick (both to-built? frees-misfit?))
              (pick (both to-space? frees-misfit?))
              (pick (both fills-for-deal?
                          (lambda (c) (not (fits-down-in-suit? (cand-base c)
                                                               (car (cand-rest c))))))))))
    (and found (cand-move found))))

;; The move the hint names, (from count to), or #f. Once the stock is of no
;; more use, a sure move, else the first step of the shortest line to
;; another run home, or a step that raises the finer measure.
(define (spider-hint-move)
  (if (stock-usable?) (preferred-move) (endgame-move)))


(define (hint)
  (if (game-ended?)
      (no-move-hint)
      (let ((move (spider-hint-move)))
        (cond (move (hint-for-move move spider-slot-name))
              ((spider-deal-allowed?) (hint-text "Deal a new row of cards from the stock."))
              ((stock-usable?)
               (hint-text "Fill the empty tableau piles, then deal from the stock."))
              (else (no-move-hint))))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable spider-dealable?)
