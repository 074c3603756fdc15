;;; Straight Up: Canfield with the foundations built straight up from the
;;; aces. Thirteen cards wait in the reserve, four tableau piles build down in
;;; alternating colours without turning the corner, and the stock deals one
;;; card at a time with two redeals (or three at a time, redealt freely).

(load "canfield")

;;; Options: kept across deals, not saved with the position.
(define draw-three #f)   ; three cards per deal and unlimited redeals

(define (deal-size) (if draw-three 3 1))
(define (redeal-allowed?) (or draw-three (< FLIP-COUNTER 2)))

;; Thirteen to the reserve (the top one face up), one card face up on each
;; tableau pile, the rest to the stock; the foundations start empty.
(define (canfield-deal)
  (deal-face-down! reserve 12)
  (deal-face-up! reserve 1)
  (for-each (lambda (pile) (deal-face-up! pile 1)) tableau)
  (deal-rest-face-down! stock))

(define (base-rank) ace)
(define (tableau-builds? card onto) (fits-down-alternate? card onto))

(define (canfield-status)
  (set-statusbar-message
   (string-append "Reserve: " (number->string (card-count reserve))
                  "  Stock: " (number->string (card-count stock))
                  (if draw-three
                      ""
                      (string-append "  Redeals left: "
                                     (number->string (max 0 (- 2 FLIP-COUNTER))))))))

(define (get-options)
  (radio-options (check-option "Draw one" (not draw-three))
                 (check-option "Draw three" draw-three)))

(define (apply-options options)
  (set! draw-three (option-value options "Draw three")))

;; #f ends the game: it is won, or no card can be played and, dealing one,
;; no pass is left or no line of deals and moves brings a card home; dealing
;; three, as in Canfield, when no whole pass through the stock brings a play.
(define (game-over)
  (and (not (game-won?))
       (or (foundation-move)
           (and (not draw-three) (canfield-can-deal?)
                (or (reserve-to-tableau-move) (useful-tableau-move) (stock-card-home?)
                    (not (dealing-dead?))))
           (play-left?))
       #t))

;; The hint's order of moves.
(define (straight-up-rule-of-thumb)
  (or (foundation-move from-reserve?)
      (reserve-to-tableau-move)
      (foundation-move)
      (find-move (list waste) top-one tableau legal-in-place? any-move?)
      (find-move tableau tableau-counts tableau legal-in-place? empties-pile?)
      (useful-tableau-move)))

;; Once nothing more can be dealt, the hint follows the look-ahead's line.
(define (hint)
  (let ((move (and (not (game-ended?))
                   (if (canfield-can-deal?)
                       (straight-up-rule-of-thumb)
                       (or (foundation-move from-reserve?)
                           (foundation-move)
                           (endgame-move straight-up-rule-of-thumb))))))
    (if move
        (hint-for-move move canfield-slot-name)
        (hint-without-move))))

(set-lambda! 'game-over game-over)
(set-lambda! 'hint hint)
(set-lambda! 'get-options get-options)
(set-lambda! 'apply-options apply-options)
