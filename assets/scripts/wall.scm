;;; Wall: thirty cards laid as a brick wall in four courses, each course half a
;;; card lower and in front of the one before. A card is free when no brick of
;;; the next course lies on it. Remove free kings alone, and pairs of cards
;;; adding up to thirteen, each a free wall card or the top of the waste.
;;; Clear the wall to win.

;;; Options: kept across deals, not saved with the position.
(define redeal-limit 2)   ; 0, 2, or #f for unlimited

;;; Layout (ids are set by new-game): courses from the back, then the stock,
;;; waste and discard pile.
(define courses '())
(define stock 30)
(define waste 31)
(define discard 32)

(define (wall-layout)
  (set! courses
        (map (lambda (course)
               (let ((n (if (even? course) 8 7))
                     (x (if (even? course) 0 0.5))
                     (y (* course 0.5)))
                 (map (lambda (i) (add-pile (+ x i) y 'normal 'tableau)) (iota n))))
             (iota 4)))
  (set! stock (add-pile 2 2.5 'normal 'stock))
  (set! waste (add-pile 3 2.5 'normal 'waste))
  (set! discard (add-pile 6 2.5 'normal 'foundation)))

(define (wall) (apply append courses))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (wall-layout)
  (for-each (lambda (slot) (deal-face-up! slot 1)) (wall))
  (deal-rest-face-down! stock)
  (wall-after-move)
  (list 8 3.5))

;;; Rules -----------------------------------------------------------------------

;; The bricks of the next course lying on the card of course c at index i:
;; a long course (8) is covered at i - 1 and i, a short one (7) at i and i + 1.
(define (covers course i)
  (if (= course 3)
      '()
      (let ((next (list-ref courses (+ course 1))))
        (filter (lambda (j) (and (>= j 0) (< j (length next))))
                (if (even? course) (list (- i 1) i) (list i (+ i 1)))))))

(define (covering-slots slot)
  (let loop ((course 0))
    (let ((i (position slot (list-ref courses course))))
      (if i
          (map (lambda (j) (list-ref (list-ref courses (+ course 1)) j)) (covers course i))
          (loop (+ course 1))))))

;; Is the card in wall slot free, counting the card lifted off from (if any)
;; as still in place?
(define (free? slot from)
  (and (member slot (wall))
       (or (not (empty-slot? slot)) (eqv? slot from))
       (every (lambda (s) (and (empty-slot? s) (not (eqv? s from)))) (covering-slots slot))))

(define (value card) (get-rank card))
(define (pair-ok? a b) (= (+ (value a) (value b)) 13))

(define (wall-legal? from cards to)
  (and (= (length cards) 1)
       (or (= from waste) (free? from from))
       (let ((card (car cards)) (top (top-card to)))
         (cond ((= to discard) (= (value card) king))
               ((= to waste) (and top (not (= from waste)) (pair-ok? card top)))
               (else (and top (free? to from) (pair-ok? card top)))))))

(define (removed-count) (- 30 (total-cards (wall))))

