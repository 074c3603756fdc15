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
  (for-each (lambda (row) (for-each (lambda (pile) (deal-face-up! pile 1)) tableau))
            (iota 5))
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
;; one, then up in suit, round the corner, thirteen cards each. Defined under
;; the library's foundation rule so that foundation-for and auto-play! use it
;; too. A foundation is full when its top card is the one below the base.
(define (chessboard-foundation-fits? card top)
  (let ((base (base-rank)))
    (if top
        (and (same-suit? card top)
             (= (get-rank card) (rank-up (get-rank top)))
             (not (and base (= (get-rank top) (rank-down base)))))
        (or (not base) (= (get-rank card) base)))))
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
       (begin (add-cards! to cards)
              (chess-after-move)
              #t)))

(define (droppable from cards to) (chess-legal? from cards to))

(define (button-clicked slot) #f)

;; A double click sends the top card home.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (member slot tableau) (foundation-for card foundations))))
    (and home
         (begin (move-cards! slot home 1)
                (chess-after-move)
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

(define (top-one slot) (if (empty-slot? slot) '() '(1)))

(define (rest-after move) (list-tail (get-cards (move-from move)) (move-count move)))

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
;; shortest line that puts a card home: following such hints brings the next
;; card home one step nearer each time, so they never go round in a circle.
(define (hint)
  (let* ((found (or (base-move) (chess-search)))
         (move (cond ((pair? found) found)
                     ((eq? found 'exhausted) #f)
                     (else (rule-of-thumb-move)))))
    (if move
        (hint-for-move move chess-slot-name)
        (hint-text "No moves are left. Undo some moves or start a new game."))))

;;; Looking ahead ---------------------------------------------------------------

;; The most positions one look ahead may see.
(define search-cap 1000)

;; Every move of a top card that changes something, with the first empty
;; pile that may be filled standing for all of them. A lone card going to an
;; empty pile of its own kind only changes places, so it is left out.
(define (chess-moves)
  (let* ((open? (lambda (p) (and (empty-slot? p) (empty-pile-accepts? p #f))))
         (empty (find open? tableau))
         (targets (append foundations
                          (filter (lambda (p) (not (empty-slot? p))) tableau)
                          (if empty (list empty) '()))))
    (append-map
     (lambda (from)
       (if (empty-slot? from)
           '()
           (let ((cards (list (top-card from)))
                 (swap? (and (= (card-count from) 1) (empty-pile-accepts? from #f))))
             (map (lambda (to) (make-move from 1 to))
                  (filter (lambda (to)
                            (and (not (and swap? (empty-slot? to) (member to tableau)))
                                 (chess-legal? from cards to)))
                          targets)))))
     tableau)))

(define (home-count) (total-cards foundations))

;; The slots the search tells positions apart by; piles that play alike are
;; grouped, so that the same piles in another order count as one position.
(define (search-slots) (append foundations (list tableau)))

;; The first move of a shortest line to one more card home, 'exhausted when
;; there is none, 'unknown when the cap came first.
(define (chess-search)
  (search-progress (search-slots) chess-moves apply-move! home-count
                   (home-count) #f search-cap))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
