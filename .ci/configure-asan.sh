#!/usr/bin/env bash
# Configures build-asan, the AddressSanitizer + UndefinedBehaviorSanitizer build
# that the sanitizer stage, the fuzz step and the soak step share (one set of
# settings, so the later steps find everything built). clang, so that the same
# build holds the libFuzzer targets: CI compiles the code once for the
# sanitizers instead of twice. -O1 with line tables and batched files (unity):
# a build no longer than gcc's -O0 one, tests that run faster, and sanitizer
# reports that still name files and lines.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DPELLIMORE_SANITIZE=ON -DPELLIMORE_FUZZ=ON -DPELLIMORE_BENCH=OFF -DPELLIMORE_UNITY=ON >/dev/null
