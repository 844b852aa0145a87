#!/usr/bin/env bash
# Peak memory of the game in a window beside its floor, both measured in the same run under Xvfb:
# the game (release, sound muted) for FRAMES frames of its start, and a bare SDL window with the
# same renderer drawing one texture for as many frames (bench/window_floor.cpp), which is what SDL
# and the graphics driver take before the game holds anything.
#   bench/window_memory.sh [FRAMES]   (default 600)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
siege_install_packages
siege_install_packages xvfb xauth time
frames="${1:-600}"
cmake --preset bench >/dev/null
cmake --build build/bench -j "$(siege_jobs)" --target siegepath >/dev/null
floor=build/bench/window_floor
# shellcheck disable=SC2046
c++ -O2 -o "$floor" bench/window_floor.cpp $(pkg-config --cflags --libs sdl2)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# Peak resident memory of a command in a window, in kB.
peak_kb() {
  xvfb-run -a -s '-screen 0 1280x1024x24' /usr/bin/time -o "$data/peak" -f %M "$@" >/dev/null 2>&1
  tail -n 1 "$data/peak"
}
game=$(peak_kb build/bench/app/siegepath --mute --frames "$frames" --data-dir "$data/game")
bare=$(peak_kb "$floor" "$frames")
awk -v game="$game" -v bare="$bare" 'BEGIN {
  printf "window run peak %.1f MB; floor (bare SDL window, same renderer) %.1f MB; the game'"'"'s own %.1f MB; vs_floor %.2f\n",
         game / 1024, bare / 1024, (game - bare) / 1024, game / bare }'
