;;; Diamond Mine: the whole deck on thirteen piles of four. Mine the thirteen
;;; diamonds out onto the one foundation, in sequence from any first diamond
;;; round the corner; sort the other three suits on the tableau into piles
;;; from king down to ace.

;;; Layout (ids are set by new-game).
(define foundation 0)
(define tableau '(1 2 3 4 5 6 7 8 9 10 11 12 13))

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
  (let ((home (card-count foundation))
        (sorted (suits-sorted)))
    (set-score! (+ home (* 13 sorted)))
    (set-statusbar-message
     (string-append "Diamonds: " (number->string home) "/13  Suits sorted: "
                    (number->string sorted) "/3"))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (diamond-movable? slot cards))

(define (button-released from cards to)
  (and (diamond-legal? from cards to)
       (begin (add-cards! to cards)
              (diamond-after-move)
              #t)))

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

;; #f ends the game: it is won, or no move is left that makes progress.
(define (game-over)
  (and (not (game-won?))
       (find useful? (diamond-candidates))
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

;; A legal move with what the searches ask about it.
(define (make-candidate from n to moved rest onto) (vector from n to moved rest onto))
(define (cand-to c) (vector-ref c 2))
(define (cand-moved c) (vector-ref c 3))  ; the lifted cards, top first
(define (cand-rest c) (vector-ref c 4))   ; what stays on the source pile
(define (cand-onto c) (vector-ref c 5))   ; the target's cards
(define (cand-base c) (last (cand-moved c)))
(define (cand-move c) (make-move (vector-ref c 0) (vector-ref c 1) (vector-ref c 2)))

(define (lift-count cards)
  (cond ((null? cards) 0)
        ((diamond? (car cards)) (if (face-up? (car cards)) 1 0))
        (else (run-length cards (lambda (upper lower)
                                  (and (fits-down? upper lower) (not (diamond? lower))))))))

;; Every legal move, sources in order, longest lift first, the foundation
;; before the tableau. Each slot is read once: the engine hands out a fresh
;; list at every read.
(define (diamond-candidates)
  (let* ((piles (map (lambda (p) (cons p (get-cards p))) tableau))
         (home-top (top-card foundation)))
    (append-map
     (lambda (source)
       (let ((from (car source)) (cards (cdr source)))
         (let lift ((n (lift-count cards)) (found '()))
           (if (= n 0)
               found
               (let* ((moved (list-head cards n))
                      (base (last moved))
                      (rest (list-tail cards n))
                      (home (if (and (= n 1) (foundation-takes? base home-top))
                                (list (make-candidate from 1 foundation moved rest
                                                      (if home-top (list home-top) '())))
                                '()))
                      (builds (filter (lambda (target)
                                        (and (not (= (car target) from))
                                             (tableau-takes? base (and (pair? (cdr target))
                                                                       (cadr target)))))
                                      piles)))
                 (lift (- n 1)
                       (append found home
                               (map (lambda (target)
                                      (make-candidate from n (car target) moved rest (cdr target)))
                                    builds))))))))
     piles)))

(define (home? c) (= (cand-to c) foundation))
(define (to-space? c) (and (not (home? c)) (null? (cand-onto c))))

(define (reveals? c)
  (let ((rest (cand-rest c)))
    (and (pair? rest) (not (face-up? (car rest))))))

;; The moved cards lie on a diamond or on a card they do not fit.
(define (frees-misfit? c)
  (let ((rest (cand-rest c)))
    (and (not (home? c)) (pair? rest) (face-up? (car rest))
         (or (diamond? (car rest)) (not (fits-down? (cand-base c) (car rest)))))))

(define (uncovers-diamond? c)
  (let ((rest (cand-rest c)))
    (and (not (home? c)) (pair? rest) (face-up? (car rest)) (diamond? (car rest)))))

;; The moved cards land on their own suit, where they lay on another.
(define (joins-suit? c)
  (let ((onto (cand-onto c)) (rest (cand-rest c)) (base (cand-base c)))
    (and (not (home? c)) (pair? onto)
         (same-suit? base (car onto))
         (or (null? rest) (not (fits-down-in-suit? base (car rest)))))))

;; Into an empty pile, away from a card of another suit.
(define (parts-suits? c)
  (let ((rest (cand-rest c)))
    (and (to-space? c) (pair? rest)
         (not (fits-down-in-suit? (cand-base c) (car rest))))))

(define (empties-pile? c)
  (and (not (home? c)) (null? (cand-rest c)) (pair? (cand-onto c))))

;; Moves that make progress; moves that only shift cards back and forth are
;; left out, so that the game can end.
(define (useful? c)
  (or (home? c) (reveals? c) (frees-misfit? c) (joins-suit? c) (parts-suits? c)))

;;; Hint ----------------------------------------------------------------------

(define (diamond-slot-name slot)
  (if (= slot foundation) "the empty foundation" "an empty tableau pile"))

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

;; For the first diamond: the one whose successor is easiest to reach.
(define (best-first-diamond homes)
  (let loop ((homes homes) (best #f) (best-depth 100))
    (if (null? homes)
        best
        (let ((d (depth-of (rank-up (get-rank (cand-base (car homes)))) diamond)))
          (if (< d best-depth)
              (loop (cdr homes) (car homes) d)
              (loop (cdr homes) best best-depth))))))

(define (diamond-hint-move)
  (let* ((candidates (diamond-candidates))
         (pick (lambda (good?) (find good? candidates)))
         (homes (filter home? candidates))
         (found (or (if (empty-slot? foundation) (best-first-diamond homes) (pick home?))
                    (pick (lambda (c) (and (reveals? c) (not (to-space? c)))))
                    (pick reveals?)
                    (pick uncovers-diamond?)
                    (pick (lambda (c) (and (empties-pile? c) (joins-suit? c))))
                    (pick joins-suit?)
                    (pick (lambda (c) (and (frees-misfit? c) (not (to-space? c)))))
                    (pick frees-misfit?)
                    (pick parts-suits?))))
    (and found (cand-move found))))

(define (hint)
  (let ((move (diamond-hint-move)))
    (if move
        (hint-for-move move diamond-slot-name)
        (hint-text "No moves are left. Undo some moves or start a new game."))))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
