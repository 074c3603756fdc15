;;; Diamond Mine: the whole deck on thirteen piles of four. Mine the thirteen
;;; diamonds out onto the one foundation, in sequence from any first diamond
;;; round the corner; sort the other three suits on the tableau into piles
;;; from king down to ace.

;;; Layout (ids are set by new-game).
(define foundation 0)
(define tableau '(1 2 3 4 5 6 7 8 9 10 11 12 13))

;; The highest progress measure reached in this deal: the hint aims above it.
(def-save-var best-progress 0)

(define (diamond-layout)
  (set! foundation (add-pile 6 0 'normal 'foundation))
  (set! tableau (add-pile-row 13 0 1 'expanded 'tableau)))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (diamond-layout)
  (for-each (lambda (pile)
              (deal-face-down! pile 3)
              (deal-face-up! pile 1))
            tableau)
  (set! best-progress 0)
  (diamond-after-move)
  (list 13 4))

;;; Rules -----------------------------------------------------------------------

(define (diamond? card) (= (get-suit card) diamond))

;; Any first diamond, then the next rank up, king followed by ace.
(define (foundation-takes? card top)
  (and (diamond? card)
       (or (not top) (= (get-rank card) (rank-up (get-rank top))))))

;; A run of clubs, hearts and spades, each one rank below the card under it.
(define (miner-run? cards)
  (and (run? cards fits-down?)
       (not (any diamond? cards))))

;; A lone diamond may be lifted, for the foundation only.
(define (diamond-movable? slot cards)
  (and (member slot tableau)
       (or (miner-run? cards)
           (and (null? (cdr cards)) (face-up? (car cards)) (diamond? (car cards))))))

