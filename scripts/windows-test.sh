#!/usr/bin/env bash
# Runs the Windows build's tests under Wine (what scripts/windows.sh --test does, after the
# build): the unit tests, veltro-cli's output against the Linux build's, the HTTPS checks, the
# editor's window and the installer. CTest prints the summary; the gtest counts follow it.
# Usage: scripts/windows-test.sh [ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-windows
[ -f "$build/CTestTestfile.cmake" ] || { echo "no Windows build in $build/: run scripts/windows.sh" >&2; exit 1; }

# The Linux build: its veltro-cli is what the Windows one is compared with, and its test
# programs list every test, those the Windows run leaves out among them.
linux=$(scripts/setup.sh | tail -n 1)

# The test programs, which scripts/windows.sh leaves unbuilt.
cmake --build "$build" --parallel "$(nproc)" --target veltro_model_tests veltro_tests veltro_https_tests

# A Wine of the tests' own: its prefix, no debug chatter, no Mono or Gecko prompt.
export WINEPREFIX="$PWD/$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The unit tests' components take keys and clicks on a desktop: a private X server gives Wine one.
numberFile=$(mktemp)
Xvfb -displayfd 4 -screen 0 1280x800x24 -nolisten tcp 4>"$numberFile" </dev/null >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$numberFile" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$numberFile")"
rm -f "$numberFile"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making the Wine prefix $WINEPREFIX"
    wineboot --init </dev/null >/dev/null 2>&1
fi
# Wine's services start here, with their output away from CTest's: a wineserver first started
# by a test would hold CTest's output pipe open, and CTest would wait for it to end. One left by
# an earlier run is ended first, and wineboot's own is waited for.
wineserver -k </dev/null >/dev/null 2>&1 || true
wineserver -w </dev/null >/dev/null 2>&1 || true
wineserver -p </dev/null >/dev/null 2>&1
trap 'wineserver -k </dev/null >/dev/null 2>&1 || true; kill "$xvfb" 2>/dev/null || true' EXIT
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

rm -rf "$build/tests/results"
status=0
ctest --test-dir "$build" --output-on-failure --parallel 2 "$@" || status=$?

# The unit tests' own counts, from the results each gtest program wrote.
all=$(for program in veltro_model_tests veltro_tests; do "$linux/tests/$program" --gtest_list_tests; done | grep -c '^  ')
python3 - "$build/tests/results" "$all" <<'PY'
import pathlib, sys, xml.etree.ElementTree as ElementTree
results, all = pathlib.Path(sys.argv[1]), int(sys.argv[2])
run = failed = skipped = 0
for report in sorted(results.glob("*.xml")):
    suites = ElementTree.parse(report).getroot()
    tests, failures = int(suites.get("tests")), int(suites.get("failures")) + int(suites.get("errors", 0))
    skips = sum(1 for case in suites.iter("testcase") if case.find("skipped") is not None)
    print(f"{report.stem}: {tests} tests run under Wine, {tests - failures - skips} passed, {failures} failed, {skips} skipped")
    run, failed, skipped = run + tests, failed + failures, skipped + skips
print(f"under Wine: {run} run, {run - failed - skipped} passed, {failed} failed, {skipped} skipped; "
      f"{all - run} of the Linux build's {all} left out (tests/windows/left-out.txt says why)")
PY
exit "$status"
