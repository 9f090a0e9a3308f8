#!/usr/bin/env bash
# The screenshot gallery: `pellimore gallery` at 1280 x 720 and 1920 x 1080 with
# SDL's dummy (software) driver, and at 1280 x 720 for one level under Xvfb when
# it is there. Every expected picture must exist, have the window's size and
# not be blank (at least 64 colours). The pictures stay in $BUILD/gallery/ for
# people to look at. A fixed set of representative levels gets its
# W-L-start/mid/complete.png at both sizes (every level at two sizes would take
# minutes with the whole catalogue); every shipped level is on the contact
# sheet (1280 x 720 only), with the windows and panels at both sizes.
# PELLIMORE_ASSETS_DIR, when set, names the assets to shoot (a copy).
set -uo pipefail
cd "$(dirname "$0")/../.."
BUILD=${BUILD:-build}
game="./$BUILD/src/app/pellimore"
assets=${PELLIMORE_ASSETS_DIR:-assets}  # a copy of the assets when set
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$scratch"
start=$SECONDS
failed=0

# The representative levels: the first (its panels), a spike-row jump, a wall
# climb, the spiked ceiling, world 1's first test, and each later world's first
# and last; those not built yet are left out.
levels=()
for level in 1-1 1-4 1-5 1-9 1-10 1-55 2-1 2-50 3-1 3-50; do
  [ -f "$assets/levels/$level.tmx" ] && levels+=(--level "$level")
done
# What a gallery holds: three pictures of each of those levels, the level's windows (pause and its settings,
# completed with three, two and one stars, the tutorial), the menu's windows and dialogs, the demo.
expected=()
for ((i = 1; i < ${#levels[@]}; i += 2)); do
  expected+=("${levels[i]}-start.png" "${levels[i]}-mid.png" "${levels[i]}-complete.png")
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

shoot 1280x720 1280x720 env SDL_VIDEODRIVER=dummy -- "${levels[@]}" --contact-sheet
check 1280x720 1280x720 "${expected[@]}"
if [ -f "$BUILD/gallery/1280x720/contact-sheet.png" ]; then
  "$game" gallery --check "$BUILD/gallery/1280x720/contact-sheet.png" >/dev/null || failed=1
else
  echo "gallery: 1280x720 has no contact-sheet.png" >&2
  failed=1
fi
shoot 1920x1080 1920x1080 env SDL_VIDEODRIVER=dummy -- "${levels[@]}"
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

[ "$failed" = 0 ] && echo "gallery: ${#expected[@]} pictures at 1280x720 and 1920x1080 and the contact sheet in $BUILD/gallery ($((SECONDS - start)) s)"
[ "$failed" = 0 ]
