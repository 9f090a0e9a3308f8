#!/usr/bin/env bash
# `pellimore` itself loads none of the window, sound, font or image libraries
# (the headless commands start without them), and still opens the game by
# handing over to pellimore-window: a screenshot run through it works and an
# unknown option is refused by the game with status 2.
# usage: HeadlessLibrariesContract.sh PELLIMORE WORK_DIR
set -uo pipefail
game=$1 work=$2
rm -rf "$work"
mkdir -p "$work/run"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work/run"
problems=0
fail() {
  echo "FAIL: $*" >&2
  problems=$((problems + 1))
}
loaded=$(ldd "$game" | grep -Ei 'SDL2|mixer|freetype|harfbuzz|png|jpeg|tiff|webp|ogg|vorbis|opus|flac|modplug|fluidsynth|GL' || true)
[ -z "$loaded" ] || fail "pellimore loads window or media libraries: $loaded"
"$game" help >/dev/null || fail "help: status $?"
"$game" --screenshot "$work/shot.png" --frames 2 --window 160x90 >/dev/null 2>"$work/stderr" ||
  fail "a screenshot through the hand-over: status $? ($(cat "$work/stderr"))"
[ -s "$work/shot.png" ] || fail "no screenshot through the hand-over"
"$game" --no-such-option 2>"$work/stderr2"
status=$?
[ "$status" = 2 ] || fail "an unknown option: status $status, expected 2"
grep -q "no-such-option" "$work/stderr2" || fail "the unknown option is not named: $(cat "$work/stderr2")"
[ "$problems" = 0 ] && echo "headless libraries: all checks passed"
exit "$problems"
