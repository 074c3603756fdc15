;;; Streets And Alleys: Beleaguered Castle with the aces dealt among the other
;;; cards, laid out as two wings of four piles on either side of a column of
;;; foundations. Runs move as a unit when empty piles would allow.

(load "beleaguered-castle")

(set! move-runs #t)
(set! streets-deal #t)

;; The foundations in a column in the middle; each wing's piles fan out to
;; the right. The piles are numbered row by row, left wing first, so dealing
;; in turn gives seven cards to the top two rows and six to the others.
;; The left wing fans more tightly, so that a long pile stays clear of the
;; foundations.
(define (castle-layout)
  (set! foundations (add-pile-column 4 4 0 'normal 'foundation))
  (set! tableau
        (append-map (lambda (row)
                      (let* ((left (add-pile 0 row 'expanded-right 'tableau))
                             (right (add-pile 5 row 'expanded-right 'tableau)))
                        (set-slot-x-expansion! left 0.15)
                        (list left right)))
                    (iota 4))))

(define (new-game)
  (clear-table)
  (castle-layout)
  (castle-deal)
  (castle-after-move)
  (list 9 4))

(define (castle-status)
  (set-statusbar-message
   (string-append "Empty piles: " (number->string (length (empty-slots tableau))))))

;;; Looking ahead -------------------------------------------------------------

;; How many cards of the pile (top first) lie on a card one rank higher.
(define (built-pairs cards)
  (if (or (null? cards) (null? (cdr cards)))
      0
      (+ (if (fits-down? (car cards) (cadr cards)) 1 0) (built-pairs (cdr cards)))))

;; A finer measure for when no card home is in sight: cards home, then cards
;; built on a card one higher, then empty piles.
(define (castle-order)
  (+ (* 1000 (home-count))
     (* 10 (sum (map (lambda (p) (built-pairs (get-cards p))) tableau)))
     (* 5 (length (empty-slots tableau)))))

;; The most positions one look-ahead may see: enough to prove the dead ends
;; of the deals tried, with a hint or a move still within some tens of
;; milliseconds.
(define search-cap 600)

;; The moves the look-ahead tries: a card home; a card or a run onto a pile
;; whose top card is one rank above its lowest card; a card or a run into the
;; first empty pile (not the whole of a pile). Runs move whole as the empty
;; piles allow, so a line that takes one drag on the table is one move here
;; too. Piles are looked up by the rank of their top card instead of every
;; card being tried on every pile: the search calls this for every position
;; it sees. Cards going home come first.
(define (castle-moves)
  (let* ((by-rank (make-vector 15 '()))
         (homes (map (lambda (f) (let ((top (top-card f)))
                                   (cons (if top (card-key top) -1) f)))
                     foundations))
         (filled (filter (lambda (p) (pair? (get-cards p))) tableau))
         (empty (find empty-slot? tableau))
         (spaces (- (length tableau) (length filled)))
         (onto-limit (expt 2 spaces))
         (space-limit (expt 2 (max 0 (- spaces 1)))))
    (for-each (lambda (p) (let ((rank (get-rank (top-card p))))
                            (vector-set! by-rank rank (cons p (vector-ref by-rank rank)))))
              filled)
    (append-map
     (lambda (from)
       (let* ((cards (get-cards from))
              (card (car cards))
              (rank (get-rank card))
              (home (if (= rank ace)
                        (find empty-slot? foundations)
                        (let ((f (assv (- (card-key card) 4) homes))) (and f (cdr f)))))
              (run (min (run-length cards fits-down?) onto-limit)))
         (append (if home (list (make-move from 1 home)) '())
                 (append-map
                  (lambda (n)
                    (let ((bottom (list-ref cards (- n 1))))
                      (append (map (lambda (p) (make-move from n p))
                                   (vector-ref by-rank (+ (get-rank bottom) 1)))
                              (if (and empty (< n (length cards)) (<= n space-limit))
                                  (list (make-move from n empty))
                                  '()))))
                  (iota run 1)))))
     filled)))

;; The first move of a shortest line to one more card home, 'exhausted when
;; there is none, 'unknown when the cap came first. The foundations hold just
;; the cards not in the piles, so the piles alone tell positions apart. The
;; end test after a move and the hint that follows ask in the same position,
;; so the last answer is kept with the piles it was for.
(define (castle-search)
  (remembered 'home (position-key #f tableau)
              (lambda () (search-progress tableau castle-moves streets-play! home-count
                                          (home-count) #f search-cap))))

;; Plays a move in the look-ahead. Piles that hold the same cards in another
;; order play alike, so the piles are kept in the order of their bottom
;; cards: such positions are then seen once. The bottom cards change only
;; when a pile is emptied or an empty pile filled, and only then are the
;; piles sorted again (as numbers, which sort much faster than piles).
(define (streets-play! move)
  (apply-move! move)
  (if (or (empty-slot? (move-from move))
          (= (card-count (move-to move)) (move-count move)))
      (let* ((piles (list->vector (map get-cards tableau)))
             (order (sort (map (lambda (i)
                                 (let ((cards (vector-ref piles i)))
                                   (+ (* 16 (if (pair? cards) (card-key (last cards)) 0)) i)))
                               (iota (vector-length piles)))
                          <)))
        (for-each (lambda (slot n) (set-cards! slot (vector-ref piles (modulo n 16))))
                  tableau order))))

(define (card-key card) (+ (* 4 (get-rank card)) (get-suit card)))

;;; Where the game has been ----------------------------------------------------

;; No hint leads back to a position the game has been in (its undo history)
;; while another move is left. The piles play alike, so their order does not
;; tell positions apart, and the piles tell what the foundations hold.
(define (code-slots) (list tableau))

;; The first step of a shortest line to the next card home; when the search
;; cannot see that far, of a line that raises castle-order without ever
;; lowering it; else the move to a position the game has not been in that
;; is best by castle-order. None of these leads back to a position the game
;; has been in. Only when every move does, the first step of a shortest line
;; to a position it has not been in. #f when no card can go home again.
(define (castle-hint-move)
  (let ((found (castle-search)))
    (and (not (eq? found 'exhausted))
         (or (and (pair? found) (not (visited-after? found)) found)
             (avoiding (code-slots)
                       (lambda ()
                         (let* ((now (castle-order))
                                (home (if (pair? found)
                                          (search-progress tableau castle-moves streets-play!
                                                           home-count (home-count) #f search-cap)
                                          found))
                                (climb (if (pair? home)
                                           home
                                           (search-progress tableau castle-moves streets-play!
                                                            castle-order now now search-cap))))
                           (if (pair? climb)
                               climb
                               (fresh-move castle-moves streets-play! castle-order)))))
             (way-out (code-slots) castle-moves streets-play! search-cap)))))

(define (visited-after? move)
  (look-after-move streets-play! move (lambda (p) (seen-position? p (code-slots)))))

(define (hint)
  (let ((move (castle-hint-move)))
    (if move
        (hint-for-move move castle-slot-name)
        (hint-text "No moves are left. Undo some moves or start a new game."))))

(define (get-options) '())
(define (apply-options options) #t)

(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
