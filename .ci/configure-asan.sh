#!/usr/bin/env bash
# Configures build-asan, the AddressSanitizer + UndefinedBehaviorSanitizer build
# that the sanitizer stage and the soak step share (one set of settings, so the
# second finds everything built). Line tables only and batched files (unity)
# halve its build time; sanitizer reports still name files and lines.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-g1" -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
  -DPELLIMORE_SANITIZE=ON -DPELLIMORE_BENCH=OFF -DPELLIMORE_UNITY=ON >/dev/null
