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
  (drop-cards! forty-legal? forty-after-move from cards to))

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
;; shift between piles. Where the look-ahead runs out of room before it can
;; tell, the game goes on. The position alone counts: not a line the hint
;; follows, nor the positions the game has been in.
(define (stock-done-playable?)
  (not (eq? (home-line-found) 'exhausted)))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

;; Counts of cards that may be lifted off a tableau pile, longest first.
(define (tableau-counts slot)
  (reverse (iota (min (run-length (get-cards slot) group-holds?) (group-limit #f)) 1)))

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

;;; Looking ahead ---------------------------------------------------------------
;;;
;;; Where no single move helps, a short line may: a run shifted off a card it
;;; was built on onto another like it, and again, digs down to a card the
;;; foundations want. With the stock done, the end test and the hint look
;;; for such a line with the library's bounded breadth-first search over the
;;; moves between piles; the hint follows it a move at a time, each a step
;;; nearer the card, so the hints do not go round.

;; The most moves one look-ahead may try. Where the stock is done and one
;; empty pile is all the room there is, the cards may only shift among a few
;; hundred positions, none bringing a card home: freeing a wanted card would
;; take two empty piles at once. home-out-of-reach? counts an emptied pile
;; as room for any number of runs and cannot see that, so only a look-ahead
;; that sees every one of those positions ends such a deal; 250 moves fell
;; short of one that needed about 300.
(define search-cap 400)

(define (home-count) (total-cards foundations))

;; The look-ahead: moves between piles played as on the table, cards home
;; as progress. The foundations and the tableau piles each play alike.
(define (forty-search)
  (searcher 'slots (list waste foundations tableau) 'moves search-moves 'play apply-move!
            'measure home-count 'cap search-cap))


;; Every legal move of the waste's card and the tableau's runs: home, onto
;; a pile whose top card takes the run, or into one empty pile (they are
;; alike) unless the run is the whole pile; a pile's longest run first, the
;; moves onto piles last pile first. The search asks for these in every
;; position it sees, so the tops are read once into a table by rank: a run's
;; lowest card is offered only to the piles whose top is one rank above it
;; (every game here builds down by rank). The list is built from its end,
;; each move consed on in front of those that follow it.
(define (search-moves)
  (let* ((piles (reverse tableau))
         (by-rank (make-vector 15 '()))
         (space (let loop ((left piles) (space #f))
                  (if (null? left)
                      space
                      (let ((top (top-card (car left))))
                        (if top
                            (let ((rank (get-rank top)))
                              (vector-set! by-rank rank (cons (cons (car left) top)
                                                              (vector-ref by-rank rank)))
                              (loop (cdr left) space))
                            (loop (cdr left) (car left)))))))
         (home-ranks (home-ranks))
         (onto-limit (group-limit #f))
         (space-limit (and space (group-limit space)))
         ;; The moves of the top n cards of from for n from 1 to most, in
         ;; front of out.
         (moves-of
          (lambda (from cards most out)
            (let loop ((n 1) (left cards) (out out))
              (if (or (> n most) (null? left))
                  out
                  (let* ((bottom (car left))
                         (rest (cdr left))
                         (rank (get-rank bottom))
                         (out (if (and space (pair? rest) (<= n space-limit)
                                       (empty-tableau-accepts? bottom))
                                  (cons (make-move from n space) out)
                                  out))
                         (out (moves-onto from n bottom (vector-ref by-rank (+ rank 1)) out))
                         (home (and (= n 1) (vector-ref home-ranks rank) (home-for bottom))))
                    (loop (+ n 1) rest (if home (cons (make-move from 1 home) out) out))))))))
    (let loop ((left piles) (i (length piles)) (out '()))
      (if (null? left)
          (if (empty-slot? waste) out (moves-of waste (get-cards waste) 1 out))
          (let ((cards (get-cards (car left))))
            (loop (cdr left) (- i 1)
                  (moves-of (car left) cards
                            (min (count-kept runs-kept i cards tableau-run) onto-limit)
                            out)))))))

;; How many cards on top of a pile hold together as a group, kept by place
;; (the tableau piles from 1) with the pile it was for: a move changes two
;; piles, and the search asks again in every position.
(define runs-kept (make-vector 20 #f))
(define (tableau-run cards) (run-length cards group-holds?))

;; The moves of the top n cards of from, bottom their lowest, onto the piles
;; of tops (pile . top, first pile first) whose top card takes them, last
;; pile first, in front of out.
(define (moves-onto from n bottom tops out)
  (cond ((null? tops) out)
        ((and (not (= (caar tops) from)) (tableau-builds? bottom (cdar tops)))
         (moves-onto from n bottom (cdr tops) (cons (make-move from n (caar tops)) out)))
        (else (moves-onto from n bottom (cdr tops) out))))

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

;; How near a line may be to a card home, for the search to look there
;; first: how deep the shallowest card the foundations want lies in its pile
;; (or in the waste), and while it is covered, the cards of the shortest
;; tableau pile: the cards above it often want an empty pile to go to, so
;; lines that dig down to it or clear a pile for them come before the rest.
;; The search asks this of every position it meets, and a move changes two
;; piles, so each pile's depth and length are kept with the pile they were
;; for (count-kept) and read again only for a pile that changed.
(define (dig-depth)
  (let loop ((piles tableau) (i 1)
             (depth (car (count-kept dig-kept 0 (get-cards waste) pile-dig)))
             (shortest #f))
    (if (null? piles)
        (if (= depth 0) 0 (min (- guided-levels 1) (+ depth shortest)))
        (let ((dug (count-kept dig-kept i (get-cards (car piles)) pile-dig)))
          (loop (cdr piles) (+ i 1) (min depth (car dug))
                (if shortest (min shortest (cdr dug)) (cdr dug)))))))

;; The cards the foundations want (a table by card-number, see wanted-now)
;; and what dig-depth keeps of each place (the waste, then the tableau piles
;; in order). Both are set afresh when a search begins: a line that brings a
;; card home ends it, so the cards wanted do not change while it runs.
(define dig-wanted (make-vector 60 #f))
(define dig-kept (make-vector 1 #f))

(define (start-digging!)
  (set! dig-wanted (wanted-now))
  (set! dig-kept (make-vector (+ 1 (length tableau)) #f)))

;; (depth . length) of a pile's cards: how many lie above the first card
;; the foundations want (at most guided-levels - 1).
(define (pile-dig cards)
  (let loop ((left cards) (depth 0))
    (cond ((or (null? left) (= depth (- guided-levels 1)))
           (cons (- guided-levels 1) (length cards)))
          ((vector-ref dig-wanted (card-number (car left))) (cons depth (length cards)))
          (else (loop (cdr left) (+ depth 1))))))

(define (card-number card) (+ (* 4 (get-rank card)) (get-suit card)))

;; Can no card the foundations want ever come up? The library's relaxed
;; proof (out-of-reach-relaxed?), with the moves of these games: a group
;; holds by group-holds?, a card goes on another by tableau-builds?, into an
;; empty pile by empty-tableau-accepts?; only the top card of the other
;; piles (side-piles: the waste, a reserve) moves.
(define (home-out-of-reach?)
  (let ((wanted (wanted-now)))
    (out-of-reach-relaxed? tableau (side-piles) (lambda (card) (vector-ref wanted (card-number card)))
                           tableau-builds? group-holds? empty-tableau-accepts? '())))

;; The piles other than the tableau whose top card may go onto it.
(define (side-piles) (list waste))

;; The cards some foundation takes now, as a table by card-number: cards
;; are told by (+ (* 4 rank) suit).
(define (wanted-now)
  (let ((table (make-vector 60 #f)))
    (for-each (lambda (f)
                (let* ((top (top-card f))
                       (rank (if top (+ (get-rank top) 1) ace)))
                  (if (<= rank king)
                      (for-each (lambda (suit)
                                  (let ((card (make-visible (make-card rank suit))))
                                    (if (foundation-takes? f card)
                                        (vector-set! table (card-number card) #t))))
                                (list club diamond heart spade)))))
              foundations)
    table))

;; A line of moves to another card home (the rest of the one followed, when
;; the table is where it left off), or 'exhausted or 'unknown as the search
;; answers; asked only once the stock can bring nothing more. A line found
;; afresh is kept for the hints that follow it.
(define (home-line-search)
  (let ((next (following-line)))
    (if next
        (list next)
        (let ((found (home-line-found)))
          (keep-line! (if (pair? found) found '()) (all-cards))
          found))))

;; What the look-ahead finds from the position on the table alone:
;; 'exhausted without a search where no wanted card can come up at all. The
;; guided look bounds the moves it tries, old positions included, so where
;; it runs out of room a breadth-first look, bounded by the positions it
;; sees (dead-deal-cap), settles the dead deals whose cards shift among a
;; few hundred positions. The end test and the hint after it ask in the same position,
;; and the hint asks twice: the answer is remembered with the position it
;; was for.
(define (home-line-found)
  (remembered 'home-line (all-cards)
              (lambda ()
                (if (home-out-of-reach?)
                    'exhausted
                    (begin (start-digging!)
                           (let ((found (search-progress-guided (forty-search) 'estimate dig-depth)))
                             (if (eq? found 'unknown)
                                 (search-progress-line (forty-search) 'cap dead-deal-cap)
                                 found)))))))

;; The most positions the breadth-first look of home-line-found may see:
;; enough for the dead deals seen in hint play (216 positions), and within
;; the time of a move.
(define dead-deal-cap 250)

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

;; Once the stock can bring nothing more, no hint leads back to a position
;; the game has been in: where the look-ahead runs out of room, the rules of
;; thumb could send a card back and forth for ever. Such a move gives way
;; to nothing (the hint then says it sees nothing useful; the game plays
;; on). A step of the line home the hints follow is taken as it is: the
;; line ends with a card home.
(define (fresh-hint-move move)
  (if (or (not move) (forty-dealable?) (equal? move (following-line)))
      move
      (avoiding (iota SLOT-COUNT)
                (lambda () (and (not (leads-back? (forty-search) move)) move)))))

;; Over: the stock can bring nothing more and no line brings a card home.
;; The hints say so before any rule of thumb, as the end test does.
(define (deal-over?)
  (and (not (forty-dealable?)) (eq? (home-line-search) 'exhausted)))

(define (deal-hint)
  (cond ((deal-over?) (no-move-hint))
        ((not (empty-slot? stock))
         (hint-text (if (= (deal-size) 1)
                        "Deal a new card from the stock."
                        "Deal the next three cards from the stock.")))
        ((forty-dealable?) (hint-text "Turn the waste back over into the stock."))
        ((line-home) (hint-for-move (line-home) forty-slot-name))
        ((last-resort-move) (hint-for-move (last-resort-move) forty-slot-name))
        (else (no-move-hint))))


(define (hint)
  (let ((move (fresh-hint-move (and (not (deal-over?))
                   (or (foundation-move)
                       (following-line)
                       (find-move (list waste) top-one tableau forty-legal? to-nonempty?)
                       (find-move tableau tableau-counts tableau forty-legal?
                                  (lambda (m) (and (to-nonempty? m) (empties-or-frees? m))))
                       (find-move tableau tableau-counts (empty-slots tableau) forty-legal? opens-up?)
                       (useful-tableau-move))))))
    (if move
        (hint-for-move move forty-slot-name)
        (deal-hint))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable forty-dealable?)
