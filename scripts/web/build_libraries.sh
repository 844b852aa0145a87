#!/usr/bin/env bash
# Builds the C libraries of the browser build from Debian's own source packages with emscripten:
#   scripts/web/build_libraries.sh PREFIX
# Each library is unpacked with `apt-get source` under the cache's src/ and installed into PREFIX,
# once: a library whose stamp is in PREFIX/stamps is kept. Nothing is fetched from anywhere but the
# Debian archive, and nothing lands in the clone.
set -euo pipefail
prefix=$1
source "$(dirname "$0")/../setup.sh"
source "$(dirname "$0")/setup.sh"
cache=$(siege_web_cache)
sources="$cache/src"
mkdir -p "$prefix/stamps" "$sources"
jobs=$(siege_jobs)

# The archive's source index: a deb-src twin of each Debian deb entry, added once (as root).
ensure_source_index() {
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:' && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "apt-get source needs deb-src entries. Run as root: $0 (or add a deb-src twin of your Debian entry)" >&2
    exit 1
  fi
  local twin=/etc/apt/sources.list.d/siegepath-deb-src.sources
  : >"$twin.new"
  for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] && [ "$list" != "$twin" ] || continue
    grep -qi 'debian' "$list" || continue
    # Every deb stanza again as deb-src; stanzas are separated by blank lines.
    awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:[^\n]*deb/ && !/deb-src/ {sub(/Types:[^\n]*/, "Types: deb-src"); print}' \
      "$list" >>"$twin.new"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list >/etc/apt/sources.list.d/siegepath-deb-src.list
  fi
  mv "$twin.new" "$twin"
  apt-get update -qq
}

# unpack PACKAGE: the unpacked source tree of a Debian source package (its path on stdout).
unpack() {
  local package=$1 version dir
  version=$(source_version "$package")
  dir="$sources/$package-$version"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq "$package=$version" >apt-source.log 2>&1) || {
      cat "$dir/apt-source.log" >&2
      return 1
    }
    touch "$dir/.unpacked"
  fi
  # The unpacked tree is the one folder apt-get source made beside its files.
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}

# source_version PACKAGE: the newest version of a source package in the archive's index.
source_version() {
  apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1
}

# built NAME PACKAGE: true when that library, of the archive's current version, is in the prefix.
# A new Debian version of a source builds it again.
stamp() { echo "$prefix/stamps/$1-$(source_version "$2" | tr ':~' '__')"; }
built() { [ -f "$(stamp "$1" "$2")" ]; }

cmake_library() {
  local name=$1 package=$2
  shift 2
  built "$name" "$package" && return 0
  local tree
  tree=$(unpack "$package")
  echo "Building $name for the browser from $(basename "$tree")"
  rm -rf "$tree/build-web"
  emcmake cmake -S "$tree" -B "$tree/build-web" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$prefix/$name.log" 2>&1
  cmake --build "$tree/build-web" -j "$jobs" >>"$prefix/$name.log" 2>&1
  cmake --install "$tree/build-web" >>"$prefix/$name.log" 2>&1
  touch "$(stamp "$name" "$package")"
}

sqlite_library() {
  built sqlite3 sqlite3 && return 0
  local tree
  tree=$(unpack sqlite3)
  echo "Building sqlite3 for the browser from $(basename "$tree")"
  mkdir -p "$tree/build-web"
  (cd "$tree/build-web" && ../configure --disable-tcl && make sqlite3.c) >"$prefix/sqlite3.log" 2>&1
  # No threads in the page, and no extension loading (no dlopen there).
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$tree/build-web/sqlite3.c" \
    -o "$tree/build-web/sqlite3.o" >>"$prefix/sqlite3.log" 2>&1
  mkdir -p "$prefix/lib" "$prefix/include"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$tree/build-web/sqlite3.o"
  cp "$tree/build-web/sqlite3.h" "$tree/build-web/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$tree/build-web/sqlite3.h" "$prefix/include/"
  touch "$(stamp sqlite3 sqlite3)"
}

# The header-only C++ libraries come from the Debian -dev packages the desktop build installs: only
# their headers are copied, so the browser compiler never sees the system's other headers.
header_libraries() {
  [ -f "$prefix/stamps/headers" ] && return 0
  mkdir -p "$prefix/include"
  for folder in nlohmann spdlog fmt CLI; do
    rm -rf "${prefix:?}/include/$folder"
    cp -r "/usr/include/$folder" "$prefix/include/"
  done
  touch "$prefix/stamps/headers"
}

ensure_source_index
header_libraries
cmake_library sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_library freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_library sdl2_ttf libsdl2-ttf -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF
cmake_library sdl2_mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVPACK=OFF
# PNG only, read with the stb decoder of the library's own source, written with its own encoder.
cmake_library sdl2_image libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
cmake_library box2d box2d -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF
sqlite_library
