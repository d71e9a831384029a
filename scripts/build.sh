#!/usr/bin/env bash
# Configures and builds the given presets (default: native, product, win64,
# win32) without running their tests; the workflow presets of the same names
# also test (`cmake --workflow --preset win64`).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(native product win64 win32)
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
