(display (model))
(display (controls))
(dump)
