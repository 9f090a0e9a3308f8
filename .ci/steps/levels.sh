#!/usr/bin/env bash
# Every shipped level map must open in the Tiled editor (Debian's Tiled
# exports it without error), and every level's reference replay must complete
# it (pellimore levels check); the object test levels' replays must end as
# they say. Both run on every core the step may use: a Tiled export takes
# about 0.1 s, so 170 maps one after another would take 20 s on their own.
# PELLIMORE_ASSETS_DIR, when set, names the assets to check (a copy).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${BUILD:-build}
assets=${PELLIMORE_ASSETS_DIR:-assets}
start=$SECONDS

if ! command -v tiled >/dev/null 2>&1; then
  echo "levels: the tiled editor is missing (scripts/install-deps.sh installs it with PELLIMORE_CI=1)" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$out" out
chmod 700 "$out"
maps=()
for map in "$assets"/levels/*.tmx "$assets"/levels/test/*.tmx; do
  [ -e "$map" ] && maps+=("$map")
done
# One export per map, as many at once as there are cores; a failure leaves its log.
exportMap() {
  local name
  name=$(tr / _ <<<"$1")
  if ! tiled --export-map json "$1" "$out/$name.json" >"$out/$name.log" 2>&1; then
    { echo "levels: $1 does not export from Tiled:"; cat "$out/$name.log"; } >"$out/$name.failed"
  fi
}
export -f exportMap
if [ ${#maps[@]} -gt 0 ]; then
  printf '%s\0' "${maps[@]}" | xargs -0 -n 1 -P "$(nproc)" bash -c 'exportMap "$1"' _
fi
failed=0
for report in "$out"/*.failed; do
  [ -e "$report" ] || continue
  cat "$report" >&2
  failed=1
done
echo "levels: ${#maps[@]} map(s) exported from Tiled ($((SECONDS - start)) s)"
[ "$failed" = 0 ]

"./$BUILD/src/app/pellimore" levels check
echo "levels: checked in $((SECONDS - start)) s"
