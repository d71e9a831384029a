#!/usr/bin/env bash
# Builds Vornik and starts it under Wine, in a Wine virtual desktop that shows a
# taskbar with the notification area: the 32-bit product where this machine
# runs 32-bit programs, else the 64-bit build. Uses $DISPLAY when there is
# one, else a private Xvfb whose screen a screenshot shows, e.g.
#   import -display <display> -window root screen.png
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

scripts/install-deps.sh
export VORNIK_WINE_DIR="$root/build/wine-desktop"
export VORNIK_DISPLAY=inherit
source scripts/wine-env.sh
vornik_pick_exe
scripts/build.sh "$VORNIK_PRESET" >/dev/null
vornik_wine_up_with_taskbar

target="$root/build/run"
mkdir -p "$target"
cp "$VORNIK_EXE" "$target/Vornik.exe"
echo "Starting $VORNIK_WHICH (a copy in build/run/, where its config.ini goes)."
echo "It runs on display $DISPLAY, in Wine's virtual desktop (1024x768)."
echo "Its icon is in the desktop's notification area: right-click it for the menu."
vornik_sound_server_reachable ||
  echo "No sound server is reachable (pactl info finds none): Vornik's sounds will be silent."
echo "Control+Windows+Escape (or the menu's exit item) quits; a screenshot:"
echo "  import -display $DISPLAY -window root vornik.png"
status=0
"$VORNIK_LOADER" "$target/Vornik.exe" || status=$?
echo "Vornik ended with exit code $status."
