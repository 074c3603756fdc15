;;; Australian Patience: seven piles of four cards, all face up. The tableau
;;; builds down in suit, and any face-up card moves together with whatever
;;; lies on it, as in Yukon. Only a King, with its cards, fills an empty pile.
;;; The stock turns one card at a time and is gone through once, unless the
;;; option allows turning the waste over again.

(load "klondike")

;;; Options: kept across deals, not saved with the position.
(define unlimited-redeals #f)

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (klondike-layout)
  (for-each (lambda (pile) (deal-face-up! pile 4)) tableau)
  (deal-rest-face-down! stock)
  (klondike-after-move)
  (list 7 4))

;;; Rules -------------------------------------------------------------------------

(define (redeal-allowed?) unlimited-redeals)

(define (tableau-fits? card top)
  (if top
      (fits-down-in-suit? card top)
      (empty-tableau-accepts? card)))

;; Any face-up card with all the cards on it, in order or not.
(define (klondike-movable? slot cards)
  (cond ((= slot stock) #f)
        ((member slot foundations) #f)
        ((= slot waste) (= (length cards) 1))
        (else (all-face-up? cards))))

;; The lowest moving card decides; a foundation takes a single card.
(define (tableau-counts slot)
  (reverse (iota (count-if face-up? (get-cards slot)) 1)))

(define klondike-status home-and-stock-status)

;; A group moved off a card it was not built on frees that card, and one
;; moved off its own pile empties it; moving a group between two cards it
;; fits, or a whole pile into an empty one, changes nothing.
(define (frees-buried? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move))))
    (and (pair? rest)
         (not (tableau-fits? (last (move-cards move)) (car rest))))))

(define (empties-pile? move)
  (and (= (move-count move) (card-count (move-from move)))
       (not (empty-slot? (move-to move)))))

(define (useful-tableau-move? move)
  (or (frees-buried? move) (empties-pile? move)
      (let ((rest (list-tail (get-cards (move-from move)) (move-count move))))
        (and (pair? rest) (foundation-for (car rest) foundations) #t))))

;; #f ends the game: it is won, or no line of moves, dealing included, can
;; bring another card home, even with cards left in the stock.
(define (game-over)
  (and (not (game-won?))
       (home-ahead?)
       #t))

;; The end test's look-ahead (home-ahead?) asks for the moves of every
;; position it sees. Building down in suit, a card fits on one card only, so
;; the piles are filed by their top card and each face-up card looks up the
;; one it fits instead of being tried on every pile; each suit's next card
;; home is read once. The first empty pile stands for all of them, and a
;; whole pile never moves into one: the look-ahead counts the piles in any
;; order as one position.
(define (ahead-moves)
  (let* ((tops (make-vector 56 #f))
         (space (file-piles! tableau tops #f))
         (needs (foundation-needs foundations))
         (waste-card (top-card waste))
         (waste-to (and waste-card (target-pile waste-card tops space #f))))
    (append (home-moves (play-sources) needs '())
            (if waste-to (list (make-move waste 1 waste-to)) '())
            (pile-moves tableau tops space '())
            (if (klondike-dealable?) (list (make-move stock 1 waste)) '()))))

(define (pile-key card) (+ (* 14 (get-suit card)) (get-rank card)))

;; Files each pile under its top card; returns the first empty pile, or #f.
(define (file-piles! piles tops space)
  (if (null? piles)
      space
      (let ((card (top-card (car piles))))
        (if card (vector-set! tops (pile-key card) (car piles)))
        (file-piles! (cdr piles) tops (or space (and (not card) (car piles)))))))

;; Where card, with what lies on it, may go: onto the pile whose top is one
;; above it in suit, or a king into the empty pile unless it lies at the
;; bottom of its own already.
(define (target-pile card tops space bottom?)
  (if (= (get-rank card) king)
      (and (not bottom?) space)
      (vector-ref tops (+ (pile-key card) 1))))

(define (home-moves sources needs moves)
  (if (null? sources)
      moves
      (let* ((card (top-card (car sources)))
             (suit (and card (get-suit card)))
             (home (and card (= (get-rank card) (vector-ref (car needs) suit))
                        (vector-ref (cdr needs) suit))))
        (home-moves (cdr sources) needs
                    (if home (cons (make-move (car sources) 1 home) moves) moves)))))

(define (pile-moves piles tops space moves)
  (if (null? piles)
      moves
      (pile-moves (cdr piles) tops space
                  (lift-moves (car piles) (get-cards (car piles)) 1 tops space moves))))

;; The moves of each face-up card of a pile (n: the cards lifted with it,
;; itself included).
(define (lift-moves from cards n tops space moves)
  (if (or (null? cards) (not (face-up? (car cards))))
      moves
      (let ((to (target-pile (car cards) tops space (null? (cdr cards)))))
        (lift-moves from (cdr cards) (+ n 1) tops space
                    (if (and to (not (= to from))) (cons (make-move from n to) moves) moves)))))

;;; Hint ----------------------------------------------------------------------------

;; The card freed is lower than the one that covered it.
(define (reaches-low-card? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move))))
    (and (frees-buried? move)
         (< (get-rank (car rest)) (get-rank (last (move-cards move)))))))

(define (hint)
  (let ((move (or (foundation-move)
                  (find-move tableau tableau-counts tableau klondike-legal? reaches-low-card?)
                  (find-move tableau tableau-counts tableau klondike-legal? empties-pile?)
                  (find-move tableau tableau-counts (empty-slots tableau) klondike-legal?
                             frees-buried?)
                  (waste-to-tableau-move)
                  (find-move tableau tableau-counts tableau klondike-legal? frees-buried?))))
    (cond ((game-ended?) (no-move-hint))
          (move (hint-for-move move klondike-slot-name))
          ((not (empty-slot? stock))
           (hint-text "Deal a new card from the stock. Cards left on the waste may get buried."))
          ((klondike-dealable?) (hint-text "Turn the waste back over into the stock."))
          (else (no-move-hint)))))

;;; Options -------------------------------------------------------------------------

(define (get-options)
  (list (check-option "Unlimited redeals" unlimited-redeals)))

(define (apply-options options)
  (set! unlimited-redeals (option-value options "Unlimited redeals")))
