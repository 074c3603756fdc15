;;; Helsinki: eight piles of six cards, dealt so that no pile holds two cards
;;; of one rank, and four reserve cards. Any two available cards of the same
;;; rank (the pile tops and the reserve cards) are removed together; the game
;;; is won when all 52 cards are gone.
;;;
;;; Other pairing games load this script and change it by redefining the
;;; procedures the callbacks call: helsinki-layout, helsinki-deal, table-size,
;;; pair-fits?, removes-alone?, empty-pile-accepts?, pair-sources, stock-left?,
;;; deal-from-stock!, extra-move?, pairs-status and pairs-hint. After
;;; redefining a callback itself they bind it again with set-lambda!.

;;; Layout (ids are set by new-game).
(define stock #f)               ; no stock here
(define reserves '(0 1 2 3))
(define discard 4)
(define piles '(5 6 7 8 9 10 11 12))

(define (helsinki-layout)
  (set! reserves (add-pile-row 4 2 0 'normal 'reserve))
  (set! discard (add-pile 7 0 'normal 'foundation))
  (set! piles (add-pile-row 8 0 1 'expanded 'tableau)))

(define (table-size) (list 8 4.5))

;; Deals rounds of one card per pile; a card whose rank is already in the pile
;; it would go to goes to the bottom of the pack and the next card is tried.
;; Returns #f when the end of the pack cannot keep to that.
(define (deal-unrepeated! pile)
  (let next ((tries (length DECK)))
    (cond ((= tries 0) #f)
          ((member (get-rank (car DECK)) (map get-rank (get-cards pile)))
           (set! DECK (append (cdr DECK) (list (car DECK))))
           (next (- tries 1)))
          (else (deal-face-up! pile 1) #t))))

(define (try-deal-without-repeats rounds)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (for-each (lambda (slot) (set-cards! slot '())) (append piles reserves))
  (let deal-round ((n 0))
    (cond ((= n rounds) #t)
          ((every deal-unrepeated! piles) (deal-round (+ n 1)))
          (else #f))))

;; Shuffles again until a deal keeps the rule; the rest goes to the reserve.
(define (helsinki-deal)
  (let retry ()
    (if (not (try-deal-without-repeats 6)) (retry)))
  (for-each (lambda (slot) (deal-face-up! slot 1)) reserves))

(define (new-game)
  (clear-table)
  (helsinki-layout)
  (helsinki-deal)
  (pairs-after-move)
  (table-size))

;;; Rules -----------------------------------------------------------------------

(define (pair-fits? a b) (= (get-rank a) (get-rank b)))

;; May card be discarded on its own?
(define (removes-alone? card) #f)

;; May card from the slot from go into the empty slot to?
(define (empty-pile-accepts? from to) #f)

;; The slots whose top card is available.
(define (pair-sources) (append piles reserves))

(define (available-slots)
  (filter (lambda (slot) (not (empty-slot? slot))) (pair-sources)))

(define (pair-legal? from cards to)
  (and (member from (pair-sources))
       (= (length cards) 1)
       (not (= from to))
       (let ((card (car cards)))
         (cond ((= to discard) (removes-alone? card))
               ((member to (pair-sources))
                (let ((top (top-card to)))
                  (if top
                      (pair-fits? card top)
                      (empty-pile-accepts? from to))))
               (else #f)))))

(define (pairs-after-move)
  (set-score! (card-count discard))
  (pairs-status))

(define (pairs-status)
  (set-statusbar-message
   (string-append "Cards left: " (number->string (- 52 (card-count discard))))))

(define (discard-top! slot)
  (move-cards! slot discard 1)
  (pairs-after-move)
  #t)

;; The Deal action, for games with a stock.
(define (stock-left?) (and stock (not (empty-slot? stock))))
(define (deal-from-stock!) #f)

(define (pairs-deal)
  (and (stock-left?)
       (begin (deal-from-stock!)
              (pairs-after-move)
              #t)))

(define (do-deal-next-cards) (pairs-deal))
(define (pairs-dealable?) (stock-left?))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (member slot (pair-sources)) (= (length cards) 1) #t))

;; The dragged card goes with its partner to the discard pile, alone onto the
;; discard pile, or into an empty pile.
(define (button-released from cards to)
  (and (pair-legal? from cards to)
       (begin
         (cond ((= to discard) (add-cards! discard cards))
               ((empty-slot? to) (add-cards! to cards))
               (else (add-cards! discard (cons (car cards) (list (remove-card! to))))))
         (pairs-after-move)
         #t)))

(define (droppable from cards to) (and (pair-legal? from cards to) #t))

(define (single-removable? slot)
  (let ((card (top-card slot)))
    (and card (member slot (pair-sources)) (removes-alone? card))))

;; A click on the stock deals and a card that goes alone leaves at once;
;; otherwise the first click picks a card and a click on its partner (or an
;; empty pile that takes it) makes the move.
(define (button-clicked slot)
  (let ((first (picked-slot)))
    (set! picked #f)
    (cond ((and stock (= slot stock)) (pairs-deal))
          ((single-removable? slot) (discard-top! slot))
          ((and first (not (= first slot)) (drop-picked! first slot)))
          ((and (member slot (pair-sources)) (top-card slot))
           (set! picked (list slot (top-card slot)))
           #f)
          (else #f))))

(define (button-double-clicked slot)
  (and (single-removable? slot) (discard-top! slot)))

(define (game-won?) (= (card-count discard) 52))
(define (winning-game) (game-won?))

;; Another move that keeps the game going (a game with empty-pile moves says
;; which of them are useful).
(define (extra-move?) #f)

(define (game-over)
  (and (not (game-won?))
       (or (pair? (pair-moves))
           (find single-removable? (pair-sources))
           (pairs-dealable?)
           (extra-move?))
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

;; Every pair of available slots whose top cards pair, as (a b).
(define (pair-moves)
  (let loop ((slots (available-slots)))
    (if (null? slots)
        '()
        (let ((card (top-card (car slots))))
          (append (map (lambda (b) (list (car slots) b))
                       (filter (lambda (b) (pair-fits? card (top-card b))) (cdr slots)))
                  (loop (cdr slots)))))))

(define (second-card slot)
  (let ((cards (get-cards slot)))
    (and (pair? cards) (pair? (cdr cards)) (cadr cards))))

;; Does card find a partner among the top cards of slots, or go alone?
(define (partner-among? card slots)
  (or (removes-alone? card)
      (any (lambda (slot)
             (let ((top (top-card slot)))
               (and top (pair-fits? card top))))
           slots)))

;; Would removing the pair (a b) turn up a card that can go at once?
(define (uncovers-partner? move)
  (let* ((a (car move))
         (b (cadr move))
         (others (filter (lambda (s) (not (memv s move))) (available-slots)))
         (exposed (filter (lambda (c) c) (list (second-card a) (second-card b)))))
    (or (any (lambda (card) (partner-among? card others)) exposed)
        (and (= (length exposed) 2) (pair-fits? (car exposed) (cadr exposed))))))

(define (in-piles? move) (and (member (car move) piles) (member (cadr move) piles) #t))
(define (uses-reserve? move) (not (in-piles? move)))

(define (pair-hint move)
  (hint-move (card-name (top-card (car move))) (card-name (top-card (cadr move)))))

(define (first-pair . tests)
  (find (lambda (move) (every (lambda (test) (test move)) tests)) (pair-moves)))

(define (pairs-hint)
  (let ((move (or (first-pair in-piles? uncovers-partner?)
                  (first-pair in-piles?)
                  (first-pair uses-reserve?))))
    (and move (pair-hint move))))

(define (hint)
  (or (pairs-hint)
      (no-move-hint)))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
