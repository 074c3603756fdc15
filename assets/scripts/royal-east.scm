;;; Royal East: five piles in a cross, four foundations in the corners. The
;;; first card dealt to a foundation fixes the base rank; the other three start
;;; with the other cards of that rank. Foundations build up in suit and the
;;; cross builds down regardless of suit, both turning the corner between king
;;; and ace unless the base is an ace. One pass through the stock.

;;; Layout (ids are set by new-game).
(define stock 0)
(define waste 1)
(define foundations '(2 3 4 5))
(define tableau '(6 7 8 9 10))

(define (royal-east-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 0 1 'normal 'waste))
  (set! foundations (map (lambda (p) (add-pile (car p) (cadr p) 'normal 'foundation))
                         '((2 0) (4 0) (2 2) (4 2))))
  (set! tableau (map (lambda (p) (add-pile (car p) (cadr p) 'normal 'tableau))
                     '((3 0) (2 1) (3 1) (4 1) (3 2)))))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (royal-east-layout)
  (for-each (lambda (pile) (deal-face-up! pile 1)) tableau)
  (deal-face-up! (car foundations) 1)
  (deal-rest-face-down! stock)
  (royal-east-after-move)
  (list 5 3))

;;; Rules -----------------------------------------------------------------------

;; The base card lies at the bottom of the first foundation, which never empties.
(define (base-rank) (get-rank (last (get-cards (car foundations)))))
(define (wraps?) (not (= (base-rank) ace)))

(define (home-fits? card top)
  (if top
      (and (same-suit? card top)
           (if (wraps?)
               (= (get-rank card) (rank-up (get-rank top)))
               (= (get-rank card) (+ (get-rank top) 1))))
      (= (get-rank card) (base-rank))))

(define (home-for card)
  (find (lambda (f) (home-fits? card (top-card f))) foundations))

(define (cross-fits? card top)
  (or (not top)
      (if (wraps?)
          (= (get-rank card) (rank-down (get-rank top)))
          (= (get-rank card) (- (get-rank top) 1)))))

(define (sources) (cons waste tableau))

(define (royal-east-legal? from cards to)
  (and (= (length cards) 1)
       (member from (sources))
       (cond ((member to foundations) (home-fits? (car cards) (top-card to)))
             ((member to tableau) (cross-fits? (car cards) (top-card to)))
             (else #f))))

(define rank-labels '("" "A" "2" "3" "4" "5" "6" "7" "8" "9" "10" "J" "Q" "K"))

(define (royal-east-after-move)
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (string-append "Base: " (list-ref rank-labels (base-rank))
                  "   Stock left: " (number->string (card-count stock)))))

(define (royal-east-deal)
  (and (not (empty-slot? stock))
       (begin (turn-cards! stock waste 1)
              (royal-east-after-move)
              #t)))

(define (do-deal-next-cards) (royal-east-deal))
(define (royal-east-dealable?) (not (empty-slot? stock)))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (member slot (sources)) (= (length cards) 1)))

(define (button-released from cards to)
  (drop-cards! royal-east-legal? royal-east-after-move from cards to))

(define (droppable from cards to) (royal-east-legal? from cards to))

(define (button-clicked slot) (and (= slot stock) (royal-east-deal)))

(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (member slot (sources)) (home-for card))))
    (and home
         (begin (move-cards! slot home 1)
                  (royal-east-after-move)
                #t))))

(define (winning-game) (all-cards-on? foundations 52))

;;; Moves ---------------------------------------------------------------------

;; A move that shows a different card worth having: any move of the waste
;; card; emptying a pile the waste can fill; or uncovering a card that can go
;; home, or that can move aside to let the card under it go home. Shifting
;; cards in the cross for any other reason could go round in circles. The
;; hint falls back on these only where the look-ahead ran out of room.
(define (shows-card? move)
  (let ((from (move-from move)))
    (or (= from waste)
        (let ((rest (rest-after move)))
          (if (null? rest)
              (and (not (empty-slot? waste)) (not (empty-slot? (move-to move))))
              (or (home-for (car rest))
                  (and (pair? (cdr rest))
                       (home-for (cadr rest))
                       (can-step-aside? (car rest) move))))))))

;; Could card, uncovered by move, go onto another pile of the cross?
(define (can-step-aside? card move)
  (any (lambda (pile)
         (and (not (= pile (move-from move)))
              (cross-fits? card (if (= pile (move-to move))
                                    (car (move-cards move))
                                    (top-card pile)))))
       tableau))

(define (foundation-move)
  (find-move (sources) top-one foundations royal-east-legal? any-move?))

(define (cross-move good?)
  (find-move (sources) top-one tableau royal-east-legal? good?))

;; #f ends the game: it is won, or the stock is out and no line of moves
;; brings another card home. Cards can shift about the cross for ever, so
;; single moves cannot tell; the look-ahead below does.
(define (game-over)
  (and (not (winning-game))
       (or (not (empty-slot? stock))
           (foundation-move)
           (not (eq? (endgame-search) 'exhausted)))
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Looking ahead once the stock is out ---------------------------------------
;;;
;;; Then only the waste's top card and the tops of the cross move, and the
;;; waste's order is fixed: the positions left are few, and a breadth-first
;;; search over them settles whether another card can still go home. The end
;;; test and the hint ask it in the same position, so it is remembered.

;; The most positions one look-ahead may see.
(define endgame-cap 400)

;; The piles of the cross play alike: their order does not tell positions
;; apart.
(define (endgame-searcher)
  (searcher 'slots (list waste tableau) 'moves endgame-moves 'play move-top-card!
            'measure home-count 'cap endgame-cap))

;; Moves carry one card: the look-ahead plays them without the checks
;; move-cards! makes for any count.
(define (move-top-card! move) (apply top-card-onto! move))

(define (top-card-onto! from count to)
  (let ((cards (get-cards from)))
    (set-cards! to (cons (car cards) (get-cards to)))
    (set-cards! from (cdr cards))))

;; The search calls moves for every position it sees, and play and measure
;; for every move; each call of a procedure of ours costs it more than the
;; work inside, so these are written as few calls as they can be. What the
;; foundations take cannot change before a card goes home, which ends a
;; search, so it is read once per search (see endgame-wants).

;; Every move that changes something: a top card home, onto a cross pile
;; whose top takes it, or into one empty pile (they are alike) unless it lies
;; there alone already.
(define (endgame-moves)
  (let ((wants (endgame-wants))
        (by-rank (make-vector 15 '())))
    (let index ((piles tableau) (space #f))
      (if (pair? piles)
          (let ((cards (get-cards (car piles))))
            (if (pair? cards)
                (let ((rank (get-rank (car cards))))
                  (vector-set! by-rank rank (cons (car piles) (vector-ref by-rank rank)))
                  (index (cdr piles) space))
                (index (cdr piles) (or space (car piles)))))
          (let moves ((from (sources)) (out '()))
            (if (null? from)
                out
                (let ((cards (get-cards (car from))))
                  (moves (cdr from)
                         (if (null? cards)
                             out
                             (card-moves (car from) cards space by-rank wants out))))))))))

;; The moves of the top of cards, lying on from, added to out.
(define (card-moves from cards space by-rank wants out)
  (let ((card (car cards)))
    (onto-moves from
                (let ((rank (vector-ref (cdr wants) (get-rank card))))
                  (if rank (vector-ref by-rank rank) '()))
                (let ((home (vector-ref (car wants) (card-number card))))
                  (if home (cons (make-move from 1 home) out) out))
                (and space (or (= from waste) (pair? (cdr cards))) space))))

;; The moves from from onto each of piles but itself, and into space (#f:
;; none), added to out.
(define (onto-moves from piles out space)
  (cond ((pair? piles)
         (onto-moves from (cdr piles)
                     (if (= (car piles) from) out (cons (make-move from 1 (car piles)) out))
                     space))
        (space (cons (make-move from 1 space) out))
        (else out)))

(define (card-number card) (+ (* 4 (get-rank card)) (get-suit card)))

;; What the foundations take, as a pair: a vector by card-number of the
;; foundation each card would go to (#f: none), and a vector by rank of the
;; rank a card lies on in the cross (#f for a king when nothing turns the
;; corner). Kept with the foundations' cards it was read from, and how many
;; they are.
(define kept-wants #f)
(define kept-wants-from '(#f #f #f #f))
(define kept-home 0)
(define (endgame-wants)
  (if (> (foundations-changed) 0)
      (begin (set! kept-wants (cons (foundation-wants) (cross-ranks)))
             (set! kept-wants-from (map get-cards foundations))
             (set! kept-home (total-cards foundations))))
  kept-wants)

;; How many foundations hold other cards than endgame-wants read. In a
;; search the position's piles stay the very lists they were until a move
;; changes them.
(define (foundations-changed)
  (let ((kept kept-wants-from) (f foundations))
    (+ (if (eq? (get-cards (car f)) (car kept)) 0 1)
       (if (eq? (get-cards (cadr f)) (cadr kept)) 0 1)
       (if (eq? (get-cards (caddr f)) (caddr kept)) 0 1)
       (if (eq? (get-cards (cadddr f)) (cadddr kept)) 0 1))))

;; The cards home in a position of the search: those endgame-wants found,
;; and one for each foundation that has had a card since (a search ends at
;; the first).
(define (home-count) (+ kept-home (foundations-changed)))

(define (foundation-wants)
  (let ((homes (make-vector 60 #f)))
    (for-each (lambda (card)
                (let ((home (home-for card)))
                  (if home (vector-set! homes (card-number card) home))))
              (make-standard-deck))
    homes))

(define (cross-ranks)
  (let ((under (make-vector 15 #f)))
    (for-each (lambda (rank)
                (let ((onto (find (lambda (r) (cross-fits? (make-card rank club) (make-card r heart)))
                                  (iota 13 1))))
                  (vector-set! under rank onto)))
              (iota 13 1))
    under))

;; The shortest line of moves to another card home, or 'exhausted when none
;; is left, or 'unknown when the cap came first.
(define (endgame-search)
  (remembered-line 'endgame (with-parts (endgame-searcher) 'goal (total-cards foundations))
                   foundations))

;; Once the stock is out: the first move of that line; where the cap hid
;; the answer, a move that shows a card worth having.
(define (endgame-move)
  (let ((found (endgame-search)))
    (cond ((pair? found) (car found))
          ((eq? found 'unknown) (late-move))
          (else #f))))

;;; Hint ----------------------------------------------------------------------

(define (empties-pile? move)
  (and (member (move-from move) tableau)
       (not (and (empty-slot? stock) (empty-slot? waste)))
       (null? (rest-after move))
       (not (empty-slot? (move-to move)))))

(define (from-waste-onto-card? move)
  (and (= (move-from move) waste) (not (empty-slot? (move-to move)))))

;; The waste card into an empty pile when it is of the base rank or its
;; foundation needs it within two cards.
(define (waste-card-wanted? move)
  (and (= (move-from move) waste)
       (empty-slot? (move-to move))
       (let ((card (top-card waste)))
         (or (= (get-rank card) (base-rank))
             (let ((pile (find (lambda (f) (and (not (empty-slot? f))
                                                (same-suit? (top-card f) card)))
                               foundations)))
               (and pile
                    (let ((next (rank-up (get-rank (top-card pile)))))
                      (or (= (get-rank card) next)
                          (= (get-rank card) (rank-up next))))))))))

(define (royal-east-slot-name slot)
  (if (member slot tableau) "an empty pile" "an empty foundation"))

;; Once the stock is out, the waste card moves before cards are shifted in
;; the cross, so that following the hints never goes round in circles.
(define (late-move)
  (and (empty-slot? stock)
       (or (cross-move (lambda (m) (= (move-from m) waste)))
           (cross-move shows-card?))))

(define (hint)
  (let ((move (or (foundation-move)
                  (if (empty-slot? stock)
                      (endgame-move)
                      (or (cross-move empties-pile?)
                          (cross-move from-waste-onto-card?)
                          (cross-move waste-card-wanted?))))))
    (cond (move (hint-for-move move royal-east-slot-name))
          ((not (empty-slot? stock)) (hint-text "Deal a new card from the stock."))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable royal-east-dealable?)
