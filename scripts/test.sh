#!/usr/bin/env bash
# Checks the dependency rule of the sources, builds everything and runs every
# test: the native unit tests under the sanitizers, then the Windows tests
# under Wine in both bitnesses side by side (the 32-bit ones drive the product
# exe itself), then the release check and a short fuzzing of the file parsers.
#
# A test that cannot run a case here reports a skip with a reason id
# (tests/support/skips.h); the skips are listed at the end, and any whose id
# is not in VORNIK_ALLOW_SKIPS (comma-separated) fails the run.
# Arguments go to both Windows suites' ctest (scripts/test.sh -R sound).
# Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

suite_args=("$@")
status=0
phases=()
phase_started=$SECONDS
# Ends the phase that ran since the last call, under the name given.
phase_done() {
  phases+=("$(printf '%5d s  %s' $((SECONDS - phase_started)) "$1")")
  phase_started=$SECONDS
}
# The dependency rule of src/: first, since it needs no build.
scripts/check-layout.sh || status=1
phase_done "dependency rule"

scripts/install-deps.sh
phase_done "packages"
scripts/build.sh native product win64 win32
phase_done "build"

# Every skip of this run, one line each: "<test>: <reason id>: <why>".
export VORNIK_SKIP_LOG="$root/build/skips.log"
: >"$VORNIK_SKIP_LOG"
# winerun lists here each test program that Wine failed to start and that was
# started once more; ctest would show that only for a failing test.
export VORNIK_WINE_RESTARTS="$root/build/wine-restarts.log"
: >"$VORNIK_WINE_RESTARTS"

# Each bitness's suite in a Wine of its own (prefix, wineserver, Xvfb, audio
# server: hotkeys, the single-instance event, the Startup folder and the tray
# belong to one wineserver and one display), so the two run side by side.
wine_dir() { echo "$root/build/$1/wine"; }
suite_down() {
  (export VORNIK_WINE_DIR; VORNIK_WINE_DIR=$(wine_dir "$1")
   source scripts/wine-env.sh; vornik_wine_down)
}
trap 'suite_down win64; suite_down win32' EXIT
# Runs one suite, its output to build/<preset>/suite.log. Wine's helper
# processes start before ctest, so that none of them holds ctest's output
# pipe open.
run_suite() {
  local preset=$1
  (
    export VORNIK_WINE_DIR; VORNIK_WINE_DIR=$(wine_dir "$preset")
    source scripts/wine-env.sh
    vornik_wine_up
    ctest --preset "$preset" "${suite_args[@]}"
  ) >"build/$preset/suite.log" 2>&1
}

ctest --preset native 2>&1 | tee build/native/suite.log || status=1
phase_done "native unit tests"

suites=(win64)
if (source scripts/wine-env.sh; vornik_wine32_available); then
  suites+=(win32)
else
  echo "scripts/test.sh: no-32-bit: the 32-bit product's runtime tests (the win32 suite) did not run: this machine cannot run 32-bit programs, so Wine has no 32-bit side (see scripts/install-deps.sh)" >>"$VORNIK_SKIP_LOG"
fi
# The checks that need no Wine run beside the suites, which mostly wait: the
# release zip and its exe, built twice from two copies of the tree; then a
# short fuzzing run of the WAV and ICO parsers and the INI editor
# (scripts/fuzz.sh alone runs longer). Each "<status> <seconds>" goes to
# build/<name>.result.
run_beside() {
  local name=$1 started=$SECONDS result=0
  shift
  "$@" >"build/$name.log" 2>&1 || result=$?
  echo "$result $((SECONDS - started))" >"build/$name.result"
}
(run_beside release-check tests/release/reproducible.sh
 run_beside fuzzing scripts/fuzz.sh 30) &
beside=$!

declare -A drives=([win64]="build/win64/bin/Vornik.exe" [win32]="the product, build/product/bin/Vornik.exe")
echo "== Windows tests, side by side, beside them the release check and fuzzing:"
for preset in "${suites[@]}"; do echo "   $preset drives ${drives[$preset]}"; done
declare -A pids
for preset in "${suites[@]}"; do
  run_suite "$preset" &
  pids[$preset]=$!
done
declare -A results
for preset in "${suites[@]}"; do
  results[$preset]=0
  wait "${pids[$preset]}" || results[$preset]=$?
done
wait "$beside" || true
for preset in "${suites[@]}"; do
  echo "== $preset suite (exit status ${results[$preset]}):"
  cat "build/$preset/suite.log"
  [ "${results[$preset]}" = 0 ] || status=1
done
for name in release-check fuzzing; do
  read -r result seconds <"build/$name.result" || { result=1; seconds=0; }
  echo "== $name (exit status $result, $seconds s):"
  cat "build/$name.log"
  phases+=("$(printf '%5d s  %s' "$seconds" "  $name (beside the Windows tests)")")
  [ "$result" = 0 ] || status=1
done
phase_done "Windows tests (${suites[*]} side by side), the release check and fuzzing beside them"

echo
echo "== Phase times:"
printf '%s\n' "${phases[@]}"
echo "== The ten slowest tests:"
for preset in native "${suites[@]}"; do
  # "  3/28 Test  #3: <name> .....   Passed   38.10 sec"
  sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \(.*[^ ]\) \.\.*.* \([0-9.]*\) sec$/\2\t\1/p' \
    "build/$preset/suite.log" | sed "s/\$/ ($preset)/"
# awk reads to the end: a head that quit early would end sort with SIGPIPE,
# and pipefail would fail the run with 141.
done | sort -rn | awk -F'\t' 'NR <= 10 {printf "%8.1f s  %s\n", $1, $2}'

if [ -s "$VORNIK_WINE_RESTARTS" ]; then
  echo "MACHINE CONDITION: Wine failed to start these test programs; each was started once more:"
  cat "$VORNIK_WINE_RESTARTS"
else
  echo "Wine started every test program at the first try."
fi

# Skips: each listed with its reason; one whose id nobody allowed fails the run.
IFS=, read -r -a allowed <<<"${VORNIK_ALLOW_SKIPS:-}"
is_allowed() {
  local id
  for id in "${allowed[@]}"; do [ "$id" = "$1" ] && return 0; done
  return 1
}
if [ -s "$VORNIK_SKIP_LOG" ]; then
  echo "== Skipped (VORNIK_ALLOW_SKIPS=\"${VORNIK_ALLOW_SKIPS:-}\"), with the number of cases:"
  while read -r count line; do
    id=$(sed 's/^[^:]*: \([^:]*\):.*/\1/' <<<"$line")
    if is_allowed "$id"; then
      echo "  allowed:     ${count}x $line"
    else
      echo "  NOT ALLOWED: ${count}x $line"
      status=1
    fi
  done < <(sort "$VORNIK_SKIP_LOG" | uniq -c)
else
  echo "== Skipped: none"
fi
exit $status
