#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! ls fuzz/*.cpp >/dev/null 2>&1; then exit 0; fi
# The test command hands over its clang build (KESTRUNE_FUZZ_BUILD), so nothing is built twice.
dir=${KESTRUNE_FUZZ_BUILD:-build/fuzz}
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B $dir -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUNE_FUZZ=ON \
    -DKESTRUNE_BUILD_TESTS=OFF -DKESTRUNE_BUILD_BENCH=OFF
fi
cmake --build $dir -j "$(nproc)" --target fuzz_all
for f in $dir/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  echo "== $(basename "$f")"
  mkdir -p "$dir/corpus/$(basename "$f")"
  "$f" -max_total_time="${FUZZ_SECONDS:-20}" "$dir/corpus/$(basename "$f")"
done
