#!/usr/bin/env bash
# Builds Vornik and starts it under Wine, in a Wine virtual desktop that shows a
# taskbar with the notification area: the 32-bit product where this machine
# runs 32-bit programs, else the 64-bit build. Uses $DISPLAY when there is
# one, else a private Xvfb whose screen a screenshot shows, e.g.
#   import -display <display> -window root screen.png
# When Vornik ends, so do the Wine it ran in and the private Xvfb; on the
# user's own display the desktop stays open, to be closed by hand.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

scripts/install-deps.sh
export VORNIK_WINE_DIR="$root/build/wine-desktop"
export VORNIK_DISPLAY=inherit
users_display=${DISPLAY:-}
source scripts/wine-env.sh
vornik_pick_exe
scripts/build.sh "$VORNIK_PRESET" >/dev/null
if [ -z "$users_display" ]; then
  # Also on Control+C: the private display and this prefix's wineserver go.
  trap vornik_wine_down EXIT
fi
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
if [ -n "$users_display" ]; then
  echo "Wine's desktop stays open on $DISPLAY; to end it and its wineserver:"
  echo "  WINEPREFIX=$WINEPREFIX $WINESERVER -k"
fi
