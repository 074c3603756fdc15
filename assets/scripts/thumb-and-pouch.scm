;;; Thumb and Pouch: Klondike's layout, one pass through the stock. The
;;; tableau builds down on any suit but the card's own; a pile's top card
;;; moves alone, or all its face-up cards move together. An empty pile takes
;;; any card.

(load "klondike")

;;; Options: kept across deals, not saved with the position.
(define partial-runs #f)    ; any number of a pile's top face-up cards may move

;;; Rules -------------------------------------------------------------------------

(define (fits-other-suit? card onto)
  (and (fits-down? card onto) (not (same-suit? card onto))))

(define (tableau-fits? card top)
  (if top
      (fits-other-suit? card top)
      (empty-tableau-accepts? card)))

(define (empty-tableau-accepts? card) #t)

(define (redeal-allowed?) #f)

;; The cards of slot under cards: the cards may still lie on the slot (when a
;; move is looked for) or be lifted off it already (during a drag).
(define (cards-below slot cards)
  (let ((all (get-cards slot))
        (n (length cards)))
    (if (and (>= (length all) n) (equal? (list-head all n) cards))
        (list-tail all n)
        all)))

;; One card, or every face-up card of the pile; any top part with the option.
(define (whole-face-up-part? slot cards)
  (let ((below (cards-below slot cards)))
    (or (null? below) (not (face-up? (car below))))))

(define (klondike-movable? slot cards)
  (cond ((= slot stock) #f)
        ((member slot foundations) #f)
        ((= slot waste) (= (length cards) 1))
        (else (and (run? cards fits-other-suit?)
                   (or (null? (cdr cards))
                       partial-runs
                       (whole-face-up-part? slot cards))))))

(define (tableau-counts slot)
  (filter (lambda (n) (klondike-movable? slot (list-head (get-cards slot) n)))
          (reverse (iota (run-length (get-cards slot) fits-other-suit?) 1))))

(define (klondike-status)
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock)))))

;; The hint may offer a short line of moves (a card shifted off the one it
;; was built on to dig out a card that can go home, say) that Klondike's
;; look-ahead finds. Cards never leave the foundations here, so the look-
;; ahead is asked although nothing can be taken back.
(define (takes-back?) #t)

;; Once the stock is out, the game goes on only while some line of moves
;; (the waste's cards among them) can still bring a card home: a waste card
;; that fits somewhere, or a card shifted between two piles it fits, keeps
;; nothing going by itself.
(define (game-over)
  (and (not (game-won?))
       (or (not (empty-slot? stock)) (home-ahead?))
       #t))

;; The first move of a shortest line that brings a card home, or #f.
(define (home-line-move)
  (let ((found (search-progress (ahead-search))))
    (and (pair? found) found)))

;;; Hint ----------------------------------------------------------------------------

(define (empties-pile? move)
  (and (= (move-count move) (card-count (move-from move)))
       (not (empty-slot? (move-to move)))))

(define (hint)
  (let ((move (or (foundation-move)
                  (revealing-move)
                  (find-move tableau tableau-counts tableau klondike-legal? empties-pile?)
                  (waste-to-tableau-move)
                  (useful-tableau-move)
                  (line-move)
                  (and (empty-slot? stock) (home-line-move)))))
    (cond (move (hint-for-move move klondike-slot-name))
          ((game-ended?) (no-move-hint))
          ((not (empty-slot? stock)) (hint-text "Deal a new card from the stock."))
          (else (no-move-hint)))))

;;; Options -------------------------------------------------------------------------

(define (get-options)
  (list (check-option "Move partial runs" partial-runs)))

(define (apply-options options)
  (set! partial-runs (option-value options "Move partial runs")))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable deal-offered?)
