#!/usr/bin/env bash
# Two minutes of random play over every level and the menus under AddressSanitizer and
# UndefinedBehaviorSanitizer: every frame's position finite, every save
# decoding, the attempt count only growing (pellimore soak).
set -euo pipefail
cd "$(dirname "$0")/../.."
minutes="${PELLIMORE_SOAK_MINUTES:-2}"
seed="${PELLIMORE_SOAK_SEED:-$(date +%j)}"  # a new seed each day, printed for a rerun
# The sanitizer stage's own build: nothing is rebuilt when that stage ran first.
bash .ci/configure-asan.sh
cmake --build build-asan --target pellimore
echo "pellimore soak --minutes $minutes --seed $seed"
build-asan/src/app/pellimore soak --minutes "$minutes" --seed "$seed"
