(define reached 1)
(list 1 2
  "a string"
  (3 . 4 5))
