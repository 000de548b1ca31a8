#!/bin/sh
# What each program may not carry: the program no emulated unit; the command-line tool and
# the benchmarks none of the wizard's windows (they run the upgrade engine without a display),
# and the command-line tool nothing of JUCE's windows at all (its printed card paints with
# JUCE's graphics, into an image in memory).
set -eu
windows="juce::(Component|Desktop|AlertWindow|LookAndFeel|TopLevelWindow|DialogWindow|ComponentPeer)\b"
windowing="juce::(Component|Graphics|Desktop|AlertWindow|LookAndFeel|Image|Font|Typeface|TopLevelWindow|DialogWindow|ComponentPeer)\b"
build="$1"
status=0
refuse () # binary pattern what
{
    if nm -C "$1" | grep -E "$2" >/dev/null; then
        echo "$1 contains $3" >&2
        status=1
    fi
}
refuse "$build/app/tevrak-x-veltro" "EmulatedTevrakUnit" "the emulated unit"
for tool in "$build/cli/veltro-cli" "$build"/bench/veltro-bench-*; do
    refuse "$tool" "zelvor::(FirmwareUpgradeComponent|DeviceSelectComponent|FirmwareSelectComponent)" "a wizard window"
done
refuse "$build/cli/veltro-cli" "$windows" "JUCE's windows"
# The upgrade engine's library uses nothing of JUCE's windows or graphics.
if nm -C -u "$build/upgrader/libveltro_upgrader.a" \
    | grep -E "$windowing" >/dev/null; then
    echo "the upgrade engine's library uses JUCE's windows or graphics" >&2
    status=1
fi
exit $status
