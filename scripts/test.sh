#!/usr/bin/env bash
# Builds Kestrune three times (optimised with gcc; with AddressSanitizer + UndefinedBehaviorSanitizer;
# optimised with clang, the compiler of the Android toolchain, which also builds the fuzzers),
# runs every test suite in each build, then runs the fuzzers briefly; then builds the game for the
# browser and runs the browser tests against the optimised gcc build's server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
for cfg in release asan clang; do
  dir=build/$cfg
  case $cfg in
    release) cmake -S . -B $dir -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ;;
    asan) cmake -S . -B $dir -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_SANITIZE=ON -DKESTRUNE_BUILD_BENCH=OFF ;;
    clang) CC=clang CXX=clang++ cmake -S . -B $dir -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
             -DKESTRUNE_BUILD_BENCH=OFF -DKESTRUNE_FUZZ=ON ;;
  esac
  cmake --build $dir -j "$jobs"
  echo "== tests ($cfg)"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir $dir --output-on-failure -j "$jobs" --timeout 600
done
KESTRUNE_FUZZ_BUILD=build/clang scripts/fuzz.sh
# The browser build (its libraries are built once into build/web-deps) and the browser tests.
scripts/web-test.sh build/release
