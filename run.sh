#!/usr/bin/env bash
# Installs what is missing, builds in release and plays: ./run.sh [siegepath options]
# The build is quiet unless it fails (build/release-build.log). Without a display the game plays
# its headless autoplay instead of opening a window.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
siege_install_packages
siege_build release >/dev/null
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ] &&
  [[ " $* " != *" --headless "* ]] && [[ " $* " != *" --help "* ]]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): playing the headless autoplay instead of a window."
  args=(--headless "${args[@]}")
  if [[ " $* " != *" --autoplay "* ]] && [[ " $* " != *" --frames "* ]] && [[ " $* " != *" --screenshot "* ]]; then
    args+=(--autoplay)
  fi
fi
exec build/release/app/siegepath "${args[@]}"
