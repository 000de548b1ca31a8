(control "1")
