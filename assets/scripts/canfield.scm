;;; Canfield: thirteen cards wait in the reserve, four tableau piles build down
;;; in alternating colours, and the foundations build up in suit from the rank
;;; of the card dealt to the first of them, turning the corner from king to ace.
;;; The stock deals three cards at a time (or one) with unlimited redeals.
;;;
;;; Other games load this script and change it by redefining the procedures
;;; the callbacks call: canfield-layout, canfield-deal, base-rank,
;;; tableau-builds?, empty-tableau-accepts?, deal-size, redeal-allowed?,
;;; fill-from-reserve! and canfield-status. After redefining a callback itself
;;; they bind it again with set-lambda!.

;;; Options: kept across deals, not saved with the position.
(define deal-one #f)      ; one card per deal instead of three
(define whole-piles #f)   ; tableau piles move onto each other only whole

;;; Layout (ids are set by new-game).
(define stock 0)
(define waste 1)
(define foundations '(2 3 4 5))
(define reserve 6)
(define tableau '(7 8 9 10))

(define (deal-size) (if deal-one 1 3))

(define (canfield-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 1 0 (if (= (deal-size) 1) 'normal '(partially-expanded-right 3)) 'waste))
  (set! foundations (add-pile-row 4 3 0 'normal 'foundation))
  (set! reserve (add-pile 0 1 'normal 'reserve))
  (set! tableau (add-pile-row 4 3 1 'expanded 'tableau)))

;; Thirteen to the reserve (the top one face up), the base card to the first
;; foundation, one card face up on each tableau pile, the rest to the stock.
(define (canfield-deal)
  (deal-face-down! reserve 12)
  (deal-face-up! reserve 1)
  (deal-face-up! (car foundations) 1)
  (for-each (lambda (pile) (deal-face-up! pile 1)) tableau)
  (deal-rest-face-down! stock))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (canfield-layout)
  (canfield-deal)
  (canfield-after-move)
  (list 7 4.5))

;;; Rules -----------------------------------------------------------------------

;; The rank every foundation starts with: that of the first card laid on a
;; foundation, which never leaves it. #f while no foundation holds a card.
(define (base-rank)
  (let ((pile (find (lambda (f) (not (empty-slot? f))) foundations)))
    (and pile (get-rank (last (get-cards pile))))))

;; A foundation takes the base rank when empty, then the next card of its
;; suit, turning the corner from king to ace, up to thirteen cards.
(define (foundation-takes? slot card)
  (let ((top (top-card slot)))
    (if top
        (and (< (card-count slot) 13)
             (same-suit? card top)
             (= (get-rank card) (rank-up (get-rank top))))
        (let ((base (base-rank)))
          (and base (= (get-rank card) base))))))

(define (home-for card)
  (find (lambda (f) (foundation-takes? f card)) foundations))

;; Tableau building: down in alternating colours, a king on an ace.
(define (tableau-builds? card onto)
  (and (alternate-color? card onto)
       (= (rank-up (get-rank card)) (get-rank onto))))

;; Empty piles are filled from the reserve; only once it is gone may the
;; player put cards there.
(define (empty-tableau-accepts? card) (empty-slot? reserve))

(define (tableau-fits? card top)
  (if top (tableau-builds? card top) (empty-tableau-accepts? card)))

(define (redeal-allowed?) #t)

;; May cards (top first) be picked up from slot?
(define (canfield-movable? slot cards)
  (cond ((member slot tableau) (run? cards tableau-builds?))
        ((or (= slot waste) (= slot reserve)) (null? (cdr cards)))
        (else #f)))

;; whole? says that cards are all the cards of their pile.
(define (canfield-legal? from cards to whole?)
  (and (not (= from to))
       (canfield-movable? from cards)
       (cond ((member to foundations)
              (and (null? (cdr cards)) (foundation-takes? to (car cards))))
             ((member to tableau)
              (and (or (not whole-piles) (not (member from tableau)) whole?)
                   (tableau-fits? (last cards) (top-card to))))
             (else #f))))

;; The same question for a move whose cards still lie on their pile.
(define (legal-in-place? from cards to)
  (canfield-legal? from cards to (= (length cards) (card-count from))))

;; Empty tableau piles take the reserve's top card, and the reserve's new top
;; card turns face up.
(define (fill-from-reserve!)
  (for-each (lambda (pile)
              (if (and (empty-slot? pile) (not (empty-slot? reserve)))
                  (begin (flip-top-card! reserve)
                         (move-cards! reserve pile 1))))
            tableau)
  (flip-top-card! reserve))

(define (canfield-after-move)
  (fill-from-reserve!)
  (set-score! (total-cards foundations))
  (canfield-status))

(define (canfield-status)
  (set-statusbar-message
   (string-append "Foundations: " (number->string (total-cards foundations)) "/52"
                  "  Reserve: " (number->string (card-count reserve))
                  "  Stock: " (number->string (card-count stock)))))

;; Deal: turn cards from the stock onto the waste, or turn the waste back over.
(define (canfield-deal-cards)
  (cond ((game-ended?) #f)
        ((not (empty-slot? stock))
         (turn-cards! stock waste (deal-size))
         (canfield-after-move)
         #t)
        ((and (not (empty-slot? waste)) (redeal-allowed?))
         (turn-waste-over! waste stock)
         (set! FLIP-COUNTER (+ FLIP-COUNTER 1))
         (canfield-after-move)
         #t)
        (else #f)))

(define (do-deal-next-cards) (canfield-deal-cards))

(define (canfield-can-deal?)
  (or (not (empty-slot? stock))
      (and (not (empty-slot? waste)) (redeal-allowed?))))

;; Once the game has ended, dealing on would change nothing that matters.
(define (canfield-dealable?)
  (and (canfield-can-deal?) (not (game-ended?))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (canfield-movable? slot cards))

(define (button-released from cards to)
  (and (canfield-legal? from cards to (empty-slot? from))
       (begin (add-cards! to cards)
              (canfield-after-move)
              #t)))

(define (droppable from cards to) (canfield-legal? from cards to (empty-slot? from)))

(define (button-clicked slot)
  (and (= slot stock) (canfield-deal-cards)))

;; A double click sends the top card home.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (face-up? card)
                    (or (= slot waste) (= slot reserve) (member slot tableau))
                    (home-for card))))
    (and home
         (begin (move-cards! slot home 1)
                (canfield-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

;; Can a card still be played now, or after a whole pass through the stock?
;; Once nothing more can be dealt, a move is not enough: cards can shift
;; between the piles for ever, so the look-ahead below settles whether a
;; line of moves still brings a card home.
(define (play-left?)
  (or (foundation-move)
      (if (canfield-can-deal?)
          (or (reserve-to-tableau-move)
              (useful-tableau-move)
              (stock-card-home?)
              (and (stock-card-playable?) (not (dealing-dead?))))
          (not (eq? (endgame-search) 'exhausted)))))

;; #f ends the game: it is won, or no card can be played even after a whole
;; pass through the stock.
(define (game-over)
  (and (not (game-won?)) (play-left?) #t))

(define (get-options)
  (list (check-option "Deal one" deal-one)
        (check-option "Whole-pile moves only" whole-piles)))

(define (apply-options options)
  (set! deal-one (option-value options "Deal one"))
  (set! whole-piles (option-value options "Whole-pile moves only")))

(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

;; Counts of cards that may be lifted off a tableau pile, longest first.
(define (tableau-counts slot)
  (reverse (iota (run-length (get-cards slot) tableau-builds?) 1)))

(define (foundation-move . good)
  (find-move (append (list reserve waste) tableau) top-one foundations legal-in-place?
             (if (pair? good) (car good) any-move?)))

(define (reserve-to-tableau-move)
  (find-move (list reserve) top-one tableau legal-in-place? any-move?))

;; A tableau move changes something for good when it takes a whole run (so a
;; different card comes to the top, or the pile empties) onto a card, or when
;; it uncovers a card that can go home.
(define (useful-tableau-move? move)
  (let ((rest (rest-after move)))
    (or (and (= (move-count move)
                (run-length (get-cards (move-from move)) tableau-builds?))
             (if (null? rest)
                 (not (empty-slot? (move-to move)))
                 #t))
        (and (pair? rest) (home-for (car rest)) #t))))

(define (useful-tableau-move)
  (find-move tableau tableau-counts tableau legal-in-place? useful-tableau-move?))

;; The cards that would come to the top of the waste if the player only
;; dealt from now on, through the rest of this pass and the next one.
(define (reachable-stock-cards)
  (cards-dealt-up stock waste (deal-size) (redeal-allowed?)))

;; Does a card that dealing alone brings to the top of the waste go home?
(define (stock-card-home?) (any home-for (reachable-stock-cards)))

(define (stock-card-playable?)
  (some-card-plays? (reachable-stock-cards) home-for tableau-fits? tableau))

;;; Looking ahead once nothing more can be dealt ------------------------------
;;;
;;; Then the waste's order is fixed and only its top card plays; with the
;;; reserve's top and the tableau's runs the positions left are few, and a
;;; breadth-first search over them settles whether another card can still go
;;; home. The end test and the hint ask it in the same position, so it is
;;; remembered.

;; The most positions one look-ahead may see.
(define endgame-cap 400)

(define (home-count) (total-cards foundations))

;; The tableau piles play alike: their order does not tell positions apart.
(define (endgame-searcher)
  (searcher 'slots (list reserve waste tableau) 'moves endgame-moves 'play endgame-play!
            'measure home-count 'cap endgame-cap))

;; A move as the table plays it: a pile it empties takes the reserve's card.
(define (endgame-play! move)
  (apply-move! move)
  (fill-from-reserve!))

;; Every legal move that changes something: a top card home; the reserve's
;; or the waste's card onto the tableau, the waste's into one empty pile
;; (they are alike; there is one only once the reserve is gone); a run onto
;; a tableau card, or off the cards under it into an empty pile.
(define (endgame-moves)
  (let ((space (find empty-slot? tableau))
        (tops (map (lambda (pile) (cons pile (top-card pile))) tableau)))
    (append (top-card-moves reserve #f tops)
            (top-card-moves waste space tops)
            (append-map (lambda (pile) (tableau-run-moves pile space tops)) tableau))))

(define (top-card-moves from space tops)
  (let ((card (top-card from)))
    (if card
        (append (card-home-moves from card)
                (moves-onto-tops from 1 card tops)
                (if (and space (empty-tableau-accepts? card)) (list (make-move from 1 space)) '()))
        '())))

(define (card-home-moves from card)
  (let ((home (home-for card)))
    (if home (list (make-move from 1 home)) '())))

;; The top n cards of from, bottom their lowest, onto each tableau card that
;; takes them; tops pairs each tableau pile with its top card (#f: empty).
(define (moves-onto-tops from n bottom tops)
  (let loop ((tops tops) (out '()))
    (cond ((null? tops) out)
          ((and (cdar tops) (not (= (caar tops) from)) (tableau-builds? bottom (cdar tops)))
           (loop (cdr tops) (cons (make-move from n (caar tops)) out)))
          (else (loop (cdr tops) out)))))

;; Whole-pile play lets a run move only with the pile under it, and never
;; into an empty pile (where it would lie as it lay).
(define (tableau-run-moves pile space tops)
  (let* ((cards (get-cards pile))
         (size (length cards)))
    (if (null? cards)
        '()
        (append (card-home-moves pile (car cards))
                (let runs ((n 1) (rest cards) (longest (run-length cards tableau-builds?)) (out '()))
                  (if (> n longest)
                      out
                      (runs (+ n 1) (cdr rest) longest
                            (append (if (or (not whole-piles) (= n size))
                                        (moves-onto-tops pile n (car rest) tops)
                                        '())
                                    (if (and space (not whole-piles) (< n size)
                                             (empty-tableau-accepts? (car rest)))
                                        (list (make-move pile n space))
                                        '())
                                    out))))))))

;; The shortest line of moves to another card home, or 'exhausted when none
;; is left, or 'unknown when the cap came first.
(define (endgame-search) (remembered-line 'endgame (endgame-searcher) foundations))

;; Once nothing more can be dealt: the first move of that line; where the
;; cap hid the answer, the move (rule-of-thumb) gives.
(define (endgame-move rule-of-thumb)
  (let ((found (endgame-search)))
    (cond ((pair? found) (car found))
          ((eq? found 'unknown) (rule-of-thumb))
          (else #f))))

;;; Looking ahead while cards can still be dealt -----------------------------
;;;
;;; A card that fits the tableau, from the reserve or coming up in the stock,
;;; need not lead anywhere: the stock can go round for ever while cards only
;;; shift between the piles. The search below plays Deal too, and turns the
;;; waste over whenever the stock is out, as often as it likes (a game that
;;; limits its redeals allows fewer of them: where even this game brings no
;;; card home, none can go home in the real one). It is asked only where
;;; a card from the stock fitting the tableau is all that is left to play,
;;; and only its 'exhausted counts: where its cap comes first, the game
;;; plays on.

(define deal-search-cap 60)

(define (deal-move) (make-move stock 0 waste))
(define (deal-move? move) (= (move-count move) 0))

(define (deal-search-moves)
  (if (and (empty-slot? stock) (empty-slot? waste))
      (endgame-moves)
      (cons (deal-move) (endgame-moves))))

(define (deal-search-play! move)
  (cond ((not (deal-move? move)) (endgame-play! move))
        ((empty-slot? stock) (turn-waste-over! waste stock))
        (else (turn-cards! stock waste (deal-size)))))

(define (deal-searcher)
  (searcher 'slots (list stock waste reserve tableau) 'moves deal-search-moves 'play deal-search-play!
            'measure home-count 'cap deal-search-cap))

;; Has the search seen every position dealing and moving can reach, none with
;; another card home? Remembered with the options that change the moves.
(define (dealing-dead?)
  (eq? (remembered 'deal-search
                   (list (deal-size) whole-piles
                         (position-code (table-position) (list foundations stock waste reserve tableau)))
                   (lambda () (search-progress (deal-searcher))))
       'exhausted))

;;; Hint ----------------------------------------------------------------------

(define (canfield-slot-name slot)
  (cond ((member slot foundations) "an empty foundation")
        ((member slot tableau) "an empty tableau pile")
        (else "an empty pile")))

(define (from-reserve? move) (= (move-from move) reserve))
(define (empties-pile? move)
  (and (null? (rest-after move)) (not (empty-slot? (move-to move)))))

;; The hint when no move is named: deal, turn the waste over, or, once the
;; game has ended, say so.
(define (hint-without-move)
  (cond ((not (canfield-dealable?))
         (no-move-hint))
        ((not (empty-slot? stock))
         (hint-text (if (= (deal-size) 1)
                        "Deal a new card from the stock."
                        "Deal the next three cards from the stock.")))
        (else (hint-text "Turn the waste back over into the stock."))))

;; The hint's order of moves.
(define (canfield-rule-of-thumb)
  (or (foundation-move from-reserve?)
      (foundation-move)
      (reserve-to-tableau-move)
      (find-move tableau tableau-counts tableau legal-in-place? empties-pile?)
      (find-move (list waste) top-one tableau legal-in-place? any-move?)
      (useful-tableau-move)))

;; Once nothing more can be dealt, the hint follows the look-ahead's line.
(define (hint)
  (let ((move (and (not (game-ended?))
                   (if (canfield-can-deal?)
                       (canfield-rule-of-thumb)
                       (or (foundation-move from-reserve?)
                           (foundation-move)
                           (endgame-move canfield-rule-of-thumb))))))
    (if move
        (hint-for-move move canfield-slot-name)
        (hint-without-move))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable canfield-dealable?)
