(set-sustain! "x")
(display (sustain))
