;;; Cover: four cards in a square. Two top cards of the same suit are each
;;; covered by the next card of the stock; the game is won when the stock is
;;; used up, lost when the four top cards are of four different suits.
;;; With "Discard pairs" the pair leaves the table instead and the stock
;;; refills the two places; then every card must pair off to win.

;;; Options: kept across deals, not saved with the position.
(define discard-pairs #f)

;;; Layout (ids are set by new-game).
(define stock 0)
(define piles '(1 2 3 4))
(define discard #f)

(define (new-game)
  (clear-table)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! piles (list (add-pile 1 0 'normal 'tableau) (add-pile 2 0 'normal 'tableau)
                    (add-pile 1 1 'normal 'tableau) (add-pile 2 1 'normal 'tableau)))
  (set! discard (and discard-pairs (add-pile 4 0 'normal 'foundation)))
  (set! DECK (shuffle-deck (make-standard-deck)))
  (for-each (lambda (pile) (deal-face-up! pile 1)) piles)
  (deal-rest-face-down! stock)
  (cover-after-move)
  (list (if discard-pairs 5 3) 2))

;;; Rules -----------------------------------------------------------------------

(define (cover-legal? from cards to)
  (and (member from piles)
       (member to piles)
       (not (= from to))
       (= (length cards) 1)
       (let ((top (top-card to)))
         (and top (same-suit? top (car cards))))))

;; The two cards of a pair: covered from the stock, the dragged card's pile
;; first, or (discarding pairs) thrown away and their places refilled.
(define (take-pair! from cards to)
  (if discard-pairs
      (begin (add-cards! discard cards)
             (move-cards! to discard 1)
             (deal-to-piles! stock (list from to)))
      (begin (add-cards! from cards)
             (deal-to-piles! stock (list from to)))))

(define (cover-after-move)
  (set-score! (- 48 (card-count stock)))
  (set-statusbar-message
   (string-append "Stock: " (number->string (card-count stock)))))

;;; Callbacks -------------------------------------------------------------------

;; The first click picks a card, a click on another card of its suit pairs them.

(define (button-pressed slot cards)
  (and (member slot piles) (= (length cards) 1) #t))

(define (button-released from cards to)
  (and (cover-legal? from cards to)
       (begin (take-pair! from cards to)
              (cover-after-move)
              #t)))

(define (droppable from cards to) (and (cover-legal? from cards to) #t))

(define (button-clicked slot)
  (let ((first (picked-slot)))
    (set! picked #f)
    (cond ((and first (not (= first slot)) (drop-picked! first slot)))
          ((top-card slot)
           (and (member slot piles) (set! picked (list slot (top-card slot))))
           #f)
          (else #f))))
(define (button-double-clicked slot) #f)

;; Two top cards of one suit, as (a b); #f when the suits all differ.
(define (suit-pair)
  (let loop ((slots (filter (lambda (p) (not (empty-slot? p))) piles)))
    (and (pair? slots)
         (let ((partner (find (lambda (b) (same-suit? (top-card (car slots)) (top-card b)))
                              (cdr slots))))
           (if partner (list (car slots) partner) (loop (cdr slots)))))))

(define (game-won?)
  (if discard-pairs
      (= (card-count discard) 52)
      (empty-slot? stock)))
(define (winning-game) (game-won?))

(define (game-over)
  (and (not (game-won?)) (suit-pair) #t))

(define (get-options) (list (check-option "Discard pairs" discard-pairs)))
(define (apply-options options)
  (set! discard-pairs (option-value options "Discard pairs")))
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

;; Pure luck: any pair is as good as another.
(define (hint)
  (let ((pair (suit-pair)))
    (if pair
        (hint-move (card-name (top-card (car pair))) (card-name (top-card (cadr pair))))
        (hint-text "No two top cards share a suit. Start a new game."))))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
