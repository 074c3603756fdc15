;;; Gypsy: two decks; eight tableau piles build down in alternating colours,
;;; any such run moves as a unit, and the stock deals one card onto every
;;; pile. Build the eight suits up from the aces.
;;;
;;; Other games load this script and change it by redefining the procedures
;;; the callbacks call: gypsy-deck, gypsy-layout, gypsy-deal-tableau,
;;; gypsy-size, returns-allowed?, gypsy-deal, gypsy-can-deal?, gypsy-status
;;; and deal-hint. After redefining a callback itself they bind it again with
;;; set-lambda!.

;;; Layout (ids are set by new-game).
(define stock 0)
(define waste #f)                 ; games with a waste pile set it
(define foundations '(1 2 3 4 5 6 7 8))
(define tableau '(9 10 11 12 13 14 15 16))

(define (gypsy-deck) (make-double-deck))

;; The most cards the foundations have held in this deal: the hint aims
;; above it, so that a card taken back is not simply sent home again.
(def-save-var best-home 0)
(define (gypsy-size) (list 10 4))

(define (gypsy-layout)
  (set! stock (add-pile 0 0 'normal 'stock))
  (set! waste #f)
  (set! foundations (add-pile-row 8 2 0 'normal 'foundation))
  (set! tableau (add-pile-row 8 2 1 'expanded 'tableau)))

;; Three cards a pile, the top one face up.
(define (gypsy-deal-tableau)
  (for-each (lambda (pile)
              (deal-face-down! pile 2)
              (deal-face-up! pile 1))
            tableau))

(define (new-game)
  (clear-table)
  (set! DECK (shuffle-deck (gypsy-deck)))
  (gypsy-layout)
  (gypsy-deal-tableau)
  (deal-rest-face-down! stock)
  (set! best-home 0)
  (keep-line! '() #f)
  (gypsy-after-move)
  (gypsy-size))

;;; Rules -----------------------------------------------------------------------

;; May the top card of a foundation go back to the tableau?
(define (returns-allowed?) #t)

(define (gypsy-movable? slot cards)
  (cond ((member slot tableau) (alternating-run? cards))
        ((or (eqv? slot waste) (member slot foundations))
         (and (null? (cdr cards)) (face-up? (car cards))
              (or (eqv? slot waste) (returns-allowed?))))
        (else #f)))

(define (tableau-fits? base top)
  (or (not top) (fits-down-alternate? base top)))

(define (gypsy-legal? from cards to)
  (and (not (= from to))
       (gypsy-movable? from cards)
       (cond ((member to foundations)
              (and (null? (cdr cards)) (not (member from foundations))
                   (foundation-accepts? to (car cards))))
             ((member to tableau) (tableau-fits? (last cards) (top-card to)))
             (else #f))))

(define (gypsy-deck-size) (length (gypsy-deck)))

(define (deals-left)
  (let ((piles (length tableau)))
    (quotient (+ (card-count stock) piles -1) piles)))

(define (gypsy-status)
  (set-statusbar-message
   (string-append "Deals left: " (number->string (deals-left)))))

(define (gypsy-after-move)
  (flip-tops! tableau)
  (set! best-home (max best-home (total-cards foundations)))
  (set-score! (total-cards foundations))
  (gypsy-status))

(define (gypsy-can-deal?) (not (empty-slot? stock)))

;; A card face up onto every pile, empty ones included.
(define (gypsy-deal)
  (and (gypsy-can-deal?)
       (begin (deal-to-piles! stock tableau)
              (gypsy-after-move)
              #t)))

(define (do-deal-next-cards) (gypsy-deal))
(define (gypsy-dealable?) (gypsy-can-deal?))

;;; Callbacks -------------------------------------------------------------------

(define (button-pressed slot cards) (gypsy-movable? slot cards))

(define (button-released from cards to)
  (and (gypsy-legal? from cards to)
       (begin (add-cards! to cards)
              (gypsy-after-move)
              #t)))

(define (droppable from cards to) (gypsy-legal? from cards to))

(define (button-clicked slot)
  (and (= slot stock) (gypsy-deal)))

;; A double click sends the top card home.
(define (button-double-clicked slot)
  (let* ((card (top-card slot))
         (home (and card (face-up? card) (not (member slot foundations))
                    (not (= slot stock))
                    (foundation-for card foundations))))
    (and home
         (begin (move-cards! slot home 1)
                (gypsy-after-move)
                #t))))

(define (game-won?) (all-cards-on? foundations (gypsy-deck-size)))
(define (winning-game) (game-won?))

;; #f ends the game: it is won, or the stock is out and no line of moves
;; puts another card on a foundation: the end test's search sees every
;; position play can reach from here, none with more cards home. Where it
;; runs out of room first, the game goes on. Only the position and the stock
;; count, never the positions the game has been in nor what the hint keeps.
(define (game-over)
  (and (not (game-won?))
       (or (gypsy-can-deal?)
           (home-move-now)
           (not (home-out-of-reach?)))
       #t))

(define (get-options) '())
(define (apply-options options) #t)
(define (timeout) #f)

;;; Hint ----------------------------------------------------------------------

(define (gypsy-slot-name slot)
  (if (member slot foundations) "an empty foundation" "an empty tableau pile"))

(define (deal-hint) "Deal a new row of cards from the stock.")

(define (hint)
  (let ((move (gypsy-hint-move)))
    (cond (move (hint-for-move move gypsy-slot-name))
          ((gypsy-can-deal?) (hint-text (deal-hint)))
          (else (no-move-hint)))))

;;; Searching ahead -----------------------------------------------------------
;;; The shared searches of search.scm, given the moves, the measures and the
;;; limits of these games.

;; Positions one search of the hint may see; the end test's search for a
;; line home sees up to end-test-cap. While the stock can be dealt, a hint
;; that finds nothing gives the deal, and its searches see up to
;; deal-search-cap: where no card goes home they all run to their caps, the
;; slowest hint of a deal (games where a shorter look wins as many deals
;; set it lower).
(define search-cap 100)
(define end-test-cap 150)
(define onward-cap 600)
(define deal-search-cap search-cap)

;; The tableau piles play alike: positions that differ only by their order
;; count as one.
(define (search-slots)
  (cons tableau (append foundations (if waste (list waste) '()))))

;; The slots as the hint names them (piles told apart by place), and with the
;; stock: what tells the positions of the game apart.
(define (memo-slots) (append tableau foundations (if waste (list waste) '())))
(define (game-slots) (cons stock (memo-slots)))

;; Cards home. The searches ask it of every position they see: the lists
;; are read by the library's own map, without a call of the script's per
;; slot.
(define (home-count) (apply + (map length (map get-cards foundations))))

;; The searches: the moves between piles, played as search-play! plays them,
;; with cards home as progress.
(define (gypsy-search)
  (searcher 'slots (search-slots) 'moves search-moves 'play search-play! 'measure home-count
            'cap search-cap))

;; A move that sends a card home now, or #f.
(define (home-move-now)
  (find (lambda (move) (member (move-to move) foundations)) (search-moves)))

;; Can no card go home again? The library's relaxed game (runs held by
;; joins?, any card into an empty pile, the foundation cards offered where
;; they may come back) shows that no card a foundation wants can come up;
;; else the end test's search sees every position play can reach and none
;; puts a card home.
(define (home-out-of-reach?)
  (or (out-of-reach-relaxed? tableau (if waste (list waste) '()) (wanted-now?) joins? joins?
                             (lambda (card) #t)
                             (if (returns-allowed?) (append-map get-cards foundations) '()))
      (eq? (home-search) 'exhausted)))

;; Does some foundation take card (by suit and rank, face up or not) now?
(define (wanted-now?)
  (let ((wanted (read-wanted (map length (map get-cards foundations)))))
    (lambda (card) (vector-ref wanted (home-index card (get-rank card))))))

;; A move that sends a card home now to a position the game has not been
;; in, or #f.
(define (fresh-home-move)
  (avoiding (game-slots)
            (lambda ()
              (find (lambda (move)
                      (and (member (move-to move) foundations) (not (leads-back? (gypsy-search) move))))
                    (search-moves)))))

;; The end test's search: the first step of a shortest line that puts another
;; card home, 'exhausted when none can, 'unknown beyond end-test-cap
;; positions; it turns no position away, even when the hint asks first.
;; Of the shortest lines it takes one that leaves an empty pile or a card
;; that can go home at once, where one is in sight: the first line found may
;; fill the last empty pile to free a card and leave nothing more to do, and
;; the hints, which never come back, would then be stuck while a line as
;; short led on. Kept for the hint that follows and for undo.
(define (home-search)
  (remembered 'gypsy-home-search
              (list (position-code (table-position) (memo-slots)) (card-count stock))
              (lambda ()
                (without-avoiding
                 (lambda ()
                   (search-progress (gypsy-search) 'cap end-test-cap 'onward goes-on
                                   'onward-cap onward-cap))))))

;; Does a line's end leave play going on: an empty pile, or a card that can
;; go home at once?
(define (goes-on)
  (or (find empty-slot? tableau)
      (find (lambda (move) (member (move-to move) foundations)) (search-moves))))

;; The move the hint names, or #f: one that does not lead back to a position
;; the game has been in, so following the hints cannot go round, but for
;; the last resort of line-above-best. The kept line of a long search first.
;; While the stock lasts, or after a card has come back from a foundation,
;; progress-hint-move's chain, which aims above the most cards the
;; foundations have held first. Once the stock is out, the end test's line
;; home; where its first step leads back, the shortest line home through new
;; positions; where there is none in sight, a step that raises the finer
;; measure (climb-move), then the guided search for any line home. The
;; last answer is kept with the position it was for (the piles told apart by
;; place, as the answer names them), the mark and the stock.
(define (gypsy-hint-move)
  (remembered 'gypsy-hint-move (hint-key)
              (lambda ()
                (or (avoiding (game-slots) (lambda () (or (searched-move) (fresh-home-move))))
                    (and (not (gypsy-can-deal?)) (line-above-best))))))

;; Where every move the hint would give leads back (the player has taken a
;; card back, say), the first step of a shortest line to more cards home
;; than the foundations have ever held, through any positions: each such
;; step brings that line one step nearer, so the hints cannot go round.
;; With no card taken back, that is the end test's own search.
(define (line-above-best)
  (line-of (if (= best-home (home-count))
               (home-search)
               (without-avoiding
                (lambda () (search-progress (gypsy-search) 'goal best-home 'cap end-test-cap))))))

(define (hint-key)
  (list (position-code (table-position) (memo-slots)) best-home (card-count stock)))

(define (searched-move)
  (cond
   ((fresh-following-line (gypsy-search)))
   ((gypsy-can-deal?)
    (progress-hint-move (gypsy-search) 'cap deal-search-cap 'best best-home 'rich gypsy-measure))
   ((> best-home (home-count))
    (or (progress-hint-move (gypsy-search) 'best best-home 'rich gypsy-measure)
        (guided-home-move)))
   (else
    (let ((home (home-search)))
      (cond ((eq? home 'exhausted) #f)
            ((and (pair? home) (not (leads-back? (gypsy-search) home))) home)
            (else (or (and (pair? home) (home-line-avoiding))
                      (climb-move (gypsy-search) 'measure gypsy-measure)
                      (guided-home-move))))))))

;; Where no step in sight raises the finer measure, the first move of any
;; line home that does not lead back (best-line keeps the search from such a
;; first move, so it looks on past it), looked for first where a card a
;; foundation wants lies least deep: a deal is not given up while such a line
;; is there to be found. Asked only then, once or twice a deal; the line found
;; is kept and followed. Two looks, each trying up to its cap of moves:
;; first one that takes no card back from a foundation (a card taken back
;; lies on top, wanted again, and every move that leaves it there looks as
;; near, so lines that take cards back would fill the look before a short
;; line that needs none); then one through positions with at most one card
;; fewer at home than at the start, where that card counts as one more card
;; to dig through and each move of the line as one more too.
;; The lines home left at such a point are short (a card back, a run onto
;; it, the cards it freed home), while the moves that shift runs about
;; without bringing a wanted card nearer are many: a look that dug on down
;; one line of them would spend its cap there. A foundation's wish for a
;; card it held when the look began is no progress, so only the wishes of
;; foundations holding at least as many cards as then count. Where no card
;; can come back the second look sees the first one's positions, so it
;; alone is asked.
(define guided-cap 600)
(define guided-keeping-cap 100)

(define (guided-home-move)
  (let* ((home (home-count))
         (held (map length (map get-cards foundations)))
         (look (lambda (estimate . parts)
                 (line-of (apply search-progress-guided (gypsy-search) 'estimate estimate 'best-line #t parts))))
         (found (or (and (returns-allowed?)
                         (look (lambda () (wanted-depth held)) 'floor home 'cap guided-keeping-cap))
                    (look (lambda () (+ (wanted-depth held) (max 0 (- home (home-count)))))
                          'floor (- home 1) 'depth-weight 1 'cap guided-cap))))
    (and found
         (begin (keep-line! found (all-cards) search-play!)
                (car found)))))


;; The fewest cards that lie on a card some foundation takes next, of the
;; foundations that hold at least as many cards as held gives for each. A
;; look asks it of every position it sees, and most of them have the
;; foundations and most piles of the one before: the cards wanted are kept
;; while the foundations are the same lists, and each pile's depth while
;; the pile and the cards wanted are.
(define (wanted-depth held)
  (let ((wanted (wanted-cards held)))
    (apply min 64 (by-place last-depths (lambda (cards) (depth-of-wanted cards wanted))
                            (map get-cards (if waste (cons waste tableau) tableau))))))

(define kept-wanted #f)                     ; (held piles . wanted)
(define last-depths (make-vector 16 #f))

(define (wanted-cards held)
  (let ((piles (map get-cards foundations)))
    (if (and kept-wanted (eq? (car kept-wanted) held) (every eq? piles (cadr kept-wanted)))
        (cddr kept-wanted)
        (let ((wanted (read-wanted held)))
          (set! kept-wanted (cons held (cons piles wanted)))
          (set! last-depths (make-vector 16 #f))
          wanted))))

(define (read-wanted held)
  (let ((wanted (make-vector 64 #f)))
    (for-each (lambda (f least)
                (let ((top (top-card f)))
                  (if (>= (card-count f) least)
                      (vector-set! wanted (if top (home-index top (+ (get-rank top) 1)) ace) #t))))
              foundations held)
    wanted))

(define (depth-of-wanted cards wanted)
  (let loop ((cards cards) (depth 0))
    (cond ((null? cards) 64)
          ((vector-ref wanted (home-index (car cards) (caar cards))) depth)
          (else (loop (cdr cards) (+ depth 1))))))

(define (home-line-avoiding)
  (line-of (search-progress (gypsy-search) 'cap end-test-cap)))

(define (line-of found) (and (pair? found) found))

;; The legal moves as the searches want them: sources tableau, waste,
;; foundations; longest lift first; foundations before tableau piles; less
;; the moves that only lead where another does: a card goes to the first
;; foundation that takes it and to the first empty pile, and a whole pile
;; never into an empty one. The piles a card may go on are looked up by its
;; rank and colour in a table of the top cards, built once per position.
;; The searches ask this of every position they see, and it is most of their
;; work: what a pile can lift (pile-lifts) and what the foundations take
;; (foundation-wishes) are read once and kept by their cards, and a pile's
;; lifts below its top card are looked at only where a top card or an empty
;; pile takes one of them. The searches of one hint, and of the end test and
;; the hint after it, see many positions again, so the moves are kept by
;; position (the stock need not tell them apart: the cards out of it do).
(define (search-moves)
  (if (not (eq? (car moves-slots) tableau))
      (begin (set! moves-slots (cons tableau (memo-slots)))
             (set! moves-kept (kept-by-cards 5000))))
  (moves-kept (position-code #f (cdr moves-slots)) read-moves))

(define (read-moves)
  (let ((infos (by-place last-lifts pile-lifts (map get-cards tableau)))
        (onto (make-vector 30 '()))          ; by top-index: the piles, in order
        (tops 0)                             ; a bit for each top-index in onto
        (space #f)
        (wishes (foundation-wishes)))
    (let fill ((ps (reverse tableau)) (is (reverse infos)))
      (if (pair? ps)
          (let ((info (car is)))
            (if info
                (let ((at (car info)))
                  (if (null? (vector-ref onto at)) (set! tops (+ tops (expt 2 at))))
                  (vector-set! onto at (cons (car ps) (vector-ref onto at))))
                (set! space (car ps)))
            (fill (cdr ps) (cdr is)))))
    (let* ((homes (car wishes))
           (returns (if (returns-allowed?) (foundation-returns onto (cdr wishes)) '()))
           (waste-cards (if waste (get-cards waste) '()))
           (tail (if (pair? waste-cards)
                     (lift-moves waste (top-lift waste-cards) onto homes #f returns)
                     returns)))
      (let loop ((ps tableau) (is infos))
        (cond ((null? ps) tail)
              ((car is) (pile-moves (car ps) (car is) onto tops homes space (loop (cdr ps) (cdr is))))
              (else (loop (cdr ps) (cdr is))))))))

;; The moves of the pile from (info as pile-lifts gives it), longest lift
;; first, before tail: the lifts below the top card only when a top card
;; takes one (tops has a bit of their mask) or a pile is empty.
(define (pile-moves from info onto tops homes space tail)
  (let* ((top (caddr info))
         (rest (if (or space (vector-ref homes (caddr top)) (pair? (vector-ref onto (cadr top))))
                   (lift-moves from top onto homes space tail)
                   tail)))
    (cond (space
           (let deeper ((lifts (cdddr info)))
             (if (null? lifts) rest (lift-moves from (car lifts) onto #f space (deeper (cdr lifts))))))
          ((= 0 (logand (cadr info) tops)) rest)
          (else
           (let deeper ((lifts (cdddr info)))
             (cond ((null? lifts) rest)
                   ((null? (vector-ref onto (cadar lifts))) (deeper (cdr lifts)))
                   (else (lift-moves from (car lifts) onto #f #f (deeper (cdr lifts))))))))))

;; The moves of one lift (count wanted-index home-index whole?) of from: home
;; (homes, #f: never) for a single card, onto the piles whose top card the
;; lift fits, and into the empty pile space (#f: none) unless it is the whole
;; pile; before tail.
(define (lift-moves from lift onto homes space tail)
  (let* ((n (car lift))
         (home (and homes (= n 1) (vector-ref homes (caddr lift))))
         (tos (vector-ref onto (cadr lift)))
         (tos (if (and space (not (cadddr lift))) (insert-in-order space tos) tos)))
    (let loop ((tos (if home (cons home tos) tos)))
      (if (null? tos)
          tail
          (cons (list from n (car tos)) (loop (cdr tos)))))))

;; The cards on top of the foundations (tops, as foundation-wishes gives
;; them) back onto the piles they fit, then nothing more.
(define (foundation-returns onto tops)
  (let loop ((tops tops))
    (cond ((null? tops) '())
          ((pair? (vector-ref onto (cadr (cdar tops))))
           (lift-moves (caar tops) (cdar tops) onto #f #f (loop (cdr tops))))
          (else (loop (cdr tops))))))

;; What the foundations take, (homes . tops): homes by home-index of the card
;; wanted, the first foundation that takes it; tops the foundations' top
;; cards, (slot . lift) each. Most positions a search sees have the
;; foundations of the one before, so it is kept with the piles it was read
;; from (and the foundations' slots, which a new deal lays out afresh) and
;; read again only when one of them is another list.
(define kept-wishes #f)                     ; (slots piles . wishes)

(define (foundation-wishes)
  (let ((piles (map get-cards foundations)))
    (if (and kept-wishes (eq? (car kept-wishes) foundations) (every eq? piles (cadr kept-wishes)))
        (cddr kept-wishes)
        (let ((wishes (read-wishes piles)))
          (set! kept-wishes (cons foundations (cons piles wishes)))
          wishes))))

(define (read-wishes piles)
  (let ((homes (make-vector 64 #f)))
    (let fill ((fs (reverse foundations)) (ps (reverse piles)) (tops '()))
      (if (null? fs)
          (cons homes tops)
          (let ((top (and (pair? (car ps)) (caar ps))))
            (vector-set! homes (if top (+ (* 16 (cadr top)) (car top) 1) ace) (car fs))
            (fill (cdr fs) (cdr ps) (if top (cons (cons (car fs) (top-lift (list top))) tops) tops)))))))

;; A memo by a pile's cards: (kept cards compute) gives what (compute) gave
;; for the same cards before. It starts afresh past 20000 piles (or the
;; number given), so that a long game does not fill memory with piles long
;; gone.
(define (kept-by-cards . most)
  (let ((table (make-hash-table)) (count 0) (most (if (pair? most) (car most) 20000)))
    (lambda (cards compute)
      (or (hash-ref table cards #f)
          (let ((value (compute)))
            (if (> count most)
                (begin (set! table (make-hash-table)) (set! count 0)))
            (set! count (+ count 1))
            (hash-set! table cards value)
            value)))))

(define moves-kept #f)                      ; a memo by position, for one layout
(define moves-slots (cons #f '()))           ; (tableau . memo-slots) of that layout

;; What the top cards of a pile can lift, #f for an empty pile, kept by the
;; pile's cards as the measures are: (top-index mask top-lift . deeper), the
;; place of its top card in the table of search-moves, the lift of the top
;; card alone, and the lifts below it, longest first. A lift is (count, the
;; place of the top card it fits on, its card's place among the foundations'
;; wishes, whether it is the whole pile); mask has a bit for the place each
;; deeper lift fits on (the cards of a run differ, so do their places).
(define pile-lifts-kept (kept-by-cards))

(define (pile-lifts cards)
  (and (pair? cards)
       (pile-lifts-kept cards (lambda () (read-pile cards)))))

(define (read-pile cards)
  (let* ((lifts (read-lifts cards (run-length cards joins?)))
         (deeper (list-head lifts (- (length lifts) 1))))
    (cons (top-index (car cards))
          (cons (apply + (map (lambda (lift) (expt 2 (cadr lift))) deeper))
                (cons (last lifts) deeper)))))

;; (compute cards) of each pile of a list, by place. Most piles of a
;; position the search looks at are the very lists of the one before it (a
;; move changes two piles), so each place keeps its last pile and answer in
;; last, a vector, and the pile is told by eq? before compute, whose memo
;; must read every card to find it.
(define (by-place last compute piles)
  (let loop ((piles piles) (i 0))
    (if (null? piles)
        '()
        (cons (count-kept last i (car piles) compute)
              (loop (cdr piles) (+ i 1))))))

(define last-lifts (make-vector 16 #f))

;; The lift of the top card alone, of a pile that lifts no more.
(define (top-lift cards) (car (read-lifts cards 1)))

(define (read-lifts cards count)
  (let loop ((n 1) (rest cards) (found '()))
    (if (> n count)
        found
        (let ((base (car rest)))
          (loop (+ n 1) (cdr rest)
                (cons (list n (wanted-index base) (home-index base (car base)) (null? (cdr rest)))
                      found))))))

;; A top card's place in the table of search-moves, and the place of the top
;; card that a card fits on; a card's place among the foundations' wishes, by
;; suit and rank (an empty foundation wishes for any ace, all at one place).
(define (top-index card) (+ (* 2 (car card)) (if (red-suit? (cadr card)) 1 0)))
(define (wanted-index card) (+ (* 2 (+ (car card) 1)) (if (red-suit? (cadr card)) 0 1)))
(define (home-index card rank) (if (= rank ace) ace (+ (* 16 (get-suit card)) rank)))

;; Does card lie on onto in a run (one lower, the other colour)? Read from
;; the card's fields: the searches ask it of every card they measure.
(define (joins? card onto)
  (and (= (car card) (- (car onto) 1))
       (not (eq? (red-suit? (cadr card)) (red-suit? (cadr onto))))))
(define (red-suit? suit) (or (= suit diamond) (= suit heart)))

;; A move as the searches play it, at every position they see: the cards
;; lifted, and the card they leave on top turned up (no other pile can show
;; a face-down card after it).
(define (search-play! move)
  (let* ((from (car move))
         (n (cadr move))
         (cards (get-cards from))
         (rest (list-tail cards n)))
    (set-cards! (caddr move) (append (list-head cards n) (get-cards (caddr move))))
    (set-cards! from (if (and (pair? rest) (not (caddr (car rest))))
                         (cons (make-visible (car rest)) (cdr rest))
                         rest))))

;; The hint's finer measure: cards home first, then face-down cards turned
;; up, then runs joined (fewer face-up cards on a card they do not fit),
;; piles emptied and waste cards used. Most piles are the same as in the
;; position a search came from, so each pile's part is kept by its cards.
(define (gypsy-measure)
  (+ (* 1000 (home-count))
     (apply + (by-place last-measures kept-pile-measure (map get-cards tableau)))
     (if waste (* -5 (length (get-cards waste))) 0)))

(define pile-measures-kept (kept-by-cards))
(define last-measures (make-vector 16 #f))

(define (kept-pile-measure cards)
  (pile-measures-kept cards (lambda () (pile-measure cards))))

(define (pile-measure cards)
  (if (null? cards)
      20
      (let loop ((cards cards) (n 0))
        (cond ((not (face-up? (car cards)))
               (if (null? (cdr cards)) (- n 50) (loop (cdr cards) (- n 50))))
              ((null? (cdr cards)) n)
              ((or (not (face-up? (cadr cards))) (joins? (car cards) (cadr cards)))
               (loop (cdr cards) n))
              (else (loop (cdr cards) (- n 10)))))))

(set-features droppable-feature dealable-feature)
(set-lambda new-game button-pressed button-released button-clicked
            button-double-clicked game-over winning-game hint get-options
            apply-options timeout droppable gypsy-dealable?)

