#!/bin/sh
# Every shared library and font file the packaged program opens while it runs belongs to a
# package that the Debian package's Depends names, or that one of those pulls in. The window
# is started from the unpacked package on a private Xvfb server and the libraries and fonts
# it has mapped (/proc/PID/maps) read once it shows; veltro-cli's catalogue
# request, sent to a closed port on this machine, shows what the first download opens
# (libcurl, through dlopen). Needs the .deb that package_check builds.
set -eu
build="$1"
version="$2"
deb="$build/tevrak-x-veltro_${version}_amd64.deb"
scratch=$(mktemp -d)
xvfb=0
app=0
# The program writes its session into the scratch home when it is ended, so it must be gone
# before that home is removed; one that does not end within ten seconds is killed.
stop () {
    kill "$1" 2>/dev/null || return 0
    # Its sleep must not hold the test's output open once the watchdog is stopped.
    (sleep 10; kill -9 "$1") >/dev/null 2>&1 &
    watchdog=$!
    wait "$1" 2>/dev/null || true
    kill "$watchdog" 2>/dev/null || true
}
cleanup () {
    [ "$app" -gt 0 ] && stop "$app"
    [ "$xvfb" -gt 0 ] && stop "$xvfb"
    rm -rf "$scratch"
}
trap cleanup EXIT
fail () { echo "package libraries: $*" >&2; exit 1; }

[ -f "$deb" ] || fail "no $deb (package_check builds it)"
dpkg -x "$deb" "$scratch/root"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends" | grep -qE '(^|, )libcurl4( |,|$)' || fail "Depends lacks libcurl4, opened only at the first download: $depends"

# The names a Depends field gives, every alternative of an or-group included.
names_of () { echo "$1" | tr ',|' '\n\n' | sed -e 's/(.*)//' -e 's/:any//' -e 's/ //g' | grep -v '^$' || true; }

# The packages the Depends pull in on this machine: each installed package named, or the
# installed packages providing a name, and all they depend on in turn.
dpkg-query -W -f='${Package} ${Provides}\n' | sed -e 's/([^)]*)//g' -e 's/,//g' >"$scratch/provides"
: >"$scratch/closure"
pending=$(names_of "$depends")
while [ -n "$pending" ]; do
    next=""
    for name in $pending; do
        for package in $(awk -v n="$name" '$1 == n { print $1; next } { for (i = 2; i <= NF; i++) if ($i == n) print $1 }' \
                             "$scratch/provides" | sort -u); do
            grep -qx "$package" "$scratch/closure" && continue
            echo "$package" >>"$scratch/closure"
            next="$next $(names_of "$(dpkg-query -W -f='${Depends}, ${Pre-Depends}' "$package")")"
        done
    done
    pending=$next
done

# The package a file of this machine belongs to, whichever of its names dpkg recorded.
owner () {
    for path in "$1" "$(readlink -f "$1")" "$(echo "$1" | sed 's|^/usr/lib/|/lib/|')" \
                "$(echo "$1" | sed 's|^/lib/|/usr/lib/|')"; do
        found=$(dpkg -S "$path" 2>/dev/null | sed 's/:.*//' | head -n 1) || true
        [ -n "$found" ] && { echo "$found"; return; }
    done
}

checked=0
check_files () {
    sort -u "$1" >"$1.sorted"
    while read -r file; do
        case "$file" in "$scratch"/*) continue ;; esac
        package=$(owner "$file")
        [ -n "$package" ] || fail "$file, opened by the $2, belongs to no package"
        grep -qx "${package%%:*}" "$scratch/closure" \
            || fail "$file, opened by the $2, is in $package, which Depends ($depends) does not pull in"
        checked=$((checked + 1))
    done <"$1.sorted"
}

# The window, on a server of its own, with its own folders.
display=":$((300 + $$ % 300))"
Xvfb "$display" -screen 0 1280x800x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
mkdir -p "$scratch/home/run"
chmod 700 "$scratch/home/run"
for i in $(seq 100); do DISPLAY=$display xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache" \
    XDG_RUNTIME_DIR="$scratch/home/run" DISPLAY=$display "$scratch/root/usr/bin/tevrak-x-veltro" >/dev/null 2>&1 &
app=$!
for i in $(seq 150); do
    [ -n "$(DISPLAY=$display xdotool search --onlyvisible --name . 2>/dev/null)" ] && break
    kill -0 "$app" 2>/dev/null || fail "the packaged program ended before its window showed"
    sleep 0.2
done
[ -n "$(DISPLAY=$display xdotool search --onlyvisible --name . 2>/dev/null)" ] || fail "no window showed"
sleep 1 # the first paint, with its fonts
# FreeType maps the font files it draws with, so they are in the maps too.
awk '$6 ~ /\.so([.]|$)|\.(ttf|otf|ttc|pfb)$/ { print $6 }' "/proc/$app/maps" >"$scratch/window-files"
grep -q 'libX11\.so' "$scratch/window-files" || fail "the window's libraries were not read: no libX11"
grep -qE '\.(ttf|otf|ttc|pfb)$' "$scratch/window-files" || fail "the window's fonts were not read: none mapped"
check_files "$scratch/window-files" "window"

# The first download: every library the dynamic loader opens, dlopen included.
LD_DEBUG=files LD_DEBUG_OUTPUT="$scratch/loader" HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" \
    "$scratch/root/usr/bin/veltro-cli" catalogue --server-url https://127.0.0.1:9/ >/dev/null 2>&1 || true
sed -n 's/.*calling init: \(.*\)$/\1/p' "$scratch"/loader.* | grep '\.so' >"$scratch/download-libraries" || true
grep -q 'libcurl\.so' "$scratch/download-libraries" || fail "the catalogue request opened no libcurl"
check_files "$scratch/download-libraries" "first download"

echo "package libraries: $checked files opened by the program all come with what Depends pulls in"
