#!/bin/sh
# The manual pages as man formats them: no warning, and the sections a reader looks for.
# Usage: check_manual.sh PAGE...
set -eu
fail () { echo "manual: $*" >&2; exit 1; }
for page in "$@"; do
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
    text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
    for section in NAME SYNOPSIS DESCRIPTION FILES "SEE ALSO"; do
        printf '%s\n' "$text" | grep -q "^$section" || fail "$page has no $section"
    done
done
echo "manual: sound"
