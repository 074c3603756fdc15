;;; Easthaven: seven piles of three cards, the top one face up, and no waste:
;;; the Deal action gives every pile a new card from the stock. The tableau
;;; builds down in alternating colours, runs move together, and an empty
;;; pile takes any card or run (only a King by the option).
;;;
;;; Agnes loads this script for its table and its Deal action.

(load "klondike")

;;; Options: kept across deals, not saved with the position.
(define kings-only #f)      ; only a King or a King's run fills an empty pile

(define (klondike-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste -1)           ; no waste: no slot has this id
  (set! foundations (add-pile-row 4 3 0 'normal 'foundation))
  (set! tableau (add-pile-row 7 0 1 'expanded 'tableau)))

(define (new-game)
  (clear-table)
  (set! returned-card #f)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (klondike-layout)
  (for-each (lambda (pile) (deal-face-down! pile 2) (deal-face-up! pile 1)) tableau)
  (deal-rest-face-down! stock)
  (klondike-after-move)
  (list 7 4))

;;; Rules -------------------------------------------------------------------------

(define (empty-tableau-accepts? card)
  (or (not kings-only) (= (get-rank card) king)))

(define (play-sources) tableau)

(define (klondike-status)
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock)))))

;; Deal: one card face up onto every pile, left to right, empty ones too.
(define (klondike-deal)
  (and (not (empty-slot? stock))
       (begin (deal-to-piles! stock tableau)
              (klondike-after-move)
              #t)))

(define (klondike-dealable?) (not (empty-slot? stock)))

;; A move between piles is worth making when it turns up a card, empties a
;; pile, takes cards off one they were not built on, or lets the card left
;; on top go home.
(define (useful-tableau-move? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move)))
        (moved (last (move-cards move))))
    (cond ((null? rest) (not (empty-slot? (move-to move))))
          ((not (face-up? (car rest))) #t)
          ((not (tableau-fits? moved (car rest))) #t)
          (else (and (foundation-for (car rest) foundations) #t)))))

;; The game goes on while the stock has cards or something useful is left.
(define (game-over)
  (and (not (game-won?))
       (or (not (empty-slot? stock)) (foundation-move) (useful-tableau-move) (line-move))
       #t))

;; Without a waste, the stock has a card to give while it has any.
(define (stock-card-playable?) (not (empty-slot? stock)))

;;; Hint ----------------------------------------------------------------------------

(define (empties-pile? move)
  (and (= (move-count move) (card-count (move-from move)))
       (not (empty-slot? (move-to move)))))

(define (klondike-hint-move)
  (or (home-move)
      (revealing-move)
      (find-move tableau tableau-counts tableau klondike-legal? empties-pile?)
      (useful-tableau-move)))

(define (deal-hint-text) "Deal a new card onto every pile.")

;;; Options -------------------------------------------------------------------------

(define (get-options)
  (list (check-option "Kings only in empty piles" kings-only)))

(define (apply-options options)
  (set! kings-only (option-value options "Kings only in empty piles")))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable deal-offered?)
