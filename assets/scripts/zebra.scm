;;; Zebra: two decks; the eight aces start the foundations, which build up in
;;; alternating colours whatever the suit. Eight tableau piles build down in
;;; alternating colours, one card at a time, and a pile that empties is filled
;;; at once from the waste or the stock. One redeal. Built on Forty Thieves.

(load "forty-thieves")

;;; Options: kept across deals, not saved with the position.
(define move-runs #f)   ; runs in alternating colours move as a unit

(define (redeal-allowed?) (< FLIP-COUNTER 1))

(define (forty-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 1 0 'normal 'waste))
  (set! foundations (add-pile-row 8 2 0 'normal 'foundation))
  (set! tableau (add-pile-row 8 2 1 'expanded 'tableau)))

;; The aces go to the foundations, two of each suit, and the rest of the pack
;; is shuffled; one card face up on each pile.
(define (forty-deal)
  (for-each (lambda (f i) (add-card! f (make-visible (make-card ace (modulo i 4)))))
            foundations (iota 8))
  (for-each (lambda (pile) (deal-face-up! pile 1)) tableau)
  (deal-rest-face-down! stock))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (filter (lambda (card) (not (= (get-rank card) ace)))
                                   (make-double-deck))))
  (forty-layout)
  (forty-deal)
  (forty-after-move)
  (list 10 5))

;; Up by one in the other colour; the aces are there from the start.
(define (foundation-takes? slot card)
  (let ((top (top-card slot)))
    (and top
         (alternate-color? card top)
         (= (get-rank card) (+ (get-rank top) 1)))))

(define (tableau-builds? card onto) (fits-down-alternate? card onto))
(define (group-holds? card onto) (fits-down-alternate? card onto))
(define (group-limit to) (if move-runs 104 1))

;; An empty pile takes the top card of the waste, or of the stock when the
;; waste is empty. Only when both are gone does a gap stay open for the player.
(define (fill-gaps!)
  (for-each (lambda (pile)
              (if (empty-slot? pile)
                  (cond ((not (empty-slot? waste)) (move-cards! waste pile 1))
                        ((not (empty-slot? stock))
                         (add-card! pile (make-visible (remove-card! stock)))))))
            tableau))

;; The look-ahead fills gaps as the table does: a gap left open there would
;; take any card, and the search would wander among positions play never
;; reaches.
(define (zebra-play! move)
  (apply-move! move)
  (fill-gaps!))

(define (forty-search)
  (searcher 'slots (list waste foundations tableau) 'moves search-moves 'play zebra-play!
            'measure home-count 'cap search-cap))

(define (forty-status)
  (set-statusbar-message
   (string-append "Stock: " (number->string (card-count stock))
                  "  Redeals left: " (redeals-left-text 1))))

(define (game-won?) (all-cards-on? foundations 104))

(define (get-options) (list (check-option "Move runs" move-runs)))
(define (apply-options options) (set! move-runs (option-value options "Move runs")))

(define (hint)
  (let ((move (fresh-hint-move (and (not (deal-over?))
                   (or (foundation-move)
                       (find-move tableau tableau-counts tableau forty-legal?
                                  (lambda (m) (and (to-nonempty? m) (null? (rest-after m)))))
                       (find-move (list waste) top-one tableau forty-legal? any-move?)
                       (find-move tableau tableau-counts tableau forty-legal? frees-home-card?))))))
    (if move
        (hint-for-move move forty-slot-name)
        (deal-hint))))

(set-lambda! 'new-game new-game)
(set-lambda! 'hint hint)
(set-lambda! 'get-options get-options)
(set-lambda! 'apply-options apply-options)
