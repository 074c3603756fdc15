;;; Clock: thirteen piles of four face-down cards, twelve round a clock face
;;; and the kings' pile in the center. The face-up card goes face up under the
;;; pile of its rank (ace at one o'clock, jack at eleven, queen at twelve, king
;;; in the center), and the top card of that pile turns up next. The game ends
;;; when no card can turn up; it is won when every card is face up.

;;; Options: kept across deals, not saved with the position.
(define auto-play #f)   ; the face-up card goes home by itself

;;; Layout: pile n (from 0) is the home of rank n + 1; ids are set by new-game.
(define piles (iota 13))

;; Where each rank's pile lies, ace (one o'clock) to king (center).
(define pile-places
  '((3 0) (4 1) (4 2) (4 3) (3 4) (2 4) (1 4) (0 3) (0 2) (0 1) (1 0) (2 0) (2 2)))

;;; Position: the pile whose top card is the one to move, or #f.
(def-save-var current #f)

(define (clock-layout)
  (set! piles (map (lambda (place) (add-pile (car place) (cadr place) 'normal 'foundation))
                   pile-places)))

(define (kings-pile) (list-ref piles 12))
(define (home-of card) (list-ref piles (- (get-rank card) 1)))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (clock-layout)
  (for-each (lambda (pile) (deal-face-down! pile 4)) piles)
  (flip-top-card! (kings-pile))
  (set! current (kings-pile))
  (clock-after-move)
  (if auto-play (delayed-call auto-step))
  (list 5 5))

;;; Rules -----------------------------------------------------------------------

(define (placed-count)
  (- (sum (map (lambda (pile) (- (card-count pile) (face-down-count pile))) piles))
     (if current 1 0)))

(define (kings-out)
  (count-if (lambda (card) (and (face-up? card) (= (get-rank card) king)))
            (if (eqv? current (kings-pile))
                (cdr (get-cards (kings-pile)))
                (get-cards (kings-pile)))))

(define (clock-after-move)
  (set-score! (placed-count))
  (set-statusbar-message
   (string-append "Cards home: " (number->string (placed-count))
                  "/52  Kings out: " (number->string (kings-out)) "/4")))

;; Puts the face-up card under the pile of its rank and turns up that pile's
;; next card; when it has none left, play is over.
(define (send-home!)
  (let* ((card (remove-card! current))
         (home (home-of card)))
    (set-cards! home (append (get-cards home) (list (make-visible card))))
    (set! current (and (flip-top-card! home) home))
    (clock-after-move)
    #t))

(define (auto-step)
  (if current
      (begin (send-home!)
             (if current (delayed-call auto-step))))
  #t)

(define (clock-legal? from cards to)
  (and current (= from current) (= (length cards) 1)
       (= to (home-of (car cards)))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and current (= slot current) (= (length cards) 1)))

;; The card is already off its pile; send-home! takes it from there again.
(define (button-released from cards to)
  (and (clock-legal? from cards to)
       (begin (add-cards! from cards)
              (send-home!))))

(define (droppable from cards to) (clock-legal? from cards to))

(define (button-clicked slot)
  (and current (= slot current) (send-home!)))

(define (button-double-clicked slot) (button-clicked slot))

(define (winning-game) (= (placed-count) 52))
(define (game-over) (and current #t))

(define (get-options) (list (check-option "Auto-play" auto-play)))
(define (apply-options options) (set! auto-play (option-value options "Auto-play")))
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

(define hour-names
  '("one" "two" "three" "four" "five" "six" "seven" "eight" "nine" "ten" "eleven" "twelve"))

(define (hint)
  (if current
      (let ((card (top-card current)))
        (hint-move (card-name card)
                   (if (= (get-rank card) king)
                       "the center pile"
                       (string-append "the " (list-ref hour-names (- (get-rank card) 1))
                                      " o'clock pile"))))
      (hint-text "The game is over. Start a new game.")))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
