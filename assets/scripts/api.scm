;;; api.scm: the library every game script is built on.
;;;
;;; The engine loads this script first, then search.scm (the bounded search
;;; behind the end tests and hints of games whose moves can go back and
;;; forth) and then the game's own script; all scripts share one global
;;; environment. A game uses what is defined here and never defines a name
;;; of it again; where the library leaves a choice to the game, it says so
;;; (foundation-rule). A game script sets its feature word (if any), binds
;;; its callbacks with set-lambda, and keeps to the vocabulary below.
;;;
;;; Data
;;;   card    (rank suit face-up?): rank 1 (ace) to 13 (king), 14 for a high
;;;           ace, 0 for a joker; suit club 0, diamond 1, heart 2, spade 3.
;;;   cards   a list of cards, TOP CARD FIRST, as every host procedure gives
;;;           and takes them.
;;;   slot    a pile on the table, named by its id: add-pile hands out
;;;           0, 1, 2, ... in order after clear-table.
;;;   move    (from count to): the top count cards of slot from onto slot to.
;;;
;;; A game binds its callbacks, in this order, with
;;;   (set-lambda new-game button-pressed button-released button-clicked
;;;               button-double-clicked game-over winning-game hint get-options
;;;               apply-options timeout [droppable] [dealable])
;;; droppable only with droppable-feature set, dealable only with
;;; dealable-feature set (set-features first):
;;;   (new-game)                        deal; returns (width height) in cells
;;;   (button-pressed slot cards)       may cards (picked card to top) be lifted?
;;;   (button-released from cards to)   cards are already off from: put them on
;;;                                     to and return #t, or return #f
;;;   (button-clicked slot)             #t when something changed
;;;   (button-double-clicked slot)      #t when something changed
;;;   (game-over)                       #f when the game has ended: a fact of
;;;                                     the position (cards, faces, the rule
;;;                                     state play carries), never of how play
;;;                                     got there; the engine runs it blind to
;;;                                     the positions the game has been in
;;;   (winning-game)                    #t when the ended game is won
;;;   (hint)                            (hint-text ...) or (hint-move ...)
;;;   (get-options) (apply-options l)   see Options below
;;;   (timeout)                         never called
;;;   (droppable from cards to)         would button-released accept?
;;;   (dealable)                        may the Deal action run?
;;;   (do-deal-next-cards)              the Deal action, for dealable games
;;;
;;; What the engine calls here
;;;   start-game                 after every deal
;;;   undo-func                  after undo and redo, with a saved state
;;;   get-score FLIP-COUNTER STATUSBAR-MESSAGE save-variables variable-list
;;;                              read before every move to save the state
;;;
;;; Vocabulary, by section
;;;   Features     droppable-feature scores-disabled dealable-feature
;;;                set-features
;;;   Ranks/suits  joker ace jack queen king club diamond heart spade red black
;;;   Cards        make-card get-rank get-suit face-up? make-visible
;;;                make-face-down get-color red? black? same-suit?
;;;                same-color? alternate-color? rank-up rank-down fits-down?
;;;                fits-down-in-suit? fits-down-alternate? fits-up-in-suit?
;;;                all-face-up? run? alternating-run? same-suit-run?
;;;                run-length
;;;   Decks        make-deck make-standard-deck make-double-deck shuffle-deck
;;;                DECK deal-face-down! deal-face-up! deal-rest-face-down!
;;;                deal-rows-face-up!
;;;   Table        clear-table add-pile add-pile-row add-pile-column
;;;   Slots        get-cards set-cards! card-count empty-slot? top-card
;;;                add-card! add-cards! remove-card! remove-cards!
;;;                move-cards! turn-cards! turn-waste-over! deal-to-piles!
;;;                flip-top-card! flip-tops! face-down-count empty-slots
;;;                total-cards
;;;   Stock/waste  waste-in-reach dealt-tops cards-dealt-up some-card-plays?
;;;   Foundations  foundation-fits? foundation-rule foundation-accepts? foundation-for
;;;                foundation-needs all-cards-on? auto-play!
;;;   Moves        make-move move-from move-count move-to move-cards
;;;                apply-move! rest-after find-move top-one any-move?
;;;   Dropping     drop-cards!
;;;   Two clicks   picked picked-slot drop-picked!
;;;   Score        SCORE get-score set-score! add-to-score!
;;;                FLIP-COUNTER set-statusbar-message
;;;   Saved state  def-save-var save-variables restore-variables
;;;   Options      check-option radio-options option-value
;;;   Hints        rank-name suit-name card-name hint-text hint-move no-move-hint game-ended? (host)
;;;                hint-for-move card-label pile-name
;;;   Lists        count-if position sum
;;;
;;; A game's own position variables are declared at top level with
;;; def-save-var, so that undo and redo restore them; option variables are
;;; plain defines, kept across deals and moves. All randomness must come from
;;; marrowick-random (shuffle-deck uses it), so that a seed fixes the deal.

