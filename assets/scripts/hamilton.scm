;;; Hamilton: the Klondike layout and stock, but the tableau builds down in
;;; suit, and only runs of one suit move together. The stock may be gone
;;; through as often as the player likes.

(load "klondike")

;;; Rules -------------------------------------------------------------------------

(define (tableau-fits? card top)
  (if top
      (fits-down-in-suit? card top)
      (empty-tableau-accepts? card)))

(define (klondike-movable? slot cards)
  (cond ((= slot stock) #f)
        ((or (= slot waste) (member slot foundations)) (= (length cards) 1))
        (else (same-suit-run? cards))))

(define (tableau-counts slot)
  (reverse (iota (run-length (get-cards slot) fits-down-in-suit?) 1)))

(define (klondike-status)
  (set-statusbar-message
   (string-append "Cards in stock: " (number->string (card-count stock)))))

;; The cards the stock and waste can still bring to the top of the waste if
;; nothing else moves. Dealing three at a time, only every third card of a
;; pass (and the last one) comes up.
(define (every-third cards)
  (let loop ((cards cards) (i 1) (out '()))
    (cond ((null? cards) out)
          ((or (= i 3) (null? (cdr cards))) (loop (cdr cards) 1 (cons (car cards) out)))
          (else (loop (cdr cards) (+ i 1) out)))))

(define (reachable-stock-cards)
  (let ((waste-top (if (empty-slot? waste) '() (list (top-card waste)))))
    (cond ((not (klondike-dealable?)) waste-top)
          ((not deal-three) (append (get-cards waste) (get-cards stock)))
          (else (append waste-top
                        (every-third (get-cards stock))
                        (every-third (append (reverse (get-cards waste)) (get-cards stock))))))))

(define (stock-card-playable?)
  (let ((homes (map top-card foundations))
        (tops (map top-card tableau)))
    (any (lambda (card)
           (let ((card (make-visible card)))
             (or (any (lambda (top) (foundation-fits? card top)) homes)
                 (any (lambda (top) (tableau-fits? card top)) tops))))
         (reachable-stock-cards))))

;;; Hint ----------------------------------------------------------------------------

(define (hint)
  (let ((move (or (foundation-move low-card?)
                  (foundation-move)
                  (revealing-move)
                  (waste-to-tableau-move)
                  (king-to-empty-move)
                  (useful-tableau-move))))
    (cond (move (hint-for-move move klondike-slot-name))
          ((not (empty-slot? stock))
           (hint-text (if deal-three
                          "Deal the next three cards from the stock."
                          "Deal a new card from the stock.")))
          ((klondike-dealable?) (hint-text "Turn the waste back over into the stock."))
          (else (hint-text "No moves are left. Undo some moves or start a new game.")))))

;;; Options -------------------------------------------------------------------------

(define (get-options)
  (list (check-option "Deal three" deal-three)))

(define (apply-options options)
  (set! deal-three (option-value options "Deal three")))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable klondike-dealable?)
