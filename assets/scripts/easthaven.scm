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
;; on top go home.
(define (useful-tableau-move? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move)))
        (moved (last (move-cards move))))
    (cond ((null? rest) (not (empty-slot? (move-to move))))
          ((not (face-up? (car rest))) #t)
          ((not (tableau-fits? moved (car rest))) #t)
          (else (and (foundation-for (car rest) foundations) #t)))))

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
      (find-move tableau tableau-counts tableau klondike-legal? empties-pile?)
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
          (else (hint-text no-moves-text)))))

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

(define (home-count) (total-cards foundations))

;; Twice the cards home, and one more while a card on top of a pile can go
;; home next: a line is seen to reach one more card home a move sooner.
(define (home-ahead)
  (let ((homes (map top-card foundations)))
    (+ (* 2 (home-count))
       (if (any (lambda (pile)
                  (let ((card (top-card pile)))
                    (and card (face-up? card)
                         (any (lambda (top) (foundation-fits? card top)) homes))))
                tableau)
           1
           0))))

(define (endgame-play! move)
  (apply-move! move)
  (flip-top-card! (move-from move)))

;; The hint never leads back to a position the game has been in: with cards
;; taken back and sent home again, lines that aim at the most cards home
;; could otherwise go round. The end test's move stands when it does not
;; lead back; else the same searches run turning such first moves away, and
;; only when they find nothing is the end test's move named all the same.
(define (hint-endgame-move)
  (let ((move (without-avoiding endgame-move)))
    (avoiding (endgame-slots)
              (lambda ()
                (if (or (not move) (not (leads-back? endgame-play! move)))
                    move
                    (or (find-endgame-move) move))))))

;; A move that does not lead back to a position turned away, or #f.
(define (fresh-or-false move) (and move (not (leads-back? endgame-play! move)) move))

;;; Every legal move, but of moves that lead to the same position with the
;;; piles in another order, only one: cards go to the first empty pile
;;; only, and a pile never moves whole to an empty one. A run can go onto a
;;; card in one way at most, found from the ranks.

;; The move, in a list, when ok; else the empty list.
(define (move-if ok from count to) (if ok (list (make-move from count to)) '()))

(define (endgame-moves)
  (let* ((piles (map (lambda (p) (cons p (get-cards p))) tableau))
         (space (find (lambda (pile) (null? (cdr pile))) piles))
         (built (filter (lambda (pile) (pair? (cdr pile))) piles)))
    (append (append-map home-moves built)
            (append-map (lambda (home) (take-back-moves home built space)) foundations)
            (append-map (lambda (pile) (pile-moves pile built space)) built))))

(define (home-moves pile)
  (let ((home (and (face-up? (cadr pile)) (foundation-for (cadr pile) foundations))))
    (move-if home (car pile) 1 home)))

;; The top card of a foundation onto every pile it fits.
(define (take-back-moves home built space)
  (let ((card (top-card home)))
    (if card
        (append (append-map (lambda (pile) (move-if (tableau-fits? card (cadr pile)) home 1 (car pile)))
                            built)
                (move-if (and space (tableau-fits? card #f)) home 1 (and space (car space))))
        '())))

;; Part or all of the pile's run onto a pile whose top takes it and, while
;; some cards stay behind, to the first empty pile.
(define (pile-moves pile built space)
  (let* ((from (car pile))
         (cards (cdr pile))
         (counts (tableau-counts from))
         (n (length counts))
         (low (get-rank (car cards))))
    (append
     (append-map (lambda (target)
                   (let ((count (- (get-rank (cadr target)) low)))
                     (move-if (and (not (= (car target) from)) (<= 1 count n)
                                   (tableau-fits? (list-ref cards (- count 1)) (cadr target)))
                              from count (car target))))
                 built)
     (if space
         (append-map (lambda (count)
                       (move-if (and (< count (length cards))
                                     (tableau-fits? (list-ref cards (- count 1)) #f))
                                from count (car space)))
                     counts)
         '()))))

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

(define (search-line measure goal floor cap)
  (let ((found (search-progress (endgame-slots) endgame-moves endgame-play! measure goal floor cap)))
    (and (pair? found) found)))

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
         (found (search-progress (endgame-slots) endgame-moves endgame-play! home-ahead
                                 now #f endgame-cap)))
    (cond ((eq? found 'exhausted) #f)
          ((and (pair? found) (>= now best)) found)
          (else (or (and (> best now) (search-line home-ahead best #f endgame-cap))
                    (fresh-or-false (klondike-hint-move))
                    (let ((rich (endgame-measure)))
                      (search-line endgame-measure rich rich (quotient endgame-cap 2)))
                    (and (pair? found) found)
                    (deep-endgame-move now best))))))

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
(define (deep-endgame-move now best)
  (let ((used 0))
    (let stage ((backs '(1 2 3 4 #f)))
      (let* ((room (- endgame-deep-cap used))
             (line (search-progress-line (endgame-slots)
                                         (lambda () (set! used (+ used 1)) (endgame-moves))
                                         endgame-play! home-ahead best
                                         (and (car backs) (- now (* 2 (car backs))))
                                         (max room 1) now)))
        (cond ((pair? line) (endgame-follow! line))
              ((pair? search-near-line) (endgame-follow! search-near-line))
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
  (and (eq? kept-kings-only kings-only) (fresh-or-false (following-line))))

;; The end test, the Deal button and the hint ask in turn, and undo asks
;; again in the position before: the last few answers are kept with their
;; positions.
(define endgame-cache '())

(define (endgame-move)
  (let* ((position (cons (list kings-only best-home) (map get-cards (iota SLOT-COUNT))))
         (known (assoc position endgame-cache)))
    (if known
        (cdr known)
        (let ((move (and (not (game-won?)) (find-endgame-move))))
          (set! endgame-cache (cons (cons position move)
                                    (list-head endgame-cache (min 3 (length endgame-cache)))))
          move))))

;;; Options -------------------------------------------------------------------------

(define (get-options)
  (list (check-option "Kings only in empty piles" kings-only)))

(define (apply-options options)
  (set! kings-only (option-value options "Kings only in empty piles")))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable deal-offered?)
