;;; Valentine: four piles build down in suit. Cards are turned from the stock
;;; one at a time onto a one-card waste; the waste card must find a place
;;; before the next is turned, or the Deal redeals: the piles go under the
;;; stock, the waste card starts the first pile and the stock the others.
;;; Won when every pile is a full king-to-ace run of its suit.

;;; Layout (ids are set by new-game).
(define stock 0)
(define waste 1)
(define piles '(2 3 4 5))

;; Redeals made, for the status bar only: they are never limited, and a
;; redeal that brings the same cards back leaves the game where it was.
(def-save-var redeals 0)

(define (new-game)
  (clear-table)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 3 0 'normal 'waste))
  (set! piles (add-pile-row 4 0 1 'expanded 'tableau))
  (set! redeals 0)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (for-each (lambda (pile) (deal-face-up! pile 1)) piles)
  (deal-rest-face-down! stock)
  (valentine-after-move)
  (list 4 4.5))

;;; Rules -----------------------------------------------------------------------

;; The waste card fits on a pile top one rank higher of its suit; a pile's
;; cards (always one run) move onto such a top the same way.
(define (valentine-legal? from cards to)
  (and (member to piles)
       (not (= from to))
       (or (= from waste) (member from piles))
       (same-suit-run? cards)
       (let ((top (top-card to)))
         (if top
             (fits-down-in-suit? (last cards) top)
             (= from waste)))))

;; Empty piles take the waste card at once.
(define (fill-empty-pile!)
  (let ((empty (find empty-slot? piles)))
    (if (and empty (not (empty-slot? waste)))
        (move-cards! waste empty 1))))

;; Cards in king-headed runs: a pile counts when its bottom card is a king.
(define (king-run-cards pile)
  (let ((cards (get-cards pile)))
    (if (and (pair? cards) (= (get-rank (last cards)) king)) (length cards) 0)))

(define (valentine-score) (sum (map king-run-cards piles)))

(define (valentine-after-move)
  (fill-empty-pile!)
  (set-score! (valentine-score))
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock))
                  "   Redeals: " (number->string redeals))))

