#!/usr/bin/env bash
# Every shipped level map must open in the Tiled editor (Debian's Tiled
# exports it without error), and every level's reference replay must complete
# it (pellimore levels check); the object test levels' replays must end as
# they say.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${BUILD:-build}

if ! command -v tiled >/dev/null 2>&1; then
  echo "levels: the tiled editor is missing (scripts/install-deps.sh installs it with PELLIMORE_CI=1)" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$out"
failed=0
count=0
for map in assets/levels/*.tmx assets/levels/test/*.tmx; do
  [ -e "$map" ] || continue
  count=$((count + 1))
  if ! tiled --export-map json "$map" "$out/$(basename "$map" .tmx).json" >"$out/log" 2>&1; then
    echo "levels: $map does not export from Tiled:" >&2
    cat "$out/log" >&2
    failed=1
  fi
done
echo "levels: $count map(s) exported from Tiled"
[ "$failed" = 0 ]

"./$BUILD/src/app/pellimore" levels check
