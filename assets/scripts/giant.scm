;;; Giant: Gypsy from a single face-up card on each of the eight piles; the
;;; stock may be dealt at any time, and foundation cards come back to the
;;; tableau only once the stock is gone.

(load "gypsy")

(define (gypsy-size) (list 9 4))

(define (gypsy-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste #f)
  (set! foundations (add-pile-row 8 1 0 'normal 'foundation))
  (set! tableau (add-pile-row 8 1 1 'expanded 'tableau)))

(define (gypsy-deal-tableau)
  (for-each (lambda (pile) (deal-face-up! pile 1)) tableau))

(define (returns-allowed?) (empty-slot? stock))

;; While the stock lasts, a hint that sees no card go home gives the deal
;; after a shorter look than Gypsy's: it wins as many deals, and such hints
;; are the slowest.
(define deal-search-cap 80)
