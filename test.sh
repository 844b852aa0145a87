#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the tests: ./test.sh [ctest options]
# Under CI (CI=true) warnings are errors, the tree must be formatted and each test binary runs whole.
# Then the browser build is built and tested in Chromium, unless SIEGE_SKIP_WEB=1.
# The build is quiet unless it fails (build/test-build.log); the tests print one line per test
# binary and every failure in full (build/test/ctest.log has the whole run).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
siege_install_packages
scripts/check_includes.sh
werror=OFF
# Test by test, or under CI each test binary whole in one process (see siege_test).
selection=(-LE whole)
if [ "${CI:-}" = "true" ]; then
  werror=ON
  selection=(-LE single)
  scripts/check_format.sh
fi
siege_build test -DSIEGE_WERROR=$werror
ctest --preset test -N -V >build/test/ctest-tests.txt 2>&1
status=0
ctest --preset test -j "$(siege_jobs)" "${selection[@]}" "$@" >build/test/ctest.log 2>&1 || status=$?
scripts/test_summary.sh build/test/ctest-tests.txt build/test/ctest.log
echo "Whole test output: build/test/ctest.log"
# The browser build and its test in Chromium (scripts/web/browser_test.sh); SIEGE_SKIP_WEB=1 leaves
# them out.
if [ "${SIEGE_SKIP_WEB:-}" = "1" ]; then
  echo "Browser build and test skipped (SIEGE_SKIP_WEB=1)"
else
  scripts/web/browser_test.sh || status=1
fi
exit $status
