#!/usr/bin/env bash
# Two computers sharing one cloud folder, played as two data directories:
# each completes a different level headless and then holds both levels' stars;
# a running game merges a result written by the other within 3 s; a game
# killed at any moment leaves only readable files in the folder.
# usage: CloudSyncCheck.sh PELLIMORE ASSETS_DIR WORK_DIR
set -uo pipefail
game=$1 assets=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"
cloud="$work/cloud"
failed=0
fail() { echo "cloud sync: $*" >&2; failed=1; }

run_level() {  # DATA_DIR LEVEL [more options]
  local data=$1 level=$2
  shift 2
  "$game" run --level "$level" --replay "$assets/levels/$level.replay" --data-dir "$data" "$@" >"$work/run.out" 2>"$work/run.err" ||
    fail "run $level in $data exited $?: $(cat "$work/run.err")"
  grep -q '"outcome":"completed"' "$work/run.out" || fail "run $level did not complete: $(cat "$work/run.out")"
}
# The stars stored for a build index in a data directory's save ("" when none).
stars() { "$game" save dump "$1/PellimoreSave.local" 2>/dev/null | grep -o "\"ints\":{[^}]*}" | grep -o "\"ls_$2\":[0-9]*" | cut -d: -f2; }
# Waits up to $3 s for a stored star count; prints the milliseconds it took.
wait_stars() {
  local start i
  start=$(date +%s%3N)
  for i in $(seq 1 $(( $3 * 10 ))); do
    [ -n "$(stars "$1" "$2")" ] && { echo $(( $(date +%s%3N) - start )); return 0; }
    sleep 0.1
  done
  return 1
}

# Computer A completes 1-1 (build index 2), computer B then 1-2 (build index 3).
run_level "$work/A" 1-1 --cloud-dir "$cloud"
run_level "$work/B" 1-2 --cloud-dir "$cloud"
[ "$(ls "$cloud"/*.json 2>/dev/null | wc -l)" = 2 ] || fail "expected one file per computer in $cloud: $(ls "$cloud")"
[ "$(stars "$work/B" 2)" = 3 ] || fail "B did not merge A's stars for 1-1"
[ "$(stars "$work/B" 3)" = 3 ] || fail "B lost its own stars for 1-2"

# A's game starts with the folder it remembers and merges B's result.
"$game" --data-dir "$work/A" --window 320x200 >"$work/gameA.log" 2>&1 &
gameA=$!
wait_stars "$work/A" 3 3 >/dev/null || fail "A's running game did not merge B's stars for 1-2 at start"
[ "$(stars "$work/A" 2)" = 3 ] || fail "A lost its stars for 1-1"

# With A running, B completes 1-3 (build index 4): A holds it within 3 s.
run_level "$work/B" 1-3
if took=$(wait_stars "$work/A" 4 3); then
  echo "cloud sync: a change from B reached A's save in ${took} ms"
else
  fail "a change from B was not merged into A's running game within 3 s"
fi
kill -TERM "$gameA"
wait "$gameA" || fail "A's game exited $? after SIGTERM: $(tail -5 "$work/gameA.log")"

# Killed at any moment: the folder holds only files the store reads back.
for delay in 0.05 0.2 0.4 0.7 1.1; do
  "$game" --data-dir "$work/A" --window 320x200 >/dev/null 2>&1 &
  pid=$!
  run_level "$work/B" 1-4
  sleep "$delay"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
done
"$game" run --level 1-1 --replay "$assets/levels/1-1.replay" --data-dir "$work/C" --cloud-dir "$cloud" >/dev/null 2>"$work/check.err"
if grep -q "FolderCloudStore: skipping" "$work/check.err"; then
  fail "unreadable files after killed games: $(grep skipping "$work/check.err")"
fi
[ "$(stars "$work/C" 4)" = 3 ] || fail "a third computer does not see B's stars for 1-4"

[ "$failed" = 0 ] && echo "cloud sync: two computers converge"
exit "$failed"
