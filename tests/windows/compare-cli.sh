#!/usr/bin/env bash
# Runs each command line of the table below with the Linux build's veltro-cli and with the
# Windows build's under Wine, in folders holding the same files, and compares standard output,
# standard error and the exit code. Windows ends lines with CRLF and names the folder as a
# drive path: both are taken out before comparing, nothing else.
# Usage: compare-cli.sh LINUX-VELTRO-CLI WINDOWS-VELTRO-CLI.exe
set -euo pipefail
linux=$(readlink -f "$1")
windows=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
source=$(readlink -f "$here/../..")
wine=${VELTRO_WINE:-wine}
export LC_ALL=C.UTF-8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The files the command lines use, made by the Linux build so both runs read the same bytes.
seed="$work/seed"
mkdir -p "$seed"
(
    cd "$seed"
    "$linux" script -e '(save "cubase.veltro")' 2>/dev/null
    "$linux" script -e '(begin (mode 7) (set-control! 1 "cc" 2 10) (save "user.veltro"))' 2>/dev/null
    cp cubase.veltro "nöte-ünïcode.veltro"
    "$linux" dump user.veltro >user.txt
    cp "$source/tests/recordings/tevrak_3x_fw_replay.bin" tevrak_3x_fw_replay.bin
    cp "$source/tests/recordings/send-user-defined.jsonl" send-user-defined.jsonl
    cp "$source/tests/regressions/mapping/not-utf8.veltro" not-utf8.veltro
    printf '<map version="1"><mode' >cut.veltro
    printf '(define (twice x) (* 2 x))\n(display (twice 21))\n(newline)\n(mode "logic")\n(save "logic.veltro")\n' \
        >program.scm
    printf '(display "fine")\n(car 5)\n' >failing.scm
)

# One command line a row, as bash words; "< FILE" at the end feeds FILE on standard input.
cases=(
    "describe cubase.veltro"
    "describe --json user.veltro"
    "describe --model 8 cubase.veltro"
    "describe nöte-ünïcode.veltro"
    "describe --json nöte-ünïcode.veltro"
    "describe mïssing-ünï.veltro"
    "script -e '(display \"Grüße, Ωμέγα ✓\")'"
    "dump"
    "dump --mode 8"
    "dump --model 5 --mode logic"
    "dump user.veltro"
    "decode user.txt"
    "decode - < user.txt"
    "decode --json user.txt"
    "diff cubase.veltro user.veltro"
    "diff --json cubase.veltro user.veltro"
    "diff cubase.veltro nöte-ünïcode.veltro"
    "ports --emulate normal"
    "ports --emulate upgrade --model 5"
    "ports --json --emulate normal --model 8"
    "send --port 'tevrak 3x' --emulate normal user.veltro"
    "send --json --port 'Tevrak 3X MIDI' --emulate normal --mode 2"
    "send --port Tevrak --emulate send-user-defined.jsonl user.veltro"
    "firmware-dump tevrak_3x_fw_replay.bin"
    "upgrade --file tevrak_3x_fw_replay.bin --yes --emulate normal"
    "script program.scm"
    "script - < program.scm"
    "script -e '(list 1 \"two\" (quote three))'"
    "script --json failing.scm"
    "script failing.scm"
    "help send diff"
    "dump --help"
    "dump --mode cubse"
    "describe missing.veltro"
    "describe cut.veltro"
    "dump not-utf8.veltro"
    "describe --json missing.veltro"
    "send --emulate normla"
    "ports --port a --port b"
    "frobnicate"
    ""
)

# The Windows form of a folder, as the program names it: Z:\tmp\... under Wine.
windowsPath() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

run() { # name program folder words
    local name=$1 program=$2 folder=$3 words=$4 input=/dev/null
    if [[ $words =~ ^(.*)\ \<\ ([^ ]+)$ ]]; then
        words=${BASH_REMATCH[1]}
        input=$folder/${BASH_REMATCH[2]}
    fi
    local status=0
    (
        cd "$folder"
        eval "set -- $words"
        if [ "$name" = windows ]; then
            exec "$wine" "$program" "$@"
        else
            exec "$program" "$@"
        fi
    ) <"$input" >"$folder.out" 2>"$folder.err" || status=$?
    echo "$status" >"$folder.status"
}

# The folders' names are as long in both forms ("/tmp/.../lnx" and "Z:\tmp\...\w"), so that text
# wrapped at 80 columns around a file name breaks at the same place.
linuxFolder=$work/lnx
windowsFolder=$work/w
windowsName=$(windowsPath "$windowsFolder")
failed=0
number=0
for words in "${cases[@]}"; do
    number=$((number + 1))
    rm -rf "$linuxFolder" "$windowsFolder"
    cp -r "$seed" "$linuxFolder"
    cp -r "$seed" "$windowsFolder"
    run linux "$linux" "$linuxFolder" "$words"
    run windows "$windows" "$windowsFolder" "$words"

    # Each folder's name becomes FOLDER; Windows' line ends go.
    for part in out err; do
        FROM="$linuxFolder/" perl -pe 's/\Q$ENV{FROM}\E/FOLDER\//g' <"$linuxFolder.$part" >"$linuxFolder.$part.seen"
        # JSON writes the name with each backslash doubled.
        FROM="$windowsName\\" perl -pe 's/\r//g; s/\Q$ENV{FROM}\E/FOLDER\//g; (my $json = $ENV{FROM}) =~ s/\\/\\\\/g; s/\Q$json\E/FOLDER\//g' \
            <"$windowsFolder.$part" >"$windowsFolder.$part.seen"
    done
    verdict=same
    for part in out err; do
        if ! cmp -s "$linuxFolder.$part.seen" "$windowsFolder.$part.seen"; then
            verdict=differs
            echo "--- veltro-cli $words: standard $part differs (Linux, then Windows)"
            diff "$linuxFolder.$part.seen" "$windowsFolder.$part.seen" | head -20 || true
        fi
    done
    if [ "$(cat "$linuxFolder.status")" != "$(cat "$windowsFolder.status")" ]; then
        verdict=differs
        echo "--- veltro-cli $words: exit code $(cat "$linuxFolder.status") on Linux, $(cat "$windowsFolder.status") on Windows"
    fi
    # What a command wrote into its folder is compared too (a script's save, a mapping).
    if ! diff -r "$linuxFolder" "$windowsFolder" >/dev/null; then
        verdict=differs
        echo "--- veltro-cli $words: the files it wrote differ"
        diff -r "$linuxFolder" "$windowsFolder" | head -5 || true
    fi
    printf '%2d %-8s veltro-cli %s (exit %s)\n' "$number" "$verdict" "$words" "$(cat "$linuxFolder.status")"
    [ "$verdict" = same ] || failed=$((failed + 1))
done

if [ "$failed" -gt 0 ]; then
    echo "$failed of ${#cases[@]} command lines print otherwise on Windows"
    exit 1
fi
echo "all ${#cases[@]} command lines print the same on Linux and on Windows"
