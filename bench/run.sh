#!/usr/bin/env bash
# Builds the benchmarks in release and runs them all: bench/run.sh [benchmark options]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
siege_install_packages
siege_build bench >/dev/null
# The programs' own log (stderr) goes to a file beside each one, so writing it to a terminal is not
# part of what is measured.
for bench in build/bench/bench/*_bench; do
  echo "== $(basename "$bench") (log: $bench.log)"
  "$bench" "$@" 2>"$bench.log"
done
