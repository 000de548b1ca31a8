(set-control! 1 "note" 17 60)
