#!/usr/bin/env bash
# The browser build: ./web.sh [--build-only] [--port N] [--lan]
# Installs what is missing (emscripten, Chromium for the tests, the tools that build the libraries),
# builds the libraries from Debian's sources once into a cache outside the clone
# (${XDG_CACHE_HOME:-~/.cache}/siegepath-web), builds the release page into build/web/ and serves it
# on 127.0.0.1 (the address is printed); --lan serves it to the local network, for a phone on the
# same Wi-Fi. The build is quiet: build/web-build.log, shown on failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
source scripts/web/setup.sh

build_only=false
lan=()
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=true ;;
    --lan) lan=(--lan) ;;
    --port)
      port=$2
      shift
      ;;
    -h | --help)
      sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "web.sh: unknown option $1 (--build-only, --port N, --lan)" >&2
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
if [ ${#lan[@]} -gt 0 ]; then
  echo "Serving build/web to the local network (Ctrl-C stops); a phone on the same Wi-Fi opens:"
else
  echo "Serving build/web on http://127.0.0.1:$port/ (Ctrl-C stops)"
fi
exec python3 scripts/web/serve.py --root build/web --port "$port" --quiet "${lan[@]}"
