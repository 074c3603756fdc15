;;; Gay Gordons: ten piles of five cards and a reserve of two. Available cards
;;; (the pile tops and the upper reserve card) leave in pairs: two number
;;; cards adding up to eleven, a king with a queen of another suit, or two
;;; jacks. Won when all 52 cards are gone.

(load "helsinki")

(define reserve 0)

(define (helsinki-layout)
  (set! reserve (add-pile 0 0 'expanded-right 'reserve))
  (set! reserves (list reserve))
  (set! discard (add-pile 9 0 'normal 'foundation))
  (set! piles (add-pile-row 10 0 1 'expanded 'tableau)))

(define (table-size) (list 10 4))

(define (jack? card) (= (get-rank card) jack))

;; The two jacks of a pair must be able to meet: no pile may hold three
;; jacks, and a jack on top of the reserve rules out two jacks in one pile.
(define (jacks-can-pair?)
  (let ((most (apply max (map (lambda (pile) (count-if jack? (get-cards pile))) piles))))
    (and (< most 3)
         (not (and (jack? (top-card reserve)) (= most 2))))))

(define (helsinki-deal)
  (let retry ()
    (set! DECK (shuffle-deck (make-standard-deck)))
    (for-each (lambda (pile) (set-cards! pile '()) (deal-face-up! pile 5)) piles)
    (set-cards! reserve '())
    (deal-face-up! reserve 2)
    (if (not (jacks-can-pair?)) (retry))))

(define (pair-fits? a b)
  (let ((ra (get-rank a)) (rb (get-rank b)))
    (cond ((and (<= ra 10) (<= rb 10)) (= (+ ra rb) 11))
          ((and (= ra jack) (= rb jack)) #t)
          ((or (and (= ra king) (= rb queen)) (and (= ra queen) (= rb king)))
           (not (same-suit? a b)))
          (else #f))))

;; Is a pair among cards?
(define (cards-pair? cards)
  (and (pair? cards)
       (or (any (lambda (other) (pair-fits? (car cards) other)) (cdr cards))
           (cards-pair? (cdr cards)))))

;; Once the pair is gone, will another pair be available?
(define (leaves-pair? move)
  (let ((tops (map (lambda (slot)
                     (if (memv slot move) (second-card slot) (top-card slot)))
                   (pair-sources))))
    (cards-pair? (filter (lambda (c) c) tops))))

(define (pairs-hint)
  (let ((move (or (first-pair uncovers-partner?)
                  (first-pair uses-reserve?)
                  (first-pair leaves-pair?)
                  (first-pair))))
    (and move (pair-hint move))))
