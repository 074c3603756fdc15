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
(define (agnes-foundation-fits? card top)
  (if top
      (and (same-suit? card top) (= (get-rank card) (rank-up (get-rank top))))
      (= (get-rank card) base-rank)))
(set! foundation-rule agnes-foundation-fits?)

(define (fits-down-round? card onto)
  (= (get-rank card) (rank-down (get-rank onto))))
(define (fits-colour-round? card onto)
  (and (fits-down-round? card onto) (same-color? card onto)))
(define (fits-suit-round? card onto)
  (and (fits-down-round? card onto) (same-suit? card onto)))

(define (tableau-fits? card top)
  (if top (fits-colour-round? card top) #t))
;; For Easthaven's proof of the end: a card is built on the rank above it,
;; King on Ace too, and the cards of a run moved together lie on each other
;; by run-joins?.
(define (rank-above card) (rank-up (get-rank card)))
;; And for Klondike's moves, a card goes on the rank above it, on an Ace
;; too.
(define (rank-to-go-on top) (rank-down (get-rank top)))

(define (run-fits) (if colour-runs fits-colour-round? fits-suit-round?))
(define (run-joins? card onto) ((run-fits) card onto))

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

;; Each of these moves empties a pile, uncovers a card that goes home next
;; or joins a run of one suit, and none undoes another: with the cards sent
;; home first, following them cannot go round.
(define (rule-move)
  (or (tableau-move tableau tableau clears-or-frees-base?)
      (tableau-move tableau tableau suited-build?)
      (tableau-move tableau tableau frees-for-foundation?)))

;; Once the stock is out, the first move of a shortest line to a card that
;; can go home: each hint followed brings it a move nearer. #f when no line
;; is left: the game is over.
(define (endgame-move)
  (let ((found (home-line)))
    (cond ((pair? found) found)
          ((eq? found 'unknown)
           (or (rule-move) (useful-tableau-move)
               (let ((moves (tableau-moves))) (and (pair? moves) (car moves)))))
          (else #f))))

;; While the stock has cards the game goes on, and the hint deals when no
;; move is worth making. With the stock out, the search that finds a line
;; also tells when none is left, so the hint says the game is over without
;; asking the end test to search again.
(define (hint)
  (let ((move (or (foundation-move)
                  (if (empty-slot? stock) (endgame-move) (rule-move)))))
    (cond (move (hint-for-move move klondike-slot-name))
          ((and (not (empty-slot? stock)) (not (game-ended?)))
           (hint-text "Deal a new card onto every pile."))
          (else (no-move-hint)))))

;;; The end -------------------------------------------------------------------------
;;;
;;; With the stock out, the game goes on while some line of moves between the
;;; piles leaves a card on top that can go home, however many moves it takes;
;;; moves that only shift cards about end it. The end test and the hint share
;;; the library's bounded search.

;; The most positions one search may see.
(define search-cap 300)

(define (tableau-moves) (moves-between-piles))

;; The search moves cards between piles only, so the foundations stay as
;; they are: the cards they take are marked once, by number, before it.
(define wanted-cards (make-vector 56 #f))

(define (mark-wanted-cards!)
  (vector-fill! wanted-cards #f)
  (for-each (lambda (card)
              (if (foundation-for card foundations)
                  (vector-set! wanted-cards (card-number card) #t)))
            (append-map get-cards tableau)))

(define (homeable-tops)
  (count-if (lambda (pile)
              (let ((card (top-card pile)))
                (and card (vector-ref wanted-cards (card-number card)))))
            tableau))

;; Klondike's moves between piles, which file each pile's top by the rank
;; it takes once.
(define (moves-between-piles) (reverse (moves-from tableau (targets-by-rank tableau) '())))

;; Its piles are the table's, known once the game has dealt.
(define (agnes-search)
  (searcher 'slots (list tableau) 'moves moves-between-piles 'play apply-move!
            'measure homeable-tops 'cap search-cap))

;; The first move of a shortest line to a card free to go home, 'exhausted
;; when there is none, 'unknown when the search ran out of room. The piles
;; play alike: their order does not tell positions apart. Where no card the
;; foundations want can ever come to the top (Easthaven's proof, which holds
;; here too), there is none without a search. The end test and the hint that
;; follows it ask in the same position.
(define (home-line)
  (remembered 'home-line (cons colour-runs (all-cards))
              (lambda ()
                (if (no-card-can-come-home?)
                    'exhausted
                    (begin (mark-wanted-cards!) (search-progress (agnes-search)))))))

(define (game-over)
  (and (not (game-won?))
       (or (not (empty-slot? stock))
           (foundation-move)
           (not (eq? (home-line) 'exhausted)))
       #t))

;;; Options -------------------------------------------------------------------------

(define (get-options)
  (list (check-option "Move same-colour runs" colour-runs)))

(define (apply-options options)
  (set! colour-runs (option-value options "Move same-colour runs")))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable deal-offered?)
