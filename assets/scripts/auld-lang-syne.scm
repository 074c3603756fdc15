;;; Auld Lang Syne: the aces start the four foundations, which build up to the
;;; king regardless of suit. Each deal puts one card on each of four piles;
;;; only their top cards can go home, and nothing builds on the piles.

;;; Options: kept across deals, not saved with the position.
(define tam-o-shanter #f)   ; the aces are shuffled in with the rest
(define build-in-suit #f)   ; the foundations follow suit

;;; Layout (ids are set by new-game).
(define stock 0)
(define foundations '(1 2 3 4))
(define tableau '(5 6 7 8))

(define (auld-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! foundations (add-pile-row 4 1 0 'normal 'foundation))
  (set! tableau (add-pile-row 4 1 1 'expanded 'tableau)))

(define (new-game)
  (clear-table)
  (auld-layout)
  (if tam-o-shanter
      (set! DECK (shuffle-deck (make-standard-deck)))
      (let ((deck (make-standard-deck)))
        (for-each (lambda (pile suit) (add-card! pile (make-visible (make-card ace suit))))
                  foundations (list club diamond heart spade))
        (set! DECK (shuffle-deck (filter (lambda (card) (> (get-rank card) ace)) deck)))))
  (deal-rest-face-down! stock)
  (deal-to-piles! stock tableau)
  (auld-after-move)
  (list 5 4))

;;; Rules -----------------------------------------------------------------------

(define (home-fits? card top)
  (if top
      (and (= (get-rank card) (+ (get-rank top) 1))
           (or (not build-in-suit) (same-suit? card top)))
      (= (get-rank card) ace)))

(define (home-for card)
  (find (lambda (f) (home-fits? card (top-card f))) foundations))

(define (auld-legal? from cards to)
  (and (member from tableau)
       (= (length cards) 1)
       (member to foundations)
       (home-fits? (car cards) (top-card to))))

(define (deals-left) (quotient (card-count stock) 4))

(define (auld-after-move)
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (string-append "Foundations: " (number->string (total-cards foundations))
                  "/52  Deals left: " (number->string (deals-left)))))

;; Deal: one card face up on each of the four piles.
(define (auld-deal)
  (and (not (empty-slot? stock))
       (begin (deal-to-piles! stock tableau)
              (auld-after-move)
              #t)))

(define (do-deal-next-cards) (auld-deal))
(define (auld-dealable?) (not (empty-slot? stock)))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (member slot tableau) (= (length cards) 1)))

(define (button-released from cards to)
  (drop-cards! auld-legal? auld-after-move from cards to))

(define (droppable from cards to) (auld-legal? from cards to))

(define (button-clicked slot) (and (= slot stock) (auld-deal)))

(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (member slot tableau) (home-for card))))
    (and home
         (begin (move-cards! slot home 1)
                (auld-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

(define (playable? slot)
  (let ((card (top-card slot))) (and card (home-for card))))

(define (game-over)
  (and (not (game-won?))
       (or (not (empty-slot? stock)) (any playable? tableau))
       #t))

(define (get-options)
  (list (check-option "Tam O'Shanter" tam-o-shanter)
        (check-option "Build in suit" build-in-suit)))

(define (apply-options options)
  (set! tam-o-shanter (option-value options "Tam O'Shanter"))
  (set! build-in-suit (option-value options "Build in suit")))

(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

;; After the top card of slot goes home, could the card under it follow?
(define (opens-another? slot)
  (let ((cards (get-cards slot)))
    (and (pair? (cdr cards))
         (let* ((home (home-for (car cards)))
                (under (cadr cards)))
           (or (home-fits? under (car cards))
               (any (lambda (f) (and (not (eqv? f home)) (home-fits? under (top-card f))))
                    foundations))))))

(define (hint)
  (let ((from (or (find (lambda (s) (and (playable? s) (opens-another? s))) tableau)
                  (find playable? tableau))))
    (cond (from
           (let* ((card (top-card from)) (home (home-for card)))
             (hint-move (card-name card)
                        (if (empty-slot? home) "an empty foundation" (card-name (top-card home))))))
          ((not (empty-slot? stock)) (hint-text "Deal a new card onto each pile."))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable auld-dealable?)
