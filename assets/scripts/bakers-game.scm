;;; Bakers Game: FreeCell's table and deal, but the tableau builds down in
;;; suit. Four free cells, four foundations built up in suit from the aces,
;;; eight piles; any card or movable run may fill an empty pile.
;;;
;;; Eight Off and Seahaven load this script: they keep the same-suit rules
;;; below and give their own table, deal, messages and look-ahead.

(load "freecell")

;;; Bakers Game's rules: FreeCell's, except for these.
(define (bakers-rules)
  (with-parts (freecell-rules)
              'builds-on in-suit-builds-on?  ; down in suit
              'builds 'suit
              'options bakers-options
              'safe in-suit-safe?
              'status foundations-status
              'rule-of-thumb in-suit-rule-of-thumb
              'best-cap 320))  ; a run moves only whole, so a line goes as deep in fewer

(define bakers-options
  (list (option "Kings only in empty piles"
                (lambda () kings-only) (lambda (on) (set! kings-only on)))
        (option "Allow moving cards back from foundations"
                (lambda () allow-take-back) (lambda (on) (set! allow-take-back on)))))

;; One rank lower in the same suit, read straight from the cards: the
;; look-ahead asks this of every two neighbouring cards.
(define (in-suit-builds-on? card onto)
  (and (= (car onto) (+ (car card) 1)) (= (cadr card) (cadr onto))))

;; A card goes home by itself when no card left in play could want to be
;; built on it: an ace or a two, or a card at most one above every other
;; suit's foundation. Cards that may come back from the foundations are left
;; to the player, or they would fly straight home again.
(define (in-suit-safe? card)
  (and (not allow-take-back)
       (or (<= (get-rank card) 2)
           (every (lambda (suit) (<= (get-rank card) (+ (foundation-rank suit) 1)))
                  (delete (get-suit card) (list club diamond heart spade))))))

(define (foundations-status)
  (set-statusbar-message
   (string-append "Foundations: " (number->string (total-cards foundations))
                  "/52  Free cells: " (number->string (length (empty-slots cells))))))

;;; Rules of thumb, for when the search cannot see the next card home ------------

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

;; The first of the look-ahead's moves (rule 'moves, which come by source as
;; the table lists them and give one empty pile and one empty cell for all,
;; the first of each) that is, in turn: a card home; a run onto a pile that
;; uncovers a card bound home or empties its pile; a top card into a cell
;; that uncovers a card bound home; a card from a cell onto a pile; a whole
;; run onto a pile; a card from a cell, or part of a pile, into an empty
;; pile; a top card into a cell that frees a move; any top card into a cell.
;; In suit a run goes onto another pile only whole, so a source has at most
;; one move of a kind, but for the parts of a run into an empty pile: of
;; those, the longest.
(define (in-suit-rule-of-thumb)
  (let ((moves ((rule 'moves)))
        (from-pile? (lambda (m) (memv (move-from m) tableau)))
        (from-cell? (lambda (m) (memv (move-from m) cells)))
        (onto-pile? (lambda (m) (and (memv (move-to m) tableau) (to-nonempty? m))))
        (into-cell? (lambda (m) (memv (move-to m) cells))))
    (define (first-of good?) (longest-first good? moves))
    (or (first-of (lambda (m) (memv (move-to m) foundations)))
        (first-of (lambda (m) (and (from-pile? m) (onto-pile? m) (uncovers-low-card? m))))
        (first-of (lambda (m) (and (from-pile? m) (into-cell? m)
                                   (pair? (rest-after m))
                                   (foundation-for (car (rest-after m)) foundations))))
        (first-of (lambda (m) (and (from-cell? m) (onto-pile? m))))
        (first-of (lambda (m) (and (from-pile? m) (onto-pile? m) (whole-run? m))))
        (first-of (lambda (m) (and (memv (move-to m) tableau) (not (to-nonempty? m))
                                   (not (pointless? m)))))
        (first-of (lambda (m) (and (from-pile? m) (into-cell? m) (frees-a-move? m))))
        (first-of (lambda (m) (and (from-pile? m) (into-cell? m)))))))

;; Of the moves for which good? holds, those from the first source that has
;; any: the one that carries most cards.
(define (longest-first good? moves)
  (let ((first (find good? moves)))
    (and first
         (let loop ((left moves) (best first))
           (cond ((null? left) best)
                 ((and (= (move-from (car left)) (move-from first))
                       (> (move-count (car left)) (move-count best))
                       (good? (car left)))
                  (loop (cdr left) (car left)))
                 (else (loop (cdr left) best)))))))

(play-by! (bakers-rules))
