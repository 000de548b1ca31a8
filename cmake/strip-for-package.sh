#!/bin/sh
# Strips a program as Debian's packaging does: the symbols a program does not need and the
# compiler's notes (.comment), which lintian names as unneeded.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
