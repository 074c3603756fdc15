;;; Yukon: no stock; all 52 cards are dealt to seven piles, most of them face
;;; up. Build four suits up from the aces. The tableau builds down in
;;; alternating colours, and any face-up card may be moved together with
;;; every card lying on it, in order or not. Only a King fills an empty pile.
;;;
;;; Odessa loads this script and changes it by redefining the procedures the
;;; callbacks call: yukon-deal, yukon-fits? and the options.

;;; Options: kept across deals, not saved with the position.
(define build-by-suit #f)   ; build down in suit instead of alternating colours

;;; Layout (ids are set by new-game).
(define foundations '(0 1 2 3))
(define tableau '(4 5 6 7 8 9 10))

(define (yukon-layout)
  (set! foundations (add-pile-row 4 3 0 'normal 'foundation))
  (set! tableau (add-pile-row 7 0 1 'expanded 'tableau)))

;; The first pile gets one card face up; pile n (from 0) gets n cards face
;; down and five face up.
(define (yukon-deal)
  (for-each (lambda (pile n)
              (deal-face-down! pile n)
              (deal-face-up! pile (if (= n 0) 1 5)))
            tableau (iota 7)))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (yukon-layout)
  (yukon-deal)
  (yukon-after-move)
  (list 7 4))

;;; Rules -------------------------------------------------------------------------

(define (yukon-fits? card onto)
  (if build-by-suit
      (fits-down-in-suit? card onto)
      (fits-down-alternate? card onto)))

;; May card, the lowest of the cards moved, go on a pile whose top is top (#f
;; for an empty pile)?
(define (tableau-fits? card top)
  (if top (yukon-fits? card top) (= (get-rank card) king)))

;; Any face-up card may be lifted with all the cards on it.
(define (yukon-movable? slot cards)
  (and (member slot tableau) (all-face-up? cards)))

(define (yukon-legal? from cards to)
  (and (not (= from to))
       (yukon-movable? from cards)
       (cond ((member to foundations)
              (and (= (length cards) 1) (foundation-accepts? to (car cards))))
             ((member to tableau) (tableau-fits? (last cards) (top-card to)))
             (else #f))))

(define (face-down-total) (sum (map face-down-count tableau)))

(define (yukon-after-move)
  (flip-tops! tableau)
  (set-score! (total-cards foundations))
  (yukon-status))

(define (yukon-status)
  (set-statusbar-message
   (string-append "Face-down cards left: " (number->string (face-down-total)))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (yukon-movable? slot cards))

(define (button-released from cards to)
  (drop-cards! yukon-legal? yukon-after-move from cards to))

(define (droppable from cards to) (yukon-legal? from cards to))

(define (button-clicked slot) #f)

;; A double click sends the top card home.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (face-up? card) (member slot tableau)
                    (foundation-for card foundations))))
    (and home
         (begin (move-cards! slot home 1)
                (yukon-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or no line of moves can put another card on
;; a foundation. A card that can go home now, or be turned up and then go
;; home, settles it without a search.
(define (game-over)
  (and (not (game-won?))
       (or (foundation-move) (turning-move) (not (eq? (home-search) 'exhausted)))
       #t))

(define (get-options)
  (list (check-option "Build by suit" build-by-suit)))

(define (apply-options options)
  (set! build-by-suit (option-value options "Build by suit")))

(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

;; Counts of cards that may be lifted off a pile: every face-up card, the
;; deepest first.
(define (tableau-counts slot)
  (reverse (iota (count-if face-up? (get-cards slot)) 1)))

(define (reveals? move)
  (let ((rest (rest-after move)))
    (and (pair? rest) (not (face-up? (car rest))))))

(define (empties-pile? move)
  (and (null? (rest-after move)) (not (empty-slot? (move-to move)))))

;; The moved cards leave a face-up card they were not built on: a card that
;; was buried comes free, and the group cannot simply come back.
(define (frees-buried? move)
  (let ((rest (rest-after move)))
    (and (pair? rest) (face-up? (car rest))
         (not (yukon-fits? (last (move-cards move)) (car rest))))))

(define (frees-for-foundation? move)
  (let ((rest (rest-after move)))
    (and (pair? rest) (foundation-for (car rest) foundations) #t)))

;; A move of all the face-up cards of a pile off a face-down card that can go
;; home once it is turned up.
(define (turning-move)
  (find-move tableau face-up-count tableau yukon-legal?
             (lambda (move) (and (reveals? move)
                                 (foundation-for (car (rest-after move)) foundations)))))

(define (face-up-count slot)
  (let ((n (count-if face-up? (get-cards slot)))) (if (= n 0) '() (list n))))

;; A move that does more than shuttle a group between two places.
(define (useful? move)
  (or (reveals? move) (empties-pile? move) (frees-buried? move)
      (frees-for-foundation? move)))

(define (foundation-move)
  (find-move tableau top-one foundations yukon-legal? (lambda (m) #t)))

(define (useful-move)
  (find-move tableau tableau-counts tableau yukon-legal? useful?))

;;; Searching ahead -----------------------------------------------------------

;; A move never puts a card on one it does not follow nor turns a card face
;; down, and a king goes into an empty pile only off a card it does not
;; follow (or with its whole pile). So each move gets somewhere for good, or
;; only carries a group from one card it follows to another. The end test
;; searches such lines for a card to send home; when the moves the hint
;; prefers give none, the hint takes the first step of the shortest line.

;; Positions the end test and the hint may look at; each search of this size
;; stays within a few tens of milliseconds.
(define search-cap 150)

;; The tableau piles play alike, and so do the foundations: positions that
;; differ only by their order count as one.
(define (search-slots) (list tableau foundations))

;; Every legal move, less those that carry a whole pile into an empty one and
;; those into any empty pile but the first: they differ from others only by
;; the order of the piles. Sources in order, the top card first, each to the
;; foundations and then to the piles in order. The searches ask for them at
;; every position they see, so the piles a card may go on are looked up by
;; the rank of their top card in a table made once per position.
;; Each slot is read once: the engine hands out a fresh list at every read.
(define (search-moves)
  (let ((piles (map (lambda (p) (cons p (get-cards p))) tableau))
        (onto (make-vector 15 '()))           ; by rank of the top card: the piles, in order
        (homes (map (lambda (f) (cons f (top-card f))) foundations)))
    (for-each (lambda (p)
                (if (pair? (cdr p))
                    (let ((rank (get-rank (cadr p))))
                      (vector-set! onto rank (cons p (vector-ref onto rank))))))
              (reverse piles))
    (let ((space (find-space piles)))
      (append-map (lambda (p) (reverse (pile-moves (car p) (cdr p) 1 onto space homes '())))
                  piles))))

(define (find-space piles)
  (cond ((null? piles) #f)
        ((null? (cdar piles)) (caar piles))
        (else (find-space (cdr piles)))))

;; The moves that lift n cards and more off from, whose cards from the n-th
;; down are cards; last found first.
(define (pile-moves from cards n onto space homes found)
  (if (or (null? cards) (not (face-up? (car cards))))
      found
      (let* ((base (car cards))
             (tos (if (= (get-rank base) king)
                      (if (and space (pair? (cdr cards))) (list space) '())
                      (fitting-piles base from (vector-ref onto (+ (get-rank base) 1)))))
             (tos (if (= n 1) (append (home-slots base homes) tos) tos)))
        (pile-moves from (cdr cards) (+ n 1) onto space homes
                    (add-moves from n tos found)))))

;; The piles of piles (each with its cards) but from whose top card base fits.
(define (fitting-piles base from piles)
  (cond ((null? piles) '())
        ((and (not (= (caar piles) from)) (yukon-fits? base (cadar piles)))
         (cons (caar piles) (fitting-piles base from (cdr piles))))
        (else (fitting-piles base from (cdr piles)))))

(define (home-slots card homes)
  (cond ((null? homes) '())
        ((foundation-fits? card (cdar homes)) (cons (caar homes) (home-slots card (cdr homes))))
        (else (home-slots card (cdr homes)))))

(define (add-moves from n tos found)
  (if (null? tos)
      found
      (add-moves from n (cdr tos) (cons (make-move from n (car tos)) found))))

;; Only the pile a move leaves can show a face-down card after it.
(define (search-play! move)
  (apply-move! move)
  (flip-top-card! (move-from move)))

;; A foundation holds the cards of its suit from the ace up to its top card.
(define (home-count) (top-ranks foundations))

(define (top-ranks slots)
  (if (null? slots)
      0
      (let ((cards (get-cards (car slots))))
        (+ (if (pair? cards) (get-rank (car cards)) 0) (top-ranks (cdr slots))))))

;; The searches: the moves above, played as search-play! plays them, cards
;; home as progress.
(define (yukon-search)
  (searcher 'slots (search-slots) 'moves search-moves 'play search-play! 'measure home-count
            'cap search-cap))

;; Face-up cards lying on a card they do not follow.
(define (misfits cards)
  (let loop ((cards cards) (n 0))
    (if (or (null? cards) (null? (cdr cards)) (not (face-up? (cadr cards))))
        n
        (loop (cdr cards) (if (yukon-fits? (car cards) (cadr cards)) n (+ n 1))))))

;; The hint's finer measure: cards home, then face-down cards turned up,
;; then cards freed from cards they do not follow, then empty piles.
(define (yukon-measure)
  (let ((piles (map get-cards tableau)))
    (+ (* 10000 (home-count))
       (* -1000 (sum (map (lambda (cards) (count-if (lambda (c) (not (face-up? c))) cards))
                          piles)))
       (* -10 (sum (map misfits piles)))
       (* 5 (count-if null? piles)))))

;; The first step of a shortest line to another card home, 'exhausted when
;; none can go, or 'unknown. The end test asks it and the hint after it asks
;; the same of the same position: the last answer is kept with the position
;; it was for (told apart by place, as the move names the piles) and the
;; building rule.
(define (home-search)
  (remembered 'yukon-home-search
              (cons build-by-suit (position-code (table-position) (append tableau foundations)))
              (lambda () (search-progress (yukon-search)))))

;; The hint's searched step: the first of a shortest line home, #f when no
;; card can go home, and where the search runs out of room a step that
;; raises the finer measure (climb-move).
(define (searched-move)
  (let ((home (home-search)))
    (cond ((pair? home) home)
          ((eq? home 'exhausted) #f)
          (else (climb-move (yukon-search) 'measure yukon-measure)))))

;;; Hint ----------------------------------------------------------------------

(define (yukon-slot-name slot)
  (if (member slot foundations) "an empty foundation" "an empty tableau pile"))

(define (by-face-down-count piles)
  (sort piles (lambda (a b) (> (face-down-count a) (face-down-count b)))))

;; Each move the hint prefers gets somewhere for good, but one that frees a
;; card for a foundation, and the next hint sends that card home. Where the
;; end test finds no line home, moves that only turn cards up or shift them
;; are no use, and the hint says the game is over as the end test does.
(define (hint)
  (let ((move (and (not (game-ended?))
                   (or (foundation-move)
                       (find-move (by-face-down-count tableau) tableau-counts
                                  (filter (lambda (p) (not (empty-slot? p))) tableau)
                                  yukon-legal? reveals?)
                       (find-move tableau tableau-counts (empty-slots tableau) yukon-legal? reveals?)
                       (find-move tableau tableau-counts tableau yukon-legal? empties-pile?)
                       (useful-move)
                       (searched-move)))))
    (if move
        (hint-for-move move yukon-slot-name)
        (no-move-hint))))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
