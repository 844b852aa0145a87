#!/usr/bin/env bash
# The browser build's test: builds the page (web.sh --build-only), then drives it in Chromium with
# node's test runner. Needs the desktop build's siegepath and mirel-config (build/test by default,
# SIEGE_DESKTOP_BUILD otherwise) to compare with; the phone's own tests (phone_test.mjs) follow,
# one file after the other. Run by test.sh unless SIEGE_SKIP_WEB=1.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/setup.sh
source scripts/web/setup.sh
siege_web_install_packages
siege_web_build
modules=$(siege_web_node_modules)
SIEGE_NODE_MODULES=$modules SIEGE_WEB_ROOT=$PWD/build/web SIEGE_DESKTOP_BUILD=${SIEGE_DESKTOP_BUILD:-$PWD/build/test} \
  node --test --test-concurrency=1 scripts/web/browser_test.mjs scripts/web/phone_test.mjs
