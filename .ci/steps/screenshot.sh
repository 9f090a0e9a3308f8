#!/usr/bin/env bash
# The desktop front end without a display: `pellimore` must refuse with status 2,
# and `pellimore --demo --screenshot` must write the demo's picture with SDL's dummy
# driver and, when Xvfb is there, on a real X server.
set -uo pipefail
cd "$(dirname "$0")/../.."
BUILD=${BUILD:-build}
game="./$BUILD/src/app/pellimore"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$out"
failed=0

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" >"$out/log" 2>&1
status=$?
if [ "$status" != 2 ] || ! grep -q "no display" "$out/log"; then
  echo "screenshot: without a display pellimore exited $status:" >&2
  cat "$out/log" >&2
  failed=1
fi

# A 1280 x 720 PNG of real size (a blank picture compresses to almost nothing).
png_size() {  # prints "WIDTH HEIGHT" from the PNG header, or nothing
  local b
  read -r -a b < <(od -An -tu1 -N24 "$1" 2>/dev/null | tr -s ' \n' ' ')
  [ "${#b[@]}" -eq 24 ] && [ "${b[1]}" = 80 ] && [ "${b[2]}" = 78 ] && [ "${b[3]}" = 71 ] || return 0
  echo "$(( (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19] )) $(( (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23] ))"
}
check_png() {
  local png=$1 what=$2
  if [ "$(png_size "$png")" != "1280 720" ]; then
    echo "screenshot: $what wrote no 1280 x 720 PNG" >&2
    failed=1
  elif [ "$(stat -c %s "$png")" -lt 20000 ]; then
    echo "screenshot: $what wrote a nearly empty picture" >&2
    failed=1
  fi
}

if SDL_VIDEODRIVER=dummy "$game" --demo --screenshot "$out/dummy.png" --frames 30 >"$out/log" 2>&1; then
  check_png "$out/dummy.png" "the dummy driver"
else
  echo "screenshot: the dummy driver failed:" >&2
  cat "$out/log" >&2
  failed=1
fi

if command -v xvfb-run >/dev/null 2>&1; then
  if xvfb-run -a -s "-screen 0 1600x900x24" "$game" --demo --screenshot "$out/x11.png" --frames 30 >"$out/log" 2>&1; then
    check_png "$out/x11.png" "Xvfb"
  else
    echo "screenshot: Xvfb failed:" >&2
    cat "$out/log" >&2
    failed=1
  fi
fi
[ "$failed" = 0 ] && echo "screenshot: the demo renders with the dummy driver and under Xvfb"
[ "$failed" = 0 ]
