;;; Peek: Osmosis with the reserve dealt open. Every reserve card shows, fanned
;;; to the right, but only the top one of each pile can be played.

(load "osmosis")

(define (osmosis-layout)
  (set! reserves (map (lambda (row) (add-pile 0 row 'expanded-right 'reserve)) (iota 4)))
  (set! foundations (map (lambda (row) (add-pile 2 row 'expanded-right 'foundation))
                         (iota 4)))
  (set! stock (add-pile 9 0 'normal 'stock))
  (set! waste (add-pile 9 1 (if deal-one 'normal '(partially-expanded-right 3)) 'waste)))

(define (osmosis-deal-reserve)
  (for-each (lambda (pile) (deal-face-up! pile 4)) reserves))

(define (osmosis-size) (list 10.5 4))

;; The foundation row (0 at the top) that holds suit, or #f while none does.
(define (suit-row suit)
  (find (lambda (i) (let ((pile (list-ref foundations i)))
                      (and (not (empty-slot? pile)) (= (get-suit (top-card pile)) suit))))
        (iota 4)))

;; A reserve card that can never be played: a card of the same rank lies
;; under it whose suit belongs to a higher row, which the covered card's row
;; waits for.
(define (blocked-card cards)
  (and (pair? cards)
       (let* ((card (car cards))
              (row (suit-row (get-suit card)))
              (under (find (lambda (below)
                             (let ((below-row (suit-row (get-suit below))))
                               (and row below-row
                                    (= (get-rank below) (get-rank card))
                                    (< below-row row))))
                           (cdr cards))))
         (if under card (blocked-card (cdr cards))))))

(define (osmosis-deal-note)
  (let ((card (any (lambda (pile) (blocked-card (get-cards pile))) reserves)))
    (if card
        (string-append "; beware, " (card-name card)
                       " lies above a card its row waits for, so this deal is blocked")
        "")))
