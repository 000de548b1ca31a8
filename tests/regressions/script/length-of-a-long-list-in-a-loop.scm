; error: step limit
(define (build n l) (if (= n 0) l (build (- n 1) (cons n l))))
(define l (build 20000 '()))
(define (count) (length l) (count))
(count)
