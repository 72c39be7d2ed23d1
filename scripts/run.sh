#!/usr/bin/env bash
# Builds Kestrune and starts the game (with its local backend). Arguments go to the game.
#   scripts/run.sh --web [--listen HOST:PORT]   builds the browser game and serves it with its
#   backend from one origin (default 127.0.0.1:8080); open the address it prints.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  shift
  listen=127.0.0.1:8080
  if [ "${1:-}" = "--listen" ]; then listen=$2; shift 2; fi
  scripts/web.sh
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  cmake --build build/release -j "$(nproc)" --target kestrune-server
  mkdir -p build/web/backend
  echo "run: open the address below in a browser (a phone on this network needs --listen 0.0.0.0:8080)"
  exec build/release/app/kestrune-server/kestrune-server --listen "$listen" --db build/web/backend/backend.sqlite \
    --web-root build/web/bundle "$@"
fi
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build/release -j "$(nproc)" --target kestrune
exec build/release/app/kestrune/kestrune "$@"
