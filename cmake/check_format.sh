#!/usr/bin/env bash
# Fails when a source file of ours is not laid out as .clang-format says.
# Usage: check_format.sh SOURCE_DIR
set -euo pipefail
cd "$1"
status=0
while IFS= read -r file; do
    if ! clang-format --style=file --dry-run --Werror "$file" 2>/dev/null; then
        echo "not formatted: $file (run: clang-format -i $file)"
        status=1
    fi
done < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
[ $status -eq 0 ] && echo "every source file is formatted"
exit $status
