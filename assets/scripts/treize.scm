;;; Treize: a counting game. Cards are turned from the stock one at a time
;;; while the ranks are called in turn, ace to king and round again; a card
;;; that matches the called rank is a hit and is discarded. The waste turns
;;; over into a new stock as often as needed, the calls going on where they
;;; left off. The game is lost once passes without a hit have brought every
;;; card back to the call it met before: nothing new can happen after that.

;;; Options: kept across deals, not saved with the position.
(define manual-hits #f)   ; the player moves each hit to the discard pile

;;; Layout (ids are set by new-game).
(define stock 0)
(define waste 1)
(define discard 2)

(def-save-var call 0)          ; the rank called last, 0 before the first
(def-save-var pass 1)          ; passes through the stock, from 1
(def-save-var pass-hits 0)     ; hits turned up in the present pass
(def-save-var missed-passes 0) ; whole passes in a row without a hit
(def-save-var hit-waiting #f)  ; with manual hits: the waste's top card is a hit

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 1 0 'normal 'waste))
  (set! discard (add-pile 3 0 'normal 'foundation))
  (deal-rest-face-down! stock)
  (set! call 0)
  (set! pass 1)
  (set! pass-hits 0)
  (set! missed-passes 0)
  (set! hit-waiting #f)
  (treize-after-move)
  (list 7 4))

;;; Rules -----------------------------------------------------------------------

(define call-names
  '("none" "Ace" "2" "3" "4" "5" "6" "7" "8" "9" "10" "Jack" "Queen" "King"))

(define (treize-after-move)
  (set-score! (card-count discard))
  (set-statusbar-message
   (string-append "Called: " (list-ref call-names call)
                  "   Pass: " (number->string pass)
                  "   Cards left: " (number->string (+ (card-count stock) (card-count waste))))))

(define (take-hit!)
  (move-cards! waste discard 1)
  (set! hit-waiting #f))

;; Calls the next rank and turns a card; a hit goes to the discard pile, or
;; waits there for the player with manual hits (a waiting hit not taken is
;; missed).
(define (turn-card!)
  (set! call (rank-up call))
  (set! hit-waiting #f)
  (turn-cards! stock waste 1)
  (if (= (get-rank (top-card waste)) call)
      ;; a hit the player lets go by still counts: it comes round again
      (begin (set! pass-hits (+ pass-hits 1))
             (set! missed-passes 0)))
  (if (= (get-rank (top-card waste)) call)
      (if manual-hits
          (set! hit-waiting #t)
          (take-hit!))))

;; The pass is over: note whether it had a hit, and start the next one.
(define (redeal!)
  (set! missed-passes (if (= pass-hits 0) (+ missed-passes 1) 0))
  (set! pass-hits 0)
  (set! pass (+ pass 1))
  (set! hit-waiting #f)
  (turn-waste-over! waste stock))

(define (treize-deal)
  (cond ((stuck?) #f)
        ((not (empty-slot? stock)) (turn-card!) (treize-after-move) #t)
        ((not (empty-slot? waste)) (redeal!) (treize-after-move) #t)
        (else #f)))

(define (do-deal-next-cards) (treize-deal))
(define (treize-dealable?)
  (and (not (stuck?))
       (not (and (empty-slot? stock) (empty-slot? waste)))))

(define (hit-legal? from cards to)
  (and (= from waste) (= to discard) hit-waiting (= (length cards) 1)))

(define (won?) (= (card-count discard) 52))

;; Whole passes in a row without a hit, counting the present pass once the
;; stock is through.
(define (passes-without-hit)
  (if (and (empty-slot? stock) (= pass-hits 0))
      (+ missed-passes 1)
      missed-passes))

;; A pass without a hit leaves the cards in their order and moves every
;; card's call on by the number of cards left. When that is a multiple of
;; thirteen one such pass brings each card back to its call; otherwise it
;; takes thirteen passes, the calls meeting each card in turn. After that
;; nothing new can come.
(define (stuck?)
  (let ((left (+ (card-count stock) (card-count waste))))
    (and (> left 0)
         (>= (passes-without-hit) (if (= (modulo left 13) 0) 1 13)))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (= slot waste) hit-waiting (= (length cards) 1)))

(define (button-released from cards to)
  (and (hit-legal? from cards to)
       (begin (add-cards! discard cards)
              (set! hit-waiting #f)
              (treize-after-move)
              #t)))

(define (droppable from cards to) (hit-legal? from cards to))

(define (take-waiting-hit)
  (and hit-waiting (begin (take-hit!) (treize-after-move) #t)))

(define (button-clicked slot)
  (cond ((= slot stock) (treize-deal))
        ((= slot waste) (take-waiting-hit))
        (else #f)))

(define (button-double-clicked slot)
  (and (= slot waste) (take-waiting-hit)))

(define (winning-game) (won?))

(define (game-over)
  (and (not (won?)) (not (stuck?)) #t))

(define (get-options) (list (check-option "Manual hits" manual-hits)))

(define (apply-options options)
  (set! manual-hits (option-value options "Manual hits")))

(define (timeout) #f)

(define (hint)
  (cond (hit-waiting (hint-move (card-name (top-card waste)) "the discard pile"))
        ((stuck?) (hint-text "No hit can come any more. Start a new game."))
        ((not (empty-slot? stock)) (hint-text "Deal the next card and call the next rank."))
        ((not (empty-slot? waste)) (hint-text "Turn the waste over to start the next pass."))
        (else (no-move-hint))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable treize-dealable?)
