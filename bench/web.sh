#!/usr/bin/env bash
# The browser build's benchmarks (bench/web/page_bench.mjs): builds the page (web.sh --build-only)
# and the desktop's frame benchmark (the bench preset), then measures in Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
source scripts/web/setup.sh
siege_install_packages
siege_web_install_packages
siege_web_build
siege_build bench >/dev/null
SIEGE_NODE_MODULES=$(siege_web_node_modules) SIEGE_WEB_ROOT=$PWD/build/web \
  SIEGE_DESKTOP_FRAME_BENCH=$PWD/build/bench/bench/frame_step_bench node bench/web/page_bench.mjs
