(set-clockwise! 1 #t)
(display (clockwise 1))
