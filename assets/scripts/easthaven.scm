;;; Easthaven: seven piles of three cards, the top one face up, and no waste:
;;; the Deal action gives every pile a new card from the stock. The tableau
;;; builds down in alternating colours, runs move together, and an empty
;;; pile takes any card or run (only a King by the option).
;;;
;;; Agnes loads this script for its table and its Deal action.

(load "klondike")

;;; Options: kept across deals, not saved with the position.
(define kings-only #f)      ; only a King or a King's run fills an empty pile

;;; The most cards the foundations have held in this deal: once the stock is
;;; out the hint aims above it, so a card taken back for a line is not just
;;; sent home again.
(def-save-var best-home 0)

(define (klondike-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste -1)           ; no waste: no slot has this id
  (set! foundations (add-pile-row 4 3 0 'normal 'foundation))
  (set! tableau (add-pile-row 7 0 1 'expanded 'tableau)))

(define (new-game)
  (clear-table)
  (set! returned-card #f)
  (set! best-home 0)
  (keep-line! '() #f)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (klondike-layout)
  (for-each (lambda (pile) (deal-face-down! pile 2) (deal-face-up! pile 1)) tableau)
  (deal-rest-face-down! stock)
  (klondike-after-move)
  (list 7 4))

;;; Rules -------------------------------------------------------------------------

(define (empty-tableau-accepts? card)
  (or (not kings-only) (= (get-rank card) king)))

(define (play-sources) tableau)

(define (klondike-status)
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock)))))

