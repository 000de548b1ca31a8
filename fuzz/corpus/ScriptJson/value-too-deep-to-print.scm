; error: nested too deeply to print
(define (nest n l) (if (= n 0) l (nest (- n 1) (cons l '()))))
(display (nest 10050 '()))
