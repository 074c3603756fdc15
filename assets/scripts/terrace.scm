;;; Terrace: two decks. Eleven cards lie on the terrace, of which only the
;;; last may be played, and only to a foundation. The player picks the base
;;; rank by playing one of four dealt cards to a foundation; foundations then
;;; build up in alternating colours from that rank, turning the corner. Nine
;;; tableau piles build down in alternating colours, one card at a time; gaps
;;; fill at once from the waste or the stock. One pass through the stock.

;;; Layout (ids are set by new-game).
(define terrace 0)
(define stock 1)
(define waste 2)
(define foundations '(3 4 5 6 7 8 9 10))
(define tableau '(11 12 13 14 15 16 17 18 19))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-double-deck)))
  (set! terrace (add-pile 0 0 'expanded-right 'reserve))
  (set-slot-x-expansion! terrace 0.5)   ; the eleven cards span six columns
  (set! stock (add-pile 7 0 'normal 'stock))
  (set! waste (add-pile 8 0 'normal 'waste))
  (set! foundations (add-pile-row 8 0 1 'normal 'foundation))
  (set! tableau (add-pile-row 9 0 2 'expanded 'tableau))
  (deal-face-up! terrace 11)
  (for-each (lambda (pile) (deal-face-up! pile 1)) (candidates))
  (deal-rest-face-down! stock)
  (terrace-after-move)
  (list 9 5))

;; The four piles the base card is chosen from.
(define (candidates) (list-head tableau 4))

;;; Rules -----------------------------------------------------------------------

;; The base rank: that of the first card played to a foundation (foundation
;; cards never leave). #f until the player has chosen it.
(define (base-rank)
  (let ((pile (find (lambda (f) (not (empty-slot? f))) foundations)))
    (and pile (get-rank (last (get-cards pile))))))

(define (choosing?) (not (base-rank)))

;; Up by one in the other colour from the base rank, a king followed by an
;; ace, thirteen cards.
(define (foundation-takes? slot card)
  (let ((top (top-card slot)))
    (cond (top (and (< (card-count slot) 13)
                    (alternate-color? card top)
                    (= (get-rank card) (rank-up (get-rank top)))))
          ((choosing?) #t)
          (else (= (get-rank card) (base-rank))))))

(define (home-for card) (find (lambda (f) (foundation-takes? f card)) foundations))

;; Down in alternating colours, a king on an ace, nothing on a base card. A
;; gap that stays open (stock and waste gone) takes any card.
(define (tableau-fits? card top)
  (or (not top) (builds-on? card top (base-rank))))

(define (terrace-movable? slot cards)
  (and (null? (cdr cards))
       (if (choosing?)
           (member slot (candidates))
           (or (= slot terrace) (= slot waste) (member slot tableau)))
       #t))

(define (terrace-legal? from cards to)
  (and (not (= from to))
       (terrace-movable? from cards)
       (cond ((member to foundations) (foundation-takes? to (car cards)))
             ((member to tableau)
              (and (not (choosing?))
                   (not (= from terrace))
                   (tableau-fits? (car cards) (top-card to))))
             (else #f))))

;; Once the base is chosen, gaps take the waste's top card, else the stock's.
(define (fill-gaps!)
  (if (not (choosing?))
      (for-each (lambda (pile)
                  (if (empty-slot? pile)
                      (cond ((not (empty-slot? waste)) (move-cards! waste pile 1))
                            ((not (empty-slot? stock))
                             (add-card! pile (make-visible (remove-card! stock)))))))
                tableau)))

(define (terrace-after-move)
  (fill-gaps!)
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (if (choosing?)
       "Choose the base card: play one of the four tableau cards to a foundation."
       (string-append "Base: " (rank-name (base-rank))
                      "  Stock: " (number->string (card-count stock))))))

(define (terrace-deal)
  (and (terrace-dealable?)
       (begin (turn-cards! stock waste 1)
              (terrace-after-move)
              #t)))

(define (do-deal-next-cards) (terrace-deal))
(define (terrace-dealable?) (and (not (choosing?)) (not (empty-slot? stock))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (terrace-movable? slot cards))

(define (button-released from cards to)
  (drop-cards! terrace-legal? terrace-after-move from cards to))

(define (droppable from cards to) (terrace-legal? from cards to))

(define (button-clicked slot)
  (and (= slot stock) (terrace-deal)))

(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (terrace-movable? slot (list card)) (home-for card))))
    (and home
         (begin (move-cards! slot home 1)
                (terrace-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 104))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or the stock is out and no move is left
;; that could still bring a card home (moves that only shift cards about,
;; the waste's card among them, do not keep it on): a look ahead tells, and
;; where it cannot see far enough, a move that looks useful keeps the game
;; on.
(define (game-over)
  (and (not (game-won?))
       (or (choosing?)
           (terrace-dealable?)
           (foundation-move)
           (endgame-line)
           (and (eq? (endgame-search) 'unknown)
                (or (some-useful-move) (stock-card-playable?))))
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (foundation-move . sources)
  (find-move (if (pair? sources) (car sources) (append (list terrace waste) tableau))
             top-one foundations terrace-legal? any-move?))

(define (frees-home-card? move)
  (let ((rest (rest-after move))) (and (pair? rest) (home-for (car rest)) #t)))

;; Empties a pile while the waste or the stock can fill it.
(define (makes-gap? move)
  (and (null? (rest-after move))
       (not (empty-slot? (move-to move)))
       (not (and (empty-slot? waste) (empty-slot? stock)))))

(define (some-useful-move) (find-move tableau top-one tableau terrace-legal? useful-move?))

;; A tableau move helps when it frees a card for a foundation, opens a gap
;; that will be filled, or takes a card off one it was not built on.
(define (useful-move? move)
  (let ((rest (rest-after move)))
    (or (frees-home-card? move)
        (makes-gap? move)
        (and (pair? rest)
             (not (empty-slot? (move-to move)))
             (not (tableau-fits? (car (move-cards move)) (car rest)))))))

(define (stock-card-playable?)
  (some-card-plays? (cards-dealt-up stock waste 1 #f) home-for tableau-fits? tableau))

;; The candidate whose rank lets the terrace's cards go home soonest: the
;; smallest sum of (terrace rank - its rank) mod 13 over the terrace.
(define (best-candidate)
  (let ((score (lambda (pile)
                 (let ((base (get-rank (top-card pile))))
                   (sum (map (lambda (card) (modulo (- (get-rank card) base) 13))
                             (get-cards terrace)))))))
    (let loop ((piles (filter (lambda (p) (not (empty-slot? p))) (candidates)))
               (best #f))
      (cond ((null? piles) best)
            ((or (not best) (< (score (car piles)) (score best))) (loop (cdr piles) (car piles)))
            (else (loop (cdr piles) best))))))

(define (terrace-slot-name slot)
  (if (member slot foundations) "an empty foundation" "an empty tableau pile"))

(define (hint)
  (if (choosing?)
      (let ((pile (best-candidate)))
        (if pile
            (hint-for-move (make-move pile 1 (car foundations)) terrace-slot-name)
            (no-move-hint)))
      ;; Where the end test finds nothing left, the moves that would look
      ;; useful only shift cards, and the hint says the game is over.
      (let ((move (and (not (game-ended?))
                       (or (foundation-move (list terrace))
                           (foundation-move)
                           (find-move tableau top-one tableau terrace-legal?
                                      (lambda (m) (or (frees-home-card? m) (makes-gap? m))))
                           (find-move (list waste) top-one tableau terrace-legal? any-move?)
                           (endgame-line)))))
        (cond (move (hint-for-move move terrace-slot-name))
              ((game-ended?) (no-move-hint))
              ((terrace-dealable?) (hint-text "Deal a new card from the stock."))
              ((some-useful-move) (hint-for-move (some-useful-move) terrace-slot-name))
              (else (no-move-hint))))))

;;; The endgame ------------------------------------------------------------------

;; Once the stock is out, the waste fills the gaps while it lasts, and then
;; gaps stay open and take any card, so a card may come home only after a
;; few cards are shifted through them, no single move of which looks useful;
;; and moves that look useful may only go round. The end test and the hint
;; then look ahead for a line that brings a card home.
(define (endgame?) (empty-slot? stock))

;; The most moves the endgame look-ahead may try.
(define endgame-cap 300)

;; Only the terrace, the waste and the tableau change in the endgame; the
;; tableau's piles play alike, so their order does not tell positions apart.
(define (endgame-searcher)
  (searcher 'slots (list terrace waste tableau) 'moves endgame-moves 'play endgame-play!
            'measure (lambda () (total-cards foundations)) 'cap endgame-cap))

;; Every move that changes something: a top card home (the terrace's only
;; there), onto a tableau card it fits, or into the first gap (which stands
;; for all of them; there is one only once the waste is out) unless it is
;; alone in its pile. The search calls this for
;; every position it sees: the foundations' wants and the base rank are read
;; once per search, as the foundations do not change before a card goes home.
(define (endgame-moves)
  (let ((gap (find empty-slot? tableau))
        (homes (endgame-homes))
        (by-rank (tops-by-rank (base-rank))))
    (append-map (lambda (from) (endgame-moves-from from gap homes by-rank))
                (cons terrace (cons waste tableau)))))

;; The tableau piles by the rank of their top card, but for a card of the
;; base rank, which takes nothing.
(define (tops-by-rank base)
  (let ((by-rank (make-vector 15 '())))
    (for-each (lambda (pile)
                (let ((top (top-card pile)))
                  (if (and top (not (= (get-rank top) base)))
                      (vector-set! by-rank (get-rank top) (cons pile (vector-ref by-rank (get-rank top)))))))
              tableau)
    by-rank))

(define (endgame-moves-from from gap homes by-rank)
  (let ((cards (get-cards from)))
    (if (null? cards)
        '()
        (let* ((card (car cards))
               (home (endgame-home card homes))
               (homes (if home (list (make-move from 1 home)) '())))
          (if (= from terrace)
              homes
              (append homes
                      (if (and gap (pair? (cdr cards))) (list (make-move from 1 gap)) '())
                      (map (lambda (to) (make-move from 1 to))
                           (filter (lambda (to) (alternate-color? card (top-card to)))
                                   (vector-ref by-rank (rank-up (get-rank card)))))))))))

;; Does card go on top, a tableau card (not one of the base rank, base)?
(define (builds-on? card top base)
  (and top
       (not (eqv? (get-rank top) base))
       (alternate-color? card top)
       (= (rank-up (get-rank card)) (get-rank top))))

;; The foundations by the rank they take next, each with the card the new
;; one would cover (#f on an empty foundation), kept with the foundations'
;; cards they were read from.
(define kept-homes #f)
(define kept-homes-from '())
(define (endgame-homes)
  (let ((now (map get-cards foundations)))
    (if (not (and kept-homes (every eq? now kept-homes-from)))
        (begin (set! kept-homes (foundation-wants))
               (set! kept-homes-from now)))
    kept-homes))

(define (foundation-wants)
  (let ((wants (make-vector 15 '())) (base (base-rank)))
    (for-each (lambda (f)
                (let* ((top (top-card f))
                       (rank (cond ((not top) base)
                                   ((< (card-count f) 13) (rank-up (get-rank top)))
                                   (else #f))))
                  (if rank (vector-set! wants rank (cons (cons f top) (vector-ref wants rank))))))
              foundations)
    wants))

;; The cards some foundation takes next, by card-number, kept as
;; endgame-homes is.
(define kept-wanted #f)
(define kept-wanted-from #f)
(define (wanted-cards)
  (let ((homes (endgame-homes)))
    (if (not (eq? homes kept-wanted-from))
        (let ((wanted (make-vector 60 #f)))
          (for-each (lambda (card)
                      (if (endgame-home card homes) (vector-set! wanted (card-number card) #t)))
                    (make-standard-deck))
          (set! kept-wanted wanted)
          (set! kept-wanted-from homes)))
    kept-wanted))

(define (card-number card) (+ (* 4 (get-rank card)) (get-suit card)))

;; The foundation card goes home to, by endgame-homes, or #f.
(define (endgame-home card homes)
  (let ((entry (find (lambda (e) (or (not (cdr e)) (alternate-color? card (cdr e))))
                     (vector-ref homes (get-rank card)))))
    (and entry (car entry))))

;; A move as the table plays it: a gap it leaves takes the waste's top card.
(define (endgame-play! move)
  (let ((cards (get-cards (move-from move))))
    (set-cards! (move-to move) (cons (car cards) (get-cards (move-to move))))
    (set-cards! (move-from move) (cdr cards))
    (if (and (null? (cdr cards)) (member (move-from move) tableau))
        (let ((waiting (get-cards waste)))
          (if (pair? waiting)
              (begin (set-cards! (move-from move) (list (car waiting)))
                     (set-cards! waste (cdr waiting))))))))

;; A line of moves to one more card home, 'exhausted when there is none,
;; 'unknown when the cap came first. The line is the first the search finds,
;; looking first where a card the foundations want lies nearest the top: a
;; card home may lie a dozen shifts deep, beyond what a breadth-first search
;; sees. The end test after a move and the hint that follows ask in the same
;; position.
(define (endgame-search)
  (let ((s (endgame-searcher)))
    (remembered 'endgame (position-code (table-position) (append foundations (part s 'slots)))
                (lambda () (search-progress-guided s 'estimate wanted-depth)))))

;; How many cards lie above the wanted card nearest the top of its pile (on
;; the terrace and the waste, only the top card counts), at most
;; guided-levels - 1.
(define (wanted-depth)
  (let ((wanted (wanted-cards)))
    (let pile ((piles (cons terrace (cons waste tableau))) (best (- guided-levels 1)))
      (if (null? piles)
          best
          (let card ((cards (get-cards (car piles))) (depth 0))
            (cond ((or (null? cards) (>= depth best)) (pile (cdr piles) best))
                  ((vector-ref wanted (card-number (car cards))) (pile (cdr piles) depth))
                  ((not (member (car piles) tableau)) (pile (cdr piles) best))
                  (else (card (cdr cards) (+ depth 1)))))))))

;; In the endgame, the next move of the line home found last, kept and
;; followed to its end so that the hints do not go round; #f when there is
;; none in sight.
(define (endgame-line)
  (and (endgame?)
       (or (following-line)
           (let ((found (endgame-search)))
             (keep-line! (if (pair? found) found '()) (all-cards) endgame-play!)
             (and (pair? found) (car found))))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable terrace-dealable?)
