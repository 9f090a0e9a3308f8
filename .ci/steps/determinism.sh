#!/usr/bin/env bash
# Every object test level's replays give the same JSON line on two runs, and
# the same again in the sanitizer build when there is one (build-asan).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${BUILD:-build}
ASAN=${BUILD_ASAN:-build-asan}
bins=("./$BUILD/src/app/pellimore")
[ -x "./$ASAN/src/app/pellimore" ] && bins+=("./$ASAN/src/app/pellimore")
failed=0
count=0
for replay in assets/levels/test/*.replay; do
  [ -e "$replay" ] || continue
  name=$(basename "$replay")
  map="assets/levels/test/${name%%.*}.tmx"
  first=""
  for bin in "${bins[@]}" "${bins[0]}"; do
    line=$("$bin" run --level-file "$map" --replay "$replay" 2>/dev/null)
    if [ -z "$first" ]; then
      first=$line
    elif [ "$line" != "$first" ]; then
      echo "determinism: $replay differs with $bin:" >&2
      echo "  $first" >&2
      echo "  $line" >&2
      failed=1
    fi
  done
  count=$((count + 1))
done
echo "determinism: $count replay(s), ${#bins[@]} build(s), the same line every time"
[ "$failed" = 0 ]
