;;; Spiderette: Spider with one deck; seven piles are dealt as in Klondike,
;;; and a finished run scores one point for each of its cards.

(load "spider")

(define (spider-deck-count) 1)
(define (spider-pile-count) 7)
(define (spider-pile-size n) (+ n 1))

(define (spider-score) (total-cards foundations))

(define (spider-status)
  (set-statusbar-message
   (string-append "Runs completed: " (number->string (runs-completed))
                  "/" (number->string (spider-foundation-count))
                  "   Stock left: " (number->string (card-count stock)))))
