#!/usr/bin/env bash
# Installs the Debian packages Kestrune needs. Safe to run again: installs only what is missing.
# Runs apt-get directly as root, through sudo otherwise.
#   scripts/install-deps.sh [--web]   --web adds the browser build's toolchain, sources and browser
set -euo pipefail
web=0
[ "${1:-}" = "--web" ] && web=1
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libcairo2-dev
  nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev libcli11-dev
  libssl-dev openssl zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
  libpq-dev postgresql libboost-dev
  fonts-dejavu-core fonts-symbola xvfb xauth xdotool x11-apps netpbm
)
# The browser build: Debian's emscripten, the tools `apt-get source` and the dependency builds use,
# and Debian's chromium for the browser tests.
if [ $web -eq 1 ]; then
  packages+=(emscripten dpkg-dev autoconf automake libtool autoconf-archive gperf python3 gzip
    autotools-dev fonttools chromium)
fi
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: not root and sudo is missing; run it as root" >&2
    exit 1
  fi
  as_root=(sudo)
fi
# `apt-get source` needs a deb-src line for each deb one.
src_list=/etc/apt/sources.list.d/kestrune-src
if [ $web -eq 1 ] && [ ! -f $src_list.sources ] && [ ! -f $src_list.list ]; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | "${as_root[@]}" tee $src_list.sources >/dev/null
  else
    { grep -h '^deb ' /etc/apt/sources.list || true; } | sed 's/^deb /deb-src /' | "${as_root[@]}" tee $src_list.list >/dev/null
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages already installed"
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
# env inside sudo: sudo drops the caller's environment, and apt must not stop to ask.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
