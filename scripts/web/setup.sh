#!/usr/bin/env bash
# The browser build's tools and caches. Sourced after scripts/setup.sh by web.sh, test.sh and the
# browser test; as root it installs what is missing, otherwise it prints the one command to run.
set -euo pipefail

SIEGE_ROOT=${SIEGE_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}

# emscripten compiles, chromium runs the browser test, tcl is needed to make SQLite's amalgamation,
# dpkg-dev unpacks the library sources, librsvg2-bin rasterizes the art with the desktop's librsvg.
SIEGE_WEB_PACKAGES=(emscripten chromium tcl dpkg-dev python3 librsvg2-bin fontconfig)

# Everything the web build downloads or builds outside the clone: library sources and builds, the
# npm packages of the browser test. Keyed by version inside, so one cache serves every checkout.
siege_web_cache() {
  echo "${SIEGE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/siegepath-web}"
}

# The revision of the libraries' build options (scripts/web/build_libraries.sh): raise it with any
# change of them, so that the change is built instead of an older prefix being reused.
SIEGE_WEB_RECIPE=1

# The libraries' install prefix: one per emscripten version and recipe, so a new compiler or a
# changed recipe builds afresh instead of linking what an older one made. Inside it, each library
# is stamped with its Debian source version.
siege_web_prefix() {
  local emscripten
  emscripten=$(dpkg-query -W -f='${Version}' emscripten 2>/dev/null | tr -c 'A-Za-z0-9.\n' '_')
  echo "$(siege_web_cache)/libraries-emscripten-$emscripten-recipe-$SIEGE_WEB_RECIPE"
}

# Node.js and npm run the browser test: Debian's, unless the machine has a Node.js of its own (whose
# npm comes with it; Debian's npm would replace it).
siege_web_install_packages() {
  local wanted=("${SIEGE_WEB_PACKAGES[@]}")
  command -v node >/dev/null && command -v npm >/dev/null || wanted+=(nodejs npm)
  siege_install_packages "${wanted[@]}"
}

# siege_web_chromium: the Chromium the browser test drives: SIEGE_CHROMIUM, else chromium on PATH.
siege_web_chromium() {
  if [ -n "${SIEGE_CHROMIUM:-}" ]; then
    echo "$SIEGE_CHROMIUM"
  else
    command -v chromium || command -v chromium-browser || true
  fi
}

# siege_web_node_modules: installs the browser test's npm packages (scripts/web/package.json) into
# the cache once per package list and prints the node_modules folder.
siege_web_node_modules() {
  local key dir
  key=$(cat "$SIEGE_ROOT/scripts/web/package.json" "$SIEGE_ROOT/scripts/web/package-lock.json" | sha256sum | cut -c1-12)
  dir="$(siege_web_cache)/npm-$key"
  if [ ! -f "$dir/.installed" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    cp "$SIEGE_ROOT/scripts/web/package.json" "$SIEGE_ROOT/scripts/web/package-lock.json" "$dir/"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >npm.log 2>&1) || {
      cat "$dir/npm.log" >&2
      echo "Failed: npm ci in $dir" >&2
      return 1
    }
    touch "$dir/.installed"
  fi
  echo "$dir/node_modules"
}

# siege_web_build: the libraries (once) and the release page in build/web/, quietly
# (build/web-build.log, shown on failure).
siege_web_build() {
  local log=build/web-build.log prefix toolchain
  mkdir -p build
  : >"$log"
  echo "Building the browser build (log: $log)"
  prefix=$(siege_web_prefix)
  # Debian's emscripten runs its JavaScript tools with Debian's node modules (acorn); a Node.js
  # installed from elsewhere does not look there by itself.
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  siege_quietly "$log" scripts/web/build_libraries.sh "$prefix"
  toolchain="$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake"
  SIEGE_WEB_PREFIX=$prefix siege_quietly "$log" cmake --preset web -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)"
  siege_quietly "$log" cmake --build --preset web -j "$(siege_jobs)"
}
