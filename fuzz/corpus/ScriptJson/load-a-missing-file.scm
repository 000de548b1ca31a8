(load "missing.veltro")