(define (redeals-left)
  (if redeal-limit (max 0 (- redeal-limit FLIP-COUNTER)) #f))

(define (wall-after-move)
  (let ((score (+ (removed-count) (if (= (removed-count) 30) 20 0))))
    (set-score! score)
    (set-statusbar-message
     (string-append "Stock left: " (number->string (card-count stock))
                    "   Redeals left: "
                    (if redeal-limit (number->string (redeals-left)) "unlimited")))))

(define (discard! cards)
  (add-cards! discard (map make-visible cards))
  (wall-after-move)
  #t)

;; Deal: turn a card onto the waste, or turn the waste back over.
(define (redeal-allowed?) (or (not redeal-limit) (> (redeals-left) 0)))

(define (wall-deal)
  (cond ((not (empty-slot? stock))
         (turn-cards! stock waste 1)
         (wall-after-move)
         #t)
        ((and (not (empty-slot? waste)) (redeal-allowed?))
         (turn-waste-over! waste stock)
         (set! FLIP-COUNTER (+ FLIP-COUNTER 1))
         (wall-after-move)
         #t)
        (else #f)))

(define (do-deal-next-cards) (wall-deal))
(define (wall-dealable?)
  (or (not (empty-slot? stock)) (and (not (empty-slot? waste)) (redeal-allowed?))))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (= (length cards) 1) (or (= slot waste) (free? slot #f))))

(define (button-released from cards to)
  (and (wall-legal? from cards to)
       (if (= to discard)
           (discard! cards)
           (discard! (list (car cards) (remove-card! to))))))

(define (droppable from cards to) (wall-legal? from cards to))

(define (free-king? slot)
  (let ((card (top-card slot)))
    (and card (= (value card) king) (or (= slot waste) (free? slot #f)))))

;; A click on the stock deals; a click on a free king removes it.
(define (button-clicked slot)
  (cond ((= slot stock) (wall-deal))
        ((free-king? slot) (discard! (remove-cards! slot 1)))
        (else #f)))

(define (button-double-clicked slot)
  (and (free-king? slot) (discard! (remove-cards! slot 1))))

(define (winning-game) (= (removed-count) 30))

;;; Removals ------------------------------------------------------------------

(define (free-slots) (filter (lambda (s) (free? s #f)) (wall)))

;; A removal as a list of slots: one king, or two cards adding up to 13.
(define (removals)
  (let* ((free (free-slots))
         (open (if (empty-slot? waste) free (append free (list waste)))))
    (append
     (map list (filter free-king? open))
     (let loop ((slots open) (found '()))
       (if (null? slots)
           (reverse found)
           (loop (cdr slots)
                 (append (reverse
                          (map (lambda (b) (list (car slots) b))
                               (filter (lambda (b) (pair-ok? (top-card (car slots)) (top-card b)))
                                       (cdr slots))))
                         found)))))))

;; Could some card of the stock or waste ever be removed, with the wall as it is?
(define (deck-card-useful?)
  (let ((tops (map top-card (free-slots))))
    (any (lambda (card)
           (or (= (value card) king) (any (lambda (top) (pair-ok? card top)) tops)))
         (append (get-cards stock) (get-cards waste)))))

(define (game-over)
  (and (not (winning-game))
       (or (not (empty-slot? stock))
           (pair? (removals))
           (and (redeal-allowed?) (deck-card-useful?)))
       #t))

;; The dealable callback: once the game has ended, won or lost, Deal is off.
(define (deal-offered?) (and (wall-dealable?) (not (game-ended?))))

(define (get-options)
  (radio-options (check-option "No redeals" (eqv? redeal-limit 0))
                 (check-option "Two redeals" (eqv? redeal-limit 2))
                 (check-option "Unlimited redeals" (not redeal-limit))))

(define (apply-options options)
  (set! redeal-limit
        (cond ((option-value options "No redeals") 0)
              ((option-value options "Unlimited redeals") #f)
              (else 2))))

(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

;; Does the removal leave some card uncovered that was covered?
(define (frees-card? removal)
  (let ((now (free-slots)))
    (any (lambda (slot)
           (and (not (empty-slot? slot)) (not (member slot now))
                (every (lambda (s) (or (empty-slot? s) (member s removal)))
                       (covering-slots slot))))
         (wall))))

(define (removal-hint removal)
  (hint-text
   (if (null? (cdr removal))
       (string-append "Remove " (card-name (top-card (car removal))) ".")
       (string-append "Remove " (card-name (top-card (car removal))) " and "
                      (card-name (top-card (cadr removal))) " together."))))

(define (hint)
  (let* ((all (removals))
         (removal (or (find frees-card? all)
                      (find (lambda (r) (not (memv waste r))) all)
                      (and (pair? all) (car all)))))
    (cond ((winning-game) (hint-text "The wall is down: the game is over."))
          ((game-ended?) (no-move-hint))
          (removal (removal-hint removal))
          ((not (empty-slot? stock)) (hint-text "Deal a new card from the stock."))
          ((and (not (empty-slot? waste)) (redeal-allowed?))
           (hint-text "Turn the waste back over into the stock."))
          (else (no-move-hint)))))


(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable deal-offered?)
