#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the tests: ./test.sh
# Under CI (CI=true) warnings are errors.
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
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIEGE_WERROR=$werror >/dev/null
cmake --build build/test -j "$(siege_jobs)"
cd build/test
ctest --output-on-failure -j "$(siege_jobs)" "$@"
