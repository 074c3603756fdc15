;;; Triple Peaks: three overlapping peaks of 28 cards; free cards go onto the
;;; waste one rank above or below its top card. Each card of a run scores one
;;; more than the card before it; clearing the tips of the peaks pays extra.

(load "escalator")

;;; Options: kept across deals, not saved with the position.
(define wrap-king-ace #t)

;; The peaks: three tips, six cards below them, then nine and ten across.
(define (pyramid-positions)
  (append (map (lambda (x) (list x 0)) '(1.5 4.5 7.5))
          (map (lambda (x) (list x 0.5)) '(1 2 4 5 7 8))
          (map (lambda (i) (list (+ 0.5 i) 1)) (iota 9))
          (map (lambda (i) (list i 1.5)) (iota 10))))

(define (golf-layout)
  (set! run 0)            ; a fresh deal starts the run again
  (set! stock (add-pile 3 2.5 'normal 'stock))
  (set! waste (add-pile 5 2.5 'normal 'waste))
  (set! tableau (add-pyramid (pyramid-positions))))

(define (golf-deal)
  (for-each (lambda (slot)
              (if (null? (covering slot))
                  (deal-face-up! slot 1)
                  (deal-face-down! slot 1)))
            tableau))

(define (golf-size) (list 10 3.5))

(define (peak-tips) (list-head tableau 3))

;;; Scoring -------------------------------------------------------------------

(def-save-var run 0)           ; cards played since the last deal

;; A tip pays 15, the last of the three 30.
(define (golf-played! card from)
  (set! run (+ run 1))
  (add-to-score! run)
  (if (member from (peak-tips))
      (add-to-score! (if (every empty-slot? (peak-tips)) 30 15)))
  (if (golf-won?)
      (add-to-score! (* 5 (card-count stock)))))

(define (golf-dealt!)
  (set! run 0)
  (add-to-score! -5))

(define (golf-update-score) (set-score! SCORE))

(define (golf-status)
  (set-statusbar-message
   (string-append "Run: " (number->string run)
                  "   Cards in stock: " (number->string (card-count stock)))))

;; The longest chain first, then the card that turns up most hidden cards.
(define (hidden-freed-by slot)
  (let ((before (hidden-free-count)))
    (trying-play slot (lambda () (- (hidden-free-count) before)))))
(define (hint-key slot chain) (+ (* 10 chain) (hidden-freed-by slot)))

(define (get-options)
  (list (check-option "Wrap King-Ace" wrap-king-ace)))

(define (apply-options options)
  (set! wrap-king-ace (option-value options "Wrap King-Ace")))

(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable golf-dealable?)
