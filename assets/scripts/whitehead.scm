;;; Whitehead: Klondike's layout dealt face up, one pass through the stock.
;;; The tableau builds down in colour; only runs of one suit move together,
;;; and an empty pile takes any card or such run.

(load "klondike")

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (klondike-layout)
  (for-each (lambda (pile n) (deal-face-up! pile n)) tableau (iota 7 1))
  (deal-rest-face-down! stock)
  (klondike-after-move)
  (list 7 4))

;;; Rules -------------------------------------------------------------------------

(define (fits-down-same-color? card onto)
  (and (fits-down? card onto) (same-color? card onto)))

(define (tableau-fits? card top)
  (if top
      (fits-down-same-color? card top)
      (empty-tableau-accepts? card)))

(define (empty-tableau-accepts? card) #t)

(define (redeal-allowed?) #f)

(define (klondike-movable? slot cards)
  (cond ((= slot stock) #f)
        ((member slot foundations) #f)
        ((= slot waste) (= (length cards) 1))
        (else (same-suit-run? cards))))

(define (tableau-counts slot)
  (reverse (iota (run-length (get-cards slot) fits-down-in-suit?) 1)))

(define (klondike-status)
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock)))))

;; A move between piles is worth making when it empties a pile, takes cards
;; off one they were not built on, or lets the card left on top go home.
(define (useful-tableau-move? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move)))
        (moved (last (move-cards move))))
    (cond ((null? rest) (not (empty-slot? (move-to move))))
          ((not (tableau-fits? moved (car rest))) #t)
          (else (and (foundation-for (car rest) foundations) #t)))))

;; #f ends the game: it is won, or no line of moves, dealing included, can
;; bring another card home, even with cards left in the stock.
(define (game-over)
  (and (not (game-won?))
       (home-ahead?)
       #t))

;;; Hint ----------------------------------------------------------------------------

(define (suited-build? move)
  (let ((to (top-card (move-to move))))
    (and to (same-suit? (last (move-cards move)) to))))

;; Empties a pile, or leaves an ace or a two on top.
(define (clears-or-frees-low? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move))))
    (if (null? rest)
        (not (empty-slot? (move-to move)))
        (<= (get-rank (car rest)) 2))))

(define (hint)
  (let ((move (or (foundation-move)
                  (find-move tableau tableau-counts tableau klondike-legal? suited-build?)
                  (find-move tableau tableau-counts tableau klondike-legal? clears-or-frees-low?)
                  (waste-to-tableau-move)
                  (useful-tableau-move))))
    (cond ((not (game-over)) (hint-text "No moves are left. Undo some moves or start a new game."))
          (move (hint-for-move move klondike-slot-name))
          ((not (empty-slot? stock)) (hint-text "Deal a new card from the stock."))
          (else (hint-text "No moves are left. Undo some moves or start a new game.")))))

(define (get-options) '())
(define (apply-options options) #t)

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable deal-offered?)
