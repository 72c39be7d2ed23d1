#!/usr/bin/env bash
# Builds the game for the browser into build/web (index.html, the loader, the wasm, the preloaded
# data and the fonts fetched on demand), and kestrune-sim for node into build/web/app/kestrune-sim:
#   scripts/web.sh [--release | --both]
# The default is the development bundle in build/web/bundle, which reads
# ?scene=&seed=&offline=&backend=&trace= from the page's address; --release makes the public one
# in build/web/release, which ignores them; --both makes both (from the same compiled libraries).
set -euo pipefail
cd "$(dirname "$0")/.."
targets="kestrune-web kestrune-sim"
case "${1:-}" in
  --release) targets="kestrune-web-release" ;;
  --both) targets="kestrune-web kestrune-web-release kestrune-sim" ;;
  "") ;;
  *) echo "usage: scripts/web.sh [--release | --both]" >&2; exit 2 ;;
esac
dir=build/web
scripts/install-deps.sh --web
JOBS=${JOBS:-$(nproc)} scripts/web/deps.sh build/web-deps
# Emscripten's optimiser runs on node and finds Debian's acorn only there.
export NODE_PATH=/usr/share/nodejs
# No secret goes into a page: without a save-record key each data folder keeps its own, and error
# reports go to the backend.
unset KESTRUNE_SECRET_KEY KESTRUNE_ERROR_WEBHOOK_URL
if [ ! -f "$dir/build.ninja" ]; then
  emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_BUILD_TESTS=OFF \
    -DKESTRUNE_BUILD_BENCH=OFF -DKESTRUNE_WEB_DEPS="$PWD/build/web-deps/prefix" -DKESTRUNE_BACKEND_URL= >/dev/null
fi
# A stand-in (Foo.web.cpp) added since the last build is picked up by the folders' globs, which
# the build checks before it starts.
cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target $targets
for target in $targets; do
  case $target in
    kestrune-web) echo "web: $dir/bundle/index.html" ;;
    kestrune-web-release) echo "web (release): $dir/release/index.html" ;;
  esac
done
