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

;; #f ends the game: it is won, or the hint's search finds no line of moves
;; that brings a diamond home, turns a card up or lays another card in its
;; final place.
(define (game-over)
  (and (not (game-won?))
       (or (find home? (diamond-candidates))   ; settled without a search
           (diamond-hint-move))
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

;;; Searching ahead -----------------------------------------------------------

;; Positions the searches of the end test and the hint may look at.
(define search-cap 60)

(define (search-slots) (list foundation tableau))

;; Legal moves but those that change only the order of the piles, the best
;; first diamond first while the foundation is empty.
(define (search-moves)
  (let* ((candidates (filter (lambda (c) (not (pile-to-space? c))) (diamond-candidates)))
         (first (and (empty-slot? foundation)
                     (best-first-diamond (filter home? candidates)))))
    (map cand-move (if first
                       (cons first (filter (lambda (c) (not (eq? c first))) candidates))
                       candidates))))

(define (home? c) (= (cand-to c) foundation))

;; A whole pile into an empty one: the position stays the same but for the
;; piles' order.
(define (pile-to-space? c)
  (and (not (home? c)) (null? (cand-rest c)) (null? (cand-onto c))))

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
(define (search-play! move)
  (apply-move! move)
  (flip-tops! tableau))

;; Cards of one suit lying in order on a king at the bottom of a pile: they
;; are where the won game has them.
(define (in-place cards)
  (let ((up (reverse cards)))
    (if (and (pair? up) (face-up? (car up)) (= (get-rank (car up)) king)
             (not (diamond? (car up))))
        (let loop ((under (car up)) (rest (cdr up)) (n 1))
          (if (and (pair? rest) (fits-down-in-suit? (car rest) under))
              (loop (car rest) (cdr rest) (+ n 1))
              n))
        0)))

;; Progress towards the win: diamonds home, cards turned up, cards in their
;; final place. The game goes on while a line of moves can raise it.
(define (progress)
  (let ((piles (map get-cards tableau)))
    (+ (* 1000 (card-count foundation))
       (* -100 (sum (map (lambda (cards) (count-if (lambda (c) (not (face-up? c))) cards)) piles)))
       (sum (map in-place piles)))))

;; Face-up cards lying on a card they do not fit, or on a diamond.
(define (misfits cards)
  (let loop ((cards cards) (n 0))
    (if (or (null? cards) (null? (cdr cards)) (not (face-up? (cadr cards))))
        n
        (loop (cdr cards)
              (if (and (not (diamond? (cadr cards))) (fits-down? (car cards) (cadr cards)))
                  n
                  (+ n 1))))))

;; Cards lying on the next card of their own suit.
(define (suit-links cards)
  (let loop ((cards cards) (n 0))
    (if (or (null? cards) (null? (cdr cards)) (not (face-up? (cadr cards))))
        n
        (loop (cdr cards) (if (fits-down-in-suit? (car cards) (cadr cards)) (+ n 1) n)))))

;; The hint's finer measure: progress first, then runs joined, then suits
;; brought together, then piles emptied.
(define (hint-measure)
  (let ((piles (map get-cards tableau)))
    (+ (* 100 (progress))
       (* -10 (sum (map misfits piles)))
       (* 4 (sum (map suit-links piles)))
       (* 3 (count-if null? piles)))))

;;; Hint ----------------------------------------------------------------------

(define (diamond-slot-name slot)
  (if (= slot foundation) "the empty foundation" "an empty tableau pile"))

(define (diamond-hint-move)
  (progress-hint-move (search-slots) search-moves search-play! progress best-progress hint-measure
                      search-cap))

(define (hint)
  (let ((move (diamond-hint-move)))
    (if move
        (hint-for-move move diamond-slot-name)
        (hint-text "No moves are left. Undo some moves or start a new game."))))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
