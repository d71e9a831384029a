#!/usr/bin/env bash
# The long soak: one copy of Vornik through 2,000 force stops, 1,000 flips of
# each switch, 500 help boxes and 200 popups; prints what the process holds
# before and after. Usage: scripts/soak.sh [divisor]  (1, the default, is the
# full run; the test run uses 100).
#
# It soaks the 32-bit product where Wine can run it (else the 64-bit build),
# with a private PulseAudio server, so that every clip is really played. It
# runs in a Wine of its own (build/wine-soak), so it can go on while the
# other tests run, and from copies of the programs, so a rebuild cannot pull
# them away under it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

export VORNIK_WINE_DIR="$root/build/wine-soak"
export VORNIK_SOAK_DIVISOR="${1:-1}"
source scripts/wine-env.sh
if vornik_wine32_available; then
  tests=win32 loader=$WINE32 exe=build/product/bin/Vornik.exe
else
  tests=win64 loader=$WINE exe=build/win64/bin/Vornik.exe
fi
scripts/build.sh product "$tests" >/dev/null
bin="$root/build/soak/bin"
mkdir -p "$bin"
cp "build/$tests/bin/soak_system_test.exe" "build/$tests/bin/fg_target.exe" "$bin/"
cp "$exe" "$bin/Vornik.exe"
export VORNIK_EXE_UNDER_TEST="Z:${bin//\//\\}\\Vornik.exe"
echo "soaking $exe ($tests tests)"

audio="/tmp/vornik-soak-audio"
bash tests/audio/audio_server.sh start "$audio"
export PULSE_SERVER="unix:$audio/native"
trap 'vornik_wine_down; bash tests/audio/audio_server.sh stop "$audio"' EXIT
vornik_sound_server_reachable && echo "sounds play into a private PulseAudio null sink"
vornik_wine_up
"$loader" "$bin/soak_system_test.exe"
