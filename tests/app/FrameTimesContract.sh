#!/usr/bin/env bash
# `--frame-times FILE` as people run it: one "frame period_ms work_ms" line per
# frame, numbered from 1, the work never more than the period; a replay plays
# at its own pace (60 frames take about a second), a screenshot run logs its
# frames too, and a log that cannot be written is refused before a window opens.
# usage: FrameTimesContract.sh PELLIMORE ASSETS_DIR WORK_DIR
set -uo pipefail
game=$1 assets=$2 work=$3
rm -rf "$work"
mkdir -p "$work/run"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work/run"
problems=0
fail() {
  echo "FAIL: $*" >&2
  problems=$((problems + 1))
}
# check FILE FRAMES: the lines are well formed and there are FRAMES of them.
check() {
  awk -v want="$2" '
    NF != 3 || $1 != NR || $2 < 0 || $3 < 0 || $3 > $2 + 0.001 { print "bad line " NR ": " $0; bad = 1 }
    END { if (NR != want) { print NR " lines, expected " want; bad = 1 }; exit bad }' "$1" || fail "$1"
}

start=$(date +%s.%N)
"$game" --level 1-1 --replay "$assets/levels/1-1.replay" --frames 60 --window 320x180 \
  --frame-times "$work/replay.txt" 2>"$work/stderr1" || fail "replay run: status $? ($(cat "$work/stderr1"))"
elapsed=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
check "$work/replay.txt" 60
# 60 paced frames of 1/60 s: at least 0.9 s on the wall clock.
awk -v e="$elapsed" 'BEGIN { exit !(e >= 0.9) }' || fail "60 replay frames took only $elapsed s: not paced"

"$game" --screenshot "$work/shot.png" --frames 5 --window 320x180 --frame-times "$work/shot.txt" \
  >/dev/null 2>"$work/stderr2" || fail "screenshot run: status $? ($(cat "$work/stderr2"))"
[ -s "$work/shot.png" ] || fail "no screenshot"
check "$work/shot.txt" 5

"$game" --frames 5 --screenshot "$work/x.png" --frame-times "$work/no/such/dir/t.txt" 2>"$work/stderr3"
status=$?
[ "$status" = 2 ] || fail "an unwritable log: status $status, expected 2"
grep -q "no/such/dir/t.txt" "$work/stderr3" || fail "the unwritable log is not named: $(cat "$work/stderr3")"
[ ! -e "$work/x.png" ] || fail "a screenshot was taken although the log could not be opened"

[ "$problems" = 0 ] && echo "frame times: all checks passed"
exit "$problems"
