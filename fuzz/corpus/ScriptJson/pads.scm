; Buttons 1 to 8 send notes 36 to 43 on channel 10, in User Defined mode.
(mode "User Defined")
(define (pads id note)
  (if (<= id 8)
      (begin (set-control! id "note" 10 note)
             (pads (+ id 1) (+ note 1)))))
(pads 1 36)
(display (control 8)) (newline)
(save "pads" 'replace)
