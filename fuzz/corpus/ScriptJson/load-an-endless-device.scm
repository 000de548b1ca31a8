(load "/dev/zero")
