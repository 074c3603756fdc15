;;; Chessboard: ten piles, all cards face up. The first card the player puts
;;; on a foundation sets the base rank for all four; each foundation then
;;; builds up in suit, round the corner from king to ace. On the piles a card
;;; goes on the next card above or below it in its suit, also round the
;;; corner; any card may fill an empty pile.
;;;
;;; Fortress and Bear River load this script: they change fortress-rules,
;;; chess-layout, chess-deal, empty-pile-accepts?, room-on?, chess-status,
;;; rule-of-thumb-move and the options.

;;; Option: kept across deals, not saved with the position.
(define fortress-rules #f)   ; the aces are the base and nothing wraps round

;;; Layout (ids are set by new-game).
(define foundations '(0 1 2 3))
(define tableau '(4 5 6 7 8 9 10 11 12 13))

(define (chess-layout)
  (set! foundations (add-pile-row 4 3 0 'normal 'foundation))
  (set! tableau (add-pile-row 10 0 1 'expanded 'tableau)))

;; Five rows across all ten piles; the first pile of each half gets a sixth.
(define (chess-deal)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (deal-rows-face-up! tableau 5)
  (deal-face-up! (list-ref tableau 0) 1)
  (deal-face-up! (list-ref tableau 5) 1))

(define (new-game)
  (clear-table)
  (chess-layout)
  (chess-deal)
  (chess-after-move)
  (list 10 4))

;;; Rules -----------------------------------------------------------------------

(define (wraps?) (not fortress-rules))

;; The foundations: the base rank (any rank while none is set) on an empty
;; one, then up in suit, round the corner, thirteen cards each. It is the
;; library's foundation rule here, so that foundation-for and auto-play! use
;; it too. A foundation is full when its top card is the one below the base.
(define (fits-home? card top base)
  (if top
      (and (same-suit? card top)
           (= (get-rank card) (rank-up (get-rank top)))
           (not (and base (= (get-rank top) (rank-down base)))))
      (or (not base) (= (get-rank card) base))))
(define (chessboard-foundation-fits? card top) (fits-home? card top (base-rank)))
(set! foundation-rule chessboard-foundation-fits?)

;; May card go on top, one rank above or below in the same suit?
(define (tableau-fits? card top)
  (and (same-suit? card top)
       (if (wraps?)
           (or (= (get-rank card) (rank-up (get-rank top)))
               (= (get-rank card) (rank-down (get-rank top))))
           (= (abs (- (get-rank card) (get-rank top))) 1))))

(define (empty-pile-accepts? slot card) #t)
(define (room-on? slot) #t)

(define (pile-accepts? slot card)
  (if (empty-slot? slot)
      (empty-pile-accepts? slot card)
      (and (room-on? slot) (tableau-fits? card (top-card slot)))))

(define (chess-legal? from cards to)
  (and (not (= from to))
       (member from tableau)
       (= (length cards) 1)
       (cond ((member to foundations) (foundation-accepts? to (car cards)))
             ((member to tableau) (pile-accepts? to (car cards)))
             (else #f))
       #t))

;; The base rank of the foundations: the first card put on a foundation
;; fixes it, so it is the bottom card of any started one; #f while none is.
(define (base-rank)
  (if fortress-rules
      ace
      (let ((started (find (lambda (f) (not (empty-slot? f))) foundations)))
        (and started (get-rank (last (get-cards started)))))))

;; A card that fits on a started foundation can no longer help on the piles:
;; the card below it in suit is home and the card above can follow it home.
;; A base card may still hold the last card of its suit, so it waits for the
;; player, except the aces of the fortress rules.
(define (safe-to-play? card)
  (or (any (lambda (f) (and (not (empty-slot? f)) (foundation-accepts? f card))) foundations)
      (and fortress-rules (= (get-rank card) ace))))

(define (chess-after-move)
  (auto-play! tableau foundations safe-to-play?)
  (set-score! (total-cards foundations))
  (chess-status))

(define rank-titles
  '("Joker" "Ace" "Two" "Three" "Four" "Five" "Six" "Seven" "Eight" "Nine" "Ten"
    "Jack" "Queen" "King"))

(define (chess-status)
  (set-statusbar-message
   (string-append "Foundations: " (number->string (total-cards foundations))
                  "/52  Base: " (if (base-rank) (list-ref rank-titles (base-rank)) "none"))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (member slot tableau) (= (length cards) 1)))

(define (button-released from cards to)
  (and (chess-legal? from cards to)
       (begin (follow-move! (make-move from 1 to) (position-before-drag from cards)
                            (lambda () (add-cards! to cards) (chess-after-move)))
              #t)))

(define (droppable from cards to) (chess-legal? from cards to))

(define (button-clicked slot) #f)

;; A double click sends the top card home.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (member slot tableau) (foundation-for card foundations))))
    (and home
         (begin (follow-move! (make-move slot 1 home) position-now
                              (lambda () (move-cards! slot home 1) (chess-after-move)))
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or no line of moves can put another card
;; home, so that only moving cards back and forth is left.
(define (game-over)
  (and (not (game-won?))
       (not (eq? (chess-search) 'exhausted))))

(define (get-options)
  (list (check-option "Fortress rules" fortress-rules)))

(define (apply-options options)
  (set! fortress-rules (option-value options "Fortress rules")))

(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (pointless? move)
  (and (empty-slot? (move-to move)) (null? (rest-after move))))

;; The card the move turns up could go home.
(define (uncovers-home-card? move)
  (let ((rest (rest-after move)))
    (and (pair? rest) (foundation-for (car rest) foundations))))

;; The moved card does not already lie on a card it fits: such a move only
;; shifts it from pile to pile.
(define (not-shuffling? move)
  (let ((rest (rest-after move)))
    (or (null? rest) (not (tableau-fits? (car (move-cards move)) (car rest))))))

;; Before the base is set: the top card whose rank is commonest among the top
;; two cards of the piles.
(define (rank-weight rank)
  (sum (map (lambda (p)
              (count-if (lambda (card) (= (get-rank card) rank))
                        (list-head (get-cards p) (min 2 (card-count p)))))
            tableau)))

(define (base-move)
  (let ((sources (filter (lambda (p) (not (empty-slot? p))) tableau))
        (target (find empty-slot? foundations)))
    (and (not (base-rank)) target (pair? sources)
         (make-move (car (sort sources
                               (lambda (a b) (> (rank-weight (get-rank (top-card a)))
                                                (rank-weight (get-rank (top-card b)))))))
                    1 target))))

(define (chess-slot-name slot)
  (if (member slot tableau) "an empty pile" "an empty foundation"))

;; When the search could not see far enough: a move by rules of thumb.
(define (rule-of-thumb-move)
  (let ((filled (filter (lambda (p) (not (empty-slot? p))) tableau)))
    (or (find-move tableau top-one filled chess-legal?
                   (lambda (m) (null? (rest-after m))))
        (find-move tableau top-one filled chess-legal? uncovers-home-card?)
        (find-move tableau top-one filled chess-legal? not-shuffling?)
        (find-move tableau top-one (empty-slots tableau) chess-legal?
                   (lambda (m) (and (not (pointless? m)) (not-shuffling? m))))
        (find-move tableau top-one tableau chess-legal?
                   (lambda (m) (not (pointless? m)))))))

;; Before the base is set, the card that sets it; then the first step of a
;; line that puts a card home, a shortest one where the look ahead sees one:
;; each hint followed keeps to that line and brings the next card home one
;; step nearer, so the hints never go round in a circle.
(define (hint)
  (let ((move (or (base-move)
                  (let ((found (chess-hint-search)))
                    (cond ((pair? found) (car found))
                          ((eq? found 'exhausted) #f)
                          (else (rule-of-thumb-move)))))))
    (if move
        (hint-for-move move chess-slot-name)
        (no-move-hint))))

;;; Looking ahead ---------------------------------------------------------------

;; The end test and the hint ask one question: which line of moves brings
;; one more card home? The answer is kept with the position it was asked in,
;; so the hint after a move does not ask again; and a move that follows the
;; kept line keeps the rest of it for the position it leads to, so a player
;; who follows the hints costs one look ahead per card home.
;;
;; The end test looks breadth first, for a shortest line, as far as near-cap
;; positions; beyond them it only needs to know whether some line exists,
;; and a search that goes first where a wanted card lies least deep finds
;; one soonest. Such a line may wander, so the hint looks further breadth
;; first before it offers one.

;; The most positions the end test's breadth-first look ahead sees.
(define near-cap 60)
;; The most positions the hint's looks at when the end test's could not tell.
(define hint-cap 400)
;; The most moves the guided look ahead tries: as many as the breadth-first
;; one of a thousand positions tried, so that it proves a dead deal dead as
;; far as that did.
(define far-cap 8000)

;; Which foundation takes each card, for all cards of one position: (home
;; card) is the foundation that takes card now, or #f. A started foundation
;; takes only its own suit.
(define (home-finder)
  (let ((base (base-rank))
        (by-suit (make-vector 4 #f))
        (empty #f))
    (for-each (lambda (f)
                (let ((top (top-card f)))
                  (cond (top (vector-set! by-suit (get-suit top) f))
                        ((not empty) (set! empty f)))))
              foundations)
    (lambda (card)
      (let ((f (vector-ref by-suit (get-suit card))))
        (cond (f (and (fits-home? card (top-card f) base) f))
              ((or (not base) (= (get-rank card) base)) empty)
              (else #f))))))

;; A top card that can go home now, as a move, or #f. (Loops here are
;; procedures of their own: a named let costs a frame the collector must
;; come back for, and these run for every position the look ahead sees.)
(define (home-move) (home-move-from tableau (home-finder)))
(define (home-move-from piles home)
  (if (null? piles)
      #f
      (let* ((card (top-card (car piles)))
             (to (and card (home card))))
        (if to (make-move (car piles) 1 to) (home-move-from (cdr piles) home)))))

;; Every move of a top card that changes something, with the first empty
;; pile that may be filled standing for all of them and the first empty
;; foundation for the empty ones. A lone card going to an empty pile of its
;; own kind only changes places, so it is left out. The look ahead asks for
;; them in every position it sees, so the piles a card may go on are found
;; in a table of the top cards by suit and rank, not by trying every pile.
(define (chess-moves)
  (let ((tops (make-vector 56 #f)))
    (note-tops! tableau tops)
    (reverse (moves-from tableau tops (search-home-finder) (first-open tableau) '()))))

;; The home-finder of the foundations as they are, kept with their cards and
;; the rules it was made for: a look-ahead ends at the first card home, so
;; the positions it sees share the foundations of the one it started from.
(define kept-finder #f)
(define kept-finder-from '())
(define (search-home-finder)
  (let ((now (cons fortress-rules (map get-cards foundations))))
    (if (not (and kept-finder (every eq? now kept-finder-from)))
        (begin (set! kept-finder (home-finder))
               (set! kept-finder-from now)))
    kept-finder))

;; Where the card lies in the table of top cards: a row of fourteen per
;; suit, by rank; the first of each row stays empty.
(define (card-slot suit rank) (+ (* 14 suit) rank))

(define (note-tops! piles tops)
  (if (pair? piles)
      (let ((cards (get-cards (car piles))))
        (if (pair? cards)
            (vector-set! tops (card-slot (get-suit (car cards)) (get-rank (car cards))) (car piles)))
        (note-tops! (cdr piles) tops))))

(define (first-open piles)
  (cond ((null? piles) #f)
        ((and (empty-slot? (car piles)) (empty-pile-accepts? (car piles) #f)) (car piles))
        (else (first-open (cdr piles)))))

;; The moves of the top cards of piles onto moves, last first.
(define (moves-from piles tops home open moves)
  (if (null? piles)
      moves
      (moves-from (cdr piles) tops home open
                  (let ((cards (get-cards (car piles))))
                    (if (null? cards) moves (card-moves (car piles) cards tops home open moves))))))

;; The moves of the top card of from, onto moves, last first: home, then
;; onto the cards one rank above and below, then into the open pile.
(define (card-moves from cards tops home open moves)
  (let* ((card (car cards))
         (rank (get-rank card))
         (row (card-slot (get-suit card) 0))
         (wrap? (wraps?))
         (up (vector-ref tops (+ row (cond ((< rank king) (+ rank 1)) (wrap? ace) (else 0)))))
         (down (vector-ref tops (+ row (cond ((> rank ace) (- rank 1)) (wrap? king) (else 0)))))
         (f (home card))
         (moves (if f (cons (make-move from 1 f) moves) moves))
         (moves (if (and up (room-on? up)) (cons (make-move from 1 up) moves) moves))
         (moves (if (and down (room-on? down)) (cons (make-move from 1 down) moves) moves)))
    (if (and open (not (and (null? (cdr cards)) (empty-pile-accepts? from #f))))
        (cons (make-move from 1 open) moves)
        moves)))

(define (home-count)
  (let ((f foundations))
    (+ (length (get-cards (car f))) (length (get-cards (cadr f)))
       (length (get-cards (caddr f))) (length (get-cards (cadddr f))))))

;; A move of one top card, as the look ahead plays it.
(define (chess-play! move)
  (let ((cards (get-cards (move-from move))))
    (set-cards! (move-from move) (cdr cards))
    (set-cards! (move-to move) (cons (car cards) (get-cards (move-to move))))))

;; How deep the nearest card the foundations take lies in the piles: the
;; count of cards above it (63 when none lies there).
(define (home-distance) (piles-distance tableau (search-home-finder) 63))
(define (piles-distance piles home best)
  (if (or (null? piles) (= best 0))
      best
      (piles-distance (cdr piles) home (cards-distance (get-cards (car piles)) home 0 best))))
(define (cards-distance cards home depth best)
  (cond ((or (null? cards) (>= depth best)) best)
        ((home (car cards)) depth)
        (else (cards-distance (cdr cards) home (+ depth 1) best))))

;; The slots the search tells positions apart by; piles that play alike are
;; grouped, so that the same piles in another order count as one position.
(define (search-slots) (append foundations (list tableau)))

;; The end test's look ahead; the others change its cap, or its order.
(define (chess-searcher)
  (searcher 'slots (search-slots) 'moves chess-moves 'play chess-play! 'measure home-count
            'cap near-cap))

;; The answers kept, by position, each as (shortest? . answer): answer is a
;; line of moves to one more card home (first move first), 'exhausted when
;; none is, 'unknown when the look ahead could not tell; shortest? is true
;; when a breadth-first look ahead settled it. The key has the rules the
;; answer was found by. The table starts again when it is full.
(define kept-answers (make-hash-table))
(define kept-count 0)
(define kept-most 256)

(define (keep-answer! key entry)
  (if (>= kept-count kept-most)
      (begin (set! kept-answers (make-hash-table))
             (set! kept-count 0)))
  (if (not (hash-ref kept-answers key #f)) (set! kept-count (+ kept-count 1)))
  (hash-set! kept-answers key entry)
  entry)

(define (position-now)
  (string-append (if fortress-rules "F" "C") (position-code (table-position) (search-slots))))

(define (line-home cap) (search-progress-line (chess-searcher) 'cap cap))

(define (look-ahead)
  (let ((now (home-move)))
    (if now
        (cons #t (list now))
        (let ((near (line-home near-cap)))
          (if (eq? near 'unknown)
              (cons #f (search-progress-guided (chess-searcher) 'estimate home-distance
                                               'cap far-cap))
              (cons #t near))))))

(define (kept-entry key)
  (or (hash-ref kept-answers key #f) (keep-answer! key (look-ahead))))

;; The end test's answer.
(define (chess-search) (cdr (kept-entry (position-now))))

;; The hint's: a shortest line where the end test's answer may not be one
;; and a wider look finds one.
(define (chess-hint-search)
  (let* ((key (position-now))
         (entry (kept-entry key)))
    (if (or (car entry) (eq? (cdr entry) 'exhausted))
        (cdr entry)
        (let ((wide (line-home hint-cap)))
          (if (pair? wide)
              (cdr (keep-answer! key (cons #t wide)))
              (cdr entry))))))

;; Makes move by (play!), from the position (before) keys. When move is
;; the first step of the line kept for that position and brings no card
;; home by itself, the rest of the line is kept for the position it leads
;; to (in place of any answer kept for it before), so the hints follow one
;; line to its end.
(define (follow-move! move before play!)
  (let ((kept (hash-ref kept-answers (before) #f))
        (home (home-count)))
    (play!)
    (if (and kept (pair? (cdr kept)) (equal? (cadr kept) move) (pair? (cddr kept))
             (= home (home-count)))
        (keep-answer! (position-now) (cons (car kept) (cddr kept))))))

;; The key of the position before a drag lifted cards off from.
(define (position-before-drag from cards)
  (lambda ()
    (let ((rest (get-cards from)))
      (set-cards! from (append cards rest))
      (let ((key (position-now)))
        (set-cards! from rest)
        key))))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
