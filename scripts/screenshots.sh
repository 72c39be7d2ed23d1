#!/usr/bin/env bash
# Regenerates the review pictures into out/screenshots/ (no display needed):
#   scripts/screenshots.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/screenshots}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUNE_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target kestrune >/dev/null
out=out/screenshots
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot() {  # name, scene, seconds, size
  KESTRUNE_AUDIO=silent "$build/app/kestrune/kestrune" --data-dir "$data" --offline --seed 1 \
    --scene "$2" --size "${4:-540x960}" --screenshot "$out/$1.png" --after "$3"
  echo "$out/$1.png"
}
# The scene names come from the game itself (kestrune --list-scenes: short name, engine name).
scene() { "$build/app/kestrune/kestrune" --list-scenes | awk -F'\t' -v s="$1" '$1 == s { print $2 }'; }
picture() { echo "scene-$(echo "$1" | tr 'A-Z' 'a-z' | tr -cd 'a-z0-9')"; }
shot gallery "$(scene gallery)" 1.0
shot gallery-1080x1920 "$(scene gallery)" 1.0 1080x1920
shot gallery-tablet "$(scene gallery)" 1.0 1024x768
for s in login start game; do
  shot "$(picture "$(scene $s)")" "$(scene $s)" 2.5
done
# Splash and Loading move on after 2 s: take them before. The shared widgets' tab.
for s in splash loading; do
  shot "$(picture "$(scene $s)")" "$(scene $s)" 1.0
done
shot gallery-widgets "$(scene gallery-widgets)" 1.0
# Pictures that need taps or a fixed date are drawn by their tests: the toolkit gallery, the
# Loading scene, the widgets tab and offline overlay, the start menu's set-up popup.
cmake --build "$build" --target engine_tests game_tests >/dev/null
KESTRUNE_SOURCE_DIR="$PWD" KESTRUNE_SCREENSHOT_DIR="$out" \
  "$build/tests/engine_tests" --gtest_filter='OffscreenRender.GalleryPictureIsWrittenAndIsNotBlank' >/dev/null
KESTRUNE_SOURCE_DIR="$PWD" KESTRUNE_SCREENSHOT_DIR="$out" \
  "$build/tests/game_tests" --gtest_filter='LoadingScreenshot.*:GalleryScreenshot.*:PlaceholderFlow.SetupPictureIsDrawnAndSaved' >/dev/null
ls "$out"/gallery-toolkit.png "$out"/loading.png "$out"/network-overlay.png "$out"/scene-3start-setup.png
# The designs: each board with each piece design in the yards, and both dice designs.
KESTRUNE_SOURCE_DIR="$PWD" KESTRUNE_SCREENSHOT_DIR="$out/designs" \
  "$build/tests/game_tests" --gtest_filter='DesignShowcaseTest.*' >/dev/null
ls "$out"/designs/*.png
# Matches in progress: two and four seats, both boards, every board turn, shared cells.
KESTRUNE_AUDIO=silent KESTRUNE_SCREENSHOT_DIR="$out/match" \
  "$build/tests/game_tests" --gtest_filter='MatchShotTest.*' >/dev/null
ls "$out"/match/*.png
