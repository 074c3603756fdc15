;;; Fortunes: four piles get a card each from the stock at every deal; a top
;;; card may be discarded while a higher card of its suit shows on another
;;; pile, aces ranking high. Any card of a pile, with the cards lying on it,
;;; may be moved into an empty pile. Won when only the four aces are left.
;;;
;;; Other games of the same kind load this script and change it by redefining
;;; fortunes-layout, table-size, may-lift? and the hint steps (yield-hint,
;;; empty-pile-hint). After redefining a callback itself they bind it again
;;; with set-lambda!.

;;; Layout (ids are set by new-game).
(define stock 0)
(define piles '(1 2 3 4))
(define discard 5)

(define (fortunes-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! piles (add-pile-row 4 2 0 'expanded 'tableau))
  (set! discard (add-pile 7 0 'normal 'foundation)))

(define (table-size) (list 8 4))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (fortunes-layout)
  (for-each (lambda (pile) (deal-face-up! pile 1)) piles)
  (deal-rest-face-down! stock)
  (fortunes-after-move)
  (table-size))

;;; Rules -----------------------------------------------------------------------

;; Aces rank above kings.
(define (high-rank card)
  (if (= (get-rank card) ace) 14 (get-rank card)))

;; Does card have to give way to a higher card of its suit on the top of a
;; pile other than from (the pile the card lies on)?
(define (card-yields? card from)
  (any (lambda (pile)
         (let ((top (top-card pile)))
           (and top (not (= pile from)) (same-suit? top card)
                (> (high-rank top) (high-rank card)))))
       piles))

(define (discardable? pile)
  (let ((card (top-card pile)))
    (and card (card-yields? card pile))))

;; How many cards may be lifted off a pile at once: any group here.
(define (may-lift? cards) #t)

(define (fortunes-legal? from cards to)
  (and (member from piles)
       (not (= from to))
       (may-lift? cards)
       (cond ((= to discard)
              (and (= (length cards) 1) (card-yields? (car cards) from)))
             ((member to piles) (empty-slot? to))
             (else #f))))

(define (discard-top! pile)
  (move-cards! pile discard 1)
  (fortunes-after-move)
  #t)

(define (fortunes-deal)
  (and (not (empty-slot? stock))
       (begin (deal-to-piles! stock piles)
              (fortunes-after-move)
              #t)))

(define (do-deal-next-cards) (fortunes-deal))
(define (fortunes-dealable?) (not (empty-slot? stock)))

(define (fortunes-after-move)
  (set-score! (card-count discard))
  (fortunes-status))

(define (fortunes-status)
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock)))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (member slot piles) (all-face-up? cards) (may-lift? cards) #t))

(define (button-released from cards to)
  (drop-cards! fortunes-legal? fortunes-after-move from cards to))

(define (droppable from cards to) (and (fortunes-legal? from cards to) #t))

;; A click on the stock deals; a click on a pile discards its top card when
;; it has to give way.
(define (button-clicked slot)
  (cond ((= slot stock) (fortunes-deal))
        ((and (member slot piles) (discardable? slot)) (discard-top! slot))
        (else #f)))

(define (button-double-clicked slot)
  (and (member slot piles) (discardable? slot) (discard-top! slot)))

(define (game-won?) (= (card-count discard) 48))
(define (winning-game) (game-won?))

;; With the stock out, only discards change the score, and a move into an
;; empty pile that leaves cards behind uses that pile up while the moved top
;; stays on show. So a discard can still come exactly when two cards of a
;; suit can both be brought on show with no more such moves than there are
;; empty piles; moving cards about without that would only go round.

;; Moves it takes to bring on show the cards at the given depths (0 = top)
;; of one pile: here a group move uncovers any card, one move per buried card.
(define (show-cost depths)
  (length (filter positive? depths)))

;; Every card on the piles as (card pile depth).
(define (pile-positions)
  (append-map (lambda (pile)
                (map (lambda (card depth) (list card pile depth))
                     (get-cards pile) (iota (card-count pile))))
              piles))

(define (pair-show-cost a b)
  (if (= (cadr a) (cadr b))
      (show-cost (list (caddr a) (caddr b)))
      (+ (show-cost (list (caddr a))) (show-cost (list (caddr b))))))

(define (discard-in-reach?)
  (let ((spare (length (empty-slots piles))))
    (let loop ((rest (pile-positions)))
      (and (pair? rest)
           (or (any (lambda (other)
                      (and (same-suit? (car (car rest)) (car other))
                           (<= (pair-show-cost (car rest) other) spare)))
                    (cdr rest))
               (loop (cdr rest)))))))

(define (game-over)
  (and (not (game-won?))
       (or (fortunes-dealable?)
           (any discardable? piles)
           (discard-in-reach?))
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

(define (discard-hint pile)
  (hint-text (string-append "Discard " (card-name (top-card pile)) ".")))

;; Would the card under the top count cards of pile give way once they have
;; gone into an empty pile?
(define (exposes-discard? pile count)
  (let ((rest (list-tail (get-cards pile) count)))
    (and (pair? rest)
         (or (card-yields? (car rest) pile)
             ;; the moved group's top card stays on show, now on its own pile
             (let ((top (car (get-cards pile))))
               (and (same-suit? top (car rest))
                    (> (high-rank top) (high-rank (car rest)))))))))

(define (group-counts pile)
  (let ((n (card-count pile)))
    (if (< n 2) '() (iota (- n 1) 1))))

(define (yield-hint)
  (let ((pile (find discardable? piles)))
    (and pile (discard-hint pile))))

(define (empty-pile-move good?)
  (find-move piles group-counts (empty-slots piles) fortunes-legal? good?))

(define (ace-group? move)
  (= (get-rank (last (move-cards move))) ace))

(define (opens-discard? move)
  (exposes-discard? (move-from move) (move-count move)))

(define (empty-pile-name slot) "an empty pile")

(define (empty-pile-hint)
  (let ((move (or (empty-pile-move ace-group?)
                  (empty-pile-move opens-discard?))))
    (and move (hint-for-move move empty-pile-name))))

(define (last-resort-hint)
  (let ((move (empty-pile-move (lambda (m) #t))))
    (and move (hint-for-move move empty-pile-name))))

(define (hint)
  (or (yield-hint)
      (empty-pile-hint)
      (and (fortunes-dealable?) (hint-text "Deal a card onto each pile."))
      (last-resort-hint)
      (no-move-hint)))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable fortunes-dealable?)
