;;; Bakers Game: FreeCell's table and deal, but the tableau builds down in
;;; suit. Four free cells, four foundations built up in suit from the aces,
;;; eight piles; any card or movable run may fill an empty pile.
;;;
;;; Eight Off and Seahaven load this script: they keep the same-suit rules
;;; below and change the layout, the deal, kings-only and the messages.

(load "freecell")

;;; Options: kept across deals, not saved with the position.
(define kings-only #f)        ; only a king, or a run headed by one, fills an empty pile
(define allow-take-back #f)   ; a foundation's top card may come back into play

;; May card head a run put into an empty pile?
(define (empty-pile-accepts? card)
  (or (not kings-only) (= (get-rank card) king)))

;; How many cards may move as a unit from one pile to another: (free cells
;; + 1), doubled for every empty pile that is neither the source nor the
;; target. Piles that take only kings cannot hold the cards of a run between
;; steps, so they do not count then.
(define (run-limit from to)
  (let ((free (length (empty-slots cells)))
        (spaces (open-piles (count-if (lambda (p) (and (empty-slot? p)
                                                       (not (eqv? p from))
                                                       (not (eqv? p to))))
                                      tableau))))
    (unit-limit free spaces)))

(define (open-piles n) (if kings-only 0 n))

(define (pile-takes? from cards to)
  (and (let ((top (top-card to)))
         (if top
             (fits-down-in-suit? (last cards) top)
             (empty-pile-accepts? (last cards))))
       (same-suit-run? cards)
       (<= (length cards) (run-limit from to))))

(define (freecell-movable? slot cards)
  (cond ((member slot foundations) (and allow-take-back (= (length cards) 1)))
        ((member slot cells) (= (length cards) 1))
        (else (and (same-suit-run? cards)
                   (<= (length cards) (run-limit slot #f))))))

;; The target is checked before the cards lifted: the hint and the end test
;; try every move, and most fail on the target.
(define (freecell-legal? from cards to)
  (and (not (= from to))
       (cond ((member to foundations)
              (and (= (length cards) 1)
                   (not (member from foundations))
                   (foundation-accepts? to (car cards))))
             ((member to cells)
              (and (= (length cards) 1) (empty-slot? to) (not (member from cells))))
             ((member to tableau) (pile-takes? from cards to))
             (else #f))
       (freecell-movable? from cards)))

;; The look-ahead for the hint's best line tries fewer moves than FreeCell's:
;; in suit a run moves only whole, so a line goes as deep in fewer moves.
(define best-cap 320)

;; The options change what the look-ahead may do.
(define (look-ahead-rules) (list kings-only allow-take-back))

;; A card goes home by itself when no card left in play could want to be
;; built on it: an ace or a two, or a card at most one above every other
;; suit's foundation. Cards that may come back from the foundations are left
;; to the player, or they would fly straight home again.
(define (safe-to-play? card)
  (and (not allow-take-back)
       (or (<= (get-rank card) 2)
           (every (lambda (suit) (<= (get-rank card) (+ (foundation-rank suit) 1)))
                  (delete (get-suit card) (list club diamond heart spade))))))

(define (freecell-status)
  (set-statusbar-message
   (string-append "Foundations: " (number->string (total-cards foundations))
                  "/52  Free cells: " (number->string (length (empty-slots cells))))))

;;; Moves for hints and the end test ------------------------------------------

(define (tableau-counts slot)
  (reverse (iota (run-length (get-cards slot) builds-on?) 1)))

(define (whole-run? move)
  (= (move-count move)
     (run-length (get-cards (move-from move)) builds-on?)))

;; One rank lower in the same suit, read straight from the cards: the
;; look-ahead asks this of every two neighbouring cards.
(define (builds-on? card onto)
  (and (= (car onto) (+ (car card) 1)) (= (cadr card) (cadr onto))))

;; Putting the only card (or run) of a pile into another empty pile changes
;; nothing worth having.
(define (pointless? move)
  (and (member (move-from move) tableau)
       (empty-slot? (move-to move))
       (null? (rest-after move))))

;; After the move, could the card it turns up go somewhere useful: home, or
;; onto another pile?
(define (frees-a-move? move)
  (let ((rest (rest-after move)))
    (and (pair? rest)
         (or (foundation-for (car rest) foundations)
             (any (lambda (p) (and (not (= p (move-from move)))
                                   (not (empty-slot? p))
                                   (fits-down-in-suit? (car rest) (top-card p))))
                  tableau)))))

;; Rules of thumb, for when the search cannot see the next card home.
(define (freecell-rule-of-thumb)
  (let* ((sources (append cells tableau))
         (filled (filter (lambda (p) (not (empty-slot? p))) tableau))
         (move (or (find-move sources top-one foundations freecell-legal? any-move?)
                   (find-move tableau tableau-counts filled freecell-legal? uncovers-low-card?)
                   (find-move tableau top-one cells freecell-legal?
                              (lambda (m) (and (pair? (rest-after m))
                                               (foundation-for (car (rest-after m))
                                                               foundations))))
                   (find-move cells top-one filled freecell-legal? any-move?)
                   (find-move tableau tableau-counts filled freecell-legal? whole-run?)
                   (find-move sources tableau-counts (empty-slots tableau) freecell-legal?
                              (lambda (m) (not (pointless? m))))
                   (find-move tableau top-one cells freecell-legal? frees-a-move?)
                   (find-move tableau top-one cells freecell-legal? any-move?))))
    move))

;;; Options -------------------------------------------------------------------

(define (get-options)
  (list (check-option "Kings only in empty piles" kings-only)
        (check-option "Allow moving cards back from foundations" allow-take-back)))

(define (apply-options options)
  (set! kings-only (option-value options "Kings only in empty piles"))
  (set! allow-take-back (option-value options "Allow moving cards back from foundations")))

(set-features droppable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable)
