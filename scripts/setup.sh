#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
# Sourced by run.sh and test.sh; as root it installs, otherwise it prints the one command to run.
set -euo pipefail

SIEGE_PACKAGES=(
  cmake g++ make pkg-config clang-format dpkg-dev
  libbox2d-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev
  libspdlog-dev libfmt-dev libcli11-dev libcpp-httplib-dev
  fontconfig libfontconfig-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-dev librsvg2-bin
  lintian
)

# Only CI's function-size ratchet (scripts/tidy.sh --ratchet) needs this.
SIEGE_TIDY_PACKAGES=(clang-tidy)

# Only the fuzz build (fuzz/run.sh) needs these: clang and its libFuzzer and sanitizer runtimes.
SIEGE_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# siege_missing_packages [PACKAGE...]: of the given packages (default: SIEGE_PACKAGES), those not installed.
siege_missing_packages() {
  local missing=() wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${SIEGE_PACKAGES[@]}")
  for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  echo "${missing[@]:-}"
}

# siege_install_packages [PACKAGE...]: installs what is missing of them (default: SIEGE_PACKAGES).
siege_install_packages() {
  local missing
  missing=$(siege_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
  else
    echo "Missing packages. Run:"
    echo "  sudo apt-get install -y $missing"
    exit 1
  fi
}

# siege_jobs: parallel build and test jobs; SIEGE_JOBS overrides the core count (several builds
# sharing one machine each take a share of it).
siege_jobs() {
  if [ -n "${SIEGE_JOBS:-}" ]; then
    echo "$SIEGE_JOBS"
  else
    nproc 2>/dev/null || echo 2
  fi
}

# siege_quietly LOG COMMAND...: runs the command with its output appended to LOG. The output is
# shown only when the command fails (without make's progress lines), with the log's path.
siege_quietly() {
  local log=$1
  shift
  mkdir -p "$(dirname "$log")"
  if ! "$@" >>"$log" 2>&1; then
    grep -vE '^\[ *[0-9]+%\] (Building|Linking|Built target)|^(Consolidate compiler generated dependencies|Scanning dependencies)' "$log" >&2 || true
    echo "Failed: $* (full output: $log)" >&2
    return 1
  fi
}

# siege_build PRESET [cmake -D options...]: configures and builds a preset quietly, its output in
# build/PRESET-build.log.
siege_build() {
  local preset=$1
  shift
  local log="build/$preset-build.log"
  mkdir -p build
  : >"$log"
  echo "Building the $preset preset (log: $log)"
  siege_quietly "$log" cmake --preset "$preset" "$@"
  siege_quietly "$log" cmake --build --preset "$preset" -j "$(siege_jobs)"
}

