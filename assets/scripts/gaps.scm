;;; Gaps: the deck dealt face up in four rows of thirteen, then the aces taken
;;; out, leaving four gaps. A gap takes the card of the same suit one rank
;;; above the card on its left; a gap at the left end takes any two. Order
;;; each row from two to king in one suit. Two redeals gather and shuffle the
;;; cards that are not yet in order.

;;; Options: kept across deals, not saved with the position.
(define unlimited-redeals #f)

;;; Layout: the cell of row r, column c is slot 13r + c.
(define grid (iota 52))

(define (gaps-layout)
  (set! grid (append-map (lambda (row) (add-pile-row 13 0 row 'normal 'tableau)) (iota 4))))

(define (cell row col) (+ (car grid) (* row 13) col))
(define (column-of slot) (modulo (- slot (car grid)) 13))
(define (row-of slot) (quotient (- slot (car grid)) 13))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (gaps-layout)
  (for-each (lambda (slot) (deal-face-up! slot 1)) grid)
  (for-each (lambda (slot) (if (= (get-rank (top-card slot)) ace) (set-cards! slot '()))) grid)
  (gaps-after-move)
  (list 13 4))

;;; Rules -----------------------------------------------------------------------

;; The card on the left of slot; 'edge at the left end, #f after a gap.
(define (left-card slot)
  (if (= (column-of slot) 0)
      'edge
      (top-card (- slot 1))))

;; May card go into the gap slot?
(define (fits-gap? card slot)
  (and (empty-slot? slot)
       (let ((left (left-card slot)))
         (cond ((eq? left 'edge) (= (get-rank card) 2))
               ((not left) #f)
               (else (fits-up-in-suit? card left))))))

(define (gaps-legal? from cards to)
  (and (member from grid) (member to grid)
       (= (length cards) 1)
       (fits-gap? (car cards) to)))

;; How many cards of row form the kept run: a two at the left end, then the
;; same suit rank by rank.
(define (run-length-of row)
  (let loop ((col 0) (prev #f))
    (let ((card (and (< col 13) (top-card (cell row col)))))
      (if (and card
               (if prev (fits-up-in-suit? card prev) (= (get-rank card) 2)))
          (loop (+ col 1) card)
          col))))

(define (ordered-count) (sum (map run-length-of (iota 4))))

(define (redeals-left) (- 2 FLIP-COUNTER))

(define (gaps-after-move)
  (set-score! (ordered-count))
  (set-statusbar-message
   (string-append
                  (if unlimited-redeals
                      "Redeals left: unlimited"
                      (string-append "Redeals left: " (number->string (redeals-left)))))))

;;; Redeal --------------------------------------------------------------------

(define (redeal-allowed?) (or unlimited-redeals (> (redeals-left) 0)))

;; Keeps each row's run, shuffles every other card and deals them back, one
;; gap in each row just right of its run.
(define (redeal!)
  (let* ((runs (map run-length-of (iota 4)))
         (loose (append-map (lambda (row run)
                              (append-map (lambda (col) (get-cards (cell row col)))
                                          (list-tail (iota 13) run)))
                            (iota 4) runs)))
    (set! DECK (shuffle-deck loose))
    (for-each (lambda (row run)
                (for-each (lambda (col)
                            (set-cards! (cell row col) '())
                            (if (> col run) (deal-face-up! (cell row col) 1)))
                          (list-tail (iota 13) run)))
              (iota 4) runs)
    (set! FLIP-COUNTER (+ FLIP-COUNTER 1))
    (gaps-after-move)
    #t))

(define (do-deal-next-cards) (and (redeal-allowed?) (redeal!)))
(define (gaps-dealable?) (redeal-allowed?))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (and (member slot grid) (= (length cards) 1)))

(define (button-released from cards to)
  (drop-cards! gaps-legal? gaps-after-move from cards to))

(define (droppable from cards to) (gaps-legal? from cards to))

;; A click moves a card into the gap it fits.
(define (button-clicked slot)
  (let* ((card (and (member slot grid) (top-card slot)))
         (to (and card (find (lambda (gap) (fits-gap? card gap)) (empty-slots grid)))))
    (and to
         (begin (move-cards! slot to 1)
                (gaps-after-move)
                #t))))

(define (button-double-clicked slot) #f)

(define (winning-game) (= (ordered-count) 48))

;; Could some card usefully fill gap? A two that already starts a row is not
;; counted: moving it to another row's start changes nothing.
(define (fillable? gap)
  (let ((left (left-card gap)))
    (cond ((eq? left 'edge)
           (any (lambda (slot)
                  (and (> (column-of slot) 0)
                       (let ((card (top-card slot))) (and card (= (get-rank card) 2)))))
                grid))
          ((not left) #f)
          (else (< (get-rank left) king)))))

;;; Looking ahead -----------------------------------------------------------------
;;; Once no redeal is left, filling gaps only moves the gaps along, and a deal
;;; where no line of fills can lengthen a run is over.

(define search-cap 100)

;; The slots whose card may fill gap, a fillable one; a two that starts a
;; row stays put.
(define (fillers-of gap)
  (let ((left (left-card gap)))
    (filter (lambda (slot)
              (let ((card (top-card slot)))
                (and card
                     (if (eq? left 'edge)
                         (and (= (get-rank card) 2) (> (column-of slot) 0))
                         (and (= (get-rank card) (+ 1 (get-rank left)))
                              (= (get-suit card) (get-suit left)))))))
            grid)))

;; Every fill open now, as (from 1 gap).
(define (fill-moves)
  (append-map (lambda (gap) (map (lambda (slot) (make-move slot 1 gap)) (fillers-of gap)))
              (filter fillable? (empty-slots grid))))

;; The fills, with the cards in runs from the left of each row as progress.
(define (gaps-search)
  (searcher 'slots grid 'moves fill-moves 'play apply-move! 'measure ordered-count
            'cap search-cap))

(define (game-over)
  (and (not (winning-game))
       (or (redeal-allowed?)
           (and (any fillable? (empty-slots grid))
                (progress-possible? (gaps-search))))
       #t))

(define (get-options) (list (check-option "Unlimited redeals" unlimited-redeals)))
(define (apply-options options)
  (set! unlimited-redeals (option-value options "Unlimited redeals")))
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

(define (gap-name gap)
  (let ((left (left-card gap)))
    (if (eq? left 'edge)
        (string-append "the gap at the start of row " (number->string (+ (row-of gap) 1)))
        (string-append "the gap after " (card-name left)))))

;; The card that fills gap, or #f.
(define (filler gap)
  (find (lambda (card) (and card (fits-gap? card gap)))
        (map top-card (filter (lambda (slot) (not (and (eq? (left-card gap) 'edge)
                                                        (= (column-of slot) 0))))
                              grid))))

(define (run-end-gap? gap)
  (let ((col (column-of gap)))
    (and (> col 0) (= (run-length-of (row-of gap)) col))))

(define (hint)
  (let* ((gaps (filter fillable? (empty-slots grid)))
         (gap (or (find run-end-gap? gaps)
                  (find (lambda (g) (eq? (left-card g) 'edge)) gaps)
                  (and (pair? gaps) (car gaps)))))
    (cond ((game-ended?) (no-move-hint))
          (gap (hint-move (card-name (filler gap)) (gap-name gap)))
          ((redeal-allowed?) (hint-text "Redeal the cards that are not in order."))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable gaps-dealable?)
