;;; Thieves: Golf with two jokers. Seven fanned piles of five face-up cards;
;;; the foot card of a pile goes onto the waste when it is one rank above or
;;; below the waste's top card. A joker is wild: it goes on any card and any
;;; card goes on it. Every card played scores its rank.

(load "golf")

(define (golf-deck)
  (append (make-standard-deck) (list (make-card joker club) (make-card joker heart))))

(define (golf-layout)
  (set! stock (add-pile 2 3 'normal 'stock))
  (set! waste (add-pile 4 3 'normal 'waste))
  (set! tableau (add-pile-row 7 0 0 'expanded 'tableau)))

(define (joker? card) (= (get-rank card) joker))

;; One rank apart, no wrap, or either card a joker.
(define (golf-fits? card top)
  (or (joker? card) (joker? top)
      (= (abs (- (get-rank card) (get-rank top))) 1)))

;; A card scores its rank, a joker nothing; clearing the piles adds 50 and 5
;; for every card still in the stock.
(define (golf-played! card from)
  (add-to-score! (get-rank card))
  (if (golf-won?)
      (add-to-score! (+ 50 (* 5 (card-count stock))))))

(define (golf-update-score) (set-score! SCORE))

;; Natural cards before jokers, the longest chain first; a joker only when
;; nothing else can be played.
(define (hint-key slot chain)
  (if (joker? (top-card slot)) 0 (+ 1 chain)))

(define (get-options) '())
(define (apply-options options) #t)

(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable golf-dealable?)
