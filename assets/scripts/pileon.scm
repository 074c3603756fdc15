;;; Pileon: fifteen piles of at most four cards. Move cards of one rank from
;;; the top of a pile onto a card of that rank, or into an empty pile, until
;;; each rank lies together as a set of four.

;;; Layout (ids are set by new-game): three rows of five piles fanned right.
(define piles (iota 15))
(define pile-limit 4)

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
    (set-score! sets)
    (set-statusbar-message (string-append (number->string sets) " of 13 sets"))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (pileon-movable? slot cards))

(define (button-released from cards to)
  (and (pileon-legal? from cards to)
       (begin (add-cards! to cards)
              (pileon-after-move)
              #t)))

(define (droppable from cards to) (pileon-legal? from cards to))
(define (button-clicked slot) #f)
(define (button-double-clicked slot) #f)

(define (game-won?) (= (sets-made) 13))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or every move left only shifts cards of one
;; rank about: splitting a group, or carrying a whole pile into an empty one.
(define (game-over)
  (and (not (game-won?))
       (find counts? (pileon-candidates))
       #t))

(define (counts? c)
  (and (whole-group? c)
       (or (not (to-space? c)) (pair? (cand-rest c)))))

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

(define (to-space? c) (null? (cand-onto c)))

;; The move takes the whole group of its rank off the source pile.
(define (whole-group? c)
  (let ((rest (cand-rest c)))
    (or (null? rest) (not (= (get-rank (car rest)) (get-rank (car (cand-moved c))))))))

(define (completes-set? c)
  (and (= (+ (length (cand-moved c)) (length (cand-onto c))) 4)
       (pair? (cand-onto c))
       (same-rank-run? (append (cand-moved c) (cand-onto c)))))

;; Could the card the move uncovers move on itself, onto a card of its rank
;; in a pile with room, or into an empty pile other than the move's target?
(define (frees-movable? c tops)
  (let ((rest (cand-rest c)))
    (and (pair? rest)
         (any (lambda (top)
                (let ((pile (car top)) (cards (cdr top)))
                  (and (not (= pile (cand-from c)))
                       (not (= pile (cand-to c)))
                       (or (null? cards)
                           (and (= (get-rank (car cards)) (get-rank (car rest)))
                                (< (length cards) pile-limit))))))
              tops))))

(define (pileon-slot-name slot) "an empty pile")

(define (pileon-hint-move)
  (let* ((candidates (pileon-candidates))
         (tops (map (lambda (p) (cons p (get-cards p))) piles))
         (pick (lambda (good?) (find good? candidates)))
         (found
          (or (pick completes-set?)
              (pick (lambda (c) (and (not (to-space? c)) (whole-group? c)
                                     (frees-movable? c tops))))
              (pick (lambda (c) (and (not (to-space? c)) (null? (cand-rest c)))))
              (pick (lambda (c) (and (to-space? c) (whole-group? c)
                                     (frees-movable? c tops))))
              (pick (lambda (c) (and (not (to-space? c)) (whole-group? c)))))))
    (and found (cand-move found))))

(define (hint)
  (let ((move (pileon-hint-move)))
    (cond (move (hint-for-move move pileon-slot-name))
          ((game-over) (hint-text "No useful moves are left. Undo some moves or start a new game."))
          (else (hint-text "No moves are left. Undo some moves or start a new game.")))))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
