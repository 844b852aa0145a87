#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the tests: ./test.sh [ctest options]
# Under CI (CI=true) warnings are errors and the tree must be formatted.
# The build is quiet unless it fails (build/test-build.log); the tests print one line per test
# binary and every failure in full (build/test/ctest.log has the whole run).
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
siege_build test -DSIEGE_WERROR=$werror
ctest --preset test -N -V >build/test/ctest-tests.txt 2>&1
status=0
ctest --preset test -j "$(siege_jobs)" "$@" >build/test/ctest.log 2>&1 || status=$?
scripts/test_summary.sh build/test/ctest-tests.txt build/test/ctest.log
echo "Whole test output: build/test/ctest.log"
exit $status
