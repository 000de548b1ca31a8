#!/usr/bin/env bash
# Installs, builds and starts the program (it needs a display).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(scripts/setup.sh | tail -n 1)
exec "$build/app/tevrak-x-veltro" "$@"
