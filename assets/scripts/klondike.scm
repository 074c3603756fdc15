;;; Klondike: build four suits up from the aces; the seven tableau piles build
;;; down in alternating colours; the stock deals one or three cards at a time.
;;;
;;; Other games load this script and change it by redefining the procedures
;;; the callbacks call: klondike-layout, tableau-fits?, empty-tableau-accepts?,
;;; redeal-allowed?, deal-size and klondike-status, or by setting the rules
;;; foundations-give-back and run-fits?; the callbacks are bound by name, so
;;; one a game defines again is the one called. Parts more than one of them use
;;; stand here too: two status lines, the test of a move where face-up cards
;;; may lie on cards they were not built on, and a hint for games that take
;;; no card back from a foundation.

;;; Options: kept across deals, not saved with the position.
(define deal-three #f)      ; three cards per deal instead of one
(define limit-passes #f)    ; one pass when dealing one, three when dealing three

;;; The card last taken back from a foundation onto the tableau, until the
;;; next move between piles: the hint does not send it straight home again.
(def-save-var returned-card #f)

;;; Layout (ids are set by new-game).
(define stock 0)
(define waste 1)
(define foundations '(2 3 4 5))
(define tableau '(6 7 8 9 10 11 12))

(define (klondike-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 1 0 (if deal-three '(partially-expanded-right 3) 'normal) 'waste))
  (set! foundations (add-pile-row 4 3 0 'normal 'foundation))
  (set! tableau (add-pile-row 7 0 1 'expanded 'tableau)))

;; Pile n of the tableau (from 0) gets n face-down cards and one face up.
(define (deal-tableau piles)
  (for-each (lambda (pile n)
              (deal-face-down! pile n)
              (deal-face-up! pile 1))
            piles (iota (length piles))))

(define (new-game)
  (clear-table)
  (set! returned-card #f)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (klondike-layout)
  (deal-tableau tableau)
  (deal-rest-face-down! stock)
  (klondike-after-move)
  (list 7 4))

;;; Rules -----------------------------------------------------------------------

(define (deal-size) (if deal-three 3 1))

;; Passes through the stock allowed: unlimited, unless limited by the option.
(define (redeal-allowed?)
  (or (not limit-passes)
      (< FLIP-COUNTER (if deal-three 2 0))))

;; May card (the lowest of the cards moved) go on a pile whose top is top (#f
;; for an empty pile)?
(define (tableau-fits? card top)
  (if top
      (fits-down-alternate? card top)
      (empty-tableau-accepts? card)))
(define (empty-tableau-accepts? card) (= (get-rank card) king))
(define (tableau-accepts? slot cards) (tableau-fits? (last cards) (top-card slot)))

;; Rules a game of the family may set as it loads: whether a foundation's
;; top card may come back to the tableau, and how each card of a run that
;; moves together lies on the one below it.
(define foundations-give-back #t)
(define run-fits? fits-down-alternate?)

;; May cards (top first) be picked up from slot?
(define (klondike-movable? slot cards)
  (cond ((= slot stock) #f)
        ((member slot foundations) (and foundations-give-back (= (length cards) 1)))
        ((= slot waste) (= (length cards) 1))
        (else (run? cards run-fits?))))

(define (klondike-legal? from cards to)
  (and (not (= from to))
       (klondike-movable? from cards)
       (cond ((member to foundations)
              (and (= (length cards) 1) (foundation-accepts? to (car cards))))
             ((member to tableau) (tableau-accepts? to cards))
             (else #f))))

;; Face-down cards on top of the tableau turn over; the score and the message
;; follow the table.
(define (klondike-after-move)
  (flip-tops! tableau)
  (set-score! (total-cards foundations))
  (klondike-status))

(define (klondike-status)
  (set-statusbar-message
   (string-append "Stock left: " (number->string (card-count stock))
                  (if limit-passes
                      (string-append "   Redeals left: "
                                     (number->string (max 0 (- (if deal-three 2 0)
                                                               FLIP-COUNTER))))
                      ""))))

;; Status lines a game may take for klondike-status.
(define (home-and-stock-status)
  (set-statusbar-message
   (string-append "Foundations: " (number->string (total-cards foundations))
                  "/52  Stock: " (number->string (card-count stock)))))

(define (stock-count-status)
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock)))))

;; Deal: turn cards from the stock onto the waste, or turn the waste back over.
(define (klondike-deal)
  (cond ((not (empty-slot? stock))
         (turn-cards! stock waste (deal-size))
         (klondike-after-move)
         #t)
        ((and (not (empty-slot? waste)) (redeal-allowed?))
         (turn-waste-over! waste stock)
         (set! FLIP-COUNTER (+ FLIP-COUNTER 1))
         (klondike-after-move)
         #t)
        (else #f)))

(define (do-deal-next-cards) (klondike-deal))

(define (klondike-dealable?)
  (or (not (empty-slot? stock))
      (and (not (empty-slot? waste)) (redeal-allowed?))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (klondike-movable? slot cards))

(define (button-released from cards to)
  (and (klondike-legal? from cards to)
       (begin (add-cards! to cards)
              (set! returned-card (and (member from foundations) (car cards)))
              (klondike-after-move)
              #t)))

(define (droppable from cards to) (klondike-legal? from cards to))

(define (button-clicked slot)
  (and (= slot stock) (klondike-deal)))

;; A double click sends the top card home.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (face-up? card) (not (member slot foundations))
                    (foundation-for card foundations))))
    (and home
         (begin (move-cards! slot home 1)
                (set! returned-card #f)
                (klondike-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))

(define (winning-game) (game-won?))

;; #f ends the game: it is won, or nothing useful is left to do.
;; Where cards can come back from the foundations, the game is over when the
;; hint has nothing left to offer: it never leads back to a position the game
;; has been in, so the end test counts no move or line the hint would refuse
;; (else the hint would ask for Deal for ever). A card that can go home
;; keeps the game going even where sending it leads back: a card taken back
;; from a foundation may have to go straight home again, and the position
;; it left may still have cards to send after it. Either way, once nothing
;; more can be dealt the game is over when no line of moves can bring
;; another card home: moves that still lead somewhere new without that
;; (a pile emptied and filled again, runs shifted to and fro) keep nothing
;; going.
(define (game-over)
  (and (not (game-won?))
       (or (foundation-move)
           (if (takes-back?)
               (avoiding (hint-slots) (lambda () (or (offered-move) (fresh-stock-card?))))
               (or (useful-tableau-move) (stock-card-playable?))))
       (home-in-reach?)
       #t))

;; The dealable callback: Deal is off too once the game has ended.
(define (deal-offered?) (and (klondike-dealable?) (not (game-ended?))))

(define (get-options)
  (append (radio-options (check-option "Deal one" (not deal-three))
                         (check-option "Deal three" deal-three))
          (list (check-option "Limit passes through the stock" limit-passes))))

(define (apply-options options)
  (set! deal-three (option-value options "Deal three"))
  (set! limit-passes (option-value options "Limit passes through the stock")))

(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

;; Counts of face-up cards that may be lifted off a tableau pile, longest first.
(define (tableau-counts slot)
  (let ((n (run-length (get-cards slot) run-fits?)))
    (reverse (iota n 1))))

(define (play-sources) (cons waste tableau))

;; Does the move take the last face-up cards off a tableau pile, turning up a
;; card or emptying the pile?
(define (uncovers? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move))))
    (and (member (move-from move) tableau)
         (or (null? rest) (not (face-up? (car rest)))))))

(define (reveals? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move))))
    (and (member (move-from move) tableau)
         (pair? rest) (not (face-up? (car rest))))))

;; Would the move turn up a card, empty a pile without just moving a king
;; from one empty place to another, or leave on top a card that can go home?
(define (useful-tableau-move? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move))))
    (cond ((null? rest) (not (empty-slot? (move-to move))))
          ((not (face-up? (car rest))) #t)
          (else (frees-for-home? move)))))

;; The card the move leaves on top can go home next.
(define (frees-for-home? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move))))
    (and (pair? rest) (foundation-for (car rest) foundations) #t)))

;; useful-tableau-move? for games that deal face-up cards onto others they
;; do not fit: a move is also worth making when it takes the cards off a
;; face-up card they were not built on.
(define (useful-open-tableau-move? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move)))
        (moved (last (move-cards move))))
    (cond ((null? rest) (not (empty-slot? (move-to move))))
          ((not (face-up? (car rest))) #t)
          ((not (tableau-fits? moved (car rest))) #t)
          (else (and (foundation-for (car rest) foundations) #t)))))

(define (foundation-move . good)
  (find-move (play-sources) top-one foundations klondike-legal?
             (if (pair? good) (car good) (lambda (m) #t))))

(define (useful-tableau-move) (tableau-move tableau tableau useful-tableau-move?))

;; The cards the stock and waste can still bring to the top of the waste if
;; nothing else moves. Dealing three at a time, only every third card of a
;; pass (and the last one) comes up.
(define (every-third cards)
  (let loop ((cards cards) (i 1) (out '()))
    (cond ((null? cards) out)
          ((or (= i 3) (null? (cdr cards))) (loop (cdr cards) 1 (cons (car cards) out)))
          (else (loop (cdr cards) (+ i 1) out)))))

(define (reachable-stock-cards)
  (let ((waste-top (if (empty-slot? waste) '() (list (top-card waste)))))
    (cond ((not (klondike-dealable?)) waste-top)
          ((not deal-three) (append (get-cards waste) (get-cards stock)))
          (else (append waste-top
                        (every-third (get-cards stock))
                        (every-third (append (reverse (get-cards waste)) (get-cards stock))))))))

(define (stock-card-playable?)
  (let ((homes (map top-card foundations))
        (tops (map top-card tableau)))
    (any (lambda (card)
           (let ((card (make-visible card)))
             (or (any (lambda (top) (foundation-fits? card top)) homes)
                 (any (lambda (top) (tableau-fits? card top)) tops))))
         (reachable-stock-cards))))

;;; Looking ahead ---------------------------------------------------------------
;;;
;;; When no single move is worth making, a short line of moves may still be:
;;; a card taken back from a foundation that a run then joins, turning up the
;;; card the run lay on, say. The end test and the hint look for such a line
;;; with the library's bounded search, over the moves between piles only: a
;;; card taken back and sent home again gains nothing. Only games that let
;;; cards come back from their foundations look, as the others' single-move
;;; tests already see what is left.

;; The most positions one look-ahead may see.
(define search-cap 80)

;; The look-ahead over moves between piles (a game may change its parts).
(define (line-search)
  (searcher 'slots (search-slots) 'moves search-moves 'play search-play!
            'measure line-measure 'cap search-cap))

(define (waste-slots) (if (>= waste 0) (list waste) '()))

(define (search-slots) (append (waste-slots) foundations (list tableau)))

(define (takes-back?)
  (and (klondike-movable? (car foundations) (list (make-card king club))) #t))

;; The search's moves: a foundation's top card, the waste's, or a run of a
;; tableau pile onto a tableau pile. A search looks at hundreds of
;; positions, so the tops are read once per position, filed by the rank of
;; the card each takes, and the rules are asked only about a run whose
;; lowest card has that rank.
(define (search-moves)
  (let ((by-rank (targets-by-rank tableau)))
    (reverse
     (moves-from tableau by-rank
                 (moves-from (waste-slots) by-rank
                             (moves-from foundations by-rank '()))))))

;; The rank of the card that goes on top in the tableau: one below it. A
;; game whose tableau builds otherwise names its own.
(define (rank-to-go-on top) (- (get-rank top) 1))

;; The piles of targets, each with its top card (#f for none), filed in a
;; vector by the rank of card each may take, in the order of targets: a
;; pile under the rank of the card that goes on its top, an empty pile
;; under every rank of which some card may fill it.
(define (targets-by-rank targets)
  (let ((by-rank (make-vector 14 '()))
        (space-ranks (and (any empty-slot? targets) (or search-space-ranks (ranks-filling-space)))))
    (file-targets! by-rank (reverse targets) space-ranks)
    by-rank))

;; Files each of piles (given last first, so that each rank's list comes
;; out in the order of the targets) under the ranks it takes; no procedure
;; is made per pile, since a search files the piles of every position it
;; looks at.
(define (file-targets! by-rank piles space-ranks)
  (if (pair? piles)
      (let* ((top (top-card (car piles)))
             (rank (and top (rank-to-go-on top))))
        (file-under! by-rank (cons (car piles) top)
                     (cond ((not top) space-ranks) ((<= 0 rank 13) (list rank)) (else '())))
        (file-targets! by-rank (cdr piles) space-ranks))))

(define (file-under! by-rank entry ranks)
  (if (pair? ranks)
      (begin (vector-set! by-rank (car ranks) (cons entry (vector-ref by-rank (car ranks))))
             (file-under! by-rank entry (cdr ranks)))))

;; The ranks of which a card of some suit may fill an empty pile. The rules
;; do not change while a search runs, so the look-ahead works them out once
;; before it (search-space-ranks) instead of in every position.
(define search-space-ranks #f)

(define (with-space-ranks thunk)
  (set! search-space-ranks (ranks-filling-space))
  (let ((answer (thunk)))
    (set! search-space-ranks #f)
    answer))

(define (ranks-filling-space)
  (filter (lambda (rank)
            (any (lambda (suit) (tableau-fits? (make-visible (make-card rank suit)) #f))
                 (list club diamond heart spade)))
          (iota 13 1)))

;; The moves of every slot of sources onto the targets filed by rank
;; (targets-by-rank), consed onto out in reverse order.
(define (moves-from sources by-rank out)
  (if (null? sources)
      out
      (let* ((from (car sources))
             (cards (get-cards from))
             (pile? (member from tableau))
             (counts (cond (pile? (run-counts from cards))
                           ((and (pair? cards) (klondike-movable? from (list (car cards)))) '(1))
                           (else '()))))
        (moves-from (cdr sources) by-rank (moves-of-counts from cards counts by-rank out)))))

;; The tableau-counts of the cards last seen on each slot, by slot id, with
;; those cards, the last two lists of each: a search reads the same piles in
;; position after position, and its positions share the lists of the piles
;; a move left alone.
(define counts-seen (make-vector 32 '()))

(define (run-counts from cards)
  (let* ((seen (if (< from 32) (vector-ref counts-seen from) '()))
         (known (cond ((null? seen) #f)
                      ((eq? (caar seen) cards) (car seen))
                      ((and (pair? (cdr seen)) (eq? (caadr seen) cards)) (cadr seen))
                      (else #f))))
    (if known
        (cdr known)
        (let ((counts (tableau-counts from)))
          (if (< from 32)
              (vector-set! counts-seen from (cons (cons cards counts)
                                                  (if (pair? seen) (list (car seen)) '()))))
          counts))))

(define (moves-of-counts from cards counts by-rank out)
  (if (null? counts)
      out
      (let* ((bottom (list-ref cards (- (car counts) 1)))
             (tops (vector-ref by-rank (get-rank bottom))))
        (moves-of-counts from cards (cdr counts) by-rank
                         (if (null? tops) out (moves-onto from (car counts) bottom tops out))))))

;; The counts tableau-counts gives are runs that may be lifted (and a card
;; of another pile was asked of the rules above), so the cards go wherever
;; the lowest fits. Whether it fits an empty pile is asked once, at the
;; first.
(define (moves-onto from n bottom tops out)
  (let loop ((tops tops) (space-fits 'unknown) (out out))
    (cond ((null? tops) out)
          ((= (caar tops) from) (loop (cdr tops) space-fits out))
          ((cdar tops)
           (loop (cdr tops) space-fits
                 (if (tableau-fits? bottom (cdar tops)) (cons (make-move from n (caar tops)) out) out)))
          (else
           (let ((fits (if (eq? space-fits 'unknown) (tableau-fits? bottom #f) space-fits)))
             (loop (cdr tops) fits (if fits (cons (make-move from n (caar tops)) out) out)))))))

;; The first move of a run of a pile of sources onto a pile of targets for
;; which (good? move) holds, trying sources, then counts, then targets in
;; order; or #f. The hint's rules of thumb ask it instead of trying every
;; run on every pile.
(define (tableau-move sources targets good?)
  (find good? (reverse (moves-from sources (targets-by-rank targets) '()))))

(define (search-play! move)
  (apply-move! move)
  (flip-top-card! (move-from move)))

;; A top card of the tableau or waste that could go home and was not home
;; when the search began. Cards are told apart by number for the search's
;; tables: (+ (* 4 rank) suit), 0 for no card. With two decks a card's twin
;; may have been home from the start: the card counts unless a copy has
;; come off the foundations since (fewer copies home than at the start).
(define (card-number card) (if card (+ (* 4 (get-rank card)) (get-suit card)) 0))

(define search-home-counts (make-vector 56 0))
(define search-twins #f)

(define (newly-homeable? card homes)
  (and card (face-up? card)
       (let* ((n (card-number card))
              (home-then (vector-ref search-home-counts n)))
         (and (or (= home-then 0) search-twins)
              (any (lambda (top) (foundation-fits? card top)) homes)
              (or (= home-then 0) (>= (copies-home n) home-then))))))

(define (copies-home n)
  (count-if (lambda (card) (= (card-number card) n)) (append-map get-cards foundations)))

;; A card the stock or waste can bring up fits a tableau pile. The stock
;; does not change in the search, and the waste only loses cards, so the
;; cards worked out where the search began serve while the waste is whole;
;; and then what they make of each top card is kept, by its number.
(define search-stock-cards '())
(define search-waste-count 0)
(define search-top-fits (make-vector 56 'unknown))

(define (stock-card-fits? top cards)
  (any (lambda (card) (tableau-fits? (make-visible card) top)) cards))

(define (stock-card-fits-top? top whole?)
  (if whole?
      (let* ((n (card-number top))
             (known (vector-ref search-top-fits n)))
        (if (eq? known 'unknown)
            (let ((fits (stock-card-fits? top search-stock-cards)))
              (vector-set! search-top-fits n fits)
              fits)
            known))
      (stock-card-fits? top (reachable-stock-cards))))

(define (stock-card-fits-tableau? tops)
  (and (>= waste 0)
       (let ((whole? (= (card-count waste) search-waste-count)))
         (any (lambda (top) (stock-card-fits-top? top whole?)) tops))
       #t))

;; Cards home, and far above them what the single-move end test counts: a
;; card turned up, a pile emptied, a card free to go home, a stock card with
;; somewhere to go. Taking every card back would not outweigh one of these.
;; Each top card is read once.
(define (line-measure)
  (let ((homes (map top-card foundations))
        (tops (map top-card tableau)))
    (+ (total-cards foundations)
       (* 200 (+ (count-if not tops)
                 (- (face-down-total tableau 0))
                 (count-if (lambda (card) (newly-homeable? card homes))
                           (if (>= waste 0) (cons (top-card waste) tops) tops))
                 (if (stock-card-fits-tableau? tops) 1 0))))))

;; Face-down cards lie below the face-up ones: a pile's are its cards
;; after its face-up run.
(define (face-down-total piles n)
  (if (null? piles)
      n
      (face-down-total (cdr piles) (+ n (face-down-below (get-cards (car piles)))))))

(define (face-down-below cards)
  (cond ((null? cards) 0)
        ((face-up? (car cards)) (face-down-below (cdr cards)))
        (else (length cards))))

;; The first move of a shortest line to what the end test counts, or #f.
;; The end test, the Deal button and the hint ask in the same position, and
;; undo asks again in the one before: the answers for the last few
;; positions are kept, newest first, as (position . answer).
(define line-cache '())

(define (line-move)
  (and (takes-back?)
       (let* ((position (cons (list FLIP-COUNTER deal-three returned-card)
                              (map get-cards (iota SLOT-COUNT))))
              (known (assoc position line-cache)))
         (if known
             (cdr known)
             (let ((found (search-line)))
               (set! line-cache (cons (cons position found)
                                      (list-head line-cache (min 7 (length line-cache)))))
               found)))))

;; The line never loses what the single moves count (a pile emptied, a card
;; turned up): the hint's own rules of thumb gain only those, so the line
;; and the rules of thumb cannot undo each other's steps and go round; it
;; may take cards back from the foundations on the way.
(define (search-line)
  (vector-fill! search-home-counts 0)
  (set! search-twins (> (apply + (map card-count (iota SLOT-COUNT))) 52))
  (for-each (lambda (card)
              (let ((n (card-number card)))
                (vector-set! search-home-counts n (+ 1 (vector-ref search-home-counts n)))))
            (append (if returned-card (list returned-card) '())
                    (append-map get-cards foundations)))
  (vector-fill! search-top-fits 'unknown)
  (set! search-waste-count (if (>= waste 0) (card-count waste) 0))
  (set! search-stock-cards (if (>= waste 0) (reachable-stock-cards) '()))
  (let* ((now (line-measure))
         (found (with-space-ranks
                 (lambda () (search-progress (line-search) 'goal now 'floor (- now 100))))))
    (and (pair? found) found)))

;;; Looking ahead through the stock ---------------------------------------------
;;;
;;; For games of this family that end once no line of moves, Deal among them,
;;; can bring another card home, even with cards left in the stock (Whitehead,
;;; Australian Patience): their end test asks home-ahead?. Klondike's own end
;;; test asks it once nothing more can be dealt (home-in-reach?).

;; A card the foundations want next comes to the top of the waste by dealing
;; alone: one from the stock, or from the waste while it may be turned over.
(define (wanted-card-dealt?)
  (let ((homes (map top-card foundations)))
    (any (lambda (card)
           (let ((card (make-visible card)))
             (any (lambda (top) (foundation-fits? card top)) homes)))
         (append (get-cards stock) (if (redeal-allowed?) (get-cards waste) '())))))

;; The most positions the look-ahead may see.
(define ahead-cap 200)

;; The look-ahead through the stock, for a line that brings a card home; the
;; piles of the tableau count as alike: their order does not matter.
(define (ahead-search)
  (searcher 'slots (append (list stock waste) foundations (list tableau))
            'moves ahead-moves 'play ahead-play! 'measure home-total 'cap ahead-cap))

(define (home-total) (total-cards foundations))

;; Deal is a move of the stock's top card onto the waste in the search.
(define (ahead-moves)
  (append (home-moves-of (play-sources))
          (into-one-space (search-moves))
          (if (klondike-dealable?) (list (make-move stock 1 waste)) '())))

;; The look-ahead counts the piles of the tableau in any order as one
;; position, so of the moves into an empty pile only those into the first
;; are kept, and none that moves a whole pile: it would only change that
;; order.
(define (into-one-space moves)
  (let ((space (find empty-slot? tableau)))
    (if space
        (filter (lambda (move)
                  (or (not (empty-slot? (move-to move)))
                      (and (= (move-to move) space)
                           (not (and (member (move-from move) tableau)
                                     (= (move-count move) (card-count (move-from move))))))))
                moves)
        moves)))

;; Each top card of sources that can go home, onto the first foundation
;; that takes it: foundations that take the same card are alike to the
;; look-ahead. Each foundation's top is read once per position.
(define (home-moves-of sources)
  (let ((homes (map (lambda (f) (cons f (top-card f))) foundations)))
    (append-map (lambda (from)
                  (let* ((card (top-card from))
                         (home (and card (face-up? card) (klondike-movable? from (list card))
                                    (find (lambda (h) (foundation-fits? card (cdr h))) homes))))
                    (if home (list (make-move from 1 (car home))) '())))
                sources)))

(define (ahead-play! move)
  (cond ((not (= (move-from move) stock)) (search-play! move))
        ((empty-slot? stock) (turn-waste-over! waste stock))
        (else (turn-cards! stock waste (deal-size)))))

;; The Deal button, the end test and the hint ask in the same position after
;; every move: the last answer is kept with the position (and the passes
;; made) it was for. The hint asks while it keeps away from positions the
;; game has been in, the end test does not: the search here turns none
;; away, so that both get the same answer.
(define (home-ahead?)
  (or (foundation-move)
      (wanted-card-dealt?)
      (remembered 'home-ahead (cons (list FLIP-COUNTER deal-three) (all-cards))
                  (lambda ()
                    (without-avoiding
                     (lambda () (with-space-ranks (lambda () (progress-possible? (ahead-search))))))))))

;; While the stock can still be dealt, a dealt card may change what the
;; table can do; after that, the look-ahead settles whether a card can
;; still go home.
(define (home-in-reach?) (or (klondike-dealable?) (home-ahead?)))

;;; Hint ----------------------------------------------------------------------

(define (klondike-slot-name slot)
  (cond ((member slot foundations) "an empty foundation")
        ((member slot tableau) "an empty tableau pile")
        (else "an empty pile")))

(define (low-card? move) (<= (get-rank (car (move-cards move))) 2))

;; Tableau moves that turn up a card, the pile with most face-down cards first.
(define (revealing-move)
  (let ((sources (sort tableau (lambda (a b) (> (face-down-count a) (face-down-count b))))))
    (tableau-move sources (filter (lambda (s) (not (empty-slot? s))) tableau) reveals?)))

(define (king-to-empty-move) (tableau-move tableau (empty-slots tableau) reveals?))

(define (waste-to-tableau-move)
  (find-move (list waste) top-one tableau klondike-legal? (lambda (m) #t)))

;; Once nothing more can be dealt, laying the waste's top card on the tableau
;; gains nothing by itself: it is worth it when a card can then go home, a
;; move between piles becomes worth making, or the next waste card can do the
;; same in turn. Empty piles are alike, so one of them is tried. Past depth
;; steps it answers yes: the game stays on rather than end too soon.
(define (waste-leads-on? depth)
  (let ((card (top-card waste)))
    (and card
         (or (= depth 0)
             (any (lambda (to)
                    (look-after-move search-play! (make-move waste 1 to)
                                     (lambda (p) (and (or (foundation-move) (useful-tableau-move)
                                                          (waste-leads-on? (- depth 1)))
                                                      #t))))
                  (waste-targets card))))))

(define (waste-targets card)
  (let ((fits (filter (lambda (to) (klondike-legal? waste (list card) to)) tableau)))
    (append (filter (lambda (to) (not (empty-slot? to))) fits)
            (let ((empty (filter empty-slot? fits))) (if (pair? empty) (list (car empty)) '())))))

;; A card home, but not the one just taken back while it still lies where it
;; was put: the line it was taken back for comes first.
(define (home-move . good)
  (let ((good? (if (pair? good) (car good) (lambda (m) #t))))
    (foundation-move (lambda (m)
                       (and (not (and returned-card
                                      (equal? (top-card (move-from m)) returned-card)))
                            (good? m))))))

;; The game's own order of moves to hint.
(define (klondike-hint-move)
  (or (home-move low-card?)
      (home-move uncovers?)
      (home-move)
      (revealing-move)
      (king-to-empty-move)
      (waste-to-tableau-move)
      (useful-tableau-move)))

(define (deal-hint-text)
  (if deal-three
      "Deal the next three cards from the stock."
      "Deal a new card from the stock."))


;; The hint of a game that takes no card back from a foundation, and so
;; needs no look-ahead to keep its hints from going round: move, or else
;; what is left to do.
(define (single-move-hint move)
  (cond (move (hint-for-move move klondike-slot-name))
        ((game-ended?) (no-move-hint))
        ((not (empty-slot? stock)) (hint-text (deal-hint-text)))
        ((klondike-dealable?) (hint-text "Turn the waste back over into the stock."))
        (else (no-move-hint))))

;; The move leaves a face-up card on top that the moved cards were not built
;; on: a buried card comes free.
(define (frees-face-up-card? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move))))
    (and (pair? rest) (face-up? (car rest))
         (not (tableau-fits? (last (move-cards move)) (car rest))))))

;; An order of moves to hint where face-up cards lie buried under others:
;; such a card is freed before a king goes to an empty pile.
(define (freeing-hint-move)
  (or (foundation-move low-card?)
      (foundation-move)
      (revealing-move)
      (find-move tableau tableau-counts tableau klondike-legal? frees-face-up-card?)
      (king-to-empty-move)
      (waste-to-tableau-move)
      (useful-tableau-move)))

;; No hint leads back to a position the game has been in (every slot's
;; cards tell them apart): a line may take a card back from a foundation,
;; and the rules of thumb would send it home again, or its twin.
(define (hint-slots) (iota SLOT-COUNT))

;; The move, unless it leads back.
(define (fresh move) (and move (not (leads-back? (line-search) move)) move))

;; A line the look-ahead found, kept for the position (the end test's,
;; found kept from first moves that lead back); when the position was
;; reached another way since, and that line's first move leads back, a
;; line found again.
(define (fresh-line-move)
  (let ((move (line-move)))
    (and move (or (fresh move) (search-line)))))

;; The waste's top card onto a pile it fits, where that leads somewhere new.
(define (fresh-waste-move)
  (let ((card (top-card waste)))
    (and card
         (find (lambda (move) (fresh move))
               (map (lambda (to) (make-move waste 1 to))
                    (filter (lambda (to) (klondike-legal? waste (list card) to))
                            (append foundations tableau)))))))

;; A card the stock can bring up (dealing, and turning the waste over when
;; that is allowed) goes on a pile it fits, leading somewhere new. Deal is
;; asked for only then, so the hints never deal round and round.
(define (fresh-stock-card?)
  (any (lambda (card)
         (let ((card (make-visible card)))
           (any (lambda (to) (and (fits-pile? card to) (not (stock-play-leads-back? card to))))
                (append foundations tableau))))
       (reachable-stock-cards)))

(define (fits-pile? card to)
  (if (member to foundations)
      (foundation-fits? card (top-card to))
      (tableau-fits? card (top-card to))))

(define (stock-play-leads-back? card to)
  (let ((avoid (search-avoid)))
    (and avoid
         (look-after-move (lambda (move) (deal-up! card) (search-play! move))
                          (make-move waste 1 to)
                          (lambda (p) (and (avoid p) #t))))))

;; Deals, as Deal does, until card lies on top of the waste.
(define (deal-up! card)
  (let loop ((left (* 2 (+ 1 (card-count stock) (card-count waste)))))
    (cond ((and (top-card waste) (equal? (make-visible (top-card waste)) card)) #t)
          ((= left 0) #f)
          ((empty-slot? stock) (turn-waste-over! waste stock) (loop (- left 1)))
          (else (turn-cards! stock waste (deal-size)) (loop (- left 1))))))

;; The move the hint offers, or #f: the game's moves first; then, unless the
;; stock can still bring a card that fits, a line the look-ahead found or a
;; card home (the card just taken back too, if nothing else is left to do
;; for it). None of them leads back.
(define (offered-move)
  (or (fresh (klondike-hint-move))
      (fresh-waste-move)
      (and (not (fresh-stock-card?))
           (or (fresh-line-move) (fresh (foundation-move))))))

;; When nothing new is left to do, not even by dealing, a card that can go
;; home is sent there, though it leads back (see game-over).
(define (hint)
  (avoiding (hint-slots)
            (lambda ()
              (let ((move (and (home-in-reach?) (offered-move))))
                (cond (move (hint-for-move move klondike-slot-name))
                      ((and (home-in-reach?) (fresh-stock-card?))
                       (hint-text (if (empty-slot? stock)
                                      "Turn the waste back over into the stock."
                                      (deal-hint-text))))
                      ((foundation-move) (hint-for-move (foundation-move) klondike-slot-name))
                      (else (no-move-hint)))))))

;; Each callback runs the procedure its name has when the engine calls it, so
;; a game that loads this script and defines a callback again is bound to
;; its own without binding them all again.
(set-features droppable-feature dealable-feature)
(set-lambda (lambda args (apply new-game args))
            (lambda args (apply button-pressed args))
            (lambda args (apply button-released args))
            (lambda args (apply button-clicked args))
            (lambda args (apply button-double-clicked args))
            (lambda args (apply game-over args))
            (lambda args (apply winning-game args))
            (lambda args (apply hint args))
            (lambda args (apply get-options args))
            (lambda args (apply apply-options args))
            (lambda args (apply timeout args))
            (lambda args (apply droppable args))
            (lambda args (apply deal-offered? args)))
