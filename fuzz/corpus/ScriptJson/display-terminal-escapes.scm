(display "\x1b[31m‮ red")
