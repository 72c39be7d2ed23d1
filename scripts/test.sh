#!/usr/bin/env bash
# Builds Kestrune twice (optimised, and with AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every test suite in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
for cfg in release asan; do
  dir=build/$cfg
  if [ $cfg = release ]; then
    cmake -S . -B $dir -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  else
    cmake -S . -B $dir -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_SANITIZE=ON -DKESTRUNE_BUILD_BENCH=OFF
  fi
  cmake --build $dir -j "$jobs"
  echo "== tests ($cfg)"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir $dir --output-on-failure -j "$jobs" --timeout 600
done
scripts/fuzz.sh
