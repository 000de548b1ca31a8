(mode 99)