(fluid-set! %default-port-encoding "UTF-8")

;;; Features ------------------------------------------------------------------

;; Bits of the feature word. A game sets them before it calls set-lambda.
(define droppable-feature 1)   ; set-lambda takes a droppable callback
(define scores-disabled 2)     ; the window hides the score
(define dealable-feature 4)    ; set-lambda takes a dealable callback

;; Adds each value that is not set yet to the feature word.
(define (set-features . values)
  (for-each (lambda (v)
              (if (= (logand (get-feature-word) v) 0)
                  (set-feature-word! (+ (get-feature-word) v))))
            values))

;;; Ranks, suits, colours -----------------------------------------------------

(define joker 0)
(define ace 1)
(define jack 11)
(define queen 12)
(define king 13)

(define club 0)
(define diamond 1)
(define heart 2)
(define spade 3)

(define red 'red)
(define black 'black)

;;; Cards ---------------------------------------------------------------------

(define (make-card rank suit) (list rank suit #f))
(define (get-rank card) (car card))
(define (get-suit card) (cadr card))
(define (face-up? card) (and (pair? (cddr card)) (caddr card)))
(define (make-visible card) (list (car card) (cadr card) #t))
(define (make-face-down card) (list (car card) (cadr card) #f))

(define (get-color card)
  (if (or (= (get-suit card) diamond) (= (get-suit card) heart)) red black))
(define (red? card) (eq? (get-color card) red))
(define (black? card) (eq? (get-color card) black))
(define (same-suit? a b) (= (get-suit a) (get-suit b)))
(define (same-color? a b) (eq? (get-color a) (get-color b)))
(define (alternate-color? a b) (not (same-color? a b)))

;; The next rank up and down, going round from king to ace and back, for
;; games that build round the corner.
(define (rank-up rank) (if (>= rank king) ace (+ rank 1)))
(define (rank-down rank) (if (<= rank ace) king (- rank 1)))

;; Building rules: may card lie on the card onto?
(define (fits-down? card onto) (= (get-rank card) (- (get-rank onto) 1)))
(define (fits-down-in-suit? card onto)
  (and (fits-down? card onto) (same-suit? card onto)))
(define (fits-down-alternate? card onto)
  (and (fits-down? card onto) (alternate-color? card onto)))
(define (fits-up-in-suit? card onto)
  (and (= (get-rank card) (+ (get-rank onto) 1)) (same-suit? card onto)))

(define (all-face-up? cards) (every face-up? cards))

;; True when cards (top first) are face up and each lies on the card below it
;; by (fits? upper lower).
(define (run? cards fits?)
  (cond ((null? cards) #t)
        ((not (face-up? (car cards))) #f)
        ((null? (cdr cards)) #t)
        ((fits? (car cards) (cadr cards)) (run? (cdr cards) fits?))
        (else #f)))
(define (alternating-run? cards) (run? cards fits-down-alternate?))
(define (same-suit-run? cards) (run? cards fits-down-in-suit?))

;; How many cards from the top of cards form a run by fits?.
(define (run-length cards fits?)
  (let loop ((cards cards) (n 0))
    (cond ((null? cards) n)
          ((not (face-up? (car cards))) n)
          ((null? (cdr cards)) (+ n 1))
          ((fits? (car cards) (cadr cards)) (loop (cdr cards) (+ n 1)))
          (else (+ n 1)))))

;;; Decks ---------------------------------------------------------------------

;; Face-down cards of every rank in ranks for every suit in suits.
(define (make-deck suits ranks)
  (append-map (lambda (suit) (map (lambda (rank) (make-card rank suit)) ranks))
              suits))
(define (make-standard-deck)
  (make-deck (list club diamond heart spade) (iota 13 1)))
(define (make-double-deck)
  (append (make-standard-deck) (make-standard-deck)))

;; A shuffled copy of cards. All randomness comes from marrowick-random, which
;; the engine seeds at every deal, so a seed always gives the same deal.
(define (shuffle-deck cards)
  (let ((v (list->vector cards)))
    (do ((i (- (vector-length v) 1) (- i 1)))
        ((< i 1) (vector->list v))
      (let* ((j (marrowick-random (+ i 1)))
             (card (vector-ref v i)))
        (vector-set! v i (vector-ref v j))
        (vector-set! v j card)))))

;; The cards still to be dealt, top first; new-game fills it and the deal
;; procedures below take from it.
(define DECK '())

(define (take-from-deck! n)
  (let ((cards (list-head DECK (min n (length DECK)))))
    (set! DECK (list-tail DECK (length cards)))
    cards))
(define (deal-face-down! slot n)
  (add-cards! slot (reverse (map make-face-down (take-from-deck! n)))))
(define (deal-face-up! slot n)
  (add-cards! slot (reverse (map make-visible (take-from-deck! n)))))
(define (deal-rest-face-down! slot) (deal-face-down! slot (length DECK)))

;; Deals rows of cards face up across piles, one card a pile from the first
;; to the last, row after row, while the deck lasts.
(define (deal-rows-face-up! piles rows)
  (for-each (lambda (row)
              (for-each (lambda (pile) (if (pair? DECK) (deal-face-up! pile 1))) piles))
            (iota rows)))

;;; Table ---------------------------------------------------------------------

(define SLOT-COUNT 0)

;; Empties the table and starts a fresh deal's score, counter and message.
;; new-game calls it first.
(define (clear-table)
  (reset-surface)
  (set! SLOT-COUNT 0)
  (set! DECK '())
  (set! picked #f)
  (set-score! 0)
  (set! FLIP-COUNTER 0)
  (set-statusbar-message ""))

;; Adds an empty pile at column x, row y (in card cells) and returns its id.
;; placement is normal (top card only), expanded (fanned down), expanded-right,
;; or (partially-expanded n) / (partially-expanded-right n) to fan the top n.
;; The optional type is a symbol naming the pile's role (stock, waste,
;; foundation, tableau, reserve, freecell); the engine does not use it.
(define (add-pile x y placement . type)
  (let ((id SLOT-COUNT)
        (word (if (pair? placement) (car placement) placement))
        (visible (if (pair? placement) (cadr placement) 0))
        (role (if (pair? type) (car type) 'tableau)))
    (add-slot (list id '() (list word (list x y) visible) role))
    (set! PILE-TYPES (append (if (= id 0) '() PILE-TYPES) (list role)))
    (set! SLOT-COUNT (+ id 1))
    id))

;; The role symbol of every pile of the current deal, by id. No game reads
;; it; the tests ask it which piles are foundations.
(define PILE-TYPES '())
(define (pile-types) PILE-TYPES)

;; n piles side by side from (x, y) rightwards, or downwards; returns their ids.
(define (add-pile-row n x y placement type)
  (map (lambda (i) (add-pile (+ x i) y placement type)) (iota n)))
(define (add-pile-column n x y placement type)
  (map (lambda (i) (add-pile x (+ y i) placement type)) (iota n)))

;;; Slots ---------------------------------------------------------------------

;; get-cards and set-cards! are the host's: they read and write the table,
;; or the position a search has lent (see search.scm).
(define (card-count slot) (length (get-cards slot)))
(define (empty-slot? slot) (null? (get-cards slot)))
(define (top-card slot)
  (let ((cards (get-cards slot))) (if (null? cards) #f (car cards))))

(define (add-card! slot card) (set-cards! slot (cons card (get-cards slot))))
(define (add-cards! slot cards) (set-cards! slot (append cards (get-cards slot))))

;; Takes the top card off slot and returns it; #f when the slot is empty.
(define (remove-card! slot)
  (let ((cards (get-cards slot)))
    (if (null? cards)
        #f
        (begin (set-cards! slot (cdr cards)) (car cards)))))

;; Takes the top n cards off slot (fewer when it holds fewer), top first.
(define (remove-cards! slot n)
  (let* ((cards (get-cards slot))
         (n (min n (length cards))))
    (set-cards! slot (list-tail cards n))
    (list-head cards n)))

(define (move-cards! from to n) (add-cards! to (remove-cards! from n)))

;; Turns up to n cards one at a time from the top of from face up onto to (a
;; stock dealing onto its waste); returns how many were turned.
(define (turn-cards! from to n)
  (let ((cards (remove-cards! from n)))
    (add-cards! to (reverse (map make-visible cards)))
    (length cards)))

;; Turns the whole of waste back over, face down, as the stock: the card first
;; turned onto the waste comes up first again.
(define (turn-waste-over! waste stock)
  (add-cards! stock (map make-face-down (reverse (get-cards waste))))
  (set-cards! waste '()))

;; Deals one card face up from the top of from onto each of piles in order,
;; while from has cards.
(define (deal-to-piles! from piles)
  (for-each (lambda (pile)
              (if (not (empty-slot? from))
                  (add-card! pile (make-visible (remove-card! from)))))
            piles))

;; Turns the top card of slot face up; #t when it was face down.
(define (flip-top-card! slot)
  (let ((card (top-card slot)))
    (if (and card (not (face-up? card)))
        (begin (set-cards! slot (cons (make-visible card) (cdr (get-cards slot))))
               #t)
        #f)))
(define (flip-tops! slots) (for-each flip-top-card! slots))

(define (face-down-count slot)
  (count-if (lambda (card) (not (face-up? card))) (get-cards slot)))
(define (empty-slots slots) (filter empty-slot? slots))
(define (total-cards slots) (sum (map card-count slots)))

;; The waste's cards that can come to its top before another card goes
;; home, where its top cards can only be set aside one to an empty place
;; and room such places are free: the top card and room cards under it.
(define (waste-in-reach waste room)
  (let ((cards (get-cards waste)))
    (list-head cards (min (length cards) (+ room 1)))))

;; Elements n, 2n, 3n, ... and the last of cards: those that come to the top
;; of the waste when they are dealt n at a time.
(define (dealt-tops cards n)
  (let loop ((cards cards) (i 1) (out '()))
    (cond ((null? cards) (reverse out))
          ((or (= (modulo i n) 0) (null? (cdr cards)))
           (loop (cdr cards) (+ i 1) (cons (car cards) out)))
          (else (loop (cdr cards) (+ i 1) out)))))

;; The cards that come to the top of waste if the player only deals from
;; stock, n at a time, from now on: the waste's top card, those of the rest
;; of this pass and, when again? (the waste may be turned over once more),
;; those of the next pass.
(define (cards-dealt-up stock waste n again?)
  (append (if (empty-slot? waste) '() (list (top-card waste)))
          (dealt-tops (get-cards stock) n)
          (if again?
              (dealt-tops (append (reverse (get-cards waste)) (get-cards stock)) n)
              '())))

;; Does some card of cards, turned face up, go home ((home-for card) is its
;; foundation, or #f) or onto the top card of one of piles, by (fits? card
;; top) with top #f for an empty pile?
(define (some-card-plays? cards home-for fits? piles)
  (any (lambda (card)
         (let ((card (make-visible card)))
           (or (home-for card)
               (any (lambda (pile) (fits? card (top-card pile))) piles))))
       cards))

;;; Foundations ---------------------------------------------------------------

;; The usual foundation: an ace on an empty pile, then up in suit, no wrap.
;; foundation-fits? takes the pile's top card, #f for an empty pile. A game
;; whose foundations build otherwise sets foundation-rule, when it loads, to
;; its own (rule card top): everything here that sends cards home follows it.
(define foundation-rule #f)
(define (foundation-fits? card top)
  (cond (foundation-rule (foundation-rule card top))
        (top (fits-up-in-suit? card top))
        (else (= (get-rank card) ace))))
(define (foundation-accepts? slot card) (foundation-fits? card (top-card slot)))

;; The first of foundations that takes card, or #f.
(define (foundation-for card foundations)
  (find (lambda (f) (foundation-accepts? f card)) foundations))

;; Where each suit goes home next, for games whose foundations build up in
;; suit from the ace: a pair of vectors by suit, the rank each suit needs
;; next and the foundation it goes onto (the first empty one for an ace).
;; A look-ahead reads it once per position instead of asking each
;; foundation of each card.
(define (foundation-needs foundations)
  (let ((need (make-vector 4 ace))
        (pile (make-vector 4 (find empty-slot? foundations))))
    (for-each (lambda (f)
                (let ((top (top-card f)))
                  (if top
                      (begin (vector-set! need (get-suit top) (+ (get-rank top) 1))
                             (vector-set! pile (get-suit top) f)))))
              foundations)
    (cons need pile)))

(define (all-cards-on? slots n) (= (total-cards slots) n))

;; Moves top cards of sources onto foundations, one at a time, while some top
;; card fits and (safe? card) allows it. Returns #t when a card moved.
(define (auto-play! sources foundations safe?)
  (let loop ((moved #f))
    (let ((from (find (lambda (s)
                        (let ((card (top-card s)))
                          (and card (face-up? card) (safe? card)
                               (foundation-for card foundations))))
                      sources)))
      (if from
          (begin (move-cards! from (foundation-for (top-card from) foundations) 1)
                 (loop #t))
          moved))))

;;; Moves ---------------------------------------------------------------------

(define (make-move from count to) (list from count to))
(define (move-from move) (car move))
(define (move-count move) (cadr move))
(define (move-to move) (caddr move))
;; The cards a move would carry, top first.
(define (move-cards move) (list-head (get-cards (move-from move)) (move-count move)))
(define (apply-move! move) (move-cards! (move-from move) (move-to move) (move-count move)))
;; The cards a move leaves on its source, top first.
(define (rest-after move) (list-tail (get-cards (move-from move)) (move-count move)))

;; The first move (from count to), trying sources, then counts, then targets
;; in order, for which (legal? from cards to) and (good? move) hold; or #f.
;; counts is a procedure giving, for a source slot, the counts to try.
(define (find-move sources counts targets legal? good?)
  (let try-sources ((sources sources))
    (if (null? sources)
        #f
        (let* ((from (car sources))
               (found
                (let try-counts ((ns (counts from)))
                  (if (null? ns)
                      #f
                      (let* ((cards (list-head (get-cards from) (car ns)))
                             (to (find (lambda (to)
                                         (and (not (= to from))
                                              (legal? from cards to)
                                              (good? (make-move from (car ns) to))))
                                       targets)))
                        (if to
                            (make-move from (car ns) to)
                            (try-counts (cdr ns))))))))
          (or found (try-sources (cdr sources)))))))

;; The counts and the test find-move takes most often: a slot's top card
;; alone, and every move.
(define (top-one slot) (if (empty-slot? slot) '() '(1)))
(define (any-move? move) #t)

;;; Moves by two clicks ----------------------------------------------------------

;; Games that pair or move cards by clicking one card and then another keep
;; the card picked by the first click here, as (slot card). It is not part of
;; the position: undo and redo leave it, and picked-slot checks it still holds.
(define picked #f)

;; The picked card's slot, while the card still lies on top of it.
(define (picked-slot)
  (and picked
       (equal? (top-card (car picked)) (cadr picked))
       (car picked)))

;; The usual button-released: when (legal? from cards to) holds, the cards
;; go onto to and (after-move!) brings the table up to date; #f otherwise,
;; and the engine puts them back.
(define (drop-cards! legal? after-move! from cards to)
  (and (legal? from cards to)
       (begin (add-cards! to cards)
              (after-move!)
              #t)))

;; A second click after picking a card does what dragging the picked card
;; onto the clicked slot would do.
(define (drop-picked! from to)
  (let ((card (remove-card! from)))
    (or (button-released from (list card) to)
        (begin (add-card! from card) #f))))

;;; Score and status message --------------------------------------------------

(define SCORE 0)
(define FLIP-COUNTER 0)          ; a counter games use for passes or redeals
(define STATUSBAR-MESSAGE "")

(define (get-score) SCORE)
(define (set-score! n) (set! SCORE n) (update-score n))
(define (add-to-score! n) (set-score! (+ SCORE n)))
(define (set-statusbar-message text)
  (set! STATUSBAR-MESSAGE text)
  (set-statusbar-message-c text))

;;; Saved state ---------------------------------------------------------------

;; Names of the game variables that undo and redo save and restore.
(define variable-list '())

;; (def-save-var name value) defines a global whose value belongs to the
;; position: it is saved before every move and restored by undo and redo.
(defmacro-public def-save-var (name value)
  `(begin (define-public ,name ,value)
          (if (not (memq ',name variable-list))
              (set! variable-list (append variable-list (list ',name))))))

;; Copies, so that a later change by the game cannot reach a saved state.
(define (save-variables names)
  (map (lambda (name) (copy-tree (eval name (current-module)))) names))
(define (restore-variables names values)
  (for-each (lambda (name value)
              (eval (list 'set! name (list 'quote (copy-tree value)))
                    (current-module)))
            names values))

;; data is what the engine saved: (score flip-counter message variables).
(define (undo-func data)
  (set-score! (car data))
  (set! FLIP-COUNTER (cadr data))
  (set-statusbar-message (caddr data))
  (restore-variables variable-list (cadddr data)))

(define (start-game)
  (update-score SCORE)
  (set-statusbar-message-c STATUSBAR-MESSAGE))

;;; Options -------------------------------------------------------------------

;; get-options returns a list of entries: (label value) is a check box;
;; entries between begin-exclusive and end-exclusive form a radio group.
(define (check-option label value) (list label value))
(define (radio-options . entries)
  (append (list 'begin-exclusive) entries (list 'end-exclusive)))

;; The value of the entry labelled label in an options list; #f when absent.
(define (option-value options label)
  (let ((entry (find (lambda (e) (and (pair? e) (equal? (car e) label)
                                      (pair? (cdr e))))
                     options)))
    (and entry (not (eq? (cadr entry) #f)))))

;;; Hints ---------------------------------------------------------------------

(define rank-names
  '("joker" "ace" "two" "three" "four" "five" "six" "seven" "eight" "nine"
    "ten" "jack" "queen" "king" "ace"))
(define suit-names '("clubs" "diamonds" "hearts" "spades"))

(define (rank-name rank)
  (if (and (>= rank 0) (< rank (length rank-names))) (list-ref rank-names rank) "card"))
(define (suit-name suit) (list-ref suit-names suit))
(define (card-name card)
  (if (= (get-rank card) joker)
      "the joker"
      (string-append "the " (rank-name (get-rank card)) " of "
                     (suit-name (get-suit card)))))

;; The hint forms the engine reads: a sentence, or "Move what onto where."
(define (hint-text text) (list 0 text))
(define (hint-move what where) (list 1 what where))

;; The hint where the game's own hint has no move to offer. That the game is
;; over is said only where its end test says so (game-ended?, the host's,
;; runs it as the engine does after a move); a hint that has nothing fresh
;; to offer in a game still in play says that instead.
(define no-moves-left-text "No moves are left. Undo some moves or start a new game.")
(define nothing-in-sight-text
  "Nothing useful is in sight, but the game can still go on: try a move of your own.")
(define (no-move-hint)
  (hint-text (if (game-ended?) no-moves-left-text nothing-in-sight-text)))

;; A hint for a move: names the lowest moving card and the target's top card,
;; or (slot-name target) when the target is empty. With two decks, a card
;; whose twin also lies face up somewhere says which pile it is in.
(define (hint-for-move move slot-name)
  (let ((from (move-from move)) (to (move-to move)))
    (hint-move (card-label (last (move-cards move)) from " from ")
               (if (empty-slot? to)
                   (slot-name to)
                   (card-label (top-card to) to " on ")))))

;; card's name, followed by joint and the name of slot when another face-up
;; card of the same rank and suit lies in another slot.
(define (card-label card slot joint)
  (if (face-up-twin? card slot)
      (string-append (card-name card) joint (pile-name slot))
      (card-name card)))

(define (face-up-twin? card slot)
  (let ((same? (lambda (c) (and (face-up? c) (= (get-rank c) (get-rank card))
                                (= (get-suit c) (get-suit card))))))
    (any (lambda (other) (and (not (= other slot)) (any same? (get-cards other))))
         (iota SLOT-COUNT))))

(define ordinal-names
  '("first" "second" "third" "fourth" "fifth" "sixth" "seventh" "eighth" "ninth"
    "tenth" "eleventh" "twelfth" "thirteenth" "fourteenth" "fifteenth" "sixteenth"))

;; "the third tableau pile", "the waste": the slot's role, counted among the
;; slots of that role from the first one added.
(define (pile-name slot)
  (let* ((roles (pile-types))
         (role (list-ref roles slot))
         (word (case role
                 ((tableau) "tableau pile")
                 ((freecell) "free cell")
                 (else (symbol->string role))))
         (same (count-if (lambda (r) (eq? r role)) roles))
         (nth (count-if (lambda (r) (eq? r role)) (list-head roles slot))))
    (cond ((= same 1) (string-append "the " word))
          ((< nth (length ordinal-names))
           (string-append "the " (list-ref ordinal-names nth) " " word))
          (else (string-append word " " (number->string (+ nth 1)))))))

;;; Lists ---------------------------------------------------------------------

(define (count-if pred items)
  (let loop ((items items) (n 0))
    (cond ((null? items) n)
          ((pred (car items)) (loop (cdr items) (+ n 1)))
          (else (loop (cdr items) n)))))

;; numbers, an ascending list, with n in its place: a slot among the slots a
;; card may go to, kept in the order of the slots.
(define (insert-in-order n numbers)
  (cond ((null? numbers) (list n))
        ((< n (car numbers)) (cons n numbers))
        (else (cons (car numbers) (insert-in-order n (cdr numbers))))))

;; Index of the first element equal? to item, or #f.
(define (position item items)
  (let loop ((items items) (i 0))
    (cond ((null? items) #f)
          ((equal? (car items) item) i)
          (else (loop (cdr items) (+ i 1))))))

(define (sum numbers) (apply + numbers))
