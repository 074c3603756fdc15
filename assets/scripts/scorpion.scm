;;; Scorpion: seven piles of seven build down in suit; any face-up card moves
;;; with everything on it; a king-to-ace suit assembled on a pile goes to a
;;; foundation. The three cards of the stock are dealt once onto the first
;;; three piles.

;;; Layout (ids are set by new-game).
(define stock 0)
(define foundations '(1 2 3 4))
(define tableau '(5 6 7 8 9 10 11))

(define (scorpion-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! foundations (add-pile-row 4 3 0 'normal 'foundation))
  (set! tableau (add-pile-row 7 0 1 'expanded 'tableau)))

;; Seven cards a pile; in the first four the lowest three lie face down.
(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (scorpion-layout)
  (for-each (lambda (pile n)
              (if (< n 4)
                  (begin (deal-face-down! pile 3) (deal-face-up! pile 4))
                  (deal-face-up! pile 7)))
            tableau (iota 7))
  (deal-rest-face-down! stock)
  (scorpion-after-move)
  (list 7 4))

;;; Rules -----------------------------------------------------------------------

;; Any face-up card may be lifted with all the cards on it.
(define (scorpion-movable? slot cards)
  (and (member slot tableau) (all-face-up? cards)))

;; Thirteen cards of one suit, ace on top down to the king.
(define (complete-suit? cards)
  (and (= (length cards) 13)
       (= (get-rank (car cards)) ace)
       (same-suit-run? cards)))

;; May a group whose lowest card is base go onto a pile whose top is top?
(define (scorpion-fits? base top)
  (if top
      (fits-down-in-suit? base top)
      (= (get-rank base) king)))

(define (scorpion-legal? from cards to)
  (and (not (= from to))
       (scorpion-movable? from cards)
       (cond ((member to foundations) (and (empty-slot? to) (complete-suit? cards)))
             ((member to tableau) (scorpion-fits? (last cards) (top-card to)))
             (else #f))))

;; An ace on top is looked at first: most piles have none.
(define (suit-on-top? pile)
  (let ((cards (get-cards pile)))
    (and (pair? cards) (= (get-rank (car cards)) ace)
         (>= (length cards) 13) (complete-suit? (list-head cards 13)))))

;; Finished suits leave the tableau for the foundations.
(define (collect-suits!)
  (let ((pile (find suit-on-top? tableau))
        (home (find empty-slot? foundations)))
    (if (and pile home)
        (begin (move-cards! pile home 13)
               (flip-top-card! pile)
               (collect-suits!)))))

;; Cards lying face up on the card of their suit one rank higher.
(define (pairs-in cards)
  (if (or (null? cards) (null? (cdr cards)))
      0
      (+ (if (and (face-up? (car cards)) (face-up? (cadr cards))
                  (fits-down-in-suit? (car cards) (cadr cards)))
             1 0)
         (pairs-in (cdr cards)))))

(define (scorpion-score)
  (+ (total-cards foundations)
     (sum (map (lambda (pile) (pairs-in (get-cards pile))) tableau))))

(define (scorpion-after-move)
  (flip-tops! tableau)
  (collect-suits!)
  (set-score! (scorpion-score))
  (set-statusbar-message
   (string-append "Stock left: " (number->string (card-count stock)))))

;; The stock goes out once, a card onto each of the first three piles.
(define (scorpion-deal)
  (and (not (empty-slot? stock))
       (begin (deal-to-piles! stock (list-head tableau 3))
              (scorpion-after-move)
              #t)))

(define (do-deal-next-cards) (scorpion-deal))
(define (scorpion-dealable?) (not (empty-slot? stock)))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (scorpion-movable? slot cards))

(define (button-released from cards to)
  (drop-cards! scorpion-legal? scorpion-after-move from cards to))

(define (droppable from cards to) (scorpion-legal? from cards to))

(define (button-clicked slot)
  (and (= slot stock) (scorpion-deal)))

(define (button-double-clicked slot) #f)

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or the stock is out and only pointless
;; moves are left: the search sees every position the useful moves reach,
;; and none raises the score (every useful move onto a card joins a pair,
;; so this is where no card can join another any more, and only king
;; groups could shuttle between empty piles). Where the search runs out of
;; room first, the game goes on.
(define (game-over)
  (and (not (game-won?))
       (or (scorpion-dealable?)
           (and (pair? (search-moves))
                (progress-possible? (scorpion-search) 'measure scorpion-score)))
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

;; A legal tableau move with what the searches ask about it.
(define (make-candidate from n to moved rest onto) (vector from n to moved rest onto))
(define (cand-to c) (vector-ref c 2))
(define (cand-rest c) (vector-ref c 4))   ; what stays on the source pile
(define (cand-onto c) (vector-ref c 5))   ; the target's cards
(define (cand-move c) (make-move (vector-ref c 0) (vector-ref c 1) (vector-ref c 2)))

;; Every legal move between tableau piles, sources in order, deepest card
;; first. Each pile is read once: the engine hands out a fresh list at every
;; read of a slot.
(define (scorpion-candidates)
  (let ((piles (map (lambda (p) (cons p (get-cards p))) tableau)))
    (append-map
     (lambda (source)
       (let* ((cards (cdr source))
              (lifts (count-if face-up? cards)))
         (let lift ((n lifts) (found '()))
           (if (= n 0)
               found
               (let* ((moved (list-head cards n))
                      (base (last moved))
                      (fits (filter (lambda (target)
                                      (and (not (= (car target) (car source)))
                                           (scorpion-fits? base (and (pair? (cdr target))
                                                                     (cadr target)))))
                                    piles)))
                 (lift (- n 1)
                       (append found
                               (map (lambda (target)
                                      (make-candidate (car source) n (car target) moved
                                                      (list-tail cards n) (cdr target)))
                                    fits))))))))
     piles)))

(define (reveals? c)
  (let ((rest (cand-rest c)))
    (and (pair? rest) (not (face-up? (car rest))))))

(define (to-space? c) (null? (cand-onto c)))


;;; Searching ahead -----------------------------------------------------------

;; In a single deck each card follows just one card, so a card lying on the
;; one it follows has nowhere else to go, and a king goes only to an empty
;; pile. The useful moves are those onto a card, each joining a new pair,
;; and those of a king into an empty pile off cards, bringing it to the
;; bottom of a pile for good: no line of them comes round, and the end test
;; can search them all.

;; Positions the end test may look at; a search this size stays within a few
;; tens of milliseconds. Past it the deal counts as still in play.
(define search-cap 200)

(define (search-slots) (append tableau foundations))

;; Useful moves, of those into an empty pile only the ones into the first:
;; the others differ from them only by the order of the piles. A card other
;; than a king can go only onto the one card it follows, so the piles are
;; found by the card on top of them, from a table made once per position.
(define (search-moves)
  (let ((piles (map (lambda (p) (cons p (get-cards p))) tableau))
        (onto (make-vector 56 #f)))       ; by card: the pile it lies on top of
    (for-each (lambda (p) (if (pair? (cdr p)) (vector-set! onto (card-index (cadr p)) (car p))))
              piles)
    (let ((space (find-space piles)))
      (append-map (lambda (p) (pile-moves (car p) (cdr p) 1 onto space '())) piles))))

(define (card-index card) (+ (* 14 (get-suit card)) (get-rank card)))

(define (find-space piles)
  (cond ((null? piles) #f)
        ((null? (cdar piles)) (caar piles))
        (else (find-space (cdr piles)))))

;; The useful moves that lift the face-up cards of from, from the top card
;; (n cards lifted) down, last found first.
(define (pile-moves from cards n onto space found)
  (if (or (null? cards) (not (face-up? (car cards))))
      found
      (let* ((card (car cards))
             (to (if (= (get-rank card) king)
                     (and (pair? (cdr cards)) space)
                     (vector-ref onto (+ (card-index card) 1)))))
        (pile-moves from (cdr cards) (+ n 1) onto space
                    (if (and to (not (= to from))) (cons (make-move from n to) found) found)))))

;; Only the pile a move leaves can show a face-down card after it. A
;; finished suit can show on either pile: on the one the move reaches, or
;; on the one it leaves, where it lay under the cards lifted off.
(define (search-play! move)
  (apply-move! move)
  (flip-top-card! (move-from move))
  (if (or (suit-on-top? (move-to move)) (suit-on-top? (move-from move)))
      (collect-suits!)))

(define (home-count) (total-cards foundations))

;; The end test's search: the useful moves, cards home as progress.
(define (scorpion-search)
  (searcher 'slots (search-slots) 'moves search-moves 'play search-play! 'measure home-count
            'cap search-cap))

;; The target's run of its suit reaches down to a king.
(define (extends-king-run? c)
  (let* ((onto (cand-onto c))
         (n (run-length onto fits-down-in-suit?)))
    (and (> n 0) (= (get-rank (list-ref onto (- n 1))) king))))

(define (frees-face-down? c)
  (any (lambda (card) (not (face-up? card))) (cand-rest c)))

(define (scorpion-slot-name slot)
  (if (member slot foundations) "an empty foundation" "an empty tableau pile"))

(define (scorpion-hint-move)
  (let* ((candidates (scorpion-candidates))
         (pick (lambda (good?) (find good? candidates)))
         (found (or (pick reveals?)
                    (pick (lambda (c) (and (not (to-space? c)) (extends-king-run? c))))
                    (pick (lambda (c) (and (to-space? c) (frees-face-down? c))))
                    (pick (lambda (c) (and (to-space? c) (pair? (cand-rest c)))))
                    (pick (lambda (c) (not (to-space? c)))))))
    (and found (cand-move found))))

;; Once the game is over no move is named, though a king could still
;; shuttle between empty piles.
(define (hint)
  (let ((move (and (not (game-ended?)) (scorpion-hint-move))))
    (cond (move (hint-for-move move scorpion-slot-name))
          ((scorpion-dealable?) (hint-text "Deal the three stock cards onto the first three piles."))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable scorpion-dealable?)
