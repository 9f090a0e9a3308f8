#!/usr/bin/env bash
# `pellimore levels solve` as designers run it: a small map with one block to
# jump is solved within a short budget (a shipped level would tie the test to
# its layout, and the sanitizer build searches ten times slower), the replay it
# writes completes the map when played again, no slower than the hand-made run; a level whose goal is sealed in
# a vault stops at its budget with status 1 and names the closest point it
# reached; a level that is not catalogued is refused with status 2.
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
