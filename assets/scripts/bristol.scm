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
  (and (bristol-legal? from cards to)
       (begin (add-cards! to cards)
              (bristol-after-move)
              #t)))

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

;; #f ends the game: it is won, or the stock is out, no move is left but
;; shifting a card between cards one rank higher, and no line of such
;; shifts digs out a card that can go home.
(define (game-over)
  (and (not (game-won?))
       (or (bristol-dealable?) (find progress? (bristol-candidates)) (line-home))
       #t))

(define (get-options) (list (check-option "Belvedere" belvedere)))
(define (apply-options options) (set! belvedere (option-value options "Belvedere")))
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

;; Every legal move as (from card rest to onto): the moved card, what stays
;; under it, and the target's top card (#f when empty). Each slot is read
;; once: the engine hands out a fresh list at every read.
(define (bristol-candidates)
  (let* ((read (lambda (s) (cons s (get-cards s))))
         (sources (map read (append reserves fans)))
         (homes (map read foundations))
         (targets (append homes (filter (lambda (t) (pair? (cdr t))) (map read fans)))))
    (append-map
     (lambda (source)
       (if (null? (cdr source))
           '()
           (let ((card (cadr source)) (from (car source)))
             (filter-map-targets from card (cddr source) targets))))
     sources)))

(define (filter-map-targets from card rest targets)
  (let loop ((targets targets) (found '()))
    (if (null? targets)
        (reverse found)
        (let* ((to (caar targets))
               (onto (cdar targets))
               (top (and (pair? onto) (car onto))))
          (loop (cdr targets)
                (if (and (not (= to from))
                         (if (member to foundations)
                             (foundation-takes? card top)
                             (fits-down? card top)))
                    (cons (list from card rest to top) found)
                    found))))))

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

(define (progress? c)
  (or (home? c) (from-reserve? c) (misplaced? c)))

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

;; The first move of a shortest line to another card home, or #f.
(define (line-home)
  (let ((found (search-progress (bristol-search))))
    (and (pair? found) found)))

(define (bristol-slot-name slot) "an empty foundation")

(define (bristol-hint-move)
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
          (else (hint-text "No moves are left. Undo some moves or start a new game.")))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable bristol-dealable?)
