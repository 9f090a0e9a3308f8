#!/usr/bin/env bash
# Fuzz the save loader and the bit reader for 60 seconds: clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, in a build dir of its own.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${PELLIMORE_FUZZ_SECONDS:-60}"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DPELLIMORE_FUZZ=ON -DPELLIMORE_SANITIZE=ON -DPELLIMORE_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_save_snapshot
corpus=build-fuzz/fuzz-corpus
mkdir -p "$corpus"
cp fuzz/corpus/* "$corpus"/
log=build-fuzz/fuzz_save_snapshot.log
set +e
build-fuzz/fuzz/fuzz_save_snapshot -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix=build-fuzz/ "$corpus" >"$log" 2>&1
status=$?
set -e
executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
echo "fuzz_save_snapshot: ${executions} executions in ${seconds} s"
if [ "$status" -ne 0 ]; then
  tail -n 60 "$log"
  echo "fuzz_save_snapshot found a problem (exit status $status); the input is in $(pwd)"
  exit 1
fi
