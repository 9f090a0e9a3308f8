#!/usr/bin/env bash
# The screenshot gallery: `pellimore gallery` at 1280 x 720 and 1920 x 1080 with
# SDL's dummy (software) driver, and at 1280 x 720 for one level under Xvfb when
# it is there. Every expected picture must exist, have the window's size and
# not be blank (at least 64 colours). The pictures stay in $BUILD/gallery/ for
# people to look at: W-L-start/mid/complete.png for every level map, then
expected+=(pause.png level-settings.png completed.png completed-2-stars.png completed-1-star.png tutorial.png achievements.png console.png
  menu.png level-select.png settings.png language.png resolution.png credits.png controls.png alert.png confirm.png demo.png)
set -uo pipefail
cd "$(dirname "$0")/../.."
BUILD=${BUILD:-build}
game="./$BUILD/src/app/pellimore"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$scratch"
start=$SECONDS
failed=0

# What a gallery holds: three pictures of every shipped map, the level's windows (pause and its settings,
# completed with three, two and one stars, the tutorial), the menu's windows and dialogs, the demo.
expected=()
for map in assets/levels/*.tmx; do
  level=$(basename "$map" .tmx)
  expected+=("$level-start.png" "$level-mid.png" "$level-complete.png")
done
expected+=(pause.png level-settings.png completed.png completed-2-stars.png completed-1-star.png tutorial.png achievements.png console.png
  menu.png level-select.png settings.png language.png resolution.png credits.png controls.png alert.png confirm.png demo.png)

# shoot NAME SIZE RUNNER... -- [ARGS...]: RUNNER... pellimore gallery $BUILD/gallery/NAME --window SIZE ARGS...
shoot() {
  local name=$1 size=$2 runner=()
  shift 2
  while [ "$1" != -- ]; do
    runner+=("$1")
    shift
  done
  shift
  local dir="$BUILD/gallery/$name"
  rm -rf "$dir"
  if ! "${runner[@]}" "$game" gallery "$dir" --window "$size" "$@" >"$scratch/log" 2>&1; then
    echo "gallery: $name failed:" >&2
    cat "$scratch/log" >&2
    failed=1
  fi
}
# check NAME SIZE FILE...: each file is in $BUILD/gallery/NAME, of that size and not blank.
check() {
  local name=$1 size=$2
  shift 2
  local dir="$BUILD/gallery/$name" files=() f
  for f in "$@"; do
    if [ -f "$dir/$f" ]; then
      files+=("$dir/$f")
    else
      echo "gallery: $name has no $f" >&2
      failed=1
    fi
  done
  if [ ${#files[@]} -gt 0 ] && ! "$game" gallery --check --size "$size" "${files[@]}" >/dev/null; then
    failed=1
  fi
}

shoot 1280x720 1280x720 env SDL_VIDEODRIVER=dummy --
check 1280x720 1280x720 "${expected[@]}"
shoot 1920x1080 1920x1080 env SDL_VIDEODRIVER=dummy --
check 1920x1080 1920x1080 "${expected[@]}"
# The narrowest window the menus must fit: 4:3, small.
menus=(menu.png level-select.png settings.png language.png resolution.png credits.png)
shoot 800x600 800x600 env SDL_VIDEODRIVER=dummy -- --level 1-1
check 800x600 800x600 "${menus[@]}"
if command -v xvfb-run >/dev/null 2>&1; then
  # One level on a real X server (a GPU renderer when Mesa has one).
  shoot x11 1280x720 xvfb-run -a -s "-screen 0 1600x900x24" env -u SDL_VIDEODRIVER -- --level 1-1
  check x11 1280x720 1-1-start.png 1-1-mid.png 1-1-complete.png pause.png completed.png achievements.png console.png demo.png
fi

[ "$failed" = 0 ] && echo "gallery: ${#expected[@]} pictures at 1280x720 and 1920x1080 in $BUILD/gallery ($((SECONDS - start)) s)"
[ "$failed" = 0 ]
