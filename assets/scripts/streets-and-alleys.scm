;;; Streets And Alleys: Beleaguered Castle with the aces dealt among the other
;;; cards, laid out as two wings of four piles on either side of a column of
;;; foundations. Runs move as a unit when empty piles would allow.

(load "beleaguered-castle")

;;; Streets And Alleys' rules: Beleaguered Castle's, except for these.
(define (streets-rules)
  (with-parts (castle-rules)
              'layout streets-layout       ; two wings of piles about the foundations
              'size '(9 4)
              'move-runs #t
              'streets-deal #t             ; the aces are dealt with the rest
              'options? #f
              'status empty-piles-status
              'searcher streets-searcher   ; the look-ahead, with runs
              'cap 600                     ; enough to prove the dead ends of the deals tried
              'hint-move streets-hint-move))

;; The foundations in a column in the middle; each wing's piles fan out to
;; the right. The piles are numbered row by row, left wing first, so dealing
;; in turn gives seven cards to the top two rows and six to the others.
;; The left wing fans more tightly, so that a long pile stays clear of the
;; foundations.
(define (streets-layout)
  (set! foundations (add-pile-column 4 4 0 'normal 'foundation))
  (set! tableau
        (append-map (lambda (row)
                      (let* ((left (add-pile 0 row 'expanded-right 'tableau))
                             (right (add-pile 5 row 'expanded-right 'tableau)))
                        (set-slot-x-expansion! left 0.15)
                        (list left right)))
                    (iota 4))))

(define (empty-piles-status)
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

;; The moves the look-ahead tries: a card home; a card or a run onto a pile
;; whose top card is one rank above its lowest card; a card or a run into the
;; first empty pile (not the whole of a pile). Runs move whole as the empty
;; piles allow, so a line that takes one drag on the table is one move here
;; too.
(define (castle-moves)
  (castle-moves-by tableau (lambda (spaces) (expt 2 spaces))
                   (lambda (spaces) (expt 2 (max 0 (- spaces 1))))))

;; The look-ahead: runs move whole. The foundations hold just the cards not
;; in the piles, and piles that hold the same cards in another order play
;; alike, so the piles alone, in any order, tell positions apart.
(define (streets-searcher)
  (searcher 'slots (list tableau) 'moves castle-moves 'play castle-play!
            'measure home-count 'cap search-cap))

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
(define (streets-hint-move)
  (let ((found (castle-search)))
    (and (not (eq? found 'exhausted))
         (or (and (pair? found) (not (visited-after? found)) found)
             (avoiding (code-slots)
                       (lambda ()
                         (let* ((s (streets-searcher))
                                (now (castle-order))
                                (home (if (pair? found) (search-progress s) found))
                                (climb (if (pair? home)
                                           home
                                           (search-progress s 'measure castle-order
                                                            'goal now 'floor now))))
                           (if (pair? climb)
                               climb
                               (fresh-move s 'measure castle-order)))))
             (way-out (streets-searcher))))))

(define (visited-after? move)
  (look-after-move apply-move! move (lambda (p) (seen-position? p (code-slots)))))

(play-castle-by! (streets-rules))
