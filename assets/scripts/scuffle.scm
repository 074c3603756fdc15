;;; Scuffle: the aces start four foundations that build up by color to the
;;; kings. Cards come one at a time from the stock into the hand and go to a
;;; foundation or onto one of four corner piles, whose top cards may go home
;;; at any time. One redeal gathers the corner piles, unshuffled.

(load "sir-tommy")

(define corners wastes)

(define (tommy-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! hand (add-pile 0 1 'normal 'reserve))
  (set! foundations (list (add-pile 3 1 'normal 'foundation) (add-pile 4 1 'normal 'foundation)
                          (add-pile 3 2 'normal 'foundation) (add-pile 4 2 'normal 'foundation)))
  ;; top-left, top-right, bottom-left, bottom-right: the order of the redeal
  (set! wastes (list (add-pile 2 0 'normal 'waste) (add-pile 5 0 'normal 'waste)
                     (add-pile 2 3 'normal 'waste) (add-pile 5 3 'normal 'waste)))
  (set! corners wastes))

(define (table-size) (list 6 4))

(define (tommy-deal)
  (set! DECK (make-standard-deck))
  (for-each (lambda (slot suit)
              (let ((card (make-card ace suit)))
                (set! DECK (delete card DECK))
                (add-card! slot (make-visible card))))
            foundations (list club diamond heart spade))
  (set! DECK (shuffle-deck DECK))
  (deal-rest-face-down! stock))

;; Up by one in the color of the ace, to the king.
(define (foundation-takes? slot card)
  (let ((top (top-card slot)))
    (and top
         (same-color? top card)
         (= (get-rank card) (+ (get-rank top) 1)))))

(define (auto-finish?) #f)

;; One redeal, once the stock and the hand are empty: each corner pile is
;; turned over as it lies, the first card put on it coming up first, the
;; top-left pile first.
(define (redeal-allowed?)
  (and (= FLIP-COUNTER 0)
       (empty-slot? stock)
       (any (lambda (c) (not (empty-slot? c))) corners)))

(define (redeal!)
  (set-cards! stock (map make-face-down
                         (append-map (lambda (c) (reverse (get-cards c))) corners)))
  (for-each (lambda (c) (set-cards! c '())) corners)
  (set! FLIP-COUNTER (+ FLIP-COUNTER 1)))

(define (tommy-status)
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock))
                  "   Redeals left: " (number->string (- 1 FLIP-COUNTER)))))

;; The hand card goes on the corner top just above it, so the pile later
;; comes off in rising order; failing that, into an empty corner or on the
;; highest top, the pile kept for high cards.
(define (hand-target card)
  (let* ((above (filter (lambda (c) (let ((top (top-card c)))
                                      (and top (> (get-rank top) (get-rank card)))))
                        corners))
         (tops (filter (lambda (c) (not (empty-slot? c))) corners))
         (by-rank (lambda (a b) (< (get-rank (top-card a)) (get-rank (top-card b))))))
    (cond ((pair? above) (car (sort above by-rank)))
          ((pair? (empty-slots corners)) (car (empty-slots corners)))
          (else (last (sort tops by-rank))))))

(define (waste-name slot) "an empty corner pile")
