;;; Pileon: fifteen piles of at most four cards. Move cards of one rank from
;;; the top of a pile onto a card of that rank, or into an empty pile, until
;;; each rank lies together as a set of four.

;;; Layout (ids are set by new-game): three rows of five piles fanned right.
(define piles (iota 15))
(define pile-limit 4)

;; The most sets of four made so far in this deal: the hint aims above it.
(def-save-var best-sets 0)

(define (pileon-layout)
  (set! piles (map (lambda (k)
                     (add-pile (* 2 (modulo k 5)) (quotient k 5) 'expanded-right 'tableau))
                   (iota 15))))

;; Four cards to each of the first thirteen piles; the last two stay empty.
(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (pileon-layout)
  (for-each (lambda (pile) (deal-face-up! pile 4)) (list-head piles 13))
  (set! best-sets 0)
  (pileon-after-move)
  (list 10 3))

;;; Rules -----------------------------------------------------------------------

(define (same-rank-run? cards)
  (and (all-face-up? cards)
       (every (lambda (card) (= (get-rank card) (get-rank (car cards)))) cards)))

(define (pileon-movable? slot cards)
  (and (member slot piles) (same-rank-run? cards)))

(define (pileon-fits? moved onto)
  (and (<= (+ (length moved) (length onto)) pile-limit)
       (or (null? onto) (= (get-rank (car onto)) (get-rank (car moved))))))

(define (pileon-legal? from cards to)
  (and (not (= from to))
       (pileon-movable? from cards)
       (member to piles)
       (pileon-fits? cards (get-cards to))))

;; Four cards of one rank alone in a pile.
(define (set? cards) (and (= (length cards) 4) (same-rank-run? cards)))

(define (sets-made) (count-if (lambda (p) (set? (get-cards p))) piles))

(define (pileon-after-move)
  (let ((sets (sets-made)))
    (set! best-sets (max best-sets sets))
    (set-score! sets)
    (set-statusbar-message (string-append (number->string sets) " of 13 sets"))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (pileon-movable? slot cards))

(define (button-released from cards to)
  (drop-cards! pileon-legal? pileon-after-move from cards to))

(define (droppable from cards to) (pileon-legal? from cards to))
(define (button-clicked slot) #f)
(define (button-double-clicked slot) #f)

(define (game-won?) (= (sets-made) 13))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or the hint's search finds no line of moves
;; that makes another set of four; what is left only shifts cards of one
;; rank about.
(define (game-over)
  (and (not (game-won?))
       (pileon-hint-move)
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (make-candidate from n to moved rest onto) (vector from n to moved rest onto))
(define (cand-from c) (vector-ref c 0))
(define (cand-to c) (vector-ref c 2))
(define (cand-moved c) (vector-ref c 3))  ; the lifted cards, top first
(define (cand-rest c) (vector-ref c 4))   ; what stays on the source pile
(define (cand-onto c) (vector-ref c 5))   ; the target's cards
(define (cand-move c) (make-move (vector-ref c 0) (vector-ref c 1) (vector-ref c 2)))

(define (group-size cards)
  (if (null? cards)
      0
      (run-length cards (lambda (upper lower) (= (get-rank upper) (get-rank lower))))))

;; Every legal move, sources in order, whole groups first. Each pile is read
;; once: the engine hands out a fresh list at every read.
(define (pileon-candidates)
  (let ((all (map (lambda (p) (cons p (get-cards p))) piles)))
    (append-map
     (lambda (source)
       (let ((from (car source)) (cards (cdr source)))
         (let lift ((n (group-size cards)) (found '()))
           (if (= n 0)
               found
               (let* ((moved (list-head cards n))
                      (fits (filter (lambda (target)
                                      (and (not (= (car target) from))
                                           (pileon-fits? moved (cdr target))))
                                    all)))
                 (lift (- n 1)
                       (append found
                               (map (lambda (target)
                                      (make-candidate from n (car target) moved
                                                      (list-tail cards n) (cdr target)))
                                    fits))))))))
     all)))

;;; Searching ahead -----------------------------------------------------------

;; Positions the searches of the end test and the hint may look at.
(define search-cap 80)

;; Legal moves but two kinds that never help: carrying a whole pile into an
;; empty one (only the piles' order changes), and taking cards off a set,
;; whose rank has no other card to meet. In the order of pileon-candidates
;; (sources in order, whole groups first, targets in order), but only the
;; first empty pile is offered: the search counts the piles as alike, so the
;; others lead to the same positions. The searches ask for them at every
;; position they see, so the piles a group may go on are looked up by its
;; rank in a table of the top cards, built once.
(define (search-moves)
  (let* ((all (map (lambda (p) (cons p (get-cards p))) piles))
         (space (let ((e (find (lambda (p) (null? (cdr p))) all))) (and e (car e))))
         (onto (make-vector 15 '())))         ; by rank of the top card: (pile . size), in order
    (for-each (lambda (p)
                (if (pair? (cdr p))
                    (let ((rank (get-rank (cadr p))))
                      (vector-set! onto rank (cons (cons (car p) (length (cdr p)))
                                                   (vector-ref onto rank))))))
              (reverse all))
    (append-map
     (lambda (p)
       (let* ((from (car p))
              (cards (cdr p))
              (size (length cards))
              (group (group-size cards)))
         (if (or (= group 0) (and (= group pile-limit) (= size pile-limit)))
             '()
             (let lift ((n group))
               (if (= n 0)
                   '()
                   (let* ((fits (filter (lambda (t) (and (not (= (car t) from))
                                                         (<= (+ n (cdr t)) pile-limit)))
                                        (vector-ref onto (get-rank (car cards)))))
                          (tos (map car fits))
                          (tos (if (and space (< n size)) (insert-in-order space tos) tos)))
                     (append (map (lambda (to) (make-move from n to)) tos)
                             (lift (- n 1)))))))))
     all)))

;; Cards lying on a card of their own rank.
(define (rank-pairs cards)
  (let loop ((cards cards) (n 0))
    (if (or (null? cards) (null? (cdr cards)))
        n
        (loop (cdr cards)
              (if (= (get-rank (car cards)) (get-rank (cadr cards))) (+ n 1) n)))))

;; The hint's finer measure: sets made, then cards gathered by rank.
(define (hint-measure)
  (let ((all (map get-cards piles)))
    (+ (* 1000 (count-if set? all))
       (* 10 (sum (map rank-pairs all))))))

;; The searches: moves between piles, sets made as progress.
(define (pileon-search)
  (searcher 'slots (list piles) 'moves search-moves 'play apply-move! 'measure sets-made
            'cap search-cap))

(define (pileon-slot-name slot) "an empty pile")

;; The end test and the hint after it ask the same of the same position: the
;; last answer is kept with the position it was for (told apart by place, as
;; the move names the piles) and the mark it aimed above.
(define (pileon-hint-move)
  (remembered 'pileon-hint-move (cons best-sets (position-code (table-position) piles))
              (lambda ()
                (progress-hint-move (pileon-search) 'best best-sets 'rich hint-measure))))

(define (hint)
  (let ((move (pileon-hint-move)))
    (if move
        (hint-for-move move pileon-slot-name)
        (no-move-hint))))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