;; Deal: one card face up onto every pile, left to right, empty ones too.
(define (klondike-deal)
  (and (not (empty-slot? stock))
       (begin (deal-to-piles! stock tableau)
              (klondike-after-move)
              #t)))

(define (klondike-dealable?) (not (empty-slot? stock)))

;; A move between piles is worth making when it turns up a card, empties a
;; pile, takes cards off one they were not built on, or lets the card left
;; on top go home: every Deal lays face-up cards on others they do not fit.
(define useful-tableau-move? useful-open-tableau-move?)

(define base-after-move klondike-after-move)
(define (klondike-after-move)
  (base-after-move)
  (set! best-home (max best-home (total-cards foundations))))

;; The game goes on while the stock has cards, a card can go home, or the
;; hint has a move (see The end below).
(define (game-over)
  (and (not (game-won?))
       (or (not (empty-slot? stock))
           (foundation-move)
           (endgame-move))
       #t))

;;; Hint ----------------------------------------------------------------------------

(define (empties-pile? move)
  (and (= (move-count move) (card-count (move-from move)))
       (not (empty-slot? (move-to move)))))

(define (klondike-hint-move)
  (or (home-move)
      (revealing-move)
      (tableau-move tableau tableau empties-pile?)
      (useful-tableau-move)))

(define (deal-hint-text) "Deal a new card onto every pile.")

;; While the stock has cards, the rules of thumb above and then Deal: each
;; of them sends a card home, turns one up, empties a pile, takes cards off
;; one they do not fit or frees a card to go home, and no later one undoes
;; them. With the stock out, the search that ends the game picks the move.
(define (hint)
  (let ((move (if (empty-slot? stock) (hint-endgame-move) (klondike-hint-move))))
    (cond (move (hint-for-move move klondike-slot-name))
          ((not (empty-slot? stock)) (hint-text (deal-hint-text)))
          (else (no-move-hint)))))

;;; The end -------------------------------------------------------------------------
;;;
;;; With the stock out only the cards on the table are left to play: the game
;;; goes on while the hint has a move, and the hint offers only the first
;;; step of a line that puts one more card home, cards taken back from the
;;; foundations among its moves, or, where the search runs out of room
;;; before it finds one, a step up a finer measure. Moves that only shift
;;; cards between equal places do neither, so a deal left with them ends.

;; The most positions one search may see.
(define endgame-cap 120)

;; Piles of the tableau play alike: their order does not tell positions
;; apart, so a pile moved whole to an empty one leads nowhere new.
(define (endgame-slots) (append foundations (list tableau)))

(define (home-count) (caddr (homes-read)))

;; What the foundations take (the library's foundation-needs) and the cards
;; they hold, kept with the lists of the foundations they were read from: a
;; search asks in every position it meets, and moves cards between piles far
;; more often than home or back.
(define homes-kept (list '() #f 0))

(define (homes-read)
  (let ((homes (map get-cards foundations)))
    (if (and (pair? (car homes-kept)) (every eq? homes (car homes-kept)))
        homes-kept
        (begin (set! homes-kept (list homes (foundation-needs foundations) (sum (map length homes))))
               homes-kept))))

;; Twice the cards home, and one more while a card on top of a pile can go
;; home next: a line is seen to reach one more card home a move sooner.
(define (home-ahead)
  (let ((homes (homes-read)))
    (+ (* 2 (caddr homes)) (if (top-goes-home? tableau (car (cadr homes))) 1 0))))

;; need: the rank each suit's foundation takes next, by suit. A search asks
;; this of every position it meets, so the card's rank and suit are read
;; straight off the card (car, cadr).
(define (top-goes-home? piles need)
  (let loop ((piles piles))
    (and (pair? piles)
         (let ((cards (get-cards (car piles))))
           (if (and (pair? cards) (face-up? (car cards)) (= (caar cards) (vector-ref need (cadar cards))))
               #t
               (loop (cdr piles)))))))

;; The foundation card goes onto next by the needs the library's
;; foundation-needs read once for a position, or #f.
(define (home-by-needs card needs)
  (and (= (get-rank card) (vector-ref (car needs) (get-suit card)))
       (vector-ref (cdr needs) (get-suit card))))

(define (endgame-play! move)
  (apply-move! move)
  (flip-top-card! (move-from move)))

;; The search behind the end test and the hint: the tableau's moves and the
;; cards home ahead; each search below names what it sets otherwise.
(define (endgame-search)
  (searcher 'slots (endgame-slots) 'moves endgame-moves 'play endgame-play!
            'measure home-ahead 'cap endgame-cap))

;; The hint never leads back to a position the game has been in: with cards
;; taken back and sent home again, lines that aim at the most cards home
;; could otherwise go round. The end test's move stands when it does not
;; lead back; else the same searches run turning such first moves away, and
;; only when they find nothing is the end test's move named all the same.
(define (hint-endgame-move)
  (let ((move (without-avoiding endgame-move)))
    (avoiding (endgame-slots)
              (lambda ()
                (if (or (not move) (not (leads-back? (endgame-search) move)))
                    move
                    (or (find-endgame-move) move))))))

;; A move that does not lead back to a position turned away, or #f.
(define (fresh-or-false move) (and move (not (leads-back? (endgame-search) move)) move))

;;; Every legal move, but of moves that lead to the same position with the
;;; piles in another order, only one: cards go to the first empty pile
;;; only, and a pile never moves whole to an empty one. A search asks for
;;; the moves of every position it expands, so each pile's top is read once
;;; per position, asked whether it goes home, and filed by the rank of the
;;; card it takes (as Klondike files them), with a mask of those ranks: a
;;; run, whose cards go down one rank at a time, is looked at card by card
;;; only when its ranks meet the mask.

;; The move, in a list, when ok; else the empty list.
(define (move-if ok from count to) (if ok (list (make-move from count to)) '()))

(define (rank-bit rank) (expt 2 rank))

;; The piles are read right to left, so the piles with a card (built) and
;; the moves home (homes) come out left to right.
(define (endgame-moves)
  (let ((by-rank (make-vector 14 '()))
        (needs (cadr (homes-read))))
    (let file ((piles (reverse tableau)) (built '()) (homes '()) (space #f) (wanted 0))
      (if (pair? piles)
          (let* ((pile (car piles)) (top (top-card pile)))
            (if top
                (let ((rank (rank-to-go-on top))
                      (home (and (face-up? top) (home-by-needs top needs))))
                  (vector-set! by-rank rank (cons (cons pile top) (vector-ref by-rank rank)))
                  (file (cdr piles) (cons pile built) (if home (cons (make-move pile 1 home) homes) homes)
                        space
                        (if (= 0 (logand wanted (rank-bit rank))) (+ wanted (rank-bit rank)) wanted)))
                (file (cdr piles) built homes pile wanted)))
          (append homes
                  (append-map (lambda (home) (take-back-moves home by-rank space)) foundations)
                  (append-map (lambda (pile) (pile-moves pile by-rank wanted space)) built))))))

;; The piles filed under rank whose top takes card, as moves of count cards
;; from from, consed onto out.
(define (moves-onto-rank from count card tops out)
  (cond ((null? tops) out)
        ((and (not (= (caar tops) from)) (tableau-fits? card (cdar tops)))
         (moves-onto-rank from count card (cdr tops) (cons (make-move from count (caar tops)) out)))
        (else (moves-onto-rank from count card (cdr tops) out))))

;; The top card of a foundation onto every pile it fits, then into the first
;; empty pile.
(define (take-back-moves home by-rank space)
  (let ((card (top-card home)))
    (if card
        (append (reverse (moves-onto-rank home 1 card (vector-ref by-rank (get-rank card)) '()))
                (move-if (and space (tableau-fits? card #f)) home 1 space))
        '())))

;; Part or all of the pile's run onto every pile that takes one of its cards
;; (one at most: one rank), in the piles' order, and, while some cards stay
;; behind, to the first empty pile, longest first.
(define (pile-moves from by-rank wanted space)
  (let* ((cards (get-cards from))
         (counts (run-counts from cards))
         (n (if (pair? counts) (car counts) 0))
         (low (get-rank (car cards)))
         (onto (if (= 0 (logand wanted (* (- (rank-bit n) 1) (rank-bit low))))
                   '()
                   (run-onto-piles from cards n low by-rank))))
    (append (if (and (pair? onto) (pair? (cdr onto)))
                (sort onto (lambda (a b) (< (move-to a) (move-to b))))
                onto)
            (if space (space-moves from cards n space) '()))))

(define (run-onto-piles from cards n low by-rank)
  (let walk ((run cards) (count 1) (out '()))
    (if (> count n)
        out
        (walk (cdr run) (+ count 1)
              (moves-onto-rank from count (car run) (vector-ref by-rank (+ low count -1)) out)))))

(define (space-moves from cards n space)
  (let walk ((run cards) (count 1) (out '()))
    (if (or (> count n) (null? (cdr run)))
        out
        (walk (cdr run) (+ count 1)
              (if (tableau-fits? (car run) #f) (cons (make-move from count space) out) out)))))

;; Face-up cards lying on a face-up card they do not fit.
(define (misfits cards)
  (if (or (null? cards) (null? (cdr cards)) (not (face-up? (cadr cards))))
      0
      (+ (if (fits-down-alternate? (car cards) (cadr cards)) 0 1) (misfits (cdr cards)))))

;; The finer measure: cards home first, then cards turned up, cards taken
;; off ones they do not fit (even into an empty pile) and piles emptied.
(define (endgame-measure)
  (+ (* 1000 (home-count))
     (* -50 (sum (map face-down-count tableau)))
     (* -30 (sum (map (lambda (pile) (misfits (get-cards pile))) tableau)))
     (* 20 (length (empty-slots tableau)))))

;;; The hint asks again where the end test's move leads back, in the same
;;; position, turning such first moves away: a search the end test found
;;; exhausted there is exhausted then too (it may only lose first moves), so
;;; the hint skips it. Kept for the last position searched, with the rules
;;; and the most cards home it was searched under: (key (name . room) ...),
;;; room being the moves lists the search took, which a skipped deep search
;;; still spends.
(define exhausted-kept (list #f))

(define (endgame-key) (cons (list kings-only best-home) (all-cards)))

;; The room the search named took where it was found exhausted without
;; turning moves away, when the hint now asks in the same position; else #f.
(define (exhausted-before name key)
  (and (search-avoid) (equal? (car exhausted-kept) key)
       (let ((entry (assv name (cdr exhausted-kept)))) (and entry (cdr entry)))))

(define (note-exhausted! name key room)
  (if (not (search-avoid))
      (set! exhausted-kept
            (cons key (cons (cons name room)
                            (if (equal? (car exhausted-kept) key) (cdr exhausted-kept) '()))))))

;; The first move of a line the search named finds, else #f.
(define (endgame-line name key measure goal floor cap)
  (and (not (exhausted-before name key))
       (let ((found (search-progress (endgame-search) 'measure measure 'goal goal 'floor floor 'cap cap)))
         (if (eq? found 'exhausted) (note-exhausted! name key 0))
         (and (pair? found) found))))

;;; A proof that no card can come home again -------------------------------------
;;;
;;; The first card of the tableau to go home is one the foundations take now
;;; (a wanted card): taking cards back lowers a foundation, and only the
;;; cards it gave back fit it again until the wanted card comes. So where no
;;; wanted card can ever come to the top of its pile, the deal is over,
;;; whatever a search of bounded size sees. That is settled without playing:
;;; what may ever happen grows from what is true now, each thing once what
;;; must happen before it may:
;;;   a card comes to the top when the card lying on it now moves away;
;;;   a card moves (the lowest of the cards moved) when it is face up or may
;;;   come to the top, the cards on it now may go with it or move away, and
;;;   a place may take it: a card it fits that may be on top, or an empty
;;;   pile it may fill;
;;;   a pile may be empty when its lowest card may move;
;;;   a foundation card may come back to the tableau when those above it on
;;;   its foundation may, and a place may take it.
;;; A card can only do what these allow, so when no wanted card may come to
;;; the top, none ever does. One more thing holds for the wanted card of a
;;; suit: when it goes home, every card taken back from its own foundation
;;; is home again, so a card put on one of them has moved on to a place of
;;; another kind (or home) by then. Such a card may only be put there when it
;;; has such a place to go on to.

;; The rank a card is built on in the tableau, #f for none; the cards of a
;; run moved together lie on each other by run-joins?.
(define (rank-above card) (and (< (get-rank card) king) (+ (get-rank card) 1)))
(define (run-joins? card onto) (fits-down-alternate? card onto))

;; The numbers of the cards card may be put on in the tableau.
(define (fit-targets card)
  (let ((rank (rank-above card)))
    (if rank
        (map card-number
             (filter (lambda (onto) (tableau-fits? card onto))
                     (map (lambda (suit) (make-visible (make-card rank suit))) '(0 1 2 3))))
        '())))

;; Each card of piles where it lies: the card lying on it (#f for none) and
;; whether it is the lowest of its pile.
(define (placed card above lowest?) (list card above lowest?))
(define (placed-card p) (car p))
(define (placed-above p) (cadr p))
(define (placed-lowest? p) (caddr p))

;; Each pile's cards top first: what may happen to a card follows from what
;; may happen to the one lying on it, so one sweep down a pile carries it
;; all the way, where bottom first it took a sweep per card.
(define (cards-placed piles)
  (append-map (lambda (pile)
                (let loop ((cards (get-cards pile)) (above #f) (out '()))
                  (if (null? cards)
                      (reverse out)
                      (loop (cdr cards) (car cards)
                            (cons (placed (car cards) above (null? (cdr cards))) out)))))
              piles))

;; What may ever happen, from the cards of the tableau (table) and of the
;; foundations that may come back (homes), each as cards-placed gives
;; it, with the cards each may be put on (targets, for both in turn); (parks?
;; card n) says whether card may go on the card numbered n. Returns a vector,
;; by card number, of the cards that may come to the top (a foundation card:
;; back to the tableau), paired with whether a pile may be empty.
(define (what-may-come-up table homes targets parks?)
  (let ((on-top (make-vector 56 #f))
        (moves (make-vector 56 #f))     ; may be the lowest of the cards moved
        (clears (make-vector 56 #f))    ; the cards on it may go with it or away
        (space (any empty-slot? tableau))
        (changed #t))
    (define (flag? v card) (and card (vector-ref v (card-number card))))
    (define (flag! v card)
      (if (not (flag? v card))
          (begin (vector-set! v (card-number card) #t) (set! changed #t))))
    (define (placeable? card fits)
      (or (and space (tableau-fits? card #f))
          (any (lambda (n) (and (vector-ref on-top n) (parks? card n))) fits)))
    (define (settle-table! entries fits)
      (if (null? entries)
          fits
          (let* ((entry (car entries)) (card (placed-card entry)) (above (placed-above entry))
                 (freed (or (not above) (flag? moves above))))
            (if freed (flag! on-top card))
            (if (or freed (and (flag? clears above) (run-joins? above card)))
                (flag! clears card))
            (if (and (not (flag? moves card))
                     (or (face-up? card) (flag? on-top card))
                     (flag? clears card)
                     (placeable? card (car fits)))
                (begin (flag! moves card)
                       (if (placed-lowest? entry) (set! space #t))))
            (settle-table! (cdr entries) (cdr fits)))))
    (define (settle-homes! entries fits)
      (if (pair? entries)
          (let* ((entry (car entries)) (above (placed-above entry)))
            (if (and (or (not above) (flag? on-top above))
                     (placeable? (placed-card entry) (car fits)))
                (flag! on-top (placed-card entry)))
            (settle-homes! (cdr entries) (cdr fits)))))
    (let loop ()
      (if changed
          (begin (set! changed #f)
                 (settle-homes! homes (settle-table! table targets))
                 (loop))))
    (cons on-top space)))

(define (no-card-can-come-home?)
  (let* ((table (cards-placed tableau))
         (homes (if (takes-back?) (cards-placed foundations) '()))
         (targets (map (lambda (entry) (fit-targets (placed-card entry))) (append table homes)))
         (home-suit (make-vector 56 #f))
         (any-place (what-may-come-up table homes targets (lambda (card n) #t)))
         (up? (lambda (found card) (vector-ref (car found) (card-number card)))))
    ;; Somewhere for card to go on to that is not a card of suit's foundation.
    (define (moves-on? card suit)
      (or (vector-ref home-suit (card-number card))  ; a foundation card goes home
          (and (cdr any-place) (tableau-fits? card #f))
          (any (lambda (n) (and (vector-ref (car any-place) n)
                                (not (eqv? (vector-ref home-suit n) suit))))
               (fit-targets card))))
    (define (may-come-up? card)
      (let ((suit (get-suit card)))
        (and (up? any-place card)
             (up? (what-may-come-up table homes targets
                                    (lambda (x n) (or (not (eqv? (vector-ref home-suit n) suit))
                                                      (moves-on? x suit))))
                  card))))
    (for-each (lambda (entry)
                (let ((card (placed-card entry))) (vector-set! home-suit (card-number card) (get-suit card))))
              homes)
    (not (any (lambda (entry)
                (let ((card (placed-card entry)))
                  (and (foundation-for card foundations) (may-come-up? card))))
              table))))

;; The proof above, kept with the position and the rules it was made under:
;; where the end test's move leads back, the hint asks again in the same
;; position, turning such moves away, and the proof does not depend on them.
(define (proved-over?)
  (remembered 'proved-over (cons kings-only (all-cards)) no-card-can-come-home?))

;; The hint's move once the stock is out, #f when the game is over: the
;; first step of a shortest line to more cards home than the foundations
;; have held so far, so that each step brings it nearer and a card taken
;; back on the way does not lower the aim. When the player has taken cards
;; back, or the search ran out of room, a step up the finer measure, which
;; cannot go round either: a rule of thumb (each raises it), or a shorter
;; search for a line that does; then any line to one more card home; last
;; a deeper search (below). A line the deeper search found is followed
;; first, to its end.
(define (find-endgame-move)
  (or (endgame-planned-move) (searched-endgame-move)))

(define (searched-endgame-move)
  (let* ((now (* 2 (home-count)))
         (best (* 2 best-home))
         (found (search-progress (endgame-search) 'goal now))
         (key (endgame-key)))
    (cond ((eq? found 'exhausted) #f)
          ((and (pair? found) (>= now best)) found)
          ((and (not (pair? found)) (proved-over?)) #f)
          (else (or (and (> best now) (endgame-line 'best key home-ahead best #f endgame-cap))
                    (fresh-or-false (klondike-hint-move))
                    (let ((rich (endgame-measure)))
                      (endgame-line 'rich key endgame-measure rich rich (quotient endgame-cap 2)))
                    (and (pair? found) found)
                    (deep-endgame-move now best key))))))

;;; Where the search runs out of room and nothing else is left to offer, the
;;; game would end; a line home may still lie deeper, cards taken back first.
;;; A search that may see many more positions settles it, once: first among
;;; lines that take back at most one card below the cards home now, then
;;; two, three, four, then any number, each within what the earlier ones left of
;;; the room; a smaller search is cheap when it is soon exhausted and finds
;;; a line that takes few back sooner. The line found is kept (the library's
;;; keep-line!) and followed move by move, so the hints along it do not
;;; search again.

;; The most positions the deeper searches may look at between them.
(define endgame-deep-cap 800)

;; The first step of a line above the most cards home so far or, when cards
;; have been taken back since, to one more card home than now; #f when none
;; is found. Where even this search runs out of room the game ends too:
;; going on by moves to positions not seen yet would keep a large dead deal
;; in play for hundreds of moves, each paying for this search again.
(define (deep-endgame-move now best key)
  (let ((used 0))
    (let stage ((backs '(1 2 3 4 #f)))
      (let* ((room (- endgame-deep-cap used))
             (skipped (and (car backs) (exhausted-before (car backs) key)))
             (line (if skipped
                       (begin (set! used (+ used skipped)) 'exhausted)
                       (search-progress-line
                        (endgame-search)
                        'moves (lambda () (set! used (+ used 1)) (endgame-moves))
                        'goal best 'floor (and (car backs) (- now (* 2 (car backs))))
                        'cap (max room 1) 'near now))))
        (if (and (eq? line 'exhausted) (car backs) (not skipped) (not (pair? search-near-line)))
            (note-exhausted! (car backs) key (- used (- endgame-deep-cap room))))
        (cond ((pair? line) (endgame-follow! line))
              ((and (not skipped) (pair? search-near-line)) (endgame-follow! search-near-line))
              ((and (eq? line 'exhausted) (car backs)) (stage (cdr backs)))
              (else #f))))))

;; Keeps the line, with the rules it was found under, and returns its first
;; move.
(define kept-kings-only #f)
(define (endgame-follow! line)
  (keep-line! line (all-cards) endgame-play!)
  (set! kept-kings-only kings-only)
  (car line))

;; The kept line's move for the position on the table, or #f; not one that
;; leads back while the hint keeps away from positions seen.
(define (endgame-planned-move)
  (and (eq? kept-kings-only kings-only) (fresh-following-line (endgame-search))))

;; The end test, the Deal button and the hint ask in turn in the same
;; position: the answer is kept with it and the rules it was found under.
(define (endgame-move)
  (remembered 'endgame-move (cons (list kings-only best-home) (all-cards))
              (lambda () (and (not (game-won?)) (find-endgame-move)))))

;;; Options -------------------------------------------------------------------------

(define (get-options)
  (list (check-option "Kings only in empty piles" kings-only)))

(define (apply-options options)
  (set! kings-only (option-value options "Kings only in empty piles")))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable deal-offered?)
