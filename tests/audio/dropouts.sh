#!/usr/bin/env bash
# Where the gaps in recorded clips come from: plays SuccessClip <count> times
# through Wine's waveOut (build/win64/bin/clip_player.exe) and then the same
# samples through PulseAudio's own pacat, each recorded from the null sink as
# the sound tests record it, with <busy> busy loops running beside; and counts
# the underflows Wine's pulse driver reports.
#
#   tests/audio/dropouts.sh [count=20] [busy=1]
#
# Found (2026-12-12, 2 cores shared with other work, 2 busy loops, 20 clips):
# Wine's queue at the server is 25 ms (4800 bytes); 32 underflows besides the
# clips' ends, 1 clip split into two bursts, 3 stretched past 0.23 s, yet the
# sound time of every clip whole (0.186-0.194 s). pacat, the same samples
# through the same sink and recorder with a 25 ms queue: 20 whole clips, no
# gap. The recorder's latency (20 or 200 ms) changes nothing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
count=${1:-20}
busy=${2:-1}
script=$PWD/tests/audio/audio_server.sh
dir=$(mktemp -d /tmp/vornik-dropouts-XXXXXX)
loops=()
cleanup() {
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
  bash "$script" stop "$dir"
  rm -rf "$dir"
}
trap cleanup EXIT
source scripts/wine-env.sh
vornik_wine_up
bash "$script" start "$dir"
if [ -s "$dir/unavailable" ]; then cat "$dir/unavailable"; exit 1; fi
export PULSE_SERVER="unix:$dir/native"
for _ in $(seq "$busy"); do
  sh -c 'while :; do :; done' &
  loops+=($!)
done

# Per clip: the bursts the sound tests used to count (10 ms windows above
# -50 dBFS, joined across 50 ms), their span, and the sound time.
analyse() {
  python3 -W ignore - "$1" "$2" <<'PY'
import audioop, math, sys
data = open(sys.argv[1], 'rb').read()
def loud(frames):
    win = frames * 4
    return [20 * math.log10(max(audioop.rms(data[i:i + win], 2), 1) / 32768) > -50
            for i in range(0, len(data) - win, win)]
tens, twos = loud(441), loud(88)
clips = []
for i, l in enumerate(tens):
    if not l: continue
    if clips and i - clips[-1][-1] <= 25: clips[-1].append(i)
    else: clips.append([i])
split = stretched = 0
sounds = []
for c in clips:
    bursts = 1 + sum(1 for a, b in zip(c, c[1:]) if b - a > 6)
    span = (c[-1] + 1 - c[0]) * 0.01
    split += bursts > 1
    stretched += span > 0.23
    sounds.append(sum(twos[c[0] * 441 // 88:(c[-1] + 1) * 441 // 88 + 1]) * 88 / 44100)
print(f"{sys.argv[2]}: {len(clips)} clips heard, {split} split into bursts, "
      f"{stretched} longer than 0.23 s; sound time {min(sounds):.3f}-{max(sounds):.3f} s")
PY
}

bash "$script" record "$dir" "$dir/wine.raw"
WINEDEBUG=warn+pulse,trace+pulse "$WINE" build/win64/bin/clip_player.exe success "$count" 300 \
  2>"$dir/wine.trace" | awk '{print $6}' | sort -n | tail -1 | sed 's/^/slowest write to done: /'
bash "$script" stop-record "$dir"
analyse "$dir/wine.raw" "waveOut under Wine"
# Each stream underflows once as its clip ends; more are gaps. Wine asks for a
# queue (tlength) of 3 periods and is granted a little less.
underflows=$(grep -c 'pulse_underflow_callback' "$dir/wine.trace" || true)
echo "  Wine's pulse driver: $((underflows - count)) underflows besides each clip's last," \
  "$(grep -c 'prebuffering' "$dir/wine.trace" || true) runs of silence inserted after them;" \
  "queue asked/granted (bytes at 192000 per s): $(grep -m2 'dump_attr tlength' "$dir/wine.trace" \
  | sed 's/.*tlength: //' | paste -sd/)"

python3 - "$dir/success.pcm" <<'PY'
import struct, sys
b = open('src/assets/clips/success.wav', 'rb').read()
at = 12
while at + 8 <= len(b):
    size = struct.unpack('<I', b[at + 4:at + 8])[0]
    if b[at:at + 4] == b'data': open(sys.argv[1], 'wb').write(b[at + 8:at + 8 + size])
    at += 8 + size + (size & 1)
PY
bash "$script" record "$dir" "$dir/pacat.raw"
for _ in $(seq "$count"); do
  pacat --raw --format=s16le --rate=48000 --channels=2 --latency-msec=25 <"$dir/success.pcm"
  sleep 0.3
done
bash "$script" stop-record "$dir"
analyse "$dir/pacat.raw" "pacat, 25 ms queue"
