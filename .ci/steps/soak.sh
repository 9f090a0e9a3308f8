#!/usr/bin/env bash
# Two minutes of random play over every level under AddressSanitizer and
# UndefinedBehaviorSanitizer: every frame's position finite, every save
# decoding, the attempt count only growing (pellimore soak).
set -euo pipefail
cd "$(dirname "$0")/../.."
minutes="${PELLIMORE_SOAK_MINUTES:-2}"
seed="${PELLIMORE_SOAK_SEED:-$(date +%j)}"  # a new seed each day, printed for a rerun
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLIMORE_SANITIZE=ON >/dev/null
cmake --build build-asan --target pellimore
echo "pellimore soak --minutes $minutes --seed $seed"
build-asan/src/app/pellimore soak --minutes "$minutes" --seed "$seed"
