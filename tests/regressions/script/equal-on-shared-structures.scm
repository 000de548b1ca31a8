; error: step limit
(define (shared n) (if (= n 0) '() (let ((half (shared (- n 1)))) (cons half half))))
(equal? (shared 64) (shared 64))
