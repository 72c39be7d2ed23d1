#!/usr/bin/env bash
# Builds Kestrune and starts the game (with its local backend). Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build/release -j "$(nproc)" --target kestrune
exec build/release/app/kestrune/kestrune "$@"
