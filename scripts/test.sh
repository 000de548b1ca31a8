#!/usr/bin/env bash
# Installs, builds and runs every test; CTest prints the summary.
# Usage: scripts/test.sh [--sanitize | --tsan]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(scripts/setup.sh "$@" | tail -n 1)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
if [ "${1:-}" != "--tsan" ]; then
    ctest --test-dir "$build" --output-on-failure --parallel 2
    exit
fi

# A race ends the process that saw it. Its report goes to a file of its own, so that a race in
# a program a test started with its standard error closed is seen too. ThreadSanitizer waits a
# second at each exit for late races; a tenth is as good for them and leaves the tests that
# time how soon a signal ends a program timing the program.
reports="$PWD/$build/tsan-reports"
rm -rf "$reports"
mkdir -p "$reports"
options="halt_on_error=1 second_deadlock_stack=1 atexit_sleep_ms=100"
export TSAN_OPTIONS=${TSAN_OPTIONS:-$options suppressions=$PWD/tests/tsan.supp log_path=$reports/report}
status=0
ctest --test-dir "$build" --output-on-failure --parallel 2 || status=$?
if [ -n "$(ls -A "$reports")" ]; then
    cat "$reports"/* >&2
    echo "ThreadSanitizer reported the above; each report is a file in $reports" >&2
    status=1
fi
exit "$status"
