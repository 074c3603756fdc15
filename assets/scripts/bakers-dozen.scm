;;; Bakers Dozen: thirteen piles of four face-up cards, kings moved to the
;;; bottom of their piles. Piles build down regardless of suit, one card at a
;;; time; an emptied pile stays empty. Two relatives are options: Spanish
;;; Patience (any card fills an empty pile) and Castles in Spain (as Spanish
;;; Patience, building down in alternating colors).

;;; Options: kept across deals, not saved with the position.
(define variant 'bakers-dozen)   ; bakers-dozen, spanish-patience or castles-in-spain

;;; Layout (ids are set by new-game).
(define foundations '(0 1 2 3))
(define tableau (iota 13 4))

(define (layout)
  (set! foundations (add-pile-row 4 4 0 'normal 'foundation))
  (set! tableau (add-pile-row 13 0 1 'expanded 'tableau)))

;; Kings go to the bottom of their pile, keeping their order; the other
;; cards keep theirs above them.
(define (kings-to-bottom! pile)
  (let ((cards (get-cards pile))
        (king? (lambda (card) (= (get-rank card) king))))
    (set-cards! pile (append (filter (lambda (card) (not (king? card))) cards)
                             (filter king? cards)))))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (make-standard-deck)))
  (layout)
  (for-each (lambda (pile) (deal-face-up! pile 4)) tableau)
  (for-each kings-to-bottom! tableau)
  (after-move)
  (list 13 4))

;;; Rules -----------------------------------------------------------------------

(define (fits-on? card top)
  (if (eq? variant 'castles-in-spain)
      (fits-down-alternate? card top)
      (fits-down? card top)))

(define (empty-piles-filled?) (not (eq? variant 'bakers-dozen)))

(define (legal? from cards to)
  (and (not (= from to))
       (member from tableau)
       (= (length cards) 1)
       (cond ((member to foundations) (foundation-accepts? to (car cards)))
             ((member to tableau)
              (if (empty-slot? to)
                  (empty-piles-filled?)
                  (fits-on? (car cards) (top-card to))))
             (else #f))
       #t))

;; The highest rank of suit on the foundations, 0 when none.
(define (foundation-rank suit)
  (let ((pile (find (lambda (f) (let ((card (top-card f)))
                                  (and card (= (get-suit card) suit))))
                    foundations)))
    (if pile (get-rank (top-card pile)) 0)))

;; A card goes home by itself when every card that could be built on it
;; (each one rank lower, or those of the other color) is home already.
(define (safe-to-play? card)
  (every (lambda (suit) (>= (foundation-rank suit) (- (get-rank card) 1)))
         (cond ((not (eq? variant 'castles-in-spain)) (list club diamond heart spade))
               ((red? card) (list club spade))
               (else (list diamond heart)))))

(define (after-move)
  (auto-play! tableau foundations safe-to-play?)
  (set-score! (total-cards foundations))
  (set-statusbar-message
   (string-append "Foundations: " (number->string (total-cards foundations)) "/52")))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards)
  (and (member slot tableau) (= (length cards) 1)))

(define (button-released from cards to)
  (and (legal? from cards to)
       (begin (add-cards! to cards)
              (after-move)
              #t)))

(define (droppable from cards to) (legal? from cards to))

(define (button-clicked slot) #f)

(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (member slot tableau) (foundation-for card foundations))))
    (and home
         (begin (move-cards! slot home 1)
                (after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations 52))
(define (winning-game) (game-won?))

(define (game-over)
  (and (not (game-won?))
       (find-move tableau top-one (append foundations tableau) legal?
                  (lambda (m) (not (pointless? m))))
       #t))

(define (get-options)
  (radio-options (check-option "Bakers Dozen" (eq? variant 'bakers-dozen))
                 (check-option "Spanish Patience" (eq? variant 'spanish-patience))
                 (check-option "Castles in Spain" (eq? variant 'castles-in-spain))))

(define (apply-options options)
  (set! variant (cond ((option-value options "Spanish Patience") 'spanish-patience)
                      ((option-value options "Castles in Spain") 'castles-in-spain)
                      (else 'bakers-dozen))))

(define (timeout) #f)

;;; Moves for hints and the end test ------------------------------------------

(define (top-one slot) (if (empty-slot? slot) '() '(1)))

(define (rest-after move) (list-tail (get-cards (move-from move)) (move-count move)))

(define (pointless? move)
  (and (empty-slot? (move-to move)) (null? (rest-after move))))

(define (low-card? card) (<= (get-rank card) 3))

;; How deep the first low card lies under the top of a pile; #f for none
;; below the top card.
(define (low-card-depth pile)
  (let ((rest (if (empty-slot? pile) '() (cdr (get-cards pile)))))
    (let loop ((cards rest) (depth 1))
      (cond ((null? cards) #f)
            ((low-card? (car cards)) depth)
            (else (loop (cdr cards) (+ depth 1)))))))

(define (digging-sources)
  (sort (filter low-card-depth tableau)
        (lambda (a b) (< (low-card-depth a) (low-card-depth b)))))

;; The target holds no card the foundations want next.
(define (buries-nothing? move)
  (not (any (lambda (card) (foundation-for card foundations))
            (get-cards (move-to move)))))

(define (slot-name slot)
  (if (member slot tableau) "an empty pile" "an empty foundation"))

(define (hint)
  (let ((move (or (find-move tableau top-one foundations legal? (lambda (m) #t))
                  (find-move (digging-sources) top-one tableau legal?
                             (lambda (m) (not (pointless? m))))
                  (find-move tableau top-one tableau legal?
                             (lambda (m) (and (not (pointless? m)) (buries-nothing? m))))
                  (find-move tableau top-one tableau legal?
                             (lambda (m) (not (pointless? m)))))))
    (if move
        (hint-for-move move slot-name)
        (hint-text "No moves are left. Undo some moves or start a new game."))))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
