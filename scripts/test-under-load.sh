#!/usr/bin/env bash
# The test command while another process keeps one core busy: the suite must
# pass on a loaded machine too. Starts the busy loop, runs scripts/test.sh and
# stops the loop, whatever the outcome.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
sh -c 'while :; do :; done' &
busy=$!
trap 'kill "$busy" 2>/dev/null' EXIT
echo "a busy loop (pid $busy) keeps one core busy during the tests"
"$root/scripts/test.sh"
