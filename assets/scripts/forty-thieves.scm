;;; Forty Thieves: two decks; forty cards face up in ten tableau piles that
;;; build down in suit, eight foundations built up from the aces, and a stock
;;; dealt one card at a time onto the waste, once through. Only one card moves
;;; at a time; a run moves as a unit when the empty piles would allow moving
;;; it card by card.
;;;
;;; Other games load this script and change it by redefining the procedures
;;; the callbacks call: forty-layout, forty-deal, tableau-builds?,
;;; group-holds?, group-limit, empty-tableau-accepts?, foundation-takes?,
;;; deal-size, redeal-allowed?, fill-gaps!, forty-status and hint. After
;;; redefining a callback itself they bind it again with set-lambda!.

;;; Layout (ids are set by new-game).
(define stock 0)
(define waste 1)
(define foundations '(2 3 4 5 6 7 8 9))
(define tableau '(10 11 12 13 14 15 16 17 18 19))

(define (forty-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 1 0 'normal 'waste))
  (set! foundations (add-pile-row 8 2 0 'normal 'foundation))
  (set! tableau (add-pile-row 10 0 1 'expanded 'tableau)))

(define (forty-deal)
  (for-each (lambda (pile) (deal-face-up! pile 4)) tableau)
  (deal-rest-face-down! stock))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-double-deck)))
  (forty-layout)
  (forty-deal)
  (forty-after-move)
  (list 10 5))

;;; Rules -----------------------------------------------------------------------

;; May card go on the tableau card onto?
(define (tableau-builds? card onto) (fits-down-in-suit? card onto))

;; What holds a group of cards together when it moves as a unit.
(define (group-holds? card onto) (fits-down-in-suit? card onto))

;; How many cards may move as a unit onto slot: one doubled for every empty
;; tableau pile other than the target.
(define (group-limit to)
  (expt 2 (length (filter (lambda (pile) (not (eqv? pile to))) (empty-slots tableau)))))

