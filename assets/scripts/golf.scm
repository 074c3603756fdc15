;;; Golf: seven fanned piles of five face-up cards; the top card of a pile may
;;; go onto the waste when it is one rank above or below the waste's top card.
;;; The stock turns one card at a time onto the waste, once through. Clear
;;; the piles to win.
;;;
;;; The other games that build on one waste (Thieves, Triple Peaks, Elevator,
;;; Escalator) load this script and redefine: golf-deck, golf-layout,
;;; golf-deal, golf-size, source-free?, golf-fits?, golf-played!,
;;; golf-dealt!, golf-update-score, golf-status and hint-key. After redefining a
;;; callback itself they bind it again with set-lambda.

;;; Options: kept across deals, not saved with the position.
(define wrap-king-ace #f)   ; a king and an ace count as neighbours

;;; Layout (ids are set by new-game).
(define stock 0)
(define waste 1)
(define tableau '())

(define (golf-deck) (make-standard-deck))

(define (golf-layout)
  (set! stock (add-pile 0 3 'normal 'stock))
  (set! waste (add-pile 1 3 'normal 'waste))
  (set! tableau (add-pile-row 7 0 0 'expanded 'tableau)))

(define (golf-deal)
  (for-each (lambda (pile) (deal-face-up! pile 5)) tableau))

(define (golf-size) (list 7 4))

;; How many cards the game starts with on the tableau: the piles must all be
;; cleared to win.
(define tableau-start 35)

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (golf-deck)))
  (golf-layout)
  (golf-deal)
  (set! tableau-start (total-cards tableau))
  (deal-rest-face-down! stock)
  (turn-cards! stock waste 1)
  (golf-after-move)
  (golf-size))

;;; Rules -----------------------------------------------------------------------

;; May the top card of a tableau slot be played (other cards do not cover it)?
;; In Golf the top card of every pile is free.
(define (source-free? slot) #t)

;; Ranks one apart, suits ignored; round the corner only with the option.
(define (golf-fits? card top)
  (let ((a (get-rank card)) (b (get-rank top)))
    (or (= (abs (- a b)) 1)
        (and wrap-king-ace
             (or (and (= a king) (= b ace)) (and (= a ace) (= b king)))))))

;; May card go onto the waste now?
(define (waste-takes? card)
  (let ((top (top-card waste)))
    (and top (golf-fits? card top))))

(define (golf-legal? from cards to)
  (and (= to waste)
       (member from tableau)
       (= (length cards) 1)
       (face-up? (car cards))
       (source-free? from)
       (waste-takes? (car cards))))

;; Tableau slots whose top card could go onto the waste now. The hint's
;; search asks it at every step, so the waste's top is read once.
(define (playable-sources)
  (let ((top (top-card waste)))
    (if top
        (filter (lambda (slot)
                  (let ((card (top-card slot)))
                    (and card (face-up? card) (source-free? slot) (golf-fits? card top))))
                tableau)
        '())))

(define (golf-won?) (empty-slots-all? tableau))
(define (empty-slots-all? slots) (every empty-slot? slots))

;; Scoring hooks: a card played from tableau slot from, a card dealt from the stock,
;; and the score after every move. Golf scores a point per card played, so
;; its score follows the table.
(define (golf-played! card from) #t)
(define (golf-dealt!) #t)
(define (golf-update-score)
  (set-score! (- tableau-start (total-cards tableau))))

(define (golf-status)
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock)))))

(define (golf-after-move)
  (golf-update-score)
  (golf-status))

;; Plays the top card of slot onto the waste.
(define (play-card! slot)
  (let ((card (remove-card! slot)))
    (add-card! waste card)
    (golf-played! card slot)
    (golf-after-move)
    #t))

(define (golf-deal-card)
  (and (golf-dealable?)
       (begin (turn-cards! stock waste 1)
              (golf-dealt!)
              (golf-after-move)
              #t)))

(define (do-deal-next-cards) (golf-deal-card))
;; A cleared tableau has won: what the stock still holds is left there (it
;; counts for the score), and dealing it would play on after the end.
(define (golf-dealable?) (and (not (empty-slot? stock)) (not (golf-won?))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (member slot tableau)
       (= (length cards) 1)
       (face-up? (car cards))
       (source-free? slot)))

(define (button-released from cards to)
  (and (golf-legal? from cards to)
       (begin (add-cards! to cards)
              (golf-played! (car cards) from)
              (golf-after-move)
              #t)))

(define (droppable from cards to) (golf-legal? from cards to))

;; A click on the stock deals; a click on a playable card plays it.
(define (button-clicked slot)
  (cond ((= slot stock) (golf-deal-card))
        ((member slot (playable-sources)) (play-card! slot))
        (else #f)))

(define (button-double-clicked slot)
  (and (member slot (playable-sources)) (play-card! slot)))

(define (winning-game) (golf-won?))

;; #f ends the game: the tableau is cleared, or the stock is out and no card
;; fits on the waste.
(define (game-over)
  (and (not (golf-won?))
       (or (not (empty-slot? stock)) (pair? (playable-sources)))
       #t))

(define (get-options)
  (list (check-option "Wrap King and Ace" wrap-king-ace)))

(define (apply-options options)
  (set! wrap-king-ace (option-value options "Wrap King and Ace")))

(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

;; The search plays cards onto the waste and takes them back; the budget
;; bounds the work for one hint.
(define search-budget 0)

;; Plays the top card of slot onto the waste, calls thunk, and puts the card
;; back; returns what thunk returned.
(define (trying-play slot thunk)
  (let ((card (remove-card! slot)))
    (add-card! waste card)
    (let ((result (thunk)))
      (remove-card! waste)
      (add-card! slot card)
      result)))

;; The longest run of plays that can follow from the present position, using
;; only cards that are face up.
(define (chain-length depth)
  (if (or (<= depth 0) (<= search-budget 0))
      0
      (let loop ((sources (playable-sources)) (best 0))
        (if (null? sources)
            best
            (begin
              (set! search-budget (- search-budget 1))
              (loop (cdr sources)
                    (max best (trying-play (car sources)
                                           (lambda () (+ 1 (chain-length (- depth 1))))))))))))

;; How good playing the top card of slot is, given the length of the chain it
;; starts (that card included). Games weigh other things in too.
(define (hint-key slot chain) chain)

;; The search plays on a copy of the table lent by the host: on the table
;; itself every card played would rebuild the whole waste twice, and the
;; waste grows as the game goes on.
(define (best-source)
  (set! search-budget 1500)
  (with-search-position
   (table-position)
   (lambda ()
     (let loop ((sources (playable-sources)) (best #f) (best-key -1))
       (if (null? sources)
           best
           (let* ((slot (car sources))
                  (key (hint-key slot (trying-play slot
                                                   (lambda () (+ 1 (chain-length 12)))))))
             (if (> key best-key)
                 (loop (cdr sources) slot key)
                 (loop (cdr sources) best best-key))))))))

(define (golf-slot-name slot) "the waste")

(define (hint)
  (let ((slot (best-source)))
    (cond ((golf-won?) (hint-text "Every card is played: the game is over."))
          (slot (hint-for-move (make-move slot 1 waste) golf-slot-name))
          ((not (empty-slot? stock)) (hint-text "Deal a new card from the stock."))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable golf-dealable?)
