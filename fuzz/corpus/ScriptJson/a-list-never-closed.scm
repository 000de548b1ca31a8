(display (control 1)
