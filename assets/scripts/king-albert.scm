;;; King Albert: nine piles of one to nine face-up cards and a reserve of
;;; seven cards, each always available. Piles build down in alternating
;;; colors, one card at a time; any card may fill an empty pile. Nothing goes
;;; back into the reserve.

;;; Layout (ids are set by new-game).
(define reserve '(0 1 2 3 4 5 6))
(define foundations '(7 8 9 10))
(define tableau '(11 12 13 14 15 16 17 18 19))

(define (layout)
  (set! reserve (add-pile-row 7 0 0 'normal 'reserve))
  (set! foundations (add-pile-column 4 9 0 'normal 'foundation))
  (set! tableau (add-pile-row 9 0 1 'expanded 'tableau)))

;; Pile n (from one) gets n cards; the last seven fill the reserve.
(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (layout)
  (for-each (lambda (pile n) (deal-face-up! pile n)) tableau (iota 9 1))
  (for-each (lambda (cell) (deal-face-up! cell 1)) reserve)
  (after-move)
  (list 10 5))

;;; Rules -----------------------------------------------------------------------

(define (legal? from cards to)
  (and (not (= from to))
       (or (member from tableau) (member from reserve))
       (= (length cards) 1)
       (cond ((member to foundations) (foundation-accepts? to (car cards)))
             ((member to tableau)
              (or (empty-slot? to) (fits-down-alternate? (car cards) (top-card to))))
             (else #f))
       #t))

(define (after-move)
  (set-score! (total-cards foundations))
  (set-statusbar-message ""))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (or (member slot tableau) (member slot reserve)) (= (length cards) 1)))

(define (button-released from cards to)
  (drop-cards! legal? after-move from cards to))

(define (droppable from cards to) (legal? from cards to))

(define (button-clicked slot) #f)

;; A double click sends the card home.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (not (member slot foundations)) (foundation-for card foundations))))
    (and home
         (begin (move-cards! slot home 1)
                (after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

(define (sources) (append reserve tableau))

;; #f ends the game: it is won, or no line of moves can send another card
;; home (see Looking ahead).
(define (game-over)
  (and (not (game-won?))
       (not (eq? (albert-search) 'exhausted))))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (pointless? move)
  (and (member (move-from move) tableau)
       (empty-slot? (move-to move))
       (null? (rest-after move))))

(define (uncovers-home-card? move)
  (let ((rest (rest-after move)))
    (and (member (move-from move) tableau)
         (pair? rest)
         (foundation-for (car rest) foundations))))

(define (empties-pile? move)
  (and (member (move-from move) tableau) (null? (rest-after move))))

;; The moved card does not already lie on a card it fits.
(define (not-shuffling? move)
  (let ((rest (rest-after move)))
    (or (not (member (move-from move) tableau))
        (null? rest)
        (not (fits-down-alternate? (car (move-cards move)) (car rest))))))

;; A reserve card put on a pile gives a home to some other pile's top card,
;; and moving that card would turn up a card that can go home.
(define (opens-a-way? move)
  (let ((card (car (move-cards move))))
    (any (lambda (pile)
           (and (not (= pile (move-to move)))
                (>= (card-count pile) 2)
                (fits-down-alternate? (top-card pile) card)
                (foundation-for (cadr (get-cards pile)) foundations)))
         tableau)))

(define (by-rank slots)
  (sort (filter (lambda (s) (not (empty-slot? s))) slots)
        (lambda (a b) (< (get-rank (top-card a)) (get-rank (top-card b))))))

;; The piles shortest first, so that the hint empties short piles.
(define (by-length slots)
  (sort slots (lambda (a b) (< (card-count a) (card-count b)))))

(define (slot-name slot)
  (if (member slot tableau) "an empty pile" "an empty foundation"))

;; Rules of thumb, for when the search cannot see the next card home.
(define (rule-of-thumb-move)
  (let* ((filled (filter (lambda (p) (not (empty-slot? p))) tableau))
         (move (or (find-move (by-rank (sources)) top-one foundations legal? (lambda (m) #t))
                   (find-move (by-length tableau) top-one filled legal? empties-pile?)
                   (find-move tableau top-one filled legal? uncovers-home-card?)
                   (find-move reserve top-one filled legal? opens-a-way?)
                   (find-move tableau top-one filled legal? not-shuffling?)
                   (find-move (sources) top-one (empty-slots tableau) legal?
                              (lambda (m) (and (not (pointless? m)) (not-shuffling? m))))
                   (find-move (sources) top-one tableau legal?
                              (lambda (m) (not (pointless? m)))))))
    move))

;; Cards home come first, lowest first, as a player would take them.
(define (hint)
  (let* ((home (find-move (by-rank (sources)) top-one foundations legal? (lambda (m) #t)))
         (move (or home (hint-move-to-play))))
    (if move
        (hint-for-move move slot-name)
        (no-move-hint))))

;;; Looking ahead ---------------------------------------------------------------
;;;
;;; The end test and the hint look for the next card that can go home with a
;;; bounded breadth-first search over legal moves (search-progress in the
;;; library). The game is over when no line of moves sends another card home.
;;; The hint names the first move of a shortest line that does: each hint
;;; followed brings that card a move nearer, and cards never leave the
;;; foundations, so the hints never come back to a position.

;; The most positions one look-ahead may see: the end test looks after
;; every move, so a look-ahead must stay within a few dozen milliseconds.
(define search-cap 300)

;; The reserve cells play alike, and so do the foundations and the piles:
;; positions that differ only in their order count as one.
(define (search-slots) (list reserve foundations tableau))

(define (albert-searcher)
  (searcher 'slots (search-slots) 'moves albert-moves 'play albert-play! 'measure home-count
            'cap search-cap))

;; The cards home: each foundation holds its suit from the ace up to its top.
;; The look-ahead asks this, and the moves below, in every position it sees,
;; so they read a card's fields directly (rank, suit) rather than through
;; the library's procedures, each a call of its own.
(define (home-count)
  (let count ((left foundations) (n 0))
    (if (null? left)
        n
        (count (cdr left) (let ((cards (get-cards (car left)))) (if (pair? cards) (+ n (caar cards)) n))))))

;; Plays a move of the look-ahead: one card from the top of a slot onto
;; another, with no more asked of it than that.
(define (albert-play! move)
  (let ((cards (get-cards (car move))))
    (set-cards! (caddr move) (cons (car cards) (get-cards (caddr move))))
    (set-cards! (car move) (cdr cards))))

;; By suit: is it red?
(define red-suits (vector #f #t #t #f))

;; The moves the look-ahead tries: a card home, onto a pile where it fits,
;; or into the first empty pile (all empty piles are alike). The piles are
;; sorted by their top card's rank once, and each suit's next card home is
;; read once, rather than every card tried against every pile and foundation.
(define (albert-moves)
  (let ((by-rank (make-vector 15 '()))   ; piles by the rank of their top card
        (wanted (make-vector 4 ace))     ; the rank each suit's foundation takes next
        (homes (make-vector 4 #f))       ; and that foundation
        (free-home #f)
        (space #f))
    (define (moves-from from cards rest)
      (let* ((card (car cards))
             (rank (car card))
             (suit (cadr card))
             (red (vector-ref red-suits suit))
             (home (and (= rank (vector-ref wanted suit)) (or (vector-ref homes suit) free-home)))
             (space-move (if (and space (or (pair? (cdr cards)) (memv from reserve)))
                             (cons (make-move from 1 space) rest)
                             rest)))
        (let onto ((piles (vector-ref by-rank (+ rank 1)))
                   (moves space-move))
          (cond ((pair? piles)
                 (onto (cdr piles)
                       (if (eq? red (vector-ref red-suits (cadr (cdar piles))))
                           moves
                           (cons (make-move from 1 (caar piles)) moves))))
                (home (cons (make-move from 1 home) moves))
                (else moves)))))
    (for-each (lambda (f)
                (let ((cards (get-cards f)))
                  (if (pair? cards)
                      (let ((suit (cadr (car cards))))
                        (vector-set! wanted suit (+ (caar cards) 1))
                        (vector-set! homes suit f))
                      (if (not free-home) (set! free-home f)))))
              foundations)
    (for-each (lambda (p)
                (let ((cards (get-cards p)))
                  (if (pair? cards)
                      (let ((rank (caar cards)))
                        (vector-set! by-rank rank (cons (cons p (car cards)) (vector-ref by-rank rank))))
                      (if (not space) (set! space p)))))
              tableau)
    ;; The moves in the order of their sources, reserve first.
    (let collect ((sources (reverse (sources))) (moves '()))
      (if (null? sources)
          moves
          (let ((cards (get-cards (car sources))))
            (collect (cdr sources) (if (pair? cards) (moves-from (car sources) cards moves) moves)))))))

;; The first move of a shortest line to one more card home, 'exhausted when
;; there is none, 'unknown when the cap came first. The end test after a
;; move and the hint that follows ask in the same position.
(define (albert-search)
  (remembered 'albert (map get-cards (append reserve foundations tableau))
              (lambda () (search-progress (albert-searcher)))))

;; How many cards of the pile (top first) lie on a card they build on. The
;; hint's climb asks it of every pile of every position it sees, so it reads
;; the cards' fields directly, as the moves do.
(define (built-pairs cards)
  (let count ((cards cards) (n 0))
    (if (or (null? cards) (null? (cdr cards)))
        n
        (count (cdr cards) (if (builds-on? (car cards) (cadr cards)) (+ n 1) n)))))

;; Down by one in alternate colours.
(define (builds-on? card onto)
  (and (= (+ (car card) 1) (car onto))
       (not (eq? (vector-ref red-suits (cadr card)) (vector-ref red-suits (cadr onto))))))

;; A finer measure for when the next card home is out of sight: cards home
;; first, then cards built on their piles, empty piles, an emptier reserve.
(define (albert-order)
  (+ (* 1000 (home-count))
     (* 10 (sum (map (lambda (p) (built-pairs (get-cards p))) tableau)))
     (* 5 (length (empty-slots tableau)))
     (* 3 (length (empty-slots reserve)))))

;; The move the hint names, or #f when the game is over: the first step of
;; a shortest line home whenever the search sees one, so that each hint
;; brings the card a step nearer; a line that raises albert-order by the way
;; may be longer, and after a step of it the shortest line home can take
;; that step back. Only when the search cannot see a card home, a shortest
;; line that raises albert-order without ever lowering it, which cannot go
;; round in a circle either; rules of thumb when that too is out of sight.
(define (hint-move-to-play)
  (let ((found (albert-search)))
    (if (pair? found)
        found
        (climbing-hint-move (albert-searcher) 'order albert-order 'home (home-count)
                            'search albert-search 'rule-of-thumb rule-of-thumb-move))))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
