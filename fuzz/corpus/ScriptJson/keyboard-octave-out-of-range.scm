(set-keyboard! (quote channel) 1 (quote octave) -9)
(display (keyboard))
