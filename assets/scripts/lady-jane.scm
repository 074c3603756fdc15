;;; Lady Jane: two decks, all cards of the tableau face up in ten piles of one
;;; to ten cards. Piles build down regardless of suit, but only runs of one
;;; suit move together. The stock deals three cards at a time (or one), with
;;; one redeal. Built on Forty Thieves.

(load "forty-thieves")

;;; Options: kept across deals, not saved with the position.
(define deal-one #f)   ; one card per deal instead of three

(define (deal-size) (if deal-one 1 3))
(define (redeal-allowed?) (< FLIP-COUNTER 1))

(define (forty-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 1 0 (if deal-one 'normal '(partially-expanded-right 3)) 'waste))
  (set! foundations (add-pile-row 8 2 0 'normal 'foundation))
  (set! tableau (add-pile-row 10 0 1 'expanded 'tableau)))

;; Pile n (from 1) gets n cards, all face up.
(define (forty-deal)
  (for-each (lambda (pile n) (deal-face-up! pile n)) tableau (iota 10 1))
  (deal-rest-face-down! stock))

;; Any card one rank lower goes on a pile; groups must be runs of one suit,
;; of any length.
(define (tableau-builds? card onto) (fits-down? card onto))
(define (group-holds? card onto) (fits-down-in-suit? card onto))
(define (group-limit to) 104)

(define (forty-status)
  (set-statusbar-message
   (string-append "Stock: " (number->string (card-count stock))
                  "  Redeals left: " (redeals-left-text 1))))

(define (get-options) (list (check-option "Deal one" deal-one)))
(define (apply-options options) (set! deal-one (option-value options "Deal one")))

;; The move joins its cards onto the next card up of their suit.
(define (joins-suit? move)
  (let ((onto (top-card (move-to move))))
    (and onto (group-holds? (last (move-cards move)) onto))))

(define (hint)
  (let ((move (fresh-hint-move (and (not (deal-over?))
                   (or (foundation-move)
                       (following-line)
                       (find-move tableau tableau-counts tableau forty-legal?
                                  (lambda (m) (and (joins-suit? m) (useful-tableau-move? m))))
                       (find-move tableau tableau-counts tableau forty-legal?
                                  (lambda (m) (and (to-nonempty? m) (null? (rest-after m)))))
                       (find-move (list waste) top-one tableau forty-legal? any-move?)
                       (useful-tableau-move))))))
    (if move
        (hint-for-move move forty-slot-name)
        (deal-hint))))

(set-lambda! 'hint hint)
(set-lambda! 'get-options get-options)
(set-lambda! 'apply-options apply-options)
