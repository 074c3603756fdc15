;;; Eight Off: eight free cells, four of them filled at the deal, and eight
;;; piles of six. The tableau builds down in suit and only kings fill an
;;; empty pile; runs move as far as the free cells allow.

(load "bakers-game")

;;; Eight Off's rules: Bakers Game's, except for these.
(define (eight-off-rules)
  (with-parts (bakers-rules)
              'layout eight-off-layout      ; four foundations, eight cells, eight piles
              'size '(8 5)
              'deal-rows 6                  ; six cards on each pile, row by row
              'dealt-cells '(0 1 2 3)       ; the last four into the four leftmost cells
              'kings-only #t
              'options eight-off-options
              'safe other-colour-home?      ; FreeCell's: the cards of the other colour below are home
              'status free-cells-status
              'hint-move in-suit-hint-move  ; the look-ahead below
              'moves in-suit-moves))

(define (eight-off-layout)
  (set! foundations (add-pile-row 4 2 0 'normal 'foundation))
  (set! cells (add-pile-row 8 0 1 'normal 'freecell))
  (set! tableau (add-pile-row 8 0 2 'expanded 'tableau)))

(define eight-off-options
  (list (option "Any card may fill an empty pile"
                (lambda () (not kings-only)) (lambda (on) (set! kings-only (not on))))))

;;; Looking ahead -------------------------------------------------------------
;;;
;;; In suit, only one card in the deck takes a given card, and a run can go
;;; onto another card only whole: the card above its lowest card lies under
;;; it in the same pile. So a pile has at most one move onto another pile, and
;;; the look-ahead finds it by the card it needs instead of trying every pile
;;; with every part of every run. Seahaven loads this script for the same
;;; look-ahead.

;; The most positions one look-ahead may see: each costs more than in
;; FreeCell (up to sixteen sources), and a hint may search twice.
(define in-suit-cap 300)

;; The look-ahead. The foundations hold just the cards not in play, so the
;; cells and piles tell positions apart.
(define (in-suit-search)
  (searcher 'slots (append cells tableau) 'moves in-suit-moves 'play packed-play!
            'measure home-count 'cap in-suit-cap))

;; Plays a move in the look-ahead. The cells are all alike: their cards are
;; kept packed to the left in the order of their keys, so that positions
;; that differ only in which cell holds what are seen once.
(define (packed-play! move)
  (let ((card (car (get-cards (move-from move)))))
    (apply-move! move)
    (cond ((member (move-to move) cells)
           (set-cards! (move-to move) '())
           (fill-cells! (insert-by-key card (append-map get-cards cells))))
          ((member (move-from move) cells)
           (fill-cells! (append-map get-cards cells))))))

;; Cards that never need to move again while they stay: those on the card
;; one above them in suit, and kings at the foot of a pile. The hint's
;; look-ahead counts them in every position it meets, so each pile is walked
;; once, adding to n.
(define (settled-count cards n)
  (cond ((null? cards) n)
        ((null? (cdr cards)) (if (= (car (car cards)) king) (+ n 1) n))
        (else (settled-count (cdr cards)
                             (if (in-suit-builds-on? (car cards) (cadr cards)) (+ n 1) n)))))

(define (settled-in-pile cards) (settled-count cards 0))

;; The settled cards of piles, added to n; each pile's count is kept by its
;; place (see kept-by-place).
(define (settled-in piles n)
  (if (null? piles)
      n
      (settled-in (cdr piles) (+ n (kept-by-place last-settled (car piles) settled-in-pile)))))

;; The finer measure the hint climbs when no card home is in sight: cards
;; home, then settled cards, then (when any card may fill one) empty piles,
;; then free cells: a line that keeps a cell free is worth more than one that
;; fills the last.
;; A king put into an empty pile settles it, so it counts as a gain.
(define (settled-order)
  (+ (* 1000 (home-count))
     (* 10 (settled-in tableau 0))
     (if kings-only 0 (* 5 (length (empty-slots tableau))))
     (length (empty-slots cells))))

(define (insert-by-key card held)
  (cond ((null? held) (list card))
        ((< (card-key-of card) (card-key-of (car held))) (cons card held))
        (else (cons (car held) (insert-by-key card (cdr held))))))

(define (fill-cells! held)
  (let loop ((slots cells) (held held))
    (if (pair? slots)
        (begin (set-cards! (car slots) (if (pair? held) (list (car held)) '()))
               (loop (cdr slots) (if (pair? held) (cdr held) '()))))))

;; A number for each card, to look piles up by the card on top; of a card,
;; read straight from it, as the look-ahead asks it of every card it moves.
(define (card-key rank suit) (+ (* 4 rank) suit))
(define (card-key-of card) (+ (* 4 (car card)) (cadr card)))
(define (top-key slot) (card-key-of (car (get-cards slot))))

;; The moves the look-ahead tries: a card home; a whole run onto the card
;; one above its lowest card; a run into the first empty pile when that pile
;; takes it; a top card into the first empty cell. Every one is a legal drag.
(define (in-suit-moves)
  (let* ((filled (filter (lambda (p) (pair? (get-cards p))) tableau))
         (tops (map (lambda (p) (cons (top-key p) p)) filled))
         (homes (map (lambda (f) (cons (top-key f) f))
                     (filter (lambda (f) (pair? (get-cards f))) foundations)))
         (no-home (find empty-slot? foundations))
         (cell (find empty-slot? cells))
         (space (find empty-slot? tableau))
         (free (length (empty-slots cells)))
         (spaces (if kings-only 0 (- (length tableau) (length filled))))
         (onto-limit (* (+ free 1) (expt 2 spaces)))
         (space-limit (* (+ free 1) (expt 2 (max 0 (- spaces 1))))))
    (define (home-for card)
      (if (= (get-rank card) ace)
          no-home
          (let ((f (assv (card-key (- (get-rank card) 1) (get-suit card)) homes))) (and f (cdr f)))))
    (define (pile-for card)
      (let ((p (assv (card-key (+ (get-rank card) 1) (get-suit card)) tops))) (and p (cdr p))))
    ;; The counts of cards from a pile's top into the empty pile.
    (define (space-counts cards run)
      (cond ((not space) '())
            (kings-only (if (and (= (get-rank (list-ref cards (- run 1))) king)
                                 (< run (length cards)) (<= run space-limit))
                            (list run)
                            '()))
            (else (filter (lambda (n) (< n (length cards))) (iota (min run space-limit) 1)))))
    (define (from-pile p)
      (let* ((cards (get-cards p))
             (run (kept-run p))
             (home (home-for (car cards)))
             (onto (and (<= run onto-limit) (pile-for (list-ref cards (- run 1))))))
        (append (if home (list (make-move p 1 home)) '())
                (if onto (list (make-move p run onto)) '())
                (map (lambda (n) (make-move p n space)) (space-counts cards run))
                (if cell (list (make-move p 1 cell)) '()))))
    (define (from-cell c)
      (let* ((card (car (get-cards c)))
             (home (home-for card))
             (onto (pile-for card)))
        (append (if home (list (make-move c 1 home)) '())
                (if onto (list (make-move c 1 onto)) '())
                (if (and space (empty-pile-accepts? card)) (list (make-move c 1 space)) '()))))
    (append (append-map from-cell (filter (lambda (c) (pair? (get-cards c))) cells))
            (append-map from-pile filled))))

;; The run on top of pile p. The look-ahead asks it of every pile in every
;; position it meets, so each pile's is kept by its place (see count-kept).
(define (kept-run p)
  (kept-by-place last-runs p (lambda (cards) (run-length cards in-suit-builds-on?))))

;; (count cards) for the cards of pile p, kept by the pile's place (see
;; count-kept).
(define (kept-by-place last p count) (count-kept last (- p (car tableau)) (get-cards p) count))

(define last-runs (make-vector 10 #f))
(define last-settled (make-vector 10 #f))

;;; The hint ------------------------------------------------------------------

;; The move the hint names, or #f when the game is over. Along a line kept
;; from an earlier hint, its next move. Else, with the look-ahead of this
;; script, the first move of a shortest line home that never lowers the
;; finer order, or of a shortest line that raises it (both are found in one
;; search: the climb is the first position above the order now that the
;; same search meets); a climb that would build on the pile the end test's
;; line home starts from gives way to that line. Only when neither is in
;; sight does the hint ask for a line home that keeps away from positions
;; already seen: the end test's answer often leads back, and searching again
;; costs as much as the end test did. Where no card home is in sight
;; within that search, the rule of thumb; where it has no move that keeps
;; away, the line of a deeper search that looks first where the cards bound
;; home lie nearest the top, kept and followed: the moves nearest to hand
;; would wander into a corner whose moves all lead back, while a long line
;; home was there all along. Where every move leads back already, or every
;; line home starts by leading back, a line home all the same (see
;; last-resort); where the look-aheads find none, the end test's line.
(define (in-suit-hint-move)
  (let ((outlook (in-suit-outlook)))
    (and (not (eq? outlook 'exhausted))
         (avoiding (code-slots)
                   (lambda ()
                     (or (kept-move (in-suit-table-search))
                         (if (or (eq? outlook 'cornered) (cornered? (in-suit-search)))
                             (outlook-resort outlook)
                             (fresh-in-suit-move outlook))))))))

;; The last resort's move: the outlook's line home (single-card moves on the
;; table), else the deeper search's, else the end test's; #f when none has
;; one.
(define (outlook-resort outlook)
  (if (pair? outlook)
      (last-resort outlook freecell-table-play!)
      (let ((deep (without-avoiding deep-home-search)))
        (if (pair? deep)
            (last-resort deep packed-play!)
            (last-resort (cells-outlook) freecell-table-play!)))))

(define (fresh-in-suit-move outlook)
  (let* ((now (settled-order))
         (home-line (search-progress-line (in-suit-search) 'measure settled-order
                                          'goal (+ (* 1000 (home-count)) 999) 'floor now 'near now))
         (climb search-near-line))
    (cond ((pair? home-line) (car home-line))
          ((pair? climb) (or (unburying-move outlook (car climb)) (car climb)))
          (else (let ((found (home-search-avoiding)))
                  (cond ((pair? found) (or (settling-instead (car found)) (car found)))
                        ((eq? found 'exhausted) (outlook-resort outlook))
                        (else (or (rule-of-thumb-move)
                                  (deep-line-move)
                                  (fresh-move (in-suit-search) 'measure settled-order)))))))))

;; The first move of the line home outlook when climb would put cards on the
;; pile that line starts from: they would only have to come off again, and
;; that move leads back.
(define (unburying-move outlook climb)
  (and (pair? outlook)
       (= (move-to climb) (move-from (car outlook)))
       (not (leads-back? (in-suit-search) (car outlook)))
       (car outlook)))

(define (keep-in-suit-line! line forced) (keep-table-line! line forced packed-play!))

;; The look-ahead as the table plays its moves: a move sends home after it
;; the cards that go by themselves. Whether a move of a kept line leads back
;; is asked of the table's own play.
(define (in-suit-table-search) (with-parts (in-suit-search) 'play freecell-table-play!))

;; The deeper search's line, kept and followed, unless its first move leads
;; back.
(define (deep-line-move)
  (let ((line (without-avoiding deep-home-search)))
    (and (pair? line)
         (not (leads-back? (in-suit-search) (car line)))
         (keep-in-suit-line! line #f))))

;; The rule of thumb's move, unless it leads back.
(define (rule-of-thumb-move)
  (let ((move ((rule 'rule-of-thumb))))
    (and move (not (leads-back? (in-suit-search) move)) move)))

;; What the hint knows of the position on the table: 'exhausted when the
;; end test's search proves no card can go home again; #t on a kept line that
;; sends one home; else a shortest line to one more card home, 'unknown when
;; the look-ahead's cap came first. Where it came first and every move leads
;; back to a position the game has been in, the hints have nowhere new to
;; go, so the deeper search decides: its line home, or 'cornered when it
;; finds none, and the hint falls back on the end test's line. The last
;; answer of each search is kept with the cells and piles (and the rules) it
;; was for: undo asks again in the position before. These searches never
;; avoid positions, even when a hint asks.
(define (in-suit-outlook)
  (cond ((eq? (cells-outlook) 'exhausted) 'exhausted)
        ((on-home-line?) #t)
        (else
         (let ((found (without-avoiding home-search)))
           (if (and (eq? found 'unknown) (cornered? (in-suit-search)))
               (let ((deep (without-avoiding deep-home-search)))
                 (if (pair? deep) deep 'cornered))
               found)))))

(define (home-key) (cons kings-only (position-key #f (append cells tableau))))

;; A shortest line home in single-card moves on the table, by the library's
;; search of cells and piles: it sees far more positions than the look-ahead
;; in the time.
(define (home-search)
  (cells-and-piles-outlook (with-parts (cells-game) 'order 'breadth 'cap home-cap)))

(define home-cap 4000)

;; The look-ahead's shortest line home, turning away what the hint avoids.
(define (search-home) (search-progress-line (in-suit-search)))

;; The most moves the deeper search tries: it runs only where the shortest
;; lines home lie beyond the look-ahead's cap, and in a corner after it.
(define deep-cap 300)

(define (deep-home-search)
  (remembered 'deep (home-key)
              (lambda () (search-progress-guided (in-suit-search) 'estimate home-distance 'cap deep-cap))))

;; The hint takes a line home that may lower the finer order only when no
;; line that keeps it is in sight. When such a line starts by putting a card
;; into a cell while the cells run short (two at most left after it), and a
;; look past that move finds no way to win from there, a card into a cell
;; that lets a card or a run settle on the card it uncovers goes first: a
;; line home in a hurry can bury again the cards it frees for want of the
;; cell, while settled cards make room. That move never leads back to a
;; position the game has been in either.
(define (settling-instead found)
  (and (memv (move-to found) cells)
       (<= (length (empty-slots cells)) 3)
       (let ((move (settling-cell-move)))
         (and move (doomed-after? found) move))))

;; The most positions the look past a move may see.
(define doom-cap 220)

;; Plays a move, then every card that can go home: in suit, no card ever
;; needs to lie on one that could go home.
(define (play-all-home! move)
  (packed-play! move)
  (send-home!))

(define (send-home!)
  (if (auto-play! (append cells tableau) foundations (lambda (card) #t))
      (fill-cells! (append-map get-cards cells))))

;; The same within the look past a move, where no card left in play could go
;; home before the move: then only a card sent home or the card the move
;; uncovers can let one go, and the other moves need not ask every slot.
;; The cells are left as the move leaves them: the look tells positions
;; apart with the cells in any order.
(define (play-home! move)
  (apply-move! move)
  (if (or (memv (move-to move) foundations)
          (let ((top (top-card (move-from move))))
            (and top (foundation-for top foundations))))
      (auto-play! (append cells tableau) foundations (lambda (card) #t))))

;; After move and the cards it sends home, can no line of moves win? #f too
;; when the look cannot tell within doom-cap positions. Cells holding the
;; same cards in another order play alike here, and so do piles, so they
;; count once: the look keys the cells as a set, which holds too for the
;; cells as the player left them on the table, in no order of the
;; look-ahead's.
(define (doomed-after? move)
  (let ((after (look-after-move play-all-home! move copy-position)))
    (eq? (searching-from after
                         (lambda ()
                           (search-progress (in-suit-search) 'slots (list cells tableau)
                                            'play play-home! 'goal 51 'cap doom-cap)))
         'exhausted)))

;; Runs (thunk) with the library's searches starting from position instead
;; of the table, and turning no position away.
(define (searching-from position thunk)
  (with-search-position position (lambda () (without-avoiding thunk))))

;; home-search while the hint keeps away from positions already seen. The
;; end test's answer stands when its line does not start by leading back:
;; only lines through such a first move are turned away. Where the end
;; test saw no card home within its cap, neither would a search as wide.
(define (home-search-avoiding)
  (let ((found (without-avoiding home-search)))
    (if (or (symbol? found) (not (leads-back? (in-suit-search) (car found))))
        found
        (search-home))))

;; A top card into the first empty cell such that a card or a run from
;; elsewhere fits on the card it uncovers; #f when there is none.
(define (settling-cell-move)
  (let ((cell (find empty-slot? cells)))
    (and cell
         (let ((from (find (lambda (p)
                             (let ((cards (get-cards p)))
                               (and (pair? cards) (pair? (cdr cards))
                                    (not (fits-down-in-suit? (car cards) (cadr cards)))
                                    (settles-on? (cadr cards) p)
                                    (not (leads-back? (in-suit-search) (make-move p 1 cell))))))
                           tableau)))
           (and from (make-move from 1 cell))))))

;; Could a card in a cell, or the lowest card of another pile's run, be put
;; on card (lying in pile) once a cell is spent?
(define (settles-on? card pile)
  (let ((free (- (length (empty-slots cells)) 1)))
    (or (any (lambda (c) (let ((top (top-card c))) (and top (fits-down-in-suit? top card)))) cells)
        (any (lambda (p)
               (and (not (= p pile)) (pair? (get-cards p))
                    (let* ((cards (get-cards p))
                           (run (run-length cards fits-down-in-suit?)))
                      (and (<= run (+ free 1))
                           (fits-down-in-suit? (list-ref cards (- run 1)) card)))))
             tableau))))

(play-by! (eight-off-rules))
