#!/usr/bin/env bash
# veltro-cli's bash completion, as bash runs it: registered for the command, and what it
# offers for a few command lines. Usage: check_completion.sh COMPLETION_FILE
set -eu
completion="$1"
fail () { echo "completion: $*" >&2; exit 1; }

# The port names come from "veltro-cli ports": a stand-in on PATH prints two.
bin=$(mktemp -d)
# Files are offered from a folder of known files: one of each kind, and a folder.
files=$(mktemp -d)
trap 'rm -rf "$bin" "$files"' EXIT
mkdir "$files/sub"
touch "$files/take.jsonl" "$files/mine.veltro" "$files/stage.veltroset" "$files/tevrak_3x_fw.bin" "$files/card.svg"
cat >"$bin/veltro-cli" <<'PORTS'
#!/bin/sh
[ "$1" = ports ] && printf 'Outputs:\n  Tevrak 3X MIDI\n  Midi Through Port-0\nInputs:\n  Tevrak 3X MIDI\n'
PORTS
chmod +x "$bin/veltro-cli"
PATH="$bin:$PATH"

# shellcheck source=/dev/null
. "$completion"
cd "$files"
complete -p veltro-cli | grep -q -- '-F _veltro_cli veltro-cli' || fail "not registered: $(complete -p veltro-cli)"

# offers "WORDS..." EXPECTED: completes the line and compares, one word a line.
offers () {
    local expected="$1"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    # As in an interactive shell, where errexit is off: a compgen that finds nothing fails.
    set +e
    _veltro_cli
    set -e
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' ' -)
    [ "$got" = "$expected" ] || fail "'$*' offers '$got', not '$expected'"
}

offers "dump" veltro-cli du
offers "describe" veltro-cli des
offers "upgrade" veltro-cli help up
offers "--mode --model" veltro-cli dump --mo
offers "--emulate" veltro-cli send --em
offers "3 4 5 6 8" veltro-cli dump --model ""
offers "1 10 11" veltro-cli dump --mode 1
offers "cubase" veltro-cli send --mode cu
offers "pro\\ tools" veltro-cli send --mode pro
offers "normal sub take.jsonl upgrade" veltro-cli ports --emulate ""
offers "Tevrak\\ 3X\\ MIDI" veltro-cli send --port Tev
offers "--leave-upgrade-mode" veltro-cli upgrade --le
offers "" veltro-cli decode --model
offers "--mapping" veltro-cli monitor --map
offers "" veltro-cli monitor --count ""

# Files by what the option takes: recordings after --record and --emulate, mappings and
# setups as the operand and after --mapping, firmware after --file, cards after --out; folders
# always, once.
offers "sub take.jsonl" veltro-cli send --record ""
offers "sub take.jsonl" veltro-cli monitor --record ""
offers "normal sub take.jsonl upgrade" veltro-cli upgrade --emulate ""
offers "take.jsonl" veltro-cli send --emulate t
offers "mine.veltro stage.veltroset sub" veltro-cli send --mode 2 ""
offers "mine.veltro stage.veltroset sub" veltro-cli monitor --mapping ""
offers "sub tevrak_3x_fw.bin" veltro-cli upgrade --file ""
offers "mine.veltro stage.veltroset sub" veltro-cli diff ""
offers "mine.veltro stage.veltroset sub" veltro-cli diff mine.veltro ""
offers "mine.veltro stage.veltroset sub" veltro-cli card ""
offers "card.svg sub" veltro-cli card mine.veltro --out ""
offers "diff" veltro-cli help send di
echo "completion: sound"
