;;; Isabel: thirteen piles of four, the top card of each face up. Two top
;;; cards of the same rank go away together; the card under each turns up.

(load "monte-carlo")

;;; Options: kept across deals, not saved with the position.
(define all-face-up #f)   ; deal every card face up

(define (pairs-layout)
  (set! stock #f)
  (set! tableau (add-pile-row 13 0 0 'expanded 'tableau))
  (set! discard (add-pile 12 2.5 'normal 'foundation)))

(define (pairs-deal)
  (for-each (lambda (pile)
              (if all-face-up
                  (deal-face-up! pile 4)
                  (begin (deal-face-down! pile 3) (deal-face-up! pile 1))))
            tableau))

(define (pairs-size) (list 13 3.5))

(define (touching? i j) #t)
(define (after-removal!) (flip-tops! tableau))

(define (pairs-status)
  (set-statusbar-message
   (string-append "Cards left: " (number->string (total-cards tableau)))))

;; The pair from the two fullest piles.
(define (hint)
  (let* ((size (lambda (pair) (+ (card-count (slot-at (car pair)))
                                 (card-count (slot-at (cadr pair))))))
         (pairs (sort (pairs-in (tableau-cards)) (lambda (a b) (> (size a) (size b))))))
    (if (pair? pairs)
        (pair-hint (car pairs))
        (no-move-hint))))

(define (get-options)
  (list (check-option "All cards face up" all-face-up)))

(define (apply-options options)
  (set! all-face-up (option-value options "All cards face up")))

(set-feature-word! droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
