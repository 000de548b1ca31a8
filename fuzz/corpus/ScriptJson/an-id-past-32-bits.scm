(set-control! 4294967297 "cc" 1 7)
