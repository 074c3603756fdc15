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
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock))
                  "   Redeals: " (number->string FLIP-COUNTER))))

;; The piles go under the stock as they lie, the first pile's bottom card
;; coming back first; the waste card starts the first pile and the stock the
;; other three.
(define (redeal!)
  (set-cards! stock (append (get-cards stock)
                            (map make-face-down
                                 (append-map (lambda (p) (reverse (get-cards p))) piles))))
  (for-each (lambda (p) (set-cards! p '())) piles)
  (move-cards! waste (car piles) 1)
  (deal-to-piles! stock (cdr piles))
  (set! FLIP-COUNTER (+ FLIP-COUNTER 1)))

(define (valentine-deal)
  (cond ((not (empty-slot? waste)) (redeal!) (valentine-after-move) #t)
        ((not (empty-slot? stock)) (turn-cards! stock waste 1) (valentine-after-move) #t)
        (else #f)))

(define (do-deal-next-cards) (valentine-deal))
(define (valentine-dealable?)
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

;; No forced loss: while cards remain to turn or redeal, play goes on.
(define (game-over)
  (and (not (game-won?)) #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

(define (top-one slot) (if (empty-slot? slot) '() '(1)))
(define (pile-counts slot) (iota (card-count slot) 1))
(define (any-move? move) #t)

(define (onto-king-run? move)
  (let ((cards (get-cards (move-to move))))
    (and (pair? cards) (= (get-rank (last cards)) king))))

(define (waste-move)
  (find-move (list waste) top-one piles valentine-legal? any-move?))

(define (pile-name slot) "an empty pile")

(define (hint)
  (let ((move (or (waste-move)
                  (find-move piles pile-counts piles valentine-legal? onto-king-run?)
                  (find-move piles pile-counts piles valentine-legal? any-move?))))
    (cond (move (hint-for-move move pile-name))
          ((and (empty-slot? waste) (not (empty-slot? stock)))
           (hint-text "Turn a card from the stock."))
          ((not (empty-slot? waste))
           (hint-text "Redeal: the piles go under the stock and the waste card starts the first pile."))
          (else (hint-text "Every pile is complete.")))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable valentine-dealable?)
