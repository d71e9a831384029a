#!/usr/bin/env bash
# Checks the dependency rule of the sources, builds everything and runs every
# test: the native unit tests under the sanitizers, then the Windows tests
# under Wine in both bitnesses (the 32-bit ones drive the product exe itself),
# then fuzzes the file parsers.
# Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

status=0
# The dependency rule of src/: first, since it needs no build.
scripts/check-layout.sh || status=1

scripts/install-deps.sh
scripts/build.sh native product win64 win32

source scripts/wine-env.sh
trap vornik_wine_down EXIT
# Wine's helper processes start here, before ctest, so that none of them holds
# ctest's output pipe open.
vornik_wine_up
# winerun lists here each test program that Wine failed to start and that was
# started once more; ctest would show that only for a failing test.
export VORNIK_WINE_RESTARTS="$root/build/wine-restarts.log"
: >"$VORNIK_WINE_RESTARTS"

ctest --preset native || status=1
echo "== 64-bit tests: the system tests drive build/win64/bin/Vornik.exe"
ctest --preset win64 || status=1
if vornik_wine32_available; then
  echo "== 32-bit tests: the system tests drive the product, build/product/bin/Vornik.exe"
  ctest --preset win32 || status=1
else
  echo "SKIPPED: the 32-bit product's runtime tests: this machine cannot run 32-bit programs, so Wine has no 32-bit side (see scripts/install-deps.sh)"
fi
# The release zip and its exe, built twice from two copies of the tree.
tests/release/reproducible.sh || status=1
# A short fuzzing run of the WAV and ICO parsers and the INI editor (scripts/fuzz.sh
# alone runs longer).
scripts/fuzz.sh 30 || status=1

if [ -s "$VORNIK_WINE_RESTARTS" ]; then
  echo "MACHINE CONDITION: Wine failed to start these test programs; each was started once more:"
  cat "$VORNIK_WINE_RESTARTS"
else
  echo "Wine started every test program at the first try."
fi
exit $status
