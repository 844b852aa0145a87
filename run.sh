#!/usr/bin/env bash
# Installs what is missing, builds in release and plays: ./run.sh [siegepath options]
# The build says in one line what it builds and where its log is (build/release-build.log), on
# standard error so that the game's own output stays alone on standard output; it is quiet otherwise
# unless it fails. Without a display the game plays its headless autoplay instead of opening a window.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
siege_install_packages
siege_build release >&2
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
