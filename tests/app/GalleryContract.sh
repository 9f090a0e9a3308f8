#!/usr/bin/env bash
# `pellimore gallery` as CI and people run it, on a copy of the assets with one
# complete level (1-1), one map without its replay (1-2) and one replay whose
# map is gone (1-3): the pictures that can be taken are written and printed one
# a line, the missing pieces are named, the status is 1, --check passes the
# pictures and refuses a one-colour one, and no save file appears.
# usage: GalleryContract.sh PELLIMORE ASSETS_DIR WORK_DIR
set -uo pipefail
game=$1 assets=$2 work=$3
rm -rf "$work"
mkdir -p "$work/assets/levels" "$work/home" "$work/data" "$work/run"
for entry in "$assets"/*; do
  [ "$(basename "$entry")" = levels ] || ln -s "$entry" "$work/assets/"
done
ln -s "$assets/levels/1-1.tmx" "$assets/levels/1-1.replay" "$assets/levels/1-2.tmx" "$work/assets/levels/"
ln -s "$assets/levels/1-3.replay" "$work/assets/levels/"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work/run"
export PELLIMORE_ASSETS_DIR="$work/assets" HOME="$work/home" XDG_DATA_HOME="$work/data"
problems=0
fail() {
  echo "FAIL: $*" >&2
  problems=$((problems + 1))
}

"$game" gallery "$work/out" --window 320x180 >"$work/stdout" 2>"$work/stderr"
status=$?
[ "$status" = 1 ] || fail "exit status $status, expected 1 (a replay and a map are missing)"
want="1-1-start.png 1-1-mid.png 1-1-complete.png completed.png 1-2-start.png pause.png level-settings.png achievements.png console.png tutorial.png completed-2-stars.png completed-1-star.png menu.png level-select.png settings.png language.png resolution.png credits.png controls.png alert.png confirm.png demo.png"
got=$(xargs -n1 basename <"$work/stdout" | tr '\n' ' ' | sed 's/ $//')
[ "$got" = "$want" ] || fail "printed \"$got\", expected \"$want\""
for f in $want; do [ -s "$work/out/$f" ] || fail "no $f written"; done
grep -q "1-2: no reference replay" "$work/stderr" || fail "the missing replay of 1-2 is not named"
grep -q "1-3: no map" "$work/stderr" || fail "the missing map of 1-3 is not named"

# The contact sheet holds the start frame of every shipped level (1-1 and
# 1-2), though --level asks the single pictures of 1-1 only: two quarter-size
# cells (160 x 90) in one row with 8-pixel gaps, 344 x 106.
"$game" gallery "$work/sheet" --window 640x360 --level 1-1 --contact-sheet >"$work/sheet-stdout" 2>"$work/sheet-stderr"
grep -q "contact-sheet.png" "$work/sheet-stdout" || fail "--contact-sheet printed no contact-sheet.png: $(cat "$work/sheet-stderr")"
grep -q "1-2-start.png" "$work/sheet-stdout" && fail "--level 1-1 --contact-sheet also wrote the single pictures of 1-2"
grep -q "1-1-mid.png" "$work/sheet-stdout" || fail "--contact-sheet lost the single pictures of the named level"
"$game" gallery --check --size 344x106 "$work/sheet/contact-sheet.png" >/dev/null 2>"$work/check" ||
  fail "the contact sheet is not two cells wide or is blank: $(cat "$work/check")"

# Every picture passes the check at its size; a one-colour picture does not.
(cd "$work/out" && "$game" gallery --check --size 320x180 $want) >"$work/check" 2>&1 ||
  fail "--check refused the gallery: $(cat "$work/check")"
echo "iVBORw0KGgoAAAANSUhEUgAAAEAAAABACAIAAAAlC+aJAAAAUElEQVR42u3PQQkAAAgEsItiBCPYP5URfAuDFViq57UICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICAgICFwW6bYAiGbbsYsAAAAASUVORK5CYII=" |
  base64 -d >"$work/one-colour.png"
if "$game" gallery --check "$work/one-colour.png" 2>"$work/check"; then
  fail "--check passed a one-colour picture"
fi
grep -q "1 colour only" "$work/check" || fail "--check gave no reason for the one-colour picture: $(cat "$work/check")"

# The player's data stays untouched: nothing is written under HOME or XDG_DATA_HOME.
leftovers=$(find "$work/home" "$work/data" -mindepth 1 | head -n 3)
[ -z "$leftovers" ] || fail "files appeared in the player's data: $leftovers"

if [ "$problems" -gt 0 ]; then
  echo "--- stderr of the gallery:" >&2
  cat "$work/stderr" >&2
  exit 1
fi
echo "gallery contract holds"
