#!/usr/bin/env bash
# Fuzz every reader of outside data (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, in the sanitizer build, build-asan), PELLIMORE_FUZZ_JOBS (2)
# at a time, starting from each target's corpus in fuzz/corpus/<target>/. The
# targets share PELLIMORE_FUZZ_BUDGET (120) seconds of wall time: a new target
# shortens the others' runs instead of lengthening the step; PELLIMORE_FUZZ_SECONDS
# sets one target's time instead. A finding fails the step; once fixed, its
# input goes into that corpus as a regression input.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs="${PELLIMORE_FUZZ_JOBS:-2}"
targets="level_file replay bindings physics_settings catalogue world_info cloud_file save_tool_json save_snapshot po_file
  remote_settings"
count=$(printf '%s\n' $targets | wc -l)
rounds=$(((count + jobs - 1) / jobs))
seconds="${PELLIMORE_FUZZ_SECONDS:-$((${PELLIMORE_FUZZ_BUDGET:-120} / rounds))}"

# The sanitizer build holds the targets (nothing is rebuilt when that stage ran first).
bash .ci/configure-asan.sh
cmake --build build-asan --target fuzz_targets -j "$(nproc)"

out=build-asan/fuzz-runs
rm -rf "$out"
mkdir -p "$out"
run_one() {
  local name=$1 seconds=$2 out=$3
  mkdir -p "$out/$name.corpus"
  set +e
  # New inputs go to the scratch corpus (first directory); the repository's stays as it is.
  "build-asan/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/$name-" "$out/$name.corpus" "fuzz/corpus/$name" >"$out/$name.log" 2>&1
  echo $? >"$out/$name.status"
}
export -f run_one
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$out"

failed=0
for name in $targets; do
  status=$(cat "$out/$name.status")
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$name.log" | grep -o '[0-9]*$' || echo 0)
  echo "fuzz_$name: ${executions} executions in ${seconds} s"
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$out/$name.log"
    echo "fuzz_$name found a problem (exit status $status); the input is $(ls "$out/$name-"* 2>/dev/null | head -n 1)"
    echo "fix it, then add that input to fuzz/corpus/$name/"
    failed=1
  fi
done
exit "$failed"
