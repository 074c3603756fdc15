;;; Glenwood: the player starts the foundations with one of the four top
;;; reserve cards, fixing the base rank; foundations build up in suit from it,
;;; turning the corner from king to ace. Four tableau piles build down in
;;; alternating colours, also round the corner; spaces take reserve cards,
;;; then waste cards. The stock deals one card at a time, two passes.

;;; Layout (ids are set by new-game).
(define stock 0)
(define waste 1)
(define foundations '(2 3 4 5))
(define reserves '(6 7 8 9))
(define tableau '(10 11 12 13))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 1 0 'normal 'waste))
  (set! foundations (add-pile-row 4 3 0 'normal 'foundation))
  (set! reserves (map (lambda (x) (add-pile x 1 'expanded-right 'reserve)) '(0 2 4 6)))
  (set! tableau (add-pile-row 4 2 2 'expanded 'tableau))
  (for-each (lambda (fan) (deal-face-up! fan 3)) reserves)
  (for-each (lambda (pile) (deal-face-up! pile 1)) tableau)
  (deal-rest-face-down! stock)
  (glenwood-after-move)
  (list 8 4.5))

;;; Rules -----------------------------------------------------------------------

;; The rank of the first foundation card, chosen by the player; #f before.
(define (base-rank)
  (let ((pile (find (lambda (f) (not (empty-slot? f))) foundations)))
    (and pile (get-rank (last (get-cards pile))))))

(define (choosing?) (not (base-rank)))

;; Up in suit from the base rank, a king followed by an ace, thirteen cards.
;; While the base is being chosen any card may start one.
(define (foundation-takes? slot card)
  (let ((top (top-card slot)))
    (cond (top (and (< (card-count slot) 13)
                    (same-suit? card top)
                    (= (get-rank card) (rank-up (get-rank top)))))
          ((choosing?) #t)
          (else (= (get-rank card) (base-rank))))))

(define (home-for card) (find (lambda (f) (foundation-takes? f card)) foundations))

;; Down in alternating colours, a king on an ace.
(define (tableau-builds? card onto)
  (and (alternate-color? card onto)
       (= (rank-up (get-rank card)) (get-rank onto))))

(define (reserves-empty?) (every empty-slot? reserves))

;; A space takes a reserve card while the reserves last, then a waste card.
(define (space-takes? from)
  (if (member from reserves) #t (and (= from waste) (reserves-empty?))))

(define (glenwood-movable? slot cards)
  (cond ((choosing?) (and (member slot reserves) (null? (cdr cards))))
        ((member slot tableau) (run? cards tableau-builds?))
        ((or (= slot waste) (member slot reserves)) (null? (cdr cards)))
        (else #f)))

(define (glenwood-legal? from cards to)
  (and (not (= from to))
       (glenwood-movable? from cards)
       (cond ((member to foundations)
              (and (null? (cdr cards)) (foundation-takes? to (car cards))))
             ((member to tableau)
              (and (not (choosing?))
                   (let ((top (top-card to)))
                     (if top
                         (tableau-builds? (last cards) top)
                         (and (null? (cdr cards)) (space-takes? from))))))
             (else #f))))

(define (redeals-left) (max 0 (- 1 FLIP-COUNTER)))

(define (glenwood-after-move)
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (if (choosing?)
       "Choose the base card: play a top reserve card to a foundation."
       (string-append "Base: " (rank-name (base-rank))
                      "  Redeals left: " (number->string (redeals-left))))))

(define (glenwood-deal)
  (cond ((choosing?) #f)
        ((not (empty-slot? stock))
         (turn-cards! stock waste 1)
         (glenwood-after-move)
         #t)
        ((and (not (empty-slot? waste)) (> (redeals-left) 0))
         (turn-waste-over! waste stock)
         (set! FLIP-COUNTER (+ FLIP-COUNTER 1))
         (glenwood-after-move)
         #t)
        (else #f)))

(define (do-deal-next-cards) (glenwood-deal))

;; Once the game has ended, Deal is off too.
(define (glenwood-deal-offered?) (and (glenwood-dealable?) (not (game-ended?))))

(define (glenwood-dealable?)
  (and (not (choosing?))
       (or (not (empty-slot? stock))
           (and (not (empty-slot? waste)) (> (redeals-left) 0)))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (glenwood-movable? slot cards))

(define (button-released from cards to)
  (drop-cards! glenwood-legal? glenwood-after-move from cards to))

(define (droppable from cards to) (glenwood-legal? from cards to))

(define (button-clicked slot)
  (and (= slot stock) (glenwood-deal)))

(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (glenwood-movable? slot (list card)) (home-for card))))
    (and home
         (begin (move-cards! slot home 1)
                (glenwood-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or no move is left on this pass or the next.
;; Once no pass is left, a move is not enough: cards can shift between the
;; piles for ever, so the look-ahead below settles whether a line of moves
;; still brings a card home.
(define (game-over)
  (and (not (game-won?))
       (or (choosing?)
           (foundation-move)
           (if (glenwood-dealable?)
               (or (rule-of-thumb-move) (stock-card-playable?))
               (not (eq? (endgame-search) 'exhausted))))
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (tableau-counts slot)
  (reverse (iota (run-length (get-cards slot) tableau-builds?) 1)))

(define (foundation-move)
  (find-move (append reserves (list waste) tableau) top-one foundations
             glenwood-legal? any-move?))

;; Onto a card, taking a whole run (so the pile shows a new card or empties),
;; or uncovering a card that can go home.
(define (useful-tableau-move? move)
  (let ((rest (rest-after move)))
    (or (and (pair? rest) (home-for (car rest)) #t)
        (and (not (empty-slot? (move-to move)))
             (= (move-count move)
                (run-length (get-cards (move-from move)) tableau-builds?))))))

;; Every stock card comes up while passes are left, and the waste's cards
;; again after a redeal; else only the waste's top card is left.
(define (reachable-stock-cards)
  (append (get-cards stock)
          (cond ((> (redeals-left) 0) (get-cards waste))
                ((empty-slot? waste) '())
                (else (list (top-card waste))))))

(define (stock-card-playable?)
  (any (lambda (card)
         (let ((card (make-visible card)))
           (or (home-for card)
               (any (lambda (pile)
                      (let ((top (top-card pile)))
                        (if top (tableau-builds? card top) (reserves-empty?))))
                    tableau))))
       (reachable-stock-cards)))

;;; Looking ahead once no pass is left ----------------------------------------
;;;
;;; Nothing comes out of the stock any more and only the waste's top card
;;; plays: what is left is shifting the reserves' tops and the tableau's
;;; runs about, few positions in all. A breadth-first search over them tells
;;; whether a card can still go home; the end test and the hint ask it in
;;; the same position, and the library remembers the answer.

;; At most this many positions per look-ahead.
(define endgame-cap 400)

(define (home-count) (total-cards foundations))

;; The reserve fans play alike, and so do the tableau piles: their order
;; does not tell positions apart.
(define (endgame-searcher)
  (searcher 'slots (list waste reserves tableau) 'moves endgame-moves 'play apply-move!
            'measure home-count 'cap endgame-cap))

;; Every legal move that changes something: a top card home; a reserve or
;; waste card onto the tableau or into one empty pile (they are alike), the
;; waste's only once the reserves are gone; a run onto a tableau card.
(define (endgame-moves)
  (let ((space (find empty-slot? tableau))
        (tops (map (lambda (pile) (cons pile (top-card pile))) tableau)))
    (append (append-map (lambda (fan) (single-card-moves fan space tops)) reserves)
            (single-card-moves waste (and (reserves-empty?) space) tops)
            (append-map (lambda (pile) (run-moves pile tops)) tableau))))

(define (single-card-moves from space tops)
  (let ((card (top-card from)))
    (if card
        (append (home-moves from card)
                (onto-moves from card tops)
                (if space (list (make-move from 1 space)) '()))
        '())))

(define (home-moves from card)
  (let ((home (home-for card)))
    (if home (list (make-move from 1 home)) '())))

;; The top n cards, bottom lowest, onto each tableau card that takes them;
;; tops pairs each tableau pile with its top card (#f when empty).
(define (onto-moves from bottom tops . n)
  (let loop ((tops tops) (out '()))
    (cond ((null? tops) out)
          ((and (cdar tops) (not (= (caar tops) from)) (tableau-builds? bottom (cdar tops)))
           (loop (cdr tops) (cons (make-move from (if (pair? n) (car n) 1) (caar tops)) out)))
          (else (loop (cdr tops) out)))))

(define (run-moves pile tops)
  (let ((cards (get-cards pile)))
    (if (null? cards)
        '()
        (append (home-moves pile (car cards))
                (let runs ((n 1) (rest cards) (longest (run-length cards tableau-builds?)) (out '()))
                  (if (> n longest)
                      out
                      (runs (+ n 1) (cdr rest) longest
                            (append (onto-moves pile (car rest) tops n) out))))))))

;; The shortest line of moves to another card home, or 'exhausted when none
;; is left, or 'unknown when the cap came first.
(define (endgame-search) (remembered-line 'endgame (endgame-searcher) foundations))

;; With no pass left: the first move of that line; where the cap hid the
;; answer, a move by the rules of thumb.
(define (endgame-move)
  (let ((found (endgame-search)))
    (cond ((pair? found) (car found))
          ((eq? found 'unknown) (rule-of-thumb-move))
          (else #f))))

;; At the start: the reserve card whose rank shows most often among the top
;; cards of the reserves and the tableau.
(define (best-base)
  (let* ((tops (filter (lambda (c) c) (map top-card (append reserves tableau))))
         (score (lambda (fan)
                  (count-if (lambda (c) (= (get-rank c) (get-rank (top-card fan)))) tops))))
    (let loop ((fans (filter (lambda (f) (not (empty-slot? f))) reserves)) (best #f))
      (cond ((null? fans) best)
            ((or (not best) (> (score (car fans)) (score best))) (loop (cdr fans) (car fans)))
            (else (loop (cdr fans) best))))))

;; The moves a pass left makes worth playing, in the hint's order: a reserve
;; card onto the tableau, a tableau move that shows another card, the
;; waste's card onto the tableau.
(define (rule-of-thumb-move)
  (or (find-move reserves top-one tableau glenwood-legal? any-move?)
      (find-move tableau tableau-counts tableau glenwood-legal? useful-tableau-move?)
      (find-move (list waste) top-one tableau glenwood-legal? any-move?)))

(define (glenwood-slot-name slot)
  (if (member slot foundations) "an empty foundation" "an empty tableau pile"))

(define (hint)
  (if (choosing?)
      (let ((fan (best-base)))
        (if fan
            (hint-for-move (make-move fan 1 (car foundations)) glenwood-slot-name)
            (no-move-hint)))
      (let ((move (or (foundation-move)
                      (if (glenwood-dealable?) (rule-of-thumb-move) (endgame-move)))))
        (cond (move (hint-for-move move glenwood-slot-name))
              ((game-ended?)
               (no-move-hint))
              ((not (empty-slot? stock)) (hint-text "Deal a new card from the stock."))
              ((glenwood-dealable?) (hint-text "Turn the waste back over into the stock."))
              (else (no-move-hint))))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable glenwood-deal-offered?)
