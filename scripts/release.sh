#!/usr/bin/env bash
# Builds the product and packs the release a user downloads: the `release`
# workflow preset, which writes dist/Vornik-<version>.zip (what it holds and
# why it is the same from build to build: cmake/release_zip.cmake). Prints the
# zip and the checksums of its files.
#
#   scripts/release.sh [--no-deps]   (--no-deps: skip the package check)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

[ "${1:-}" = --no-deps ] || scripts/install-deps.sh
log=$(cmake --workflow --preset release 2>&1) || { echo "$log" >&2; exit 1; }
stage=$(echo build/product/release/Vornik-*)
echo "$root/dist/$(basename "$stage").zip"
sed 's/\r$//' "$stage/SHA256SUMS"