;; The piles go under the stock as they lie, the first pile's bottom card
;; coming back first; the waste card starts the first pile and the stock the
;; other three.
(define (redeal-cards!)
  (set-cards! stock (append (get-cards stock)
                            (map make-face-down
                                 (append-map (lambda (p) (reverse (get-cards p))) piles))))
  (for-each (lambda (p) (set-cards! p '())) piles)
  (move-cards! waste (car piles) 1)
  (deal-to-piles! stock (cdr piles)))

;; Deal: a redeal while the waste holds a card, else a card turned. Moves
;; cards only, so that the look-ahead can use it too.
(define (deal-cards!)
  (if (empty-slot? waste)
      (turn-cards! stock waste 1)
      (redeal-cards!)))

(define (valentine-deal)
  (and (cards-to-deal?)
       (begin (if (not (empty-slot? waste)) (set! redeals (+ redeals 1)))
              (deal-cards!)
              (valentine-after-move)
              #t)))

(define (do-deal-next-cards) (valentine-deal))
(define (cards-to-deal?)
  (or (not (empty-slot? stock)) (not (empty-slot? waste))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (cond ((= slot waste) (= (length cards) 1))
        ((member slot piles) (same-suit-run? cards))
        (else #f)))

(define (button-released from cards to)
  (drop-cards! valentine-legal? valentine-after-move from cards to))

(define (droppable from cards to) (and (valentine-legal? from cards to) #t))

(define (button-clicked slot)
  (and (= slot stock) (valentine-deal)))

;; The waste card onto the pile top it fits (one card can fit), or #f.
(define (waste-move)
  (let* ((card (top-card waste))
         (to (and card (find (lambda (p) (let ((top (top-card p)))
                                           (and top (fits-down-in-suit? card top))))
                             piles))))
    (and to (make-move waste 1 to))))

;; A double click on the waste plays its card onto the pile it fits.
(define (button-double-clicked slot)
  (let ((move (and (= slot waste) (waste-move))))
    (and move
         (begin (apply-move! move)
                (valentine-after-move)
                #t))))

(define (full-run? pile)
  (let ((cards (get-cards pile)))
    (and (= (length cards) 13) (= (get-rank (last cards)) king) (same-suit-run? cards))))

(define (game-won?) (every full-run? piles))
(define (winning-game) (game-won?))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Looking ahead ---------------------------------------------------------------
;;;
;;; The end test and the hint search the moves, deals and redeals ahead for
;;; a higher score. A redeal takes the piles apart, so after every pass the
;;; score starts again from the kings it deals: what counts is whether a line
;;; in sight builds further than the table stands now. The game is over only
;;; where the search has seen every position play can reach and none scores
;;; higher, or where Deal is the only move and following it comes round
;;; without a choice or a higher score: from there the cards would only go
;;; round. Where the search runs out of room first, play goes on, and the
;;; hint takes the player somewhere new. Undo takes the player back to try
;;; another line.

;; The most positions one look-ahead may see: a move with its end test stays
;; within a frame or two.
(define search-cap 250)

(define (search-slots) (cons stock (cons waste piles)))

;; A Deal among the look-ahead's moves.
(define (deal-move) (make-move stock 0 waste))
(define (deal-move? move) (= (move-from move) stock))

;; The waste card onto the pile it fits, and a pile onto the pile whose top
;; card its bottom card fits (a pile is one run, so only the whole of it can
;; fit anywhere). The look-ahead asks for them in every position it sees.
(define (placing-moves)
  (let ((from-waste (waste-move)))
    (append (if from-waste (list from-waste) '()) (pile-merges piles))))

(define (pile-merges froms)
  (if (null? froms)
      '()
      (let ((cards (get-cards (car froms))))
        (if (null? cards)
            (pile-merges (cdr froms))
            (append (merges-onto (car froms) (length cards) (last cards) piles)
                    (pile-merges (cdr froms)))))))

;; Moves of the n cards of pile from, whose bottom card is bottom, onto each
;; of tos whose top card it fits.
(define (merges-onto from n bottom tos)
  (if (null? tos)
      '()
      (let ((top (top-card (car tos)))
            (rest (merges-onto from n bottom (cdr tos))))
        (if (and top (fits-down-in-suit? bottom top)) (cons (make-move from n (car tos)) rest) rest))))

;; Every move that changes something: the placing moves and Deal.
(define (search-moves)
  (append (placing-moves) (if (cards-to-deal?) (list (deal-move)) '())))

(define (search-play! move)
  (if (deal-move? move) (deal-cards!) (apply-move! move))
  (fill-empty-pile!))

;; The look-ahead: moves and Deal, the score as progress.
(define (valentine-search)
  (searcher 'slots (search-slots) 'moves search-moves 'play search-play! 'measure valentine-score
            'cap search-cap))

;; A shortest line to a score above the table's, 'exhausted when no line
;; leads there, 'unknown when the cap came first. The end test after a move
;; and the hint that follows ask it in the same position. It is asked with
;; no position turned away, so that what it remembers holds whatever the
;; game has been through.
(define (score-line)
  (remembered 'valentine (position-code (table-position) (search-slots))
              (lambda () (without-avoiding (lambda () (search-progress-line (valentine-search)))))))

;; The most Deals the end test follows while Deal is the only move: more
;; than a long play takes to bring a full deck round a few times.
(define forced-cap 1400)

(define (only-deal?) (and (null? (placing-moves)) (cards-to-deal?)))

;; While Deal is the only move play has no choice, so the road Deal takes
;; from here is all play can reach until a card can be placed. When it comes
;; back to a position it passed, with no score above the table's on the way
;; and no choice, nothing else can ever happen: the deal is dead, however
;; many positions the road has (often more than the look-ahead sees, as the
;; redeals shuffle the deck round slowly). #f too when forced-cap Deals go
;; by first. That play has passed a position before proves nothing on its
;; own: there the player may choose another move than the last time.
(define (deals-go-round?)
  (let ((now (valentine-score))
        (passed (make-hash-table)))
    (with-search-position
     (current-position)
     (lambda ()
       (let follow ((deals 0))
         (let ((code (position-code (table-position) (search-slots))))
           (cond ((> (valentine-score) now) #f)
                 ((hash-ref passed code) #t)
                 ((or (= deals forced-cap) (not (only-deal?))) #f)
                 (else (hash-set! passed code #t)
                       (search-play! (deal-move))
                       (follow (+ deals 1))))))))))

;; The game is over: the search saw every position play can reach and none
;; scores higher, or, with no line up in sight, Deal is the only move and
;; goes round.
(define (dead-deal?)
  (let ((line (score-line)))
    (or (eq? line 'exhausted)
        (and (not (pair? line))
             (remembered 'valentine-round (position-code (table-position) (search-slots)) deals-go-round?)))))

;; The moves in the order the hint prefers them where no line up is in
;; sight: the waste card onto a pile, a pile onto a king's run, onto
;; another pile, then Deal (a card turned, or a redeal).
(define (moves-by-preference)
  (let* ((from-waste (waste-move))
         (merges (pile-merges piles))
         (onto-king? (lambda (m) (= (get-rank (last (get-cards (move-to m)))) king))))
    (append (if from-waste (list from-waste) '())
            (filter onto-king? merges)
            (filter (lambda (m) (not (onto-king? m))) merges)
            (if (cards-to-deal?) (list (deal-move)) '()))))

;; A pocket: a position from which play that never comes back to where the
;; game has been can see only a few positions (pocket-cap at most), none of
;; them won, and whose way on runs into positions the game has been in.
;; Redeals bring the cards round in the order they went under, so a line of
;; turns and redeals often runs back into the game's past; in there every
;; move soon leads back, while a line up through the past may be in sight,
;; and the hint would have nowhere new to go. The hint keeps out while it
;; can. A few positions that run out without meeting the past are no
;; pocket: there the search sees the end, and the game ends where it is
;; dead.
(define pocket-cap 40)

(define (pocket? move)
  (let* ((met-past #f)
         (fresh-or-won (lambda ()
                         (cond ((seen-position? #f (search-slots)) (set! met-past #t) -1)
                               ((game-won?) 1)
                               (else 0)))))
    (look-after-move search-play! move
                     (lambda (position)
                       (and (not (game-won?))
                            (eq? (without-avoiding
                                  (lambda () (search-progress (valentine-search) 'measure fresh-or-won
                                                              'goal 0 'floor 0 'cap pocket-cap)))
                                 'exhausted)
                            met-past)))))

;; The first move of a line to a higher score: the line the end test found,
;; else, when its first move leads back to a position the game has been in,
;; one found keeping away from those positions; #f when neither is in sight.
(define (line-up line)
  (cond ((and (pair? line) (not (leads-back? (valentine-search) (car line)))) line)
        ((pair? line) (let ((other (search-progress-line (valentine-search)))) (and (pair? other) other)))
        (else #f)))

;; Of moves, the first that leads neither back to a position the game has
;; been in nor into a pocket; else the first that does not lead back; #f
;; when each leads back.
(define (first-fresh moves)
  (let* ((s (valentine-search))
         (fresh (filter (lambda (m) (not (leads-back? s m))) moves)))
    (or (find (lambda (m) (not (pocket? m))) fresh)
        (and (pair? fresh) (car fresh)))))

;; The next step of the line to a higher score the hints follow, kept to its
;; end: a line through a redeal goes down before it climbs, and a search
;; from its low point would aim lower. No hint leads back to a position the
;; game has been in while another move is left, so the hints do not go
;; round: a kept step that would is dropped for a fresh search, and where no
;; line up is in sight the hint takes the preferred move to somewhere new.
;; A step into a pocket gives way to another move while one is left. Where
;; every move leads back, the line up is the hint all the same, else the
;; preferred move: the game is not over while a line may lie beyond sight.
;; #f when the game is over.
(define (valentine-hint-move)
  (let ((line (score-line)))
    (and (not (dead-deal?))
         (avoiding (search-slots)
                   (lambda ()
                     (let* ((kept (following-line))
                            (up (and (not kept) (line-up line)))
                            (first (or kept (and up (car up))))
                            (move (first-fresh (if first
                                                   (cons first (moves-by-preference))
                                                   (moves-by-preference)))))
                       (cond ((not move) (if (pair? line) (car line) (car (moves-by-preference))))
                             ((and up (equal? move (car up))) (keep-line! up (all-cards) search-play!) move)
                             ((equal? move kept) move)
                             (else (keep-line! '() (all-cards)) move))))))))

(define (game-over)
  (and (not (game-won?)) (not (dead-deal?))))

;; Deal is off once the game has ended.
(define (deal-offered?) (and (cards-to-deal?) (not (game-ended?))))

;;; Hint ----------------------------------------------------------------------

(define (valentine-slot-name slot) "an empty pile")

(define (hint)
  (let ((move (and (not (game-won?)) (valentine-hint-move))))
    (cond ((game-won?) (hint-text "Every pile is complete."))
          ((not move)
           (hint-text "No line of play in sight adds to the runs: the game is over. Undo some moves or start a new game."))
          ((not (deal-move? move)) (hint-for-move move valentine-slot-name))
          ((empty-slot? waste) (hint-text "Turn a card from the stock."))
          (else (hint-text "Redeal: the piles go under the stock and the waste card starts the first pile.")))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable deal-offered?)
