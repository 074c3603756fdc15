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
(define (glenwood-deal-offered?) (and (glenwood-dealable?) (game-over)))

(define (glenwood-dealable?)
  (and (not (choosing?))
       (or (not (empty-slot? stock))
           (and (not (empty-slot? waste)) (> (redeals-left) 0)))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (glenwood-movable? slot cards))

(define (button-released from cards to)
  (and (glenwood-legal? from cards to)
       (begin (add-cards! to cards)
              (glenwood-after-move)
              #t)))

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
(define (game-over)
  (and (not (game-won?))
       (or (choosing?)
           (foundation-move)
           (find-move reserves top-one tableau glenwood-legal? any-move?)
           (find-move tableau tableau-counts tableau glenwood-legal? useful-tableau-move?)
           (stock-card-playable?))
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (top-one slot) (if (empty-slot? slot) '() '(1)))
(define (any-move? move) #t)

(define (tableau-counts slot)
  (reverse (iota (run-length (get-cards slot) tableau-builds?) 1)))

(define (rest-after move) (list-tail (get-cards (move-from move)) (move-count move)))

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

(define (glenwood-slot-name slot)
  (if (member slot foundations) "an empty foundation" "an empty tableau pile"))

(define (hint)
  (if (choosing?)
      (let ((fan (best-base)))
        (if fan
            (hint-for-move (make-move fan 1 (car foundations)) glenwood-slot-name)
            (hint-text "No moves are left. Undo some moves or start a new game.")))
      (let ((move (or (foundation-move)
                      (find-move reserves top-one tableau glenwood-legal? any-move?)
                      (find-move tableau tableau-counts tableau glenwood-legal?
                                 useful-tableau-move?)
                      (find-move (list waste) top-one tableau glenwood-legal? any-move?))))
        (cond (move (hint-for-move move glenwood-slot-name))
              ((not (game-over))
               (hint-text "No moves are left. Undo some moves or start a new game."))
              ((not (empty-slot? stock)) (hint-text "Deal a new card from the stock."))
              ((glenwood-dealable?) (hint-text "Turn the waste back over into the stock."))
              (else (hint-text "No moves are left. Undo some moves or start a new game."))))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable glenwood-deal-offered?)