(define (empty-tableau-accepts? card) #t)

(define (foundation-takes? slot card) (foundation-accepts? slot card))
(define (home-for card) (find (lambda (f) (foundation-takes? f card)) foundations))

(define (deal-size) 1)
(define (redeal-allowed?) #f)

(define (tableau-fits? card top)
  (if top (tableau-builds? card top) (empty-tableau-accepts? card)))

;; May cards (top first) be picked up from slot?
(define (forty-movable? slot cards)
  (cond ((member slot tableau)
         (and (run? cards group-holds?)
              (<= (length cards) (group-limit #f))))
        ((= slot waste) (null? (cdr cards)))
        (else #f)))

(define (forty-legal? from cards to)
  (and (not (= from to))
       (forty-movable? from cards)
       (cond ((member to foundations)
              (and (null? (cdr cards)) (foundation-takes? to (car cards))))
             ((member to tableau)
              (and (<= (length cards) (group-limit to))
                   (tableau-fits? (last cards) (top-card to))))
             (else #f))))

;; Whatever refills the table after a move; nothing here.
(define (fill-gaps!) #t)

(define (forty-after-move)
  (fill-gaps!)
  (set-score! (total-cards foundations))
  (forty-status))

(define (forty-status)
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock)))))

(define (redeals-left-text limit)
  (number->string (max 0 (- limit FLIP-COUNTER))))

;; Deal: turn cards from the stock onto the waste, or turn the waste back over.
(define (forty-deal-cards)
  (cond ((not (empty-slot? stock))
         (turn-cards! stock waste (deal-size))
         (forty-after-move)
         #t)
        ((and (not (empty-slot? waste)) (redeal-allowed?))
         (turn-waste-over! waste stock)
         (set! FLIP-COUNTER (+ FLIP-COUNTER 1))
         (forty-after-move)
         #t)
        (else #f)))

(define (do-deal-next-cards) (forty-deal-cards))

(define (forty-dealable?)
  (or (not (empty-slot? stock))
      (and (not (empty-slot? waste)) (redeal-allowed?))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (forty-movable? slot cards))

(define (button-released from cards to)
  (and (forty-legal? from cards to)
       (begin (add-cards! to cards)
              (forty-after-move)
              #t)))

(define (droppable from cards to) (forty-legal? from cards to))

(define (button-clicked slot)
  (and (= slot stock) (forty-deal-cards)))

;; A double click sends the top card home.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (face-up? card)
                    (or (= slot waste) (member slot tableau))
                    (home-for card))))
    (and home
         (begin (move-cards! slot home 1)
                (forty-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 104))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or no useful move is left.
(define (game-over)
  (and (not (game-won?))
       (or (foundation-move)
           (forty-dealable?)
           (stock-done-playable?))
       #t))

;; With the stock done, the look-ahead settles it: a deal where no line of
;; moves brings a card home is over, however long its cards could still
;; shift between piles. Only where the look-ahead runs out of room before
;; it can tell do single moves that look useful keep the game going.
(define (stock-done-playable?)
  (let ((found (home-line-search)))
    (or (pair? found)
        (and (eq? found 'unknown)
             (or (useful-tableau-move) (stock-card-playable?))
             #t))))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (top-one slot) (if (empty-slot? slot) '() '(1)))

;; Counts of cards that may be lifted off a tableau pile, longest first.
(define (tableau-counts slot)
  (reverse (iota (min (run-length (get-cards slot) group-holds?) (group-limit #f)) 1)))

(define (rest-after move) (list-tail (get-cards (move-from move)) (move-count move)))
(define (any-move? move) #t)
(define (to-nonempty? move) (not (empty-slot? (move-to move))))

(define (foundation-move)
  (find-move (cons waste tableau) top-one foundations forty-legal? any-move?))

;; Does the move leave uncovered a card that can go home?
(define (frees-home-card? move)
  (let ((rest (rest-after move)))
    (and (pair? rest) (home-for (car rest)) #t)))

;; A tableau move changes the game for good when it empties its pile onto a
;; card, uncovers a card the moved cards were not built on, joins them into a
;; group they were not part of, or frees a card for a foundation. Moves that
;; only shift cards between two equal places are not useful.
(define (useful-tableau-move? move)
  (let* ((rest (rest-after move))
         (under (and (pair? rest) (car rest)))
         (bottom (last (move-cards move)))
         (onto (top-card (move-to move))))
    (or (frees-home-card? move)
        (if onto
            (or (not under)
                (not (tableau-builds? bottom under))
                (and (group-holds? bottom onto) (not (group-holds? bottom under))))
            (and under (not (tableau-builds? bottom under)))))))

(define (useful-tableau-move)
  (find-move tableau tableau-counts tableau forty-legal? useful-tableau-move?))

;; Elements n, 2n, 3n, ... and the last of cards: those that come to the top
;; of the waste when they are dealt n at a time.
(define (dealt-tops cards n)
  (let loop ((cards cards) (i 1) (out '()))
    (cond ((null? cards) (reverse out))
          ((or (= (modulo i n) 0) (null? (cdr cards)))
           (loop (cdr cards) (+ i 1) (cons (car cards) out)))
          (else (loop (cdr cards) (+ i 1) out)))))

;; The cards that would come to the top of the waste if the player only
;; dealt from now on, through this pass and the next one when there is one.
(define (reachable-stock-cards)
  (append (if (empty-slot? waste) '() (list (top-card waste)))
          (dealt-tops (get-cards stock) (deal-size))
          (if (redeal-allowed?)
              (dealt-tops (append (reverse (get-cards waste)) (get-cards stock)) (deal-size))
              '())))

(define (playable-somewhere? card)
  (let ((card (make-visible card)))
    (or (home-for card)
        (any (lambda (pile) (tableau-fits? card (top-card pile))) tableau))))

(define (stock-card-playable?)
  (any playable-somewhere? (reachable-stock-cards)))

;;; Looking ahead ---------------------------------------------------------------
;;;
;;; Where no single move helps, a short line may: a run shifted off a card it
;;; was built on onto another like it, and again, digs down to a card the
;;; foundations want. With the stock done, the end test and the hint look
;;; for such a line with the library's bounded breadth-first search over the
;;; moves between piles; the hint follows it a move at a time, each a step
;;; nearer the card, so the hints do not go round.

;; The most moves one look-ahead may try.
(define search-cap 250)

(define (home-count) (total-cards foundations))

;; The look-ahead: moves between piles played as on the table, cards home
;; as progress. The foundations and the tableau piles each play alike.
(define (forty-search)
  (searcher 'slots (list waste foundations tableau) 'moves search-moves 'play apply-move!
            'measure home-count 'cap search-cap))


;; Every legal move of the waste's card and the tableau's runs: home, onto
;; a pile whose top card takes the run, or into one empty pile (they are
;; alike) unless the run is the whole pile. The tops and how many cards may
;; move as a unit are read once: the search asks for these in every position
;; it sees.
(define (search-moves)
  (let* ((tops (map (lambda (p) (cons p (top-card p))) tableau))
         (space (let ((t (find (lambda (t) (not (cdr t))) tops))) (and t (car t))))
         (home-ranks (home-ranks))
         (onto-limit (group-limit #f))
         (space-limit (and space (group-limit space)))
         (moves-of
          (lambda (from cards counts)
            (append-map
             (lambda (n)
               (let* ((rest (list-tail cards n))
                      (bottom (list-ref cards (- n 1)))
                      (home (and (= n 1) (vector-ref home-ranks (get-rank bottom))
                                 (home-for bottom))))
                 (append
                  (if home (list (make-move from 1 home)) '())
                  (if (<= n onto-limit) (filter-map-moves from n bottom tops) '())
                  (if (and space (pair? rest) (<= n space-limit) (empty-tableau-accepts? bottom))
                      (list (make-move from n space))
                      '()))))
             counts))))
    (append (if (empty-slot? waste) '() (moves-of waste (get-cards waste) '(1)))
            (append-map (lambda (p) (moves-of p (get-cards p) (tableau-counts p))) tableau))))

;; The ranks the foundations may take now, as a vector of flags by rank: a
;; foundation of these games takes a card one rank above its top card, or an
;; ace while it is empty. Only a card of such a rank is asked of each
;; foundation.
(define (home-ranks)
  (let ((ranks (make-vector 15 #f)))
    (for-each (lambda (f)
                (let ((top (top-card f)))
                  (vector-set! ranks (if top (+ (get-rank top) 1) ace) #t)))
              foundations)
    ranks))

;; The moves of the top n cards of from, bottom their lowest, onto the
;; tableau piles whose top card takes them, last pile first.
(define (filter-map-moves from n bottom tops)
  (let loop ((tops tops) (out '()))
    (cond ((null? tops) out)
          ((and (cdar tops) (not (= (caar tops) from))
                (tableau-builds? bottom (cdar tops)))
           (loop (cdr tops) (cons (make-move from n (caar tops)) out)))
          (else (loop (cdr tops) out)))))

;; How near a line may be to a card home, for the search to look there
;; first: how deep the shallowest card the foundations want lies in its pile
;; (or in the waste), and while it is covered, the cards of the shortest
;; tableau pile: the cards above it often want an empty pile to go to, so
;; lines that dig down to it or clear a pile for them come before the rest.
;; Cards are told by (+ (* 4 rank) suit).
(define (dig-depth)
  (let ((depth (wanted-depth)))
    (if (= depth 0)
        0
        (min (- guided-levels 1) (+ depth (apply min (map card-count tableau)))))))

(define (card-number card) (+ (* 4 (get-rank card)) (get-suit card)))

;; The cards the foundations take next, by card-number: the next of each
;; started foundation's suit, and every ace while one foundation is empty.
(define (wanted-table)
  (let ((table (make-vector 60 #f)))
    (for-each (lambda (f)
                (let ((top (top-card f)))
                  (if top
                      (vector-set! table (+ (card-number top) 4) #t)
                      (for-each (lambda (suit) (vector-set! table (card-number (make-card ace suit)) #t))
                                (list club diamond heart spade)))))
              foundations)
    table))

(define (wanted-depth)
  (let ((wanted (wanted-table)))
    (let pile ((piles (cons waste tableau)) (best (- guided-levels 1)))
      (if (null? piles)
          best
          (let card ((cards (get-cards (car piles))) (depth 0))
            (cond ((or (null? cards) (>= depth best)) (pile (cdr piles) best))
                  ((vector-ref wanted (card-number (car cards))) (pile (cdr piles) depth))
                  (else (card (cdr cards) (+ depth 1)))))))))

;; A line of moves to another card home (the rest of the one followed, when
;; the table is where it left off), or 'exhausted or 'unknown as the search
;; answers; asked only once the stock can bring nothing more.
(define (home-line-search)
  (let ((next (following-line)))
    (if next
        (list next)
        (let ((found (search-progress-guided (forty-search) 'estimate dig-depth)))
          (keep-line! (if (pair? found) found '()) (all-cards))
          found))))

;; The first move of a line to another card home, or #f.
(define (line-home)
  (and (not (forty-dealable?))
       (let ((found (home-line-search)))
         (and (pair? found) (car found)))))

;;; Hint ----------------------------------------------------------------------

(define (forty-slot-name slot)
  (cond ((member slot foundations) "an empty foundation")
        ((member slot tableau) "an empty tableau pile")
        (else "an empty pile")))

(define (empties-or-frees? move)
  (or (null? (rest-after move)) (frees-home-card? move)))

;; Into an empty pile, uncovering a card the moved cards were not built on.
(define (opens-up? move)
  (let ((rest (rest-after move)))
    (and (pair? rest)
         (not (tableau-builds? (last (move-cards move)) (car rest))))))

;; A move still possible when the stock can no longer help: the waste's card
;; into an empty pile.
(define (last-resort-move)
  (find-move (list waste) top-one tableau forty-legal? any-move?))

(define (deal-hint)
  (cond ((not (empty-slot? stock))
         (hint-text (if (= (deal-size) 1)
                        "Deal a new card from the stock."
                        "Deal the next three cards from the stock.")))
        ((forty-dealable?) (hint-text "Turn the waste back over into the stock."))
        ((line-home) (hint-for-move (line-home) forty-slot-name))
        ((last-resort-move) (hint-for-move (last-resort-move) forty-slot-name))
        (else (hint-text "No moves are left. Undo some moves or start a new game."))))

(define (hint)
  (let ((move (or (foundation-move)
                  (following-line)
                  (find-move (list waste) top-one tableau forty-legal? to-nonempty?)
                  (find-move tableau tableau-counts tableau forty-legal?
                             (lambda (m) (and (to-nonempty? m) (empties-or-frees? m))))
                  (find-move tableau tableau-counts (empty-slots tableau) forty-legal? opens-up?)
                  (useful-tableau-move))))
    (if move
        (hint-for-move move forty-slot-name)
        (deal-hint))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable forty-dealable?)
