#!/usr/bin/env bash
# Two release builds of the same sources, in two fresh copies of the tree at
# different paths, must give the same exe and the same zip, byte for byte.
# The copies hold the tracked files as they are in the working tree (and new,
# not ignored ones), so uncommitted changes are checked too.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d /tmp/vornik-repro.XXXXXX)
trap 'rm -rf "$work"' EXIT

# One time for both zips: the copies are not git checkouts. Only the zip gets
# it: SOURCE_DATE_EPOCH would also reach the linker, which then writes that
# time into the exe and would hide a build that stamps its own.
export VORNIK_RELEASE_TIME=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 946684800)
unset SOURCE_DATE_EPOCH
copy_tree() {
  mkdir -p "$1"
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
     xargs -0 -I{} sh -c '[ -e "{}" ] && printf "%s\0" "{}"' | tar --null -T - -cf -) |
    tar -xf - -C "$1"
}
a="$work/a"
b="$work/second-copy/of/the/tree"
copy_tree "$a"
copy_tree "$b"
# The release workflow preset: the product's build and the zip.
release() {
  local log
  log=$(cd "$1" && cmake --workflow --preset release 2>&1) || { echo "$log"; return 1; }
}
release "$a"
sleep 1  # a build that stamps its time must differ from the first
release "$b"

status=0
for file in build/product/bin/Vornik.exe dist/*.zip; do
  name=$(cd "$a" && ls $file)
  if cmp -s "$a/$name" "$b/$name"; then
    echo "same bytes: $name ($(sha256sum <"$a/$name" | cut -c1-16)...)"
  else
    echo "DIFFERENT: $name"
    cmp -l "$a/$name" "$b/$name" | head -5
    status=1
  fi
done
[ $status = 0 ] && echo "reproducible: 2 passed, 0 failed" || echo "reproducible: FAILED"
exit $status
