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

(define (in-suit-rule-of-thumb)
  (let ((sources (append cells tableau))
        (filled (filter (lambda (p) (not (empty-slot? p))) tableau)))
    (or (find-move sources top-one foundations freecell-legal? any-move?)
        (find-move tableau tableau-counts filled freecell-legal? uncovers-low-card?)
        (find-move tableau top-one cells freecell-legal?
                   (lambda (m) (and (pair? (rest-after m))
                                    (foundation-for (car (rest-after m)) foundations))))
        (find-move cells top-one filled freecell-legal? any-move?)
        (find-move tableau tableau-counts filled freecell-legal? whole-run?)
        (find-move sources tableau-counts (empty-slots tableau) freecell-legal?
                   (lambda (m) (not (pointless? m))))
        (find-move tableau top-one cells freecell-legal? frees-a-move?)
        (find-move tableau top-one cells freecell-legal? any-move?))))

(play-by! (bakers-rules))
