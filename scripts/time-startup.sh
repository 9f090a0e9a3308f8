#!/usr/bin/env bash
# Start-up times:
#  - `pellimore help` against a C program that does nothing: hyperfine
#    (apt-get install hyperfine), then the two in turns, HELP_RUNS of each
#    (pellimore_interleaved_starts: medians and minimums, the same load for both);
#  - `pellimore --level 1-1 --frames 1` (start, first presented frame, quit)
#    against a bare SDL program that opens the same window and presents once,
#    run in turns (one of each, RUNS times) so both see the same machine load;
#    prints each one's median and the ratio.
# Run it under a display, e.g. xvfb-run -a -s "-screen 0 1280x720x24" scripts/time-startup.sh
# usage: scripts/time-startup.sh [BUILD_DIR] [RUNS] [HELP_RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-40}
help_runs=${3:-300}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
hyperfine -N --warmup 5 --runs "$help_runs" "$build/bench/pellimore_bare_start" "$build/src/app/pellimore help"
"$build/bench/pellimore_interleaved_starts" "$help_runs" "$build/bench/pellimore_bare_start" "$build/src/app/pellimore help"

# ms NAME CMD...: runs CMD once, appends its wall time in ms to $data/NAME.
ms() {
  local name=$1 start end
  shift
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000)) >>"$data/$name"
}
for _ in 1 2 3; do  # warm the caches
  ms warm "$build/bench/pellimore_bare_window"
  ms warm "$build/src/app/pellimore" --level 1-1 --frames 1 --data-dir "$data/save"
done
for _ in $(seq "$runs"); do
  ms bare "$build/bench/pellimore_bare_window"
  ms game "$build/src/app/pellimore" --level 1-1 --frames 1 --data-dir "$data/save"
done
median() { sort -n "$1" | awk '{ a[NR] = $1 } END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) / 1000 }'; }
bare=$(median "$data/bare")
game=$(median "$data/game")
echo "to the first presented frame, median of $runs runs in turns: bare SDL ${bare} ms, pellimore --level 1-1 ${game} ms, ratio $(awk -v g="$game" -v b="$bare" 'BEGIN { printf "%.2f", g / b }')"
