#!/usr/bin/env bash
# The browser build: ./web.sh [--build-only] [--port N]
# Installs what is missing (emscripten, Chromium for the tests, the tools that build the libraries),
# builds the libraries from Debian's sources once into a cache outside the clone
# (${XDG_CACHE_HOME:-~/.cache}/siegepath-web), builds the release page into build/web/ and serves it
# on 127.0.0.1 (the address is printed). The build is quiet: build/web-build.log, shown on failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
source scripts/web/setup.sh

build_only=false
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=true ;;
    --port)
      port=$2
      shift
      ;;
    -h | --help)
      sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "web.sh: unknown option $1 (--build-only, --port N)" >&2
      exit 2
      ;;
  esac
  shift
done

siege_install_packages
siege_web_install_packages
siege_web_build
if $build_only; then
  exit 0
fi
echo "Serving build/web on http://127.0.0.1:$port/ (Ctrl-C stops)"
exec python3 scripts/web/serve.py --root build/web --port "$port" --quiet
