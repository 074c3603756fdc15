;;; Escalator: Golf on a pyramid of 28 face-up cards. A card is free when the
;;; two cards of the row below that overlap it are gone; free cards go onto
;;; the waste one rank above or below its top card, king and ace joined.
;;;
;;; Elevator and Triple Peaks load this script: they lay out other pyramids
;;; with pyramid-positions and deal the covered cards face down.

(load "golf")

(define wrap-king-ace #t)

;; For each tableau slot, in order, the slots that cover it.
(define coverers (vector))

;; Row r (0 to 6, top down) holds r + 1 cards; each half overlaps the two
;; cards of the row above.
(define (pyramid-positions)
  (append-map (lambda (r)
                (map (lambda (i) (list (+ (- 3 (* r 0.5)) i) (+ 1 (* r 0.5))))
                     (iota (+ r 1))))
              (iota 7)))

(define (near? a b) (< (abs (- a b)) 0.01))

;; Adds one tableau slot per position, upper rows first so that lower rows
;; lie on top, and notes which slots cover which: a card is covered by the
;; cards half a row lower and half a card to either side.
(define (add-pyramid positions)
  (let ((slots (map (lambda (p) (add-pile (car p) (cadr p) 'normal 'tableau)) positions)))
    (set! coverers
          (list->vector
           (map (lambda (p)
                  (let loop ((ps positions) (ss slots) (found '()))
                    (cond ((null? ps) (reverse found))
                          ((and (near? (cadr (car ps)) (+ (cadr p) 0.5))
                                (near? (abs (- (car (car ps)) (car p))) 0.5))
                           (loop (cdr ps) (cdr ss) (cons (car ss) found)))
                          (else (loop (cdr ps) (cdr ss) found)))))
                positions)))
    slots))

(define (golf-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 1 0 'normal 'waste))
  (set! tableau (add-pyramid (pyramid-positions))))

(define (golf-deal) (for-each (lambda (slot) (deal-face-up! slot 1)) tableau))

(define (golf-size) (list 7 5))

(define (covering slot) (vector-ref coverers (- slot (car tableau))))

(define (source-free? slot) (every empty-slot? (covering slot)))

;; Covered cards dealt face down turn up once they are free.
(define (golf-after-move)
  (for-each (lambda (slot) (if (source-free? slot) (flip-top-card! slot))) tableau)
  (golf-update-score)
  (golf-status))

;; Free cards still on the pyramid, and those of them face down.
(define (free-slots)
  (filter (lambda (slot) (and (not (empty-slot? slot)) (source-free? slot))) tableau))
(define (hidden-free-count)
  (count-if (lambda (slot) (not (face-up? (top-card slot)))) (free-slots)))

;; How many cards playing the top card of slot would free.
(define (freed-by slot)
  (let ((before (length (free-slots))))
    (trying-play slot (lambda () (- (length (free-slots)) (- before 1))))))

;; The longest chain first, then the play that frees most cards.
(define (hint-key slot chain) (+ (* 10 chain) (freed-by slot)))

(define (get-options) '())
(define (apply-options options) #t)

(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable golf-dealable?)
