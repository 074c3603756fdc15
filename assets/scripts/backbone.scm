;;; Backbone: two decks. Two reserve columns (the backbone) with a tail card
;;; across their ends; eight rib piles build down in suit, one card at a time;
;;; eight foundations build up in suit from the aces. The stock deals one card
;;; at a time with one redeal. Built on Forty Thieves.

(load "forty-thieves")

;;; Options: kept across deals, not saved with the position.
(define short-backbone #f)      ; columns of ten instead of eleven
(define unlimited-redeals #f)

;;; Layout (ids are set by new-game).
(define spine '(14 15))
(define tail 20)

(define (spine-length) (if short-backbone 10 11))

(define (forty-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste (add-pile 1 0 'normal 'waste))
  (set! foundations (add-pile-row 8 2 0 'normal 'foundation))
  (let ((left (add-pile-row 4 0 1 'expanded 'tableau)))
    (set! spine (add-pile-row 2 4 1 'expanded 'reserve))
    (set! tableau (append left (add-pile-row 4 6 1 'expanded 'tableau))))
  ;; The tail lies across the lower halves of the two columns' last cards.
  (set! tail (add-pile 4.5 (+ 1.5 (* 0.2 (- (spine-length) 1))) 'normal 'reserve)))

(define (forty-deal)
  (for-each (lambda (column) (deal-face-up! column (spine-length))) spine)
  (deal-face-up! tail 1)
  (for-each (lambda (pile) (deal-face-up! pile 1)) tableau)
  (deal-rest-face-down! stock))

;;; Rules -----------------------------------------------------------------------

(define (group-limit to) 1)
(define (redeal-allowed?) (or unlimited-redeals (< FLIP-COUNTER 1)))

;; The columns open only once the tail is gone.
(define (reserve-sources) (if (empty-slot? tail) spine (list tail)))

;; (The tail is empty while its card is being dragged.)
(define (forty-movable? slot cards)
  (and (null? (cdr cards))
       (or (= slot waste) (= slot tail) (member slot tableau)
           (and (member slot spine) (empty-slot? tail)))
       #t))

(define (forty-status)
  (set-statusbar-message
   (string-append "Foundations: " (number->string (total-cards foundations)) "/104"
                  "  Stock: " (number->string (card-count stock))
                  "  Pass: " (number->string (+ FLIP-COUNTER 1))
                  (if unlimited-redeals "" "/2"))))

;; A double click sends a top card home.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (forty-movable? slot (list card)) (home-for card))))
    (and home
         (begin (move-cards! slot home 1)
                (forty-after-move)
                #t))))

(define (foundation-move)
  (find-move (append (reserve-sources) tableau (list waste)) top-one foundations
             forty-legal? any-move?))

;; The look-ahead plays the backbone's cards too: home, onto a rib that
;; takes them or into one empty rib; the columns and the tail tell its
;; positions apart as well.
(define rib-search-moves search-moves)

(define (search-moves)
  (let ((space (find empty-slot? tableau)))
    (append (append-map
             (lambda (from)
               (let ((card (top-card from)))
                 (if card
                     (append (let ((home (home-for card))) (if home (list (make-move from 1 home)) '()))
                             (map (lambda (to) (make-move from 1 to))
                                  (filter (lambda (to)
                                            (and (not (empty-slot? to)) (tableau-builds? card (top-card to))))
                                          tableau))
                             (if space (list (make-move from 1 space)) '()))
                     '())))
             (reserve-sources))
            (rib-search-moves))))

;; The proof that no card can come home plays the backbone's cards too,
;; the columns as if the tail were gone.
(define (side-piles) (cons waste (cons tail spine)))

(define (forty-search)
  (searcher 'slots (list waste tail spine foundations tableau) 'moves search-moves
            'play apply-move! 'measure home-count 'cap search-cap))

(define (get-options)
  (list (check-option "Short backbone" short-backbone)
        (check-option "Unlimited redeals" unlimited-redeals)))

(define (apply-options options)
  (set! short-backbone (option-value options "Short backbone"))
  (set! unlimited-redeals (option-value options "Unlimited redeals")))

(define (from-tail? move) (= (move-from move) tail))

(define (hint)
  (let ((move (fresh-hint-move (and (not (deal-over?))
                   (or (find-move (list tail) top-one (append foundations tableau)
                                  forty-legal? any-move?)
                       (foundation-move)
                       (following-line)
                       (find-move tableau tableau-counts tableau forty-legal?
                                  (lambda (m) (and (to-nonempty? m) (null? (rest-after m)))))
                       (find-move (list waste) top-one tableau forty-legal? any-move?)
                       (find-move (reserve-sources) top-one tableau forty-legal? to-nonempty?))))))
    (if move
        (hint-for-move move forty-slot-name)
        (deal-hint))))

;; Into an empty rib, from the waste or the backbone.
(define (last-resort-move)
  (find-move (cons waste (reserve-sources)) top-one tableau forty-legal? any-move?))

(define (forty-slot-name slot)
  (if (member slot foundations) "an empty foundation" "an empty rib"))

(set-lambda! 'button-double-clicked button-double-clicked)
(set-lambda! 'hint hint)
(set-lambda! 'get-options get-options)
(set-lambda! 'apply-options apply-options)
