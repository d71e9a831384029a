#!/usr/bin/env bash
# Builds the product and packs the release a user downloads:
#   dist/Vornik-<version>.zip  with Vornik.exe, README.txt, LICENSE, SHA256SUMS
# The same sources give the same zip, byte for byte, wherever they are built:
# the exe carries no time or build folder, and the zip's entries get a fixed
# time (VORNIK_RELEASE_TIME or SOURCE_DATE_EPOCH, in seconds since 1970;
# default the last commit's, else 2000-01-01), fixed rights and a fixed order.
#
#   scripts/release.sh [--no-deps]   (--no-deps: skip the package check)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

[ "${1:-}" = --no-deps ] || scripts/install-deps.sh
scripts/build.sh product >/dev/null

version=$(sed -n 's/^project(Vornik VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
release_time=${VORNIK_RELEASE_TIME:-${SOURCE_DATE_EPOCH:-}}
[ -n "$release_time" ] || release_time=$(git log -1 --format=%ct 2>/dev/null || echo 946684800)

name="Vornik-$version"
stage="$root/build/release/$name"
rm -rf "$stage"
mkdir -p "$stage" dist
cp build/product/bin/Vornik.exe "$stage/Vornik.exe"
# For Notepad: UTF-8 with a byte-order mark, Windows line ends.
{ printf '\xEF\xBB\xBF'; sed "s/@VERSION@/$version/" docs/windows-readme.txt; } |
  sed 's/$/\r/' >"$stage/README.txt"
sed 's/$/\r/' LICENSE >"$stage/LICENSE"
(cd "$stage" && sha256sum Vornik.exe README.txt LICENSE | sed 's/$/\r/' >SHA256SUMS)

files=(Vornik.exe README.txt LICENSE SHA256SUMS)
chmod 644 "$stage"/*
touch -d "@$release_time" "$stage" "$stage"/*
zip_file="$root/dist/$name.zip"
rm -f "$zip_file"
# -X: no extra attributes (owner ids, Unix times); -D: no folder entries.
(cd "$root/build/release" && TZ=UTC zip -q -X -D "$zip_file" "${files[@]/#/$name/}")
echo "$zip_file"
(cd "$stage" && sed 's/\r$//' SHA256SUMS)