(define (tableau-takes? base top)
  (and (not (diamond? base))
       (if top
           (and (not (diamond? top)) (fits-down? base top))
           #t)))

(define (diamond-legal? from cards to)
  (and (not (= from to))
       (diamond-movable? from cards)
       (cond ((= to foundation)
              (and (null? (cdr cards)) (foundation-takes? (car cards) (top-card to))))
             ((member to tableau) (tableau-takes? (last cards) (top-card to)))
             (else #f))))

;; A pile holding one suit from the king at the bottom to the ace on top.
(define (sorted-suit? cards)
  (and (= (length cards) 13)
       (= (get-rank (car cards)) ace)
       (same-suit-run? cards)))

(define (suits-sorted) (count-if (lambda (p) (sorted-suit? (get-cards p))) tableau))

(define (diamond-after-move)
  (flip-tops! tableau)
  (set! best-progress (max best-progress (progress)))
  (let ((home (card-count foundation))
        (sorted (suits-sorted)))
    (set-score! (+ home (* 13 sorted)))
    (set-statusbar-message
     (string-append "Diamonds: " (number->string home) "/13  Suits sorted: "
                    (number->string sorted) "/3"))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (diamond-movable? slot cards))

(define (button-released from cards to)
  (drop-cards! diamond-legal? diamond-after-move from cards to))

(define (droppable from cards to) (diamond-legal? from cards to))

(define (button-clicked slot) #f)

;; A double click sends a diamond home.
(define (button-double-clicked slot)
  (let ((card (top-card slot)))
    (and card (member slot tableau) (face-up? card)
         (foundation-takes? card (top-card foundation))
         (begin (move-cards! slot foundation 1)
                (diamond-after-move)
                #t))))

(define (game-won?)
  (and (= (card-count foundation) 13)
       (= (suits-sorted) 3)))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or nothing left can bring the goal closer:
;; no line of moves brings a diamond home or lays a card in its final place
;; (see goal-in-reach?). Turning a card up helps only if one of these can
;; follow, and the search turns it to see.
(define (game-over)
  (and (not (game-won?))
       (goal-in-reach?)
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

;; A diamond on top of a pile that can go home now, as a move, or #f.
(define (home-move-now) (home-move-from tableau (top-card foundation)))
(define (home-move-from piles home-top)
  (cond ((null? piles) #f)
        ((diamond-goes-home? (top-card (car piles)) home-top) (make-move (car piles) 1 foundation))
        (else (home-move-from (cdr piles) home-top))))

(define (diamond-goes-home? card home-top)
  (and card (face-up? card) (diamond? card) (foundation-takes? card home-top)))

;; Every legal move but a whole pile into an empty one, which changes only
;; the order of the piles: sources in order, the longest lift first, onto
;; piles in order and then into the first empty pile (any empty pile plays
;; alike); while the foundation is empty, the best first diamond first. The
;; searches ask this of every position they see, so the piles a run may go
;; on are found in a table of the top cards by rank instead of by trying
;; every pile, and these loops read a card's fields directly (a card is
;; (rank suit face-up?)): a call of get-rank and the like costs more than the
;; rest of the work. (Loops here are procedures of their own: a named let
;; costs a frame at each entry.)
(define (search-moves)
  (let* ((tops (make-vector 15 '()))
         (open (note-tops! (reverse tableau) tops #f))
         (home-top (top-card foundation))
         (moves (reverse (piles-moves tableau tops home-top open '()))))
    (if home-top moves (best-first-diamond-first moves))))

;; Files each pile (taken last to first) under the rank of its top card when
;; a card may go on it; returns the first empty pile, or #f.
(define (note-tops! piles tops open)
  (if (null? piles)
      open
      (let ((cards (get-cards (car piles))))
        (cond ((null? cards) (note-tops! (cdr piles) tops (car piles)))
              ((= (cadar cards) diamond) (note-tops! (cdr piles) tops open))
              (else (let ((rank (caar cards)))
                      (vector-set! tops rank (cons (car piles) (vector-ref tops rank)))
                      (note-tops! (cdr piles) tops open)))))))

;; The moves off piles, onto moves, last first.
(define (piles-moves piles tops home-top open moves)
  (if (null? piles)
      moves
      (piles-moves (cdr piles) tops home-top open
                   (pile-moves (car piles) (get-cards (car piles)) tops home-top open moves))))

(define (pile-moves from cards tops home-top open moves)
  (cond ((or (null? cards) (not (caddar cards))) moves)
        ((= (cadar cards) diamond)
         (if (foundation-takes? (car cards) home-top)
             (cons (list from 1 foundation) moves)
             moves))
        (else (run-moves from cards 1 tops open moves))))

;; The moves of the top n cards of from, whose lowest is the first of under,
;; after those of more cards while the run goes on.
(define (run-moves from under n tops open moves)
  (let* ((rank (caar under))
         (next (cdr under))
         (moves (if (and (pair? next) (caddar next) (not (= (cadar next) diamond))
                         (= (caar next) (+ rank 1)))
                    (run-moves from next (+ n 1) tops open moves)
                    moves))
         (moves (onto-piles from n (vector-ref tops (+ rank 1)) moves)))
    (if (and open (pair? next))
        (cons (list from n open) moves)
        moves)))

(define (onto-piles from n piles moves)
  (if (null? piles)
      moves
      (onto-piles from n (cdr piles) (cons (list from n (car piles)) moves))))

(define (home-move? move) (= (move-to move) foundation))

;; The best first diamond's move first.
(define (best-first-diamond-first moves)
  (let ((first (best-first-diamond (filter home-move? moves) #f 100)))
    (if first
        (cons first (filter (lambda (m) (not (eq? m first))) moves))
        moves)))

;; For the first diamond: the one whose successor is easiest to reach, and
;; never one whose successor lies under another diamond: neither could ever
;; move again, and no other diamond could follow (see diamond-walled?).
(define (best-first-diamond homes best best-depth)
  (if (null? homes)
      best
      (let* ((from (move-from (car homes)))
             (next (rank-up (get-rank (top-card from))))
             (d (+ (depth-of next diamond) (if (diamond-walled? next from) 200 0))))
        (if (< d best-depth)
            (best-first-diamond (cdr homes) (car homes) d)
            (best-first-diamond (cdr homes) best best-depth)))))

;; How deep the card lies under others, counted from the top of its pile.
(define (depth-of rank suit)
  (let loop ((piles tableau))
    (if (null? piles)
        99
        (let ((at (position-of rank suit (get-cards (car piles)))))
          (if at at (loop (cdr piles)))))))

(define (position-of rank suit cards)
  (let loop ((cards cards) (i 0))
    (cond ((null? cards) #f)
          ((and (= (get-rank (car cards)) rank) (= (get-suit (car cards)) suit)) i)
          (else (loop (cdr cards) (+ i 1))))))

;;; The end -------------------------------------------------------------------

;; Is the diamond of rank under another diamond, face up or not, not
;; counting the top card of the pile leaving (#f: none), which goes home
;; first? Only the foundation takes a diamond, and it takes the one on top
;; only after the buried one.
(define (diamond-walled? rank leaving)
  (any (lambda (pile)
         (let ((cards (get-cards pile)))
           (diamond-under-diamond? (if (eqv? pile leaving) (cdr cards) cards) rank #f)))
       tableau))

(define (diamond-under-diamond? cards rank covered)
  (cond ((null? cards) #f)
        ((not (= (cadar cards) diamond)) (diamond-under-diamond? (cdr cards) rank covered))
        ((= (caar cards) rank) covered)
        (else (diamond-under-diamond? (cdr cards) rank #t))))

;; The goal, as the end test counts it: the score the rules count, diamonds
;; home and suits finished in their piles.
(define (goal-measure)
  (+ (card-count foundation) (* 13 (suits-sorted))))

;; Positions the end test's search may see before it gives the benefit of
;; the doubt: a deal whose moves all run out or go round within them, none
;; bringing the goal closer, is over.
(define end-test-cap 100)

;; May a line of moves still bring the goal closer? True too when the
;; search runs out of room before it can tell. Asked by the end test and by
;; the hint after it in the same position: the answer is kept with it.
(define (goal-in-reach?)
  (or (home-move-now)
      (remembered 'diamond-goal (position-code (table-position) (memo-slots))
                  (lambda ()
                    (not (eq? (search-progress (diamond-searcher) 'measure goal-measure 'cap end-test-cap)
                              'exhausted))))))

;;; Searching ahead -----------------------------------------------------------

;; Positions the searches of the end test and the hint may look at.
(define search-cap 60)

(define (search-slots) (list foundation tableau))

(define (diamond-searcher)
  (searcher 'slots (search-slots) 'moves search-moves 'play search-play! 'measure progress
            'cap search-cap))

;; A move as the searches play it, on the cards directly: only the pile the
;; move leaves can turn a card up.
(define (search-play! move)
  (let* ((from (move-from move))
         (to (move-to move))
         (n (move-count move))
         (cards (get-cards from))
         (rest (list-tail cards n)))
    (set-cards! to (append (list-head cards n) (get-cards to)))
    (set-cards! from (if (and (pair? rest) (not (face-up? (car rest))))
                         (cons (make-visible (car rest)) (cdr rest))
                         rest))))

;; Progress towards the win: diamonds home, cards turned up, cards in their
;; final place. The game goes on while a line of moves can raise it. The
;; searches measure every position they see, so a pile's bottom card is
;; looked at first: only a pile on a face-down card has such cards to count
;; (they all lie under the face-up ones), only one on a king can have cards
;; in their final place; and cards are read as search-moves reads them.
(define (progress) (+ (* 1000 (card-count foundation)) (piles-progress tableau 0)))

(define (piles-progress piles n)
  (if (null? piles)
      n
      (piles-progress (cdr piles) (+ n (pile-progress (get-cards (car piles)))))))

(define (pile-progress cards)
  (if (null? cards)
      0
      (let ((bottom (last cards)))
        (cond ((not (caddr bottom)) (* -100 (face-down-under cards)))
              ((and (= (car bottom) king) (not (= (cadr bottom) diamond))) (in-place cards (length cards)))
              (else 0)))))

(define (face-down-under cards)
  (if (caddar cards) (face-down-under (cdr cards)) (length cards)))

;; Of the n cards of a pile on a face-up king, those lying in order in its
;; suit from the king up: they are where the won game has them.
(define (in-place cards n)
  (if (null? (cdr cards))
      1
      (let ((below (in-place (cdr cards) (- n 1))))
        (if (and (= below (- n 1))
                 (= (caar cards) (- (caadr cards) 1))
                 (= (cadar cards) (cadadr cards)))
            n
            below))))

;; The hint's finer measure: progress first, then runs joined (less 10 for
;; each face-up card lying on a card it does not fit, or on a diamond), then
;; suits brought together (4 for each card on the next of its suit), then
;; piles emptied.
(define (hint-measure) (+ (* 100 (progress)) (piles-order tableau 0)))

(define (piles-order piles n)
  (if (null? piles)
      n
      (let ((cards (get-cards (car piles))))
        (piles-order (cdr piles) (if (null? cards) (+ n 3) (cards-order cards n))))))

(define (cards-order cards n)
  (if (or (null? (cdr cards)) (not (caddr (cadr cards))))
      n
      (cards-order (cdr cards)
                   (let* ((upper (car cards)) (lower (cadr cards))
                          (fits? (= (car upper) (- (car lower) 1)))
                          (n (if (and fits? (not (= (cadr lower) diamond))) n (- n 10))))
                     (if (and fits? (= (cadr upper) (cadr lower))) (+ n 4) n)))))

;;; Hint ----------------------------------------------------------------------

(define (diamond-slot-name slot)
  (if (= slot foundation) "the empty foundation" "an empty tableau pile"))

;; The move the hint names, or #f once the game is over: the library's
;; progress-hint-move, aiming above the best progress of the deal. The end
;; test asks it and the hint after it asks the same of the same position:
;; the last answer is kept with the position it was for (the piles told
;; apart by place, as the answer names them) and the best progress.
(define (diamond-hint-move)
  (remembered 'diamond-hint-move (cons best-progress (position-code (table-position) (memo-slots)))
              (lambda () (and (goal-in-reach?) (searched-move)))))

(define (memo-slots) (cons foundation tableau))

(define (searched-move)
  (progress-hint-move (diamond-searcher) 'best best-progress 'rich hint-measure))

(define (hint)
  (let ((move (diamond-hint-move)))
    (cond (move (hint-for-move move diamond-slot-name))
          ((not (game-ended?)) (no-move-hint))
          (else (hint-text (if (< (card-count foundation) 13)
                               "No more diamonds can come home. Undo some moves or start a new game."
                               "The suits can no longer be sorted. Undo some moves or start a new game."))))))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
