#!/usr/bin/env bash
# The dependency rule of src/: app on top; forcestop and tray below it; assets
# and common at the bottom, assets above common. A file may include headers of
# its own directory and of directories below its own, never beside or above.
# Prints every include that breaks the rule, and fails if there is one.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

rank() {
  case "$1" in
    app) echo 3 ;;
    forcestop | tray) echo 2 ;;
    assets) echo 1 ;;
    common) echo 0 ;;
    *) echo "" ;;
  esac
}

status=0
while IFS= read -r file; do
  own=${file#src/}
  own=${own%%/*}
  own_rank=$(rank "$own")
  if [ -z "$own_rank" ]; then
    echo "$file: src/$own/ has no place in the dependency rule (scripts/check-layout.sh)"
    status=1
    continue
  fi
  # Quoted includes that name a directory: "dir/header.h".
  while IFS=: read -r line include; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$include")
    [ "$target" = "$own" ] && continue
    target_rank=$(rank "$target")
    if [ -z "$target_rank" ]; then
      echo "$file:$line: $include: src/$target/ has no place in the dependency rule"
      status=1
    elif [ "$target_rank" -ge "$own_rank" ]; then
      echo "$file:$line: $include: $own/ may not include $target/ (arrows run only downward: app -> forcestop, tray -> assets -> common)"
      status=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$file" || true)
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' -o -name '*.rc' -o -name '*.in' \) | sort)

if [ "$status" -eq 0 ]; then
  echo "layout: every #include under src/ runs downward"
else
  echo "layout: the includes above break the dependency rule (see ARCHITECTURE.md)"
fi
exit "$status"
