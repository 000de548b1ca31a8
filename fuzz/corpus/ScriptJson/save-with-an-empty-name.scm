; error: is empty
(save "")
