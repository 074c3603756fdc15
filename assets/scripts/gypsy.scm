;;; Gypsy: two decks; eight tableau piles build down in alternating colours,
;;; any such run moves as a unit, and the stock deals one card onto every
;;; pile. Build the eight suits up from the aces.
;;;
;;; Other games load this script and change it by redefining the procedures
;;; the callbacks call: gypsy-deck, gypsy-layout, gypsy-deal-tableau,
;;; gypsy-size, returns-allowed?, gypsy-deal, gypsy-can-deal?, gypsy-status
;;; and deal-hint. After redefining a callback itself they bind it again with
;;; set-lambda!.

;;; Layout (ids are set by new-game).
(define stock 0)
(define waste #f)                 ; games with a waste pile set it
(define foundations '(1 2 3 4 5 6 7 8))
(define tableau '(9 10 11 12 13 14 15 16))

(define (gypsy-deck) (make-double-deck))

;; The most cards the foundations have held in this deal: the hint aims
;; above it, so that a card taken back is not simply sent home again.
(def-save-var best-home 0)
(define (gypsy-size) (list 10 4))

(define (gypsy-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste #f)
  (set! foundations (add-pile-row 8 2 0 'normal 'foundation))
  (set! tableau (add-pile-row 8 2 1 'expanded 'tableau)))

;; Three cards a pile, the top one face up.
(define (gypsy-deal-tableau)
  (for-each (lambda (pile)
              (deal-face-down! pile 2)
              (deal-face-up! pile 1))
            tableau))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (gypsy-deck)))
  (gypsy-layout)
  (gypsy-deal-tableau)
  (deal-rest-face-down! stock)
  (set! best-home 0)
  (gypsy-after-move)
  (gypsy-size))

;;; Rules -----------------------------------------------------------------------

;; May the top card of a foundation go back to the tableau?
(define (returns-allowed?) #t)

(define (gypsy-movable? slot cards)
  (cond ((member slot tableau) (alternating-run? cards))
        ((or (eqv? slot waste) (member slot foundations))
         (and (null? (cdr cards)) (face-up? (car cards))
              (or (eqv? slot waste) (returns-allowed?))))
        (else #f)))

(define (tableau-fits? base top)
  (or (not top) (fits-down-alternate? base top)))

(define (gypsy-legal? from cards to)
  (and (not (= from to))
       (gypsy-movable? from cards)
       (cond ((member to foundations)
              (and (null? (cdr cards)) (not (member from foundations))
                   (foundation-accepts? to (car cards))))
             ((member to tableau) (tableau-fits? (last cards) (top-card to)))
             (else #f))))

(define (gypsy-deck-size) (length (gypsy-deck)))

(define (deals-left)
  (let ((piles (length tableau)))
    (quotient (+ (card-count stock) piles -1) piles)))

(define (gypsy-status)
  (set-statusbar-message
   (string-append "Deals left: " (number->string (deals-left)))))

(define (gypsy-after-move)
  (flip-tops! tableau)
  (set! best-home (max best-home (total-cards foundations)))
  (set-score! (total-cards foundations))
  (gypsy-status))

(define (gypsy-can-deal?) (not (empty-slot? stock)))

;; A card face up onto every pile, empty ones included.
(define (gypsy-deal)
  (and (gypsy-can-deal?)
       (begin (deal-to-piles! stock tableau)
              (gypsy-after-move)
              #t)))

(define (do-deal-next-cards) (gypsy-deal))
(define (gypsy-dealable?) (gypsy-can-deal?))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (gypsy-movable? slot cards))

(define (button-released from cards to)
  (and (gypsy-legal? from cards to)
       (begin (add-cards! to cards)
              (gypsy-after-move)
              #t)))

(define (droppable from cards to) (gypsy-legal? from cards to))

(define (button-clicked slot)
  (and (= slot stock) (gypsy-deal)))

;; A double click sends the top card home.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (face-up? card) (not (member slot foundations))
                    (not (= slot stock))
                    (foundation-for card foundations))))
    (and home
         (begin (move-cards! slot home 1)
                (gypsy-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations (gypsy-deck-size)))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or the stock is out and the hint's search
;; finds no line of moves that puts another card on a foundation. A card
;; that can go home at once settles it without a search.
(define (game-over)
  (and (not (game-won?))
       (or (gypsy-can-deal?)
           (find (lambda (c) (member (cand-to c) foundations)) (gypsy-candidates))
           (gypsy-hint-move))
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

;; A legal move with what the searches ask about it.
(define (make-candidate from n to moved rest onto) (vector from n to moved rest onto))
(define (cand-from c) (vector-ref c 0))
(define (cand-to c) (vector-ref c 2))
(define (cand-moved c) (vector-ref c 3))  ; the lifted cards, top first
(define (cand-rest c) (vector-ref c 4))   ; what stays on the source
(define (cand-onto c) (vector-ref c 5))   ; the target's cards
(define (cand-base c) (last (cand-moved c)))
(define (cand-move c) (make-move (vector-ref c 0) (vector-ref c 1) (vector-ref c 2)))

;; Every legal move: sources tableau, waste, foundations; longest lift
;; first; targets foundations, then tableau. Each slot is read once: the
;; engine hands out a fresh list at every read.
(define (gypsy-candidates)
  (let* ((piles (map (lambda (p) (cons p (get-cards p))) tableau))
         (homes (map (lambda (f) (cons f (get-cards f))) foundations))
         (sources (append piles
                          (if waste (list (cons waste (get-cards waste))) '())
                          (if (returns-allowed?) homes '())))
         (targets (append homes piles)))
    (append-map
     (lambda (source)
       (let* ((from (car source))
              (cards (cdr source))
              (lifts (cond ((null? cards) 0)
                           ((member from tableau) (run-length cards fits-down-alternate?))
                           (else 1))))
         (let lift ((n lifts) (found '()))
           (if (= n 0)
               found
               (let* ((moved (list-head cards n))
                      (base (last moved))
                      (fits (filter
                             (lambda (target)
                               (let ((to (car target)) (onto (cdr target)))
                                 (and (not (= to from))
                                      (if (member to foundations)
                                          (and (= n 1) (not (member from foundations))
                                               (foundation-fits? base (and (pair? onto) (car onto))))
                                          (tableau-fits? base (and (pair? onto) (car onto)))))))
                             targets)))
                 (lift (- n 1)
                       (append found
                               (map (lambda (target)
                                      (make-candidate from n (car target) moved
                                                      (list-tail cards n) (cdr target)))
                                    fits))))))))
     sources)))

;;; Searching ahead -----------------------------------------------------------

;; Positions the searches of the end test and the hint may look at.
(define search-cap 100)

(define (search-slots)
  (cons tableau (append foundations (if waste (list waste) '()))))

;; Legal moves, less those that carry a whole pile into an empty one: the
;; position stays the same but for the piles' order.
(define (search-moves)
  (map cand-move (filter (lambda (c) (not (pile-to-space? c))) (gypsy-candidates))))

(define (pile-to-space? c)
  (and (member (cand-from c) tableau) (member (cand-to c) tableau)
       (null? (cand-rest c)) (null? (cand-onto c))))
(define (search-play! move)
  (apply-move! move)
  (flip-tops! tableau))

(define (home-count) (total-cards foundations))

;; Cards lying face up on a card they do not fit.
(define (misfits cards)
  (let loop ((cards cards) (n 0))
    (if (or (null? cards) (null? (cdr cards)) (not (face-up? (cadr cards))))
        n
        (loop (cdr cards)
              (if (fits-down-alternate? (car cards) (cadr cards)) n (+ n 1))))))

;; The hint's finer measure: cards home first, then face-down cards turned
;; up, then runs joined, piles emptied and waste cards used.
(define (gypsy-measure)
  (let ((piles (map get-cards tableau)))
    (+ (* 1000 (home-count))
       (* -50 (sum (map (lambda (cards) (count-if (lambda (c) (not (face-up? c))) cards)) piles)))
       (* -10 (sum (map misfits piles)))
       (* 20 (count-if null? piles))
       (if waste (* -5 (card-count waste)) 0))))

;;; Hint ----------------------------------------------------------------------

(define (gypsy-slot-name slot)
  (if (member slot foundations) "an empty foundation" "an empty tableau pile"))

(define (gypsy-hint-move)
  (progress-hint-move (search-slots) search-moves search-play! home-count best-home gypsy-measure
                      search-cap))

(define (deal-hint) "Deal a new row of cards from the stock.")

(define (hint)
  (let ((move (gypsy-hint-move)))
    (cond (move (hint-for-move move gypsy-slot-name))
          ((gypsy-can-deal?) (hint-text (deal-hint)))
          (else (hint-text "No moves are left. Undo some moves or start a new game.")))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable gypsy-dealable?)
