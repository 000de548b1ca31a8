#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each for SECONDS (default 60), starting from the seed corpus in fuzz/corpus/.
# Findings go to build-fuzz/findings/HARNESS/; the exit code is 1 when there is one.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
# Full paths: a harness may work in a folder of its own (a script saves beside it).
root=$(pwd)
build="$root/$(scripts/setup.sh --fuzz | tail -n 1)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for seeds in fuzz/corpus/*/; do
    harness=$(basename "$seeds")
    corpus="$build/corpus/$harness"
    findings="$build/findings/$harness"
    mkdir -p "$corpus" "$findings"
    # Scripts run within small limits of their own (see fuzz/FuzzScript.cpp and
    # fuzz/FuzzScriptJson.cpp): an input that needs much memory or time escaped them.
    bounds=(-rss_limit_mb=2048 -timeout=10)
    if [ "$harness" = Script ] || [ "$harness" = ScriptJson ]; then bounds=(-rss_limit_mb=512 -timeout=3); fi
    echo "== $harness: $seconds s"
    if ! "$build/fuzz/fuzz-$harness" -max_total_time="$seconds" "${bounds[@]}" -max_len=65536 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$root/$seeds" >"$build/fuzz-$harness.log" 2>&1; then
        echo "   finding: see $build/fuzz-$harness.log and $findings/"
        status=1
    fi
    grep -E "^stat::number_of_executed_units|^Done" "$build/fuzz-$harness.log" | sed 's/^/   /' || true
done
exit $status
