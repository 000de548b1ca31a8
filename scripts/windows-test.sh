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
# No debugger: a test program that crashes ends, and is a failure, rather than waiting for one.
export WINEPREFIX="$PWD/$build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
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
mkdir -p "$build/tests/results"
status=0
ctest --test-dir "$build" --output-on-failure --parallel 2 "$@" || status=$?

# The unit tests' own counts, from the results each gtest program wrote, and the Linux build's
# tests that the Windows run leaves out.
for program in veltro_model_tests veltro_tests; do "$linux/tests/$program" --gtest_list_tests; done \
    >"$build/tests/results/linux-tests.txt"
python3 - "$build/tests/results" <<'PY' || status=1
import pathlib, sys, xml.etree.ElementTree as ElementTree
results = pathlib.Path(sys.argv[1])
# A program that ended before writing its results (a crash) ran nothing that can be counted.
missing = [p for p in ("veltro_model_tests", "veltro_tests") if not (results / (p + ".xml")).is_file()]
for program in missing:
    print(f"{program}: no results: it ended before writing them")
linux, suite = set(), ""
for line in (results / "linux-tests.txt").read_text().splitlines():
    if not line.startswith(" "):
        suite = line.split()[0]
    else:
        linux.add(suite + line.split()[0])
run, failed, skipped = set(), 0, 0
for report in sorted(results.glob("*.xml")):
    suites = ElementTree.parse(report).getroot()
    cases = [(s.get("name") + "." + c.get("name"), c) for s in suites.iter("testsuite") for c in s.iter("testcase")]
    failures = sum(1 for _, c in cases if c.find("failure") is not None)
    skips = sum(1 for _, c in cases if c.find("skipped") is not None)
    print(f"{report.stem}: {len(cases)} tests run under Wine, {len(cases) - failures - skips} passed, "
          f"{failures} failed, {skips} skipped")
    run.update(name for name, _ in cases)
    failed, skipped = failed + failures, skipped + skips
    # What each failure said, here at the end where a log cut short in the middle still shows it.
    for name, case in cases:
        for failure in case.iter("failure"):
            print(f"FAILED {name}:")
            for line in (failure.get("message") or "").splitlines()[:40]:
                print("    " + line)
print(f"under Wine: {len(run)} run ({len(run - linux)} of them Windows' own), {len(run) - failed - skipped} passed, "
      f"{failed} failed, {skipped} skipped; {len(linux - run)} of the Linux build's {len(linux)} left out "
      f"(tests/windows/left-out.txt says why)")
sys.exit(1 if missing else 0)
PY
exit "$status"
