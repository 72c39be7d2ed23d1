#!/usr/bin/env bash
# Builds the browser build's libraries from Debian's sources with Debian's emscripten, into a static
# prefix that later runs reuse:   scripts/web/deps.sh [folder]   (default build/web-deps)
# Emscripten's own ports would download at build time, so every library comes from `apt-get source`.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(realpath -m "${1:-$here/../../build/web-deps}")
prefix=$root/prefix
src=$root/src
jobs=${JOBS:-$(nproc)}
mkdir -p "$prefix/include" "$prefix/lib" "$src"
# Emscripten's optimiser runs on node and finds Debian's acorn only there.
export NODE_PATH=/usr/share/nodejs
export CFLAGS="-O2" CXXFLAGS="-O2"
# Only the prefix's own .pc files, never the host's.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
log=$root/log
mkdir -p "$log"

# Fetches and unpacks a Debian source package once; prints its folder.
fetch() {  # package
  local dir
  dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1)
  if [ -z "$dir" ]; then
    # pixman's Debian diff is missing from the mirror: its upstream tarball is all we need.
    if ! (cd "$src" && apt-get source -qq "$1" >/dev/null 2>&1); then
      (cd "$src" && apt-get source -qq --tar-only "$1" >/dev/null)
      (cd "$src" && tar xf "$1"_*.orig.tar.*)
    fi
    dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1)
  fi
  echo "$dir"
}

# Every find_* looks in the prefix first, then the emscripten sysroot.
cmake_build() {  # source folder, build folder, extra cmake arguments...
  local s=$1 b=$2
  shift 2
  emcmake cmake -S "$s" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@"
  cmake --build "$b" -j "$jobs"
  cmake --install "$b"
}

step() {  # name, function: runs it once, logging to log/NAME
  if [ -f "$root/done-$1" ]; then return; fi
  echo "web-deps: $1"
  if ! "$2" >"$log/$1" 2>&1; then
    echo "web-deps: $1 failed; its log:" >&2
    tail -n 40 "$log/$1" >&2
    exit 1
  fi
  touch "$root/done-$1"
}

zlib() {
  # Debian's tree breaks zlib's CMake build; its own configure works.
  local s; s=$(fetch zlib)
  (cd "$s" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" libz.a \
     && emmake make install)
}

png() {
  cmake_build "$(fetch libpng1.6)" "$root/b/png" -DPNG_SHARED=OFF -DPNG_TESTS=OFF \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
}

freetype() {
  cmake_build "$(fetch freetype)" "$root/b/freetype" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
}

sdl() {
  # Its own tree has the Emscripten video, audio, touch and filesystem drivers. The page has one thread.
  cmake_build "$(fetch libsdl2)" "$root/b/sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF
}

ttf() {
  cmake_build "$(fetch libsdl2-ttf)" "$root/b/ttf" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_INSTALL=ON
}

image() {
  cmake_build "$(fetch libsdl2-image)" "$root/b/image" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_INSTALL=ON
}

mixer() {
  # The game's sounds are WAV: every decoder library is off.
  cmake_build "$(fetch libsdl2-mixer)" "$root/b/mixer" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_INSTALL=ON
}

pixman() {
  local s; s=$(fetch pixman)
  (cd "$s" && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared \
     --enable-static --disable-openmp --disable-loongson-mmi --disable-mmx --disable-sse2 --disable-ssse3 \
     --disable-vmx --disable-arm-simd --disable-arm-neon --disable-arm-a64-neon --disable-arm-iwmmxt \
     --disable-mips-dspr2 --disable-gtk --disable-libpng --disable-timers \
     && emmake make -j "$jobs" -C pixman && emmake make -C pixman install && emmake make install-pkgconfigDATA)
}

cairo() {
  local s; s=$(fetch cairo)
  if [ ! -f "$s/.kestrune-patched" ]; then
    # Its two-argument line_to callbacks are called through the spline's three-argument type,
    # which WebAssembly's indirect calls refuse.
    patch -d "$s" -p1 <"$here/cairo-spline-callbacks.patch"
    # Its config.sub predates the wasm32 target.
    cp /usr/share/misc/config.sub /usr/share/misc/config.guess "$s/build/"
    touch "$s/.kestrune-patched"
  fi
  # Debian's patches leave the generated build files older than their sources: make must not
  # regenerate them with an automake this machine does not have.
  touch "$s/aclocal.m4"; find "$s" -name Makefile.in -exec touch {} +; touch "$s/configure" "$s/config.h.in"
  # The float layout test runs a program, which a cross build cannot; the page has one thread.
  (cd "$s" && ax_cv_c_float_words_bigendian=no \
     pixman_CFLAGS="-I$prefix/include/pixman-1" pixman_LIBS="-L$prefix/lib -lpixman-1" \
     CFLAGS="$CFLAGS -DCAIRO_NO_MUTEX=1" \
     emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared \
     --enable-static --disable-xlib --disable-xcb --disable-xlib-xrender --disable-ft --disable-fc \
     --disable-ps --disable-pdf --disable-svg --disable-script --disable-interpreter --disable-gobject \
     --disable-trace --disable-egl --disable-glx --disable-wgl --disable-quartz --without-x \
     --disable-full-testing --disable-valgrind --disable-symbol-lookup --disable-tee --disable-xml \
     --disable-png \
     && emmake make -j "$jobs" -C src && emmake make -C src install)
}

crypto() {
  local s; s=$(fetch openssl)
  (cd "$s" && CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads no-shared \
     no-dso no-engine no-async no-sock no-tests no-ui-console no-afalgeng no-secure-memory \
     --prefix="$prefix" --libdir=lib \
     && make -j "$jobs" build_generated && make -j "$jobs" libcrypto.a \
     && mkdir -p "$prefix/include/openssl" && cp include/openssl/*.h "$prefix/include/openssl/" \
     && cp libcrypto.a "$prefix/lib/")
}

headers() {
  # Header-only libraries come straight from the host's Debian packages.
  ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
  ln -sfn /usr/include/CLI "$prefix/include/CLI"
}

step zlib zlib
step png png
step freetype freetype
step sdl sdl
step ttf ttf
step image image
step mixer mixer
step pixman pixman
step cairo cairo
step crypto crypto
step headers headers
echo "web-deps: ready in $prefix"
