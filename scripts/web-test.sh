#!/usr/bin/env bash
# Builds the development and release bundles and kestrune-sim for node, then runs the browser
# tests (node's test runner, playwright-core and Debian's chromium) against kestrune-server
# --web-root on loopback:
#   scripts/web-test.sh [native build folder]   (default build/release; made when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/release}
scripts/web.sh --both
if [ ! -f "$native/build.ninja" ]; then
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# The server that serves the page, and the native game and simulator the page is compared with.
cmake --build "$native" -j "${JOBS:-$(nproc)}" --target kestrune-server kestrune kestrune-sim
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
echo "== browser tests"
KESTRUNE_NATIVE_BUILD="$PWD/$native" KESTRUNE_WEB_BUILD="$PWD/build/web" \
  node --test --test-concurrency=1 tests/web/
