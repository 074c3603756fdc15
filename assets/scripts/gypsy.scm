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

;; The tableau piles play alike: positions that differ only by their order
;; count as one.
(define (search-slots)
  (cons tableau (append foundations (if waste (list waste) '()))))

;; The legal moves as gypsy-candidates orders them (sources tableau, waste,
;; foundations; longest lift first; foundations before tableau piles), less
;; the moves that only lead where another does: a card goes to the first
;; foundation that takes it and to the first empty pile, and a whole pile
;; never into an empty one. The searches ask for them at every position they
;; see, so the piles a card may go on are looked up by its rank and colour
;; in a table of the top cards, built once.
(define (search-moves)
  (let* ((piles (map (lambda (p) (cons p (get-cards p))) tableau))
         (space (let ((e (find (lambda (p) (null? (cdr p))) piles))) (and e (car e))))
         (onto (make-vector 30 '()))          ; by top-index: the piles, in order
         (homes (make-vector 64 #f))          ; by home-index of the card wanted: the first foundation
         (free-home (find empty-slot? foundations))
         (home-for (lambda (card)
                     (if (= (get-rank card) ace)
                         free-home
                         (vector-ref homes (home-index card (get-rank card))))))
         (targets (lambda (base whole? home?)
                    (let* ((tos (vector-ref onto (wanted-index base)))
                           (tos (if (and space (not whole?)) (insert-slot space tos) tos))
                           (home (and home? (home-for base))))
                      (if home (cons home tos) tos))))
         ;; The moves of the top 1 .. count cards of from, longest first.
         (lifts (lambda (from cards count home? tableau?)
                  (let loop ((n 1) (rest cards) (found '()))
                    (if (> n count)
                        found
                        (loop (+ n 1) (cdr rest)
                              (append (map (lambda (to) (make-move from n to))
                                           (targets (car rest) (and tableau? (null? (cdr rest)))
                                                    (and home? (= n 1))))
                                      found)))))))
    (for-each (lambda (p)
                (if (pair? (cdr p))
                    (let ((i (top-index (cadr p))))
                      (vector-set! onto i (cons (car p) (vector-ref onto i))))))
              (reverse piles))
    (for-each (lambda (f)
                (let ((top (top-card f)))
                  (if top (vector-set! homes (home-index top (+ (get-rank top) 1)) f))))
              (reverse foundations))
    (append
     (append-map (lambda (p)
                   (lifts (car p) (cdr p) (run-length (cdr p) fits-down-alternate?) #t #t))
                 piles)
     (let ((cards (if waste (get-cards waste) '())))
       (if (pair? cards) (lifts waste cards 1 #t #f) '()))
     (if (returns-allowed?)
         (append-map (lambda (f)
                       (let ((cards (get-cards f)))
                         (if (pair? cards) (lifts f cards 1 #f #f) '())))
                     foundations)
         '()))))

;; A top card's place in the table of search-moves, and the place of the top
;; card that a card fits on; a foundation card's wish by suit and rank.
(define (top-index card) (+ (* 2 (get-rank card)) (if (red? card) 1 0)))
(define (wanted-index card) (+ (* 2 (+ (get-rank card) 1)) (if (red? card) 0 1)))
(define (home-index card rank) (+ (* 16 (get-suit card)) rank))

(define (insert-slot slot slots)
  (cond ((null? slots) (list slot))
        ((< slot (car slots)) (cons slot slots))
        (else (cons (car slots) (insert-slot slot (cdr slots))))))

;; Only the pile a move leaves can show a face-down card after it.
(define (search-play! move)
  (apply-move! move)
  (flip-top-card! (move-from move)))

(define (home-count) (total-cards foundations))

;; The hint's finer measure: cards home first, then face-down cards turned
;; up, then runs joined (fewer face-up cards on a card they do not fit),
;; piles emptied and waste cards used. The searches ask it of every position
;; they see, so each pile is read in one pass.
(define (gypsy-measure)
  (let loop ((piles tableau) (score (* 1000 (home-count))))
    (if (null? piles)
        (if waste (- score (* 5 (card-count waste))) score)
        (loop (cdr piles) (+ score (pile-measure (get-cards (car piles))))))))

(define (pile-measure cards)
  (if (null? cards)
      20
      (let loop ((cards cards) (n 0))
        (cond ((not (face-up? (car cards)))
               (if (null? (cdr cards)) (- n 50) (loop (cdr cards) (- n 50))))
              ((null? (cdr cards)) n)
              ((or (not (face-up? (cadr cards))) (fits-down-alternate? (car cards) (cadr cards)))
               (loop (cdr cards) n))
              (else (loop (cdr cards) (- n 10)))))))

;;; Hint ----------------------------------------------------------------------

(define (gypsy-slot-name slot)
  (if (member slot foundations) "an empty foundation" "an empty tableau pile"))

;; The move the hint names, or #f. While the stock lasts, or after a card
;; has come back from a foundation, progress-hint-move's whole chain, which
;; aims above the most cards the foundations have held first. Once the stock
;; is out and the foundations hold their most, the first step of a shortest
;; line that brings a card home, looking as far as progress-hint-move's
;; deepest search does at once; where none can, a step that raises the finer
;; measure through positions no lower by it (a card turned up, a pile
;; emptied), and #f when there is none: the deal is dead. Where that search
;; runs out of room, such a step through any positions too. The end test
;; asks it and the hint after it asks the same of the same position: the last
;; answer is kept with the position it was for (the piles told apart by
;; place, as the answer names them), the mark and the stock.
(define (gypsy-hint-move)
  (remembered 'gypsy-hint-move
              (list (position-code (table-position) (memo-slots)) best-home (card-count stock))
              searched-move))

(define (memo-slots) (append tableau foundations (if waste (list waste) '())))

(define (searched-move)
  (let* ((now (home-count))
         (line (lambda (found) (and (pair? found) found)))
         (search (lambda (measure goal floor cap)
                   (search-progress (search-slots) search-moves search-play! measure goal floor cap)))
         (climb (lambda () (line (search gypsy-measure (gypsy-measure) (gypsy-measure) search-cap)))))
    (cond ((or (gypsy-can-deal?) (> best-home now))
           (progress-hint-move (search-slots) search-moves search-play! home-count best-home
                               gypsy-measure search-cap))
          (else
           (let ((found (search home-count now #f (* 4 search-cap))))
             (cond ((pair? found) found)
                   ((eq? found 'exhausted) (climb))
                   (else (or (climb)
                             (line (search gypsy-measure (gypsy-measure) #f search-cap))))))))))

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
