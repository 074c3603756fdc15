;;; Westhaven: one deck on ten piles of three; build down in alternating
;;; colours, suits up from the aces. The stock deals a card onto every pile,
;;; or, with the option, turns one card at a time onto a waste, once.

(load "gypsy")

;;; Options: kept across deals, not saved with the position.
(define stock-to-waste #f)

(define (gypsy-deck) (make-standard-deck))
(define (gypsy-size) (list 10 4))

(define (gypsy-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (and stock-to-waste (add-pile 1 0 'normal 'waste)))
  (set! foundations (add-pile-row 4 6 0 'normal 'foundation))
  (set! tableau (add-pile-row 10 0 1 'expanded 'tableau)))

;; Cards on the foundations stay there.
(define (returns-allowed?) #f)

;; While the stock lasts, a hint that sees no card go home gives the deal
;; after a shorter look than Gypsy's: it wins as many deals, and such hints
;; are the slowest.
(define deal-search-cap 80)

(define (gypsy-deal)
  (and (gypsy-can-deal?)
       (begin (if waste
                  (turn-cards! stock waste 1)
                  (deal-to-piles! stock tableau))
              (gypsy-after-move)
              #t)))

(define (deals-left)
  (if waste
      (card-count stock)
      (quotient (+ (card-count stock) (length tableau) -1) (length tableau))))

(define (deal-hint)
  (if waste
      "Deal a card from the stock onto the waste."
      "Deal a new row of cards from the stock."))

(define (get-options) (list (check-option "Stock to waste" stock-to-waste)))
(define (apply-options options)
  (set! stock-to-waste (option-value options "Stock to waste")))

(set-lambda! 'get-options get-options)
(set-lambda! 'apply-options apply-options)
