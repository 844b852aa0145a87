#!/usr/bin/env bash
# Installs what is missing, builds in release and plays: ./run.sh [siegepath options]
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
siege_install_packages
cmake --preset release >/dev/null
cmake --build --preset release -j "$(siege_jobs)"
exec build/release/app/siegepath "$@"
