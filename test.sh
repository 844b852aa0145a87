#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the tests: ./test.sh [ctest options]
# Under CI (CI=true) warnings are errors and the tree must be formatted.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
siege_install_packages
scripts/check_includes.sh
werror=OFF
if [ "${CI:-}" = "true" ]; then
  werror=ON
  scripts/check_format.sh
fi
cmake --preset test -DSIEGE_WERROR=$werror >/dev/null
cmake --build --preset test -j "$(siege_jobs)"
ctest --preset test -j "$(siege_jobs)" "$@"
