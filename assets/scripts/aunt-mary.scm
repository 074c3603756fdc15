;;; Aunt Mary: a Klondike of six piles of six, dealt with the face-up cards
;;; forming a triangle the other way round: the first pile is all face up,
;;; the last has one face-up card. An empty pile takes any card or run. The
;;; stock deals one card at a time and may be turned over once, unless the
;;; option deals three with unlimited passes.

(load "klondike")

(define (klondike-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 1 0 (if deal-three '(partially-expanded-right 3) 'normal) 'waste))
  (set! foundations (add-pile-row 4 2 0 'normal 'foundation))
  (set! tableau (add-pile-row 6 0 1 'expanded 'tableau)))

;; Six rounds across the six piles: in round r the first r piles get a
;; face-up card and the others a face-down one; the last round is face up.
(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (klondike-layout)
  (for-each (lambda (round)
              (for-each (lambda (pile i)
                          (if (or (< i round) (= round 6))
                              (deal-face-up! pile 1)
                              (deal-face-down! pile 1)))
                        tableau (iota 6)))
            (iota 6 1))
  (deal-rest-face-down! stock)
  (klondike-after-move)
  (list 6 4))

;;; Rules -------------------------------------------------------------------------

;; Dealing one, the waste may be turned over once; dealing three, as often
;; as the player likes.
(define (redeal-allowed?) (or deal-three (< FLIP-COUNTER 1)))

(define (empty-tableau-accepts? card) #t)

;; Cards on the foundations stay there.
(set! foundations-give-back #f)

(define klondike-status home-and-stock-status)

(define useful-tableau-move? useful-open-tableau-move?)

;; Dealing one, the game goes on while the stock can be dealt or turned over;
;; with unlimited passes it ends when no card of the stock or waste could
;; ever be played. Either way it ends once no line of moves can bring
;; another card home: runs shifted back and forth off cards that can go
;; nowhere keep nothing going.
(define (game-over)
  (and (not (game-won?))
       (or (foundation-move) (useful-tableau-move)
           (if deal-three
               (stock-card-playable?)
               (or (klondike-dealable?) (waste-leads-on? 4))))
       (home-in-reach?)
       #t))

;;; Hint ----------------------------------------------------------------------------

(define (hint) (single-move-hint (and (home-in-reach?) (freeing-hint-move))))

;;; Options -------------------------------------------------------------------------

(define (get-options)
  (list (check-option "Deal three" deal-three)))

(define (apply-options options)
  (set! deal-three (option-value options "Deal three")))
