#!/usr/bin/env bash
# Installs what the build needs (Debian 12, as root) and builds incrementally.
# Usage: scripts/setup.sh [--sanitize | --tsan | --fuzz]
# Progress goes to standard error; the last line on standard output names the build folder
# (build/, build-asan/, build-tsan/ or build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."
exec 3>&1 1>&2

packages=(
    build-essential cmake ninja-build pkg-config
    juce-modules-source libcurl4-openssl-dev libexpat1-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev libpng-dev libjpeg-dev zlib1g-dev
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev
    libgtest-dev libsimdjson-dev
    xvfb xdotool x11-utils imagemagick fonts-dejavu-core
    python3 python3-jsonschema openssl ca-certificates util-linux clang-format man-db bash-completion
    dpkg-dev file lintian desktop-file-utils appstream shared-mime-info
)

if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

build=build
options=()
if [ "${1:-}" = "--sanitize" ]; then
    build=build-asan
    options+=(-DVELTRO_SANITIZE=ON)
elif [ "${1:-}" = "--tsan" ]; then
    build=build-tsan
    options+=(-DVELTRO_TSAN=ON)
elif [ "${1:-}" = "--fuzz" ]; then
    build=build-fuzz
    options+=(-DVELTRO_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
fi
cmake --build "$build" --parallel "$(nproc)"
echo "$build" >&3
