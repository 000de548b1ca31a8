#!/usr/bin/env bash
# The Windows editor under Wine on an Xvfb server, as a user starts it: its main window
# is drawn (a screenshot of it holds the many colours of the surface, not one of a blank
# window), and Escape quits it with the session written under %APPDATA% in the Wine prefix.
# Usage: window-under-wine.sh EDITOR.exe SCREENSHOT.png (WINEPREFIX set)
set -euo pipefail
editor=$(readlink -f "$1")
shot=$2
wine=${VELTRO_WINE:-wine}
: "${WINEPREFIX:?the Wine prefix the editor runs in}"

xvfb=
app=
cleanup() {
    [ -z "$app" ] || kill "$app" 2>/dev/null || true
    [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null; } || true
}
trap cleanup EXIT

# The display Wine already draws on (scripts/windows-test.sh gives its run one), or a private
# one, at a number nobody uses, as Xvfb itself picks it.
if [ -z "${DISPLAY:-}" ]; then
    numberFile=$(mktemp)
    Xvfb -displayfd 4 -screen 0 1280x800x24 -nolisten tcp 4>"$numberFile" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$numberFile" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$numberFile")"
    rm -f "$numberFile"
fi

# The session of the prefix's user, where the Windows build keeps it.
users="$WINEPREFIX/drive_c/users"
rm -rf "$users"/*/AppData/Roaming/ZelvorAudio

started=$(date +%s%N)
"$wine" "$editor" >/dev/null 2>&1 </dev/null &
app=$!
window=
for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^Tevrak X Veltro' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no main window within 30 s"; exit 1; }
echo "main window after $((($(date +%s%N) - started) / 1000000)) ms: $(xdotool getwindowname "$window")"

# Drawn: the surface, its boxes and legends give hundreds of colours; a window that was never
# painted is one colour.
colours=0
for _ in $(seq 20); do
    sleep 0.5
    import -window "$window" "$shot"
    colours=$(convert "$shot" -format %k info:)
    [ "$colours" -ge 64 ] && break
done
echo "screenshot $shot: $(identify -format '%wx%h' "$shot"), $colours colours"
[ "$colours" -ge 64 ] || { echo "the window is not drawn"; exit 1; }

for _ in $(seq 8); do
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --window "$window" Escape 2>/dev/null || true
    xdotool keyup Escape 2>/dev/null || true
    for _ in $(seq 20); do kill -0 "$app" 2>/dev/null || break; sleep 0.25; done
    kill -0 "$app" 2>/dev/null || break
done
if kill -0 "$app" 2>/dev/null; then
    echo "Escape did not quit the editor"
    exit 1
fi
wait "$app" || { echo "the editor ended with $?"; app=; exit 1; }
app=

session=$(ls "$users"/*/AppData/Roaming/ZelvorAudio/Tevx/Tevx.conf 2>/dev/null | head -n 1) || true
[ -n "$session" ] || { echo "no session under %APPDATA%\\ZelvorAudio\\Tevx after the quit"; exit 1; }
[ -s "$session" ] || { echo "$session is empty"; exit 1; }
echo "session written: ${session#"$WINEPREFIX/"} ($(stat -c %s "$session") bytes)"
