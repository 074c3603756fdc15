;;; Athena: Klondike with every tableau pile dealt four cards that alternate
;;; face down and face up. A face-up card buried under one that was not built
;;; on it is freed by moving the cards above it away.

(load "klondike")

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (klondike-layout)
  (for-each (lambda (face-up?)
              (for-each (lambda (pile)
                          (if face-up? (deal-face-up! pile 1) (deal-face-down! pile 1)))
                        tableau))
            '(#f #t #f #t))
  (deal-rest-face-down! stock)
  (klondike-after-move)
  (list 7 4))

;;; Rules -------------------------------------------------------------------------

;; Cards on the foundations stay there.
(define (klondike-movable? slot cards)
  (cond ((= slot stock) #f)
        ((member slot foundations) #f)
        ((= slot waste) (= (length cards) 1))
        (else (alternating-run? cards))))

(define (klondike-status)
  (set-statusbar-message
   (string-append "Foundations: " (number->string (total-cards foundations))
                  "/52  Stock: " (number->string (card-count stock)))))

;; The move leaves a face-up card on top that the moved cards were not built
;; on: a buried card comes free.
(define (frees-buried? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move))))
    (and (pair? rest) (face-up? (car rest))
         (not (tableau-fits? (last (move-cards move)) (car rest))))))

;; Turning up a card, emptying a pile or freeing a buried card.
(define (useful-tableau-move? move)
  (let ((rest (list-tail (get-cards (move-from move)) (move-count move))))
    (cond ((null? rest) (not (empty-slot? (move-to move))))
          ((not (face-up? (car rest))) #t)
          (else (or (frees-buried? move) (frees-for-home? move))))))

;;; Hint ----------------------------------------------------------------------------

(define (hint)
  (let ((move (or (foundation-move low-card?)
                  (foundation-move)
                  (revealing-move)
                  (find-move tableau tableau-counts tableau klondike-legal? frees-buried?)
                  (king-to-empty-move)
                  (waste-to-tableau-move)
                  (useful-tableau-move))))
    (cond (move (hint-for-move move klondike-slot-name))
          ((not (game-over)) (hint-text "No moves are left. Undo some moves or start a new game."))
          ((not (empty-slot? stock))
           (hint-text (if deal-three
                          "Deal the next three cards from the stock."
                          "Deal a new card from the stock.")))
          ((klondike-dealable?) (hint-text "Turn the waste back over into the stock."))
          (else (hint-text "No moves are left. Undo some moves or start a new game.")))))

;;; Options -------------------------------------------------------------------------

(define (get-options)
  (radio-options (check-option "Deal one" (not deal-three))
                 (check-option "Deal three" deal-three)))

(define (apply-options options)
  (set! deal-three (option-value options "Deal three")))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable deal-offered?)
