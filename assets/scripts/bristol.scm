;;; Bristol: eight fans of three cards, kings sent to the bottom; three
;;; reserve piles fed by the stock. Fans build down regardless of suit, one
;;; card at a time; foundations build up from the aces regardless of suit.

;;; Options: kept across deals, not saved with the position.
(define belvedere #f)        ; an ace starts a foundation before the deal

;;; Layout (ids are set by new-game).
(define stock 0)
(define reserves '(1 2 3))
(define foundations '(4 5 6 7))
(define fans '(8 9 10 11 12 13 14 15))

(define (bristol-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! reserves (add-pile-row 3 1 0 'normal 'reserve))
  (set! foundations (add-pile-row 4 4 0 'normal 'foundation))
  (set! fans (add-pile-row 8 0 1 'expanded 'tableau)))

;; Kings go to the bottom of their fan, keeping their order.
(define (kings-to-bottom! fan)
  (let* ((bottom-first (reverse (get-cards fan)))
         (king? (lambda (card) (= (get-rank card) king)))
         (sorted (append (filter king? bottom-first)
                         (filter (lambda (card) (not (king? card))) bottom-first))))
    (set-cards! fan (reverse sorted))))

;; The first ace of the shuffled deck, taken out of it.
(define (take-first-ace! )
  (let ((ace-card (find (lambda (card) (= (get-rank card) ace)) DECK)))
    (set! DECK (delete ace-card DECK))
    ace-card))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (bristol-layout)
  (if belvedere
      (add-card! (car foundations) (make-visible (take-first-ace!))))
  (for-each (lambda (fan)
              (deal-face-up! fan 3)
              (kings-to-bottom! fan))
            fans)
  (for-each (lambda (pile) (deal-face-up! pile 1)) reserves)
  (deal-rest-face-down! stock)
  (bristol-after-move)
  (list 8 4))

;;; Rules -----------------------------------------------------------------------

;; Up from the ace, suits not mattering.
(define (foundation-takes? card top)
  (if top
      (= (get-rank card) (+ (get-rank top) 1))
      (= (get-rank card) ace)))

(define (bristol-movable? slot cards)
  (and (or (member slot fans) (member slot reserves))
       (null? (cdr cards))
       (face-up? (car cards))))

(define (bristol-legal? from cards to)
  (and (not (= from to))
       (bristol-movable? from cards)
       (let ((top (top-card to)))
         (cond ((member to foundations) (foundation-takes? (car cards) top))
               ((member to fans) (and top (fits-down? (car cards) top)))
               (else #f)))))

(define (bristol-after-move)
  (let ((home (total-cards foundations)))
    (set-score! home)
    (set-statusbar-message
     (string-append "Foundations: " (number->string home) "/52  Stock: "
                    (number->string (card-count stock))))))

;; A card onto each reserve, left to right, while the stock lasts.
(define (bristol-deal)
  (and (not (empty-slot? stock))
       (begin (deal-to-piles! stock reserves)
              (bristol-after-move)
              #t)))

(define (do-deal-next-cards) (bristol-deal))
(define (bristol-dealable?) (not (empty-slot? stock)))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (bristol-movable? slot cards))

(define (button-released from cards to)
  (drop-cards! bristol-legal? bristol-after-move from cards to))

(define (droppable from cards to) (bristol-legal? from cards to))

(define (button-clicked slot)
  (and (= slot stock) (bristol-deal)))

;; A double click sends the top card home.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (bristol-movable? slot (list card))
                    (find (lambda (f) (foundation-takes? card (top-card f))) foundations))))
    (and home
         (begin (move-cards! slot home 1)
                (bristol-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or the stock is out and no line of moves
;; brings another card home. A move that only clears a reserve or puts a card
;; on its one-higher card proves nothing: what it uncovers may be stuck too.
(define (game-over) (not (or (game-won?) (dead-deal?))))

(define (get-options) (list (check-option "Belvedere" belvedere)))
(define (apply-options options) (set! belvedere (option-value options "Belvedere")))
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

;; Every legal move as (from card rest to onto): the moved card, what stays
;; under it, and the target's top card (#f when empty), sources in slot
;; order and each source's homes before its fans. Each slot is read once (the
;; engine hands out a fresh list at every read), and a card finds the piles
;; that take it in a table by rank instead of asking every pile: the search
;; behind the end test asks this in every position it meets.
(define (bristol-candidates)
  (let* ((read (lambda (s) (cons s (get-cards s))))
         (sources (filter (lambda (s) (pair? (cdr s))) (map read (append reserves fans))))
         (takers (takers-by-rank sources (map read foundations))))
    (append-map
     (lambda (source)
       (let ((from (car source)) (card (cadr source)) (rest (cddr source)))
         (map (lambda (to) (list from card rest (car to) (cdr to)))
              (vector-ref takers (get-rank card)))))
     sources)))

;; By rank, the piles that take a card of that rank as (slot . top card),
;; the top #f for an empty foundation: the foundations first, then the
;; non-empty fans, each in slot order.
(define (takers-by-rank sources homes)
  (let ((takers (make-vector 15 '())))
    (define (add! rank slot top)
      (if (<= rank king) (vector-set! takers rank (cons (cons slot top) (vector-ref takers rank)))))
    (for-each (lambda (source)
                (if (member (car source) fans)
                    (add! (- (get-rank (cadr source)) 1) (car source) (cadr source))))
              (reverse sources))
    (for-each (lambda (home)
                (let ((top (and (pair? (cdr home)) (cadr home))))
                  (add! (if top (+ (get-rank top) 1) ace) (car home) top)))
              (reverse homes))
    takers))

(define (cand-from c) (car c))
(define (cand-card c) (cadr c))
(define (cand-rest c) (caddr c))
(define (cand-to c) (cadddr c))
(define (cand-move c) (make-move (cand-from c) 1 (cand-to c)))

(define (home? c) (member (cand-to c) foundations))
(define (from-reserve? c) (member (cand-from c) reserves))

;; The card lies on something other than the card one rank higher.
(define (misplaced? c)
  (let ((rest (cand-rest c)))
    (or (null? rest) (not (fits-down? (cand-card c) (car rest))))))

;; The lowest rank the foundations still need first.
(define (lowest-needed)
  (apply min (map (lambda (f) (let ((top (top-card f))) (if top (+ (get-rank top) 1) ace)))
                  foundations)))

;; The card the move uncovers can go home or is nearly wanted.
(define (uncovers-low? c low)
  (let ((rest (cand-rest c)))
    (and (pair? rest) (not (home? c)) (not (from-reserve? c))
         (<= (get-rank (car rest)) (+ low 1)))))

;; Shifting the cards that lie on their one-higher card onto another one
;; can dig out a card the foundations want: a short breadth-first search
;; over the legal moves (search-progress in the library) looks for such a
;; line once nothing better is left. The hint follows it a move at a time,
;; each move a step nearer the card, so the hints do not go round.
(define search-cap 300)
(define (home-count) (total-cards foundations))

;; The fans play alike: their order does not tell positions apart.
(define (search-slots) (append reserves foundations (list fans)))
(define (bristol-moves) (map cand-move (bristol-candidates)))

(define (bristol-search)
  (searcher 'slots (search-slots) 'moves bristol-moves 'play apply-move! 'measure home-count
            'cap search-cap))

;; A shortest line's first move to another card home, 'exhausted or
;; 'unknown. The end test after a move and the hint that follows ask in the
;; same position.
(define (home-search)
  (remembered 'home (position-code (table-position) (search-slots))
              (lambda () (search-progress (bristol-search)))))

;; The stock is out and no line of moves brings another card home.
(define (dead-deal?)
  (and (not (bristol-dealable?))
       (not (find home? (bristol-candidates)))
       (eq? (home-search) 'exhausted)))

;; The first move of a shortest line to another card home. Where the search
;; runs out of room before it can tell, a move to a position the game has
;; not been in, so that following the hints never goes round while the end
;; test keeps the game in play; #f when there is none.
(define (line-home)
  (let ((found (home-search)))
    (cond ((pair? found) found)
          ((eq? found 'unknown)
           (avoiding (search-slots)
                     (lambda () (let ((s (bristol-search)))
                                  (or (fresh-move s) (way-out s))))))
          (else #f))))

(define (bristol-slot-name slot) "an empty foundation")

(define (bristol-hint-move)
  (and (not (dead-deal?)) (rule-of-thumb-move)))

(define (rule-of-thumb-move)
  (let* ((candidates (bristol-candidates))
         (low (lowest-needed))
         (pick (lambda (good?) (find good? candidates))))
    (let ((found (or (pick home?)
                     (pick from-reserve?)
                     (pick (lambda (c) (uncovers-low? c low)))
                     (and (not (bristol-dealable?)) (pick misplaced?)))))
      (cond (found (cand-move found))
            ((bristol-dealable?) #f)
            (else (line-home))))))

(define (hint)
  (let ((move (bristol-hint-move)))
    (cond (move (hint-for-move move bristol-slot-name))
          ((bristol-dealable?) (hint-text "Deal a card onto each reserve pile."))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable bristol-dealable?)
