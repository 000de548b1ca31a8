; error: there is no control 4294967297
(mode 7)
(set-control! 4294967297 "note" 1 36)
