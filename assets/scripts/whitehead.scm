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

(set! foundations-give-back #f)
(set! run-fits? fits-down-in-suit?)

(define klondike-status stock-count-status)

;; A move between piles is worth making when it empties a pile, takes cards
;; off one they were not built on, or lets the card left on top go home.
(define useful-tableau-move? useful-open-tableau-move?)

;; #f ends the game: it is won, or no line of moves, dealing included, can
;; bring another card home, even with cards left in the stock.
(define (game-over)
  (and (not (game-won?))
       (home-ahead?)
       #t))

;;; Looking ahead -------------------------------------------------------------------

;; The end test's look ahead (home-ahead?) asks for the moves of every
;; position it sees, so they are found from a table of the tableau's top
;; cards by suit and rank instead of by trying every source on every pile,
;; with the first empty pile standing for all of them: the look ahead counts
;; the piles in any order as one position. A whole pile into an empty one is
;; left out, as it only changes that order; no card comes back from a
;; foundation. (Loops here are procedures of their own: a named let costs a
;; frame at each entry.)
(define (ahead-moves)
  (let* ((tops (make-vector 56 #f))
         (open (file-tops! (reverse tableau) tops #f)))
    (homeward-moves (play-sources) (foundation-needs foundations)
                    (top-card-moves (list waste) tops open
                                    (tableau-run-moves tableau tops open
                                                       (if (klondike-dealable?)
                                                           (list (make-move stock 1 waste))
                                                           '()))))))

(define (card-index suit rank) (+ (* 14 suit) rank))

;; Files each pile (taken last to first) under its top card; returns the
;; first empty pile, or #f.
(define (file-tops! piles tops open)
  (if (null? piles)
      open
      (let ((card (top-card (car piles))))
        (if card (vector-set! tops (card-index (get-suit card) (get-rank card)) (car piles)))
        (file-tops! (cdr piles) tops (if card open (car piles))))))

;; The moves of n cards from from whose lowest is card onto the piles it
;; fits, and into the open pile unless they are all from holds.
(define (onto-moves from n card tops open whole? moves)
  (let* ((rank (+ (get-rank card) 1))
         (red (red? card))
         (a (and (<= rank king) (vector-ref tops (card-index (if red diamond club) rank))))
         (b (and (<= rank king) (vector-ref tops (card-index (if red heart spade) rank))))
         (moves (if a (cons (make-move from n a) moves) moves))
         (moves (if b (cons (make-move from n b) moves) moves)))
    (if (and open (not whole?)) (cons (make-move from n open) moves) moves)))

(define (top-card-moves sources tops open moves)
  (if (null? sources)
      moves
      (top-card-moves (cdr sources) tops open
                      (let ((card (top-card (car sources))))
                        (if card (onto-moves (car sources) 1 card tops open #f moves) moves)))))

(define (tableau-run-moves piles tops open moves)
  (if (null? piles)
      moves
      (let ((cards (get-cards (car piles))))
        (tableau-run-moves (cdr piles) tops open
                           (lift-moves (car piles) cards 1 (suited-run (car piles) cards)
                                       tops open moves)))))

;; The length of the run in suit on top of a pile's cards. The look ahead's
;; positions share the lists of the piles a move left alone, so each pile's
;; run is kept, by slot, with the very list it was counted on.
(define runs-seen (make-vector 32 #f))

(define (suited-run pile cards)
  (let ((seen (vector-ref runs-seen pile)))
    (if (and seen (eq? (car seen) cards))
        (cdr seen)
        (let ((n (run-length cards fits-down-in-suit?)))
          (vector-set! runs-seen pile (cons cards n))
          n))))

;; The lifts of n cards and more, up to most, off a pile; under starts at
;; the lowest card lifted.
(define (lift-moves from under n most tops open moves)
  (if (> n most)
      moves
      (lift-moves from (cdr under) (+ n 1) most tops open
                  (onto-moves from n (car under) tops open (null? (cdr under)) moves))))

;; needs: where each suit goes home next (foundation-needs), read once.
(define (homeward-moves sources needs moves)
  (if (null? sources)
      moves
      (homeward-moves (cdr sources) needs
                      (let* ((card (top-card (car sources)))
                             (suit (and card (get-suit card)))
                             (home (and card (= (get-rank card) (vector-ref (car needs) suit))
                                        (vector-ref (cdr needs) suit))))
                        (if home (cons (make-move (car sources) 1 home) moves) moves)))))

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

;; The first move of a shortest line of the end test's look-ahead that
;; brings a card home, or #f: where the stock is out and the rules of thumb
;; see nothing (a run to lift off a card it was built on, say, to reach a
;; card below), the end test may still see a line home. Cards never leave
;; the foundations, so each such hint brings that card a move nearer.
(define (home-line-move)
  (let ((found (search-progress (ahead-search))))
    (and (pair? found) found)))

(define (hint)
  (let ((move (or (foundation-move)
                  (find-move tableau tableau-counts tableau klondike-legal? suited-build?)
                  (find-move tableau tableau-counts tableau klondike-legal? clears-or-frees-low?)
                  (waste-to-tableau-move)
                  (useful-tableau-move)
                  (and (empty-slot? stock) (home-line-move)))))
    (cond ((game-ended?) (no-move-hint))
          (move (hint-for-move move klondike-slot-name))
          ((not (empty-slot? stock)) (hint-text "Deal a new card from the stock."))
          (else (no-move-hint)))))

(define (get-options) '())
(define (apply-options options) #t)
