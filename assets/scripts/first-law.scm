;;; First Law: all cards start in the stock; each deal puts one card on each
;;; of four piles. A pile's top card, with the cards of its rank right under
;;; it, may move onto a pile to its left that shows the same rank. Four of a
;;; kind showing together leave the table. The piles are gathered back into
;;; the stock, unshuffled, as often as needed; the game is lost when a
;;; gathering repeats the stock order of an earlier one.

;;; Layout (ids are set by new-game).
(define stock 0)
(define piles '(1 2 3 4))
(define discard 5)

;; The stock orders seen at each gathering, and whether the last one repeated.
(def-save-var seen-orders '())
(def-save-var looping #f)

(define (new-game)
  (clear-table)
  (set! seen-orders '())
  (set! looping #f)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! piles (add-pile-row 4 1 0 'expanded 'tableau))
  (set! discard (add-pile 6 0 'normal 'foundation))
  (set! DECK (shuffle-deck (make-standard-deck)))
  (deal-rest-face-down! stock)
  ;; A gathering that brings back the order of the deal would replay the
  ;; first pass: it counts as a repeat too.
  (set! seen-orders (list (order-key (get-cards stock))))
  (law-after-move)
  (list 7 4))

;;; Rules -----------------------------------------------------------------------

;; How many cards of the top card's rank lie together on top of pile.
(define (top-group pile)
  (let ((cards (get-cards pile)))
    (if (null? cards)
        0
        (let loop ((rest (cdr cards)) (n 1))
          (if (and (pair? rest) (= (get-rank (car rest)) (get-rank (car cards))))
              (loop (cdr rest) (+ n 1))
              n)))))

(define (pile-index pile) (position pile piles))

(define (law-legal? from cards to)
  (and (member from piles)
       (member to piles)
       (< (pile-index to) (pile-index from))
       (let ((top (top-card to)))
         (and top (= (get-rank top) (get-rank (car cards)))))))

;; Four of a kind on top of one pile, or as the four pile tops, leave.
(define (four-tops?)
  (let ((tops (map top-card piles)))
    (and (every (lambda (c) c) tops)
         (every (lambda (c) (= (get-rank c) (get-rank (car tops)))) tops))))

(define (remove-sets!)
  (let ((pile (find (lambda (p) (>= (top-group p) 4)) piles)))
    (cond (pile (move-cards! pile discard 4) (remove-sets!))
          ((four-tops?)
           (for-each (lambda (p) (move-cards! p discard 1)) piles)
           (remove-sets!)))))

(define (law-after-move)
  (remove-sets!)
  (set-score! (quotient (card-count discard) 4))
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock))
                  "   Pass: " (number->string (+ FLIP-COUNTER 1)))))

;; A stock order as one string, so that the saved list of orders stays cheap
;; to copy before every move.
(define (order-key cards)
  (apply string-append
         (map (lambda (card)
                (string-append (number->string (+ (* 4 (get-rank card)) (get-suit card))) " "))
              cards)))

;; Gathering: the rightmost pile is picked up first and each pile to its left
;; laid on top; the packet turned over makes the bottom card of the old
;; rightmost pile the next to come.
(define (gather!)
  (set-cards! stock (map make-face-down
                         (append-map (lambda (p) (reverse (get-cards p))) (reverse piles))))
  (for-each (lambda (p) (set-cards! p '())) piles)
  (set! FLIP-COUNTER (+ FLIP-COUNTER 1))
  (let ((order (order-key (get-cards stock))))
    (if (member order seen-orders)
        (set! looping #t)
        (set! seen-orders (cons order seen-orders)))))

(define (law-deal)
  (cond ((not (empty-slot? stock))
         (deal-to-piles! stock piles)
         (law-after-move)
         #t)
        ((any (lambda (p) (not (empty-slot? p))) piles)
         (gather!)
         (law-after-move)
         #t)
        (else #f)))

(define (do-deal-next-cards) (law-deal))

(define (law-dealable?)
  (and (not looping)
       (or (not (empty-slot? stock))
           (any (lambda (p) (not (empty-slot? p))) piles))))

;;; Callbacks -------------------------------------------------------------------

;; The top card moves together with the cards of its rank right under it.
(define (button-pressed slot cards)
  (and (member slot piles)
       (= (length cards) (top-group slot))
       #t))

(define (button-released from cards to)
  (and (law-legal? from cards to)
       (begin (add-cards! to cards)
              (law-after-move)
              #t)))

(define (droppable from cards to) (and (law-legal? from cards to) #t))

(define (button-clicked slot)
  (and (= slot stock) (not looping) (law-deal)))

(define (button-double-clicked slot) #f)

(define (game-won?) (= (card-count discard) 52))
(define (winning-game) (game-won?))

(define (game-over)
  (and (not (game-won?)) (not looping) #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

(define (group-count pile) (if (empty-slot? pile) '() (list (top-group pile))))

(define (completes-set? move)
  (= (+ (move-count move) (top-group (move-to move))) 4))

(define (any-move? move) #t)

(define (pile-name slot) "an empty pile")

(define (hint)
  (let ((move (or (find-move piles group-count piles law-legal? completes-set?)
                  (find-move piles group-count piles law-legal? any-move?))))
    (cond ((game-won?) (hint-text "Every set is out: the game is over."))
          (looping (hint-text "The stock order has come round again: the game cannot be won from here."))
          (move (hint-for-move move pile-name))
          ((not (empty-slot? stock)) (hint-text "Deal a card onto each pile."))
          (else
           (hint-text "Gather the piles into the stock. If the same order keeps coming back, holding back a move can break the cycle.")))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable law-dealable?)
