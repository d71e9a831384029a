#!/usr/bin/env bash
# Builds Vornik and the benchmark programs, runs the benchmark under the
# project's Wine and prints its tables (Markdown) on stdout; progress goes to
# stderr. Options are passed on: --quick for a short run while iterating,
# --runs N --block N --extra N --starts N --idle S --stops N for finer control,
# --only latency,startup,breakdown,idle,footprint for some sections.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

scripts/build.sh win64 product >&2
# The 32-bit floor and empty program, beside the product (not part of its build).
cmake --build --preset product --target bench_floor bench_empty >&2

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'),"\
  "$(awk '/^MemTotal/ {printf "%.0f", $2 / 1048576}' /proc/meminfo) GiB; $(uname -sr);"\
  "$(/usr/lib/wine/wine64 --version)."
echo "Load average at start: $(cut -d' ' -f1-3 /proc/loadavg)."

# Sound as a user has it: a private PulseAudio server with a null sink (the
# tests' own), when it is installed. Without one the clips are silent, and
# Wine's probe of its audio drivers is all that sound costs.
audio_dir=/tmp/vornik-bench-audio-$(echo "$root" | md5sum | cut -c1-12)
stop_all() {
  vornik_wine_down
  bash tests/audio/audio_server.sh stop "$audio_dir" || true
}
source scripts/wine-env.sh
trap stop_all EXIT
if command -v pulseaudio >/dev/null && bash tests/audio/audio_server.sh start "$audio_dir"; then
  export PULSE_SERVER="unix:$audio_dir/native"
  echo "Sound: a private PulseAudio server with a null sink."
else
  echo "Sound: no sound server; the clips are silent."
fi
echo

vornik_wine_up
# Without a sound server Wine's probe of ALSA prints its errors: not ours.
"$WINE" build/win64/bin/vornik_bench.exe "$@" 2> >(grep --line-buffered -v '^ALSA lib' >&2)
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)."
