#!/usr/bin/env bash
# `pellimore levels solve` as designers run it: a small map with one block to
# jump is solved within a short budget (a shipped level would tie the test to
# its layout, and the sanitizer build searches ten times slower), the replay it
# writes completes the map when played again, no slower than the hand-made run; a level whose goal is sealed in
# a vault stops at its budget with status 1 and names the closest point it
# reached; a level that is not catalogued is refused with status 2. The
# replay names what the map is: a map outside the catalogue no level (and
# `run --replay` alone refuses it, asking for the map), a catalogued level's map
# given with --level-file its "level W-L", so `run --replay` alone plays it.
# usage: SolverContract.sh PELLIMORE ASSETS_DIR TEST_DATA_DIR WORK_DIR
set -uo pipefail
game=$1 assets=$2 data=$3 work=$4
rm -rf "$work"
mkdir -p "$work/home" "$work/run"
export PELLIMORE_ASSETS_DIR="$assets" HOME="$work/home" XDG_DATA_HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
problems=0
fail() {
  echo "FAIL: $*" >&2
  problems=$((problems + 1))
}
timeOf() { sed -n 's/.*"time":\([0-9.]*\).*/\1/p' <<<"$1"; }

map="$data/low-block.tmx"
"$game" levels solve --level-file "$map" --beam 8 --budget 40 --jobs 2 --out "$work/low-block.replay" 2>"$work/solve.err"
status=$?
[ "$status" = 0 ] || fail "solving low-block: status $status: $(cat "$work/solve.err")"
solved=$("$game" run --level-file "$map" --replay "$work/low-block.replay" 2>/dev/null)
grep -q '"outcome":"completed"' <<<"$solved" || fail "the solved replay does not complete low-block: $solved"
reference=$("$game" run --level-file "$map" --replay "$data/low-block.replay" 2>/dev/null)
if [ -n "$(timeOf "$solved")" ] && [ -n "$(timeOf "$reference")" ]; then
  awk -v s="$(timeOf "$solved")" -v r="$(timeOf "$reference")" 'BEGIN { exit !(s <= r) }' ||
    fail "the solver's run ($(timeOf "$solved") s) is slower than the reference's ($(timeOf "$reference") s)"
fi

grep -q '^level ' "$work/low-block.replay" && fail "the replay of a map outside the catalogue names a level"
"$game" run --replay "$work/low-block.replay" >/dev/null 2>"$work/nolevel.err"
status=$?
[ "$status" = 2 ] || fail "run --replay alone with a replay naming no level: status $status, expected 2"
grep -q "names no level" "$work/nolevel.err" || fail "run --replay alone: no reason given: $(cat "$work/nolevel.err")"

# The same map as a catalogued level's (level 1-1 of a copy of the assets).
mkdir -p "$work/assets/levels"
for entry in "$assets"/*; do [ "$(basename "$entry")" = levels ] || ln -s "$entry" "$work/assets/"; done
cp "$map" "$work/assets/levels/1-1.tmx"
PELLIMORE_ASSETS_DIR="$work/assets" "$game" levels solve --level-file "$work/assets/levels/../levels/1-1.tmx" \
  --beam 8 --budget 40 --jobs 2 --out "$work/catalogued.replay" 2>"$work/catalogued.err"
status=$?
[ "$status" = 0 ] || fail "solving 1-1 by its map: status $status: $(cat "$work/catalogued.err")"
grep -qx 'level 1-1' "$work/catalogued.replay" || fail "the replay of 1-1 solved by its map file names no \"level 1-1\""
played=$(PELLIMORE_ASSETS_DIR="$work/assets" "$game" run --replay "$work/catalogued.replay" 2>/dev/null)
grep -q '"level":"1-1".*"outcome":"completed"' <<<"$played" || fail "run --replay alone does not complete 1-1: $played"

"$game" levels solve --level-file "$data/sealed-goal.tmx" --budget 3 --jobs 2 >"$work/sealed.out" 2>"$work/sealed.err"
status=$?
[ "$status" = 1 ] || fail "sealed goal: status $status, expected 1"
grep -q "no replay completes" "$work/sealed.err" || fail "sealed goal: no refusal on stderr: $(cat "$work/sealed.err")"
grep -q "closest state reached" "$work/sealed.err" || fail "sealed goal: the closest point is not named"
[ -s "$work/sealed.out" ] && fail "sealed goal: something was written to stdout"

"$game" levels solve 9-99 --budget 1 2>"$work/bad.err"
status=$?
[ "$status" = 2 ] || fail "level 9-99: status $status, expected 2"

[ "$problems" = 0 ] && echo "solver contract: all checks passed"
exit $((problems > 0))
