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
              'cap 600))                   ; enough to prove the dead ends of the deals tried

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

(play-castle-by! (streets-rules))
