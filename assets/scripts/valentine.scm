;;; Valentine: four piles build down in suit. Cards are turned from the stock
;;; one at a time onto a one-card waste; the waste card must find a place
;;; before the next is turned, or the Deal redeals: the piles go under the
;;; stock, the waste card starts the first pile and the stock the others.
;;; Won when every pile is a full king-to-ace run of its suit.

;;; Layout (ids are set by new-game).
(define stock 0)
(define waste 1)
(define piles '(2 3 4 5))

(define (new-game)
  (clear-table)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 3 0 'normal 'waste))
  (set! piles (add-pile-row 4 0 1 'expanded 'tableau))
  (set! DECK (shuffle-deck (make-standard-deck)))
  (for-each (lambda (pile) (deal-face-up! pile 1)) piles)
  (deal-rest-face-down! stock)
  (set! best-score 0)
  (valentine-after-move)
  (list 4 4.5))

;;; Rules -----------------------------------------------------------------------

;; The waste card fits on a pile top one rank higher of its suit; a pile's
;; cards (always one run) move onto such a top the same way.
(define (valentine-legal? from cards to)
  (and (member to piles)
       (not (= from to))
       (or (= from waste) (member from piles))
       (same-suit-run? cards)
       (let ((top (top-card to)))
         (if top
             (fits-down-in-suit? (last cards) top)
             (= from waste)))))

;; Empty piles take the waste card at once.
(define (fill-empty-pile!)
  (let ((empty (find empty-slot? piles)))
    (if (and empty (not (empty-slot? waste)))
        (move-cards! waste empty 1))))

;; Cards in king-headed runs: a pile counts when its bottom card is a king.
(define (valentine-score)
  (sum (map (lambda (pile)
              (let ((cards (get-cards pile)))
                (if (and (pair? cards) (= (get-rank (last cards)) king))
                    (length cards)
                    0)))
            piles)))

(define (valentine-after-move)
  (fill-empty-pile!)
  (set-score! (valentine-score))
  (set! best-score (max best-score (valentine-score)))
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock))
                  "   Redeals: " (number->string FLIP-COUNTER))))

