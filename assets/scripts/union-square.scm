;;; Union Square: two decks; sixteen piles in a square, each built in one suit
;;; either up or down; four foundations, one for each suit, built up from the
;;; ace to the king and then down again from the second king to the second ace.
;;; An emptied pile is filled at once from the waste or the stock.

;;; Options: kept across deals, not saved with the position.
(define whole-piles #f)   ; a pile may move onto another one, turned over

;;; Layout (ids are set by new-game).
(define stock 0)
(define waste 1)
(define tableau (iota 16 2))
(define foundations '(18 19 20 21))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-double-deck)))
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 0 1 'normal 'waste))
  (set! tableau (append-map (lambda (row) (add-pile-row 4 2 row 'normal 'tableau)) (iota 4)))
  (set! foundations (add-pile-column 4 7 0 'normal 'foundation))
  (for-each (lambda (pile) (deal-face-up! pile 1)) tableau)
  (deal-rest-face-down! stock)
  (union-after-move)
  (list 8 4))

;;; Rules -----------------------------------------------------------------------

;; A foundation starts with an ace of a suit no other foundation has, climbs
;; to the king, takes the second king and comes down to the second ace.
(define (foundation-takes? slot card)
  (let ((top (top-card slot))
        (n (card-count slot)))
    (cond ((not top)
           (and (= (get-rank card) ace)
                (not (any (lambda (f) (and (not (empty-slot? f))
                                           (same-suit? card (top-card f))))
                          foundations))))
          ((not (same-suit? card top)) #f)
          ((< n 13) (= (get-rank card) (+ (get-rank top) 1)))
          ((= n 13) (= (get-rank card) king))
          (else (and (< n 26) (= (get-rank card) (- (get-rank top) 1)))))))

(define (home-for card) (find (lambda (f) (foundation-takes? f card)) foundations))

;; Cards (top first) form a pile: one suit, each a rank above or each a rank
;; below the card under it.
(define (sequence? cards)
  (or (null? cards)
      (null? (cdr cards))
      (let ((step (- (get-rank (car cards)) (get-rank (cadr cards)))))
        (and (= (abs step) 1)
             (let loop ((cards cards))
               (or (null? (cdr cards))
                   (and (same-suit? (car cards) (cadr cards))
                        (= (- (get-rank (car cards)) (get-rank (cadr cards))) step)
                        (loop (cdr cards)))))))))

;; An empty pile can only stay empty once the stock and the waste are gone.
(define (gap-fillable?) (and (empty-slot? stock) (empty-slot? waste)))

;; May cards (top first) be picked up from slot? whole? says they are all
;; the cards of the pile.
(define (union-movable? slot cards whole?)
  (cond ((= slot waste) (null? (cdr cards)))
        ((member slot tableau)
         (or (null? (cdr cards)) (and whole-piles whole?)))
        (else #f)))

(define (union-legal? from cards to whole?)
  (and (not (= from to))
       (union-movable? from cards whole?)
       (cond ((member to foundations)
              (and (null? (cdr cards)) (foundation-takes? to (car cards))))
             ((member to tableau)
              (cond ((null? (cdr cards)) (pile-takes? (get-cards to) (car cards) (gap-fillable?)))
                    ((empty-slot? to) #f)
                    (else (sequence? (append (reverse cards) (get-cards to))))))
             (else #f))))

;; May a single card go onto a pile (its cards, top first)? It must follow
;; the top card the way the pile goes; a gap takes it when gaps may stay.
(define (pile-takes? under card gaps?)
  (if (null? under)
      gaps?
      (let ((step (- (get-rank card) (get-rank (car under)))))
        (and (same-suit? card (car under))
             (= (abs step) 1)
             (or (null? (cdr under))
                 (= step (- (get-rank (car under)) (get-rank (cadr under)))))))))

(define (legal-in-place? from cards to)
  (union-legal? from cards to (= (length cards) (card-count from))))

;; Emptied piles take the waste's top card, else the stock's.
(define (fill-gaps!)
  (for-each (lambda (pile)
              (if (empty-slot? pile)
                  (cond ((not (empty-slot? waste)) (move-cards! waste pile 1))
                        ((not (empty-slot? stock))
                         (add-card! pile (make-visible (remove-card! stock)))))))
            tableau))

(define (union-after-move)
  (fill-gaps!)
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (string-append "Stock: " (number->string (card-count stock)))))

(define (union-deal)
  (and (not (empty-slot? stock))
       (begin (turn-cards! stock waste 1)
              (union-after-move)
              #t)))

(define (do-deal-next-cards) (union-deal))
(define (union-dealable?) (not (empty-slot? stock)))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (union-movable? slot cards (= (length cards) (card-count slot))))

;; A whole pile lands turned over: its bottom card ends on top.
(define (button-released from cards to)
  (and (union-legal? from cards to (empty-slot? from))
       (begin (add-cards! to (reverse cards))
              (union-after-move)
              #t)))

(define (droppable from cards to) (union-legal? from cards to (empty-slot? from)))

(define (button-clicked slot)
  (and (= slot stock) (union-deal)))

(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (or (= slot waste) (member slot tableau)) (home-for card))))
    (and home
         (begin (move-cards! slot home 1)
                (union-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 104))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or the stock is out and the hint has no
;; move: no wanted card can be dug out and its search finds no line of moves
;; that puts another card on a foundation. A card that can be dug out needs
;; no search: the hint always has a step toward it.
(define (game-over)
  (and (not (game-won?))
       (or (union-dealable?)
           (< (dig-cost) 100)
           (union-hint-move))
       #t))

(define (get-options) (list (check-option "Move whole piles" whole-piles)))
(define (apply-options options) (set! whole-piles (option-value options "Move whole piles")))
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

;; Every legal move: to the foundations first, then from the waste, then
;; between piles (a whole pile before its top card). The searches ask this
;; of every position they see, so each pile is read once and single cards
;; are matched through the piles filed by their top card: a card can only
;; follow one a rank away in its suit.
(define (union-moves)
  (let* ((piles (map (lambda (pile) (cons pile (get-cards pile))) tableau))
         (sources (cons (cons waste (get-cards waste)) piles))
         (wanted (wanted-by-suit))
         (by-top (make-vector 64 '()))
         (gaps? (gap-fillable?))
         (gaps (if gaps? (map car (filter (lambda (pile) (null? (cdr pile))) piles)) '()))
         (code (lambda (card) (+ (* 16 (get-suit card)) (get-rank card))))
         (home (lambda (source)
                 (let ((cards (cdr source)))
                   (if (and (pair? cards) (wanted? wanted (car cards)))
                       (list (make-move (car source) 1 (wanted-home wanted (car cards))))
                       '()))))
         ;; The piles whose top card is a rank away from card in its suit.
         (near (lambda (card)
                 (append (vector-ref by-top (- (code card) 1)) (vector-ref by-top (+ (code card) 1)))))
         (single (lambda (source)
                   (let ((from (car source)) (cards (cdr source)))
                     (if (null? cards)
                         '()
                         (append-map (lambda (to)
                                       (if (and (not (= to from))
                                                (pile-takes? (get-cards to) (car cards) gaps?))
                                           (list (make-move from 1 to))
                                           '()))
                                     (sort (append (near (car cards)) gaps) <))))))
         ;; A whole pile lands turned over, its top card first.
         (whole (lambda (source)
                  (let ((from (car source)) (cards (cdr source)))
                    (if (and whole-piles (pair? cards) (pair? (cdr cards)))
                        (append-map (lambda (to)
                                      (if (legal-in-place? from cards to)
                                          (list (make-move from (length cards) to))
                                          '()))
                                    (sort (near (car cards)) <))
                        '())))))
    (for-each (lambda (pile)
                (if (pair? (cdr pile))
                    (let ((i (code (cadr pile))))
                      (vector-set! by-top i (cons (car pile) (vector-ref by-top i))))))
              piles)
    (append (append-map home sources)
            (single (car sources))
            (append-map (lambda (pile) (append (whole pile) (single pile))) piles))))

;;; Searching ahead -----------------------------------------------------------

;; Positions the searches of the end test and the hint may look at.
(define search-cap 100)

(define (search-slots) (append (list stock waste tableau) foundations))

;; Legal moves but a lone card into a gap, which changes only the order of
;; the piles.
(define (search-moves)
  (filter (lambda (move)
            (not (and (member (move-to move) tableau) (empty-slot? (move-to move))
                      (= (move-count move) (card-count (move-from move))))))
          (union-moves)))

;; A move as a drop makes it: a whole pile lands turned over.
(define (search-play! move)
  (add-cards! (move-to move) (reverse (remove-cards! (move-from move) (move-count move))))
  (fill-gaps!))

(define (home-count) (total-cards foundations))

;; The searches: moves but a lone card into a gap, played as drops make
;; them, cards home as progress.
(define (union-search)
  (searcher 'slots (search-slots) 'moves search-moves 'play search-play! 'measure home-count
            'cap search-cap))

;; The hint's finer measure: cards home first, then cards brought out of the
;; stock and the waste, then how few moves it takes to dig a card the
;; foundations want up to the top of its pile.
(define (hint-measure)
  (- (* 1000 (home-count))
     (* 10 (+ (card-count stock) (card-count waste)))
     (dig-cost)))

;; What each suit's foundation takes next, by suit: a rank and the
;; foundation, or #f once it is full. A suit not started yet takes its ace
;; on the first empty foundation.
(define (next-wanted rank foundation) (cons rank foundation))
(define (wanted-rank w) (car w))
(define (wanted-foundation w) (cdr w))

(define (wanted-by-suit)
  (let ((wanted (make-vector 4 'none))
        (free #f))
    (for-each (lambda (f)
                (let ((cards (get-cards f)))
                  (cond ((pair? cards)
                         (let ((n (length cards)))
                           (vector-set! wanted (get-suit (car cards))
                                        (and (< n 26)
                                             (next-wanted
                                              (cond ((< n 13) (+ n 1)) ((= n 13) king) (else (- 26 n)))
                                              f)))))
                        ((not free) (set! free f)))))
              foundations)
    (for-each (lambda (suit)
                (if (eq? (vector-ref wanted suit) 'none)
                    (vector-set! wanted suit (and free (next-wanted ace free)))))
              (list club diamond heart spade))
    wanted))

(define (wanted? wanted card)
  (let ((w (vector-ref wanted (get-suit card))))
    (and w (= (wanted-rank w) (get-rank card)))))

;; The foundation that takes card, a wanted one.
(define (wanted-home wanted card) (wanted-foundation (vector-ref wanted (get-suit card))))

;; The fewest cards lying on a wanted card that can all be taken off it one
;; by one; 100 when no pile has such a card. A pile is one run of a suit, so
;; its cards, moved one at a time into a gap, stack up again there turned
;; round: with a gap every wanted card can be dug out, and a pile is never
;; given up while one is open.
(define (dig-cost)
  (let ((wanted (wanted-by-suit))
        (gap? (any empty-slot? tableau)))
    (let loop ((piles tableau) (best 100))
      (if (null? piles)
          best
          (let ((d (dig-depth (car piles) wanted gap?)))
            (loop (cdr piles) (if (and d (< d best)) d best)))))))

;; How many cards lie on the first wanted card of pile, when they can be
;; moved off it; else #f.
(define (dig-depth pile wanted gap?)
  (let* ((cards (get-cards pile))
         (d (let find-wanted ((cards cards) (d 0))
              (cond ((null? cards) #f)
                    ((wanted? wanted (car cards)) d)
                    (else (find-wanted (cdr cards) (+ d 1)))))))
    (and d
         (or (= d 0) gap? (clearing-pile? pile cards d))
         d)))

;; Can the d cards on top of pile (cards, top first) go one by one onto
;; another pile? One card may go wherever it fits; more need a pile whose
;; top each of them fits in turn, the rank beyond the top card's run.
(define (clearing-pile? pile cards d)
  (let* ((top (car cards))
         (step (- (get-rank top) (get-rank (cadr cards)))))
    (any (lambda (to)
           (and (not (= to pile))
                (not (empty-slot? to))
                (let ((under (get-cards to)))
                  (if (= d 1)
                      (pile-takes? under top #f)
                      (and (same-suit? top (car under))
                           (= (get-rank (car under)) (+ (get-rank top) step))
                           (or (null? (cdr under))
                               (= (- (get-rank (car under)) (get-rank (cadr under))) (- step))))))))
         tableau)))

(define (union-slot-name slot)
  (if (member slot foundations) "an empty foundation" "an empty pile"))

;; The end test asks the hint's search and the hint after it asks the same of
;; the same position: the last answer is kept with the position it was for
;; (the piles told apart by place, as the answer names them) and the option
;; it was found under.
(define (union-hint-move)
  (remembered 'union-hint-move (cons whole-piles (position-code (table-position) (memo-slots)))
              searched-move))

(define (memo-slots) (append (list stock waste) tableau foundations))

;; While a wanted card can be dug out, the best single move that raises the
;; finer measure: each such hint brings a card nearer home, so they cannot go
;; round, and it is found at once where a search for the next card home would
;; be lost among the many ways to fill the gaps. Else a line home. Once the
;; stock is out, a search that sees every position and no card home ends the
;; deal: the waste's cards going onto the piles raise the finer measure, but
;; with nothing left to deal that leads nowhere.
(define (searched-move)
  (if (< (dig-cost) 100)
      (let* ((now (hint-measure))
             (found (search-progress (union-search) 'measure hint-measure 'goal now 'floor now)))
        (and (pair? found) found))
      (let ((home (if (union-dealable?) 'unknown (search-progress (union-search)))))
        (cond ((pair? home) home)
              ((eq? home 'exhausted) #f)
              (else (progress-hint-move (union-search) 'best (home-count) 'rich hint-measure))))))

(define (hint)
  (let ((move (union-hint-move)))
    (cond (move (hint-for-move move union-slot-name))
          ((union-dealable?) (hint-text "Deal a new card from the stock."))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable union-dealable?)
