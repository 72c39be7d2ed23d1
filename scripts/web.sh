#!/usr/bin/env bash
# Builds the game for the browser into build/web/bundle (index.html, the loader, the wasm and the
# preloaded data), and kestrune-sim for node into build/web/app/kestrune-sim:
#   scripts/web.sh [--release]
# The default is a development bundle that reads ?scene=&seed=&offline=&backend=&trace= from the
# page's address; --release makes the public one, which ignores them.
set -euo pipefail
cd "$(dirname "$0")/.."
release=OFF
dir=build/web
if [ "${1:-}" = "--release" ]; then
  release=ON
  dir=build/web-release
fi
scripts/install-deps.sh --web
JOBS=${JOBS:-$(nproc)} scripts/web/deps.sh build/web-deps
# Emscripten's optimiser runs on node and finds Debian's acorn only there.
export NODE_PATH=/usr/share/nodejs
# No secret goes into a page: without a save-record key each data folder keeps its own, and error
# reports go to the backend.
unset KESTRUNE_SECRET_KEY KESTRUNE_ERROR_WEBHOOK_URL
if [ ! -f "$dir/build.ninja" ]; then
  emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_BUILD_TESTS=OFF \
    -DKESTRUNE_BUILD_BENCH=OFF -DKESTRUNE_WEB_DEPS="$PWD/build/web-deps/prefix" -DKESTRUNE_WEB_RELEASE=$release \
    -DKESTRUNE_BACKEND_URL= >/dev/null
fi
cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target kestrune-web kestrune-sim
echo "web: $dir/bundle/index.html"