;; The piles go under the stock as they lie, the first pile's bottom card
;; coming back first; the waste card starts the first pile and the stock the
;; other three.
(define (redeal-cards!)
  (set-cards! stock (append (get-cards stock)
                            (map make-face-down
                                 (append-map (lambda (p) (reverse (get-cards p))) piles))))
  (for-each (lambda (p) (set-cards! p '())) piles)
  (move-cards! waste (car piles) 1)
  (deal-to-piles! stock (cdr piles)))

;; Deal: a redeal while the waste holds a card, else a card turned. Moves
;; cards only, so that the look-ahead can use it too.
(define (deal-cards!)
  (if (empty-slot? waste)
      (turn-cards! stock waste 1)
      (redeal-cards!)))

(define (valentine-deal)
  (and (cards-to-deal?)
       (begin (if (not (empty-slot? waste)) (set! FLIP-COUNTER (+ FLIP-COUNTER 1)))
              (deal-cards!)
              (valentine-after-move)
              #t)))

(define (do-deal-next-cards) (valentine-deal))
(define (cards-to-deal?)
  (or (not (empty-slot? stock)) (not (empty-slot? waste))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (cond ((= slot waste) (= (length cards) 1))
        ((member slot piles) (same-suit-run? cards))
        (else #f)))

(define (button-released from cards to)
  (and (valentine-legal? from cards to)
       (begin (add-cards! to cards)
              (valentine-after-move)
              #t)))

(define (droppable from cards to) (and (valentine-legal? from cards to) #t))

(define (button-clicked slot)
  (and (= slot stock) (valentine-deal)))

;; The waste card onto the pile top it fits (one card can fit), or #f.
(define (waste-move)
  (let* ((card (top-card waste))
         (to (and card (find (lambda (p) (let ((top (top-card p)))
                                           (and top (fits-down-in-suit? card top))))
                             piles))))
    (and to (make-move waste 1 to))))

;; A double click on the waste plays its card onto the pile it fits.
(define (button-double-clicked slot)
  (let ((move (and (= slot waste) (waste-move))))
    (and move
         (begin (apply-move! move)
                (valentine-after-move)
                #t))))

(define (full-run? pile)
  (let ((cards (get-cards pile)))
    (and (= (length cards) 13) (= (get-rank (last cards)) king) (same-suit-run? cards))))

(define (game-won?) (every full-run? piles))
(define (winning-game) (game-won?))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Looking ahead ---------------------------------------------------------------
;;;
;;; The end test and the hint search the moves, deals and redeals ahead for
;;; a higher score. The game is over when no line of play can raise it: the
;;; cards could then only go round and round the stock. A redeal takes the
;;; piles apart, so in nearly every deal some line of turns and redeals soon
;;; brings a king to the bottom of a pile again and the score back up: such
;;; a deal is not dead, and it plays on until the player gives up.

;; The most positions one look-ahead may see: enough for the dead deals
;; seen so far, and a hint or a move stays within a few tens of milliseconds.
(define search-cap 250)

;; The highest score this game has reached: the hint aims above it.
(def-save-var best-score 0)

(define (search-slots) (cons stock (cons waste piles)))

;; A Deal among the look-ahead's moves.
(define (deal-move) (make-move stock 0 waste))
(define (deal-move? move) (= (move-from move) stock))

;; Every move that changes something: the waste card onto the pile it fits,
;; a pile onto the pile whose top card its bottom card fits (a pile is one
;; run, so only the whole of it can fit anywhere), and Deal.
(define (search-moves)
  (let ((tops (filter top-card piles))
        (from-waste (waste-move)))
    (append
     (if from-waste (list from-waste) '())
     (append-map (lambda (from)
                   (let ((bottom (last (get-cards from))))
                     (map (lambda (to) (make-move from (card-count from) to))
                          (filter (lambda (to) (fits-down-in-suit? bottom (top-card to))) tops))))
                 tops)
     (if (cards-to-deal?) (list (deal-move)) '()))))

(define (search-play! move)
  (if (deal-move? move) (deal-cards!) (apply-move! move))
  (fill-empty-pile!))

;; The first move of a shortest line to a score above goal, 'exhausted when
;; no line leads there, 'unknown when the cap came first.
(define (score-search goal)
  (search-progress (search-slots) search-moves search-play! valentine-score goal #f search-cap))

;; The end test runs for the dealable callback and again for game-over after
;; each move: the answer for the last position is kept.
(define over-position #f)
(define over-answer #f)

(define (game-over)
  (let ((position (map get-cards (search-slots))))
    (if (not (equal? position over-position))
        (begin (set! over-answer
                     (and (not (game-won?))
                          (not (eq? (score-search (valentine-score)) 'exhausted))))
               (set! over-position position)))
    over-answer))

;; Deal is off once the game has ended.
(define (deal-offered?) (and (cards-to-deal?) (game-over)))

;;; Hint ----------------------------------------------------------------------

;; When the look-ahead cannot see far enough: the waste card onto a pile,
;; then a pile onto another (onto a king's run first), then Deal.
(define (rule-of-thumb-move)
  (let* ((moves (search-moves))
         (onto-king? (lambda (m)
                       (let ((cards (get-cards (move-to m))))
                         (= (get-rank (last cards)) king)))))
    (or (find (lambda (m) (= (move-from m) waste)) moves)
        (find (lambda (m) (and (not (deal-move? m)) (onto-king? m))) moves)
        (find (lambda (m) (not (deal-move? m))) moves)
        (find deal-move? moves))))

;; The first step of a shortest line above the best score yet: each hint
;; followed brings that score a move nearer or beats it, so the hints do
;; not go round. With the best out of reach for good, a line back up from
;; the score now; #f when no line raises the score at all.
(define (valentine-hint-move)
  (let* ((now (valentine-score))
         (up (score-search (max now best-score))))
    (cond ((pair? up) up)
          ((eq? up 'unknown) (rule-of-thumb-move))
          ((< now best-score) (let ((back (score-search now))) (and (pair? back) back)))
          (else #f))))

(define (valentine-slot-name slot) "an empty pile")

(define (hint)
  (let ((move (and (not (game-won?)) (valentine-hint-move))))
    (cond ((game-won?) (hint-text "Every pile is complete."))
          ((not move)
           (hint-text "No line of play can add to the runs any more: the game is over. Undo some moves or start a new game."))
          ((not (deal-move? move)) (hint-for-move move valentine-slot-name))
          ((empty-slot? waste) (hint-text "Turn a card from the stock."))
          (else (hint-text "Redeal: the piles go under the stock and the waste card starts the first pile.")))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable deal-offered?)
