;;; Bakers Dozen: thirteen piles of four face-up cards, kings moved to the
;;; bottom of their piles. Piles build down regardless of suit, one card at a
;;; time; an emptied pile stays empty. Two relatives are options: Spanish
;;; Patience (any card fills an empty pile) and Castles in Spain (as Spanish
;;; Patience, building down in alternating colors).

;;; Options: kept across deals, not saved with the position.
(define variant 'bakers-dozen)   ; bakers-dozen, spanish-patience or castles-in-spain

;;; Layout (ids are set by new-game).
(define foundations '(0 1 2 3))
(define tableau (iota 13 4))

(define (layout)
  (set! foundations (add-pile-row 4 4 0 'normal 'foundation))
  (set! tableau (add-pile-row 13 0 1 'expanded 'tableau)))

;; Kings go to the bottom of their pile, keeping their order; the other
;; cards keep theirs above them.
(define (kings-to-bottom! pile)
  (let ((cards (get-cards pile))
        (king? (lambda (card) (= (get-rank card) king))))
    (set-cards! pile (append (filter (lambda (card) (not (king? card))) cards)
                             (filter king? cards)))))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (layout)
  (for-each (lambda (pile) (deal-face-up! pile 4)) tableau)
  (for-each kings-to-bottom! tableau)
  (after-move)
  (list 13 4))

;;; Rules -----------------------------------------------------------------------

(define (fits-on? card top)
  (if (eq? variant 'castles-in-spain)
      (fits-down-alternate? card top)
      (fits-down? card top)))

(define (empty-piles-filled?) (not (eq? variant 'bakers-dozen)))

(define (legal? from cards to)
  (and (not (= from to))
       (member from tableau)
       (= (length cards) 1)
       (cond ((member to foundations) (foundation-accepts? to (car cards)))
             ((member to tableau)
              (if (empty-slot? to)
                  (empty-piles-filled?)
                  (fits-on? (car cards) (top-card to))))
             (else #f))
       #t))

;; The highest rank of suit on the foundations, 0 when none.
(define (foundation-rank suit)
  (let ((pile (find (lambda (f) (let ((card (top-card f)))
                                  (and card (= (get-suit card) suit))))
                    foundations)))
    (if pile (get-rank (top-card pile)) 0)))

;; A card goes home by itself when every card that could be built on it
;; (each one rank lower, or those of the other color) is home already.
(define (safe-to-play? card)
  (every (lambda (suit) (>= (foundation-rank suit) (- (get-rank card) 1)))
         (cond ((not (eq? variant 'castles-in-spain)) (list club diamond heart spade))
               ((red? card) (list club spade))
               (else (list diamond heart)))))

(define (after-move)
  (auto-play! tableau foundations safe-to-play?)
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (string-append "Foundations: " (number->string (total-cards foundations)) "/52")))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (member slot tableau) (= (length cards) 1)))

(define (button-released from cards to)
  (drop-cards! legal? after-move from cards to))

(define (droppable from cards to) (legal? from cards to))

(define (button-clicked slot) #f)

(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (member slot tableau) (foundation-for card foundations))))
    (and home
         (begin (move-cards! slot home 1)
                (after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or no line of moves can put another card
;; home, so that only moving cards back and forth is left.
(define (game-over)
  (and (not (game-won?))
       (not (eq? (bakers-search) 'exhausted))))

(define (get-options)
  (radio-options (check-option "Bakers Dozen" (eq? variant 'bakers-dozen))
                 (check-option "Spanish Patience" (eq? variant 'spanish-patience))
                 (check-option "Castles in Spain" (eq? variant 'castles-in-spain))))

(define (apply-options options)
  (set! variant (cond ((option-value options "Spanish Patience") 'spanish-patience)
                      ((option-value options "Castles in Spain") 'castles-in-spain)
                      (else 'bakers-dozen))))

(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (pointless? move)
  (and (empty-slot? (move-to move)) (null? (rest-after move))))

(define (low-card? card) (<= (get-rank card) 3))

;; How deep the first low card lies under the top of a pile; #f for none
;; below the top card.
(define (low-card-depth pile)
  (let ((rest (if (empty-slot? pile) '() (cdr (get-cards pile)))))
    (let loop ((cards rest) (depth 1))
      (cond ((null? cards) #f)
            ((low-card? (car cards)) depth)
            (else (loop (cdr cards) (+ depth 1)))))))

(define (digging-sources)
  (sort (filter low-card-depth tableau)
        (lambda (a b) (< (low-card-depth a) (low-card-depth b)))))

;; The target holds no card the foundations want next.
(define (buries-nothing? move)
  (not (any (lambda (card) (foundation-for card foundations))
            (get-cards (move-to move)))))

(define (slot-name slot)
  (if (member slot tableau) "an empty pile" "an empty foundation"))

;; The moved card does not already lie on a card it builds on: moving it
;; would only shift it from pile to pile. Each such move leaves one card
;; fewer lying on a card it does not build on, so these cannot go round.
(define (not-shuffling? move)
  (let ((rest (rest-after move)))
    (or (null? rest) (not (fits-on? (top-card (move-from move)) (car rest))))))

;; When the search could not see far enough: a move by rules of thumb, of
;; those for which (ok? move) holds.
(define (rule-of-thumb-move ok?)
  (let ((useful? (lambda (m) (and (not (pointless? m)) (not-shuffling? m) (ok? m)))))
    (or (find-move (digging-sources) top-one tableau legal? useful?)
        (find-move tableau top-one tableau legal?
                   (lambda (m) (and (buries-nothing? m) (useful? m))))
        (find-move tableau top-one tableau legal? useful?)
        (find-move tableau top-one tableau legal?
                   (lambda (m) (and (not (pointless? m)) (ok? m)))))))

;; The first step of a shortest line that puts a card home: following such
;; hints brings the next card home one step nearer each time, so they never
;; go round in a circle (see bakers-hint-move).
(define (hint)
  (let ((move (bakers-hint-move)))
    (if move
        (hint-for-move move slot-name)
        (no-move-hint))))

;;; Looking ahead ---------------------------------------------------------------

;; The most positions one look-ahead may see; the hint's second look, for
;; a better order when no card home is in sight, sees fewer.
(define search-cap 400)
(define climb-cap 120)

;; Every single-card move that changes something: a card home, onto a pile
;; it builds on, or, where empty piles may be filled, into the first empty
;; pile, which stands for all of them. The search calls this for every
;; position it sees, so the piles are sorted by their top card's rank once
;; rather than each tried against each.
(define (bakers-moves)
  (let* ((by-rank (make-vector 15 '()))   ; piles by the rank of their top card
         (needs (foundation-needs foundations))
         (wanted (car needs))             ; the rank each suit's foundation takes next
         (homes (cdr needs))              ; and the foundation it goes onto
         (empty #f)
         (filled '()))
    (for-each (lambda (p)
                (let ((cards (get-cards p)))
                  (if (pair? cards)
                      (let ((rank (get-rank (car cards))))
                        (set! filled (cons (cons p cards) filled))
                        (vector-set! by-rank rank (cons (cons p (car cards)) (vector-ref by-rank rank))))
                      (if (not empty) (set! empty p)))))
              tableau)
    (append-map
     (lambda (source)
       (let* ((from (car source))
              (card (cadr source))
              (suit (get-suit card))
              (home (and (= (get-rank card) (vector-ref wanted suit))
                         (vector-ref homes suit))))
         (append
          (if home (list (make-move from 1 home)) '())
          (map (lambda (entry) (make-move from 1 (car entry)))
               (filter (lambda (entry) (fits-on? card (cdr entry)))
                       (vector-ref by-rank (min 14 (+ (get-rank card) 1)))))
          (if (and empty (empty-piles-filled?) (pair? (cddr source)))
              (list (make-move from 1 empty))
              '()))))
     (reverse filled))))

(define (home-count) (total-cards foundations))

;; Where empty piles are filled again, piles play alike and positions that
;; differ only in their order count as one; elsewhere a pile never changes
;; places, and telling them apart is cheaper.
(define (search-slots)
  (append foundations (if (empty-piles-filled?) (list tableau) tableau)))

(define (bakers-searcher)
  (searcher 'slots (search-slots) 'moves bakers-moves 'play apply-move! 'measure home-count
            'cap search-cap))

;; The first move of a shortest line to one more card home, 'exhausted when
;; there is none, 'unknown when the cap came first. The end test after a
;; move and the hint that follows ask in the same position, so the last
;; answer is kept with the piles (and the rules) it was for.
(define (bakers-search)
  (remembered 'home (cons variant (position-key #f tableau))
              (lambda ()
                (if (home-out-of-reach?)
                    'exhausted
                    (search-progress (bakers-searcher))))))

;; A proof that no card can go home, where the search may run out of room
;; among the ways a few cards can shift between like places. A card can only
;; ever leave its pile once every card dealt above it has left, onto a card
;; that can come to the top itself (or into an empty pile where they may be
;; filled and a pile can be emptied). Counting from the top of each pile how
;; many cards could leave, until no count grows, gives more than play can
;; reach; when even then none of the cards the foundations want next can
;; come to the top, no card can go home again.
(define (home-out-of-reach?)
  (let* ((piles (list->vector (map get-cards tableau)))
         (free (make-vector (vector-length piles) 0))   ; top cards that could leave
         (tops (make-vector 30 0)))                     ; could come to the top, by rank and color
    (define (color-of card) (if (red? card) 1 0))
    (define (count-top! card)
      (let ((i (+ (* 2 (get-rank card)) (color-of card))))
        (vector-set! tops i (+ (vector-ref tops i) 1))))
    (define (tops-of rank color) (vector-ref tops (+ (* 2 rank) color)))
    (define (place-for? card)
      (or (and (empty-piles-filled?)
               (let loop ((i 0))
                 (and (< i (vector-length piles))
                      (or (= (vector-ref free i) (length (vector-ref piles i))) (loop (+ i 1))))))
          (and (< (get-rank card) king)
               (let ((other (- 1 (color-of card))) (up (+ (get-rank card) 1)))
                 (or (> (tops-of up other) 0)
                     (and (not (eq? variant 'castles-in-spain))
                          (> (tops-of up (color-of card)) 0)))))))
    ;; Lets the cards of pile i leave from the top while they can; #t when one did.
    (define (free-pile! i)
      (let loop ((grown #f))
        (let ((rest (list-tail (vector-ref piles i) (vector-ref free i))))
          (if (and (pair? rest) (place-for? (car rest)))
              (begin (vector-set! free i (+ (vector-ref free i) 1))
                     (if (pair? (cdr rest)) (count-top! (cadr rest)))
                     (loop #t))
              grown))))
    (for-each (lambda (cards) (if (pair? cards) (count-top! (car cards)))) (vector->list piles))
    (let grow ()
      (if (any (lambda (grown) grown) (map free-pile! (iota (vector-length piles))))
          (grow)))
    (let ((wanted (make-vector 4 ace)))
      (for-each (lambda (f) (let ((top (top-card f)))
                              (if top (vector-set! wanted (get-suit top) (+ (get-rank top) 1)))))
                foundations)
      (not (any (lambda (i)
                  (let loop ((cards (vector-ref piles i)) (depth 0))
                    (and (pair? cards) (<= depth (vector-ref free i))
                         (or (= (get-rank (car cards)) (vector-ref wanted (get-suit (car cards))))
                             (loop (cdr cards) (+ depth 1))))))
                (iota (vector-length piles)))))))

;; How many cards lie on the next card each foundation wants.
(define (cards-on-wanted)
  (let ((wanted (make-vector 4 ace)))
    (for-each (lambda (f)
                (let ((top (top-card f)))
                  (if top (vector-set! wanted (get-suit top) (+ (get-rank top) 1)))))
              foundations)
    (sum (map (lambda (p)
                (let loop ((cards (get-cards p)) (depth 0) (n 0))
                  (if (null? cards)
                      n
                      (let ((card (car cards)))
                        (loop (cdr cards) (+ depth 1)
                              (if (= (get-rank card) (vector-ref wanted (get-suit card)))
                                  (+ n depth)
                                  n))))))
              tableau))))

;; Cards lying on a card they do not build on.
(define (misfits)
  (sum (map (lambda (p)
              (let loop ((cards (get-cards p)) (n 0))
                (if (or (null? cards) (null? (cdr cards)))
                    n
                    (loop (cdr cards) (if (fits-on? (car cards) (cadr cards)) n (+ n 1))))))
            tableau)))

;; A finer measure for when the next card home is out of sight: cards home
;; first, then fewer cards on the cards the foundations want next, then
;; fewer cards lying on cards they do not build on.
(define (bakers-order)
  (- (* 1000 (home-count)) (* 2 (cards-on-wanted)) (misfits)))

;;; Where the game has been ---------------------------------------------------------

;; When the search cannot see a card home, the hint does not lead back to a
;; position the game has been in (its undo history). Cards never leave the
;; foundations, so a position from before the last card home never comes
;; back: all of them may count, as well as only those since.
(define (seen-after? move)
  (look-after-move apply-move! move (lambda (position) (seen-position? position (search-slots)))))

;; The move the hint names, or #f when no card can go home again. First the
;; first step of a shortest line home. When the search cannot see a card
;; home: a shortest line that raises bakers-order without ever lowering it,
;; which cannot go round in a circle either; else rules of thumb. None of
;; these leads back to a position the game has been in; only when every
;; move does, the first step of a shortest line to a position it has not.
(define (bakers-hint-move)
  (let ((found (bakers-search))
        (new? (lambda (m) (not (seen-after? m)))))
    (cond ((eq? found 'exhausted) #f)
          ((and (pair? found) (new? found)) found)
          (else
           (or (avoiding
                (search-slots)
                (lambda ()
                  (let* ((now (bakers-order))
                         (home (if (pair? found) (search-progress (bakers-searcher)) found))
                         (climb (if (pair? home)
                                    home
                                    (search-progress (bakers-searcher) 'measure bakers-order
                                                     'goal now 'floor now 'cap climb-cap))))
                    (and (pair? climb) climb))))
               (rule-of-thumb-move new?)
               (way-out (bakers-searcher))
               (rule-of-thumb-move (lambda (m) #t)))))))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
