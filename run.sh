#!/usr/bin/env bash
# Installs what is missing, builds in release and plays: ./run.sh [siegepath options]
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
siege_install_packages
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DSIEGE_BUILD_TESTS=OFF -DSIEGE_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target siegepath -j "$(siege_jobs)"
exec build/release/app/siegepath "$@"
