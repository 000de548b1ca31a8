#!/usr/bin/env bash
# The Windows installer under Wine: a silent install puts both programs in place, the installed
# veltro-cli.exe --version names the version built, and the silent uninstall leaves nothing of
# them behind: no file of the install folder, no Start-menu entry, no registry key.
# Usage: installer-under-wine.sh SETUP.exe VERSION (WINEPREFIX set)
set -euo pipefail
setup=$(readlink -f "$1")
version=$2
wine=${VELTRO_WINE:-wine}
: "${WINEPREFIX:?the Wine prefix to install into}"

# A folder of its own, so that nothing a user installed is touched.
folder='C:\veltro-installer-test'
unixFolder="$WINEPREFIX/drive_c/veltro-installer-test"
rm -rf "$unixFolder"

# What the prefix holds before, to compare with after: its files (Wine's own temporary and
# log files aside) and its registry keys.
snapshot() {
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path ./veltro-registry.reg -prune -o -path './users/*/Temp' -prune \
        -o -path './users/*/AppData/Local/Temp' -prune -o -print | sort)
    local root
    for root in HKLM HKCU; do
        "$wine" reg export "$root" "$registry" /y >/dev/null 2>&1
        iconv -f UTF-16LE -t UTF-8 "$registry" | tr -d '\r' | grep '^\[' | sort
    done
}
before=$(mktemp)
after=$(mktemp)
registry="$WINEPREFIX/drive_c/veltro-registry.reg"
trap 'rm -f "$before" "$after" "$registry"' EXIT
snapshot >"$before"

"$wine" "$setup" /S "/D=$folder" </dev/null >/dev/null 2>&1
for program in tevrak-x-veltro.exe veltro-cli.exe; do
    [ -f "$unixFolder/$program" ] || { echo "the install put no $program in $folder"; exit 1; }
done
echo "installed: $(cd "$unixFolder" && find . -type f | sort | tr '\n' ' ')"
[ -n "$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -iname '*Veltro*' -print -quit)" ] \
    || { echo "no Start-menu entry"; exit 1; }
"$wine" reg query 'HKCR\.veltro' >/dev/null 2>&1 || { echo ".veltro files are not associated"; exit 1; }

printed=$("$wine" "$unixFolder/veltro-cli.exe" --version </dev/null 2>&1 | tr -d '\r')
echo "installed veltro-cli.exe --version: $(echo "$printed" | tr '\n' ' ')"
[ "$(echo "$printed" | head -n 1)" = "veltro-cli $version" ] || { echo "not version $version"; exit 1; }

uninstaller=$(cd "$unixFolder" && ls -- *.exe | grep -iv -e '^tevrak-x-veltro.exe$' -e '^veltro-cli.exe$' | head -n 1)
[ -n "$uninstaller" ] || { echo "no uninstaller in $folder"; exit 1; }
"$wine" "$unixFolder/$uninstaller" /S </dev/null >/dev/null 2>&1
# The uninstaller runs a copy of itself from the temporary folder and returns at once.
for _ in $(seq 120); do [ -e "$unixFolder" ] || break; sleep 0.25; done
snapshot >"$after"
if ! diff "$before" "$after" >/dev/null; then
    echo "the uninstall left these behind (> ) or took these away (< ):"
    diff "$before" "$after" || true
    exit 1
fi
echo "uninstalled: nothing left"
