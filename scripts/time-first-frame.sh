#!/usr/bin/env bash
# From exec to the first frame on screen: the bare SDL program
# (bench/pellimore_bare_window) against the game started as a player starts
# it (`pellimore`: its first frame is the title screen of the menus) and
# `pellimore-window` (the same without the launcher) and `pellimore --level 1-1`
# (a level's first frame), run in turns RUNS times; each one's median in ms and
# the ratios. Every program ends right
# after its first present (bench/startup/FirstPresentShim.c, preloaded), so
# quitting is not counted.
# Run it under a display, e.g. xvfb-run -a -s "-screen 0 1280x720x24" scripts/time-first-frame.sh
# usage: scripts/time-first-frame.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-30}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/shim.so" "$here/bench/startup/FirstPresentShim.c" -ldl
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# one NAME CMD...: appends CMD's exec-to-first-present time (µs) to $work/NAME.
one() {
  local name=$1 start shown
  shift
  rm -f "$work/shown"
  start=$(date +%s%N)
  FIRST_PRESENT_FILE="$work/shown" LD_PRELOAD="$work/shim.so" "$@" >/dev/null 2>&1 || true
  shown=$(cat "$work/shown")
  echo $(((shown - start) / 1000)) >>"$work/$name"
}
for _ in 1 2 3; do  # warm the caches
  one warm "$build/bench/pellimore_bare_window"
  one warm "$build/src/app/pellimore" --data-dir "$work/save"
done
for _ in $(seq "$runs"); do
  one bare "$build/bench/pellimore_bare_window"
  one game "$build/src/app/pellimore" --data-dir "$work/save"
  one window "$build/src/app/pellimore-window" --data-dir "$work/save"
  one bare2 "$build/bench/pellimore_bare_window"
  one level "$build/src/app/pellimore" --level 1-1 --data-dir "$work/save"
done
median() { sort -n "$1" | awk '{ a[NR] = $1 } END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) / 1000 }'; }
cat "$work/bare2" >>"$work/bare"  # the bare window ran twice a turn
bare=$(median "$work/bare")
game=$(median "$work/game")
window=$(median "$work/window")
level=$(median "$work/level")
ratio() { awk -v a="$1" -v b="$bare" 'BEGIN { printf "%.2f", a / b }'; }
echo "exec to the first frame on screen, median of $runs runs in turns: bare SDL ${bare} ms," \
  "pellimore ${game} ms ($(ratio "$game")x), pellimore-window ${window} ms ($(ratio "$window")x)," \
  "pellimore --level 1-1 ${level} ms ($(ratio "$level")x)"
