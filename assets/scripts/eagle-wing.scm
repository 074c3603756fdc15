;;; Eagle Wing: thirteen cards lie face down in the trunk; eight wing cells
;;; hold one card each and are refilled from the trunk. The foundations build
;;; up in suit from the rank of the first foundation card, turning the corner
;;; from king to ace. The stock deals one card at a time, three passes.

;;; Options: kept across deals, not saved with the position.
(define build-wings #f)   ; wings build down in suit, up to three cards

;;; Layout (ids are set by new-game).
(define stock 0)
(define waste 1)
(define foundations '(2 3 4 5))
(define trunk 10)
(define wings '(6 7 8 9 11 12 13 14))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 1 0 'normal 'waste))
  (set! foundations (add-pile-row 4 3 0 'normal 'foundation))
  (let ((left (add-pile-row 4 0 1 (wing-placement) 'reserve)))
    (set! trunk (add-pile 4 1 'normal 'reserve))
    (set! wings (append left (add-pile-row 4 5 1 (wing-placement) 'reserve))))
  (deal-face-down! trunk 13)
  (for-each (lambda (wing) (deal-face-up! wing 1)) wings)
  (deal-face-up! (car foundations) 1)
  (deal-rest-face-down! stock)
  (eagle-after-move)
  (list 9 3))

(define (wing-placement) (if build-wings 'expanded 'normal))

;;; Rules -----------------------------------------------------------------------

(define (base-rank)
  (let ((pile (find (lambda (f) (not (empty-slot? f))) foundations)))
    (and pile (get-rank (last (get-cards pile))))))

;; Up in suit from the base rank, a king followed by an ace, thirteen cards.
(define (foundation-takes? slot card)
  (let ((top (top-card slot)))
    (if top
        (and (< (card-count slot) 13)
             (same-suit? card top)
             (= (get-rank card) (rank-up (get-rank top))))
        (eqv? (get-rank card) (base-rank)))))

(define (home-for card) (find (lambda (f) (foundation-takes? f card)) foundations))

;; The trunk's card is playable once it is the last one, turned face up.
(define (eagle-movable? slot cards)
  (and (null? (cdr cards))
       (face-up? (car cards))
       (or (= slot waste) (= slot trunk) (member slot wings))
       #t))

;; While the trunk has more than its last card, it refills the wings itself.
(define (wings-open?) (<= (card-count trunk) 1))

(define (wing-takes? from card wing)
  (let ((top (top-card wing)))
    (if top
        (and build-wings
             (< (card-count wing) 3)
             (fits-down-in-suit? card top))
        (and (wings-open?) (or (= from waste) (= from trunk))))))

(define (eagle-legal? from cards to)
  (and (not (= from to))
       (eagle-movable? from cards)
       (cond ((member to foundations) (foundation-takes? to (car cards)))
             ((member to wings) (wing-takes? from (car cards) to))
             (else #f))))

;; Empty wings take the trunk's top card while two or more are left; the last
;; one turns face up.
(define (refill-wings!)
  (for-each (lambda (wing)
              (if (and (empty-slot? wing) (>= (card-count trunk) 2))
                  (add-card! wing (make-visible (remove-card! trunk)))))
            wings)
  (if (= (card-count trunk) 1) (flip-top-card! trunk)))

(define (passes) 3)
(define (redeal-allowed?) (< FLIP-COUNTER (- (passes) 1)))

(define (eagle-after-move)
  (refill-wings!)
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (string-append "Foundations: " (number->string (total-cards foundations)) "/52"
                  "  Trunk: " (number->string (card-count trunk))
                  "  Pass: " (number->string (+ FLIP-COUNTER 1)) "/"
                  (number->string (passes)))))

(define (eagle-deal)
  (cond ((not (empty-slot? stock))
         (turn-cards! stock waste 1)
         (eagle-after-move)
         #t)
        ((and (not (empty-slot? waste)) (redeal-allowed?))
         (turn-waste-over! waste stock)
         (set! FLIP-COUNTER (+ FLIP-COUNTER 1))
         (eagle-after-move)
         #t)
        (else #f)))

(define (do-deal-next-cards) (eagle-deal))

(define (eagle-dealable?)
  (or (not (empty-slot? stock))
      (and (not (empty-slot? waste)) (redeal-allowed?))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (eagle-movable? slot cards))

(define (button-released from cards to)
  (drop-cards! eagle-legal? eagle-after-move from cards to))

(define (droppable from cards to) (eagle-legal? from cards to))

(define (button-clicked slot)
  (and (= slot stock) (eagle-deal)))

(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (eagle-movable? slot (list card)) (home-for card))))
    (and home
         (begin (move-cards! slot home 1)
                (eagle-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or no line of play can send another card
;; home. Without building on the wings nothing but a card going home frees a
;; trunk card, so the cards in reach are easy to list; with building, the game
;; goes on while any move or deal is left (each is made once: no card can
;; come back).
(define (game-over)
  (and (not (game-won?))
       (or (foundation-move (append wings (list trunk waste)))
           (wanted-card-in-reach?)
           (and build-wings (or (eagle-dealable?) (wing-move))))
       #t))

;; The dealable callback: once the game has ended, Deal is off too, even
;; with cards left in the stock.
(define (deal-offered?) (and (eagle-dealable?) (not (game-ended?))))

(define (get-options) (list (check-option "Build on the wings" build-wings)))
(define (apply-options options) (set! build-wings (option-value options "Build on the wings")))
(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (foundation-move sources)
  (find-move sources top-one foundations eagle-legal? any-move?))

;; Does a foundation take card now?
(define (wanted? card) (and (home-for card) #t))

;; The room the empty wings give to dig into the waste: the waste cards that
;; can go there one by one.
(define (wing-room) (if (wings-open?) (length (empty-slots wings)) 0))

;; The waste's cards that can come to its top in this pass: those the empty
;; wings can take off and the one under them.
(define (waste-cards-in-reach) (waste-in-reach waste (wing-room)))

;; Can a card a foundation takes now be brought into play before any other
;; card goes home? Every stock card comes up on the waste in this pass, and
;; every waste card after a redeal; without one, a waste card comes up only
;; when the empty wings can take the cards above it.
(define (wanted-card-in-reach?)
  (or (any wanted? (get-cards stock))
      (any wanted? (if (redeal-allowed?) (get-cards waste) (waste-cards-in-reach)))))

;; With no redeal left and a card the foundations take lying in the waste
;; within reach of the empty wings, the waste's top card goes to a wing.
(define (digging-move)
  (and (not (redeal-allowed?))
       (pair? (waste-cards-in-reach))
       (any wanted? (cdr (waste-cards-in-reach)))
       (find-move (list waste) top-one (empty-slots wings) eagle-legal? any-move?)))

;; Will a foundation want card within a few cards?
(define (wanted-soon? card)
  (any (lambda (f)
         (let ((top (top-card f)))
           (and top (< (card-count f) 13) (same-suit? card top)
                (<= (modulo (- (get-rank card) (get-rank top)) 13) 3))))
       foundations))

;; Any move onto the wings: the trunk's last card or the waste's into an
;; empty wing, or (with building) a card onto a wing.
(define (wing-move)
  (find-move (append (list trunk waste) wings) top-one wings eagle-legal? any-move?))

(define (eagle-slot-name slot)
  (if (member slot foundations) "an empty foundation" "an empty wing"))


(define (hint)
  (let* ((waste-card (top-card waste))
         (move (or (foundation-move wings)
                   (foundation-move (list trunk waste))
                   (digging-move)
                   (and waste-card (wanted-soon? waste-card)
                        (find-move (list waste) top-one wings eagle-legal? any-move?)))))
    (cond ((game-ended?) (no-move-hint))
          (move (hint-for-move move eagle-slot-name))
          ((not (empty-slot? stock)) (hint-text "Deal a new card from the stock."))
          ((eagle-dealable?) (hint-text "Turn the waste back over into the stock."))
          ((wing-move) (hint-for-move (wing-move) eagle-slot-name))
          (else (no-move-hint)))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable deal-offered?)
