;;; Agnes: the Klondike triangle dealt all face up, and the next card starts
;;; the first foundation: its rank is the base every foundation starts
;;; from, building up in suit round the corner from King to Ace. The tableau
;;; builds down in colour, also round the corner; only runs of one suit move
;;; together. The Deal action gives every pile a card, as in Easthaven.

(load "easthaven")

;;; Options: kept across deals, not saved with the position.
(define colour-runs #f)     ; same-colour runs of mixed suits move together

;;; The rank every foundation starts with, set by the deal.
(def-save-var base-rank ace)

(define (klondike-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste -1)           ; no waste: no slot has this id
  (set! foundations (add-pile-row 4 3 0 'normal 'foundation))
  (set! tableau (add-pile-row 7 0 1 'expanded 'tableau)))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (klondike-layout)
  (for-each (lambda (pile n) (deal-face-up! pile n)) tableau (iota 7 1))
  (deal-face-up! (car foundations) 1)
  (set! base-rank (get-rank (top-card (car foundations))))
  (deal-rest-face-down! stock)
  (klondike-after-move)
  (list 7 4))

;;; Rules -------------------------------------------------------------------------

;; Foundations: the base rank on an empty one, then up in suit, King to Ace.
(define (foundation-fits? card top)
  (if top
      (and (same-suit? card top) (= (get-rank card) (rank-up (get-rank top))))
      (= (get-rank card) base-rank)))

(define (fits-down-round? card onto)
  (= (get-rank card) (rank-down (get-rank onto))))
(define (fits-colour-round? card onto)
  (and (fits-down-round? card onto) (same-color? card onto)))
(define (fits-suit-round? card onto)
  (and (fits-down-round? card onto) (same-suit? card onto)))

(define (tableau-fits? card top)
  (if top (fits-colour-round? card top) #t))

(define (run-fits) (if colour-runs fits-colour-round? fits-suit-round?))

(define (klondike-movable? slot cards)
  (cond ((= slot stock) #f)
        ((member slot foundations) #f)
        (else (run? cards (run-fits)))))

(define (tableau-counts slot)
  (reverse (iota (run-length (get-cards slot) (run-fits)) 1)))

(define (klondike-status)
  (set-statusbar-message
   (string-append "Foundations: " (number->string (total-cards foundations))
                  "/52  Stock: " (number->string (card-count stock)))))

;;; Hint ----------------------------------------------------------------------------

(define (rest-after move) (list-tail (get-cards (move-from move)) (move-count move)))

;; Empties a pile or uncovers a card of the base rank.
(define (clears-or-frees-base? move)
  (let ((rest (rest-after move)))
    (if (null? rest)
        (not (empty-slot? (move-to move)))
        (= (get-rank (car rest)) base-rank))))

(define (suited-build? move)
  (let ((to (top-card (move-to move))))
    (and to (same-suit? (last (move-cards move)) to))))

;; Uncovers a card that can go home next.
(define (frees-for-foundation? move)
  (let ((rest (rest-after move)))
    (and (pair? rest) (foundation-for (car rest) foundations) #t)))

(define (hint)
  (let ((move (or (foundation-move)
                  (find-move tableau tableau-counts tableau klondike-legal? clears-or-frees-base?)
                  (find-move tableau tableau-counts tableau klondike-legal? suited-build?)
                  (find-move tableau tableau-counts tableau klondike-legal? frees-for-foundation?))))
    (cond (move (hint-for-move move klondike-slot-name))
          ((not (game-over)) (hint-text "No moves are left. Undo some moves or start a new game."))
          ((not (empty-slot? stock)) (hint-text "Deal a new card onto every pile."))
          ((useful-tableau-move)
           (hint-for-move (useful-tableau-move) klondike-slot-name))
          (else (hint-text "No moves are left. Undo some moves or start a new game.")))))

;;; Options -------------------------------------------------------------------------

(define (get-options)
  (list (check-option "Move same-colour runs" colour-runs)))

(define (apply-options options)
  (set! colour-runs (option-value options "Move same-colour runs")))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable deal-offered?)
