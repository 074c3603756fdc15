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
  (apply string-append (map card-token cards)))

;; Three characters a card: a code of two digits (4 to 55) and a space.
(define (card-token card)
  (let ((code (+ (* 4 (get-rank card)) (get-suit card))))
    (string-append (if (< code 10) "0" "") (number->string code) " ")))

;; Gathering: the rightmost pile is picked up first and each pile to its left
;; laid on top; the packet turned over makes the bottom card of the old
;; rightmost pile the next to come.
(define (gathered-cards) (append-map (lambda (p) (reverse (get-cards p))) (reverse piles)))

(define (gather!)
  (set-cards! stock (map make-face-down (gathered-cards)))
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
  (drop-cards! law-legal? law-after-move from cards to))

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

(define (empty-pile-name slot) "an empty pile")

;; The hint's own choice: a move that completes a set, then any move.
(define (rule-move)
  (or (find-move piles group-count piles law-legal? completes-set?)
      (find-move piles group-count piles law-legal? any-move?)))

;;; Looking ahead: playing every move as soon as it shows can lead back to a
;;; stock order seen before, which loses. The hint follows its own choices to
;;; the end of the pass; when that gathering would repeat an order, it looks
;;; through the other ways to play the pass (holding a move back, dealing
;;; first) for the shortest one that puts a set out or gathers a new order.
;;; The Deal action is the move (stock 0 stock) here.

;; The most positions one search may see.
(define search-cap 200)

(define (deal-step) (make-move stock 0 stock))
(define (deal-step? move) (= (move-from move) stock))

(define (play-step! move)
  (if (deal-step? move)
      (deal-to-piles! stock piles)
      (apply-move! move))
  (remove-sets!))

(define (rule-steps)
  (let ((move (rule-move)))
    (cond (move (list move))
          ((empty-slot? stock) '())
          (else (list (deal-step))))))

;; Every move a player may make in the pass, and the deal.
(define (pass-steps)
  (append (append-map (lambda (from)
                        (let ((cards (list-head (get-cards from) (top-group from))))
                          (map (lambda (to) (make-move from (length cards) to))
                               (filter (lambda (to) (and (pair? cards) (law-legal? from cards to)))
                                       piles))))
                      piles)
          (if (empty-slot? stock) '() (list (deal-step)))))

(define (repeats-at-gathering?)
  (and (member (order-key (gathered-cards)) seen-orders) #t))

(define (search-slots) (cons stock (append piles (list discard))))

;; The searches of a pass: each names its steps (moves) and what it looks for
;; (measure).
(define (pass-search)
  (searcher 'slots (search-slots) 'play play-step! 'cap search-cap))

;; The cards an order key lists.
(define (order-size key) (quotient (string-length key) 3))

;; Can this pass end on an order seen before? Only with no set put out in it
;; and an order of as many cards seen already: a set out leaves fewer cards
;; than any order before.
(define (repeat-possible?)
  (let ((n (+ (card-count stock) (total-cards piles))))
    (any (lambda (key) (= (order-size key) n)) seen-orders)))

;; Following the rules to the end of the pass gathers an order seen before.
(define (rules-repeat?)
  (and (repeat-possible?)
       (pair? (search-progress
               (pass-search) 'moves rule-steps
               'measure (lambda ()
                          (if (and (empty-slot? stock) (null? (rule-steps)) (repeats-at-gathering?))
                              1
                              0))))))

;; A set out, or the stock out with a new order to gather.
(define (pass-measure)
  (+ (* 2 (card-count discard))
     (if (and (empty-slot? stock) (not (repeats-at-gathering?))) 1 0)))

;; The next step of the pass: a move, the deal, or #f to gather.
(define (next-step)
  (let ((steps (rule-steps)))
    (cond ((null? steps) #f)
          ((not (rules-repeat?)) (car steps))
          ((and (empty-slot? stock) (not (repeats-at-gathering?))) #f)
          (else (let ((other (search-progress (pass-search) 'moves pass-steps 'measure pass-measure)))
                  (if (pair? other) other (car steps)))))))

(define (hint)
  (cond ((game-won?) (hint-text "Every set is out: the game is over."))
        (looping (hint-text "The stock order has come round again: the game cannot be won from here."))
        (else
         (let ((step (next-step)))
           (cond ((not step)
                  (hint-text "Gather the piles into the stock. If the same order keeps coming back, holding back a move can break the cycle."))
                 ((deal-step? step) (hint-text "Deal a card onto each pile."))
                 (else (hint-for-move step empty-pile-name)))))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable law-dealable?)
